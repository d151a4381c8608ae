/*
 * Feeds scripted pointer events to the live input system, so that a test can press, drag and
 * release without a device.
 */
#include "TestPointer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"

namespace sp::testing_play::TestPointer {

namespace {
void Queue(PointerEvent::Kind kind, Vector2 at) {
  InputSystem::Live().Queue(PointerEvent::Scripted(kind, at));
}
}  // namespace

void Start() {
  std::string error;
  // A failed start is recorded as a failure of the running test, with the system's own message.
  if (!InputSystem::Start({}, error)) ADD_FAILURE() << error;
  InputSystem::Live().Reset();
}
void Stop() { InputSystem::Stop(); }
void Reset() { InputSystem::Live().Reset(); }
void Down(Vector2 at) { Queue(PointerEvent::Kind::Down, at); }
void MoveTo(Vector2 at) { Queue(PointerEvent::Kind::Move, at); }
void Up(Vector2 at) { Queue(PointerEvent::Kind::Up, at); }

}  // namespace sp::testing_play::TestPointer
