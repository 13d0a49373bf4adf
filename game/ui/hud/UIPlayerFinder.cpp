/*
 * Places one bar per leader and one safe-area arrow on the HUD every frame. Leaders enter and
 * leave leaderList through global events, and CheckLeaders squares the list with the registry
 * whenever the component is enabled. LateUpdate first refreshes the shared border corners and
 * panel rectangles; then each marker's world point is projected by PlaceOnScreen, pinned by
 * ClipToBorder and pushed inwards by KeepOffPanels. All of these work in the finder's local space
 * with the origin at the screen centre, which the clipping and pushing along lines from the centre
 * rely on.
 */
#include "game/ui/hud/UIPlayerFinder.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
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

// Drops the height, so that slopes and tall targets do not tilt the pointing angle.
Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }
}  // namespace

void UIPlayerFinder::Start() {
  ComputeBoundEdges();
  if (RectTransform* arrow = tipsSafeArea.get()) arrow->gameObject()->SetActive(true);
}

void UIPlayerFinder::ComputeBoundEdges() {
  const RectTransform* rt = GetComponent<RectTransform>();
  // Keeps the full rectangle, before the margin is taken off, because LateUpdate compares it with
  // the current one to notice a resize.
  edgesFor_ = rt ? rt->rect() : Rect();
  // Half extents about the centre: a 1920 by 1080 rectangle gives 896 and 476. A side shorter than
  // both margins together shrinks to zero instead of turning the corners inside out.
  const float w = std::max(0.0f, edgesFor_.width - 2 * kBorderMargin) / 2;
  const float h = std::max(0.0f, edgesFor_.height - 2 * kBorderMargin) / 2;
  _boundEdges = {Vector2(-w, h), Vector2(w, h), Vector2(w, -h), Vector2(-w, -h)};
}

std::vector<Rect> UIPlayerFinder::ShownPanels() const {
  std::vector<RectTransform*> shown;
  for (const Ref<RectTransform>& panel : keepClear)
    if (RectTransform* p = panel.get(); p && p->gameObject()->activeInHierarchy()) shown.push_back(p);
  // The banner lies over the whole HUD on a canvas of its own.
  if (const AdSimulator* ads = AdSimulator::Existing())
    if (RectTransform* banner = ads->shownBanner()) shown.push_back(banner);
  std::vector<Rect> rects;
  // Converted afresh on each call, since panels and the finder itself may have moved or been
  // rescaled.
  for (RectTransform* p : shown) rects.push_back(FinderRect(*p));
  return rects;
}

