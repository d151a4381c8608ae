#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/app/Screen.h"
#include "platform/input/InputState.h"
#include "platform/input/SdlInput.h"
#include "platform/render/HeldStderr.h"

namespace sp {

namespace {

// Whether the user chose SDL's video driver (SDL_VIDEODRIVER in the environment, or the hint).
bool DriverChosen() {
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver && *driver;
}

// SDL's drivers that stand in for a display: they make windows that nobody sees.
bool IsStandIn(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL landed on a stand-in that nobody asked for: the machine has no display.
bool NoDisplayFound() { return !DriverChosen() && IsStandIn(SDL_GetCurrentVideoDriver()); }

// The GL library is loaded once and kept until the process ends. Unloading Mesa's driver when a
// window closes leaves its option cache unreachable, which the leak checker of the test builds
// reports as a leak of ours; keeping it loaded costs nothing.
bool LoadVideoOnce(std::string& error) {
  static bool loaded = false;
  if (loaded) return true;
  SdlInput::ApplyHints();
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  HeldStderr probe;  // the complaints of the drivers tried on the way
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("the video system cannot start: ") + SDL_GetError();
    return false;
  }
  // On a machine without a display every driver but the stand-ins fails, and what those failures
  // printed says nothing to a player; with a display they are worth seeing.
  if (NoDisplayFound()) probe.Drop();
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    error = std::string("OpenGL ES cannot be loaded: ") + SDL_GetError();
    return false;
  }
  loaded = true;
  return true;
}

}  // namespace

bool Window::Open(const Options& o, std::string& error) {
  Close();
  if (!LoadVideoOnce(error)) return false;
  if (o.needsDisplay && NoDisplayFound()) {
    error =
        std::string("SDL found none and offers only its '") + SDL_GetCurrentVideoDriver() + "' video driver";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn into a target of our own
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, flags);
  if (!window_) {
    error = std::string("the window cannot be made: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  minimised_ = backgrounded_ = quit_ = false;
  RefreshSize();
  return true;
}

void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void Window::RefreshSize() {
  if (!window_) return;
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  Screen::SetSize(drawableWidth_, drawableHeight_);
}

void Window::SetSize(int width, int height) {
  if (window_) SDL_SetWindowSize(window_, width, height);
}

bool Window::PumpEvents(InputState& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (auto& [id, listener] : listeners_) listener(e);
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        backgrounded_ = true;
        input.Reset();  // a finger held while leaving is not held on return
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        backgrounded_ = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            RefreshSize();
            break;
          default:
            break;
        }
        break;
      default: {
        SdlInput::Surface s;
        SDL_GetWindowSize(window_, &s.windowWidth, &s.windowHeight);
        s.drawableWidth = drawableWidth_;
        s.drawableHeight = drawableHeight_;
        SdlInput::Translate(e, s, input);
      }
    }
  }
  return !quit_;
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

int Window::AddEventListener(EventListener listener) {
  listeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace sp
