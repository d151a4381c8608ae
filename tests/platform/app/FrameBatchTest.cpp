// A turn of the frame driver runs the game frames a fast-forward asks for and draws only the
// last; each added frame lasts one fixed step; a due screenshot, the run's last frame and a
// slow-down in the middle of a turn are drawn at once; a run that does not fast-forward draws
// every frame it runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/shell/FrameBatch.h"

namespace sp {
namespace {

struct Case {
  std::string label;
  int framesPerDraw = 1;
  bool fastForward = true;
  std::optional<int64_t> frames;  // the run's length
  uint64_t screenshotAt = 0;      // a screenshot waits for this frame (0: none)
  uint64_t slowAfter = 0;         // the game asks for one frame a draw from this frame (0: never)
  // What one turn does:
  int ran = 1;
  bool more = true;
};

TEST(FrameBatch, OneTurnRunsTheFramesAskedForAndDrawsTheLast) {
  const std::vector<Case> cases = {
      {"every frame drawn", 1, true, {}, 0, 0, 1, true},
      {"five frames a draw", 5, true, {}, 0, 0, 5, true},
      {"a run that does not fast-forward", 5, false, {}, 0, 0, 1, true},
      {"the run ends inside the turn", 5, true, 3, 0, 0, 3, false},
      {"a screenshot is due inside the turn", 5, true, {}, 2, 0, 2, true},
      {"the launch ends inside the turn", 5, true, {}, 0, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Time::Reset();
    Time::SetTargetFrameRate(30);
    Time::SetFramesPerDraw(c.framesPerDraw);
    Scene scene;
    std::vector<float> steps;
    int drawn = 0, ended = 0;
    const int input =
        FrameLoop::On(FrameLoop::Phase::Input, [&] { steps.push_back(Time::UnscaledDeltaTime()); });
    const int physics = FrameLoop::On(FrameLoop::Phase::Physics, [&] {
      if (c.slowAfter && Time::FrameCount() >= c.slowAfter) Time::SetFramesPerDraw(1);
    });
    const int present = FrameLoop::On(FrameLoop::Phase::Present, [&] { ++drawn; });
    const int end = FrameLoop::On(FrameLoop::Phase::FrameEnd, [&] { ++ended; });
    if (c.screenshotAt) Graphics::ScreenshotAt("unused.png", c.screenshotAt);

    FrameBatch::Settings settings;
    settings.fastForward = c.fastForward;
    settings.frames = c.frames;
    int64_t count = 0;
    const bool more = FrameBatch::Turn(scene, 0.05f, settings, count);

    EXPECT_EQ(count, c.ran);
    EXPECT_EQ(ended, c.ran) << "every frame ends, drawn or not";
    EXPECT_EQ(drawn, 1) << "the turn draws its last frame only";
    EXPECT_EQ(more, c.more);
    ASSERT_EQ(steps.size(), static_cast<size_t>(c.ran));
    // A turn's frame lasts what the turn took; fast-forwarded frames one step of 30 a second.
    const bool fast = c.fastForward && c.framesPerDraw > 1;
    for (size_t i = 0; i < steps.size(); ++i)
      EXPECT_FLOAT_EQ(steps[i], fast ? 1.0f / 30 : 0.05f) << "frame " << i + 1;

    for (int id : {input, physics, present, end}) FrameLoop::Remove(id);
    Graphics::Stop();  // forgets the screenshot
  }
  Time::Reset();
}

TEST(FrameBatch, AFixedStepHoldsForEveryFrameOfTheTurn) {
  Time::Reset();
  Time::SetFramesPerDraw(3);
  Scene scene;
  std::vector<float> steps;
  const int input =
      FrameLoop::On(FrameLoop::Phase::Input, [&] { steps.push_back(Time::UnscaledDeltaTime()); });
  FrameBatch::Settings settings;
  settings.fixedDt = 0.02f;
  int64_t count = 0;
  FrameBatch::Turn(scene, 0.5f, settings, count);
  EXPECT_EQ(steps, (std::vector<float>{0.02f, 0.02f, 0.02f}));
  FrameLoop::Remove(input);
  Time::Reset();
}

}  // namespace
}  // namespace sp
