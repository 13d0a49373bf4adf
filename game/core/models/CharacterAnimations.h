#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/VertexAnimation.h"
#include "game/core/models/CharacterFrameTable.h"
#include "game/core/models/CharacterMeshWriter.h"
#include "game/core/models/CharacterRig.h"

/// A key of a clip: the rotations of the bones it moves (the others rest at zero) and the hips' offset.
struct CharacterKey {
  float time = 0.0f;  // seconds from the start of the clip
  std::vector<std::pair<Bone, engine::Vector3>> bones;
  engine::Vector3 hips;
};

/// A keyframed clip on the rig.
struct CharacterAnimation {
  std::string name;
  float duration = 1.0f;  // seconds; a loop's last key flows back into its first
  bool loop = true;
  std::vector<CharacterKey> keys;
};

/// The clips every character shares (idle, walk, run, shoot, throw) and their bake into a
/// vertex-animation frame texture.
class CharacterAnimations {
 public:
  static constexpr float kFramesPerSecond = 30.0f;
  static constexpr float kShootAimTime = 0.0f;       // seconds into "shoot" with the gun aimed
  static constexpr float kThrowReleaseTime = 0.06f;  // seconds into "throw" with the hand at release

  static const std::vector<CharacterAnimation>& All();
  /// The clip of that name, or null.
  static const CharacterAnimation* Get(const std::string& name);
  /// The pose at `time` seconds (wrapped for loops, clamped for one-shots), smoothly through the keys.
  static CharacterPose Sample(const CharacterAnimation& clip, float time);
  /// Rows a clip takes in the frame texture.
  static int FrameCount(const CharacterAnimation& clip);

  /// Every row of the frame texture for this mesh, the clips one after another as `table` lists them.
  static std::vector<std::vector<engine::Vector3>> Frames(const CharacterMesh& mesh, CharacterFrameTable& table);
  /// The baked frame texture (null with a log line when the mesh is unusable).
  static std::shared_ptr<engine::BakedAnimation> Bake(const CharacterMesh& mesh, CharacterFrameTable& table);

  /// A bind-pose point carried by a bone into the pose of `clip` at `time`.
  static engine::Vector3 PointAt(const std::string& clip, float time, Bone bone, const engine::Vector3& bindPoint);
};
