#pragma once
// The primary pointer of the play tests, fed by hand: each call queues one raw event that the
// next frame's input snapshot takes in (pixels from the bottom-left).

#include "platform/core/Vector.h"

namespace sp::testing_play::TestPointer {

// Hooks the input snapshot into the frame loop with nothing held (Stop unhooks it).
void Start();
void Stop();
void Reset();
void Down(Vector2 at);
void MoveTo(Vector2 at);
void Up(Vector2 at);

}  // namespace sp::testing_play::TestPointer
