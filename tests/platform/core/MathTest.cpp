/*
 * Checks rotations, transform matrices, noise and text formatting by their results. Rotations are
 * judged by where they carry the forward axis or by comparing whole quaternions, and a combined
 * matrix by the product of its three parts.
 */
#include <gtest/gtest.h>

#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/TextForm.h"

namespace sp {
namespace {

TEST(Quaternion, EulerYawTurnsForwardToRight) {
  Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-6);
  EXPECT_NEAR(f.z, 0, 1e-6);
}

TEST(Quaternion, LookRotationPointsForwardAlongDirection) {
  struct Case {
    const char* label;
    Vector3 dir;
  };
  // Straight up has no horizontal part to take a heading from. The diagonal is not of unit length,
  // which is why the result is compared with the normalized direction.
  const Case cases[] = {
      {"right", {1, 0, 0}}, {"back", {0, 0, -1}}, {"diagonal", {1, 0, 1}}, {"up", {0, 1, 0}}};
  for (const auto& c : cases) {
    Vector3 f = Quaternion::LookRotation(c.dir) * Vector3::Forward();
    EXPECT_TRUE(f == c.dir.Normalized()) << c.label << " " << ToText(f);
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  Quaternion q = Quaternion::Euler(30, 45, 60);
  // Rotations are compared, not angles, because different angle triples can describe the same
  // turn.
  Quaternion back = Quaternion::Euler(q.EulerAngles());
  EXPECT_TRUE(q == back) << ToText(q.EulerAngles());
}

TEST(Matrix4x4, TrsScalesThenTurnsThenMovesAsTheThreeProductsDo) {
  struct Case {
    const char* label;
    Vector3 t;
    Vector3 euler;
    Vector3 s;
  };
  // With a yaw of 90 and a scale of (2, 0.5, 3), a point on the x axis is stretched by 2 if scaled
  // first but by 3 if turned first, so a wrong order shows.
  const Case cases[] = {{"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                        {"moved only", {3, -2, 7}, {0, 0, 0}, {1, 1, 1}},
                        {"turned and moved", {1, 2, 3}, {10, 35, -20}, {1, 1, 1}},
                        {"uneven scale", {-4, 0.5f, 2}, {0, 90, 0}, {2, 0.5f, 3}},
                        {"mirrored", {0, 1, 0}, {45, 0, 30}, {-1, 2, 1}}};
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    Matrix4x4 direct = Matrix4x4::TRS(c.t, q, c.s);
    Matrix4x4 product = Matrix4x4::Translate(c.t) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.s);
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_FLOAT_EQ(direct.m[col][row], product.m[col][row]) << c.label;
    Vector3 p{0.3f, -1.2f, 2.5f};
    EXPECT_TRUE(direct.MultiplyPoint(p) == c.t + q * Vector3::Scale(p, c.s)) << c.label;
  }
}

TEST(Perlin, StaysInZeroToOne) {
  for (int i = 0; i < 1000; ++i) {
    // The unequal steps take samples at many places between whole coordinates, where gradient
    // noise varies.
    float v = Mathf::PerlinNoise(i * 0.37f, i * 0.11f + 3);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1);
  }
}

TEST(TextForm, GeneralNumbersAndCalls) {
  EXPECT_EQ(ToText(1.0f), "1");
  EXPECT_EQ(ToText(0.5f), "0.5");
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(CallText("GetMoney", 100), "GetMoney(100)");
  EXPECT_EQ(ToText(Vector3(1, 0.5f, -2)), "(1, 0.5, -2)");
}

}  // namespace
}  // namespace sp
