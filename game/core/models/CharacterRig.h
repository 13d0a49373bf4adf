#pragma once
#include <array>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

/// The bones every character shares. Hips is the root; the order puts parents before children.
enum class Bone : int {
  Hips,
  Spine,
  Head,
  UpperArmL,
  LowerArmL,
  HandL,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  UpperLegR,
  LowerLegR,
};
inline constexpr int kBoneCount = 13;

/// One pose of the rig: a local rotation per bone (Euler degrees about its pivot) and the hips'
/// offset from the bind position, in metres.
struct CharacterPose {
  std::array<engine::Vector3, kBoneCount> rotation{};
  engine::Vector3 hipsOffset;

  engine::Vector3& operator[](Bone b) { return rotation[static_cast<int>(b)]; }
  const engine::Vector3& operator[](Bone b) const { return rotation[static_cast<int>(b)]; }
};

/// The skeleton of the chunky humanoid: about 1.6 m tall, facing +z, feet on y = 0, its right
/// hand on +x. Pivots are in model space at the bind pose, so a bone's matrix maps bind-pose
/// geometry straight to the posed model.
class CharacterRig {
 public:
  static constexpr float kHipHeight = 0.56f;  // metres, top of the legs
  static constexpr float kShoulderHeight = 1.0f;
  static constexpr float kNeckHeight = 1.06f;
  static constexpr float kHeadSize = 0.54f;  // width of the head box
  static constexpr float kShoulderX = 0.33f;

  /// The bone's parent; Hips is its own.
  static Bone Parent(Bone b);
  /// Where the bone turns, model space at the bind pose.
  static engine::Vector3 Pivot(Bone b);
  /// Bind-pose model space to posed model space, for every bone.
  static std::array<engine::Matrix4x4, kBoneCount> BoneMatrices(const CharacterPose& pose);
};
