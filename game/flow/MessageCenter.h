#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/flow/EventData.h"
#include "game/flow/GlobalDelegate.h"
#include "game/utils/Singleton.h"

namespace QorEvents {

using CommonEvent = std::vector<GlobalDelegate<>>;
using CommonEventWithData = std::vector<GlobalDelegate<EventData>>;

/// A second, string-keyed bus with a five-slot payload; the game's own events use GlobalEvent.
class MessageCenter : public QorUtils::Singleton<MessageCenter> {
 public:
  void Init();
  void ClearAll();
  /// Adds `action` to the named event, creating the event on first use.
  void On(const std::string& key, const GlobalDelegate<>& action);
  void On(const std::string& key, const GlobalDelegate<EventData>& action);
  /// Removes the last registration of `action`; an unknown name logs a warning.
  void Off(const std::string& key, const GlobalDelegate<>& action);
  void Off(const std::string& key, const GlobalDelegate<EventData>& action);
  /// Invokes the named event; an unknown name logs a warning.
  void Emit(const std::string& key);
  void Emit(const std::string& key, EventData param);
  /// Deletes the name from both tables.
  void Remove(const std::string& key);

 private:
  friend class QorUtils::Singleton<MessageCenter>;
  MessageCenter() = default;
  std::map<std::string, CommonEvent> mDicEvents0;
  std::map<std::string, CommonEventWithData> mDicEvents1;
};

}  // namespace QorEvents
