#pragma once
// This frame's input: the primary pointer (the first finger, or the left mouse button) and
// the keys that went down. Positions are pixels from the bottom-left of the screen. The frame
// loop takes the snapshot at the start of each frame; every reader in the frame sees the same.
//
// (Declarations; the input room implements them over SDL events and the --input replay.)
//
// Index of this room:
//   Input.*           this frame's input, as the game asks for it
//   InputFeed.h       what sets the frame's input (the snapshot, tests)
//   InputSystem.*     the live state, the snapshot in the input phase and its listeners
//   InputState.*      the pointer and the keys as one frame sees them
//   InputEvent.h      one raw event before the snapshot
//   SdlInput.*        SDL's events turned into input events
//   InputScript.*, InputReplay.*, InputRecorder.*  the --input and --record files

#include <string_view>

#include "platform/core/Vector.h"

namespace sp::Input {

bool GetPointerDown();  // went down in this frame
bool GetPointer();      // held in this frame (the frame of the press included)
bool GetPointerUp();    // went up in this frame
Vector3 pointerPosition();
// A key that went down in this frame: "escape" (also the Android back key).
bool GetKeyDown(std::string_view key);

}  // namespace sp::Input
