#pragma once
// SDL's events turned into input-state events. Engine-internal (the window uses it).

union SDL_Event;

namespace sp {

class InputState;

namespace SdlInput {

// Switches off SDL's synthetic touch-to-mouse and mouse-to-touch events so that no tap counts
// twice. Call before SDL_Init.
void ApplyHints();

// The size of the window in SDL's window coordinates and of its drawable in pixels: mouse
// positions arrive in the first and are reported in the second (high-DPI screens differ).
struct Surface {
  int windowWidth = 1, windowHeight = 1;
  int drawableWidth = 1, drawableHeight = 1;
};

// Queues what `e` means for input on `state`; true when it was a pointer or key event.
bool Translate(const SDL_Event& e, const Surface& surface, InputState& state);

}  // namespace SdlInput
}  // namespace sp
