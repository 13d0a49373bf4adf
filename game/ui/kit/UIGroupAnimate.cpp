/*
 * Plays one delayed tween per direct child of a group, or two for the bottom-to-top type. PopStart
 * records each child's resting state, then AnimateEnter displaces the child from that record and
 * tweens it back. PopEnd tweens children away from wherever they stand and leaves the record
 * alone. The cache links recording and entering: a child missing from it is only activated, so the
 * recording has to come first.
 */
#include "game/ui/kit/UIGroupAnimate.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/kit/UILocalPosition.h"

using namespace engine;
using AT = UIGroupAnimate::AnimateType;

ENGINE_COMPONENT(UIGroupAnimate);

namespace {
constexpr float kBottomRise = 400.0f;  // canvas units a row rises from, at strength 1

std::string Key(const Transform* t) { return std::to_string(t->gameObject()->GetInstanceID()); }

// An Image wins over a Text on the same object; null when it has neither.
Graphic* FadeGraphic(GameObject* go) {
  if (auto* image = go->GetComponent<Image>()) return image;
  return go->GetComponent<Text>();
}

// Adds the group on first use, and it stays on the object afterwards.
CanvasGroup* GroupOf(GameObject* go) {
  auto* g = go->GetComponent<CanvasGroup>();
  return g ? g : go->AddComponent<CanvasGroup>();
}

// Without a RectTransform the size is zero, so the two centre moves get no displacement.
Vector2 SizeOf(GameObject* go) {
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) return Vector2::zero;
  const Rect r = rt->rect();
  return Vector2(r.width, r.height);
}

// Left of or below the group's centre, in world space.
bool LeftOf(Transform* child, Transform* group) { return child->position().x < group->position().x; }
bool Below(Transform* child, Transform* group) { return child->position().y < group->position().y; }
}  // namespace

void UIGroupAnimate::Start() {
  if (isAutoStartAnimate) PopStart();
}

void UIGroupAnimate::PopStart() {
  gameObject()->SetActive(true);
  RecordAndHide(transform());
  AnimateEnter(transform(), animateType, easePopIn, easeValuePopIn, speedPopIn, delayTime, offsetDelayTime);
}

// The exit has its own ease, strength and duration but shares both delays with the enter.
void UIGroupAnimate::PopEnd() {
  AnimateExit(transform(), animateType, easePopOut, easeValuePopOut, speedPopOut, delayTime, offsetDelayTime);
}

void UIGroupAnimate::RecordAndHide(Transform* group) {
  for (Transform* child : group->children()) {
    const std::string key = Key(child);
    // Only the first sighting counts. A replay can begin while a child is in mid-tween or still
    // displaced by an exit, and recording it then would turn that place into its rest.
    if (!_cacheDic.count(key))
      _cacheDic[key] = CacheState{GetUiLocalPosition(child), child->localEulerAngles(), child->localScale(), 0.0f};
    child->gameObject()->SetActive(false);
  }
}

const UIGroupAnimate::CacheState* UIGroupAnimate::Rest(Transform* child) const {
  auto it = _cacheDic.find(Key(child));
  return it == _cacheDic.end() ? nullptr : &it->second;
}

