#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class MeshRenderer;
}
class CharacterFrameTable;

/// One baked animation of a character model.
struct AnimationFrameInfo {
  std::string Name;
  int StartFrame = 0, EndFrame = 0;  // inclusive rows of the frame texture
  int FrameCount = 0;                // rows of the whole frame texture the clip is read from
};

/// Collects material overrides for the renderer on its object and hands them over in one go,
/// so an animation change costs one block update.
class MaterialOverrideController : public engine::Behaviour {
 public:
  void SetFloat(const std::string& propertyName, float value);
  void SetColor(const std::string& propertyName, const engine::Color& color);
  /// Nothing reaches the renderer before this.
  void Apply();

  template <class V>
  void Visit(V& v) {
    v("_renderer", _renderer);
  }

 private:
  engine::MeshRenderer* renderer();
  engine::Ref<engine::MeshRenderer> _renderer;  // looked up on first use
  engine::MaterialPropertyBlock _overrideBlock;
  bool blockRead_ = false;  // the block starts from what the renderer already carries
};

/// Plays one of a model's baked animations by setting the shader's frame range; the GPU does the
/// rest, so a playing crowd costs nothing per frame on the CPU.
class AnimatedMeshAnimator : public engine::Behaviour {
 public:
  std::vector<AnimationFrameInfo> FrameInformations;
  engine::Ref<MaterialOverrideController> PropertyBlockController;
  bool IsPlaying = false;
  std::string CurAnimation;

  void Setup(std::vector<AnimationFrameInfo> frameInformations, MaterialOverrideController* propertyBlockController);
  /// The frame table of a built character as frame informations (`frameRows` = texture rows).
  static std::vector<AnimationFrameInfo> FromTable(const CharacterFrameTable& table, int frameRows);
  /// Starts `animationName` `offsetSeconds` into its loop. A name the model was not baked with is
  /// content missing: logged once per model and name, and the current animation keeps playing.
  bool Play(const std::string& animationName, float offsetSeconds);
  void Stop();
  /// The frame information of that name, or null.
  const AnimationFrameInfo* Find(const std::string& animationName) const;

  template <class V>
  void Visit(V& v) {
    v("PropertyBlockController", PropertyBlockController);
  }
};

/// Plays a model's animations by their enumerated names with no offset (previews, not crowds).
class GPUAnimatorPlayer : public engine::Behaviour {
 public:
  enum class AnimationNames { idle = 0, walk = 1, run = 2 };

  void Awake() override;
  void Play(AnimationNames name);

 private:
  engine::Ref<AnimatedMeshAnimator> animator_;
};
