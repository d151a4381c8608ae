#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The projection is left-handed: in front is +z, the near plane maps to depth −1, the far plane
// to +1, and the edges of the vertical field of view to the top and bottom of the picture.
TEST(Perspective, MapsTheViewVolumeOntoClipSpace) {
  const float fov = 60, aspect = 0.5625f, n = 0.3f, f = 100;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  float t = std::tan(30 * 0.017453292f);
  struct Case {
    const char* label;
    Vector3 view;
    Vector3 ndc;
  };
  const Case cases[] = {
      {"centre of the near plane", {0, 0, n}, {0, 0, -1}},
      {"centre of the far plane", {0, 0, f}, {0, 0, 1}},
      {"top edge at depth 10", {0, 10 * t, 10}, {0, 1, 0}},
      {"right edge at depth 10", {10 * t * aspect, 0, 10}, {1, 0, 0}},
      {"bottom-left at depth 5", {-5 * t * aspect, -5 * t, 5}, {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Vector3 ndc = p.MultiplyPoint(c.view);
    EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f);
    EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f);
    if (c.ndc.z != 0) {
      EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f);
    }
  }
}

TEST(CameraView, ScreenPointsRaysAndWorldPointsAgree) {
  struct Case {
    const char* label;
    Vector3 position;
    Vector3 euler;
    Vector3 world;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}},
      {"off to the side", {1, 2, -3}, {0, 0, 0}, {3, 1, 4}},
      {"looking down at the stage", {0, 12, -10}, {45, 0, 0}, {2, 0, 3}},
      {"turned and rolled", {5, 1, 5}, {10, -70, 15}, {-3, 2, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CameraView v;
    v.position = c.position;
    v.rotation = Quaternion::Euler(c.euler);
    v.width = 1080;
    v.height = 1920;
    Vector3 s = v.WorldToScreenPoint(c.world);
    Vector3 local = Quaternion::Inverse(v.rotation) * (c.world - c.position);
    EXPECT_NEAR(s.z, local.z, 1e-4f) << "z is the depth along the camera's forward axis";
    ExpectNear(v.ScreenToWorldPoint(s), c.world, 1e-3f);

    Ray r = v.ScreenPointToRay(s);
    EXPECT_NEAR(r.direction.Magnitude(), 1, 1e-5f);
    float along = Vector3::Dot(c.world - r.origin, r.direction);
    ExpectNear(r.GetPoint(along), c.world, 2e-3f);
    float originDepth = Vector3::Dot(r.origin - c.position, v.rotation * Vector3::Forward());
    EXPECT_NEAR(originDepth, v.nearClip, 1e-4f) << "the ray starts on the near plane";
  }
}

TEST(CameraView, TheMiddleOfThePictureIsStraightAhead) {
  CameraView v;
  v.rotation = Quaternion::Euler(0, 90, 0);  // facing world +x
  v.width = 540;
  v.height = 960;
  Vector3 s = v.WorldToScreenPoint({7, 0, 0});
  EXPECT_NEAR(s.x, 270, 1e-3f);
  EXPECT_NEAR(s.y, 480, 1e-3f);
  EXPECT_NEAR(s.z, 7, 1e-4f);
  // World +z is to the camera's left when it faces +x (left-handed: right = up × forward).
  EXPECT_LT(v.WorldToScreenPoint({7, 0, 1}).x, 270);
  EXPECT_LT(v.WorldToScreenPoint({-7, 0, 0}).z, 0) << "behind the camera";
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCameraAndUsesTheScreenSize) {
  Scene scene;
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(Camera::main(), nullptr);
  SceneObject* other = scene.CreateObject("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
  SceneObject* o = scene.CreateObject("Main Camera");
  o->SetTag("MainCamera");
  Camera* c = o->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), c);
  EXPECT_NEAR(c->aspect(), 1080.0f / 1920.0f, 1e-6f);
  EXPECT_NEAR(c->WorldToScreenPoint({0, 0, 5}).x, 540, 1e-3f);
  c->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  c->SetEnabled(true);
  o->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  o->SetActive(true);

  // Of two tagged cameras the first in hierarchy order, whichever was enabled first.
  SceneObject* front = scene.CreateObject("Front");
  front->SetTag("MainCamera");
  Camera* first = front->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), c);
  front->SetAsFirstSibling();
  EXPECT_EQ(Camera::main(), first);
  scene.DestroyImmediate(front);
  EXPECT_EQ(Camera::main(), c);

  {
    Scene sandbox;  // current while it lives: the first scene's camera is not its main one
    EXPECT_EQ(Camera::main(), nullptr);
  }
  EXPECT_EQ(Camera::main(), c);
}

}  // namespace
}  // namespace sp
