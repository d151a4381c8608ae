/*
 * Turns immediate-mode calls into a list of commands with finished screen rectangles, which
 * Recorded hands out. All calls share one static state, and each except Clear reaches it through
 * Fresh, which empties it when the frame count has changed. Labels take their place from the
 * innermost open area and move its cursor down.
 */
#include "platform/gui/Gui.h"

#include <cmath>
#include <cstdint>

#include "platform/app/Screen.h"
#include "platform/core/Time.h"

namespace sp::Gui {

namespace {

struct Area {
  GuiRect rect;
  float cursor = 0;  // pixels below the area's top where the next label goes
};

struct State {
  std::vector<Command> recorded;
  std::vector<Area> areas;
  // Kept apart from the stack, so that an empty `areas` still means that no BeginArea is open.
  Area screen;
  uint64_t frame = 0;
};

State& S() {
  static State s;
  return s;
}

// A new frame starts a new recording, so it never grows over a run.
State& Fresh() {
  State& s = S();
  if (s.frame != Time::FrameCount()) {
    s.frame = Time::FrameCount();
    s.recorded.clear();
    s.areas.clear();
    s.screen = {};
  }
  return s;
}

Area& CurrentArea(State& s) {
  if (!s.areas.empty()) return s.areas.back();
  // The size is read again on each call, while the cursor stays, so labels keep stacking.
  s.screen.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return s.screen;
}

}  // namespace

float LineHeight(int fontSize) { return std::round(static_cast<float>(fontSize) * 9.0f / 8.0f); }

void Box(const GuiRect& rect, std::string_view text) {
  State& s = Fresh();
  s.recorded.push_back({Command::Kind::Box, rect, std::string(text), 0, Color::White()});
}

void BeginArea(const GuiRect& rect) {
  State& s = Fresh();
  s.areas.push_back({rect, 0});
  s.recorded.push_back({Command::Kind::BeginArea, rect, {}, 0, Color::White()});
}

void EndArea() {
  State& s = Fresh();
  if (s.areas.empty()) return;  // an unmatched EndArea is ignored
  // Copied before pop_back, which destroys the area.
  GuiRect rect = s.areas.back().rect;
  s.areas.pop_back();
  s.recorded.push_back({Command::Kind::EndArea, rect, {}, 0, Color::White()});
}

void Label(std::string_view text, const GuiStyle& style) {
  State& s = Fresh();
  Area& area = CurrentArea(s);
  int size = style.fontSize > 0 ? style.fontSize : kDefaultFontSize;
  float height = LineHeight(size);
  // In an area at y = 10, two labels of size 16 land at 10 and 28.
  GuiRect rect{area.rect.x, area.rect.y + area.cursor, area.rect.width, height};
  area.cursor += height;
  s.recorded.push_back({Command::Kind::Label, rect, std::string(text), size, style.textColor});
}

const std::vector<Command>& Recorded() { return Fresh().recorded; }

void Clear() {
  State& s = S();
  s.recorded.clear();
  s.areas.clear();
  s.screen = {};
  s.frame = Time::FrameCount();
}

}  // namespace sp::Gui
