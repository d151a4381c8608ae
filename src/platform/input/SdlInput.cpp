/*
 * Translates SDL mouse, touch and key events into the input state's own events, with positions
 * turned into drawable pixels counted from the bottom-left. Nothing is decided here about which
 * pointer counts: events are only queued and the state applies its rules later.
 */
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <string>

#include "platform/input/InputState.h"

namespace sp::SdlInput {

void ApplyHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's back key arrives as a key (AC_BACK) instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

namespace {

// SDL counts y from the top, hence the flip. With a 400x300 window and an 800x600 drawable, (100,
// 50) becomes (200, 500). A window size of 0 is taken as 1 to avoid dividing by zero.
Vector2 FromWindow(const Surface& s, float x, float y) {
  float sx = static_cast<float>(s.drawableWidth) / static_cast<float>(s.windowWidth > 0 ? s.windowWidth : 1);
  float sy =
      static_cast<float>(s.drawableHeight) / static_cast<float>(s.windowHeight > 0 ? s.windowHeight : 1);
  return {x * sx, static_cast<float>(s.drawableHeight) - y * sy};
}

// Touch positions arrive as fractions of the window, 0 to 1, so the window size is not needed.
Vector2 FromNormalised(const Surface& s, float x, float y) {
  return {x * static_cast<float>(s.drawableWidth), (1.0f - y) * static_cast<float>(s.drawableHeight)};
}

// Lower case matches the names used by scripts and queries: SDL's "Space" becomes "space". The
// back key shares the name "escape".
std::string KeyName(SDL_Keycode k) {
  if (k == SDLK_AC_BACK) return "escape";
  std::string name = SDL_GetKeyName(k);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

bool Translate(const SDL_Event& e, const Surface& s, InputState& state) {
  PointerEvent p;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Other buttons count as handled although they queue nothing.
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      p.kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
      p.source = PointerSource::Mouse;
      p.position = FromWindow(s, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // SDL marks a mouse event made from a finger with this id; Queue drops such events.
      p.synthetic = e.button.which == SDL_TOUCH_MOUSEID;
      state.Queue(p);
      return true;
    case SDL_MOUSEMOTION:
      p.kind = PointerEvent::Kind::Move;
      p.source = PointerSource::Mouse;
      p.position = FromWindow(s, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      p.synthetic = e.motion.which == SDL_TOUCH_MOUSEID;
      state.Queue(p);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      p.kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
               : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                        : PointerEvent::Kind::Move;
      p.source = PointerSource::Touch;
      p.id = static_cast<int64_t>(e.tfinger.fingerId);
      p.position = FromNormalised(s, e.tfinger.x, e.tfinger.y);
      p.synthetic = e.tfinger.touchId == SDL_MOUSE_TOUCHID;
      state.Queue(p);
      return true;
    case SDL_KEYDOWN:
      if (!e.key.repeat) state.QueueKey(KeyName(e.key.keysym.sym));
      return true;
    default:
      return false;
  }
}

}  // namespace sp::SdlInput
