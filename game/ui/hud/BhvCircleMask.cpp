/*
 * Keeps the hole of a mask material over another rect. Awake names the material and inverts it
 * once; LateUpdate then measures the hole through CircleFractions and writes the result to the
 * material each frame.
 */
#include "game/ui/hud/BhvCircleMask.h"

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

ENGINE_COMPONENT(BhvCircleMask);

void BhvCircleMask::Awake() {
  Image* image = GetComponent<Image>();
  if (!image) {
    Log::WarningOnce("circle-mask-no-image:" + gameObject()->name(),
                     "BhvCircleMask: no Image on " + gameObject()->name());
    return;
  }
  image->materialName = "UI/CircleMask";
  if (Material* m = image->material()) m->SetFloat("_Invert", 1.0f);
}

Vector4 BhvCircleMask::CircleFractions() const {
  RectTransform* hole = root.get();
  const RectTransform* self = GetComponent<RectTransform>();
  if (!hole || !self) return Vector4(0.5f, 0.5f, 0.5f, 0.5f);
  const Rect box = self->rect();
  // An image without width or height would make the divisions below divide by zero.
  if (box.width <= 0.0f || box.height <= 0.0f) return Vector4(0.5f, 0.5f, 0.5f, 0.5f);
  // Goes through world space, so the hole and the image need not share a parent.
  const Vector3 at = transform()->InverseTransformPoint(hole->transform()->position());
  const Rect holeRect = hole->rect();
  const Vector3 scale = hole->transform()->localScale();
  // With a box from x = -100 and 200 wide, a hole at x = 50 gives 0.75. If it is 100 wide at scale
  // 1.5, its width gives 150 / 200 = 0.75.
  return Vector4((at.x - box.x) / box.width, (at.y - box.y) / box.height, holeRect.width * scale.x / box.width,
                 holeRect.height * scale.y / box.height);
}

void BhvCircleMask::LateUpdate() {
  Image* image = GetComponent<Image>();
  Material* m = image ? image->material() : nullptr;
  if (!m) return;
  const Vector4 c = CircleFractions();
  m->SetFloat("_CenterX", c.x);
  m->SetFloat("_CenterY", c.y);
  m->SetFloat("_Width", c.z);
  m->SetFloat("_Height", c.w);
  m->SetFloat("_LengthRate", kLengthRate);
  m->SetFloat("_LengthRateTransition", smooth);
}
