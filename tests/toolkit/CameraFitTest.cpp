// The main camera keeps the authored width of the stage on phones taller than 9:16.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Screen.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "toolkit/CameraFit.h"

namespace sp {
namespace {

// Checks the fitted angle twice: as a plain calculation over a table of screen shapes, and through
// the component on a live camera while the screen changes size. Both start from a vertical angle
// of 46 degrees framed for 9:16.
float HalfWidthTan(float verticalDegrees, float aspect) {
  return std::tan(verticalDegrees * 0.5f * Mathf::Deg2Rad) * aspect;
}

TEST(CameraFit, TallerScreensWidenTheViewToKeepTheAuthoredWidthOthersKeepTheAngle) {
  const float reference = 9.0f / 16.0f;
  struct Case {
    const char* label;
    float aspect;
    bool widened;
  } cases[] = {{"the framed 9:16", 9.0f / 16.0f, false},
               {"a 9:19.5 phone", 9.0f / 19.5f, true},
               {"a 9:21 phone", 9.0f / 21.0f, true},
               {"a 3:4 tablet", 3.0f / 4.0f, false}};
  for (const auto& c : cases) {
    const float fitted = CameraFit::FittedFieldOfView(46, reference, c.aspect);
    if (c.widened) {
      EXPECT_GT(fitted, 46) << c.label;
      // Half the view's width at distance 1 is tan(angle / 2) times the aspect, so equal products
      // mean equal widths. At 9:21 the aspect falls from 0.5625 to 0.4286, and the tangent has to
      // grow by 1.3125.
      EXPECT_NEAR(HalfWidthTan(fitted, c.aspect), HalfWidthTan(46, reference), 1e-5f) << c.label;
    } else {
      EXPECT_FLOAT_EQ(fitted, 46) << c.label;
    }
  }
}

TEST(CameraFit, FollowsTheScreenWhenItChangesSize) {
  Screen::SetSize(1080, 2340);
  Scene scene;
  SceneObject* o = scene.CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->SetActive(false);
  o->AddComponent<Camera>()->fieldOfView = 46;
  o->AddComponent<CameraFit>();
  o->SetActive(true);
  Camera& camera = *o->GetComponent<Camera>();
  EXPECT_GT(camera.fieldOfView, 46);
  Screen::SetSize(1080, 1920);
  // The tick lets the component see the new size. An exact return to 46 needs the authored angle
  // kept apart from the widened one.
  scene.Tick();
  EXPECT_FLOAT_EQ(camera.fieldOfView, 46);
}

}  // namespace
}  // namespace sp
