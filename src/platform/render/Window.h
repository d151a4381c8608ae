#pragma once
// The game's window and its OpenGL ES 3.0 context, on SDL2. Portrait 540×960 by default on the
// desktop, resizable, high-DPI aware: the size that counts is the drawable's, in pixels, read
// again after every resize and handed to Screen. The app counts as in the background while the
// window is minimised or the system has sent it to the background; nothing is drawn then.
//
// With SDL_VIDEODRIVER=offscreen the same code draws with Mesa's software GLES and no display.
// SDL also falls back on that driver by itself on a machine without a display; a window that
// needs a display (needsDisplay) is refused then rather than drawn for nobody.
// Engine-internal: one window per process, used from the main thread.

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace sp {

class InputState;

class Window {
 public:
  struct Options {
    int width = 540, height = 960;  // window size in SDL's window units
    std::string title = "slingparty";
    bool hidden = false;  // tests and offscreen runs
    bool resizable = true;
    bool fullscreen = false;  // phones
    // A window the player must see: when nobody chose SDL's video driver and SDL lands on one of
    // its stand-ins for a display ("offscreen", "dummy"), there is no display and Open fails.
    bool needsDisplay = false;
  };

  Window() = default;
  ~Window() { Close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its GL context current. False with one line in `error` when SDL or
  // the GL cannot give what is needed.
  bool Open(const Options& options, std::string& error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Handles every pending event: pointer and keys go to `input`, resizes update the drawable
  // size (and Screen), background changes are noted. Returns false once a quit was asked.
  bool PumpEvents(InputState& input);
  bool quitRequested() const { return quit_; }
  bool inBackground() const { return minimised_ || backgrounded_; }

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Re-reads the drawable size (PumpEvents does it after every resize).
  void RefreshSize();
  // Asks for a new window size in window units; the drawable size follows with the resize event.
  void SetSize(int width, int height);

  // Refreshes of the display to wait for at each swap (0: none). The browser's twin
  // (WindowSwap_web.cpp) leaves the page's frame clock alone.
  void SetSwapInterval(int interval);
  void Swap();

  // For the immediate-mode GUI pass: the native handles, and every SDL event before the game
  // sees it.
  SDL_Window* native() const { return window_; }
  void* glContext() const { return context_; }
  using EventListener = std::function<void(const SDL_Event&)>;
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  bool minimised_ = false, backgrounded_ = false, quit_ = false;
  std::vector<std::pair<int, EventListener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace sp
