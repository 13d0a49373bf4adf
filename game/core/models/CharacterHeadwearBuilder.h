#pragma once
#include <string>
#include <vector>

#include "game/core/models/CharacterMeshWriter.h"
#include "game/core/models/SkinTable.h"

/// Hair styles and hats on the head bone. The head box spans y 1.07..1.57, x and z ±0.27.
class CharacterHeadwearBuilder {
 public:
  /// Adds the skin's hair, then its hat; unknown names are logged once and left out.
  static void Build(const SkinDefinition& skin, CharacterMeshWriter& w);
  /// How far in front of the head the face sits (masks move it forward).
  static float FaceDepth(const SkinDefinition& skin);

  static const std::vector<std::string>& HairStyles();
  static const std::vector<std::string>& Hats();
};
