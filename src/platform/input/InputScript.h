#pragma once
// The text form of recorded input, read by --input and written by --record. One event a line:
//   <frame> down <x> <y>
//   <frame> move <x> <y>
//   <frame> up <x> <y>
//   <frame> key <name>        (escape, space, return, tab, backspace, up, down, left, right, a-z, 0-9)
// '#' starts a comment that runs to the end of the line; blank lines are skipped. Positions are
// pixels from the bottom-left. An event of frame N takes effect in the input snapshot of frame N
// (the first frame is 1; frame 0 counts as the first).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"

namespace sp {

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key };
  uint64_t frame = 0;
  Kind kind = Kind::Move;
  Vector2 position;
  std::string key;
  bool operator==(const ScriptEvent&) const = default;
};

namespace InputScript {

// Parses a whole file. On success returns true with the events ordered by frame (events of one
// frame keep their order in the file). On failure returns false and sets `error` to one line:
// "<where>:<line>: <what is wrong>".
bool Parse(std::string_view text, std::string_view where, std::vector<ScriptEvent>& events,
           std::string& error);
// The largest input file taken: an hour of play with a move in every frame is under 3 MB.
inline constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;
// Reads and parses a file; a file that cannot be read, that is not a regular file (a folder, a
// device, a FIFO) or that is larger than kMaxFileBytes is an error of the same form.
bool Load(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);
// The line for one event, without the line end ("12 down 270 480").
std::string Format(const ScriptEvent& e);
// Whether `name` is a key the game knows by name.
bool KnownKey(std::string_view name);

}  // namespace InputScript
}  // namespace sp
