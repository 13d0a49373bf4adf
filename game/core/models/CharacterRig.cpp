/*
 * Holds the skeleton as a table of parents and pivots and turns a pose into one matrix per bone in
 * a single pass from the root down.
 */
#include "game/core/models/CharacterRig.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {
struct BoneInfo {
  Bone parent;
  Vector3 pivot;
};

constexpr float kElbowY = 0.80f, kWristY = 0.62f, kKneeY = 0.30f, kLegX = 0.12f;

// Indexed by the Bone value, so rows must keep the enum's order, with each parent above its
// children.
const BoneInfo kBones[kBoneCount] = {
    {Bone::Hips, {0, CharacterRig::kHipHeight, 0}},
    {Bone::Hips, {0, 0.64f, 0}},
    {Bone::Spine, {0, CharacterRig::kNeckHeight, 0}},
    {Bone::Spine, {-CharacterRig::kShoulderX, CharacterRig::kShoulderHeight, 0}},
    {Bone::UpperArmL, {-CharacterRig::kShoulderX, kElbowY, 0}},
    {Bone::LowerArmL, {-CharacterRig::kShoulderX, kWristY, 0}},
    {Bone::Spine, {CharacterRig::kShoulderX, CharacterRig::kShoulderHeight, 0}},
    {Bone::UpperArmR, {CharacterRig::kShoulderX, kElbowY, 0}},
    {Bone::LowerArmR, {CharacterRig::kShoulderX, kWristY, 0}},
    {Bone::Hips, {-kLegX, CharacterRig::kHipHeight, 0}},
    {Bone::UpperLegL, {-kLegX, kKneeY, 0}},
    {Bone::Hips, {kLegX, CharacterRig::kHipHeight, 0}},
    {Bone::UpperLegR, {kLegX, kKneeY, 0}},
};
}  // namespace

Bone CharacterRig::Parent(Bone b) { return kBones[static_cast<int>(b)].parent; }

Vector3 CharacterRig::Pivot(Bone b) { return kBones[static_cast<int>(b)].pivot; }

std::array<Matrix4x4, kBoneCount> CharacterRig::BoneMatrices(const CharacterPose& pose) {
  std::array<Matrix4x4, kBoneCount> out;
  for (int i = 0; i < kBoneCount; ++i) {
    const Vector3 p = kBones[i].pivot;
    // Moves the pivot to the origin, rotates and moves it back, so the pivot itself stays put: the
    // right elbow at (0.33, 0.80, 0) maps to itself before the parent's matrix applies. Hips names
    // itself as parent, so index 0 takes the pose's offset instead, which every other bone then
    // inherits.
    const Matrix4x4 local =
        Matrix4x4::Translate(p) * Matrix4x4::Rotate(Quaternion::Euler(pose.rotation[i])) * Matrix4x4::Translate(-p);
    // Parents come first in the table, so theirs is already known.
    out[i] = i == 0 ? Matrix4x4::Translate(pose.hipsOffset) * local : out[static_cast<int>(kBones[i].parent)] * local;
  }
  return out;
}
