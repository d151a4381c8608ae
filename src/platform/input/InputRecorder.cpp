#include "platform/input/InputRecorder.h"

#include "platform/input/InputScript.h"

namespace sp {

bool InputRecorder::Open(const std::string& path) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return false;
  out_ << "# slingparty input: <frame> down|move|up <x> <y> | <frame> key <name>\n";
  out_.flush();
  return true;
}

void InputRecorder::Write(uint64_t frame, const InputState::Applied& a) {
  if (!out_.is_open()) return;
  ScriptEvent e;
  e.frame = frame;
  e.position = a.position;
  switch (a.kind) {
    case InputState::Applied::Kind::Down:
      e.kind = ScriptEvent::Kind::Down;
      break;
    case InputState::Applied::Kind::Move:
      e.kind = ScriptEvent::Kind::Move;
      break;
    case InputState::Applied::Kind::Up:
      e.kind = ScriptEvent::Kind::Up;
      break;
    case InputState::Applied::Kind::Key:
      if (!InputScript::KnownKey(a.key)) return;  // the script has no name for it
      e.kind = ScriptEvent::Kind::Key;
      e.key = a.key;
      break;
  }
  out_ << InputScript::Format(e) << '\n';
  out_.flush();
}

void InputRecorder::Close() {
  if (out_.is_open()) out_.close();
}

}  // namespace sp
