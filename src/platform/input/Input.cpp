// This frame's input: the live snapshot of the input system (window events and the --input
// replay), or the frame a test sets by hand (see InputFeed.h); while a full-screen overlay has
// captured the input, the game's queries see nothing.
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/input/InputFeed.h"
#include "platform/input/InputSystem.h"

namespace sp::Input {

namespace {
struct State {
  FrameState frame;
  bool fed = false;  // a frame was set by hand: its position wins over the live one
  bool captured = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

// Nothing feeds both at once: the live state stays idle in a run driven by SetFrame, and the
// set frame stays empty in a live run.
bool GetPointerDown() {
  return !S().captured && (S().frame.pointerDown || InputSystem::Live().pointerDown());
}
bool GetPointer() { return !S().captured && (S().frame.pointerHeld || InputSystem::Live().pointerHeld()); }
bool GetPointerUp() { return !S().captured && (S().frame.pointerUp || InputSystem::Live().pointerUp()); }
Vector3 pointerPosition() {
  return S().fed ? S().frame.position : Vector3(InputSystem::Live().pointerPosition());
}

bool GetKeyDown(std::string_view key) {
  if (S().captured) return false;
  const auto& keys = S().frame.keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end() || InputSystem::Live().KeyDown(key);
}

void SetFrame(const FrameState& state) {
  S().frame = state;
  S().fed = true;
}
const FrameState& Frame() { return S().frame; }

void SetCaptured(bool captured) { S().captured = captured; }
bool Captured() { return S().captured; }

}  // namespace sp::Input
