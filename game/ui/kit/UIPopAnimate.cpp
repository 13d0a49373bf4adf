/*
 * Plays a window's enter and exit as fade tweens beside one motion tween, whose completion drives
 * what follows. Awake records the content's rest position and may run PopStart, at once or after a
 * delay; PopStart can schedule PopEnd, and PopEnd hands over to EndOfExit. Both phases begin by
 * killing what is tagged with the window, delayed calls included, so an old phase cannot act on
 * the new one. The rest position has to be recorded before a slide moves the content, because
 * later enters land there.
 */
#include "game/ui/kit/UIPopAnimate.h"

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/kit/UILocalPosition.h"
#include "game/ui/kit/UIScreenSize.h"

using namespace engine;
using S = UIPopAnimate::ANIMATE_STATE;

ENGINE_COMPONENT(UIPopAnimate);

namespace {
// Puts the angle on one axis and zero on the other two; a state other than ROTATE_X or ROTATE_Y
// falls to z.
Vector3 Axis(S s, float angle) {
  switch (s) {
    case S::ROTATE_X: return Vector3(angle, 0, 0);
    case S::ROTATE_Y: return Vector3(0, angle, 0);
    default: return Vector3(0, 0, angle);
  }
}
}  // namespace

void UIPopAnimate::Awake() {
  canvasGroup = GetComponent<CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
  if (Transform* c = Content()) {
    restPosition_ = GetUiLocalPosition(c);
    restRecorded_ = true;
  }
  if (!isAutoStartAnimate) return;
  if (delayStartTime <= 0.0f) {
    PopStart();
    return;
  }
  // Hidden during the wait, as the window would otherwise show before its enter begins.
  canvasGroup->alpha = 0.0f;
  // The delayed call holds a Ref and tests it, so it does nothing once the component is gone.
  Ref<UIPopAnimate> self(this);
  Tweens::DelayedCall(delayStartTime, [self] {
    if (auto* p = self.get()) p->PopStart();
  }).SetTarget(gameObject());
}

void UIPopAnimate::OnDestroy() { Tweens::Kill(gameObject()); }

Transform* UIPopAnimate::Content() const {
  Transform* c = content.get();
  return c ? c : transform();
}

void UIPopAnimate::PopStart() {
  GameObject* window = gameObject();
  Transform* c = Content();
  // Covers a PopStart that comes before Awake has recorded the position.
  if (!restRecorded_) {
    restPosition_ = GetUiLocalPosition(c);
    restRecorded_ = true;
  }
  Tweens::Kill(window);  // a running exit must not finish over the new enter
  const float d = speedPopIn, v = easeValuePopIn;
  if (Image* dim = darkImage.get()) {
    // Negative means not read yet. Later enters must not read it again: the alpha is zeroed just
    // below, so a restart in mid-fade would take a partial value as its goal.
    if (dimmerAlpha_ < 0.0f) dimmerAlpha_ = dim->color.a;
    dim->color.a = 0.0f;
    UiTweens::DOFade(dim, dimmerAlpha_, d).SetTarget(window);
  }
  if (CanvasGroup* g = canvasGroup.get()) {
    g->alpha = 0.0f;
    UiTweens::DOFade(g, 1.0f, d).SetTarget(window);
  }
  const Vector2 screen = ScreenSizeInCanvasUnits(window);
  // An exit can leave the content shifted, resized or turned, and each case below sets only the
  // property it animates, so the whole pose is put back first.
  SetUiLocalPosition(c, restPosition_);
  c->set_localScale(Vector3::one);
  c->set_localEulerAngles(Vector3::zero);
  Tween motion;
  switch (animatePopIn) {
    case S::SCALE:
      c->set_localScale(Vector3::one * (1.0f - v));
      motion = DOScale(c, 1.0f, d);
      break;
    case S::SPREAD:
      // With v = 0.3 the content starts at 2.5 times its size, where SCALE would start at 0.7.
      c->set_localScale(Vector3::one * (1.0f + 5.0f * v));
      motion = DOScale(c, 1.0f, d);
      break;
    case S::ROTATE_X:
    case S::ROTATE_Y:
    case S::ROTATE_Z: {
      // Component by component from the start angle, so a turn past 180 degrees spins the long way.
      const Vector3 from = Axis(animatePopIn, (v - 0.5f) * 360.0f);
      Ref<Transform> ref(c);
      c->set_localEulerAngles(from);
      motion = Tweens::To<Vector3>([from] { return from; },
                                   [ref](Vector3 e) {
                                     if (auto* t = ref.get()) t->set_localEulerAngles(e);
                                   },
                                   Vector3::zero, d);
      break;
    }
    case S::MOVE_UP:
      // Starts below and rises: v = 0.3 on a canvas 1000 units high begins 300 units under the
      // rest position.
      SetUiLocalPosition(c, restPosition_ - Vector3(0, v * screen.y, 0));
      motion = DOUiLocalMove(c, restPosition_, d);
      break;
    case S::MOVE_DOWN:
      SetUiLocalPosition(c, restPosition_ + Vector3(0, v * screen.y, 0));
      motion = DOUiLocalMove(c, restPosition_, d);
      break;
    case S::MOVE_RIGHT:
      SetUiLocalPosition(c, restPosition_ - Vector3(v * screen.x, 0, 0));
      motion = DOUiLocalMove(c, restPosition_, d);
      break;
    case S::MOVE_LEFT:
      SetUiLocalPosition(c, restPosition_ + Vector3(v * screen.x, 0, 0));
      motion = DOUiLocalMove(c, restPosition_, d);
      break;
    case S::NONE:
    // The scale is already 1, so nothing moves; the tween lasts d seconds and carries the
    // completion that may start the exit.
    case S::FADE: motion = DOScale(c, 1.0f, d); break;
  }
  motion.SetEase(easePopIn).SetTarget(window);
  if (!isAutoEndAnimate) return;
  Ref<UIPopAnimate> self(this);
  const float wait = delayEndTime;
  motion.OnComplete([self, wait] {
    UIPopAnimate* p = self.get();
    if (!p) return;
    Tweens::DelayedCall(wait, [self] {
      if (auto* q = self.get()) q->PopEnd();
    }).SetTarget(p->gameObject());
  });
}

