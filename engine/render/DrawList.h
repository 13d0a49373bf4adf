#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Frustum.h"
#include "engine/render/InstanceData.h"

namespace engine {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class MeshRenderer;

/// Which renderers are drawn with their far version: those whose bounds (largest side, metres)
/// are smaller than `slope` × their distance + `offset`, that is, smaller than some number of
/// pixels on screen. The default draws everything in full.
struct FarDetailRule {
  float slope = 0.0f;
  float offset = 0.0f;

  /// The rule for a camera of `fovDegrees` (or orthographic of half-height `orthoSize`) whose
  /// view is `viewportPixels` high, switching below `pixels` on screen; `pixels` <= 0 never switches.
  static FarDetailRule ForCamera(bool orthographic, float fovDegrees, float orthoSize, float viewportPixels,
                                 float pixels);
  bool IsFar(float size, float distance) const { return size < slope * distance + offset; }
  bool switches() const { return slope > 0.0f || offset > 0.0f; }
};

/// One instanced draw: a mesh and a material with a run of instances.
struct DrawBatch {
  Mesh* mesh = nullptr;
  Material* material = nullptr;
  int queue = 0;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

/// What one camera (or the shadow pass) draws this frame, as instanced batches keyed by
/// (mesh, material): opaque queues first, grouped by key; blended queues after, back to front,
/// with neighbours of the same key merged. Pure CPU work, so batching is testable headless.
class DrawList {
 public:
  /// Forgets the previous frame's contents (keeps the memory).
  void Clear();
  /// Adds every renderer whose layer is in `cullingMask` and whose bounds touch `frustum`;
  /// `shadowCastersOnly` keeps those that cast shadows. Renderers with a far (tiny) version draw
  /// it where `far` (`tiny`) says they are small enough; tiny goes first.
  void AddRenderers(const std::vector<MeshRenderer*>& renderers, const Frustum& frustum, uint32_t cullingMask,
                    const Vector3& viewPosition, bool shadowCastersOnly = false, const FarDetailRule& far = {},
                    const FarDetailRule& tiny = {});
  /// Adds instances of one mesh and material; `sortDistance` orders blended items.
  void Add(Mesh* mesh, Material* material, const InstanceData* instances, size_t count, float sortDistance);
  /// Sorts and merges into batches; call once after adding everything.
  void Finish();

  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<InstanceData>& instances() const { return instances_; }

  /// The per-instance values of a renderer: the block's value, else the material's, else the default.
  static InstanceData MakeInstance(const Matrix4x4& model, const Material& material, const MaterialPropertyBlock* block,
                                   bool receiveShadows);

 private:
  struct Item {
    Mesh* mesh;
    Material* material;
    int queue;
    bool blended;
    float distance;
    uint32_t first, count;  // in staging_
  };
  std::vector<Item> items_;
  std::vector<InstanceData> staging_;
  std::vector<DrawBatch> batches_;
  std::vector<InstanceData> instances_;
};

}  // namespace engine
