#pragma once
// Who drives the frames. On the desktop the program loops by itself; in the browser the page
// calls one frame function for each of its animation frames, and the program must return to
// it between frames. The runner hands its frame body to Run and does not care which it is.
// Main thread only.

#include <functional>

namespace sp::FrameDriver {

// Calls `frame(seconds)` once a frame, `seconds` being the wall time since the previous frame
// began (1/30 for the first), until it returns false; then calls `finish` once. On the desktop
// Run returns after `finish`. In the browser it returns at once and the page goes on calling;
// `finish` runs after the last frame. A tab that is hidden gets no frames, and the first frame
// after its return counts one frame of time, not the time it was away.
// `unpaced` frames (headless runs, which draw nothing) follow each other as fast as they are
// made: in the browser, in turns of a few milliseconds that leave the page its events between.
void Run(std::function<bool(float seconds)> frame, std::function<void()> finish, bool unpaced = false);

// The longest frame time handed to a frame: a stall never turns into one huge step.
inline constexpr float kLongestFrame = 0.1f;

}  // namespace sp::FrameDriver
