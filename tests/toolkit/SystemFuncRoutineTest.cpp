// The toolkit's scene queries, side-by-side runner, particle routines and camera shake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitTestScene.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace sp::testing_toolkit {
namespace {

// Names stand in for the pointers in comparisons, in the order of the input and with duplicates
// kept, so a wrong order fails too and the failure message can be read.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
  std::vector<std::string> out;
  for (const SceneObject* o : objects) out.push_back(o->name());
  return out;
}

// ---------------------------------------------------------------------------------------------
// Queries

TEST_F(ToolkitTest, ActiveCheckIsFalseForMissingDestroyedAndInactiveTargets) {
  SceneObject* active = Make("Active");
  SceneObject* off = Make("Off");
  off->SetActive(false);
  SceneObject* parent = Make("Parent");
  SceneObject* underOff = Make("UnderOff", parent);
  // The child stays active itself and only its parent is switched off, so a check of the object's
  // own flag alone would wrongly report true for it.
  parent->SetActive(false);
  SceneObject* gone = Make("Gone");
  // The reference is taken before the object is destroyed. It then stands for a target that
  // existed once, which is a different case from the one that was never set.
  Ref<SceneObject> goneRef = gone;
  scene.DestroyImmediate(gone);

  struct Case {
    const char* label;
    Ref<SceneObject> target;
    bool expected;
  } cases[] = {
      {"never set", nullptr, false},        {"active", active, true},      {"inactive itself", off, false},
      {"inactive parent", underOff, false}, {"destroyed", goneRef, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemFunc::ActiveCheck(c.target), c.expected) << c.label;
}

// Flags 8 and 61 must be compared as whole values. Flags 62, 9 and 12 each contain bit 8 as well,
// so a mask test would drop them, yet they belong in the result. The inactive object stays in too,
// and the fixture's own host comes first.
TEST_F(ToolkitTest, GetAllObjectsDropsOnlyTheTwoExactHideFlagSets) {
  struct Flagged {
    const char* name;
    int flags;
  } objects[] = {{"Plain", 0},    {"NotEditable", 8}, {"HideAndDontSave", 61},
                 {"Flags62", 62}, {"Flags9", 9},      {"Flags12", 12}};
  for (const Flagged& f : objects) Make(f.name)->SetHideFlags(static_cast<HideFlags>(f.flags));
  Make("Inactive")->SetActive(false);

  EXPECT_EQ(Names(SystemFunc::GetAllObjects()),
            (std::vector<std::string>{"Host", "Plain", "Flags62", "Flags9", "Flags12", "Inactive"}));
}

TEST_F(ToolkitTest, GetAllChildrenListsActiveDescendantsInPreOrderWithoutTheTarget) {
  SceneObject* target = Make("Target");
  SceneObject* a = Make("A", target);
  Make("A1", a);
  // A1b is made inside the call that makes A2, so A2 hangs one level below A1b. Pre-order gives A,
  // A1, A1b, A2, C, whereas a walk level by level would put C second.
  Make("A2", Make("A1b", a));
  SceneObject* b = Make("B", target);
  Make("B1", b);
  b->SetActive(false);  // skipped with its whole subtree
  Make("C", target);

  EXPECT_EQ(Names(SystemFunc::GetAllChildren(*target)),
            (std::vector<std::string>{"A", "A1", "A1b", "A2", "C"}));
  // An inactive target yields an empty list, although A and C are still switched on themselves.
  target->SetActive(false);
  EXPECT_TRUE(SystemFunc::GetAllChildren(*target).empty());
}

// ---------------------------------------------------------------------------------------------
// MultiCoroutine

// A routine that ends in its `steps`-th step, counting its steps and the frames they ran in.
Routine Counted(int steps, std::vector<int>* frames) {
  // The loop yields one time fewer than there are steps, and the last push has no yield after it.
  // Counted(3) therefore yields twice and ends within its third step. The vector is written
  // through a pointer, so it must outlive the routine.
  for (int i = 1; i < steps; ++i) {
    frames->push_back(static_cast<int>(Time::FrameCount()));
    co_yield NextFrame;
  }
  frames->push_back(static_cast<int>(Time::FrameCount()));
}

// The inner routines take their first step in the frame that starts the runner, hence the 1 at the
// head of both lists. The shorter one drops out after frame 3 without holding up the other. The
// runner learns in frame 5 that nobody went on, but still waits out that frame and ends in frame
// 6.
TEST_F(ToolkitTest, MultiCoroutineStepsEveryRoutineEachFrameAndEndsOneFrameAfterTheLast) {
  std::vector<int> first, second;
  std::vector<Routine> inner;
  inner.push_back(Counted(3, &first));
  inner.push_back(Counted(5, &second));
  RoutineHandle h = StartInFrame(SystemFunc::MultiCoroutine(std::move(inner)), 0.1f);  // frame 1
  for (int frame = 2; frame <= 5; ++frame) {
    Frame(0.1f);
    EXPECT_TRUE(h.Running()) << "frame " << frame;
  }
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(second, (std::vector<int>{1, 2, 3, 4, 5}));
  Frame(0.1f);  // frame 6: nothing went on in frame 5
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(second.size(), 5u);
}

// With an empty list the runner still waits one frame before it ends, so a caller sees it running
// right after the start.
TEST_F(ToolkitTest, MultiCoroutineWithNoRoutinesEndsAfterOneFrame) {
  RoutineHandle h = StartInFrame(SystemFunc::MultiCoroutine({}), 0.1f);
  EXPECT_TRUE(h.Running());
  Frame(0.1f);
  EXPECT_FALSE(h.Running());
}

// The runner takes a yielded wait as a plain pause until the next frame. The second entry comes in
// frame 2, a tenth of a second later, and not after the full second asked for.
TEST_F(ToolkitTest, MultiCoroutineIgnoresTheWaitsOfItsRoutines) {
  std::vector<int> frames;
  // The vector comes in as a parameter, which is copied into the coroutine's own frame. A capture
  // would live in the lambda object and be valid only as long as that object is.
  auto waiter = [](std::vector<int>* out) -> Routine {
    out->push_back(static_cast<int>(Time::FrameCount()));
    co_yield WaitForSeconds(1);
    out->push_back(static_cast<int>(Time::FrameCount()));
  };
  std::vector<Routine> inner;
  inner.push_back(waiter(&frames));
  StartInFrame(SystemFunc::MultiCoroutine(std::move(inner)), 0.1f);
  Frame(0.1f);
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

// The faulty routine gets through its first step and fails in frame 2, when it asks for a child
// that does not exist. Its neighbour must still run in frames 2, 3 and 4, and the runner ends in
// frame 5 as it would after a normal finish.
TEST_F(ToolkitTest, MultiCoroutineEndsOnlyTheInnerRoutineThatRaisesAnError) {
  std::vector<int> frames;
  auto faulty = [](Host* h) -> Routine {
    co_yield NextFrame;
    h->gameObject().Child("Missing");
  };
  std::vector<Routine> inner;
  inner.push_back(faulty(host));
  inner.push_back(Counted(4, &frames));
  RoutineHandle h = StartInFrame(SystemFunc::MultiCoroutine(std::move(inner)), 0.1f);
  for (int i = 0; i < 4; ++i) Frame(0.1f);
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(h.Running());
}

// ---------------------------------------------------------------------------------------------
// Particles

// A system that does not play on its own: it is set up while its object is off, so that its
// Awake sees the settings.
ParticleSystem* AddParticles(SceneObject* o, float lifetime, int burst = 3) {
  // The former state is put back at the end, so a system added to an object that was off does not
  // switch it on.
  const bool wasActive = o->activeSelf();
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->burst = burst;
  p->duration = 0.1f;
  p->lifetime = lifetime;
  o->SetActive(wasActive);
  return p;
}

TEST_F(ToolkitTest, ParticleDestroyWithoutParticlesDestroysOneFrameAfterItStarted) {
  Ref<SceneObject> target = Make("Effect");
  StartInFrame(SystemFunc::ParticleDestroy(target), 0.1f);
  // The first step finds nothing alive but leaves the target in place; the destruction belongs to
  // the next frame.
  EXPECT_TRUE(target);
  Frame(0.1f);
  EXPECT_FALSE(target);
}

TEST_F(ToolkitTest, ParticleDestroyDestroysInTheFrameAfterTheFirstPollThatFindsNothingAlive) {
  // Particle lifetimes that run out after different numbers of frames; a child system counts too.
  for (float lifetime : {0.25f, 0.55f, 1.0f}) {
    SceneObject* effect = Make("Effect");
    Ref<SceneObject> target = effect;
    // The target's own particles run out first, so it is the child system that decides how long
    // the target is kept.
    ParticleSystem* own = AddParticles(effect, 0.05f);
    ParticleSystem* child = AddParticles(Make("Sparks", effect), lifetime);
    own->Play(false);
    child->Play(false);
    StartInFrame(SystemFunc::ParticleDestroy(target), 0.1f);
    int frame = 0;
    // The loop follows the same question the routine asks and stops at frame k, the first with no
    // living particle in the child. The limit of 100 keeps a system that does not die from hanging
    // the test.
    while (child->IsAlive(false) && frame < 100) {
      Frame(0.1f);
      ++frame;
      // This has to be an ASSERT: the child goes with its parent, and the loop condition would
      // otherwise call into a destroyed component.
      ASSERT_TRUE(target) << "lifetime " << lifetime << ", frame " << frame;
    }
    ASSERT_TRUE(target) << "the poll of frame k finds none alive; the target is still there";
    Frame(0.1f);
    EXPECT_FALSE(target) << "destroyed in frame k + 1, lifetime " << lifetime;
  }
}

TEST_F(ToolkitTest, ParticleDestroyAsksEachSystemWithoutItsChildren) {
  // A living system on an inactive child is not gathered, and the target's own system is asked
  // for itself only, so it does not hold the target back.
  SceneObject* effect = Make("Effect");
  Ref<SceneObject> target = effect;
  AddParticles(effect, 1);
  SceneObject* hidden = Make("Hidden", effect);
  ParticleSystem* living = AddParticles(hidden, 10);
  // The hidden system is started before its object goes off, so it holds particles with ten
  // seconds to live. The target's own system was not started. If it were asked together with its
  // children, those particles could keep the target for seconds instead of one frame.
  living->Play(false);
  hidden->SetActive(false);
  StartInFrame(SystemFunc::ParticleDestroy(target), 0.1f);
  Frame(0.1f);
  EXPECT_FALSE(target);
}

TEST_F(ToolkitTest, ParticleDestroyOfADeactivatedTargetDestroysItWithParticlesAlive) {
  SceneObject* effect = Make("Effect");
  Ref<SceneObject> target = effect;
  AddParticles(effect, 10)->Play(false);
  StartInFrame(SystemFunc::ParticleDestroy(target), 0.1f);
  Frame(0.1f);
  // The target outlives a frame with its particles alive, which shows that they do hold it back.
  // Its end in the next frame is then due to the deactivation.
  EXPECT_TRUE(target);
  effect->SetActive(false);
  Frame(0.1f);
  EXPECT_FALSE(target);
}

TEST_F(ToolkitTest, ParticleActivateTrueActivatesAndPlaysWithinItsFirstStep) {
  SceneObject* effect = Make("Effect");
  // The bursts differ, 4 and 5, so the two counts cannot be mixed up. Starting the child once
  // through its parent and once by itself would give it 10 particles.
  ParticleSystem* own = AddParticles(effect, 1, 4);
  ParticleSystem* child = AddParticles(Make("Sparks", effect), 1, 5);
  effect->SetActive(false);

  // The scene is not ticked between the start and the checks, so what they see is the work of the
  // first step alone.
  Time::BeginFrame(0.1f);
  RoutineHandle h = host->StartRoutine(SystemFunc::ParticleActivate(effect, true));
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(effect->activeInHierarchy());
  EXPECT_TRUE(own->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  // Each system starts once: one burst each, not a second one for the child.
  EXPECT_EQ(own->particles().size(), 4u);
  EXPECT_EQ(child->particles().size(), 5u);
}

TEST_F(ToolkitTest, ParticleActivateFalseOnAnInactiveTargetDeactivatesInItsFirstStep) {
  SceneObject* effect = Make("Effect");
  effect->SetActive(false);
  Time::BeginFrame(0.1f);
  RoutineHandle h = host->StartRoutine(SystemFunc::ParticleActivate(effect, false));
  EXPECT_FALSE(h.Running());
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(ToolkitTest, ParticleActivateFalseStopsEmissionAndDeactivatesOnceTheParticlesDied) {
  SceneObject* effect = Make("Effect");
  ParticleSystem* p = AddParticles(effect, 0.35f);
  // A looping system would go on emitting, so the routine can end only if it stops the emission
  // first.
  p->loop = true;
  p->Play(false);
  RoutineHandle h = StartInFrame(SystemFunc::ParticleActivate(effect, false), 0.1f);
  EXPECT_FALSE(p->isPlaying());
  int frames = 0;
  while (h.Running() && frames < 100) {
    EXPECT_TRUE(effect->activeSelf());
    Frame(0.1f);
    ++frames;
  }
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_TRUE(effect->alive());
  // A lifetime of 0.35 s runs out between the third and the fourth frame of 0.1 s. The range
  // leaves one frame either way for when the particles age and when the routine looks.
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 5);
}

// ---------------------------------------------------------------------------------------------
// Camera shake

class SwingCameraTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The rig stands apart from the camera until a test puts the camera under it. Its odd
    // position, turn and scale make conversions between world and local space round.
    rig = Make("Rig");
    rig->transform().SetPosition({0.3f, 7.1f, -2.9f});
    rig->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    rig->transform().SetLocalRotation(Quaternion::Euler(10, 33, 0));
    SceneObject* cam = Make("Camera");
    // The tag must be set, because the shake gets no camera passed in and looks for the main one.
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
  }
  Transform& cameraTransform() { return camera->transform(); }
  SceneObject* rig = nullptr;
  Camera* camera = nullptr;
};

TEST_F(SwingCameraTest, ShakesAlongTheWorldAxesWithAFallingAmplitudeAndReturnsExactlyHome) {
  const Vector3 home(1.25f, 4.5f, -10.1f);
  cameraTransform().SetPosition(home);
  // The same seeds as the shake will draw: x, y, z in this order.
  Random::Seed(99);
  // Three declarators are evaluated in order. Drawing inside the constructor call would leave open
  // which draw goes to which axis, since the order of function arguments is unspecified.
  const float r1 = Random::Value(), r2 = Random::Value(), r3 = Random::Value();
  const Vector3 seed(256 * r1, 256 * r2, 256 * r3);
  // Seeding again rewinds the random source, so the shake draws the same three numbers.
  Random::Seed(99);

  const float dt = 0.05f;
  RoutineHandle h = StartInFrame(SystemFunc::SwingCamera(1, 1), dt);
  float remaining = 1;
  for (int step = 0; step < 20; ++step) {
    const float t = 15 * Time::TimeAsFloat();
    const float amplitude = remaining / 1;
    // The seeds are shifted against the axes: y drives x, z drives y and x drives z. Subtracting
    // 0.5 centres the noise, so the camera sways to both sides of home.
    const Vector3 expected =
        home + Vector3(Mathf::PerlinNoise(t, seed.y) - 0.5f, Mathf::PerlinNoise(t, seed.z) - 0.5f,
                       Mathf::PerlinNoise(t, seed.x) - 0.5f) *
                   amplitude;
    const Vector3 at = cameraTransform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-5f) << "step " << step;
    EXPECT_NEAR(at.y, expected.y, 1e-5f) << "step " << step;
    EXPECT_NEAR(at.z, expected.z, 1e-5f) << "step " << step;
    if (step == 0) {
      EXPECT_NEAR(amplitude, 1.0f, 1e-6f);
    }
    if (step == 10) {
      EXPECT_NEAR(amplitude, 0.5f, 1e-5f);
    }
    // The time left goes down before the next frame, so the first step is compared at the full
    // amplitude and the second at 0.95.
    remaining -= dt;
    Frame(dt);
  }
  // The twenty-first step finds the time used up (or a hair left) and puts the camera back.
  for (int i = 0; i < 2 && h.Running(); ++i) Frame(dt);
  EXPECT_FALSE(h.Running());
  const Vector3 end = cameraTransform().position();
  // The comparison is exact, so the saved position must be written back; subtracting the last
  // offset could leave a rounding error.
  EXPECT_EQ(end.x, home.x);
  EXPECT_EQ(end.y, home.y);
  EXPECT_EQ(end.z, home.z);
}

