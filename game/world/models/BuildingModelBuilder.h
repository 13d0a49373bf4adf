#pragma once
// Building models by level, built from boxes, roofs and facade pieces. Level 0 is a kiosk or shed,
// level 5 a landmark tower; each level has a few styles, picked from the building's seed so the
// same city always looks the same.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

/// A building's model: a mesh shared by every building of the same style and rounded size, and
/// the scale that stretches it over the building's exact box.
struct BuildingModel {
  std::shared_ptr<engine::Mesh> mesh;
  engine::Vector3 scale = engine::Vector3::one;
  int level = 0;
  int variant = 0;
};

/// Builds and caches building meshes.
class BuildingModelBuilder {
 public:
  static constexpr int kMaxLevel = 5;
  static constexpr int kVariantsPerLevel = 3;
  static constexpr int kTriangleBudget = 1500;  // for the richest model

  /// The level written as the first character of a building's name ("3_Tower_12" is 3). A name
  /// without a level digit is level 0 and says so in the log; digits above 5 are clamped.
  static int LevelFromName(const std::string& name);
  /// A stable seed from a name (the same on every machine).
  static uint32_t SeedFromName(const std::string& name);
  /// The usual box of a level (x, height, z in metres), for galleries and for missing sizes.
  static engine::Vector3 DefaultSize(int level);
  /// The style a seed picks on a level (0 .. kVariantsPerLevel-1).
  static int VariantFor(int level, uint32_t seed);

  /// The model for a building of `level` whose box is `size` (x, height, z), standing on y = 0
  /// and centred on x and z. The same level, seed and rounded size give the same mesh object.
  static BuildingModel Build(int level, const engine::Vector3& size, uint32_t seed);
  /// Builds one style at an exact size without the cache (tests and previews).
  static std::shared_ptr<engine::Mesh> BuildMesh(int level, int variant, int colour, const engine::Vector3& size);
  /// Meshes currently cached.
  static int CachedMeshCount();
  /// Drops the cache (the meshes live on in the renderers that hold them).
  static void ClearCache();
};
