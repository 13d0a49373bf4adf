/*
 * Turns an animation name into a row range of the frame texture and passes it to the shader
 * through a property block. Play looks the clip up, writes its values into the override controller
 * and applies them together; Stop does the same with a one-row range. Without a controller the
 * playing state is still recorded, but nothing reaches the renderer.
 */
#include "game/core/AnimatedMeshAnimator.h"

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/models/CharacterFrameTable.h"

using namespace engine;

ENGINE_COMPONENT(MaterialOverrideController);
ENGINE_COMPONENT(AnimatedMeshAnimator);
ENGINE_COMPONENT(GPUAnimatorPlayer);

MeshRenderer* MaterialOverrideController::renderer() {
  if (!_renderer.get()) _renderer = GetComponent<MeshRenderer>();
  MeshRenderer* r = _renderer.get();
  // Read once, when the renderer is first found, so overrides it already carries survive Apply.
  // Reading again later would wipe values set but not yet applied.
  if (r && !blockRead_) {
    r->GetPropertyBlock(_overrideBlock);
    blockRead_ = true;
  }
  return r;
}

void MaterialOverrideController::SetFloat(const std::string& propertyName, float value) {
  // Called for its side effect: the renderer's block has to be read before the first value is
  // written, or the read would overwrite that value.
  renderer();
  _overrideBlock.SetFloat(propertyName, value);
}

void MaterialOverrideController::SetColor(const std::string& propertyName, const Color& color) {
  renderer();
  _overrideBlock.SetColor(propertyName, color);
}

void MaterialOverrideController::Apply() {
  if (MeshRenderer* r = renderer()) r->SetPropertyBlock(_overrideBlock);
}

void AnimatedMeshAnimator::Setup(std::vector<AnimationFrameInfo> frameInformations,
                                 MaterialOverrideController* propertyBlockController) {
  FrameInformations = std::move(frameInformations);
  PropertyBlockController = propertyBlockController;
}

std::vector<AnimationFrameInfo> AnimatedMeshAnimator::FromTable(const CharacterFrameTable& table, int frameRows) {
  std::vector<AnimationFrameInfo> infos;
  // Every clip gets the row count of the whole texture, since all of them are read from the same
  // one.
  for (const CharacterClip& c : table.clips()) infos.push_back({c.name, c.startFrame, c.endFrame, frameRows});
  return infos;
}

// The first of two equal names wins. The pointer is good only until FrameInformations changes.
const AnimationFrameInfo* AnimatedMeshAnimator::Find(const std::string& animationName) const {
  for (const AnimationFrameInfo& info : FrameInformations)
    if (info.Name == animationName) return &info;
  return nullptr;
}

bool AnimatedMeshAnimator::Play(const std::string& animationName, float offsetSeconds) {
  const AnimationFrameInfo* info = Find(animationName);
  if (!info) {
    Log::WarningOnce(
        "animation:" + gameObject()->name() + ":" + animationName,
        "AnimatedMeshAnimator: model " + gameObject()->name() + " has no animation \"" + animationName + "\"");
    return false;
  }
  // A clip in rows 10 to 39 of a 120-row texture sends 10, 39 and 120; the last is the texture's
  // height, not the clip's 30 rows.
  if (MaterialOverrideController* block = PropertyBlockController.get()) {
    block->SetFloat("_OffsetSeconds", offsetSeconds);
    block->SetFloat("_StartFrame", static_cast<float>(info->StartFrame));
    block->SetFloat("_EndFrame", static_cast<float>(info->EndFrame));
    block->SetFloat("_FrameCount", static_cast<float>(info->FrameCount));
    block->Apply();
  }
  IsPlaying = true;
  CurAnimation = animationName;
  return true;
}

void AnimatedMeshAnimator::Stop() {
  if (MaterialOverrideController* block = PropertyBlockController.get()) {
    // A range from row 0 to row 0 leaves a single frame to show, so the figure stands still.
    block->SetFloat("_StartFrame", 0.0f);
    block->SetFloat("_EndFrame", 0.0f);
    block->SetFloat("_FrameCount", 1.0f);
    block->Apply();
  }
  IsPlaying = false;
  CurAnimation.clear();
}

void GPUAnimatorPlayer::Awake() {
  animator_ = GetComponent<AnimatedMeshAnimator>();
  if (AnimatedMeshAnimator* a = animator_.get()) {
    // A controller that is already set is kept; the lookup only fills an empty reference.
    if (!a->PropertyBlockController.get()) a->PropertyBlockController = GetComponent<MaterialOverrideController>();
    a->Play("idle", 0.0f);
  }
}

void GPUAnimatorPlayer::Play(AnimationNames name) {
  // Indexed by the enum's value, so the order must match AnimationNames: run is 2 and picks "run".
  static const char* const kNames[] = {"idle", "walk", "run"};
  if (AnimatedMeshAnimator* a = animator_.get()) a->Play(kNames[static_cast<int>(name)], 0.0f);
}
