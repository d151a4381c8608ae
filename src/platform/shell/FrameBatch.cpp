#include "platform/shell/FrameBatch.h"

#include "platform/app/App.h"
#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FrameLoop.h"

namespace sp::FrameBatch {

bool Turn(Scene& scene, float seconds, const Settings& settings, int64_t& count) {
  auto more = [&] { return !App::QuitRequested() && (!settings.frames || count < *settings.frames); };
  for (int run = 1;; ++run) {
    // A turn's frame lasts what the turn took; fast-forwarded frames each last one step of the
    // game's frame rate.
    const bool fast = settings.fastForward && (run > 1 || Time::FramesPerDraw() > 1);
    const int rate = Time::TargetFrameRate();
    const float step = settings.fixedDt ? *settings.fixedDt : !fast ? seconds : 1.0f / (rate > 0 ? rate : 30);
    ++count;
    const bool drawn = FrameLoop::RunFrame(scene, step, [&] {
      return !settings.fastForward || run >= Time::FramesPerDraw() || !more() ||
             Graphics::ScreenshotDue(Time::FrameCount());
    });
    if (drawn) return more();
  }
}

}  // namespace sp::FrameBatch
