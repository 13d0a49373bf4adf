#pragma once
#include <map>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

/// The thrown axe: a chunky low-poly hatchet about 0.8 m long, centred on its grip so it spins
/// well, blade toward +y and edge toward +z. One mesh per team colour (the grip wrap and the
/// blade's back take it), so each team's axes are one batch.
class AxeModelBuilder {
 public:
  /// A new axe mesh in a team colour.
  static std::shared_ptr<engine::Mesh> Build(const engine::Color& teamColor);
  /// The lit material every axe draws with (colours are in the mesh).
  static std::shared_ptr<engine::Material> SharedMaterial();

  /// The axe of a team colour, built once and shared.
  std::shared_ptr<engine::Mesh> Get(const engine::Color& teamColor);

 private:
  std::map<uint32_t, std::shared_ptr<engine::Mesh>> meshes_;
};
