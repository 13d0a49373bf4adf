/*
 * Each picture becomes one child image driven by its own tween sequence: a staggered wait, a pop
 * to the ring, a rest, a flight and an arrival. The other Emit overloads build a sprite list for
 * the one that takes an image and launches it per picture. The flying count rises in Launch and
 * falls in ReturnImage, which also refills the pool. The sequence steps hold Refs and check them
 * on each run, so a destroyed image or widget makes them do nothing.
 */
#include "game/ui/kit/UIImageFlyTo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

ENGINE_COMPONENT(UIImageFlyTo);

namespace {

constexpr float kPi = 3.14159265358979f;

SpritePtr SpriteOf(const std::shared_ptr<Texture2D>& texture) { return Sprites::WholeTexture(texture, texture->name); }

}  // namespace

void UIImageFlyTo::Emit(int count) {
  if (count <= 0) return;
  Emit(std::vector<SpritePtr>(static_cast<size_t>(count), sprite), target.get(), flyDuration);
}

void UIImageFlyTo::Emit(const std::vector<std::shared_ptr<Texture2D>>& pictures, Transform* to, float flySeconds) {
  // Nulls are dropped before counting, so five pictures with two nulls spread as a ring of three.
  std::vector<SpritePtr> sprites;
  for (const auto& texture : pictures)
    if (texture) sprites.push_back(SpriteOf(texture));
  Emit(sprites, to, flySeconds);
}

void UIImageFlyTo::Emit(const std::vector<SpritePtr>& pictures, Transform* to, float flySeconds) {
  if (!to || pictures.empty()) return;
  const int count = static_cast<int>(pictures.size());
  for (int i = 0; i < count; ++i) {
    Image* image = TakeImage();
    image->sprite = pictures[static_cast<size_t>(i)];
    Launch(image, i, count, to, flySeconds);
  }
}

Vector2 UIImageFlyTo::RingPoint(int i, int count) const {
  // Four images land up, left, down and right. The max avoids dividing by zero for an empty count.
  const float angle = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
  // The golden-ratio step keeps neighbours at different radii without a random source, so the
  // burst looks loose yet stays out of the seeded streams the match draws from.
  const float spread = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
  // With radii 80 and 100, the first three images rest at 80, about 92.4 and about 84.7.
  const float radius = ringRadiusMin + (ringRadiusMax - ringRadiusMin) * spread;
  return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

// The image comes back inactive whether pooled or new, and Launch relies on that to keep it hidden
// during its wait.
Image* UIImageFlyTo::TakeImage() {
  while (!pool_.empty()) {
    Image* image = pool_.back().get();
    pool_.pop_back();
    if (image) return image;  // one destroyed from outside is simply forgotten
  }
  GameObject* go = CreateUiObject("FlyImage", transform());
  go->SetActive(false);
  auto* image = go->AddComponent<Image>();
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

// Call it once per launch: it does not check whether the image is already pooled.
void UIImageFlyTo::ReturnImage(Image* image) {
  image->gameObject()->SetActive(false);
  pool_.emplace_back(image);
  --flying_;
}

void UIImageFlyTo::Launch(Image* image, int i, int count, Transform* to, float flySeconds) {
  ++flying_;
  auto* rect = image->GetComponent<RectTransform>();
  rect->sizeDelta = imageSize;
  const Vector2 ring = RingPoint(i, count);
  Ref<Image> img(image);
  Ref<RectTransform> rt(rect);
  Ref<Transform> goal(to);
  Ref<UIImageFlyTo> self(this);
  // Measured at launch so that the flight has an end point even if the target is destroyed before
  // the first step.
  auto lastGoal = std::make_shared<Vector2>(AnchoredPointOf(to));
  Sequence seq = Tweens::NewSequence();
  seq.AppendInterval(emitInterval * static_cast<float>(i));
  // The reset waits for the image's turn, so a later image in the burst stays hidden until it
  // leaves.
  seq.AppendCallback([img, rt] {
    if (!img.get() || !rt.get()) return;
    rt.get()->anchoredPosition = Vector2::zero;
    img.get()->transform()->set_localScale(Vector3::zero);
    img.get()->transform()->SetAsLastSibling();
    img.get()->gameObject()->SetActive(true);
  });
  // OutBack runs past 1 before settling, and the unclamped lerp lets the image overshoot the ring
  // with it. The max keeps the scale from going negative.
  seq.Append(Tweens::Virtual(0.0f, 1.0f, popDuration, [img, rt, ring](float t) {
               if (!img.get() || !rt.get()) return;
               rt.get()->anchoredPosition = Vector2::LerpUnclamped(Vector2::zero, ring, t);
               img.get()->transform()->set_localScale(Vector3::one * std::max(t, 0.0f));
             }).SetEase(Ease::OutBack));
  seq.AppendInterval(waitDuration);
  // The target is read on every step, so an image still finds a button that moves meanwhile.
  seq.Append(Tweens::Virtual(0.0f, 1.0f, flySeconds, [self, rt, goal, ring, lastGoal](float t) {
               auto* fly = self.get();
               if (!fly || !rt.get()) return;
               // Once the target is gone, the image finishes its flight at the last point read.
               if (Transform* g = goal.get()) *lastGoal = fly->AnchoredPointOf(g);
               rt.get()->anchoredPosition = Vector2::LerpUnclamped(ring, *lastGoal, t);
             }).SetEase(Ease::InQuad));
  seq.AppendCallback([self, img] {
    auto* fly = self.get();
    Image* image = img.get();
    if (!fly || !image) return;
    // Returned before the callback, so a handler that emits again can reuse this image and
    // flyingCount no longer includes it.
    fly->ReturnImage(image);
    if (fly->onImageArrived) fly->onImageArrived();
  });
  seq.SetTarget(image->gameObject());
}

// The rect's centre as seen from the pivot: a 200 by 100 widget with its pivot at the lower left
// gives (100, 50).
Vector2 UIImageFlyTo::CentreOffset() const {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return Vector2::zero;
  const Rect r = rect->rect();
  return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

Vector2 UIImageFlyTo::AnchoredPointOf(Transform* to) const {
  if (auto* rect = GetComponent<RectTransform>()) rect->SyncTransforms();
  // A UI target is aimed at the middle of its rect, wherever its pivot sits.
  Vector3 goal = to->position();
  if (auto* rect = to->gameObject()->GetComponent<RectTransform>()) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Opposite corners average to the middle of the rect.
    goal = (corners[0] + corners[2]) * 0.5f;
  }
  const Vector3 local = transform()->InverseTransformPoint(goal);
  // The local point counts from the pivot, the ring from the centre. With the lower-left pivot
  // above, a goal at (300, 50) becomes (200, 0).
  return Vector2(local.x, local.y) - CentreOffset();
}