Rect UIPlayerFinder::FinderRect(RectTransform& rt) const {
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  const Vector3 first = transform()->InverseTransformPoint(corners[0]);
  // Seeded from a real corner, not from zero, so the result does not stretch to the origin. Taking
  // minimum and maximum over all four corners also covers a rotated rectangle with an upright one.
  Vector2 lo(first.x, first.y), hi = lo;
  for (const Vector3& c : corners) {
    const Vector3 local = transform()->InverseTransformPoint(c);
    lo = Vector2(std::min(lo.x, local.x), std::min(lo.y, local.y));
    hi = Vector2(std::max(hi.x, local.x), std::max(hi.y, local.y));
  }
  return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Rect UIPlayerFinder::MarginExtent(float margin) { return Rect(-margin, -margin, 2 * margin, 2 * margin); }

Rect UIPlayerFinder::ShownBarExtent(const GameObject& bar) const {
  constexpr float kGap = 8.0f;  // canvas units between a bar and the panel it stays off
  // Everything below is measured relative to the bar's present position, so the extent holds
  // wherever the bar is placed next.
  const Vector3 at = bar.transform()->localPosition();
  Rect r = MarginExtent(kGap);
  // The title counts even while still hidden: a bar coming into view shows it this frame.
  auto add = [&](RectTransform* rt) {
    if (!rt) return;
    const Rect c = FinderRect(*rt);
    // Grows r to take in this part plus the gap. With the bar at x 100 and a title from 80 to 140,
    // the reach is -28 to 48.
    const float x0 = std::min(r.x, c.x - at.x - kGap), y0 = std::min(r.y, c.y - at.y - kGap);
    const float x1 = std::max(r.xMax(), c.xMax() - at.x + kGap), y1 = std::max(r.yMax(), c.yMax() - at.y + kGap);
    r = Rect(x0, y0, x1 - x0, y1 - y0);
  };
  add(bar.GetComponent<RectTransform>());
  if (const UIBarLeaderInfo* info = bar.GetComponent<UIBarLeaderInfo>()) {
    if (const GameObject* title = info->titleRoot.get()) add(title->GetComponent<RectTransform>());
    if (const Image* disc = info->circleImage.get()) add(disc->GetComponent<RectTransform>());
  }
  return r;
}

namespace {
// Exact comparison is enough: the stored rectangle is a plain copy, so it differs only when the
// layout has changed.
bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool StrictlyInside(const Rect& r, Vector2 p) {
  constexpr float kTolerance = 1e-3f;  // a point moved onto a side counts as out
  return p.x > r.x + kTolerance && p.x < r.xMax() - kTolerance && p.y > r.y + kTolerance && p.y < r.yMax() - kTolerance;
}
// Where the segment from the origin to `p` first enters `r`, as a fraction of `p` (p lies in r).
float EntryFraction(const Rect& r, Vector2 p) {
  // The smaller fraction is where the line enters the slab between lo and hi; the line is inside
  // the rectangle once it has entered both slabs, hence the larger of the two axes below. For x
  // 100 to 200, y -50 to 50 and p (150, 30), x gives 0.667 and y gives -1.67, so the point moves
  // to (100, 20).
  auto axis = [](float lo, float hi, float d) {
    if (d == 0.0f) return 0.0f;  // the origin lies within this slab already
    return std::min(lo / d, hi / d);
  };
  return std::clamp(std::max(axis(r.x, r.xMax(), p.x), axis(r.y, r.yMax(), p.y)), 0.0f, 1.0f);
}
}  // namespace

UIPlayerFinder::Placement UIPlayerFinder::KeepOffPanels(const std::vector<Rect>& panels, const Rect& extent,
                                                        Placement at) {
  // The marker's point must stay out of each panel grown by the marker's reach beyond its point.
  std::vector<Rect> grown;
  for (const Rect& p : panels) {
    // A panel from x 100 to 150 and a marker reaching 64 each way give 36 to 214: the marker
    // overlaps the panel exactly when its point lies in there.
    const Rect g(p.x - extent.xMax(), p.y - extent.yMax(), p.width + extent.width, p.height + extent.height);
    // A grown panel that holds the centre is dropped, because moving towards the centre could
    // never leave it.
    if (!StrictlyInside(g, Vector2(0, 0))) grown.push_back(g);
  }
  // Each move goes nearer the centre, so a point pushed into another panel leaves that one on a
  // later pass; one pass per panel is always enough.
  for (size_t pass = 0; pass <= grown.size(); ++pass) {
    const auto under =
        std::find_if(grown.begin(), grown.end(), [&](const Rect& g) { return StrictlyInside(g, at.position); });
    if (under == grown.end()) break;
    // Scaling keeps the direction from the centre and leaves outScreen as it was, so a pinned
    // marker still counts as pinned.
    at.position = at.position * EntryFraction(*under, at.position);
  }
  return at;
}

void UIPlayerFinder::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnLeaderJoin, this, &UIPlayerFinder::OnLeaderJoin);
  GlobalEvent::Addlistener(GlobalEvents::OnLeaderQuit, this, &UIPlayerFinder::OnLeaderQuit);
  GlobalEvent::Addlistener(GlobalEvents::OnRefreshPlayerTeamData, this, &UIPlayerFinder::UpdatePlayerTeamData);
  // Joins and quits that happened while the listeners were off are caught up here.
  CheckLeaders();
}

// Must undo exactly the registrations of OnEnable, or a disabled finder would go on receiving
// events.
void UIPlayerFinder::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnLeaderJoin, this, &UIPlayerFinder::OnLeaderJoin);
  GlobalEvent::Removelistener(GlobalEvents::OnLeaderQuit, this, &UIPlayerFinder::OnLeaderQuit);
  GlobalEvent::Removelistener(GlobalEvents::OnRefreshPlayerTeamData, this, &UIPlayerFinder::UpdatePlayerTeamData);
}

