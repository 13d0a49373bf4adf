#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/core/models/CharacterMeshWriter.h"
#include "game/core/models/SkinTable.h"

/// How much of a character is built: all of it, the far level drawn for small figures on
/// screen (the same silhouette and colours in under a quarter of the vertices), or the tiny
/// level for the smallest (its main blocks only, one box per limb).
enum class CharacterDetail { Full, Far, Tiny };

/// Builds the chunky low-poly humanoid of a skin: big head, short legs, clothes in the team
/// colour, the skin's own colours on hats, hair, skin and trims. About 200–400 triangles,
/// every vertex on one bone of CharacterRig.
class CharacterModelBuilder {
 public:
  /// The skin's mesh; its team faces take whatever team colour it is drawn with. The far level
  /// has no gun, hands, shoes or flat details, and one box per leg and lower arm; the tiny level
  /// also has one box per arm, no part shorter than a hand and boxes for round parts.
  static CharacterMesh Build(const SkinDefinition& skin, CharacterDetail detail = CharacterDetail::Full);

  /// Tops and extras the builder knows (hats and hair are in CharacterHeadwearBuilder).
  static const std::vector<std::string>& Tops();
  static const std::vector<std::string>& Extras();

  /// Where the gun's muzzle is in the right hand at the bind pose, model space.
  static engine::Vector3 MuzzleInHand();
};
