#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Texture2D;
}  // namespace engine
class Building;

/// The match's buildings are its children, in the order that numbers them for the save data and
/// the collection city. When created it makes every child a demolishable building of the level
/// its name starts with.
class BuildingsManager : public engine::Behaviour {
 public:
  static BuildingsManager* Instance() { return Instance_.get(); }

  std::array<engine::Collider*, 3> _results{};  // buffer for GetClosestBuilding

  void Awake() override;
  void OnDestroy() override;

  /// The level a building name starts with; 0 when it does not start with a digit.
  static int LevelFromName(const std::string& name);
  /// The name of child `index` up to its first space ("" for no such child).
  std::string GetBuildingName(int index) const;
  /// The preview picture of child `index`; null (and "Load Failed " + name in the log) without one.
  std::shared_ptr<engine::Texture2D> GetBuildingPreviewTexture(int index) const;
  /// Cuts every child's name to its part before the first space (a level designer's tidy-up).
  void ReplaceBuildingName();
  /// Of the buildings overlapping the circle (at most three colliders looked at), the one with the
  /// most hit points; the first found wins ties. Null when none.
  Building* GetClosestBuilding(const engine::Vector3& pos, float radius);

  template <class V>
  void Visit(V&) {}

 private:
  static inline engine::Ref<BuildingsManager> Instance_;
};