void UIPopAnimate::PopEnd(std::function<void()> action) {
  // Stored before the exit starts. The plain PopEnd leaves it untouched, so an automatic exit runs
  // the action given last.
  callbackAction = std::move(action);
  PopEnd();
}

void UIPopAnimate::PopEnd() {
  GameObject* window = gameObject();
  Transform* c = Content();
  // Also drops a pending automatic exit, so a PopEnd called by hand is not followed by a second
  // one.
  Tweens::Kill(window);
  const float d = speedPopOut, v = easeValuePopOut;
  if (CanvasGroup* g = canvasGroup.get()) UiTweens::DOFade(g, 0.0f, d).SetTarget(window);
  const Vector2 screen = ScreenSizeInCanvasUnits(window);
  // Slides leave from where the content stands now, so an exit that interrupts an enter does not
  // jump to the rest position first.
  const Vector3 at = GetUiLocalPosition(c);
  Tween motion;
  Ease ease = easePopOut;
  switch (animatePopOut) {
    case S::SCALE:
      motion = DOScale(c, 1.0f - v, d);
      // SCALE, like NONE and FADE below, sets easePopOut aside.
      ease = Ease::Unset;
      break;
    case S::SPREAD: motion = DOScale(c, 1.0f + 5.0f * v, d); break;
    case S::ROTATE_X:
    case S::ROTATE_Y:
    case S::ROTATE_Z: {
      const Vector3 from = c->localEulerAngles();
      const Vector3 to = Axis(animatePopOut, (v - 0.5f) * 360.0f);
      Ref<Transform> ref(c);
      motion = Tweens::To<Vector3>([from] { return from; },
                                   [ref](Vector3 e) {
                                     if (auto* t = ref.get()) t->set_localEulerAngles(e);
                                   },
                                   to, d);
      break;
    }
    case S::MOVE_UP: motion = DOUiLocalMove(c, at + Vector3(0, v * screen.y, 0), d); break;
    case S::MOVE_DOWN: motion = DOUiLocalMove(c, at - Vector3(0, v * screen.y, 0), d); break;
    case S::MOVE_RIGHT: motion = DOUiLocalMove(c, at + Vector3(v * screen.x, 0, 0), d); break;
    case S::MOVE_LEFT: motion = DOUiLocalMove(c, at - Vector3(v * screen.x, 0, 0), d); break;
    case S::NONE:
    case S::FADE:
      motion = DOScale(c, 1.0f, d);
      ease = Ease::Unset;
      break;
  }
  Ref<UIPopAnimate> self(this);
  motion.SetEase(ease).SetTarget(window).OnComplete([self] {
    if (auto* p = self.get()) p->EndOfExit();
  });
}

void UIPopAnimate::EndOfExit() {
  if (isFadeOutDisable) {
    gameObject()->SetActive(false);
    if (callbackAction) callbackAction();  // stays set: a later exit runs it again
    return;
  }
  if (!isFadeOutDestroy) return;
  Object::Destroy(gameObject(), 0.1f);
  // Moved to a local and cleared before the call, so the action runs once and may store a new
  // callback without replacing the function being executed.
  std::function<void()> action = std::move(callbackAction);
  callbackAction = nullptr;
  if (action) action();
}
