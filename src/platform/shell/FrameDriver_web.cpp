#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/core/Time.h"
#include "platform/shell/FrameDriver.h"

// The browser's frame clock calls Tick once per refresh of the display (60 or 120 times a second
// on most phones). The game keeps to its own target frame rate by letting early ticks pass. A
// headless run draws nothing and waits for no refresh: its turns follow each other at once.

namespace sp::FrameDriver {

namespace {

struct State {
  std::function<bool(float)> frame;
  std::function<void()> finish;
  double lastFrameMs = -1;  // when the last game frame began; negative before the first
  bool returned = false;    // the tab was hidden or shown since the last frame
  bool unpaced = false;
  int64_t frames = 0;  // made so far
  double busyMs = 0;   // spent inside the frames after the first
};
State& S() {
  static State s;
  return s;
}

// A tick a little early for the target still runs: display refreshes jitter by a millisecond
// or two, and a 60 Hz display must give 30 frames a second, not 20.
constexpr double kEarlyToleranceMs = 4.0;
// Unpaced frames run in turns of this long, between which the page handles its events.
constexpr double kUnpacedBudgetMs = 12.0;

// What the page can measure, in its own clock (milliseconds since the navigation began): when
// the first frame was made, and when the last one was, with the number of frames and the time
// spent making the frames after the first (what the code costs, without the page's gaps).
// The bodies are JavaScript, which clang-format would break ('===' into '== =').
// clang-format off
EM_JS(void, sp_first_frame_made, (), {
  window.slingparty = window.slingparty || {};
  window.slingparty.firstFrameMs = performance.now();
});
// The time each of the last frames counted, newest last (the page's tests read them).
EM_JS(void, sp_frame_made, (double seconds), {
  var record = window.slingparty.frameSeconds || (window.slingparty.frameSeconds = []);
  record.push(seconds);
  if (record.length > 64) record.shift();
  window.slingparty.framesMade = (window.slingparty.framesMade || 0) + 1;
});
EM_JS(void, sp_last_frame_made, (double frames, double busyMs), {
  window.slingparty = window.slingparty || {};
  window.slingparty.lastFrameMs = performance.now();
  window.slingparty.frames = frames;
  window.slingparty.busyMs = busyMs;
});
// clang-format on

// `busyMs`: how long the frame took to make.
void Made(float seconds, double busyMs) {
  State& s = S();
  if (s.frames++ == 0)
    sp_first_frame_made();
  else
    s.busyMs += busyMs;
  sp_frame_made(seconds);
}

void Stop() {
  State& s = S();
  sp_last_frame_made(static_cast<double>(s.frames), s.busyMs);
  emscripten_cancel_main_loop();
  auto finish = std::move(s.finish);
  s.frame = nullptr;
  if (finish) finish();
}

void TickUnpaced() {
  State& s = S();
  const double start = emscripten_get_now();
  double now = start;
  do {
    const double begin = now;
    const bool more = s.frame(1.0f / 30);
    now = emscripten_get_now();
    Made(1.0f / 30, now - begin);
    if (!more) return Stop();
  } while (now - start < kUnpacedBudgetMs);
}

void Tick() {
  State& s = S();
  if (s.unpaced) return TickUnpaced();
  const double now = emscripten_get_now();
  float seconds = 1.0f / 30;
  if (s.lastFrameMs >= 0 && !s.returned) {
    const int target = Time::TargetFrameRate();
    const double elapsed = now - s.lastFrameMs;
    if (target > 0 && elapsed + kEarlyToleranceMs < 1000.0 / target) return;
    seconds = std::clamp(static_cast<float>(elapsed / 1000.0), 1e-4f, kLongestFrame);
  } else if (s.returned) {
    seconds = Time::TargetFrameRate() > 0 ? 1.0f / Time::TargetFrameRate() : 1.0f / 60;
  }
  s.lastFrameMs = now;
  s.returned = false;
  const bool more = s.frame(seconds);
  Made(seconds, emscripten_get_now() - now);
  if (!more) Stop();
}

// Hidden or shown again: the next frame, whenever the browser gives it, counts one frame. (A
// browser may resume its frames a moment before it says the tab is shown.)
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
  S().returned = true;
  return EM_FALSE;
}

}  // namespace

void Run(std::function<bool(float seconds)> frame, std::function<void()> finish, bool unpaced) {
  State& s = S();
  s.frame = std::move(frame);
  s.finish = std::move(finish);
  s.unpaced = unpaced;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  // 0: on the display's refresh (requestAnimationFrame). Do not simulate an endless loop: the
  // caller's set-up has put everything the frames use where it outlives this call.
  emscripten_set_main_loop(Tick, 0, EM_FALSE);
  if (unpaced)
    // Nothing is drawn, so nothing waits for a refresh: the next turn comes as soon as the page
    // has handled what came in meanwhile (a message the page posts to itself).
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  else
    // On every refresh, whatever was set before: Tick keeps to the target frame rate itself.
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

}  // namespace sp::FrameDriver
