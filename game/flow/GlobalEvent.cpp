/*
 * Keeps the bus's listener lists in one table keyed by event name. The first listener under a name
 * fixes that list's payload signature, so adding and dispatching check only the front entry.
 * Dispatch runs on a copy from Snapshot.
 */
#include "game/flow/GlobalEvent.h"

#include "engine/core/Log.h"

namespace QorEvents {

std::map<std::string, std::vector<GlobalEvent::Callback>>& GlobalEvent::ListenerDictionary() {
  static std::map<std::string, std::vector<Callback>> table;
  return table;
}

void GlobalEvent::Listen(const std::string& eventType, const Callback& cb) {
  auto& table = ListenerDictionary();
  auto it = table.find(eventType);
  if (it == table.end()) {
    table[eventType].push_back(cb);
    return;
  }
  auto& list = it->second;
  if (!list.empty() && list.front().signature != cb.signature) {
    engine::Log::Error("event {}: listener of another payload type refused", eventType);
    return;
  }
  // A added twice in a row stays one entry, but A, B, A makes three and A is called twice.
  if (list.size() == 1 && list.front().id == cb.id) return;
  list.push_back(cb);
}

void GlobalEvent::Remove(const std::string& eventType, const Callback& cb) {
  auto& table = ListenerDictionary();
  auto it = table.find(eventType);
  if (it == table.end()) return;
  auto& list = it->second;
  for (auto r = list.rbegin(); r != list.rend(); ++r) {
    if (r->id == cb.id && r->signature == cb.signature) {
      // A reverse iterator's base() lies one past its element, hence the extra step.
      list.erase(std::next(r).base());
      break;
    }
  }
  // With the name gone, a later listener may bring another payload type.
  if (list.empty()) table.erase(it);
}

void GlobalEvent::Dispose() { ListenerDictionary().clear(); }

size_t GlobalEvent::ListenerCount(const std::string& eventType) {
  auto& table = ListenerDictionary();
  auto it = table.find(eventType);
  return it == table.end() ? 0 : it->second.size();
}

bool GlobalEvent::Snapshot(const std::string& eventType, std::type_index signature, std::vector<Callback>& out) {
  auto& table = ListenerDictionary();
  auto it = table.find(eventType);
  if (it == table.end() || it->second.empty()) return false;
  if (it->second.front().signature != signature) {
    engine::Log::Error("event {}: dispatched with a payload its listeners do not take", eventType);
    return false;
  }
  // The copies share each callable, so a listener removed mid-dispatch keeps its callable alive
  // until the dispatch ends.
  out = it->second;
  return true;
}

}  // namespace QorEvents
