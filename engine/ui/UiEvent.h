#pragma once
#include <functional>
#include <vector>

namespace engine {

/// A list of callbacks a widget calls (a button's onClick, a slider's onValueChanged).
/// Listeners are added at run time and are not copied with the widget: a copy of a button
/// starts with no listeners, so a template's listeners never fire for its instances.
template <class... Args>
class UiEvent {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  /// Adds a callback; returns its id for RemoveListener.
  int AddListener(std::function<void(Args...)> fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  /// Removes the callback with that id.
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  /// Removes every callback.
  void RemoveAllListeners() { listeners_.clear(); }
  /// Calls every callback in the order added (a callback may add or remove listeners).
  void Invoke(Args... args) {
    const auto copy = listeners_;
    for (const Entry& e : copy) e.fn(args...);
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Entry {
    int id;
    std::function<void(Args...)> fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
