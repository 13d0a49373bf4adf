#pragma once
#include <memory>

namespace QorUtils {

/// A plain process-wide object made on first access; Destroy() drops it and the next access
/// makes a fresh one. T befriends Singleton<T> when its constructor is private.
template <class T>
class Singleton {
 public:
  /// The one instance, created by default construction on first use.
  static T& Instance() {
    if (!instance_) instance_.reset(new T());
    return *instance_;
  }
  /// Forgets the instance.
  static void Destroy() { instance_.reset(); }
  /// True while an instance exists (does not create one).
  static bool HasInstance() { return instance_ != nullptr; }

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> instance_;
};

}  // namespace QorUtils
