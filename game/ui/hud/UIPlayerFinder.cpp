#include "game/ui/hud/UIPlayerFinder.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/services/sim/AdSimulator.h"
#include "game/ui/hud/HudMarker.h"
#include "game/ui/hud/UIBarLeaderInfo.h"
#include "game/ui/kit/I18N.h"
#include "game/utils/Math3d.h"
#include "game/world/CameraManager.h"
#include "game/world/WeedRingManager.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::Math3d;

ENGINE_COMPONENT(UIPlayerFinder);

namespace {
constexpr float kHeadClearance = 5.0f;  // metres above a leader at the closest zoom
constexpr float kClearancePerZoom = 2.0f;

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }
}  // namespace

void UIPlayerFinder::Start() {
  ComputeBoundEdges();
  if (RectTransform* arrow = tipsSafeArea.get()) arrow->gameObject()->SetActive(true);
}

void UIPlayerFinder::ComputeBoundEdges() {
  const RectTransform* rt = GetComponent<RectTransform>();
  edgesFor_ = rt ? rt->rect() : Rect();
  panelsFor_ = ShownPanels();
  const Rect r = ClearArea(edgesFor_, panelsFor_, kBorderMargin);
  _boundEdges = {Vector2(r.x, r.yMax()), Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.y), Vector2(r.x, r.y)};
}

std::vector<Rect> UIPlayerFinder::ShownPanels() const {
  std::vector<RectTransform*> shown;
  for (const Ref<RectTransform>& panel : keepClear)
    if (RectTransform* p = panel.get(); p && p->gameObject()->activeInHierarchy()) shown.push_back(p);
  // The banner lies over the whole HUD on a canvas of its own.
  if (const AdSimulator* ads = AdSimulator::Existing())
    if (RectTransform* banner = ads->shownBanner()) shown.push_back(banner);
  std::vector<Rect> rects;
  for (RectTransform* p : shown) {
    Vector3 corners[4];
    p->GetWorldCorners(corners);
    const Vector3 first = transform()->InverseTransformPoint(corners[0]);
    Vector2 lo(first.x, first.y), hi = lo;
    for (const Vector3& c : corners) {
      const Vector3 local = transform()->InverseTransformPoint(c);
      lo = Vector2(std::min(lo.x, local.x), std::min(lo.y, local.y));
      hi = Vector2(std::max(hi.x, local.x), std::max(hi.y, local.y));
    }
    rects.emplace_back(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
  return rects;
}

namespace {
bool Overlaps(const Rect& a, float left, float right, float bottom, float top) {
  return a.x < right && a.xMax() > left && a.y < top && a.yMax() > bottom;
}
bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool SameRects(const std::vector<Rect>& a, const std::vector<Rect>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameRect);
}
}  // namespace

Rect UIPlayerFinder::ClearArea(const Rect& full, const std::vector<Rect>& panels, float margin) {
  const float left = full.x + margin, right = full.xMax() - margin;
  const float bottom = full.y + margin, top = full.yMax() - margin;
  const Rect inset(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
  // A bar pinned on an edge reaches `margin` past it, so each panel counts that much bigger.
  std::vector<Rect> blocked;
  for (const Rect& p : panels) {
    const Rect grown(p.x - margin, p.y - margin, p.width + 2 * margin, p.height + 2 * margin);
    if (Overlaps(grown, left, right, bottom, top)) blocked.push_back(grown);
  }
  // The largest clear rectangle has each side on the inset border or on a panel's side.
  std::vector<float> lefts{left}, rights{right}, bottoms{bottom}, tops{top};
  for (const Rect& b : blocked) {
    if (b.xMax() > left && b.xMax() < 0.0f) lefts.push_back(b.xMax());
    if (b.x < right && b.x > 0.0f) rights.push_back(b.x);
    if (b.yMax() > bottom && b.yMax() < 0.0f) bottoms.push_back(b.yMax());
    if (b.y < top && b.y > 0.0f) tops.push_back(b.y);
  }
  Rect best;
  float bestArea = 0.0f;
  for (float l : lefts)
    for (float r : rights)
      for (float b : bottoms)
        for (float t : tops) {
          const float area = (r - l) * (t - b);
          if (area <= bestArea) continue;  // the first of equals wins, in the panels' order
          if (std::any_of(blocked.begin(), blocked.end(), [&](const Rect& p) { return Overlaps(p, l, r, b, t); }))
            continue;
          best = Rect(l, b, r - l, t - b);
          bestArea = area;
        }
  return bestArea > 0.0f ? best : inset;
}

void UIPlayerFinder::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnLeaderJoin, this, &UIPlayerFinder::OnLeaderJoin);
  GlobalEvent::Addlistener(GlobalEvents::OnLeaderQuit, this, &UIPlayerFinder::OnLeaderQuit);
  GlobalEvent::Addlistener(GlobalEvents::OnRefreshPlayerTeamData, this, &UIPlayerFinder::UpdatePlayerTeamData);
  CheckLeaders();
}