// The iterator is valid only until leaderList next changes.
std::vector<UIPlayerFinder::LeaderEntry>::iterator UIPlayerFinder::Find(int leaderId) {
  return std::find_if(leaderList.begin(), leaderList.end(),
                      [&](const LeaderEntry& e) { return e.leaderId == leaderId; });
}

UIBarLeaderInfo* UIPlayerFinder::BarOf(const PlayerAgent* leader) const {
  if (!leader) return nullptr;
  // Matches by instance id. A listed leader whose bar object is already gone yields null as well.
  for (const LeaderEntry& e : leaderList)
    if (e.leaderId == leader->GetInstanceID())
      if (GameObject* bar = e.bar.get()) return bar->GetComponent<UIBarLeaderInfo>();
  return nullptr;
}

void UIPlayerFinder::OnLeaderJoin(PlayerAgent* leader) {
  // Ignoring leaders already listed lets CheckLeaders pass in the whole registry without making
  // second bars.
  if (!leader || Find(leader->GetInstanceID()) != leaderList.end()) return;
  const GameObject* tpl = tipsTemplate.get();
  if (!tpl) return;
  GameObject* bar = InstantiateObject(tpl, transform());
  bar->SetActive(true);
  if (UIBarLeaderInfo* info = bar->GetComponent<UIBarLeaderInfo>()) {
    const AgentManager* registry = AgentManager::Instance();
    if (auto team = registry ? registry->FindTeam(leader->teamId()) : nullptr)
      info->Init(QorUtils::I18n::I18N::TeamName(team->teamId, team->name), team->rank, leader->amount, team->teamColor);
    // Team id 0 is the player's team.
    info->SetPlayerBar(leader->teamId() == 0);
  }
  // Pinned rivals gather on the border near the player's own bar: the player's stays on top.
  const AgentManager* registry = AgentManager::Instance();
  const PlayerAgent* player = registry ? registry->playerLeader.get() : nullptr;
  // The new bar takes the sibling index of the player's bar, which puts it behind that one. For
  // the player's own bar the step is skipped, and it is skipped too while the player has no bar
  // yet.
  if (const UIBarLeaderInfo* own = BarOf(player); own && leader != player)
    bar->transform()->SetSiblingIndex(own->transform()->GetSiblingIndex());
  leaderList.push_back(LeaderEntry{leader, leader->GetInstanceID(), bar});
}

void UIPlayerFinder::OnLeaderQuit(PlayerAgent* leader) {
  if (!leader) return;
  auto it = Find(leader->GetInstanceID());
  if (it == leaderList.end()) return;
  // The bar may have been destroyed elsewhere; the entry is erased either way.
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
  // Runs backwards so that erasing an entry does not shift those still to be visited. The test
  // before the decrement also copes with an empty list, as the index is unsigned.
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
  // A bar implies a leader, and a leader implies a registry, so registry needs no check of its own
  // here.
  if (!bar || !registry->playerTeamData) return;
  const TeamData& team = *registry->playerTeamData;
  bar->Init(QorUtils::I18n::I18N::TeamName(team.teamId, team.name), team.rank, leader->amount, team.teamColor);
}

UIPlayerFinder::Placement UIPlayerFinder::ClipToBorder(const std::array<Vector2, 4>& edges, Vector2 p) {
  Placement out{p, false};
  for (size_t i = 0; i < edges.size(); ++i) {
    const Vector2& a = edges[i];
    const Vector2& b = edges[(i + 1) % edges.size()];
    // Tests the line from the centre to the current end point, not to the original p, so each hit
    // shortens what the next side sees. With half extents 896 and 476, p (1792, 200) crosses the
    // right side only and ends at (896, 100).
    const Vector3 hit = Math3d::LineLineIntersectionPoint(Vector3::zero, Vector3(out.position.x, out.position.y, 0.0f),
                                                          Vector3(a.x, a.y, 0.0f), Vector3(b.x, b.y, 0.0f));
    // A zero vector stands for no crossing.
    if (hit == Vector3::zero) continue;
    out.position = Vector2(hit.x, hit.y);
    out.outScreen = true;
  }
  return out;
}

