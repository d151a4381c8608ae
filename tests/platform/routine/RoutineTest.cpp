/*
 * Runs coroutines on a component of a Scene and counts how far they get frame by frame.
 * StartRoutine runs a routine to its first yield at once; after that the scene's Tick resumes it
 * when its wait is over. The tests cover waits on frames, on scaled time and on other routines,
 * and the ways a routine ends early: being stopped, losing its object, deactivation or an error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

class Host : public Component {
  SP_COMPONENT(Host)
};

class RoutineTest : public testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  // The clock must move before the tick, because waits are measured against the time of the
  // current frame.
  void Frame(float dt = 1.0f / 30) {
    Time::BeginFrame(dt);
    scene.Tick();
  }
  Host* NewHost(const char* name = "Host") { return scene.CreateObject(name)->AddComponent<Host>(); }
  Scene scene;
};

// Adds one step before each yield and one after the last, so it makes frames + 1 steps: with 3,
// one at the start and one in each of the next three frames.
Routine CountFrames(int* steps, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++*steps;
    co_yield NextFrame;
  }
  ++*steps;
}

TEST_F(RoutineTest, FirstStepRunsAtStartThenOncePerFrame) {
  int steps = 0;
  Host* h = NewHost();
  RoutineHandle r = h->StartRoutine(CountFrames(&steps, 3));
  EXPECT_EQ(steps, 1);
  Frame();
  EXPECT_EQ(steps, 2);
  Frame();
  Frame();
  EXPECT_EQ(steps, 4);
  EXPECT_FALSE(r.Running());
  Frame();
  EXPECT_EQ(steps, 4);
}

Routine WaitThenMark(float seconds, bool* done) {
  co_yield WaitForSeconds(seconds);
  *done = true;
}

TEST_F(RoutineTest, WaitForSecondsUsesTheScaledClock) {
  bool done = false;
  NewHost()->StartRoutine(WaitThenMark(2, &done));
  for (int i = 0; i < 59; ++i) Frame();
  EXPECT_FALSE(done);
  Frame();  // 60 frames of 1/30 s make two seconds
  EXPECT_TRUE(done);

  done = false;
  // At double speed two scaled seconds pass in 30 frames instead of 60.
  Time::SetTimeScale(2);
  NewHost()->StartRoutine(WaitThenMark(2, &done));
  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_FALSE(done);
  Frame();
  EXPECT_TRUE(done);
  // The scale belongs to the shared clock, not to the scene, so it is put back.
  Time::SetTimeScale(1);
}

TEST_F(RoutineTest, StopDuringAWaitEndsItAndItsWaiterGoesOn) {
  bool done = false;
  Host* h = NewHost();
  RoutineHandle r = h->StartRoutine(WaitThenMark(1, &done));
  bool waiterDone = false;
  // The values come in as parameters because a coroutine copies those into its own frame; captures
  // would stay in the lambda object and be lost with it.
  auto waiter = [](RoutineHandle inner, bool* flag) -> Routine {
    co_yield inner;
    *flag = true;
  };
  h->StartRoutine(waiter(r, &waiterDone));
  Frame();
  h->StopRoutine(r);
  EXPECT_FALSE(r.Running());
  // 40 frames are longer than the 1 s wait, so a routine that was not really stopped would have
  // set done by now.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FALSE(done);
  EXPECT_TRUE(waiterDone);
}

TEST_F(RoutineTest, WaitingForARoutineResumesInTheFrameItEnds) {
  int steps = 0;
  int outerFrameOfResume = -1;
  Host* h = NewHost();
  auto outer = [](Host* host, int* inner, int* resumedAt) -> Routine {
    // The inner routine makes its first step inside StartRoutine and ends in frame 2. The outer
    // one must go on in that same frame, not in the next.
    co_yield host->StartRoutine(CountFrames(inner, 2));
    *resumedAt = static_cast<int>(Time::FrameCount());
  };
  h->StartRoutine(outer(h, &steps, &outerFrameOfResume));
  Frame();
  Frame();
  EXPECT_EQ(outerFrameOfResume, 2);
}

Routine DestroyOwnObject(Component* self, bool* after) {
  co_yield NextFrame;
  DestroyImmediate(&self->gameObject());
  *after = true;  // the frame of this routine is still alive here
  co_yield NextFrame;
  *after = false;  // never reached: the object is gone
}

TEST_F(RoutineTest, ARoutineMayDestroyTheObjectItRunsOn) {
  bool after = false;
  Host* h = NewHost("Stage");
  // The Ref turns false once the object is destroyed, where a plain pointer would dangle.
  Ref<SceneObject> stage = &h->gameObject();
  h->StartRoutine(DestroyOwnObject(h, &after));
  Frame();
  EXPECT_FALSE(stage);
  EXPECT_TRUE(after);
  // A second frame would set after back to false if the routine were still resumed.
  Frame();
  EXPECT_TRUE(after);
  EXPECT_EQ(scene.scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsTheObjectsRoutines) {
  int steps = 0;
  Host* h = NewHost();
  RoutineHandle r = h->StartRoutine(CountFrames(&steps, 100));
  Frame();
  h->gameObject().SetActive(false);
  EXPECT_FALSE(r.Running());
  Frame();
  // One step at the start and one in the only frame before the deactivation.
  EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, HandSteppingIgnoresTheWait) {
  bool done = false;
  // Called without StartRoutine, so no scheduler holds it and MoveNext alone drives it.
  Routine r = WaitThenMark(100, &done);
  EXPECT_TRUE(r.MoveNext());  // yields the wait
  EXPECT_EQ(r.Current().kind, Wait::Kind::Seconds);
  EXPECT_FALSE(r.MoveNext());  // the wait is not honoured by a hand-stepper
  EXPECT_TRUE(done);
  EXPECT_FALSE(r.MoveNext());  // an ended routine answers with false
}

TEST_F(RoutineTest, AContentErrorEndsOnlyThatRoutine) {
  Host* h = NewHost();
  auto faulty = [](Host* host) -> Routine {
    co_yield NextFrame;
    // Child throws when the name is not found; the error must end this routine and leave the other
    // one running.
    host->gameObject().Child("Missing");
  };
  int steps = 0;
  Log::Capture cap;
  h->StartRoutine(faulty(h));
  h->StartRoutine(CountFrames(&steps, 3));
  Frame();
  Frame();
  // One step at the start and two frames. The single log line shows that the failed routine was
  // not resumed in the second frame.
  EXPECT_EQ(steps, 3);
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_NE(cap.Lines()[0].find("has no child 'Missing'"), std::string::npos);
}

}  // namespace
}  // namespace sp
