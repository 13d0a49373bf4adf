/*
 * Keeps the list of enabled canvases and fits root canvases to the screen. The scale factor
 * divides the screen size to give the size in canvas units, and UpdateRootRect writes that size
 * together with the same factor as transform scale, so the two multiply back to the full screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Canvas);

void Canvas::Awake() {
  // UpdateRootRect does nothing without a RectTransform, so one is added first.
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  UpdateRootRect();
}

// Takes the pointer out of the static list even if no disable came before; a second removal
// changes nothing.
Canvas::~Canvas() { OnDisable(); }

void Canvas::OnEnable() {
  // The check prevents a duplicate entry, which would list the canvas twice in drawing order.
  if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
}

void Canvas::OnDisable() { all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end()); }

float Canvas::scaleFactor() const {
  const auto* scaler = GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  // A screen 1080 pixels wide at a factor of 1.5 is 720 units wide.
  return Vector2(static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
}

void Canvas::UpdateRootRect() {
  if (!isRootCanvas()) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const float s = scaleFactor();
  rt->anchorMin = rt->anchorMax = Vector2(0.5f, 0.5f);
  rt->pivot = Vector2(0.5f, 0.5f);
  rt->anchoredPosition = Vector2::zero;
  rt->sizeDelta = size();
  Transform* t = transform();
  const Vector3 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f);
  // Comparing first skips the transform setters when the screen has not changed.
  if (t->localPosition() != centre) t->set_localPosition(centre);
  if (t->localScale() != Vector3(s, s, 1.0f)) t->set_localScale(Vector3(s, s, 1.0f));
  if (t->localRotation() != Quaternion::identity) t->set_localRotation(Quaternion::identity);
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : all_)
    if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->gameObject()->isTemplate()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

Canvas* Canvas::RootOf(const GameObject* go) {
  Canvas* found = nullptr;
  // The walk goes on past the first match, so the topmost enabled canvas wins, and go itself
  // counts.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

}  // namespace engine
