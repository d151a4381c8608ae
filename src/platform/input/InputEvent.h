#pragma once
// One raw event of the pointer or the keyboard, before the frame's snapshot is taken. The live
// window, the --input replay and tests all feed the input state with these, so every source goes
// through the same rules.

#include <cstdint>
#include <string>

#include "platform/core/Vector.h"

namespace sp {

enum class PointerSource { Mouse, Touch, Script };

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;
  PointerSource source = PointerSource::Mouse;
  int64_t id = 0;    // the finger (touch); 0 for the mouse's left button and the script
  Vector2 position;  // pixels from the bottom-left of the drawable
  // Made up by the system from the other source (a mouse event that mirrors a finger, or the
  // reverse). The hints switch these off; should one slip through it is dropped, never counted.
  bool synthetic = false;

  // An event of the script source (a replayed file, the built-in player, a test's hand).
  static PointerEvent Scripted(Kind kind, Vector2 at) {
    PointerEvent e;
    e.kind = kind;
    e.source = PointerSource::Script;
    e.position = at;
    return e;
  }
};

}  // namespace sp
