#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Low-poly shapes built in code, flat-shaded (every face has its own vertices and normal) and
/// coloured per vertex. Sizes are in metres; shapes are centred on the origin unless noted.
class MeshBuilder {
 public:
  /// A box of `size`.
  static std::shared_ptr<Mesh> Box(const Vector3& size, const Color& color = Color::white);
  /// An upright cylinder (or cone when the radii differ) standing on y = 0, `segments` sides.
  static std::shared_ptr<Mesh> Cylinder(float bottomRadius, float topRadius, float height, int segments,
                                        const Color& color = Color::white);
  /// A faceted sphere with `rings` bands and `segments` sides.
  static std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments, const Color& color = Color::white);
  /// A horizontal rectangle at y = 0 facing up.
  static std::shared_ptr<Mesh> Plane(float width, float depth, const Color& color = Color::white);
  /// A unit square in the x-y plane facing -z (toward a camera looking along +z): billboards.
  static std::shared_ptr<Mesh> Quad(const Color& color = Color::white);
  /// A flat hexagon of radius 0.5 in the x-y plane facing -z: the crisp low-poly particle.
  static std::shared_ptr<Mesh> Hexagon(const Color& color = Color::white);

  /// The same triangles with no shared vertices and one normal per face.
  static std::shared_ptr<Mesh> FlatShaded(const Mesh& mesh);
  /// Appends `part` to `into`, transformed by `m` and tinted by `tint`; call Apply() when done.
  static void Append(Mesh& into, const Mesh& part, const Matrix4x4& m = Matrix4x4::identity,
                     const Color& tint = Color::white);
  /// Appends one flat triangle; its vertices are reordered so it faces `outward`.
  static void AddTriangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, const Color& color);
  /// Appends one flat quad (a, b, c, d around its edge) facing `outward`.
  static void AddQuad(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                      const Vector3& outward, const Color& color);
};

}  // namespace engine
