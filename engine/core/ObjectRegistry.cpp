/*
 * Hands out table slots to objects and recycles freed ones, last freed first, using generations to
 * tell successive occupants apart.
 */
#include "engine/core/ObjectRegistry.h"

#include "engine/core/Object.h"

namespace engine {

void ObjectRegistry::Register(Object* obj) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.push_back(Entry{nullptr, 1});
  }
  Entry& e = entries_[slot];
  e.object = obj;
  obj->slot_ = slot;
  obj->generation_ = e.generation;
  ++live_;
}

void ObjectRegistry::Unregister(Object* obj) {
  if (obj->slot_ == 0) return;
  Entry& e = entries_[obj->slot_];
  if (e.object != obj) return;
  e.object = nullptr;
  // A reference holding slot 5, generation 1 stops matching once the entry reads 2.
  ++e.generation;
  free_.push_back(obj->slot_);
  obj->slot_ = 0;
  --live_;
}

}  // namespace engine
