#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/flow/GlobalDelegate.h"

namespace QorEvents {

/// The process-wide event bus: listener lists by exact event name, called in the order added.
/// A dispatch calls the list as it stood when it began; listeners added or removed meanwhile
/// count from the next dispatch.
class GlobalEvent {
 public:
  /// An untyped listener: its identity, payload signature and the callable behind it.
  struct Callback {
    ListenerId id;
    std::type_index signature = typeid(void);
    std::shared_ptr<const std::any> invoke;  // holds std::function<void(const std::decay_t<A>&...)>
  };

  /// Adds `cb` to the list of `eventType`; when that list is exactly this one listener already,
  /// nothing changes, otherwise it is appended (even if already a member of a longer list).
  template <class... A>
  static void Addlistener(const std::string& eventType, const GlobalDelegate<A...>& cb) {
    Listen(eventType, Erase(cb));
  }
  template <class C, class... A>
  static void Addlistener(const std::string& eventType, C* obj, void (C::*method)(A...)) {
    Addlistener(eventType, GlobalDelegate<A...>(obj, method));
  }
  /// Removes the last occurrence of `cb`; an empty list takes its name out of the table.
  template <class... A>
  static void Removelistener(const std::string& eventType, const GlobalDelegate<A...>& cb) {
    Remove(eventType, Erase(cb));
  }
  template <class C, class... A>
  static void Removelistener(const std::string& eventType, C* obj, void (C::*method)(A...)) {
    Removelistener(eventType, GlobalDelegate<A...>(obj, method));
  }

  /// Calls every listener of `eventType` with the payload; nothing when it has none.
  /// The payload types must be those of the listeners (the event catalogue fixes them).
  template <class... A>
  static void Dispatcher(const std::string& eventType, const A&... args) {
    std::vector<Callback> list;
    if (!Snapshot(eventType, typeid(std::tuple<std::decay_t<A>...>), list)) return;
    using Fn = std::function<void(const std::decay_t<A>&...)>;
    for (const Callback& c : list) std::any_cast<const Fn&> (*c.invoke)(args...);
  }

  /// The untyped forms behind Addlistener and Removelistener.
  static void Listen(const std::string& eventType, const Callback& cb);
  static void Remove(const std::string& eventType, const Callback& cb);
  /// Forgets every registration.
  static void Dispose();
  /// Listeners registered under `eventType` (0 when the name is not in the table).
  static size_t ListenerCount(const std::string& eventType);

 private:
  template <class... A>
  static Callback Erase(const GlobalDelegate<A...>& cb) {
    using Fn = std::function<void(const std::decay_t<A>&...)>;
    auto inner = cb.function();
    Fn fn = [inner](const std::decay_t<A>&... a) { inner(a...); };
    return Callback{cb.id(), typeid(std::tuple<std::decay_t<A>...>), std::make_shared<const std::any>(std::move(fn))};
  }
  /// Copies the list of `eventType` when it exists and has the signature; false otherwise.
  static bool Snapshot(const std::string& eventType, std::type_index signature, std::vector<Callback>& out);

  static std::map<std::string, std::vector<Callback>>& ListenerDictionary();
};

}  // namespace QorEvents
