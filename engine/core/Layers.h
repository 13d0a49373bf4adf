#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

/// The 32 named layers and the tags of the project, from "config/layers.json".
class Layers {
 public:
  /// Layer index of a name, or -1.
  static int NameToLayer(const std::string& name);
  /// Name of a layer index ("" when unnamed).
  static std::string LayerToName(int layer);
  /// True when the tag is declared in the project (tags are free strings otherwise).
  static bool IsKnownTag(const std::string& tag);
  /// Re-reads the file (after the assets root changed).
  static void Reload();

 private:
  static void EnsureLoaded();
  static inline bool loaded_ = false;
  static inline std::string names_[32];
  static inline std::vector<std::string> tags_;
};

/// Bit masks over layers for queries.
struct LayerMask {
  uint32_t value = 0;
  LayerMask() = default;
  LayerMask(uint32_t v) : value(v) {}
  operator uint32_t() const { return value; }
  /// The mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string> names);
  static uint32_t GetMask(const std::vector<std::string>& names);
  static int NameToLayer(const std::string& name) { return Layers::NameToLayer(name); }
  static std::string LayerToName(int layer) { return Layers::LayerToName(layer); }
};

}  // namespace engine
