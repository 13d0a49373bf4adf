#pragma once
// Shared pieces of the ring's two visuals. Their meshes are modelled like the ring nodes they sit
// on: a circle of unit diameter in the local x-y plane, local z up (0 at the ground, 1 at the
// ring's full height), so that the ring manager's scale (diameter, diameter, height) sizes them.
// The "ring" shader places every vertex itself from that scale, so lines and bands keep their
// width in metres however large the circle grows.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

/// Meshes, materials and set-up for the ring visuals.
class RingVisuals {
 public:
  /// What a vertex belongs to; the shader shades each part its own way.
  enum Part { kSafeLine = 0, kWall = 1, kDangerGround = 2, kSafeFill = 3 };

  static constexpr int kSegments = 160;              // around the circle
  static constexpr float kSafeLineMetres = 3.0f;     // full width of the safe circle's dashed edge
  static constexpr float kDangerBandMetres = 14.0f;  // red tint on the ground outside the wall
  static constexpr float kWallSkirtMetres = 1.2f;    // glow at the wall's foot, inside it
  static constexpr float kLiftMetres = 0.3f;         // above the ground, clear of roads and curbs

  /// The safe circle: a faint disc on the ground inside a dashed edge.
  static std::shared_ptr<engine::Mesh> SafeLineMesh();
  /// The boundary: the wall of light and the tinted ground outside it.
  static std::shared_ptr<engine::Mesh> DamageWallMesh();
  /// New blended "Fade" materials with the ring shader, `_AlphaScale` fading them (the shader is
  /// looked up under the assets root of the moment, hence no cached copy).
  static std::shared_ptr<engine::Material> SafeLineMaterial();
  static std::shared_ptr<engine::Material> DamageWallMaterial();

  /// Turns the node so its local z is the world's up and gives it a renderer (its own, if the
  /// node already has one) drawing `mesh` with `material`.
  static engine::MeshRenderer* Attach(engine::GameObject& node, std::shared_ptr<engine::Mesh> mesh,
                                      std::shared_ptr<engine::Material> material);
  /// Sets the renderer's `_AlphaScale` (per instance, so both rings keep their batches).
  static void SetAlpha(engine::MeshRenderer& renderer, float alpha);
};