// Every start pose is set at once and only the tween is delayed, so a child waits its turn already
// displaced, shrunk or faded.
void UIGroupAnimate::AnimateEnter(Transform* group, AnimateType type, Ease ease, float power, float speed, float delay,
                                  float offsetDelay) {
  if (!group) return;
  int i = 0;
  for (Transform* child : group->children()) {
    GameObject* go = child->gameObject();
    go->SetActive(true);
    const CacheState* rest = Rest(child);
    if (!rest) continue;  // never recorded: it shows as it is
    // With delay 0.2 and offsetDelay 0.1, the third animated child starts at 0.4 seconds.
    const float at = delay + static_cast<float>(i) * offsetDelay;
    // Position and scale both go back to rest before the type applies its own offset, since an
    // earlier exit may have changed either one.
    SetUiLocalPosition(child, rest->localPosition);
    child->set_localScale(rest->localScale);
    Tween t;
    switch (type) {
      case AT::Fade: {
        Graphic* g = FadeGraphic(go);
        if (!g) continue;  // shown without motion, and takes no slot in the stagger
        // Strength 1 starts fully transparent, 0.3 starts at alpha 0.7. The fade ends at 1, not at
        // a recorded alpha.
        g->color.a = 1.0f - power;
        t = UiTweens::DOFade(g, 1.0f, speed);
        break;
      }
      case AT::MoveCenterHorizontal: {
        const float w = SizeOf(go).x * power;
        // The child starts outside its rest, away from the group's centre: 200 wide at strength
        // 0.5 means 100 units out. One exactly at the centre counts as right.
        SetUiLocalPosition(child, rest->localPosition + Vector3(LeftOf(child, group) ? -w : w, 0, 0));
        t = DOUiLocalMove(child, rest->localPosition, speed);
        break;
      }
      case AT::MoveCenterVertical: {
        const float h = SizeOf(go).y * power;
        SetUiLocalPosition(child, rest->localPosition + Vector3(0, Below(child, group) ? h : -h, 0));
        t = DOUiLocalMove(child, rest->localPosition, speed);
        break;
      }
      case AT::Scale:
        // The clamp keeps the starting scale from going negative when the strength is above 1.
        child->set_localScale(Vector3::one * (1.0f - std::clamp(power, 0.0f, 1.0f)));
        t = DOScale(child, rest->localScale, speed);
        break;
      case AT::MoveBottomToTop: {
        // A CanvasGroup fades the whole row with its descendants, where the Fade type touches a
        // single graphic.
        CanvasGroup* g = GroupOf(go);
        g->alpha = 0.0f;
        SetUiLocalPosition(child, rest->localPosition + Vector3(0, -kBottomRise * power, 0));
        t = DOUiLocalMove(child, rest->localPosition, speed);
        // The settings after the switch reach only the move, so the fade takes the same ease,
        // delay and target here.
        UiTweens::DOFade(g, 1.0f, speed).SetEase(ease).SetDelay(at).SetTarget(go);
        break;
      }
    }
    t.SetEase(ease).SetDelay(at).SetTarget(go);
    ++i;
  }
}

void UIGroupAnimate::AnimateExit(Transform* group, AnimateType type, Ease ease, float power, float speed, float delay,
                                 float offsetDelay) {
  if (!group) return;
  const int n = group->childCount();
  for (int k = 0; k < n; ++k) {
    Transform* child = group->GetChild(k);
    GameObject* go = child->gameObject();
    // With three children and offsetDelay 0.1 the waits are 0.3, 0.2 and 0.1, so the last child
    // leaves first, and even that one waits one step.
    const float at = delay + static_cast<float>(n - k) * offsetDelay;
    // Starting from the current place rather than the record avoids a jump when the exit
    // interrupts an enter.
    const Vector3 here = GetUiLocalPosition(child);
    Tween t;
    switch (type) {
      case AT::Fade: {
        Graphic* g = FadeGraphic(go);
        if (!g) continue;
        t = UiTweens::DOFade(g, 0.0f, speed);
        break;
      }
      case AT::MoveCenterHorizontal: {
        const float w = SizeOf(go).x * power;
        t = DOUiLocalMove(child, here + Vector3(LeftOf(child, group) ? -w : w, 0, 0), speed);
        break;
      }
      case AT::MoveCenterVertical: {
        const float h = SizeOf(go).y * power;
        t = DOUiLocalMove(child, here + Vector3(0, Below(child, group) ? -h : h, 0), speed);
        break;
      }
      // The end scale is absolute: a child resting at scale 2 with strength 0.5 shrinks to 0.5,
      // not to 1.
      case AT::Scale: t = DOScale(child, 1.0f - std::clamp(power, 0.0f, 1.0f), speed); break;
      case AT::MoveBottomToTop: {
        go->SetActive(true);
        t = DOUiLocalMove(child, here + Vector3(0, -kBottomRise * power, 0), speed);
        UiTweens::DOFade(GroupOf(go), 0.0f, speed).SetEase(ease).SetDelay(at).SetTarget(go);
        break;
      }
    }
    t.SetEase(ease).SetDelay(at).SetTarget(go);
  }
}
