#include <gtest/gtest.h>

#include "platform/core/Mathf.h"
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
  const Case cases[] = {
      {"right", {1, 0, 0}}, {"back", {0, 0, -1}}, {"diagonal", {1, 0, 1}}, {"up", {0, 1, 0}}};
  for (const auto& c : cases) {
    Vector3 f = Quaternion::LookRotation(c.dir) * Vector3::Forward();
    EXPECT_TRUE(f == c.dir.Normalized()) << c.label << " " << ToText(f);
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  Quaternion q = Quaternion::Euler(30, 45, 60);
  Quaternion back = Quaternion::Euler(q.EulerAngles());
  EXPECT_TRUE(q == back) << ToText(q.EulerAngles());
}

TEST(Perlin, StaysInZeroToOne) {
  for (int i = 0; i < 1000; ++i) {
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
