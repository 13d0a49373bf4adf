#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

/// The templates and per-skin models and colours teams, pedestrians, police and cars are built
/// from. Shared content, never changed while the game runs.
class GameTemplateData {
 public:
  engine::Ref<engine::GameObject> carTemplate;
  engine::Ref<engine::GameObject> followerTemplate;
  engine::Ref<engine::GameObject> enemyTemplate;
  engine::Ref<engine::GameObject> playerTemplate;
  engine::Ref<engine::GameObject> policeTemplate;
  std::vector<engine::Ref<engine::GameObject>> teamBatchedModel;  // by skin id; 0 is the pedestrian
  std::vector<engine::Color> skinColors;                          // team colour by skin id
  int policeSkinId = 17;

  template <class V>
  void Visit(V& v) {
    v("carTemplate", carTemplate);
    v("followerTemplate", followerTemplate);
    v("enemyTemplate", enemyTemplate);
    v("playerTemplate", playerTemplate);
    v("policeTemplate", policeTemplate);
    v("teamBatchedModel", teamBatchedModel);
    v("skinColors", skinColors);
    v("policeSkinId", policeSkinId);
  }

  /// Reads the asset at `path` ("config/GameTemplateData"); its references name templates as
  /// "@prefabs/...". Missing file or fields keep the defaults, each problem logged.
  static GameTemplateData Load(const std::string& path);

  /// The model of a skin id clamped into the list, so any integer yields a model (null when empty).
  engine::GameObject* GetModelTemplate(int index) const;
  /// The police model; null when policeSkinId lies outside the list.
  engine::GameObject* GetPoliceTemplate() const;
};
