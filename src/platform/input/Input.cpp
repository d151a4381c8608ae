#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace sp::Input {

bool GetPointerDown() { return InputSystem::Live().pointerDown(); }
bool GetPointer() { return InputSystem::Live().pointerHeld(); }
bool GetPointerUp() { return InputSystem::Live().pointerUp(); }
Vector3 pointerPosition() { return Vector3(InputSystem::Live().pointerPosition()); }
bool GetKeyDown(std::string_view key) { return InputSystem::Live().KeyDown(key); }

}  // namespace sp::Input
