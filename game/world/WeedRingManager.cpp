/*
 * Runs a ring that tightens stage by stage on the match clock. Update passes the clock to
 * UpdateRing, which steps dangerState through Wait, Start, Danger and End, at most one change per
 * call, and does a state's entry work on the call after the change. The stage numbers come from
 * the static TimeConfig, read through CurrentStage and filtered by SetTimeConfig. CreateSafeArea
 * fixes the target circle that UpdateDamageArea then moves and shrinks the boundary towards, so
 * the states must run in order. The inside tests and minimap conversions only read the resulting
 * centres and diameters.
 */
#include "game/world/WeedRingManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Core.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/utils/MyRandom.h"
#include "game/world/MatchSounds.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

ENGINE_COMPONENT(WeedRingManager);

namespace {

constexpr float kMiniMapUnits = 1024.0f;  // the whole map's extent on the minimap
constexpr float kMiniMapRingScale = 4.0f;
constexpr float kFullTurn = 6.2831855f;

// The ring rules are a game mode: the match camera switches them on.
bool RingRulesOn() { return GameManager::WEED_OUT_MODE; }

// Seconds of match time, when a match is running.
bool MatchClock(float& t) {
  const LevelManager* level = LevelManager::Instance();
  // On false, t keeps its old value, so the caller must test the result before using it.
  if (!level || !level->GameReady) return false;
  t = level->timer.ElapseTime();
  return true;
}

bool UsableRow(const std::vector<float>& row) {
  // The length test must come first, or begin() + kStageColumns would run past the end of a short
  // row. Columns after the sixth are not checked.
  if (row.size() < WeedRingManager::kStageColumns) return false;
  return std::all_of(row.begin(), row.begin() + WeedRingManager::kStageColumns,
                     [](float v) { return std::isfinite(v); });
}

std::string RowText(const std::vector<float>& row) {
  std::string s;
  for (float v : row) s += (s.empty() ? "" : ",") + fmt::format("{}", v);
  return s;
}

void RefuseRow(size_t index, const std::vector<float>& row) {
  // Tests the length first, as UsableRow does, so a row that is both short and not finite is
  // logged as short.
  if (row.size() < WeedRingManager::kStageColumns)
    Log::Warning("ring stage table: row {} ({}) refused: a stage needs {} numbers, it has {}", index, RowText(row),
                 WeedRingManager::kStageColumns, row.size());
  else
    Log::Warning("ring stage table: row {} ({}) holds a number that is not finite; row refused", index, RowText(row));
}

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  // The last search cannot fail here, because the first one has already found a character to keep.
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// A whole number or a decimal; anything else reads as 0, as the command promises.
float ParseNumber(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return 0.0f;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so a leftover ERANGE
  // would turn a good number into 0.
  errno = 0;
  const float v = std::strtof(t.c_str(), &end);
  // strtof stops at the first character it cannot use: for "12m" end points at the m, short of the
  // end, and the result is 0.
  if (errno == ERANGE || end != t.c_str() + t.size()) return 0.0f;
  return v;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    // Empty parts are kept so that columns hold their places: "5,,25" gives three parts, and an
    // empty text gives one.
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

// Each stage begins at the fraction where the one before ended (0.65, 0.48, 0.34), so the boundary
// does not jump between stages. Each also announces at the second the last shrink ended (25, 55,
// 90).
WeedRingManager::StageTable WeedRingManager::DefaultTimeConfig() {
  return {
      {5, 10, 25, 1.0f, 0.65f, 0.1f},
      {25, 30, 55, 0.65f, 0.48f, 0.15f},
      {55, 60, 90, 0.48f, 0.34f, 0.2f},
      {90, 95, 110, 0.34f, 0.15f, 0.2f},
  };
}

int WeedRingManager::SetTimeConfig(const StageTable& rows) {
  // Collected aside, so the running table is untouched until at least one row has passed.
  StageTable usable;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (UsableRow(rows[i]))
      usable.push_back(rows[i]);
    else
      RefuseRow(i, rows[i]);
  }
  if (usable.empty()) {
    Log::Warning("ring stage table: no usable stage; the table stays as it was");
    return 0;
  }
  // Rings keep their timeConfigIndex, so a table replaced during a match goes on at the same row
  // number.
  TimeConfig = std::move(usable);
  return static_cast<int>(TimeConfig.size());
}

WeedRingManager::StageTable WeedRingManager::ParseTimeConfig(const std::string& text) {
  StageTable rows;
  for (const std::string& stage : Split(text, '|')) {
    std::vector<float> row;
    // A trailing "|" yields a row holding a single 0, which SetTimeConfig then refuses as too
    // short.
    for (const std::string& number : Split(stage, ',')) row.push_back(ParseNumber(number));
    rows.push_back(std::move(row));
  }
  return rows;
}

int WeedRingManager::SetTimeConfig(const std::string& text) { return SetTimeConfig(ParseTimeConfig(text)); }

bool WeedRingManager::isFirstStartDamage() const {
  // Only stage 0 qualifies: in the Wait and Start of later stages the boundary left by the last
  // shrink still counts.
  return (dangerState == DangerState::Wait || dangerState == DangerState::Start) && timeConfigIndex == 0;
}

bool WeedRingManager::CheckSafeInArea(const Vector3& position, float offsetRadius) const {
  if (!RingRulesOn() || isFirstStartDamage()) return true;
  return Vector3::Distance(position, curDamagePoint) <= curDamageDiameter * 0.5f + offsetRadius;
}

bool WeedRingManager::IsInSafeCircle(const Vector3& position, float offsetRadius) const {
  if (!RingRulesOn() || isFirstStartDamage()) return true;
  return Vector3::Distance(position, curSafePoint) <= curSafeDiameter * 0.5f + offsetRadius;
}

Vector3 WeedRingManager::ConvertPosToMiniMap(const Vector3& pos) const {
  // Without a ring root the component's own transform is the origin, the same fallback Awake uses
  // for the boundary centre.
  const Transform* root = ringRoot ? ringRoot.get() : transform();
  const Vector3 d = pos - (root ? root->position() : Vector3::zero);
  // A map without an extent has no minimap scale: its axis stays at the centre instead of NaN.
  const float x = mapSize.x != 0.0f ? d.x / mapSize.x * kMiniMapUnits : 0.0f;
  // World z becomes the map's y: with mapSize.z at 400, a point 100 metres along z from the root
  // lands at 256.
  const float y = mapSize.z != 0.0f ? d.z / mapSize.z * kMiniMapUnits : 0.0f;
  return Vector3(x, y, 0.0f);
}

float WeedRingManager::GetUISafeAreaRadius() const {
  return mapSize.x != 0.0f ? curSafeDiameter / mapSize.x * kMiniMapRingScale : 0.0f;
}

float WeedRingManager::GetUIDanagerAreaRadius() const {
  return mapSize.x != 0.0f ? curDamageDiameter / mapSize.x * kMiniMapRingScale : 0.0f;
}

// Fraction 0 gives minSize.z, not zero: with 20 and 400 metres, a fraction of 0.65 gives 267.
float WeedRingManager::DiameterAt(float fraction) const { return Mathf::Lerp(minSize.z, mapSize.z, fraction); }

void WeedRingManager::Awake() {
  // Set before the ring rules are checked, so Instance() also finds a ring that is about to be
  // disabled.
  instance_ = this;
  curSafePoint = transform()->position();
  ShowNode(safeAreaNode, false);
  ShowNode(damageAreaNode, false);
  if (!RingRulesOn()) {
    set_enabled(false);
    return;
  }
  preDamagePoint = ringRoot ? ringRoot->position() : transform()->position();
  // Shrinking counts from the frame the state turns to Danger, one frame before the boundary is
  // placed: until then the boundary is the whole map around its centre.
  curDamagePoint = preDamagePoint;
  // Without a map size the diameter keeps its field default rather than collapsing to nothing.
  if (mapSize.z > 0.0f) curDamageDiameter = DiameterAt(1.0f);
}

void WeedRingManager::Update() {
  float t = 0.0f;
  if (MatchClock(t)) UpdateRing(t);
}

const std::vector<float>* WeedRingManager::CurrentStage() {
  while (timeConfigIndex < static_cast<int>(TimeConfig.size())) {
    const std::vector<float>& row = TimeConfig[timeConfigIndex];
    if (UsableRow(row)) return &row;
    // Only a table written around SetTimeConfig gets here; the ring goes on with the next stage.
    RefuseRow(timeConfigIndex, row);
    ++timeConfigIndex;
  }
  return nullptr;
}

void WeedRingManager::UpdateRing(float t) {
  // Must be worked out before _dangerState is updated, or no entry would be seen. A state set
  // during this call counts as entered on the next one.
  const bool entered = dangerState != _dangerState;
  _dangerState = dangerState;
  const std::vector<float>* row = CurrentStage();
  if (!row) return;
  // Copied out before any event is dispatched, so a listener that replaces TimeConfig cannot leave
  // this step reading a freed row.
  const float w = (*row)[0], s = (*row)[1], e = (*row)[2], max = (*row)[3], min = (*row)[4];
  curGeneratePoliceRatio = (*row)[5];

  switch (dangerState) {
    case DangerState::Wait:
      if (t >= w) dangerState = DangerState::Start;
      break;
    case DangerState::Start:
      // The circle first, so that listeners of the announcement read the new one.
      if (entered) {
        CreateSafeArea(max, min);
        GlobalEvent::Dispatcher(GlobalEvents::OnGameShowSafeArea);
      }
      // Tested after the entry work, so a clock that is already past s still gets its circle
      // announced first.
      if (t >= s) dangerState = DangerState::Danger;
      break;
    case DangerState::Danger:
      if (entered) {
        CreateDamageArea();
        GlobalEvent::Dispatcher(GlobalEvents::OnGameShowDangerArea);
      }
      if (isDangerAreaShow) {
        // A stage that ends where it starts has shrunk at once.
        const float p = e > s ? (t - s) / (e - s) : 1.0f;
        // In the first default stage, at 17.5 seconds p is 0.5 and the fraction is 0.825, halfway
        // from 1.0 to 0.65.
        damageAreaProgress = Mathf::Lerp(max, min, p);
        UpdateDamageArea(p, -1.0f);
      }
      // Comes after the boundary update, so the call that ends the stage still places the boundary
      // at its final size.
      if (t >= e) dangerState = DangerState::End;
      break;
    case DangerState::End:
      if (entered) {
        GlobalEvent::Dispatcher(GlobalEvents::OnGameEndDangerArea);
        ShowNode(safeAreaNode, false);
        // After the last stage the index equals the row count: the state stays End, CurrentStage
        // returns null and later calls return early.
        ++timeConfigIndex;
        if (timeConfigIndex < static_cast<int>(TimeConfig.size())) {
          dangerState = DangerState::Wait;
          // The next shrink sets out from where this one stopped; with the old centre the boundary
          // would jump back.
          preDamagePoint = curDamagePoint;
        }
      }
      break;
  }
}

void WeedRingManager::CreateSafeArea(float max, float min) {
  const std::vector<float> fractions{0.0f, max - min};
  const float a = MyRandom::List(fractions);
  const float theta = MyRandom::Range(0.0f, kFullTurn);
  Vector3 offset = Vector3::zero;
  // The first stage keeps its circle on the ring's starting centre.
  if (timeConfigIndex > 0)
    offset = Vector3(a * std::cos(theta) * curDamageDiameter, 0.0f, a * std::sin(theta) * curDamageDiameter);
  curSafeDiameter = DiameterAt(min);
  // Never pushed so far that part of the announced circle lies outside the boundary it is
  // announced in: a crowd that runs for the circle must not lose people on arrival.
  const float room = std::max(0.0f, (curDamageDiameter - curSafeDiameter) * 0.5f);
  // With a 260 metre boundary and a 192 metre circle the room is 34, so an offset of 44.2 (0.17 of
  // 260) is cut to 34 in the same direction.
  if (offset.magnitude() > room) offset = offset.normalized() * room;
  curSafePoint = preDamagePoint + offset;

  isSafeAreaShow = true;
  ShowNode(safeAreaNode, true);
  if (Transform* node = safeAreaNode.get()) {
    node->set_position(curSafePoint);
    node->set_localScale(Vector3(curSafeDiameter, curSafeDiameter, ringHeight));
  }
}

void WeedRingManager::CreateDamageArea() {
  // Lets UpdateRing move the boundary, and stays set for the later stages.
  isDangerAreaShow = true;
  MatchSounds::PlayEverywhere(MatchSounds::RingShrink, 0.8f);
  ShowNode(damageAreaNode, true);
  UpdateDamageArea(0.0f, -1.0f);
}

void WeedRingManager::UpdateDamageArea(float curProgress, float areaRaiuds) {
  // The marker is -1 because 0 is a valid fraction, meaning the smallest boundary.
  const float fraction = areaRaiuds == -1.0f ? damageAreaProgress : areaRaiuds;
  curDamageDiameter = DiameterAt(fraction);
  // The fields are set whether or not a visual node exists, since the inside tests depend on them.
  curDamagePoint = Vector3::Lerp(preDamagePoint, curSafePoint, curProgress);
  if (Transform* node = damageAreaNode.get()) {
    node->set_position(curDamagePoint);
    node->set_localScale(Vector3(curDamageDiameter, curDamageDiameter, ringHeight));
  }
}

void WeedRingManager::ShowNode(const Ref<Transform>& node, bool show) {
  if (Transform* t = node.get()) t->gameObject()->SetActive(show);
}
