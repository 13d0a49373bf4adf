#pragma once
// Flat-shaded pieces the city's model builders assemble meshes from. Every piece appends its own
// faces (no shared vertices) to a mesh; the caller calls Apply() once the model is complete.
// Bottoms are left out wherever the camera can never see them: the city is only seen from above.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

/// Box, roof, cylinder and facade pieces for low-poly city models.
class MeshParts {
 public:
  /// An axis-aligned box between two corners: top and four sides (10 triangles); `top` colours the lid.
  static void Box(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, const engine::Color& c,
                  const engine::Color& top);
  static void Box(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, const engine::Color& c) {
    Box(m, min, max, c, c);
  }
  /// A rectangle centred on `centre` spanning `right` x `up` (unit axes) with half sizes, facing `normal`.
  static void Quad(engine::Mesh& m, const engine::Vector3& centre, const engine::Vector3& right,
                   const engine::Vector3& up, float halfWidth, float halfHeight, const engine::Vector3& normal,
                   const engine::Color& c);
  /// A horizontal rectangle at height y between x0..x1 and z0..z1, facing up (2 triangles).
  static void Flat(engine::Mesh& m, float x0, float z0, float x1, float z1, float y, const engine::Color& c);
  /// A gabled roof over the rectangle min.x..max.x, min.z..max.z from min.y to max.y, ridge along x
  /// when `ridgeAlongX` (2 slopes and 2 gable ends, 6 triangles).
  static void GableRoof(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, bool ridgeAlongX,
                        const engine::Color& roof, const engine::Color& gable);
  /// A four-sided pyramid over the rectangle from min.y up to a point at max.y (4 triangles).
  static void Pyramid(engine::Mesh& m, const engine::Vector3& min, const engine::Vector3& max, const engine::Color& c);
  /// An upright prism (cone when `topRadius` is 0) on `base`, with a lid when it has a top radius.
  static void Cylinder(engine::Mesh& m, const engine::Vector3& base, float bottomRadius, float topRadius, float height,
                       int segments, const engine::Color& c, const engine::Color& top);
  /// A prism lying along x (wheels): `segments` sides, both ends capped.
  static void Wheel(engine::Mesh& m, const engine::Vector3& centre, float radius, float width, int segments,
                    const engine::Color& tyre, const engine::Color& hub);
  /// Triangles in a mesh.
  static int Triangles(const engine::Mesh& m) { return m.indexCount() / 3; }
};
