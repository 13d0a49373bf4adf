/*
 * Defines the character's clips as a few key poses each and turns them into vertex positions for
 * every frame. All builds the clips once; Sample blends a clip's keys into a pose at a given time;
 * Frames runs each clip through Sample and the rig's bone matrices, moves every vertex with its
 * bone and records the clip in the frame table; Bake packs the result. PointAt uses the same
 * sampling for a single point, so it agrees with the baked mesh at the frame times. Keys must be
 * in ascending time, because Sample scans them in order.
 */
#include "game/core/models/CharacterAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

using engine::Vector3;

namespace {
using B = Bone;

// Arms hang a little away from the body at rest so the silhouette never merges with the torso.
const std::vector<std::pair<Bone, Vector3>> kRestArms = {
    {B::UpperArmL, {0, 0, 6}}, {B::UpperArmR, {0, 0, -6}}, {B::LowerArmL, {-8, 0, 0}}, {B::LowerArmR, {-8, 0, 0}}};

// Returns the base pose with some bones changed: a bone already listed gets the new rotation,
// another is appended. The base is taken by value, so shared tables such as kRestArms stay as they
// are.
std::vector<std::pair<Bone, Vector3>> With(std::vector<std::pair<Bone, Vector3>> base,
                                           std::initializer_list<std::pair<Bone, Vector3>> more) {
  for (const auto& m : more) {
    auto it = std::find_if(base.begin(), base.end(), [&](const auto& b) { return b.first == m.first; });
    if (it != base.end())
      it->second = m.second;
    else
      base.push_back(m);
  }
  return base;
}

// The left-right mirror of a key: swap sides, turn twists and sideways tilts the other way.
CharacterKey Mirror(const CharacterKey& k, float time) {
  auto swap = [](Bone b) {
    switch (b) {
      case B::UpperArmL: return B::UpperArmR;
      case B::LowerArmL: return B::LowerArmR;
      case B::HandL: return B::HandR;
      case B::UpperArmR: return B::UpperArmL;
      case B::LowerArmR: return B::LowerArmL;
      case B::HandR: return B::HandL;
      case B::UpperLegL: return B::UpperLegR;
      case B::LowerLegL: return B::LowerLegR;
      case B::UpperLegR: return B::UpperLegL;
      case B::LowerLegR: return B::LowerLegL;
      // Hips, spine and head have no partner and keep their place; only their twist and tilt are
      // turned.
      default: return b;
    }
  };
  CharacterKey m{time, {}, Vector3(-k.hips.x, k.hips.y, k.hips.z)};
  // A reflection across the body's middle keeps the forward and backward bend (x) and reverses y
  // and z: a spine of (5, -7, 0) becomes (5, 7, 0).
  for (const auto& [b, r] : k.bones) m.bones.push_back({swap(b), Vector3(r.x, -r.y, -r.z)});
  return m;
}

// A slow breath between two keys; as a loop, the second half from 0.6 to 1.2 s blends back to the
// first key. With two keys, both neighbours of a key are the same pose, so the curve is flat at
// each key and the motion eases in and out.
CharacterAnimation Idle() {
  CharacterAnimation a{"idle", 1.2f, true, {}};
  a.keys.push_back({0.0f, kRestArms, {0, 0, 0}});
  a.keys.push_back({0.6f,
                    With(kRestArms, {{B::UpperArmL, {-4, 0, 10}},
                                     {B::UpperArmR, {-4, 0, -10}},
                                     {B::LowerArmL, {-16, 0, 0}},
                                     {B::LowerArmR, {-16, 0, 0}},
                                     {B::Spine, {-4, 0, 2}},
                                     {B::Head, {-5, 0, 4}},
                                     {B::UpperLegL, {-10, 0, 0}},
                                     {B::UpperLegR, {-10, 0, 0}},
                                     {B::LowerLegL, {19, 0, 0}},
                                     {B::LowerLegR, {19, 0, 0}}}),
                    {0, -0.022f, 0}});
  return a;
}

// Only the left-leg-forward half of the stride is written out; the other half is its mirror, so
// both sides stay equal. Each arm swings against the leg on its side: at contact the left thigh is
// at -30 and the left arm at 28.
CharacterAnimation Walk() {
  CharacterAnimation a{"walk", 0.8f, true, {}};
  const CharacterKey contact{0.0f,
                             {{B::UpperLegL, {-30, 0, 0}},
                              {B::LowerLegL, {6, 0, 0}},
                              {B::UpperLegR, {24, 0, 0}},
                              {B::LowerLegR, {22, 0, 0}},
                              {B::UpperArmL, {28, 0, 6}},
                              {B::UpperArmR, {-28, 0, -6}},
                              {B::LowerArmL, {-18, 0, 0}},
                              {B::LowerArmR, {-30, 0, 0}},
                              {B::Spine, {5, -7, 0}},
                              {B::Head, {-3, 6, 0}},
                              {B::Hips, {0, 6, 0}}},
                             {0, 0.0f, 0}};
  const CharacterKey passing{0.2f,
                             {{B::UpperLegL, {2, 0, 0}},
                              {B::LowerLegL, {4, 0, 0}},
                              {B::UpperLegR, {-14, 0, 0}},
                              {B::LowerLegR, {58, 0, 0}},
                              {B::UpperArmL, {0, 0, 7}},
                              {B::UpperArmR, {0, 0, -7}},
                              {B::LowerArmL, {-22, 0, 0}},
                              {B::LowerArmR, {-22, 0, 0}},
                              {B::Spine, {6, 0, -3}},
                              {B::Head, {-4, 0, 2}}},
                             {0, 0.055f, 0}};
  // Four keys a quarter of the cycle apart. The left thigh goes -30, 2, then 24 and -14 taken from
  // the right leg's keys, and back to -30 at 0.8 s. A change of duration must move the mirrored
  // times too.
  a.keys = {contact, passing, Mirror(contact, 0.4f), Mirror(passing, 0.6f)};
  return a;
}

// Built like the walk, from two keys and their mirrors, over 16/30 s. The hips rise from 0.02 at
// the drive to 0.11 in flight, which gives the bounce.
CharacterAnimation Run() {
  CharacterAnimation a{"run", 16.0f / 30.0f, true, {}};
  const CharacterKey drive{0.0f,
                           {{B::UpperLegL, {-55, 0, 0}},
                            {B::LowerLegL, {25, 0, 0}},
                            {B::UpperLegR, {35, 0, 0}},
                            {B::LowerLegR, {75, 0, 0}},
                            {B::UpperArmL, {48, 0, 12}},
                            {B::UpperArmR, {-55, 0, -10}},
                            {B::LowerArmL, {-75, 0, 0}},
                            {B::LowerArmR, {-85, 0, 0}},
                            {B::Spine, {16, -11, 0}},
                            {B::Head, {-12, 9, 0}},
                            {B::Hips, {0, 9, 0}}},
                           {0, 0.02f, 0}};
  const CharacterKey flight{4.0f / 30.0f,
                            {{B::UpperLegL, {-12, 0, 0}},
                             {B::LowerLegL, {30, 0, 0}},
                             {B::UpperLegR, {-25, 0, 0}},
                             {B::LowerLegR, {100, 0, 0}},
                             {B::UpperArmL, {5, 0, 12}},
                             {B::UpperArmR, {-8, 0, -12}},
                             {B::LowerArmL, {-85, 0, 0}},
                             {B::LowerArmR, {-85, 0, 0}},
                             {B::Spine, {18, 0, 0}},
                             {B::Head, {-14, 0, 0}}},
                            {0, 0.11f, 0}};
  a.keys = {drive, flight, Mirror(drive, 8.0f / 30.0f), Mirror(flight, 12.0f / 30.0f)};
  return a;
}

// Aim, recoil, settle and return to rest. In each key the head's twist cancels the spine's (-12
// against 12), so the face stays on the target while the shoulders turn; change the two together.
CharacterAnimation Shoot() {
  CharacterAnimation a{"shoot", 0.5f, false, {}};
  const std::vector<std::pair<Bone, Vector3>> brace = {
      {B::UpperLegL, {-14, 0, 0}}, {B::LowerLegL, {18, 0, 0}}, {B::UpperLegR, {6, 0, 0}}, {B::LowerLegR, {10, 0, 0}}};
  // Aimed from the first frame: the shot leaves the muzzle as the clip starts.
  a.keys.push_back({CharacterAnimations::kShootAimTime,
                    With(brace, {{B::UpperArmR, {-92, 0, 0}},
                                 {B::LowerArmR, {0, 0, 0}},
                                 {B::UpperArmL, {-40, 0, 14}},
                                 {B::LowerArmL, {-60, 0, 0}},
                                 {B::Spine, {2, -12, 0}},
                                 {B::Head, {0, 12, 0}}}),
                    {0, -0.02f, 0}});
  // The recoil: the arm kicks up from -92 to -118 and the body is pushed back 0.04, then both are
  // nearly back in aim at 0.18 s. kShootAimTime has to stay below 0.06 to keep the keys in order.
  a.keys.push_back({0.06f,
                    With(brace, {{B::UpperArmR, {-118, 0, 0}},
                                 {B::LowerArmR, {-14, 0, 0}},
                                 {B::UpperArmL, {-30, 0, 14}},
                                 {B::LowerArmL, {-55, 0, 0}},
                                 {B::Spine, {-9, -6, 0}},
                                 {B::Head, {-8, 6, 0}}}),
                    {0, 0.0f, -0.04f}});
  a.keys.push_back({0.18f,
                    With(brace, {{B::UpperArmR, {-94, 0, 0}},
                                 {B::LowerArmR, {-2, 0, 0}},
                                 {B::UpperArmL, {-35, 0, 12}},
                                 {B::LowerArmL, {-55, 0, 0}},
                                 {B::Spine, {2, -12, 0}},
                                 {B::Head, {0, 12, 0}}}),
                    {0, -0.02f, 0}});
  // The legs are not listed here, so they leave the brace and return to the default pose.
  a.keys.push_back(
      {0.5f,
       With(kRestArms,
            {{B::UpperArmR, {-62, 0, -4}}, {B::LowerArmR, {-12, 0, 0}}, {B::Spine, {2, -5, 0}}, {B::Head, {0, 5, 0}}}),
       {}});
  return a;
}

CharacterAnimation Throw() {
  // The throwing arm goes back, over the top and down in front: its angle keeps growing past
  // 180 degrees instead of swinging back under the body. It starts wound up because the axe is
  // launched as the clip starts; the hand passes the release point a moment later.
  CharacterAnimation a{"throw", 0.5f, false, {}};
  a.keys.push_back({0.0f,
                    {{B::UpperArmR, {150, 0, -14}},
                     {B::LowerArmR, {-60, 0, 0}},
                     {B::UpperArmL, {-70, 0, 16}},
                     {B::LowerArmL, {-10, 0, 0}},
                     {B::Spine, {-12, 30, 0}},
                     {B::Head, {4, -24, 0}},
                     {B::UpperLegL, {-22, 0, 0}},
                     {B::LowerLegL, {10, 0, 0}},
                     {B::UpperLegR, {14, 0, 0}},
                     {B::LowerLegR, {20, 0, 0}},
                     {B::Hips, {0, 10, 0}}},
                    {0, -0.03f, -0.04f}});
  // kThrowReleaseTime has to lie between 0 and 0.18, the times of the keys around it.
  a.keys.push_back({CharacterAnimations::kThrowReleaseTime,
                    {{B::UpperArmR, {240, 0, -8}},
                     {B::LowerArmR, {-12, 0, 0}},
                     {B::UpperArmL, {10, 0, 14}},
                     {B::LowerArmL, {-30, 0, 0}},
                     {B::Spine, {16, -24, 0}},
                     {B::Head, {-12, 18, 0}},
                     {B::UpperLegL, {-26, 0, 0}},
                     {B::LowerLegL, {16, 0, 0}},
                     {B::UpperLegR, {18, 0, 0}},
                     {B::LowerLegR, {24, 0, 0}},
                     {B::Hips, {0, -8, 0}}},
                    {0, -0.01f, 0.05f}});
  a.keys.push_back({0.18f,
                    {{B::UpperArmR, {312, 0, 6}},
                     {B::LowerArmR, {-25, 0, 0}},
                     {B::UpperArmL, {36, 0, 12}},
                     {B::LowerArmL, {-30, 0, 0}},
                     {B::Spine, {24, -30, 0}},
                     {B::Head, {-18, 22, 0}},
                     {B::UpperLegL, {-28, 0, 0}},
                     {B::LowerLegL, {30, 0, 0}},
                     {B::UpperLegR, {16, 0, 0}},
                     {B::LowerLegR, {30, 0, 0}},
                     {B::Hips, {0, -10, 0}}},
                    {0, -0.05f, 0.07f}});
  // The arm ends at 360 and not 0, though both look the same: angles are blended as plain numbers,
  // so from 312 it has 48 degrees to go, while 0 would send it all the way back round.
  a.keys.push_back({0.5f, With(kRestArms, {{B::UpperArmR, {360, 0, -6}}, {B::Spine, {4, -4, 0}}}), {}});
  return a;
}

// Bones the key does not list keep the default pose's rotation.
CharacterPose PoseOf(const CharacterKey& k) {
  CharacterPose p;
  for (const auto& [b, r] : k.bones) p[b] = r;
  p.hipsOffset = k.hips;
  return p;
}

// A smooth curve that passes through p1 at t = 0 and p2 at t = 1, with p0 and p3 shaping the
// slopes. It can overshoot its keys: for the values 0, 1, 1, 0 the middle is 1.125. Key spacing is
// not taken into account, so unevenly spaced keys change speed where they meet.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}
}  // namespace