void UIPlayerFinder::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnLeaderJoin, this, &UIPlayerFinder::OnLeaderJoin);
  GlobalEvent::Removelistener(GlobalEvents::OnLeaderQuit, this, &UIPlayerFinder::OnLeaderQuit);
  GlobalEvent::Removelistener(GlobalEvents::OnRefreshPlayerTeamData, this, &UIPlayerFinder::UpdatePlayerTeamData);
}

std::vector<UIPlayerFinder::LeaderEntry>::iterator UIPlayerFinder::Find(int leaderId) {
  return std::find_if(leaderList.begin(), leaderList.end(),
                      [&](const LeaderEntry& e) { return e.leaderId == leaderId; });
}

UIBarLeaderInfo* UIPlayerFinder::BarOf(const PlayerAgent* leader) const {
  if (!leader) return nullptr;
  for (const LeaderEntry& e : leaderList)
    if (e.leaderId == leader->GetInstanceID())
      if (GameObject* bar = e.bar.get()) return bar->GetComponent<UIBarLeaderInfo>();
  return nullptr;
}

void UIPlayerFinder::OnLeaderJoin(PlayerAgent* leader) {
  if (!leader || Find(leader->GetInstanceID()) != leaderList.end()) return;
  const GameObject* tpl = tipsTemplate.get();
  if (!tpl) return;
  GameObject* bar = InstantiateObject(tpl, transform());
  bar->SetActive(true);
  if (UIBarLeaderInfo* info = bar->GetComponent<UIBarLeaderInfo>()) {
    const AgentManager* registry = AgentManager::Instance();
    if (auto team = registry ? registry->FindTeam(leader->teamId()) : nullptr)
      info->Init(QorUtils::I18n::I18N::TeamName(team->teamId, team->name), team->rank, leader->amount, team->teamColor);
    info->SetPlayerBar(leader->teamId() == 0);
  }
  // Pinned rivals gather on the border near the player's own bar: the player's stays on top.
  const AgentManager* registry = AgentManager::Instance();
  const PlayerAgent* player = registry ? registry->playerLeader.get() : nullptr;
  if (const UIBarLeaderInfo* own = BarOf(player); own && leader != player)
    bar->transform()->SetSiblingIndex(own->transform()->GetSiblingIndex());
  leaderList.push_back(LeaderEntry{leader, leader->GetInstanceID(), bar});
}

void UIPlayerFinder::OnLeaderQuit(PlayerAgent* leader) {
  if (!leader) return;
  auto it = Find(leader->GetInstanceID());
  if (it == leaderList.end()) return;
  if (GameObject* bar = it->bar.get()) Object::Destroy(bar);
  leaderList.erase(it);
}

