#pragma once
// The stage elements the composer can place (rows of posts, crate walls, sliding and turning
// walls, gates, crowds of walkers, a pacing boss), which stages meet which (a new kind every five
// stages from 12 on, alone first and then combined with others), and where each obstacle goes:
// across the careless shot at the boss or beside the lane of allies, never on the lane itself, so
// the lane's launch wins whenever it is made while the element is what the other aims meet.

#include <functional>
#include <string>
#include <vector>

#include "ComposeGeometry.h"
#include "platform/core/RandomSource.h"

namespace sp::tool {

enum class Element { PostRow, SlidingWall, Gate, TurningWall, CrateWall, AllyCrowd, BossPacing };

// The element's name on the command line ("post-row", "sliding-wall", "gate", "turning-wall",
// "crate-wall", "crowd", "pacing-boss").
std::string ElementName(Element e);
// "a,b,c" or "none" to elements; false (and `error` says why) for a name that is none of them.
bool ParseElements(const std::string& text, std::vector<Element>& out, std::string& error);
std::string ElementNames(const std::vector<Element>& elements);

// The elements that stage meets (none for most), and whether one of them is met there first.
std::vector<Element> ScheduledElements(int stage);
bool IntroducesElement(int stage);

namespace compose {

// Something an element stands on or sweeps: a segment (a point when a == b) and its half-width.
struct Blocker {
  P a, b;
  float radius = 0;
  float Distance(P p) const { return SegmentDistance(p, a, b) - radius; }
  float Distance(P c, P d) const { return SegmentsDistance(a, b, c, d) - radius; }
};

// What the composer has laid out when the obstacles come: the lane's path kept clear, the points
// taken (player, boss, allies), the walls, and what elements stand on.
struct Layout {
  P player, boss;
  std::vector<P> kept;
  std::vector<P>* taken = nullptr;
  std::vector<Wall>* walls = nullptr;
  std::vector<Blocker>* blockers = nullptr;
  std::function<bool(const Wall&)> wallFits;  // a plain wall that may stand there
};

struct Placed {
  std::vector<std::string> lines;  // the stage file's children
  std::string clause;              // its part of the stage's idea
};

// Places an obstacle element (a post row, crate wall, sliding wall, turning wall or gate) of the
// theme; nothing when no place among the tries fits.
bool PlaceObstacle(Element e, const std::string& theme, RandomSource& rng, Layout& layout, Placed& placed);

}  // namespace compose
}  // namespace sp::tool
