/*
 * Holds one process-wide screen size and orientation, 1080x1920 portrait until set.
 */
#include "platform/app/Screen.h"

namespace sp::Screen {

namespace {
struct State {
  int width = 1080, height = 1920;
  Orientation orientation = Orientation::Portrait;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int width() { return S().width; }
int height() { return S().height; }
void SetSize(int w, int h) {
  // Zero or negative sizes become 1, so callers can divide by either side.
  S().width = w > 0 ? w : 1;
  S().height = h > 0 ? h : 1;
}
Orientation orientation() { return S().orientation; }
void SetOrientation(Orientation o) { S().orientation = o; }

}  // namespace sp::Screen
