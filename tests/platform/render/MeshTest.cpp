/*
 * Checks generated meshes as geometry, without a graphics context: their size, normals and
 * winding, the capsule keys that let sizes share a mesh, and the boxes around shapes before and
 * after a transform.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace sp {
namespace {

TEST(Mesh, EveryShapeFillsItsUnitBoxWithOutwardFrontFaces) {
  struct Case {
    MeshShape shape;
    Vector3 size;  // of the unit mesh
    bool closed;   // convex and closed: every face looks away from the centre
  };
  const Case cases[] = {
      {MeshShape::Box, {1, 1, 1}, true},      {MeshShape::Sphere, {1, 1, 1}, true},
      {MeshShape::Cylinder, {1, 1, 1}, true}, {MeshShape::Cone, {1, 1, 1}, true},
      {MeshShape::Plane, {1, 0, 1}, false},   {MeshShape::Quad, {1, 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToText(c.shape));
    Mesh m = Mesh::Build({c.shape, 20});
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_TRUE(m.bounds.center == Vector3::Zero());
    EXPECT_NEAR(m.bounds.size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(m.bounds.size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(m.bounds.size.z, c.size.z, 1e-4f);
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-4f);
    int wrong = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                    d = m.vertices[m.indices[i + 2]].position;
      // Front faces (counter-clockwise on screen under the left-handed projection) have
      // cross(b − a, c − a) pointing into the shape.
      Vector3 into = Vector3::Cross(b - a, d - a);
      // Closed shapes are centred on the origin, so a triangle's midpoint points away from the
      // centre. For the flat ones that vector lies in the surface and the dot product would be 0,
      // hence the vertex normal. A triangle without area also gives 0 and counts as wrong.
      Vector3 outward = c.closed ? (a + b + d) / 3 : m.vertices[m.indices[i]].normal;
      if (Vector3::Dot(into, outward) >= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Mesh, CapsulesKeepRoundCapsWhateverTheirHeight) {
  struct Case {
    Vector3 size;
    int ratio;
    Vector3 scale;
  };
  // The ratio is height over width in twentieths: 2 / 1 gives 40 and 2 / 0.5 gives 80. 1 / 2 would
  // give 10 but is held at 20, a mesh as tall as it is wide, so the y scale of 1 does the
  // squashing while x and z scale by 2.
  const Case cases[] = {
      {{1, 2, 1}, 40, {1, 1, 1}},
      {{0.5f, 2, 0.5f}, 80, {0.5f, 0.5f, 0.5f}},
      {{2, 1, 2}, 20, {2, 1, 2}},  // shorter than wide: a squashed sphere
  };
  for (const Case& c : cases) {
    MeshKey key = Mesh::KeyFor(MeshShape::Capsule, c.size);
    EXPECT_EQ(key.ratio, c.ratio);
    Vector3 s = Mesh::ScaleFor(key, c.size);
    EXPECT_TRUE(s == c.scale) << ToText(s);
    const Mesh& m = Mesh::Get(key);
    EXPECT_NEAR(m.bounds.size.y * s.y, c.size.y, 1e-3f) << "the drawn capsule is as tall as authored";
  }
}

TEST(Mesh, BoundsFollowTheShapeAndTheTransform) {
  // A flat shape ignores the authored size along its thin axis: the plane drops y = 3 and the quad
  // drops z = 4.
  EXPECT_TRUE(Mesh::LocalBounds(MeshShape::Plane, {10, 3, 20}, {}).size == Vector3(10, 0, 20));
  EXPECT_TRUE(Mesh::LocalBounds(MeshShape::Quad, {2, 3, 4}, {}).size == Vector3(2, 3, 0));
  EXPECT_TRUE(Mesh::LocalBounds(MeshShape::Box, {-2, 1, 1}, {0, 1, 0}).size == Vector3(2, 1, 1))
      << "a mirrored size still covers a box";

  // A 2×1×1 box turned 90° about y at (5, 0, 0): the world box is 1×1×2 around (5, 0, 0).
  Matrix4x4 m = Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::One());
  Bounds b = TransformBounds(m, Bounds({0, 0, 0}, {2, 1, 1}));
  EXPECT_TRUE(b.center == Vector3(5, 0, 0)) << ToText(b.center);
  EXPECT_NEAR(b.size.x, 1, 1e-4f);
  EXPECT_NEAR(b.size.z, 2, 1e-4f);
}

}  // namespace
}  // namespace sp
