// This frame's input as the snapshot (or a test) set it (see InputFeed.h), and nothing at all
// while a full-screen overlay has captured the input.
#include "platform/input/Input.h"

#include <algorithm>
#include <optional>

#include "platform/input/InputFeed.h"
#include "platform/input/InputSystem.h"

namespace sp::Input {

namespace {
struct State {
  std::optional<FrameState> fed;  // a frame set by hand; none: the live state
  FrameState liveCopy;            // what Frame() hands out for the live state
  bool captured = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool GetPointerDown() {
  if (S().captured) return false;
  return S().fed ? S().fed->pointerDown : InputSystem::Live().pointerDown();
}
bool GetPointer() {
  if (S().captured) return false;
  return S().fed ? S().fed->pointerHeld : InputSystem::Live().pointerHeld();
}
bool GetPointerUp() {
  if (S().captured) return false;
  return S().fed ? S().fed->pointerUp : InputSystem::Live().pointerUp();
}
Vector3 pointerPosition() {
  return S().fed ? S().fed->position : Vector3(InputSystem::Live().pointerPosition());
}

bool GetKeyDown(std::string_view key) {
  if (S().captured) return false;
  if (!S().fed) return InputSystem::Live().KeyDown(key);
  const auto& keys = S().fed->keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void SetFrame(const FrameState& state) {
  // An empty frame hands the input back to the live state (where nothing happens either unless
  // events arrive), so a test that clears its frame never shuts the live input off.
  const bool empty = !state.pointerDown && !state.pointerHeld && !state.pointerUp && state.keysDown.empty();
  if (empty)
    S().fed.reset();
  else
    S().fed = state;
}

const FrameState& Frame() {
  if (S().fed) return *S().fed;
  const InputState& live = InputSystem::Live();
  FrameState& f = S().liveCopy;
  f.pointerDown = live.pointerDown();
  f.pointerHeld = live.pointerHeld();
  f.pointerUp = live.pointerUp();
  f.position = Vector3(live.pointerPosition());
  f.keysDown.clear();
  return f;
}

void SetCaptured(bool captured) { S().captured = captured; }
bool Captured() { return S().captured; }

}  // namespace sp::Input
