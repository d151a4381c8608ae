// The template loader on arbitrary text: a broken file is a ContentError naming it, never a
// crash, a hang or another exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content/Content.h"
#include "platform/core/ContentError.h"
#include "platform/physics/Physics.h"

// The game's layer names, so that stage templates name known layers.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::Physics::LoadSettings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    sp::Content::ParseText(text, "Fuzz/Template.json");
  } catch (const sp::ContentError&) {
    // The expected answer to a broken template.
  }
  return 0;
}
