#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;

/// Slot table from (slot, generation) to live objects: O(1) lookups for `Ref<T>`.
/// Slots are recycled with a new generation, so a stale reference never resolves.
class ObjectRegistry {
 public:
  /// Gives the object a slot and a fresh generation.
  static void Register(Object* obj);
  /// Frees the object's slot; references to it resolve to null from now on.
  static void Unregister(Object* obj);
  /// The live object in `slot` with `generation`, or null.
  static Object* Resolve(uint32_t slot, uint32_t generation) {
    if (slot >= entries_.size()) return nullptr;
    const Entry& e = entries_[slot];
    return e.generation == generation ? e.object : nullptr;
  }
  /// Number of live objects.
  static size_t LiveCount() { return live_; }

 private:
  struct Entry {
    Object* object;
    uint32_t generation;
  };
  static inline std::vector<Entry> entries_ = {Entry{nullptr, 1}};  // slot 0 is the null reference
  static inline std::vector<uint32_t> free_;
  static inline size_t live_ = 0;
};

}  // namespace engine
