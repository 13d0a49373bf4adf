#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <utility>

namespace QorEvents {

/// Who a callback is: the object and the method it calls. Two callbacks built from the same
/// method on the same object are the same listener, which is what removal compares.
struct ListenerId {
  const void* object = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method{};
  bool unique = false;  // a lambda without a key never equals another callback

  bool operator==(const ListenerId& o) const {
    return !unique && !o.unique && object == o.object && method == o.method;
  }
};

/// A listener taking the payload A... of an event.
template <class... A>
class GlobalDelegate {
 public:
  /// `method` called on `obj`.
  template <class C>
  GlobalDelegate(C* obj, void (C::*method)(A...)) : fn_([obj, method](A... a) { (obj->*method)(a...); }) {
    static_assert(sizeof(method) <= sizeof(id_.method), "member pointer larger than expected");
    id_.object = obj;
    std::memcpy(id_.method.data(), &method, sizeof(method));
  }
  /// A free function; the same function is the same listener.
  GlobalDelegate(void (*fn)(A...)) : fn_(fn) { std::memcpy(id_.method.data(), &fn, sizeof(fn)); }
  /// Any callable; delegates made with the same non-null `key` are the same listener.
  GlobalDelegate(const void* key, std::function<void(A...)> fn) : fn_(std::move(fn)) {
    id_.object = key;
    id_.unique = key == nullptr;
  }

  void operator()(A... a) const { fn_(a...); }
  bool SameListener(const GlobalDelegate& o) const { return id_ == o.id_; }
  const ListenerId& id() const { return id_; }
  const std::function<void(A...)>& function() const { return fn_; }

 private:
  std::function<void(A...)> fn_;
  ListenerId id_;
};

}  // namespace QorEvents
