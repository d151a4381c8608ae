// The input file on arbitrary text. A script that parses comes back event for event when it is
// written out with Format and read again; one that does not gives one line naming its place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace Script = sp::InputScript;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<sp::ScriptEvent> events;
  std::string error;
  if (!Script::Parse(text, "fuzz.txt", events, error)) {
    if (!events.empty() || error.rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  if (!error.empty()) std::abort();
  for (size_t i = 1; i < events.size(); ++i)
    if (events[i - 1].frame > events[i].frame) std::abort();

  std::string written;
  for (const auto& e : events) written += Script::Format(e) + "\n";
  std::vector<sp::ScriptEvent> again;
  if (!Script::Parse(written, "written.txt", again, error) || again != events) std::abort();
  return 0;
}