// A world position written back under a turned and scaled parent is converted to a local one and
// may differ in the last bits. Comparing the local values exactly therefore requires the local
// position itself to be restored.
TEST_F(SwingCameraTest, ACameraUnderATurnedScaledParentComesBackBitForBit) {
  camera->gameObject().SetParent(rig, false);
  cameraTransform().SetLocalPosition({0.1f, 2.3f, -4.7f});
  const Vector3 local = cameraTransform().localPosition();
  RoutineHandle h = StartInFrame(SystemFunc::SwingCamera(2, 0.3f), 1.0f / 30);
  Frame(1.0f / 30);
  // Without proof that the camera moved, the equalities at the end would also hold for a shake
  // that does nothing.
  EXPECT_NE(cameraTransform().localPosition().x, local.x);
  for (int i = 0; i < 20 && h.Running(); ++i) Frame(1.0f / 30);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(cameraTransform().localPosition().x, local.x);
  EXPECT_EQ(cameraTransform().localPosition().y, local.y);
  EXPECT_EQ(cameraTransform().localPosition().z, local.z);
}

// Zero and negative times count as used up from the start, so the routine ends before it waits for
// a frame.
TEST_F(SwingCameraTest, NoTimeOnlyWritesThePositionBackInTheFirstStep) {
  for (float time : {0.0f, -1.0f}) {
    cameraTransform().SetPosition({3, 4, 5});
    Time::BeginFrame(0.1f);
    RoutineHandle h = host->StartRoutine(SystemFunc::SwingCamera(1, time));
    EXPECT_FALSE(h.Running()) << time;
    EXPECT_TRUE(cameraTransform().position() == Vector3(3, 4, 5)) << time;
  }
}

// The plain fixture is used on purpose here, as the camera fixture would supply a tagged camera.
TEST_F(ToolkitTest, SwingCameraWithoutAMainCameraEndsWithAContentError) {
  RoutineHandle h = StartInFrame(SystemFunc::SwingCamera(1, 1), 0.1f);
  EXPECT_FALSE(h.Running());
}

}  // namespace
}  // namespace sp::testing_toolkit
