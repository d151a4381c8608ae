#include "platform/render/Window.h"

// In the browser the page's frame clock is the swap interval: the frame driver runs the main
// loop on requestAnimationFrame and lets early refreshes pass to keep to the target frame rate.
// Handing SDL a swap interval would reach Emscripten's main-loop timing, and an interval of 0
// (no vertical sync, the game's own setting) turns it into setTimeout(0): hundreds of frames a
// second that drift from the display. So nothing is handed on.

namespace sp {

void Window::SetSwapInterval(int) {}

}  // namespace sp
