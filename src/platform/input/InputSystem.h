#pragma once
// The engine side of input: the one live input state, and its place in the frame. Start hooks
// the snapshot into the input phase of the frame loop, which hands the frame's state to the
// queries of Input.h (Input::SetFrame); the window feeds live events between frames; an --input
// script and a --record file go through the same state.

#include <functional>
#include <string>

#include "platform/input/InputFeed.h"
#include "platform/input/InputState.h"

namespace sp::InputSystem {

struct Options {
  std::string replayPath;  // --input: events to play, empty for none
  std::string recordPath;  // --record: where to write what was taken in, empty for none
};

// The live state that the window and the replay feed.
InputState& Live();

// Loads the replay (if any), opens the recording (if any) and hooks the snapshot into the frame
// loop. On a bad script or an unwritable record file returns false with one error line.
bool Start(const Options& options, std::string& error);
// Unhooks, closes the recording and forgets the state.
void Stop();

// A pointer event from a built-in player (--autoplay): queued on the live state like the
// window's events, so the next snapshot takes it in by the same rules and a --record file
// writes it down with them.
void Feed(const PointerEvent& event);

// Work that follows every snapshot, still in the input phase and before any callback of the
// frame: the UI takes its presses here, so that every reader of the frame sees the same
// selection. Stop hands the listeners an empty frame (nothing held). Runs in the order added.
void OnSnapshot(std::function<void(const Input::FrameState& frame)> listener);

// Takes this frame's snapshot: queues the replay's events of `frame`, then BeginFrame, and
// hands the result to Input::SetFrame and to the OnSnapshot listeners. Start's hook calls it with the frame
// count; tests that run frames by hand may call it themselves.
void Snapshot(uint64_t frame);

}  // namespace sp::InputSystem
