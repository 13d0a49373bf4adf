#pragma once
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

/// Where game code plugs its screens and services in, and finds them: one entry per interface type.
/// A provider sets its entry when it comes up (a window manager when its scene loads, the ad facade at
/// start-up, a test fixture in its set-up) and withdraws it before it goes away; a finder that gets
/// null skips the step. Entries are not owned. The registry belongs to the engine, so nothing a test
/// or a match provided outlives that engine.
class ServiceRegistry {
 public:
  /// Makes `service` the entry for T, replacing any earlier one.
  template <class T>
  void Provide(T* service) {
    for (auto& e : entries_)
      if (e.first == typeid(T)) {
        e.second = service;
        return;
      }
    entries_.emplace_back(typeid(T), service);
  }
  /// Clears the entry for T if it is still `service` (a newer provider keeps its place).
  template <class T>
  void Withdraw(T* service) {
    for (auto& e : entries_)
      if (e.first == typeid(T) && e.second == service) e.second = nullptr;
  }
  /// The entry for T, or null.
  template <class T>
  T* Find() const {
    for (auto& e : entries_)
      if (e.first == typeid(T)) return static_cast<T*>(e.second);
    return nullptr;
  }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::pair<std::type_index, void*>> entries_;
};

}  // namespace engine
