#include "platform/gui/GUI.h"

#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiPass.h"

namespace sp {

namespace {

struct Area {
  Rect rect;            // screen pixels from the top-left
  float cursorY;        // where the next control goes
  bool screen = false;  // the implicit area of the whole screen, outside any BeginArea
};

struct LayoutState {
  uint64_t frame = 0;
  std::vector<Area> areas;
};

LayoutState& L() {
  static LayoutState s;
  return s;
}

// Areas left open by a previous frame's OnGUI are dropped, so one mistake does not skew every
// later frame.
std::vector<Area>& Areas() {
  LayoutState& s = L();
  if (s.frame != Time::FrameCount()) {
    s.frame = Time::FrameCount();
    s.areas.clear();
  }
  return s.areas;
}

Area& CurrentArea() {
  auto& areas = Areas();
  if (areas.empty()) {
    // Outside any area, controls stack down the whole screen.
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    areas.push_back({Rect{0, 0, w, h}, 0, true});
  }
  return areas.back();
}

constexpr Color kBoxTextColor(1, 1, 1, 1);

}  // namespace

namespace GUI {

void Box(const Rect& rect, std::string_view text) {
  GuiPass::Record(
      {GuiCommand::Kind::Box, rect, std::string(text), GUIStyle::kDefaultFontSize, kBoxTextColor});
}

void Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  GuiPass::Record(
      {GuiCommand::Kind::Label, rect, std::string(text), style.resolvedFontSize(), style.textColor});
}

}  // namespace GUI

namespace GUILayout {

void BeginArea(const Rect& rect) {
  auto& areas = Areas();
  Rect r = rect;
  if (!areas.empty() && !areas.back().screen) {
    r.x += areas.back().rect.x;
    r.y += areas.back().rect.y;
  }
  areas.push_back({r, r.y, false});
}

void EndArea() {
  auto& areas = Areas();
  if (areas.empty() || areas.back().screen) {
    Log::Error("GUILayout.EndArea without a BeginArea");
    return;
  }
  areas.pop_back();
}

void Label(std::string_view text, const GUIStyle& style) {
  Area& a = CurrentArea();
  float h = style.lineHeight();
  Rect r{a.rect.x, a.cursorY, a.rect.width, h};
  a.cursorY += h;
  GuiPass::Record({GuiCommand::Kind::Label, r, std::string(text), style.resolvedFontSize(), style.textColor});
}

}  // namespace GUILayout
}  // namespace sp
