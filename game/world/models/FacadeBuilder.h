#pragma once
// Facade details of a building body: windows by floor and bay, doors, shop fronts with striped
// awnings and signs, balconies and cornices. The front is the -z side, the one the match camera
// (looking north) sees; the other sides get windows only.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

/// How a body's windows look.
struct FacadeStyle {
  enum class Windows { None, Single, Framed, Ribbon };
  Windows windows = Windows::Single;
  float bayMetres = 3.0f;      // window spacing along a side
  float floorMetres = 3.2f;    // storey height wished for; floors are fitted to the body height
  int maxBays = 7;             // per side, whatever its width
  float doorGapMetres = 0.0f;  // front ground-floor windows this close to the middle leave room for a door
  engine::Color glass;
  engine::Color frame;
};

/// Appends facade pieces to a mesh.
class FacadeBuilder {
 public:
  /// Floors that fit between `fromY` and `toY` for the style's storey height (at least one).
  static int Floors(float fromY, float toY, float floorMetres);
  /// Windows on all four sides of the box min..max, storeys from `fromY` to its top.
  static void Windows(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, float fromY,
                      const FacadeStyle& style);
  /// A door in the middle of the front, with a small canopy of `canopy` colour.
  static void Door(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, const engine::Color& door,
                   const engine::Color& canopy);
  /// A glazed shop front on the front's ground floor (up to `floorTop`) under a striped awning
  /// `awningDepth` deep, with a sign board over it.
  static void ShopFront(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, float floorTop,
                        float awningDepth, const engine::Color& stripe, const engine::Color& sign,
                        const FacadeStyle& style);
  /// Balconies on the front, every other bay from the second storey up, `depth` deep.
  static void Balconies(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, float fromY,
                        float depth, const engine::Color& slab, const engine::Color& rail, const FacadeStyle& style);
  /// How far the cornice's top stands above the body's top (metres): sharing the body's top plane,
  /// the two caps fought in the depth buffer and combed the roof edges.
  static constexpr float kCorniceLip = 0.02f;
  /// A trim band a little proud of the body at its top (the parapet lip of a flat roof).
  static void Cornice(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, float height,
                      const engine::Color& trim);
};
