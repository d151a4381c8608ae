// This frame's input as the snapshot (or a test) set it (see InputFeed.h), and nothing at all
// while a full-screen overlay has captured the input.
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/input/InputFeed.h"

namespace sp::Input {

namespace {
struct State {
  FrameState frame;
  bool captured = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool GetPointerDown() { return !S().captured && S().frame.pointerDown; }
bool GetPointer() { return !S().captured && S().frame.pointerHeld; }
bool GetPointerUp() { return !S().captured && S().frame.pointerUp; }
Vector3 pointerPosition() { return S().frame.position; }

bool GetKeyDown(std::string_view key) {
  if (S().captured) return false;
  const auto& keys = S().frame.keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void SetFrame(const FrameState& state) { S().frame = state; }
const FrameState& Frame() { return S().frame; }

void SetCaptured(bool captured) { S().captured = captured; }
bool Captured() { return S().captured; }

}  // namespace sp::Input
