#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/world/DangerState.h"

/// The ring that closes in on the city over a match: it announces each stage's safe circle,
/// shrinks the boundary towards it on the match clock, answers whether a position stands inside
/// the boundary, and converts both circles to minimap units for the HUD.
class WeedRingManager : public engine::Behaviour {
 public:
  /// One row per stage: announce at, shrink from, shrink until (match seconds), boundary fraction
  /// at the start and at the end of the shrink, police ratio.
  using StageTable = std::vector<std::vector<float>>;
  static constexpr size_t kStageColumns = 6;

  /// The scene's ring, once its component has been created.
  static WeedRingManager* Instance() { return instance_.get(); }

  /// The table the game ships with.
  static StageTable DefaultTimeConfig();
  /// The schedule every ring reads; the developer command replaces it at run time.
  static inline StageTable TimeConfig = DefaultTimeConfig();
  /// Replaces the table by the usable rows of `rows`: a row of fewer than six numbers, or with a
  /// number that is not finite, is refused with one log line naming it. When no row is usable
  /// the table stays as it was. Returns the number of rows taken.
  static int SetTimeConfig(const StageTable& rows);
  /// The developer command's text form, "w,s,e,max,min,ratio|…": stages split at "|", numbers
  /// at ","; a number that does not parse counts as 0.
  static StageTable ParseTimeConfig(const std::string& text);
  /// ParseTimeConfig, then SetTimeConfig.
  static int SetTimeConfig(const std::string& text);

  engine::Ref<engine::Transform> ringRoot;        // map centre: stage 0 centre, minimap origin
  engine::Ref<engine::Transform> safeAreaNode;    // visual ring of the announced safe circle
  engine::Ref<engine::Transform> damageAreaNode;  // visual ring of the shrinking boundary
  engine::Vector3 mapSize;   // metres; x and z scale minimap units, z is the full boundary diameter
  engine::Vector3 minSize;   // metres; z is the boundary diameter at fraction 0
  float ringHeight = 32.0f;  // third scale component of both ring nodes

  engine::Vector3 curSafePoint;
  float curSafeDiameter = 20.0f;
  engine::Vector3 curDamagePoint;
  engine::Vector3 preDamagePoint;  // boundary centre when the stage began
  float curDamageDiameter = 400.0f;
  float damageAreaProgress = 0.0f;  // boundary size between minSize.z (0) and mapSize.z (1)
  float curGeneratePoliceRatio = 0.0f;
  int timeConfigIndex = 0;  // current stage; the row count after the last stage
  DangerState dangerState = DangerState::Wait;
  DangerState _dangerState = DangerState::Wait;  // state seen last frame, to spot entries
  bool isSafeAreaShow = false;
  bool isDangerAreaShow = false;

  /// Before the first shrinking: everybody counts as inside.
  bool isFirstStartDamage() const;
  bool isDanger() const { return dangerState == DangerState::Danger; }

  /// The one test for standing inside the ring: within the boundary widened by `offsetRadius`
  /// metres (narrowed when negative). Always true while the ring rules are off or before the
  /// first shrinking.
  bool CheckSafeInArea(const engine::Vector3& position, float offsetRadius) const;
  /// Within the announced safe circle widened by `offsetRadius`; the same exemptions.
  bool IsInSafeCircle(const engine::Vector3& position, float offsetRadius) const;

  /// Minimap units: world x and z around the ring root, the whole map spanning 1024.
  engine::Vector3 ConvertPosToMiniMap(const engine::Vector3& pos) const;
  engine::Vector3 GetUISafeAreaPos() const { return ConvertPosToMiniMap(curSafePoint); }
  engine::Vector3 GetUIDamageAreaPos() const { return ConvertPosToMiniMap(curDamagePoint); }
  /// Scale factors of the minimap's ring images (diameter over map width, times 4).
  float GetUISafeAreaRadius() const;
  float GetUIDanagerAreaRadius() const;

  /// Boundary diameter in metres for a size fraction (clamped to 0..1).
  float DiameterAt(float fraction) const;

  void Awake() override;
  void Update() override;

  /// One step of the schedule at `t` seconds of match time; Update runs it while the match is on.
  void UpdateRing(float t);
  /// Announces the stage's safe circle, drawn inside the current boundary.
  void CreateSafeArea(float max, float min);
  /// Shows the boundary at the start of its shrink.
  void CreateDamageArea();
  /// Places the boundary `curProgress` of the way to the safe circle, sized by `areaRaiuds`
  /// (a fraction; -1 means `damageAreaProgress`).
  void UpdateDamageArea(float curProgress, float areaRaiuds);

  template <class V>
  void Visit(V& v) {
    v("ringRoot", ringRoot);
    v("safeAreaNode", safeAreaNode);
    v("damageAreaNode", damageAreaNode);
    v("mapSize", mapSize);
    v("minSize", minSize);
    v("ringHeight", ringHeight);
  }

 private:
  /// The current stage's row, skipping (once logged) rows too short to read.
  const std::vector<float>* CurrentStage();
  static void ShowNode(const engine::Ref<engine::Transform>& node, bool show);

  static inline engine::Ref<WeedRingManager> instance_;
};
