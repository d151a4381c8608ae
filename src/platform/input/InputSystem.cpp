/*
 * Owns the single live input state and runs the input of a frame in a fixed order: due replay
 * events join the queued live ones, BeginFrame turns the queue into a snapshot, and the result
 * goes to the game's queries and the UI selection. A recorder, if asked for, listens to what
 * BeginFrame takes in.
 */
#include "platform/input/InputSystem.h"

#include "platform/app/FrameLoop.h"
#include "platform/core/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/ui/UISelection.h"

namespace sp::InputSystem {

namespace {
struct System {
  InputState state;
  InputReplay replay;
  InputRecorder recorder;
  uint64_t frame = 0;
  int hook = 0;
};
System& S() {
  static System s;
  return s;
}
}  // namespace

InputState& Live() { return S().state; }

bool Start(const Options& options, std::string& error) {
  // Drops the hook, recording and held pointer of an earlier run, so a repeated Start never takes
  // two snapshots a frame.
  Stop();
  System& s = S();
  if (!options.replayPath.empty()) {
    std::vector<ScriptEvent> events;
    if (!InputScript::Load(options.replayPath, events, error)) return false;
    s.replay = InputReplay(std::move(events));
  }
  if (!options.recordPath.empty()) {
    if (!s.recorder.Open(options.recordPath)) {
      error = options.recordPath + ": cannot be written";
      return false;
    }
    // Snapshot sets `frame` before BeginFrame calls this, so each event is written under the frame
    // that took it in.
    s.state.SetListener([](const InputState::Applied& a) { S().recorder.Write(S().frame, a); });
  }
  s.hook = FrameLoop::On(FrameLoop::Phase::Input, [] { Snapshot(Time::FrameCount()); });
  return true;
}

void Stop() {
  System& s = S();
  // 0 means no hook, so Stop also works before the first Start or twice in a row.
  if (s.hook) FrameLoop::Remove(s.hook);
  s.hook = 0;
  s.recorder.Close();
  s.state.SetListener(nullptr);
  s.state.Reset();
  s.replay = InputReplay();
  Input::SetFrame({});
  UISelection::SetPointerHeld(false);
}

void Feed(const PointerEvent& event) { S().state.Queue(event); }

void Snapshot(uint64_t frame) {
  System& s = S();
  s.frame = frame;
  s.replay.Feed(frame, s.state);
  s.state.BeginFrame();
  Input::FrameState f;
  f.pointerDown = s.state.pointerDown();
  f.pointerHeld = s.state.pointerHeld();
  f.pointerUp = s.state.pointerUp();
  f.position = Vector3(s.state.pointerPosition());
  f.keysDown = s.state.keys();
  Input::SetFrame(f);
  // The UI selection follows the press before any callback of the frame runs, so every reader
  // of this frame (and a full-screen overlay holding the input) sees the same selection.
  if (f.pointerDown) UISelection::Press(s.state.pointerPosition());
  UISelection::SetPointerHeld(f.pointerHeld);
}

}  // namespace sp::InputSystem
