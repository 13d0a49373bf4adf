/*
 * Loads layer names and tags on first use and answers lookups from that cached copy. Each Layers
 * query calls EnsureLoaded first, and GetMask gets the same through NameToLayer, so callers need
 * no set-up step.
 */
#include "engine/core/Layers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

void Layers::Reload() {
  loaded_ = false;
  EnsureLoaded();
}

void Layers::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a missing file is not retried on every lookup; Reload clears it.
  loaded_ = true;
  for (auto& n : names_) n.clear();
  tags_.clear();
  names_[0] = "Default";
  auto j = Resources::LoadJson("config/layers");
  if (!j || !j->is_object()) return;
  if (auto it = j->find("layers"); it != j->end() && it->is_object()) {
    for (auto l = it->begin(); l != it->end(); ++l) {
      int index = -1;
      try {
        // stoi throws on a key that is not a number; index then stays -1 and the range check below
        // rejects it.
        index = std::stoi(l.key());
      } catch (...) {
      }
      if (index < 0 || index > 31 || !l->is_string()) {
        Log::Error("config/layers.json: bad layer entry '{}'", l.key());
        continue;
      }
      names_[index] = l->get<std::string>();
    }
  }
  if (auto it = j->find("tags"); it != j->end() && it->is_array())
    for (auto& t : *it)
      if (t.is_string()) tags_.push_back(t.get<std::string>());
}

int Layers::NameToLayer(const std::string& name) {
  EnsureLoaded();
  for (int i = 0; i < 32; ++i)
    if (names_[i] == name && !name.empty()) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  EnsureLoaded();
  return layer >= 0 && layer < 32 ? names_[layer] : std::string();
}

bool Layers::IsKnownTag(const std::string& tag) {
  EnsureLoaded();
  return tag == "Untagged" || std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string> names) {
  return GetMask(std::vector<std::string>(names));
}

uint32_t LayerMask::GetMask(const std::vector<std::string>& names) {
  uint32_t m = 0;
  for (auto& n : names) {
    int l = Layers::NameToLayer(n);
    // Layers 0 and 3 give 1 | 8 = 9; the unsigned 1u keeps the shift valid for layer 31.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

}  // namespace engine
