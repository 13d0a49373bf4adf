/*
 * Floats short numbers up over a world position and fades them. PopText projects the point into
 * the area's rect, takes a label from the pool, places and colours it, starts its tweens and at
 * once books its return to the pool. It needs the pool and the rect that Awake looks up, and does
 * nothing without them.
 */
#include "game/ui/hud/UIPopTextArea.h"

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AgentManager.h"
#include "game/ui/kit/MatchCameraProjection.h"
#include "game/world/CameraManager.h"

using namespace engine;

ENGINE_COMPONENT(UIPopTextArea);

namespace {
constexpr float kLift = 50.0f;   // canvas units above the projected point
constexpr float kRise = 256.0f;  // canvas units risen over a second
constexpr float kStartScale = 0.2f;
constexpr float kBiggerFactor = 1.4f;
}  // namespace

void UIPopTextArea::Awake() {
  if (!rect) rect = GetComponent<RectTransform>();
  if (!canvas) canvas = Canvas::RootOf(gameObject());
  if (!pool) pool = GetComponent<BhvEasyPool>();
}

void UIPopTextArea::PopText(const Vector3& worldPosition, const std::string& text, bool bigger,
                            const Color& textColor) {
  BhvEasyPool* p = pool.get();
  RectTransform* area = rect.get();
  if (!p || !area) return;
  // A pop is dropped here only when no label is free and the pool is already at its cap.
  if (p->availableCount() == 0 && p->cacheCount >= kMaxTexts) return;
  Vector2 local;
  if (!MatchCameraToLocal(worldPosition, area, local)) return;
  local.y += kLift;
  GameObject* go = p->Get();
  if (!go) return;
  auto* label = go->GetComponent<Text>();
  auto* rt = go->GetComponent<RectTransform>();
  if (!label || !rt) {
    p->Put(go);
    return;
  }
  label->text = text;
  rt->anchoredPosition = local;
  go->transform()->set_localScale(Vector3::one * kStartScale);

  Color c = textColor;
  // Opaque black, with alpha 1, is not all zeros and stays black.
  if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0) {
    const AgentManager* registry = AgentManager::Instance();
    c = registry && registry->playerTeamData ? registry->playerTeamData->teamColor : Color::white;
  }
  c.a = 1.0f;
  label->color = c;

  const CameraManager* rig = CameraManager::Instance();
  const float r = rig ? rig->GetCameraUIScaleRatio() : 0.0f;
  // The end scale shrinks as the ratio grows: ratio 0 gives 1.2, or 1.68 when bigger; ratio 1
  // gives 0.36, or about 0.5.
  const float g = (1.0f - 0.7f * r) * 1.2f * (bigger ? kBiggerFactor : 1.0f);
  GameObject* tag = gameObject();
  UiTweens::DOAnchorPos(rt, local + Vector2(0, kRise), 1.0f).SetTarget(tag);
  Tween grow = DOScale(go->transform(), g, 0.5f).SetTarget(tag);
  if (bigger) grow.SetEase(Ease::OutBack);
  UiTweens::DOFade(label, 0.0f, bigger ? 0.5f : 0.7f).SetDelay(bigger ? 1.0f : 0.5f).SetTarget(tag);
  // The delay must outlast the fade, which ends at 1.2 seconds, or 1.5 when bigger.
  p->Put(go, bigger ? 2.5f : 2.0f);
}
