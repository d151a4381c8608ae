#include <SDL2/SDL.h>

#include "platform/render/Window.h"

namespace sp {

void Window::SetSwapInterval(int interval) {
  if (!window_) return;
  // Not every driver can wait for more than one refresh; fall back to one.
  if (SDL_GL_SetSwapInterval(interval) != 0 && interval > 1) SDL_GL_SetSwapInterval(1);
}

}  // namespace sp
