/*
 * Records where an object has been and turns that history into a strip mesh. LateUpdate drops
 * expired points from the front of points_ and moves or adds the newest at the back; CollectDraws
 * reads that queue, rebuilds mesh_ for the given camera and submits it. Enabling and disabling
 * join and leave a shared RenderWorld list through listed_.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Ribbon.h"
#include "engine/render/StripMaterial.h"

namespace engine {

ENGINE_COMPONENT(TrailRenderer);

TrailRenderer::TrailRenderer() : mesh_(std::make_shared<Mesh>()) {}

// The copy gets its own mesh because CollectDraws rewrites mesh_ in place. points_ and listed_ are
// not taken over, so it starts without the source's history or list membership.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Behaviour(o),
      time(o.time),
      minVertexDistance(o.minVertexDistance),
      startWidth(o.startWidth),
      endWidth(o.endWidth),
      startColor(o.startColor),
      endColor(o.endColor),
      emitting(o.emitting),
      material(o.material),
      mesh_(std::make_shared<Mesh>()) {}

TrailRenderer::~TrailRenderer() { OnDisable(); }

void TrailRenderer::OnEnable() { RenderWorld::Join(this, &RenderWorld::trailRenderers, listed_); }

void TrailRenderer::OnDisable() { RenderWorld::Leave(&RenderWorld::trailRenderers, listed_); }

void TrailRenderer::LateUpdate() {
  // Birth times never decrease along the queue, so expiry can stop at the first young point. It
  // runs before the emitting check so that a stopped trail still shortens.
  const double now = Time::time;
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
  if (!emitting) return;
  const Vector3 p = transform()->position();
  // The head follows the object every frame; a new point is left behind once it moved far enough.
  if (points_.size() >= 2 &&
      (points_[points_.size() - 2].position - p).sqrMagnitude() < minVertexDistance * minVertexDistance) {
    // Distance is measured from the second-newest point, as the newest is the moving head. With
    // 0.1 as the minimum, 0.06 away (0.0036 < 0.01) moves the head, while 0.12 (0.0144) adds a
    // point.
    points_.back() = {p, now};
  } else {
    points_.push_back({p, now});
  }
}

std::vector<Vector3> TrailRenderer::positions() const {
  std::vector<Vector3> out;
  out.reserve(points_.size());
  for (const Point& pt : points_) out.push_back(pt.position);
  return out;
}

void TrailRenderer::CollectDraws(DrawList& list, const Camera& cam) {
  if (points_.size() < 2 || !gameObject()) return;
  if (((cam.cullingMask >> (gameObject()->layer & 31)) & 1u) == 0) return;
  // Widths and colours run along the points: the head (newest, last) is the start of the trail.
  BuildRibbon(
      *mesh_, positions(), cam.transform()->position(),
      [this](float t) { return Mathf::Lerp(endWidth, startWidth, t); },
      [this](float t) { return Color::Lerp(endColor, startColor, t); });
  // The bounds describe this frame's strip only after BuildRibbon, so culling cannot come earlier.
  if (!cam.frustum().Intersects(mesh_->bounds())) return;
  Material* mat = material ? material.get() : StripMaterial().get();
  // The points are world positions already, hence the identity matrix.
  const InstanceData d = DrawList::MakeInstance(Matrix4x4::identity, *mat, nullptr, false);
  list.Add(mesh_.get(), mat, &d, 1, (mesh_->bounds().center - cam.transform()->position()).sqrMagnitude());
}

}  // namespace engine
