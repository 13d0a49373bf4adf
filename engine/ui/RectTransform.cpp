/*
 * Turns anchors, pivot and offsets into a rectangle inside the parent's rectangle, with Compute as
 * the single formula. Calling rect() recomputes the chain of parents and refreshes cached_, but
 * leaves Transforms alone. ApplyLayout also writes the pivot's place to the Transform, and
 * SyncTransforms does so from the root down, which world-space queries depend on.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(RectTransform);

void RectTransform::Compute(const Rect& parent, const Vector2& aMin, const Vector2& aMax, const Vector2& pivot,
                            const Vector2& anchoredPosition, const Vector2& sizeDelta, Rect& local,
                            Vector2& pivotInParent) {
  const Vector2 pMin(parent.x, parent.y), pSize(parent.width, parent.height);
  const Vector2 lo = pMin + Vector2::Scale(aMin, pSize);
  const Vector2 hi = pMin + Vector2::Scale(aMax, pSize);
  // A parent spanning 0 to 200 with anchors 0.25 and 0.75 gives lo 50 and hi 150, and a sizeDelta
  // of 20 makes the size 120. With a centred pivot and no offset, the pivot lands at 100 and the
  // local rect starts at -60.
  const Vector2 size = (hi - lo) + sizeDelta;
  pivotInParent = lo + Vector2::Scale(hi - lo, pivot) + anchoredPosition;
  local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

RectTransform* RectTransform::parentRect() const {
  Transform* t = transform();
  Transform* p = t ? t->parent() : nullptr;
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect();
}

Rect RectTransform::rect() const {
  Vector2 at;
  Compute(ParentLocalRect(), anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, cached_, at);
  return cached_;
}

void RectTransform::set_offsetMin(const Vector2& v) {
  const Vector2 delta = v - offsetMin();
  sizeDelta = sizeDelta - delta;
  // Moving the corner by 10 shrinks the size by 10; shifting a centred pivot by 5 then keeps the
  // opposite corner still.
  anchoredPosition = anchoredPosition + Vector2::Scale(delta, Vector2::one - pivot);
}

void RectTransform::set_offsetMax(const Vector2& v) {
  const Vector2 delta = v - offsetMax();
  sizeDelta = sizeDelta + delta;
  anchoredPosition = anchoredPosition + Vector2::Scale(delta, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect p = ParentLocalRect();
  const float span = (axis == 0 ? p.width : p.height) * (anchorMax[axis] - anchorMin[axis]);
  // With anchors at 0 and 1 in a 200-wide parent, a size of 150 is stored as -50.
  sizeDelta[axis] = size - span;
}

void RectTransform::Stretch() {
  anchorMin = Vector2::zero;
  anchorMax = Vector2::one;
  anchoredPosition = Vector2::zero;
  sizeDelta = Vector2::zero;
}

void RectTransform::ApplyLayout(const Rect& parent) {
  Vector2 at;
  Compute(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, cached_, at);
  Transform* t = transform();
  if (!t) return;
  const Vector3 lp = t->localPosition();
  // Only a real change dirties the world matrices below.
  if (lp.x != at.x || lp.y != at.y) t->set_localPosition(Vector3(at.x, at.y, lp.z));
}

void RectTransform::SyncTransforms() {
  std::vector<RectTransform*> chain;
  // Collected from this rect up and walked in reverse, because each step needs the parent's
  // freshly computed cached_.
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  Rect parent;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // The top of a tree (a canvas root) is placed by its owner; only its rect is needed.
    if (it == chain.rbegin()) {
      Vector2 at;
      Compute(Rect(), (*it)->anchorMin, (*it)->anchorMax, (*it)->pivot, (*it)->anchoredPosition, (*it)->sizeDelta,
              (*it)->cached_, at);
    } else {
      (*it)->ApplyLayout(parent);
    }
    parent = (*it)->cached_;
  }
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  const Rect r = rect();
  out[0] = Vector3(r.x, r.y, 0);
  out[1] = Vector3(r.x, r.yMax(), 0);
  out[2] = Vector3(r.xMax(), r.yMax(), 0);
  out[3] = Vector3(r.xMax(), r.y, 0);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
  // Must come before TransformPoint, which reads Transforms that may lag behind changed anchors or
  // offsets. Without a Transform, the output stays in local space.
  SyncTransforms();
  GetLocalCorners(out);
  if (Transform* t = transform())
    for (int i = 0; i < 4; ++i) out[i] = t->TransformPoint(out[i]);
}

GameObject* CreateUiObject(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  return go;
}

}  // namespace engine
