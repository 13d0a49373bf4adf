#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace CollectMode {

class Building;

/// The parent of the collection city's buildings: child i is building number i, the same
/// number as the match city's building i and entry i of the saved collection list. On creation
/// it sizes that list to its children and makes every child a pickable collection building.
class BuildingManager : public engine::Behaviour {
 public:
  /// The scene's manager, once created.
  static BuildingManager* Instance() { return instance_.get(); }

  std::vector<engine::Ref<Building>> _results;  // by building number

  void Awake() override;
  void OnDestroy() override;

  /// Building number `index`, or null.
  Building* At(int index) const;
  int count() const { return static_cast<int>(_results.size()); }

 private:
  void SetUpChild(engine::GameObject* child);
  static inline engine::Ref<BuildingManager> instance_;
};

}  // namespace CollectMode