const std::vector<CharacterAnimation>& CharacterAnimations::All() {
  // Lives until the program ends, so the pointers handed out by Get stay valid. The first call
  // must come after static initialisation, because the clips copy kRestArms.
  static const std::vector<CharacterAnimation> all = {Idle(), Walk(), Run(), Shoot(), Throw()};
  return all;
}

// The name must match exactly; an unknown one gives null.
const CharacterAnimation* CharacterAnimations::Get(const std::string& name) {
  for (const auto& a : All())
    if (a.name == name) return &a;
  return nullptr;
}

int CharacterAnimations::FrameCount(const CharacterAnimation& clip) {
  // Rounded, so a product a hair under a whole number does not lose a frame; even a very short
  // clip gets one.
  return std::max(1, static_cast<int>(std::lround(clip.duration * kFramesPerSecond)));
}

// Finds the two keys around the time and blends them, using one more key on each side for the
// curve. Loops wrap the time, one-shots hold their first and last key. In the walk, 0.7 s falls in
// the closing segment from 0.6 to 0.8, so u is 0.5 and the four poses are keys 2, 3, 0 and 1.
CharacterPose CharacterAnimations::Sample(const CharacterAnimation& clip, float time) {
  const auto& keys = clip.keys;
  if (keys.empty()) return {};
  if (keys.size() == 1) return PoseOf(keys[0]);
  const int n = static_cast<int>(keys.size());
  float t = clip.loop ? engine::Mathf::Repeat(time, clip.duration) : std::clamp(time, 0.0f, keys.back().time);
  // The segment holding t; a loop's last segment runs from the last key back to the first.
  int i = 0;
  while (i + 1 < n && keys[i + 1].time <= t) ++i;
  const bool wraps = clip.loop && i == n - 1;
  if (!clip.loop && i == n - 1) return PoseOf(keys.back());
  const float t0 = keys[i].time, t1 = wraps ? clip.duration : keys[i + 1].time;
  // Two keys with the same time would otherwise divide by zero.
  const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 0.0f;
  auto at = [&](int k) {
    // The added n makes the index before the first key wrap to the last: -1 of 4 gives 3.
    if (clip.loop) return PoseOf(keys[(k % n + n) % n]);
    return PoseOf(keys[std::clamp(k, 0, n - 1)]);
  };
  const CharacterPose p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  CharacterPose out;
  for (int b = 0; b < kBoneCount; ++b)
    out.rotation[b] = CatmullRom(p0.rotation[b], p1.rotation[b], p2.rotation[b], p3.rotation[b], u);
  out.hipsOffset = CatmullRom(p0.hipsOffset, p1.hipsOffset, p2.hipsOffset, p3.hipsOffset, u);
  return out;
}

