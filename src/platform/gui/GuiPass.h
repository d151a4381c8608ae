#pragma once
// The immediate-mode GUI pass. What the GUI calls draw is recorded as a list of commands for the
// frame (headless runs keep just the list, which tests read); a windowed run draws the list with
// Dear ImGui after the UI.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/TextForm.h"

namespace sp {

struct GuiCommand {
  enum class Kind { Box, Label };
  Kind kind = Kind::Label;
  Rect rect;  // screen pixels from the top-left, y down
  std::string text;
  int fontSize = 0;  // pixels
  Color color;       // of the text
};

namespace GuiPass {

// The commands recorded in the current frame (of the engine clock), in call order. A new frame
// starts an empty list at its first command.
const std::vector<GuiCommand>& Commands();
// Starts the list afresh now (callers that run GUI code outside the frame loop).
void BeginFrame();

// Used by the GUI calls.
void Record(GuiCommand command);

// Hooks the drawing of each frame's commands into the frame loop's GUI phase (windowed runs,
// with a current GL ES 3.0 context); returns the hook's id.
int Install();
// Draws the current commands now, for a screen of the given size.
void Draw(int screenWidth, int screenHeight);
// Frees the GUI's GL objects and its ImGui context; call while the GL context is current.
void Shutdown();

}  // namespace GuiPass
}  // namespace sp

SP_ENUM_NAMES(sp::GuiCommand::Kind, "Box", "Label");
