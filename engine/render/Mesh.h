#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Triangles with per-vertex positions, normals, colours and uvs. Edit the arrays, then call
/// Apply() so the bounds follow and the next draw uploads the new data. A triangle (a, b, c) faces
/// the side Cross(b - a, c - a) points to (clockwise seen from the front in this left-handed world).
class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty: computed flat by Apply()
  std::vector<Color> colors;     // empty: white
  std::vector<Vector2> uv;       // empty: zero
  std::vector<uint32_t> triangles;

  /// Recomputes the bounds, fills missing normals/colours/uvs and marks the data changed.
  void Apply();
  /// Local-space box around every vertex.
  const Bounds& bounds() const { return bounds_; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int indexCount() const { return static_cast<int>(triangles.size()); }
  /// Per-vertex normals averaged from the faces that use each vertex.
  void RecalculateNormals();

  /// Binds the vertex array, uploading first if the data changed (needs a current GL context).
  /// The instance buffer, when given, is attached as attributes 4..10 from `instanceOffset` bytes.
  void Bind(unsigned instanceBuffer, size_t instanceOffset = 0);

 private:
  void ReleaseGpu();
  Bounds bounds_;
  uint32_t version_ = 1, uploaded_ = 0;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, boundInstances_ = 0;
  size_t boundOffset_ = 0;
};

}  // namespace engine
