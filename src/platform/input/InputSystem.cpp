/*
 * Carries input through each frame: replay events join whatever Feed or the window has queued,
 * BeginFrame turns the queue into a snapshot, and the result goes to Input::SetFrame and then to
 * the listeners. State, replay, recorder and hook share one static System; Start begins with Stop,
 * so a new run inherits no held pointer, hook or recording. The listeners are kept apart and
 * survive Stop.
 */
#include "platform/input/InputSystem.h"

#include <utility>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/scene/FrameLoop.h"

namespace sp::InputSystem {

namespace {
struct System {
  InputState state;
  InputReplay replay;
  InputRecorder recorder;
  uint64_t frame = 0;
  // What FrameLoop::On returned; 0 means the snapshot is not hooked, so Stop can run before any
  // Start or twice in a row.
  int hook = 0;
};
System& S() {
  static System s;
  return s;
}
// Apart from the system, so that a room may add its listener while the program starts up.
std::vector<std::function<void(const Input::FrameState&)>>& Listeners() {
  static std::vector<std::function<void(const Input::FrameState&)>> listeners;
  return listeners;
}
void Tell(const Input::FrameState& f) {
  for (const auto& listener : Listeners()) listener(f);
}
}  // namespace

InputState& Live() { return S().state; }

bool Start(const Options& options, std::string& error) {
  Stop();
  System& s = S();
  if (!options.replayPath.empty()) {
    std::vector<ScriptEvent> events;
    if (!InputScript::Load(options.replayPath, events, error)) return false;
    s.replay = InputReplay(std::move(events));
  }
  if (!options.recordPath.empty()) {
    if (std::string why; !s.recorder.Open(options.recordPath, &why)) {
      error = options.recordPath + ": cannot be written" + (why.empty() ? "" : ": " + why);
      return false;
    }
    s.state.SetListener([](const InputState::Applied& a) { S().recorder.Write(S().frame, a); });
  }
  s.hook = FrameLoop::On(FrameLoop::Phase::Input, [] { Snapshot(Time::FrameCount()); });
  return true;
}

void Stop() {
  System& s = S();
  if (s.hook) FrameLoop::Remove(s.hook);
  s.hook = 0;
  s.recorder.Close();
  s.state.SetListener(nullptr);
  s.state.Reset();
  s.replay = InputReplay();
  Input::SetFrame({});
  Tell({});
}

void OnSnapshot(std::function<void(const Input::FrameState& frame)> listener) {
  Listeners().push_back(std::move(listener));
}

void Feed(const PointerEvent& event) { S().state.Queue(event); }

void Snapshot(uint64_t frame) {
  System& s = S();
  // Set before BeginFrame, because the recorder's listener runs inside it and stamps each line
  // with this number.
  s.frame = frame;
  s.replay.Feed(frame, s.state);
  s.state.BeginFrame();
  Input::FrameState f;
  f.pointerDown = s.state.pointerDown();
  f.pointerHeld = s.state.pointerHeld();
  f.pointerUp = s.state.pointerUp();
  f.position = Vector3(s.state.pointerPosition());
  f.keysDown = s.state.keys();
  // SetFrame comes before Tell, so a listener that asks the queries of Input.h already gets this
  // frame's answers.
  Input::SetFrame(f);
  Tell(f);
}

}  // namespace sp::InputSystem
