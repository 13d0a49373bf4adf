/*
 * Keeps listeners by name in two separate tables, one for calls without a payload and one for
 * calls with EventData. On, Off and Emit each work on the table their signature selects, so a name
 * registered in one is unknown to the other. Listeners run synchronously inside Emit, in the order
 * they were added.
 */
#include "game/flow/MessageCenter.h"

#include "engine/core/Log.h"

namespace QorEvents {
namespace {

template <class List, class D>
void RemoveLast(List& list, const D& action) {
  for (auto r = list.rbegin(); r != list.rend(); ++r) {
    if (r->SameListener(action)) {
      // A reverse iterator's base lies one element further on, hence the step: for A, B, A this
      // erases the final A and leaves A, B.
      list.erase(std::next(r).base());
      return;
    }
  }
}

}  // namespace

void MessageCenter::Init() { ClearAll(); }

void MessageCenter::ClearAll() {
  mDicEvents0.clear();
  mDicEvents1.clear();
}

void MessageCenter::On(const std::string& key, const GlobalDelegate<>& action) { mDicEvents0[key].push_back(action); }

void MessageCenter::On(const std::string& key, const GlobalDelegate<EventData>& action) {
  mDicEvents1[key].push_back(action);
}

void MessageCenter::Off(const std::string& key, const GlobalDelegate<>& action) {
  auto it = mDicEvents0.find(key);
  if (it == mDicEvents0.end()) {
    engine::Log::Warning("[off]没有这个定义的事件:{}", key);
    return;
  }
  // A list emptied here keeps its name in the table, so a later Emit calls nobody and logs no
  // warning.
  RemoveLast(it->second, action);
}

void MessageCenter::Off(const std::string& key, const GlobalDelegate<EventData>& action) {
  auto it = mDicEvents1.find(key);
  if (it == mDicEvents1.end()) {
    engine::Log::Warning("[off]没有这个定义的事件:{}", key);
    return;
  }
  RemoveLast(it->second, action);
}

void MessageCenter::Emit(const std::string& key) {
  auto it = mDicEvents0.find(key);
  if (it == mDicEvents0.end()) {
    engine::Log::Warning("[emit]没有这个定义的事件:{}", key);
    return;
  }
  CommonEvent list = it->second;  // a listener may register or remove others meanwhile
  for (auto& action : list) action();
}

void MessageCenter::Emit(const std::string& key, EventData param) {
  auto it = mDicEvents1.find(key);
  if (it == mDicEvents1.end()) {
    engine::Log::Warning("[emit]没有这个定义的事件:{}", key);
    return;
  }
  // With the copy, a listener added during the calls waits for the next Emit, and one removed
  // meanwhile still gets this one.
  CommonEventWithData list = it->second;
  for (auto& action : list) action(param);
}

void MessageCenter::Remove(const std::string& key) {
  mDicEvents0.erase(key);
  mDicEvents1.erase(key);
}

}  // namespace QorEvents
