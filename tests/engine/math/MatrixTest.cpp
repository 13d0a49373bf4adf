/*
 * Checks the 4x4 matrices in two independent ways: against GLM's left-handed functions, and
 * against points transformed step by step without a matrix. The small Node type supplies the
 * second way, following a chain of parents just as the matrices are multiplied. Together the tests
 * fix the storage order, the product order, the direction of the axes and the depth range, which
 * code that exchanges matrices with GLM depends on.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "MathTestUtil.h"
#include "engine/math/GlmInterop.h"

namespace engine {
namespace {

// Compares in storage order and prints both matrices on a mismatch. A tolerance of 0 demands equal
// elements.
void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i << "\n" << a << "\n" << b;
}

// A minimal Transform-like node: local TRS and an optional parent.
struct Node {
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale{1, 1, 1};
  // A borrowed pointer: the parent must outlive the node. Null marks a root and ends the recursion
  // in both methods.
  const Node* parent = nullptr;

  Vector3 TransformPoint(Vector3 p) const {
    // Scale comes first, then rotation, then translation; another order gives a different point as
    // soon as the scale is uneven or the offset is not zero.
    p = localPosition + localRotation * Vector3::Scale(localScale, p);
    return parent ? parent->TransformPoint(p) : p;
  }
  Matrix4x4 localToWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    // The parent goes on the left because the rightmost matrix acts on the point first.
    return parent ? parent->localToWorld() * local : local;
  }
};

TEST(Matrix4x4, LayoutIsColumnMajorLikeGlm) {
  Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
  // Column 3 starts at index 3 * 4 = 12, so the translation fills elements 12 to 14. The call
  // operator takes row, then column, so t(0, 3) is the same element.
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  glm::mat4 g = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
  ExpectMatrixNear(FromGlm(g), t, 0.0f);
  ExpectMatrixNear(FromGlm(ToGlm(t)), t, 0.0f);
  EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
}

TEST(Matrix4x4, RotateMatchesQuaternion) {
  Quaternion q = Quaternion::Euler(20, 130, -40);
  Matrix4x4 r = Matrix4x4::Rotate(q);
  Vector3 v(0.3f, -2, 5);
  EXPECT_VEC3_NEAR(r.MultiplyVector(v), q * v, 1e-5f);
  // Without a translation, points and directions transform alike, so both must agree with the
  // quaternion.
  EXPECT_VEC3_NEAR(r.MultiplyPoint3x4(v), q * v, 1e-5f);
  // Same as GLM's matrix of the same quaternion.
  ExpectMatrixNear(FromGlm(glm::mat4_cast(ToGlm(q))), r, 1e-6f);
  EXPECT_SAME_ROTATION(r.rotation(), q, 1e-2f);
}

TEST(Matrix4x4, TrsMatchesTransformComposition) {
  // The parent has a uniform scale and the child an uneven one; together they exercise scale,
  // rotation and offset at two levels.
  Node parent{Vector3(10, 0, -5), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2)};
  Node child{Vector3(1, 2, 3), Quaternion::Euler(30, 0, 10), Vector3(1, 0.5f, 3), &parent};
  const Vector3 points[] = {Vector3::zero, Vector3(1, 0, 0), Vector3(-2, 5, 0.5f)};
  for (const Vector3& p : points) {
    EXPECT_VEC3_NEAR(child.localToWorld().MultiplyPoint3x4(p), child.TransformPoint(p), 1e-4f);
    // MultiplyPoint must agree with the 3x4 version here, since the bottom row of such a matrix
    // leaves w at 1.
    EXPECT_VEC3_NEAR(child.localToWorld().MultiplyPoint(p), child.TransformPoint(p), 1e-4f);
  }
  Matrix4x4 trs = Matrix4x4::TRS(child.localPosition, child.localRotation, child.localScale);
  ExpectMatrixNear(trs,
                   Matrix4x4::Translate(child.localPosition) * Matrix4x4::Rotate(child.localRotation) *
                       Matrix4x4::Scale(child.localScale),
                   1e-6f);
  // Taking the matrix apart again must recover the scale, position and rotation it was built from.
  EXPECT_VEC3_NEAR(trs.lossyScale(), child.localScale, 1e-5f);
  EXPECT_VEC3_NEAR(trs.GetPosition(), child.localPosition, 0.0f);
  EXPECT_SAME_ROTATION(trs.rotation(), child.localRotation, 1e-2f);
  // Parent: translation, 90 degree yaw, uniform scale 2: local +z lands on world +x.
  EXPECT_VEC3_NEAR(parent.localToWorld().MultiplyPoint3x4(Vector3(0, 0, 1)), Vector3(12, 0, -5), 1e-5f);
  // Directions ignore translation.
  EXPECT_VEC3_NEAR(parent.localToWorld().MultiplyVector(Vector3(0, 0, 1)), Vector3(2, 0, 0), 1e-5f);
}

TEST(Matrix4x4, InverseAndTranspose) {
  Matrix4x4 m = Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(10, 20, 30), Vector3(2, 3, 0.5f));
  // Both orders are tested, with uneven scale, so a mere transpose of the rotation part would not
  // pass as the inverse.
  ExpectMatrixNear(m * m.inverse(), Matrix4x4::identity, 1e-5f);
  ExpectMatrixNear(m.inverse() * m, Matrix4x4::identity, 1e-5f);
  Vector3 p(4, 5, 6);
  EXPECT_VEC3_NEAR(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
  Matrix4x4 t = m.transpose();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), m(c, r));
  // The determinant of a pure scale is the product of its factors, 2 * 3 * 4.
  EXPECT_NEAR(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f, 1e-5f);
  // Product order: (A * B) * p == A * (B * p).
  Matrix4x4 a = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)), b = Matrix4x4::Translate(Vector3(0, 0, 1));
  EXPECT_VEC3_NEAR((a * b).MultiplyPoint(Vector3::zero), a.MultiplyPoint(b.MultiplyPoint(Vector3::zero)), 1e-6f);
  // b moves the origin to (0, 0, 1) and a then turns it to +x. In the opposite order the point
  // would stay at (0, 0, 1).
  EXPECT_VEC3_NEAR((a * b).MultiplyPoint(Vector3::zero), Vector3(1, 0, 0), 1e-6f);
}

TEST(Matrix4x4, PerspectiveIsLeftHanded) {
  Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
  // The field of view is given in degrees here but in radians to GLM, hence the conversion.
  ExpectMatrixNear(proj, FromGlm(glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f)), 1e-6f);
  // Camera at the origin looking along +z: points in front land inside the NDC cube.
  float prevDepth = -2.0f;
  // The starting depth of -2 lies below the NDC range, so the first point passes the ordering
  // check. After that depth must grow with distance, or nearer surfaces would not sort in front.
  for (float d : {0.5f, 1.0f, 5.0f, 20.0f, 99.0f}) {
    Vector3 ndc = proj.MultiplyPoint(Vector3(0.1f, -0.1f, d));
    EXPECT_GE(ndc.x, -1.0f);
    EXPECT_LE(ndc.x, 1.0f);
    EXPECT_GE(ndc.y, -1.0f);
    EXPECT_LE(ndc.y, 1.0f);
    EXPECT_GE(ndc.z, -1.0f);
    EXPECT_LE(ndc.z, 1.0f);
    EXPECT_GT(ndc.z, prevDepth) << d;
    prevDepth = ndc.z;
  }
  // The near plane maps to -1 and the far plane to 1, not to a range starting at 0.
  EXPECT_NEAR(proj.MultiplyPoint(Vector3(0, 0, 0.3f)).z, -1.0f, 1e-4f);
  EXPECT_NEAR(proj.MultiplyPoint(Vector3(0, 0, 100.0f)).z, 1.0f, 1e-4f);
  // x right stays right and y up stays up on screen.
  EXPECT_GT(proj.MultiplyPoint(Vector3(1, 0, 5)).x, 0.0f);
  EXPECT_GT(proj.MultiplyPoint(Vector3(0, 1, 5)).y, 0.0f);
  // With a view matrix from LookAt.
  Matrix4x4 view = Matrix4x4::LookAt(Vector3(0, 10, -10), Vector3::zero, Vector3::up);
  ExpectMatrixNear(view, FromGlm(glm::lookAtLH(glm::vec3(0, 10, -10), glm::vec3(0), glm::vec3(0, 1, 0))), 1e-6f);
  Vector3 target = view.MultiplyPoint3x4(Vector3::zero);
  EXPECT_NEAR(target.x, 0.0f, 1e-5f);
  EXPECT_NEAR(target.y, 0.0f, 1e-5f);
  // The target appears straight ahead at its distance from the camera, sqrt(10^2 + 10^2).
  EXPECT_NEAR(target.z, std::sqrt(200.0f), 1e-4f);  // in front: +z
  // The view matrix is on the right because the point must reach camera space before it is
  // projected.
  Vector3 ndc = (proj * view).MultiplyPoint(Vector3(1, 0, 0));
  EXPECT_GT(ndc.x, 0.0f);  // world +x (east) is on the right of a camera looking north
  EXPECT_LT(Mathf::Abs(ndc.z), 1.0f);
}

TEST(Matrix4x4, Ortho) {
  Matrix4x4 o = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  // The arguments run left, right, bottom, top, near, far, in the same order as GLM's.
  ExpectMatrixNear(o, FromGlm(glm::orthoLH_NO(0.0f, 800.0f, 0.0f, 600.0f, -1.0f, 1.0f)), 1e-7f);
  // Screen pixels, origin bottom-left, y up.
  EXPECT_VEC3_NEAR(o.MultiplyPoint(Vector3(0, 0, 0)), Vector3(-1, -1, 0), 1e-6f);
  // The top right pixel corner maps to (1, 1), and z = 0 lands at depth 0 because it is midway
  // between -1 and 1.
  EXPECT_VEC3_NEAR(o.MultiplyPoint(Vector3(800, 600, 0)), Vector3(1, 1, 0), 1e-6f);
  // Larger z gives larger depth, the same direction as in the perspective matrix.
  EXPECT_GT(o.MultiplyPoint(Vector3(0, 0, 0.5f)).z, o.MultiplyPoint(Vector3(0, 0, -0.5f)).z);
}

}  // namespace
}  // namespace engine
