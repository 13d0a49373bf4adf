/*
 * Places the minimap's picture and markers every frame from positions that the WeedRingManager
 * converts into map space. FollowPlayer runs first because it sets mapOffset, which the picture
 * and the zone markers are then placed by. Safe-area and danger-area events only switch on the
 * ring, pulse and overlay; Update moves the ring while it is shown. Lengths converted for the map
 * are multiplied by minimapScaler, so they share one zoom.
 */
#include "game/ui/hud/UIMiniMap.h"

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AgentManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/hud/BhvCircleMask.h"
#include "game/ui/hud/HudMarker.h"
#include "game/utils/Math3d.h"
#include "game/world/WeedRingManager.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::Math3d;

ENGINE_COMPONENT(UIMiniMap);

namespace {
constexpr float kPulseStartScale = 20.0f;
constexpr float kPulseSeconds = 2.0f;
constexpr float kPulseFadeInSeconds = 1.8f;
// The two fades add up to 1.8 + 0.2 = 2 seconds, the length of the scale tween, so the pulse
// vanishes just as it reaches its final size. Change the three together.
constexpr float kPulseFadeOutSeconds = 0.2f;
constexpr float kOverlayAlpha = 0.2f;
constexpr float kOverlayFadeSeconds = 0.5f;

// Accepts null, so a marker that is not assigned is simply skipped.
void Show(Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}
// Reads the object's own active flag, not its parents'; null counts as hidden.
bool IsShown(const Component* c) { return c && c->gameObject()->activeSelf(); }
Vector2 Flat(const Vector3& v) { return Vector2(v.x, v.y); }
}  // namespace

void UIMiniMap::Start() {
  manager = WeedRingManager::Instance();
  if (AgentManager* registry = AgentManager::Instance()) player = registry->playerLeader;
  const Rect r = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->rect() : Rect();
  const float w = r.width * 0.5f, h = r.height * 0.5f;
  // Corners relative to the centre: a 200 by 100 map gives (-100, 50), (100, 50), (100, -50) and
  // (-100, -50). They are taken once, so a later resize does not move them.
  _boundEdges = {Vector2(-w, h), Vector2(w, h), Vector2(w, -h), Vector2(-w, -h)};
  Show(tipsSafePoint.get(), false);
  Show(tipsSafeRing.get(), false);
  Show(circleMask.get(), false);
}

void UIMiniMap::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnGameShowSafeArea, this, &UIMiniMap::OnGameShowSafeArea);
  GlobalEvent::Addlistener(GlobalEvents::OnGameShowDangerArea, this, &UIMiniMap::OnGameShowDangerArea);
}

void UIMiniMap::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnGameShowSafeArea, this, &UIMiniMap::OnGameShowSafeArea);
  GlobalEvent::Removelistener(GlobalEvents::OnGameShowDangerArea, this, &UIMiniMap::OnGameShowDangerArea);
}

void UIMiniMap::Update() {
  // The ring may come after the HUD in a scene; without it there is nothing to convert with.
  if (!manager) manager = WeedRingManager::Instance();
  const WeedRingManager* ring = manager.get();
  if (!ring) return;
  FollowPlayer(*ring);
  if (RectTransform* root = mapRoot.get()) {
    HudMarker::SetLocalPosition(root, Flat(mapOffset));
    HudMarker::SetUniformScale(root->transform(), minimapScaler);
  }
  PlaceZoneMarkers(*ring);
}

// A beaten leader leaves the map where it was last, the marker turned the way it last faced.
void UIMiniMap::FollowPlayer(const WeedRingManager& ring) {
  const AgentManager* registry = AgentManager::Instance();
  if (PlayerAgent* leader = registry ? registry->playerLeader.get() : nullptr) {
    player = leader;
    mapOffset = ring.ConvertPosToMiniMap(leader->transform()->position()) * minimapScaler;
    // The leader's angles turned by -90 degrees about x: a turn about the world's up axis
    // becomes a turn in the map plane, the other way round.
    const Vector3 e = leader->transform()->eulerAngles();
    if (RectTransform* marker = tipsPlayer.get())
      marker->transform()->set_localRotation(Quaternion::Euler(e.x, e.z, -e.y));
  }
  if (mapLockedMode) {
    // Has to come before mapOffset is overwritten, while it still holds the player's own offset.
    // With a fixed offset of (0, 0) and a player offset of (60, 0), the marker goes to (-60, 0).
    HudMarker::SetLocalPosition(tipsPlayer.get(), Flat(mapOffsetFixed - mapOffset));
    mapOffset = mapOffsetFixed;
  }
}

