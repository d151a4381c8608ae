/*
 * Drives a remote controller in a small scene and checks its animation parameters, its groups of
 * routines, the colliders it fits to meshes and its shader changes. The fixture puts an animator
 * and the controller on one character and steps the scene by hand. The group tests pass in
 * routines that write name, step and frame number to a shared list, so the expected lists pin down
 * when a group starts and stops. Those numbers rely on the clock being reset before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "rig/RemoteController.h"

namespace sp {
namespace {

using Rc = RemoteController;

// Owns routines without being the character, so that a run can outlast it.
class Host : public Component {
  SP_COMPONENT(RemoteControllerTestHost)
};

// Notes "<name><step>@<frame>" on each step, for `steps` steps.
Routine Steps(std::vector<std::string>& events, std::string name, int steps) {
  // The note comes before the yield, so step 1 falls in the frame that starts the routine, and
  // after the last step one more resume is needed to end it: 3 steps from frame 0 end at frame 3.
  for (int i = 1; i <= steps; ++i) {
    events.push_back(name + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
    co_yield NextFrame;
  }
}

// Sets `freed` when its frame is destroyed, however the routine ends.
Routine Endless(std::shared_ptr<bool> freed) {
  // A local of the coroutine is destroyed with its frame, even while the loop is suspended. The
  // flag is shared, so the test can read it after that.
  struct Mark {
    std::shared_ptr<bool> freed;
    ~Mark() { *freed = true; }
  } mark{std::move(freed)};
  for (;;) co_yield NextFrame;
}

template <typename... R>
std::vector<Routine> Group(R... routines) {
  // Moved in one by one, because an initializer list would copy the routines; the fold keeps the
  // order of the arguments.
  std::vector<Routine> v;
  (v.push_back(std::move(routines)), ...);
  return v;
}

class RemoteControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Log::SetEnabled(true);
    character = scene.CreateObject("Character");
    animator = character->AddComponent<Animator>();
    rc = character->AddComponent<Rc>();
  }
  void TearDown() override { Log::SetEnabled(false); }
  void Frame() {
    // The clock moves first, so that steps taken in this tick carry the new frame's number.
    Time::BeginFrame(1.0f / 30);
    scene.Tick();
  }
  // A mesh of `size` local units with its renderer, on `o`.
  static void AddMesh(SceneObject* o, Vector3 size, Vector3 center = {}) {
    auto* mf = o->AddComponent<MeshFilter>();
    mf->size = size;
    mf->center = center;
    o->AddComponent<MeshRenderer>();
  }

  Scene scene;
  Log::Capture log;
  SceneObject* character = nullptr;
  Animator* animator = nullptr;
  Rc* rc = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// ---- animation parameters ----

TEST_F(RemoteControllerTest, BoolAnimationSwitchesTheNamedParameterOn) {
  // Sample is the current type before the first call, yet that call still has to turn the
  // parameter on.
  EXPECT_EQ(rc->Status.boolMotionType, Rc::BoolMotionType::Sample);
  rc->BoolAnimation(Rc::BoolMotionType::Sample);
  EXPECT_TRUE(animator->GetBool("Sample"));
  // The one that is on goes off and on again in the same call: it stays on.
  rc->BoolAnimation(Rc::BoolMotionType::Sample);
  EXPECT_TRUE(animator->GetBool("Sample"));
  EXPECT_EQ(rc->Status.boolMotionType, Rc::BoolMotionType::Sample);
}

TEST_F(RemoteControllerTest, TriggerAnimationSetsTheNamedTrigger) {
  rc->TriggerAnimation(Rc::TriggerMotionType::Sample);
  EXPECT_TRUE(animator->ConsumeTrigger("Sample"));
  EXPECT_FALSE(animator->GetBool("Sample"));
}

// ---- routine groups ----

TEST_F(RemoteControllerTest, AnEmptyGroupIsRegisteredForOneFrame) {
  // The run goes as far as its first yield inside StartRoutine, so the empty group is registered
  // before a frame has passed; the next frame clears it.
  RoutineHandle run = rc->StartRoutine(rc->RunCoroutines(Rc::RunType::Inturrupt, {}));
  EXPECT_TRUE(log.Contains("RunCoroutines(Inturrupt, [])"));
  ASSERT_TRUE(rc->Status.enumerators);
  EXPECT_EQ(rc->Status.enumerators->size(), 0u);
  Frame();
  EXPECT_FALSE(rc->Status.enumerators);
  EXPECT_FALSE(run.Running());
}

TEST_F(RemoteControllerTest, InturruptWithNothingRegisteredStartsAtOnce) {
  std::vector<std::string> events;
  rc->StartRoutine(
      rc->RunCoroutines(Rc::RunType::Inturrupt, Group(Steps(events, "a", 2), Steps(events, "b", 1))));
  EXPECT_TRUE(log.Contains("RunCoroutines(Inturrupt, [Routine, Routine])"));
  EXPECT_EQ(events, (std::vector<std::string>{"a1@0", "b1@0"}));
  ASSERT_TRUE(rc->Status.enumerators);
  EXPECT_EQ(rc->Status.enumerators->size(), 2u);
}

TEST_F(RemoteControllerTest, WaitingStartsAtTheFirstFrameThatFindsNoGroup) {
  std::vector<std::string> events;
  RoutineHandle first =
      rc->StartRoutine(rc->RunCoroutines(Rc::RunType::Inturrupt, Group(Steps(events, "a", 3))));
  RoutineHandle second =
      rc->StartRoutine(rc->RunCoroutines(Rc::RunType::Waiting, Group(Steps(events, "b", 2))));
  EXPECT_TRUE(log.Contains("RunCoroutines(Waiting, [Routine])"));
  // Eight frames leave room for the end: b runs out at frame 6 and is cleared at 7, as a did at 3
  // and 4.
  for (int i = 0; i < 8; ++i) Frame();
  // a's group runs out at frame 3 and is cleared at frame 4, where b's run finds no group.
  EXPECT_EQ(events, (std::vector<std::string>{"a1@0", "a2@1", "a3@2", "b1@4", "b2@5"}));
  EXPECT_FALSE(first.Running());
  EXPECT_FALSE(second.Running());
  EXPECT_FALSE(rc->Status.enumerators);
}

// A run that ends clears the registration, whichever group is registered by then. Here the first
// group is stopped at frame 1, its run finds nothing going on at frame 2 and ends at frame 3,
// while b goes on unregistered to b4.
TEST_F(RemoteControllerTest, InturruptStopsTheRegisteredGroupAndItsRunStillClears) {
  std::vector<std::string> events;
  auto freed = std::make_shared<bool>(false);
  RoutineHandle first = rc->StartRoutine(
      rc->RunCoroutines(Rc::RunType::Inturrupt, Group(Steps(events, "a", 10), Endless(freed))));
  Frame();  // a2
  RoutineHandle second =
      rc->StartRoutine(rc->RunCoroutines(Rc::RunType::Inturrupt, Group(Steps(events, "b", 10))));
  // Only the second group is held here. Holding the first one too would keep its routines alive,
  // and `freed` would stay false.
  std::shared_ptr<Rc::RoutineGroup> secondGroup = rc->Status.enumerators;
  ASSERT_TRUE(secondGroup);
  EXPECT_EQ(secondGroup->size(), 1u);

  Frame();  // the stopped routines are not stepped; the first group's runner finds none going on
  EXPECT_TRUE(first.Running());
  EXPECT_EQ(rc->Status.enumerators, secondGroup);
  Frame();  // the first run ends and clears the registration, which by now is the second group's
  EXPECT_FALSE(first.Running());
  EXPECT_TRUE(second.Running());
  EXPECT_FALSE(rc->Status.enumerators);

  Frame();
  EXPECT_TRUE(*freed);  // the stopped routine's frame is gone with its group
  EXPECT_EQ(events, (std::vector<std::string>{"a1@0", "a2@1", "b1@1", "b2@2", "b3@3", "b4@4"}));
}

// The waiting run belongs to Host, so destroying the character does not take it away. It has to
// end by itself without starting b, which is why b1 is not in the list.
TEST_F(RemoteControllerTest, ARunOnAnotherObjectEndsQuietlyWhenTheCharacterGoes) {
  auto* host = scene.CreateObject("Host")->AddComponent<Host>();
  std::vector<std::string> events;
  RoutineHandle holder =
      rc->StartRoutine(rc->RunCoroutines(Rc::RunType::Inturrupt, Group(Steps(events, "a", 10))));
  RoutineHandle waiting =
      host->StartRoutine(rc->RunCoroutines(Rc::RunType::Waiting, Group(Steps(events, "b", 1))));
  scene.DestroyImmediate(character);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(holder.Running());
  EXPECT_FALSE(waiting.Running());
  EXPECT_EQ(events, (std::vector<std::string>{"a1@0"}));
}

// ---- fitting colliders ----

TEST_F(RemoteControllerTest, ControllerFitsTheMeshesInLocalUnits) {
  character->transform().SetPosition({3, 0, 0});
  character->transform().SetLocalScale({2, 2, 2});
  AddMesh(character, {1, 2, 1}, {0, 0.5f, 0});  // 2 × 4 × 2 in the world
  // The world size is divided by the scale: 4 / 2 gives the height, and half of 2 / 2 the radius.
  // The centre is also taken back to local units, so the object's position of 3 drops out.
  rc->GenerateCharacterController();
  EXPECT_TRUE(log.Contains("GenerateCharacterController"));
  auto* controller = character->GetComponent<CharacterController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_FLOAT_EQ(controller->height, 2);
  EXPECT_FLOAT_EQ(controller->radius, 0.5f);
  ExpectNear(controller->center, {0, 0.5f, 0});

  rc->GenerateCharacterController();  // each call adds one more
  EXPECT_EQ(character->GetComponents<CharacterController>().size(), 2u);
}

// Unturned, the mesh is 3 wide and 1 high, so the controller gets height 1 and radius 3 / 2, and
// the capsule lies along X with height 3.
TEST_F(RemoteControllerTest, ARotatedObjectIsMeasuredUnrotatedAndKeepsItsRotation) {
  const Quaternion turned = Quaternion::Euler(0, 0, 90);
  character->transform().SetRotation(turned);
  AddMesh(character, {3, 1, 1});  // turned, it would stand 3 high
  rc->GenerateCharacterController();
  rc->GenerateCollider(Rc::ColliderType::Capsule);
  auto* controller = character->GetComponent<CharacterController>();
  EXPECT_FLOAT_EQ(controller->height, 1);
  EXPECT_FLOAT_EQ(controller->radius, 1.5f);
  auto* capsule = character->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction, CapsuleCollider::Axis::X);
  EXPECT_FLOAT_EQ(capsule->height, 3);
  const Quaternion after = character->transform().rotation();
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(after, turned)), 1, 1e-6f);
}

// The expected axes fit three tests taken in order, the last that holds winning: x > y gives X, y
// > z gives Y, z > x gives Z. For 1x3x2, 3 > 2 picks Y and then 2 > 1 picks Z. The height is the
// local size along that axis and the radius half the larger of the other two: 2 and 3 / 2.
TEST_F(RemoteControllerTest, CapsuleAxisFollowsTheThreeOrderedTests) {
  using Axis = CapsuleCollider::Axis;
  struct Case {
    const char* label;
    Vector3 meshSize, scale;
    Axis axis;
    float height, radius;
  };
  const Case cases[] = {
      {"1x3x2: the third test overrides the second", {1, 3, 2}, {1, 1, 1}, Axis::Z, 2, 1.5f},
      {"3x2x1: the second test overrides the first", {3, 2, 1}, {1, 1, 1}, Axis::Y, 2, 1.5f},
      {"2x1x3", {2, 1, 3}, {1, 1, 1}, Axis::Z, 3, 1},
      {"3x1x2: only the first test holds", {3, 1, 2}, {1, 1, 1}, Axis::X, 3, 1},
      {"a cube keeps Y", {1, 1, 1}, {1, 1, 1}, Axis::Y, 1, 0.5f},
      // The axis reads the world size, the height and radius the local one.
      {"a unit cube scaled 1x3x2", {1, 1, 1}, {1, 3, 2}, Axis::Z, 1, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneObject* o = scene.CreateObject(c.label);
    o->transform().SetLocalScale(c.scale);
    AddMesh(o, c.meshSize);
    o->AddComponent<Rc>()->GenerateCollider(Rc::ColliderType::Capsule);
    auto* capsule = o->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction, c.axis);
    EXPECT_FLOAT_EQ(capsule->height, c.height);
    EXPECT_FLOAT_EQ(capsule->radius, c.radius);
  }
  EXPECT_TRUE(log.Contains("GenerateCollider(Capsule)"));
}

TEST_F(RemoteControllerTest, BoxAndSphereFitTheMeshes) {
  character->transform().SetLocalScale({2, 1, 1});
  AddMesh(character, {1, 3, 2}, {0, 1, 0});
  rc->GenerateCollider(Rc::ColliderType::Box);
  rc->GenerateCollider(Rc::ColliderType::Sphere);
  auto* box = character->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  ExpectNear(box->size, {1, 3, 2});
  ExpectNear(box->center, {0, 1, 0});
  auto* sphere = character->GetComponent<SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  // Half the largest local side: 3 / 2.
  EXPECT_FLOAT_EQ(sphere->radius, 1.5f);
  ExpectNear(sphere->center, {0, 1, 0});
  EXPECT_TRUE(log.Contains("GenerateCollider(Box)"));
  EXPECT_TRUE(log.Contains("GenerateCollider(Sphere)"));
}

// No value means the type was not recognised, unlike an empty list, which means nothing was hit.
// The log shows the bare number in place of a name.
TEST_F(RemoteControllerTest, HitColliderOutsideTheEnumerationIsNone) {
  EXPECT_EQ(rc->HitCollider(static_cast<Rc::ColliderType>(7)), std::nullopt);
  EXPECT_TRUE(log.Contains("HitCollider(7)"));
}

// ---- shader ----

TEST_F(RemoteControllerTest, ChangeShaderReachesActiveChildrenOnly) {
  AddMesh(character, {1, 1, 1});
  SceneObject* active = scene.CreateObject("Active", character);
  AddMesh(active, {1, 1, 1});
  SceneObject* inactive = scene.CreateObject("Inactive", character);
  AddMesh(inactive, {1, 1, 1});
  SceneObject* underInactive = scene.CreateObject("UnderInactive", inactive);
  AddMesh(underInactive, {1, 1, 1});
  // Only the parent is switched off. UnderInactive keeps its own flag but is skipped as well,
  // because activity depends on the parents.
  inactive->SetActive(false);
  SceneObject* other = scene.CreateObject("Other");
  AddMesh(other, {1, 1, 1});

  rc->ChangeShader(Rc::ShaderType::Dissolve);
  EXPECT_TRUE(log.Contains("ChangeShader(Dissolve)"));
  EXPECT_EQ(character->Require<MeshRenderer>().material().shader, "Shader/Dissolve");
  EXPECT_EQ(active->Require<MeshRenderer>().material().shader, "Shader/Dissolve");
  EXPECT_EQ(inactive->Require<MeshRenderer>().material().shader, "Shader/Lit");
  EXPECT_EQ(underInactive->Require<MeshRenderer>().material().shader, "Shader/Lit");
  EXPECT_EQ(other->Require<MeshRenderer>().material().shader, "Shader/Lit");
}

}  // namespace
}  // namespace sp
