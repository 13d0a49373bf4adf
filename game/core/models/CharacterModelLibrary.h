#pragma once
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/VertexAnimation.h"
#include "game/core/models/CharacterFrameTable.h"
#include "game/core/models/CharacterMeshWriter.h"
#include "game/core/models/SkinTable.h"

/// Everything a character object of one skin in one team colour draws with.
struct CharacterModel {
  int skinId = 0;
  engine::Color teamColor;
  CharacterMesh geometry;                             // shared by every colour of the skin
  std::shared_ptr<engine::BakedAnimation> animation;  // shared by every colour of the skin
  std::shared_ptr<engine::Material> material;         // vertex animation, `_Color` = team colour
  CharacterFrameTable frames;
  // The far level of detail (when the library builds it): its own mesh and frame texture (the
  // same clips at the same rows), drawn where the quality level asks for it.
  CharacterMesh farGeometry;
  std::shared_ptr<engine::BakedAnimation> farAnimation;
  std::shared_ptr<engine::Material> farMaterial;
  // The tiny level, built with the far one, for the smallest figures.
  CharacterMesh tinyGeometry;
  std::shared_ptr<engine::BakedAnimation> tinyAnimation;
  std::shared_ptr<engine::Material> tinyMaterial;
};

/// Builds and keeps the character models of a match.
///
/// Builds one mesh and bakes one frame texture per skin: skins differ in vertex count (hats,
/// hair), so they cannot share rows, while the colours of a skin share its mesh (the team mask
/// is in the vertex colours) and its texture. A texture is frames × vertices × 16 bytes (RGBA
/// floats): 109 frames × ~600 vertices ≈ 1 MB a skin, ~22 MB for 21 skins.
class CharacterModelLibrary {
 public:
  explicit CharacterModelLibrary(SkinTable skins) : skins_(std::move(skins)) {}

  const SkinTable& skins() const { return skins_; }
  /// Whether models get their far and tiny levels of detail (built and baked on first use from then on):
  /// only worth it where the renderer draws it.
  void set_farLevel(bool on) { farLevel_ = on; }
  /// The model of a skin in a team colour, built on first use; unknown ids give skin 0.
  const CharacterModel& Get(int skinId, const engine::Color& teamColor);
  /// The model in the skin's own colour from the table.
  const CharacterModel& Get(int skinId) { return Get(skinId, skins_.Get(skinId).teamColor); }

  /// A character object: a VatRenderer (with its far and tiny versions) playing idle and the child objects the game
  /// looks up: "ThrowRoot" (throwing shoulder), "ThrowPoint" (the hand at release), "GunRoot" (the aiming hand) and
  /// "Gun" with "Gun/ShootPoint" at the muzzle (the gun itself is baked into the mesh and only shows in the shoot
  /// clip).
  engine::GameObject* CreateCharacter(int skinId, const engine::Color& teamColor, engine::Transform* parent = nullptr);

  /// Bytes of every frame texture baked so far.
  size_t frameTextureBytes() const;

 private:
  /// What every colour of a skin shares.
  struct SkinBuild {
    CharacterMesh geometry;
    std::shared_ptr<engine::BakedAnimation> animation;
    CharacterFrameTable frames;
    CharacterMesh farGeometry;
    std::shared_ptr<engine::BakedAnimation> farAnimation;
    CharacterMesh tinyGeometry;
    std::shared_ptr<engine::BakedAnimation> tinyAnimation;
  };
  const SkinBuild& Build(const SkinDefinition& skin);
  /// Gives `m` its far and tiny levels, building the skin's first (after Build).
  void AddFarLevel(const SkinDefinition& skin, CharacterModel& m);

  SkinTable skins_;
  std::map<std::tuple<int, uint32_t>, CharacterModel> models_;
  std::map<int, SkinBuild> built_;
  bool farLevel_ = false;
};