void UIPlayerFinder::CheckLeaders() {
  const AgentManager* registry = AgentManager::Instance();
  if (!registry) return;
  auto listed = [&](int id) {
    return std::any_of(registry->leaderList.begin(), registry->leaderList.end(),
                       [&](const Ref<PlayerAgent>& l) { return l.get() && l->GetInstanceID() == id; });
  };
  for (size_t i = leaderList.size(); i-- > 0;) {
    if (listed(leaderList[i].leaderId)) continue;
    if (GameObject* bar = leaderList[i].bar.get()) Object::Destroy(bar);
    leaderList.erase(leaderList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (const Ref<PlayerAgent>& l : registry->leaderList) OnLeaderJoin(l.get());
}

void UIPlayerFinder::UpdatePlayerTeamData() {
  const AgentManager* registry = AgentManager::Instance();
  PlayerAgent* leader = registry ? registry->playerLeader.get() : nullptr;
  UIBarLeaderInfo* bar = BarOf(leader);
  if (!bar || !registry->playerTeamData) return;
  const TeamData& team = *registry->playerTeamData;
  bar->Init(QorUtils::I18n::I18N::TeamName(team.teamId, team.name), team.rank, leader->amount, team.teamColor);
}

UIPlayerFinder::Placement UIPlayerFinder::ClipToBorder(const std::array<Vector2, 4>& edges, Vector2 p) {
  Placement out{p, false};
  for (size_t i = 0; i < edges.size(); ++i) {
    const Vector2& a = edges[i];
    const Vector2& b = edges[(i + 1) % edges.size()];
    const Vector3 hit = Math3d::LineLineIntersectionPoint(Vector3::zero, Vector3(out.position.x, out.position.y, 0.0f),
                                                          Vector3(a.x, a.y, 0.0f), Vector3(b.x, b.y, 0.0f));
    if (hit == Vector3::zero) continue;
    out.position = Vector2(hit.x, hit.y);
    out.outScreen = true;
  }
  return out;
}

UIPlayerFinder::Placement UIPlayerFinder::PlaceOnScreen(const Camera& camera, const Vector3& world) const {
  const Vector3 screen = camera.WorldToScreenPoint(world);
  const Vector3 local = transform()->worldToLocalMatrix().MultiplyPoint3x4(Vector3(screen.x, screen.y, 0.0f));
  Vector2 p(local.x, local.y);
  if (screen.z < 0.0f) p = -p;
  return ClipToBorder(_boundEdges, p);
}

float UIPlayerFinder::PointingAngle(const Vector3& from, const Vector3& to) {
  return Vector3::SignedAngle(Flat(from - to), Vector3::forward, Vector3::up);
}

// After every other per-frame update, so the bars sit where the leaders and the camera ended up.
void UIPlayerFinder::LateUpdate() {
  const CameraManager* rig = CameraManager::Instance();
  const Camera* camera = rig ? rig->curCamera() : nullptr;
  if (RectTransform* self = GetComponent<RectTransform>()) {
    self->SyncTransforms();
    // A desktop window can be resized or go fullscreen mid-match, and the banner comes and goes:
    // clip to the screen as it is now.
    if (!SameRect(self->rect(), edgesFor_) || !SameRects(ShownPanels(), panelsFor_)) ComputeBoundEdges();
  }
  UpdateSafeAreaArrow(camera);
  if (camera) UpdateLeaderBars(*camera, rig->cameraScale);
}

void UIPlayerFinder::UpdateSafeAreaArrow(const Camera* camera) {
  RectTransform* arrow = tipsSafeArea.get();
  if (!arrow) return;
  const WeedRingManager* ring = WeedRingManager::Instance();
  if (!camera || !ring) {
    arrow->gameObject()->SetActive(false);
    return;
  }
  const Vector3 q = ring->curSafePoint;
  const Placement at = PlaceOnScreen(*camera, q);
  HudMarker::SetLocalPosition(arrow, at.position);
  const AgentManager* registry = AgentManager::Instance();
  const PlayerAgent* player = registry ? registry->playerLeader.get() : nullptr;
  const float angle = player ? PointingAngle(player->transform()->position(), q) : 0.0f;
  const LevelManager* level = LevelManager::Instance();
  const bool show = at.outScreen && player && level && level->UserReady &&
                    !ring->IsInSafeCircle(player->transform()->position(), 0.0f);
  HudMarker::SetZRotation(arrow->transform(), angle);
  if (arrow->gameObject()->activeSelf() != show) arrow->gameObject()->SetActive(show);
  if (show) arrow->transform()->SetAsLastSibling();
}

void UIPlayerFinder::UpdateLeaderBars(const Camera& camera, float cameraScale) {
  const AgentManager* registry = AgentManager::Instance();
  const PlayerAgent* player = registry ? registry->playerLeader.get() : nullptr;
  for (const LeaderEntry& entry : leaderList) {
    const PlayerAgent* leader = entry.leader.get();
    GameObject* barObject = entry.bar.get();
    if (!leader || !barObject) continue;
    const Transform* t = leader->transform();
    const Vector3 overHead = t->position() + t->up() * (cameraScale * kClearancePerZoom + kHeadClearance);
    const Placement at = PlaceOnScreen(camera, overHead);
    HudMarker::SetLocalPosition(barObject->GetComponent<RectTransform>(), at.position);
    float angle = 0.0f;
    if (at.outScreen && leader != player && player)
      angle = PointingAngle(player->transform()->position(), t->position());
    if (UIBarLeaderInfo* info = barObject->GetComponent<UIBarLeaderInfo>())
      info->Refresh(leader->amount, angle, at.outScreen);
  }
}