void UIMiniMap::PlaceZoneMarkers(const WeedRingManager& ring) {
  const float s = minimapScaler;
  // A place's spot on the map is the map offset minus its own converted, zoomed position. With
  // zoom 2, a player at (30, 0) and a safe centre at (10, 0), this is (60, 0) - (20, 0) = (40, 0);
  // a centre on an unlocked map's player gives zero.
  const Vector3 v = mapOffset - ring.GetUISafeAreaPos() * s;
  const float k = ring.GetUISafeAreaRadius() * s;
  if (Image* safeRing = tipsSafeRing.get(); IsShown(safeRing)) {
    HudMarker::SetLocalPosition(safeRing->rectTransform(), Flat(v));
    HudMarker::SetUniformScale(safeRing->transform(), k);
    if (Image* pulse = scalerTipsRing.get()) {
      // The pulse may hang under another parent, so its place is passed through world space. The
      // safe ring must already have been moved above, or the pulse would trail it by a frame.
      const Vector3 world = safeRing->transform()->position();
      Transform* parent = pulse->transform()->parent();
      HudMarker::SetLocalPosition(pulse->rectTransform(), Flat(parent ? parent->InverseTransformPoint(world) : world));
    }
  }
  if (IsShown(tipsSafePoint.get())) PlaceSafePointMarker(Flat(v));
  if (RectTransform* boundary = circleMaskRoot.get(); IsShown(boundary)) {
    HudMarker::SetLocalPosition(boundary, Flat(mapOffset - ring.GetUIDamageAreaPos() * s));
    HudMarker::SetUniformScale(boundary->transform(), ring.GetUIDanagerAreaRadius() * s);
  }
}

// Shows the edge marker only while the safe centre lies beyond the map's border.
void UIMiniMap::PlaceSafePointMarker(const Vector2& safeCentre) {
  RectTransform* marker = tipsSafePoint.get();
  Vector2 crossing;
  if (LastEdgeCrossing(_boundEdges, safeCentre, crossing)) {
    HudMarker::SetUniformScale(marker->transform(), 1.0f);
    HudMarker::SetLocalPosition(marker, crossing);
  } else {
    // Hidden by scale, not by SetActive: PlaceZoneMarkers skips an inactive marker, so it would
    // never be placed or shown again.
    HudMarker::SetUniformScale(marker->transform(), 0.0f);
  }
}

// Tries the four edges in turn, the last one wrapping back to the first corner. With corners at
// 100 either way, a target of (150, 50) crosses the right edge at about (100, 33.3). The output is
// left untouched when nothing is crossed, so read it only on true.
bool UIMiniMap::LastEdgeCrossing(const std::array<Vector2, 4>& edges, const Vector2& target, Vector2& crossing) {
  bool crossed = false;
  for (size_t i = 0; i < edges.size(); ++i) {
    const Vector2& a = edges[i];
    const Vector2& b = edges[(i + 1) % edges.size()];
    const Vector3 hit = Math3d::LineLineIntersectionPoint(Vector3::zero, Vector3(target.x, target.y, 0.0f),
                                                          Vector3(a.x, a.y, 0.0f), Vector3(b.x, b.y, 0.0f));
    // A zero vector stands for no intersection here, so a crossing exactly at the centre counts as
    // none.
    if (hit == Vector3::zero) continue;
    crossing = Flat(hit);
    crossed = true;
  }
  return crossed;
}

void UIMiniMap::OnGameShowSafeArea() {
  Show(tipsSafeRing.get(), true);
  if (!isShowSafeAreaTips) return;
  // The announcement may come before an Update has found the manager, so it is looked up again
  // here.
  const WeedRingManager* ring = manager ? manager.get() : WeedRingManager::Instance();
  // With radius 40 and zoom 1.5 the pulse ends at scale 30, half the 60 that PlaceZoneMarkers
  // gives the safe ring.
  PlayPulseRing(ring ? ring->GetUISafeAreaRadius() * minimapScaler * 0.5f : 1.0f);
}

// A second announcement while the pulse still plays starts over: the first pulse's end must not
// hide the ring of the second.
void UIMiniMap::PlayPulseRing(float targetScale) {
  Image* pulse = scalerTipsRing.get();
  if (!pulse) return;
  Tweens::Kill(TweenTag(pulse->gameObject()));
  Show(pulse, true);
  HudMarker::SetUniformScale(pulse->transform(), kPulseStartScale);
  DOScale(pulse->transform(), targetScale, kPulseSeconds);
  // Starts transparent, since an earlier pulse may have been stopped partway through its fade.
  pulse->color.a = 0.0f;
  Ref<Image> ref(pulse);
  Sequence seq = Tweens::NewSequence();
  seq.Append(UiTweens::DOFade(pulse, 1.0f, kPulseFadeInSeconds));
  seq.Append(UiTweens::DOFade(pulse, 0.0f, kPulseFadeOutSeconds));
  seq.AppendCallback([ref] {
    if (Image* p = ref.get()) Show(p, false);
  });
  // Must be the tag that the Kill above uses, or a new pulse could not stop this sequence.
  seq.SetTarget(TweenTag(pulse->gameObject()));
}

void UIMiniMap::OnGameShowDangerArea() {
  BhvCircleMask* overlay = circleMask.get();
  if (!overlay) return;
  if (Image* image = overlay->GetComponent<Image>()) UiTweens::DOFade(image, kOverlayAlpha, kOverlayFadeSeconds);
  Show(overlay, true);
}
