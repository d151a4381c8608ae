#pragma once
// The immediate-mode GUI of the debug overlay: a box, a layout area and styled labels, drawn
// after the UI in the GUI pass (the OnGUI callbacks). Rectangles here are in pixels from the
// TOP-left corner of the screen, as immediate-mode GUIs count them.
//
// Every call is also recorded, so that a headless run (and a test) can read what the pass
// would draw. The recording holds the calls of the current frame: the first call of a new
// frame starts it afresh. Main thread only.
//
// Index of this room:
//   Gui.*             this immediate-mode GUI: boxes, areas and labels of the debug overlay
//   GuiPass.*         the pass that records the frame's GUI calls and draws them
//   GuiRenderer.*     the record drawn through Dear ImGui
//   GuiFont.*         the overlay's font atlas from the UI's faces

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/TextForm.h"

namespace sp {

struct GuiRect {
  float x = 0, y = 0;  // the top-left corner, pixels from the top-left of the screen
  float width = 0, height = 0;
  bool operator==(const GuiRect&) const = default;
};

struct GuiStyle {
  int fontSize = 0;  // pixels; 0 for the GUI's default size
  Color textColor = Color::White();
};

namespace Gui {

constexpr int kDefaultFontSize = 16;

// A box with a dark background and `text` centred in it ("" for none).
void Box(const GuiRect& rect, std::string_view text);
// Labels after BeginArea are laid out inside `rect`, from its top, one under the other.
// Areas nest; each EndArea closes the latest.
void BeginArea(const GuiRect& rect);
void EndArea();
// One line of text in the current area (the whole screen outside any area). Its height is
// the line height of its font size (LineHeight).
void Label(std::string_view text, const GuiStyle& style = {});
// Pixels of one laid-out line at a font size: 9/8 of it, rounded (32 → 36).
float LineHeight(int fontSize);

struct Command {
  enum class Kind { Box, BeginArea, EndArea, Label };
  Kind kind = Kind::Box;
  GuiRect rect;  // for a label, the rectangle the layout gave it
  std::string text;
  int fontSize = 0;  // labels: the size used (the default when the style said 0)
  Color color = Color::White();
};

// What the current frame has drawn so far, in order.
const std::vector<Command>& Recorded();
// Forgets the recording and any open area (tests, and the start of each GUI pass).
void Clear();

}  // namespace Gui
}  // namespace sp

SP_ENUM_NAMES(sp::Gui::Command::Kind, "Box", "BeginArea", "EndArea", "Label");
