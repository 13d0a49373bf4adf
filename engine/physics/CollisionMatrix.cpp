/*
 * Turns the "collisions" settings into two bit sets: a symmetric 32 by 32 table of colliding
 * layers and a mask of layers that separate themselves. Loading starts from the defaults, clears
 * table bits for each ignored pair, then sets the mask, going through the same range-checked
 * setters that other code can call. A later load therefore discards earlier changes made through
 * them.
 */
#include "engine/physics/CollisionMatrix.h"

#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// One side of an ignore entry: a layer name, "*" for every layer, or an array of names.
bool ReadSide(const Json& j, std::vector<int>& out) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (name == "*") {
      for (int i = 0; i < 32; ++i) out.push_back(i);
      return true;
    }
    int layer = Layers::NameToLayer(name);
    if (layer < 0) return false;
    out.push_back(layer);
    return true;
  }
  if (j.is_array()) {
    // Stops at the first bad element with earlier layers already in `out`, so callers must discard
    // `out` on false.
    for (auto& e : j)
      if (!ReadSide(e, out)) return false;
    return true;
  }
  return false;
}

}  // namespace

void CollisionMatrix::Reset() {
  for (auto& r : rows_) r = ~0u;
  separating_ = 0;
}

void CollisionMatrix::SetSeparatesItself(int layer, bool on) {
  if (layer < 0 || layer > 31) {
    Log::Warning("crowd separation: layer {} is outside 0..31", layer);
    return;
  }
  if (on)
    separating_ |= 1u << layer;
  else
    separating_ &= ~(1u << layer);
}

void CollisionMatrix::SetIgnore(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warning("IgnoreLayerCollision: layer {} or {} is outside 0..31", a, b);
    return;
  }
  if (ignore) {
    // Both rows change so the answer doesn't depend on argument order: for layers 2 and 5, bit 5
    // of row 2 and bit 2 of row 5.
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  } else {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  }
}

void CollisionMatrix::LoadFromConfig() {
  Reset();
  auto j = Resources::LoadJson("config/layers");
  if (!j || !j->is_object()) return;
  auto it = j->find("collisions");
  if (it == j->end()) return;
  auto ignore = it->is_object() ? it->find("ignore") : it->end();
  // A non-object "collisions" also lands here, as `ignore` was set to end(). Even an empty
  // "ignore" array is required for "separate" to be read.
  if (ignore == it->end() || !ignore->is_array()) {
    Log::Error("config/layers.json: \"collisions\" needs an \"ignore\" array of layer pairs");
    return;
  }
  for (size_t i = 0; i < ignore->size(); ++i) {
    const Json& pair = (*ignore)[i];
    std::vector<int> left, right;
    if (!pair.is_array() || pair.size() != 2 || !ReadSide(pair[0], left) || !ReadSide(pair[1], right)) {
      Log::Error("config/layers.json: collisions.ignore[{}] is not a pair of known layer names: {}", i, pair.dump());
      continue;
    }
    for (int a : left)
      for (int b : right) SetIgnore(a, b, true);
  }
  auto separate = it->find("separate");
  if (separate == it->end()) return;
  std::vector<int> layers;
  // One unknown name drops the whole list, whereas a bad ignore pair is skipped alone.
  if (!ReadSide(*separate, layers)) {
    Log::Error("config/layers.json: collisions.separate is not a list of known layer names: {}", separate->dump());
    return;
  }
  for (int layer : layers) SetSeparatesItself(layer, true);
}

}  // namespace engine
