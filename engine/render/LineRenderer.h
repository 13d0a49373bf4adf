#pragma once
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

/// A camera-facing strip through a list of points (aim lines, ring edges), width and colour
/// blended from start to end.
class LineRenderer final : public Behaviour {
 public:
  LineRenderer();
  LineRenderer(const LineRenderer& other);
  ~LineRenderer() override;

  std::vector<Vector3> positions;
  bool useWorldSpace = true;                 // false: positions are in the object's local space
  bool loop = false;                         // joins the last point to the first
  float startWidth = 0.1f, endWidth = 0.1f;  // metres
  Color startColor = Color::white, endColor = Color::white;
  std::shared_ptr<Material> material;  // null: the shared unlit material

  void SetPositions(const std::vector<Vector3>& p) { positions = p; }
  int positionCount() const { return static_cast<int>(positions.size()); }

  /// Rebuilds the strip for `camera` and appends it to the draw list.
  void CollectDraws(DrawList& list, const Camera& camera);
  /// The strip as last built (for tests and tools).
  const Mesh& mesh() const { return *mesh_; }
  static const std::vector<LineRenderer*>& all() { return RenderWorld::All(&RenderWorld::lineRenderers); }

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("positions", positions);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  RenderWorld::Membership listed_;
};

}  // namespace engine
