#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

/// A thrown axe in flight: an arc from the thrower's hand to the target, spinning, in the
/// thrower's team colour. Purely a show; the damage has already been dealt.
class ThrowAxe : public engine::Behaviour {
 public:
  float time = 0.0f;      // seconds since the throw
  float duration = 0.3f;  // seconds
  engine::Vector3 startPos, endPos;
  float height = 10.0f;  // metres the arc rises above the straight line
  bool isRunning = false;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;  // one per team colour
  engine::Ref<engine::MeshRenderer> mesh;             // the child that shows the axe

  void Awake() override;
  void Update() override;

  /// Launches the axe; `type` (the thrower's team id) picks the mesh. Without meshes of its own
  /// the axe is drawn in the colour of the registered team `type`.
  void Throw(int type, float duration, float height, const engine::Vector3& start, const engine::Vector3& end);
  /// Where the axe is `p` (0..1) of the way along its arc.
  engine::Vector3 PositionAt(float p) const;
  /// The mesh index for a thrower's team among `count` meshes.
  static int MeshIndex(int type, int count);

  template <class V>
  void Visit(V& v) {
    v("duration", duration);
    v("height", height);
    v("mesh", mesh);
  }

 private:
  void Land();
};