namespace {
// Where the gun folds away to outside the shoot clip: the middle of the right hand, so its
// triangles collapse to a point and draw nothing.
const Vector3 kHandCentre(CharacterRig::kShoulderX + 0.01f, 0.565f, 0.01f);

// A loop stops one step short of its duration, since that pose is frame 0 again; its duration
// should be a whole number of frames or the step back to the start is uneven. A one-shot is spread
// over frames - 1 steps: five frames over 0.5 s fall at 0, 0.125, 0.25, 0.375 and 0.5.
float SampleTime(const CharacterAnimation& clip, int frame, int frames) {
  if (clip.loop) return static_cast<float>(frame) / CharacterAnimations::kFramesPerSecond;
  // One-shots end on their last key so the follow-through is seen in full.
  return frames > 1 ? clip.duration * static_cast<float>(frame) / static_cast<float>(frames - 1) : 0.0f;
}
}  // namespace

// Returns one row of vertex positions per frame, clip after clip. The table gets its entries in
// the same order and with the same counts, so the two must be used together. Without a mesh the
// result is empty and the table is left alone.
std::vector<std::vector<Vector3>> CharacterAnimations::Frames(const CharacterMesh& mesh, CharacterFrameTable& table) {
  std::vector<std::vector<Vector3>> frames;
  if (!mesh.mesh) return frames;
  const auto& bind = mesh.mesh->vertices;
  for (const auto& clip : All()) {
    const int count = FrameCount(clip);
    table.Add(clip.name, count, clip.loop);
    // Compared by name, so renaming the shoot clip without changing this line would hide the gun
    // there as well.
    const bool showGun = clip.name == "shoot";
    for (int f = 0; f < count; ++f) {
      const auto bones = CharacterRig::BoneMatrices(Sample(clip, SampleTime(clip, f, count)));
      // Worked out for each frame, so the folded gun moves with the hand.
      const Vector3 folded = bones[static_cast<int>(Bone::HandR)].MultiplyPoint3x4(kHandCentre);
      std::vector<Vector3> row(bind.size());
      for (size_t v = 0; v < bind.size(); ++v) {
        const bool hidden = !showGun && v < mesh.gun.size() && mesh.gun[v];
        // Every row keeps the full vertex count, which is why the gun is folded and not removed. A
        // vertex without a bone entry follows bone 0.
        row[v] = hidden ? folded : bones[v < mesh.bones.size() ? mesh.bones[v] : 0].MultiplyPoint3x4(bind[v]);
      }
      frames.push_back(std::move(row));
    }
  }
  return frames;
}

std::shared_ptr<engine::BakedAnimation> CharacterAnimations::Bake(const CharacterMesh& mesh,
                                                                  CharacterFrameTable& table) {
  return engine::VertexAnimation::Bake(Frames(mesh, table));
}

// Moves a bind-pose point the way Frames moves a vertex of that bone, so the result is in the
// model's own space. The time may fall between baked frames, and past a one-shot's end the last
// key holds. An unknown clip uses the default pose.
Vector3 CharacterAnimations::PointAt(const std::string& clip, float time, Bone bone, const Vector3& bindPoint) {
  const CharacterAnimation* a = Get(clip);
  const CharacterPose pose = a ? Sample(*a, time) : CharacterPose{};
  return CharacterRig::BoneMatrices(pose)[static_cast<int>(bone)].MultiplyPoint3x4(bindPoint);
}
