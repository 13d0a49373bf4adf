/*
 * Holds triangle data on the CPU and mirrors it into GL buffers when it is drawn. Apply()
 * completes the arrays and raises version_; Bind() compares that with uploaded_ and uploads only
 * when they differ, so edits made without Apply() do not trigger an upload. The vertex array
 * object remembers the attribute layout, and Bind() repoints the instance attributes only when the
 * buffer or offset changes.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include "engine/render/GlContext.h"
#include "engine/render/InstanceData.h"

namespace engine {

Mesh::~Mesh() { ReleaseGpu(); }

// The GL names are not copied: two meshes holding the same ones would both delete them. The copy
// starts with none and uploads its own on its first Bind.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      colors(o.colors),
      uv(o.uv),
      triangles(o.triangles),
      bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  name = o.name;
  vertices = o.vertices, normals = o.normals, colors = o.colors, uv = o.uv, triangles = o.triangles;
  bounds_ = o.bounds_;
  // This mesh keeps its own GL buffers; the new version makes the next Bind refill them.
  ++version_;
  return *this;
}

void Mesh::ReleaseGpu() {
  // GL calls need a current context, so without one the names are left as they are.
  if (!vao_ || !HasGlContext()) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // A triangle with an index out of range is skipped and adds to no normal.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Left unnormalised on purpose: its length is twice the triangle's area, so large faces pull a
    // shared normal more than small ones.
    const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n, normals[b] += n, normals[c] += n;
  }
  for (auto& n : normals) n = n.normalized();
}

void Mesh::Apply() {
  // Any mismatch in count recomputes all normals, replacing those that were given. Colours and uvs
  // keep their entries and are only padded or cut to length.
  if (normals.size() != vertices.size()) RecalculateNormals();
  colors.resize(vertices.size(), Color::white);
  uv.resize(vertices.size(), Vector2(0, 0));
  if (vertices.empty()) {
    bounds_ = Bounds();
  } else {
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const auto& v : vertices) mn = Vector3::Min(mn, v), mx = Vector3::Max(mx, v);
    bounds_.SetMinMax(mn, mx);
  }
  ++version_;
}

void Mesh::Bind(unsigned instanceBuffer, size_t instanceOffset) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  glBindVertexArray(vao_);
  // version_ starts at 1 and uploaded_ at 0, so the first Bind always uploads.
  if (uploaded_ != version_) {
    // Interleaved: position, normal, colour, uv.
    std::vector<float> data;
    data.reserve(vertices.size() * 12);
    for (size_t i = 0; i < vertices.size(); ++i) {
      const Vector3& p = vertices[i];
      const Vector3 n = i < normals.size() ? normals[i] : Vector3::up;
      const Color c = i < colors.size() ? colors[i] : Color::white;
      const Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
      data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y});
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // Twelve floats make 48 bytes per vertex, with position at byte 0, normal at 12, colour at 24
    // and uv at 40.
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
    // The index buffer binding is stored in the bound vertex array, so later draws need only bind
    // that.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    uploaded_ = version_;
  }
  if (instanceBuffer && (instanceBuffer != boundInstances_ || instanceOffset != boundOffset_)) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    // A matrix attribute takes four slots, one per column. With instanceOffset 112, column 2
    // starts at byte 112 + 32 = 144.
    for (int col = 0; col < 4; ++col) {
      glEnableVertexAttribArray(4 + col);
      glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(instanceOffset + col * 4 * sizeof(float)));
      // Divisor 1 advances the attribute once per instance instead of once per vertex.
      glVertexAttribDivisor(4 + col, 1);
    }
    const size_t offsets[3] = {offsetof(InstanceData, color), offsetof(InstanceData, anim),
                               offsetof(InstanceData, extra)};
    for (int k = 0; k < 3; ++k) {
      glEnableVertexAttribArray(8 + k);
      glVertexAttribPointer(8 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(instanceOffset + offsets[k]));
      glVertexAttribDivisor(8 + k, 1);
    }
    boundInstances_ = instanceBuffer;
    boundOffset_ = instanceOffset;
  }
}

}  // namespace engine
