#pragma once
// The immediate-mode GUI for the debug overlay, called from components' OnGUI. Rectangles are in
// screen pixels from the top-left corner (y down). Every call records what it draws (see
// GuiPass), headless or not; a windowed run then draws the records through Dear ImGui.

#include <string_view>

#include "platform/core/Rect.h"
#include "platform/gui/GUIStyle.h"

namespace sp {

namespace GUI {

// A box over `rect`: a dark, half-transparent panel with `text` centred along its top edge.
void Box(const Rect& rect, std::string_view text);
// A label at a fixed rectangle.
void Label(const Rect& rect, std::string_view text, const GUIStyle& style = {});

}  // namespace GUI

namespace GUILayout {

// Starts laying controls out from the top of `rect`; areas nest (the inner rectangle is then
// relative to the outer area). Every BeginArea needs its EndArea in the same OnGUI.
void BeginArea(const Rect& rect);
void EndArea();
// A label of one line, the width of the current area (the screen outside any area), below the
// previous control.
void Label(std::string_view text, const GUIStyle& style = {});

}  // namespace GUILayout
}  // namespace sp
