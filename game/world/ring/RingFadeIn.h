#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

/// A ring visual's renderer and its fade from invisible to full each time its node is shown.
class RingFadeIn {
 public:
  /// Gives the node its ring renderer (see RingVisuals::Attach).
  void Attach(engine::GameObject& node, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);
  /// Back to invisible: the node was just shown.
  void Restart();
  /// One frame of the fade over `fadeSeconds` (0 shows it at once).
  void Advance(float dt, float fadeSeconds);
  float alpha() const { return alpha_; }

 private:
  void Apply();
  engine::Ref<engine::MeshRenderer> renderer_;
  float alpha_ = 0.0f;
};
