#pragma once
// The primary pointer (the first finger, or the left mouse button) and the keys, as one frame
// sees them. Positions are pixels from the bottom-left of the screen. The frame loop's input
// snapshot sets the frame's state once, before any callback runs; tests set it by hand.
//
// While the input is captured (a full-screen overlay such as an ad owns the screen) the game's
// queries answer "nothing happened"; the UI selection still follows presses, so the overlay's
// own buttons keep working.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"

namespace sp::Input {

struct FrameState {
  bool pointerDown = false;           // went down in this frame
  bool pointerHeld = false;           // down during this frame
  bool pointerUp = false;             // went up in this frame
  Vector2 position;                   // where the pointer is (or was last)
  std::vector<std::string> keysDown;  // keys that went down in this frame ("escape")
};

bool GetPointerDown();
bool GetPointer();
bool GetPointerUp();
Vector2 PointerPosition();
bool GetKeyDown(std::string_view name);

void SetCaptured(bool captured);
bool Captured();

// Replaces the state of the frame.
void SetFrame(const FrameState& state);
const FrameState& Frame();

}  // namespace sp::Input
