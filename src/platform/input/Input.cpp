#include "platform/input/Input.h"

#include <algorithm>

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
Vector2 PointerPosition() { return S().frame.position; }

bool GetKeyDown(std::string_view name) {
  if (S().captured) return false;
  const auto& keys = S().frame.keysDown;
  return std::find(keys.begin(), keys.end(), name) != keys.end();
}

void SetCaptured(bool captured) { S().captured = captured; }
bool Captured() { return S().captured; }

void SetFrame(const FrameState& state) { S().frame = state; }
const FrameState& Frame() { return S().frame; }

}  // namespace sp::Input
