/*
 * Moves a content rect behind a viewport in answer to drags, the wheel and code. Drags, wheel
 * steps, the glide and set positions all end in SetContentPosition, which holds locked axes still
 * and reports changes; the limits come from ComputeBounds, through CalculateOffset. A drag records
 * its start in OnBeginDrag and OnDrag works from that record. LateUpdate measures velocity while
 * the drag lasts, then uses it to glide or spring once dragging_ is cleared.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_COMPONENT(ScrollRect);

namespace {
// Pulling past an end moves the content less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, an overshoot of 50 shows as (1 - 1 / 1.275) * 100, about 21.6; the result
  // nears viewSize however long the pull.
  return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::ComputeBounds(Bounds2& view, Bounds2& cb) {
  RectTransform* v = viewRect();
  RectTransform* c = content.get();
  if (!v || !c) return false;
  const Rect vr = v->rect();
  view = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Transform* vt = v->transform();
  cb.min = Vector2(1e9f, 1e9f), cb.max = Vector2(-1e9f, -1e9f);
  for (auto& w : corners) {
    const Vector3 p = vt->InverseTransformPoint(w);
    cb.min = Vector2::Min(cb.min, Vector2(p.x, p.y));
    cb.max = Vector2::Max(cb.max, Vector2(p.x, p.y));
  }
  // Content smaller than the view sits where its pivot says.
  const Vector2 excess = view.size() - cb.size();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      // A view 100 high with content 40 high and pivot 1 puts all 60 below, so the bounds match
      // the view's size and the content is held at the top.
      cb.min[a] -= excess[a] * c->pivot[a];
      cb.max[a] += excess[a] * (1 - c->pivot[a]);
    }
  return true;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds2 view, cb;
  if (!ComputeBounds(view, cb)) return offset;
  cb.min = cb.min + delta, cb.max = cb.max + delta;
  if (horizontal) {
    const float maxOff = view.max.x - cb.max.x, minOff = view.min.x - cb.min.x;
    if (minOff < -0.001f)
      offset.x = minOff;
    else if (maxOff > 0.001f)
      offset.x = maxOff;
  }
  if (vertical) {
    // The bounds are at least as large as the view, so only one side can show a gap. With the
    // view's top at 200 and the content's at 150, the offset is +50.
    const float maxOff = view.max.y - cb.max.y, minOff = view.min.y - cb.min.y;
    if (maxOff > 0.001f)
      offset.y = maxOff;
    else if (minOff < -0.001f)
      offset.y = minOff;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p == c->anchoredPosition) return;
  c->anchoredPosition = p;
  const Vector2 n(horizontalNormalizedPosition(), verticalNormalizedPosition());
  // Stored before the call, so a listener that moves the content is compared with the new value.
  if (n != lastNormalized_) lastNormalized_ = n, onValueChanged.Invoke(n);
}

bool ScrollRect::LocalPoint(Vector2 screen, Vector2& local) {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), screen, nullptr, local);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // From where the press began, so the content stays under the finger past the drag threshold.
  if (!content || !LocalPoint(e.pressPosition, pointerStart_)) return;
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  Vector2 local;
  if (!dragging_ || !c || !LocalPoint(e.position, local)) return;
  // Measured from the drag's start rather than the last event, so the elastic reduction does not
  // build up.
  Vector2 position = contentStart_ + (local - pointerStart_);
  const Vector2 offset = CalculateOffset(position - c->anchoredPosition);
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    const Rect vr = viewRect()->rect();
    // position now sits at the limit; subtracting puts back a softened part of the overshoot.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, vr.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, vr.height);
  }
  SetContentPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 d = e.scrollDelta;
  if (vertical && !horizontal && std::abs(d.x) > std::abs(d.y)) d.y = d.x;
  if (horizontal && !vertical && std::abs(d.y) > std::abs(d.x)) d.x = d.y;
  // Wheel away from the user shows what is above: the content moves down.
  Vector2 position = c->anchoredPosition + Vector2(d.x, -d.y) * scrollSensitivity;
  // The full offset is added, so the wheel does not overshoot even when Elastic.
  position = position + CalculateOffset(position - c->anchoredPosition);
  velocity = Vector2::zero;
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime;
  const Vector2 offset = CalculateOffset(Vector2::zero);
  if (!dragging_ && (offset != Vector2::zero || velocity != Vector2::zero)) {
    Vector2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        // speed starts as the glide's velocity and is written back, so a glide past the end runs
        // smoothly into the spring.
        position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, Mathf::Infinity, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        // A power of dt makes the decay independent of frame rate: at 0.135, two half-second steps
        // of about 0.367 multiply to the same one-second loss.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[a]) < 1) velocity[a] = 0;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      const Vector2 fix = CalculateOffset(position - c->anchoredPosition);
      position = position + fix;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vector2 v = (c->anchoredPosition - prevPosition_) / dt;
    // Blending evens out jerky frames: a 0.02 s frame takes a fifth of the new reading.
    velocity = Vector2::Lerp(velocity, v, std::min(1.0f, dt * 10));
  }
  prevPosition_ = c->anchoredPosition;
}

float ScrollRect::verticalNormalizedPosition() {
  Bounds2 view, cb;
  if (!ComputeBounds(view, cb) || cb.size().y <= view.size().y + 0.001f) return 1.0f;
  return (view.min.y - cb.min.y) / (cb.size().y - view.size().y);
}

float ScrollRect::horizontalNormalizedPosition() {
  Bounds2 view, cb;
  if (!ComputeBounds(view, cb) || cb.size().x <= view.size().x + 0.001f) return 0.0f;
  return (view.min.x - cb.min.x) / (cb.size().x - view.size().x);
}

void ScrollRect::SetNormalized(int axis, float v) {
  RectTransform* c = content.get();
  Bounds2 view, cb;
  if (!c || !ComputeBounds(view, cb)) return;
  const float hidden = cb.size()[axis] - view.size()[axis];
  if (hidden <= 0) return;
  // With the view at 0 to 200 and 800 hidden, v = 1 wants the content's minimum at -800, which
  // brings its top to 200.
  const float wantMin = view.min[axis] - Mathf::Clamp01(v) * hidden;
  Vector2 p = c->anchoredPosition;
  p[axis] += wantMin - cb.min[axis];
  const bool h = horizontal, vt = vertical;
  horizontal = vertical = true;  // a set position applies whichever axis drags
  SetContentPosition(p);
  horizontal = h, vertical = vt;
}

}  // namespace engine
