#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class Camera;
class DrawList;
class Material;
class Mesh;

/// A fading strip behind a moving object (thrown axes, dashes): it records the object's position
/// after LateUpdate and lets each point live `time` seconds.
class TrailRenderer final : public Behaviour {
 public:
  TrailRenderer();
  TrailRenderer(const TrailRenderer& other);
  ~TrailRenderer() override;

  float time = 0.5f;                         // seconds a point lives
  float minVertexDistance = 0.1f;            // metres between recorded points
  float startWidth = 0.3f, endWidth = 0.0f;  // at the object, at the tail
  Color startColor = Color::white, endColor = Color::white.WithAlpha(0.0f);
  bool emitting = true;
  std::shared_ptr<Material> material;  // null: the shared unlit material

  /// Forgets every recorded point (after a teleport).
  void Clear() { points_.clear(); }
  /// Recorded points, oldest first, including the current head.
  std::vector<Vector3> positions() const;
  int positionCount() const { return static_cast<int>(points_.size()); }

  /// Rebuilds the strip for `camera` and appends it to the draw list.
  void CollectDraws(DrawList& list, const Camera& camera);
  static const std::vector<TrailRenderer*>& all() { return RenderWorld::All(&RenderWorld::trailRenderers); }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("minVertexDistance", minVertexDistance);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("emitting", emitting);
  }

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  std::deque<Point> points_;
  std::shared_ptr<Mesh> mesh_;
  RenderWorld::Membership listed_;
};

}  // namespace engine
