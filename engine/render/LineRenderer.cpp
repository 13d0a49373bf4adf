/*
 * Turns a list of points into a ribbon facing the camera and queues it for drawing. While enabled,
 * the component sits in RenderWorld's list; CollectDraws then rebuilds its one mesh for the given
 * camera, so mesh() shows the strip for the last camera that got that far.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Ribbon.h"
#include "engine/render/StripMaterial.h"

namespace engine {

ENGINE_COMPONENT(LineRenderer);

LineRenderer::LineRenderer() : mesh_(std::make_shared<Mesh>()) {}

// The copy gets a mesh of its own, because each renderer overwrites its mesh on every rebuild.
LineRenderer::LineRenderer(const LineRenderer& o)
    : Behaviour(o),
      positions(o.positions),
      useWorldSpace(o.useWorldSpace),
      loop(o.loop),
      startWidth(o.startWidth),
      endWidth(o.endWidth),
      startColor(o.startColor),
      endColor(o.endColor),
      material(o.material),
      mesh_(std::make_shared<Mesh>()) {}

LineRenderer::~LineRenderer() { OnDisable(); }

void LineRenderer::OnEnable() { RenderWorld::Join(this, &RenderWorld::lineRenderers, listed_); }

void LineRenderer::OnDisable() { RenderWorld::Leave(&RenderWorld::lineRenderers, listed_); }

void LineRenderer::CollectDraws(DrawList& list, const Camera& cam) {
  if (positions.size() < 2 || !gameObject()) return;
  // The object's layer picks one bit of the mask: layer 5 needs bit 5, value 32. The & 31 keeps
  // the shift within 32 bits.
  if (((cam.cullingMask >> (gameObject()->layer & 31)) & 1u) == 0) return;
  std::vector<Vector3> world = positions;
  if (!useWorldSpace)
    for (Vector3& p : world) p = transform()->TransformPoint(p);
  BuildRibbon(
      *mesh_, world, cam.transform()->position(), [this](float t) { return Mathf::Lerp(startWidth, endWidth, t); },
      [this](float t) { return Color::Lerp(startColor, endColor, t); }, loop);
  // Culling has to follow the build, which is what gives the mesh its bounds for this camera.
  if (!cam.frustum().Intersects(mesh_->bounds())) return;
  Material* mat = material ? material.get() : StripMaterial().get();
  // The points are already in world space, so the instance matrix is the identity.
  const InstanceData d = DrawList::MakeInstance(Matrix4x4::identity, *mat, nullptr, false);
  list.Add(mesh_.get(), mat, &d, 1, (mesh_->bounds().center - cam.transform()->position()).sqrMagnitude());
}

}  // namespace engine
