// The template loader on arbitrary text, parsed and then built as an instantiation builds it
// (templates it includes come from the game's assets): a broken file is a ContentError naming it,
// never a crash, a hang, a build that runs out of memory or another exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content/Content.h"
#include "platform/core/ContentError.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"

// The game's layer names, so that stage templates name known layers.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::Physics::LoadSettings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // A scene of its own for each input: whatever was built goes with it.
  sp::Scene scene;
  try {
    sp::Content::BuildText(text, "Fuzz/Template.json", scene);
  } catch (const sp::ContentError&) {
    // The expected answer to a broken template.
  }
  return 0;
}
