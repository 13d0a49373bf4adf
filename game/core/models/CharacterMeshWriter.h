#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "game/core/models/CharacterRig.h"
#include "game/core/models/SkinTable.h"

/// A character's bind-pose triangles with the bone each vertex follows (rigid skinning) and
/// which faces wear the team colour.
struct CharacterMesh {
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<uint8_t> bones;     // Bone per vertex
  std::vector<uint8_t> teamFace;  // 1 where the vertex takes the team tint
  std::vector<uint8_t> gun;       // 1 for the gun in the right hand, shown only while shooting

  int triangleCount() const { return mesh ? mesh->indexCount() / 3 : 0; }
};

/// Appends flat-shaded parts to a character, each on one bone.
///
/// Colour convention: a vertex colour's alpha is the team mask. Team faces store their shade
/// (grey) with alpha 1 and the vertex-animation shader multiplies them by the instance colour
/// (`_Color`, the team colour); every other face stores its own colour with alpha 0 and shows
/// as itself whatever the team. So one mesh serves a skin in every team colour.
class CharacterMeshWriter {
 public:
  CharacterMeshWriter();

  /// A box of `size` around `center`, its top face scaled by `taper` (x, z), turned by `rotation`.
  void Box(Bone bone, const engine::Vector3& center, const engine::Vector3& size, const SkinColor& color,
           engine::Vector2 taper = {1, 1}, const engine::Quaternion& rotation = engine::Quaternion::identity);
  /// Any mesh placed by `m`.
  void Part(Bone bone, const engine::Mesh& part, const engine::Matrix4x4& m, const SkinColor& color);
  /// One flat quad (a flat detail such as an eye) facing `outward`.
  void Quad(Bone bone, const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
            const engine::Vector3& d, const engine::Vector3& outward, const SkinColor& color);
  /// A flat rectangle on the front (+z) of the model at depth `z`, centred at (x, y).
  void FrontPatch(Bone bone, float x, float y, float z, float width, float height, const SkinColor& color);
  /// Marks what is added from now on as the gun (or not).
  void set_gun(bool on) { gun_ = on; }
  /// The far level of detail: flat details (quads) and tiny boxes are left out, boxes lose
  /// their undersides, which the match camera above never sees, and shared corners are welded
  /// (the vertex-animation shader needs no normals).
  void set_coarse(bool on) { coarse_ = on; }
  bool coarse() const { return coarse_; }
  /// The tiny level (implies coarse): parts shorter than a hand are left out too, round parts
  /// (hats, spikes) become one box tapered like them, and faces inside another part (a head's
  /// top under the hair) go, for figures a couple of dozen pixels high.
  void set_tiny(bool on) { tiny_ = on, coarse_ = coarse_ || on; }
  bool tiny() const { return tiny_; }

  /// The finished mesh; the writer is empty afterwards.
  CharacterMesh Finish(const std::string& name);

 private:
  void Append(Bone bone, const engine::Mesh& part, const engine::Matrix4x4& m, const SkinColor& color);
  void TaperedBoxLike(Bone bone, const engine::Mesh& part, const engine::Matrix4x4& m, const SkinColor& color);
  void Tag(size_t from, Bone bone, const SkinColor& color);
  static engine::Color Resolve(const SkinColor& color);

  /// Takes out the triangles that lie inside another part's box, and the corners left unused.
  void DropHiddenFaces();

  // Untilted boxes of the tiny level as they stand in the bind pose (their narrower end's size)
  // and the vertices that are theirs.
  struct Occluder {
    engine::Vector3 lo, hi;
    size_t firstVertex, endVertex;
  };
  std::vector<Occluder> occluders_;
  CharacterMesh out_;
  bool gun_ = false;
  bool coarse_ = false;
  bool tiny_ = false;
};
