#pragma once
// What feeds this frame's input (the queries of Input.h): the frame loop's snapshot, a test
// that plays the pointer by hand, and the capture by a full-screen overlay.
//
// While the input is captured (an ad owns the screen) the game's queries answer "nothing
// happened"; the UI selection still follows presses, so the overlay's own buttons work.

#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace sp::Input {

struct FrameState {
  bool pointerDown = false;           // went down in this frame
  bool pointerHeld = false;           // down during this frame (the frame of the press included)
  bool pointerUp = false;             // went up in this frame
  Vector3 position;                   // pixels from the bottom-left; where the pointer is, or was last
  std::vector<std::string> keysDown;  // keys that went down in this frame ("escape")
};

// Replaces the state of the frame.
void SetFrame(const FrameState& state);
const FrameState& Frame();

void SetCaptured(bool captured);
bool Captured();

}  // namespace sp::Input