UIPlayerFinder::Placement UIPlayerFinder::PlaceOnScreen(const Camera& camera, const Vector3& world) const {
  const Vector3 screen = camera.WorldToScreenPoint(world);
  // Takes screen pixels as world coordinates of the canvas; the depth is left out here and used
  // only for the sign test below.
  const Vector3 local = transform()->worldToLocalMatrix().MultiplyPoint3x4(Vector3(screen.x, screen.y, 0.0f));
  Vector2 p(local.x, local.y);
  // A point behind the camera projects mirrored through the centre, so negating it restores the
  // side it really lies on.
  if (screen.z < 0.0f) p = -p;
  return ClipToBorder(_boundEdges, p);
}

float UIPlayerFinder::PointingAngle(const Vector3& from, const Vector3& to) {
  // A target straight towards world -z makes from - to point along +z, which gives angle 0.
  return Vector3::SignedAngle(Flat(from - to), Vector3::forward, Vector3::up);
}

// After every other per-frame update, so the bars sit where the leaders and the camera ended up.
void UIPlayerFinder::LateUpdate() {
  const CameraManager* rig = CameraManager::Instance();
  const Camera* camera = rig ? rig->curCamera() : nullptr;
  if (RectTransform* self = GetComponent<RectTransform>()) {
    self->SyncTransforms();
    // A desktop window can be resized or go fullscreen mid-match, and the banner comes and goes:
    // clip to the screen and the panels as they are now.
    if (!SameRect(self->rect(), edgesFor_)) ComputeBoundEdges();
  }
  // Gathered once per frame and read by both updates below, so it has to come before them.
  panels_ = ShownPanels();
  // Called even without a camera, so that the arrow can hide itself; the bars just keep their last
  // places.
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
  const Placement at = KeepOffPanels(panels_, MarginExtent(kBorderMargin), PlaceOnScreen(*camera, q));
  HudMarker::SetLocalPosition(arrow, at.position);
  const AgentManager* registry = AgentManager::Instance();
  const PlayerAgent* player = registry ? registry->playerLeader.get() : nullptr;
  const float angle = player ? PointingAngle(player->transform()->position(), q) : 0.0f;
  const LevelManager* level = LevelManager::Instance();
  // The arrow needs the safe point off screen, a player who stands outside the circle, and a level
  // that reports the user ready.
  const bool show = at.outScreen && player && level && level->UserReady &&
                    !ring->IsInSafeCircle(player->transform()->position(), 0.0f);
  HudMarker::SetZRotation(arrow->transform(), angle);
  if (arrow->gameObject()->activeSelf() != show) arrow->gameObject()->SetActive(show);
  // Drawn last, so the leader bars do not cover it.
  if (show) arrow->transform()->SetAsLastSibling();
}

void UIPlayerFinder::UpdateLeaderBars(const Camera& camera, float cameraScale) {
  const AgentManager* registry = AgentManager::Instance();
  const PlayerAgent* player = registry ? registry->playerLeader.get() : nullptr;
  for (const LeaderEntry& entry : leaderList) {
    const PlayerAgent* leader = entry.leader.get();
    GameObject* barObject = entry.bar.get();
    // Either object can disappear before the quit event removes the entry.
    if (!leader || !barObject) continue;
    const Transform* t = leader->transform();
    // The clearance grows with the zoom: a cameraScale of 3 gives 3 * 2 + 5 = 11 metres along the
    // leader's own up axis.
    const Vector3 overHead = t->position() + t->up() * (cameraScale * kClearancePerZoom + kHeadClearance);
    Placement at = PlaceOnScreen(camera, overHead);
    // A pinned marker keeps a fixed square clear, while a bar in view uses its measured disc and
    // title.
    at = KeepOffPanels(panels_, at.outScreen ? MarginExtent(kBorderMargin) : ShownBarExtent(*barObject), at);
    HudMarker::SetLocalPosition(barObject->GetComponent<RectTransform>(), at.position);
    float angle = 0.0f;
    // The player's own bar and bars in view keep angle 0, as there is no way to point.
    if (at.outScreen && leader != player && player)
      angle = PointingAngle(player->transform()->position(), t->position());
    if (UIBarLeaderInfo* info = barObject->GetComponent<UIBarLeaderInfo>())
      info->Refresh(leader->amount, angle, at.outScreen);
  }
}
