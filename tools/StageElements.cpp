/*
 * Places the obstacle elements of a composed stage, and holds the schedule and the names that say
 * which stage meets which element. ComposeStage asks PlaceObstacle for one element at a time. Each
 * placer draws random spots, drops those that fail its tests, and records the first that passes in
 * the lists shared with the composer, so whatever is placed next keeps its distance. When the
 * tries run out it returns false with those lists unchanged, and the composer gives up on the
 * seed. A seed must compose the same stage again, so the number and order of the random draws
 * matter.
 */
#include "StageElements.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sp::tool {

using namespace compose;

namespace {

struct Kind {
  Element element;
  const char* name;
};
// ElementName and ParseElements both read this table, so a name written out by one is read back by
// the other.
constexpr Kind kKinds[] = {
    {Element::PostRow, "post-row"},
    {Element::SlidingWall, "sliding-wall"},
    {Element::Gate, "gate"},
    {Element::TurningWall, "turning-wall"},
    {Element::CrateWall, "crate-wall"},
    {Element::AllyCrowd, "crowd"},
    {Element::BossPacing, "pacing-boss"},
};

using E = Element;
struct Scheduled {
  int stage;
  std::vector<Element> elements;
};
// Each kind is met alone on a stage easier than its neighbours, then comes back combined. Stages
// 17, 29, 32 and 37 were authored by hand with their elements.
const std::vector<Scheduled>& Schedule() {
  // A stage not listed has no elements. The order within a stage counts: the composer places
  // obstacles in that order, and the first has the most room to choose from. The order of the
  // stages doesn't, since lookups compare the numbers.
  static const std::vector<Scheduled> schedule{
      {12, {E::PostRow}},
      {17, {E::SlidingWall}},
      {19, {E::SlidingWall, E::PostRow}},
      {22, {E::AllyCrowd}},
      {24, {E::AllyCrowd, E::PostRow}},
      {27, {E::Gate}},
      {29, {E::Gate, E::AllyCrowd}},
      {32, {E::TurningWall}},
      {34, {E::TurningWall, E::Gate}},
      {37, {E::BossPacing}},
      {39, {E::BossPacing, E::SlidingWall}},
      {42, {E::CrateWall}},
      {44, {E::CrateWall, E::AllyCrowd}},
      {46, {E::TurningWall, E::PostRow}},
      {49, {E::BossPacing, E::CrateWall}},
      {52, {E::AllyCrowd, E::SlidingWall}},
      {54, {E::TurningWall, E::CrateWall}},
      {56, {E::Gate, E::PostRow}},
      {58, {E::BossPacing, E::TurningWall}},
      {59, {E::SlidingWall, E::Gate, E::CrateWall}},
      {60, {E::BossPacing, E::AllyCrowd, E::TurningWall}},
  };
  return schedule;
}

// Undoes the -atan2(z, x) that turns a lane's direction into degrees: 90 gives (0, -1), and
// -atan2(-1, 0) is 90 again.
P Direction(float degrees) {
  // The rotation about y turns local x to (cos, −sin).
  return {std::cos(degrees * kPi / 180), -std::sin(degrees * kPi / 180)};
}

// The bounds are 6 either side in x and 11 in z, so the default margins allow |x| up to 5.7 and
// |z| up to 10.7.
bool Inside(P p, float marginX = 0.3f, float marginZ = 0.3f) {
  return std::fabs(p.x) <= 6 - marginX && std::fabs(p.z) <= 11 - marginZ;
}

// Where an element goes: across the careless shot (the straight line from the player to the boss)
// or beside the lane, parallel to one of its legs.
struct Spot {
  P centre;
  float degrees = 0;
  bool across = false;
};

// `tFrom` and `tTo` are shares of the way from player to boss. With the player at z -7.5 and the
// boss at 8.4, 0.3 to 0.65 puts the centre between z -2.7 and 2.8. The shift moves it in x alone.
Spot AcrossTheShot(RandomSource& rng, const compose::Layout& l, float tFrom, float tTo, float shift,
                   float turn) {
  const float t = rng.Range(tFrom, tTo);
  const P on = l.player + (l.boss - l.player) * t;
  // Inside braces C++ evaluates from left to right, so the shift is drawn before the turn.
  // Arguments of a call in parentheses have no such order, and a seed could then compose
  // differently elsewhere.
  return {on + P{rng.Range(-shift, shift), 0}, rng.Range(-turn, turn), true};
}

Spot BesideTheLane(RandomSource& rng, const compose::Layout& l, float offFrom, float offTo) {
  float length = 0;
  // The length of the kept path bounds the draw below; the min there keeps the range from turning
  // round when the path is shorter than 1.5.
  for (size_t i = 1; i < l.kept.size(); ++i) length += Length(l.kept[i] - l.kept[i - 1]);
  P d;
  const P q = Along(l.kept, rng.Range(std::min(1.5f, length), length), &d);
  const P normal{-d.z, d.x};
  const float side = rng.Value() < 0.5f ? -1.0f : 1.0f;
  // The normal is the leg's direction turned a quarter, so the offset is measured square to the
  // leg, and the angle lays the element parallel to it.
  return {q + normal * (side * rng.Range(offFrom, offTo)), -std::atan2(d.z, d.x) * 180 / kPi, false};
}

float KeptDistance(const compose::Layout& l, P a, P b) { return PathSegmentDistance(a, b, l.kept); }

// A piece (a segment with a half-width) that leaves the lane, the player, the boss, what is taken,
// the walls and the other elements their room.
bool PieceFits(const compose::Layout& l, const compose::Blocker& piece, float laneRoom) {
  // The radius comes off first, so `laneRoom` is free space from the piece's edge, not from its
  // middle line.
  if (KeptDistance(l, piece.a, piece.b) - piece.radius < laneRoom) return false;
  if (piece.Distance(l.player) < 1.3f || piece.Distance(l.boss) < 1.6f) return false;
  // The composer's list holds the lane's allies, the crowd's places and a pacing boss's path as
  // well as the points of rows placed earlier.
  for (const P& q : *l.taken)
    if (piece.Distance(q) < 1.0f) return false;
  for (const Wall& w : *l.walls)
    if (piece.Distance(w.a(), w.b()) < 0.9f) return false;
  for (const compose::Blocker& b : *l.blockers)
    if (SegmentsDistance(piece.a, piece.b, b.a, b.b) - piece.radius - b.radius < 0.9f) return false;
  return true;
}

// Needed because the sideways shift can carry a short piece off the line: a slider 2.4 long turned
// by 35 degrees reaches only 0.98 to either side in x, but may be shifted by 1.2.
bool CrossesTheShot(const compose::Layout& l, P a, P b) {
  return SegmentsDistance(a, b, l.player, l.boss) < 0.3f;
}

// `more` must begin with its own comma, as it goes straight in before the closing brace.
std::string Line(const std::string& templ, const std::string& name, P at, float degrees,
                 const std::string& more = "") {
  return "{\"template\": \"" + templ + "\", \"name\": \"" + name + "\", \"position\": [" + Num(at.x) +
         ", 0, " + Num(at.z) + "], \"rotation\": [0, " + Num(degrees) + ", 0]" + more + "}";
}

// A row of five posts 6.4 long, or a crate wall 3.8 long and 1.9 deep (crate centres).
bool PlaceRow(bool crates, RandomSource& rng, compose::Layout& l, compose::Placed& placed) {
  // Half the length between the end centres, and half the depth. Five centres over 6.4 stand 1.6
  // apart; over 3.8 they stand 0.95 apart.
  const float half = crates ? 1.9f : 3.2f, radius = crates ? 0.95f : 0.45f;
  for (int tries = 0; tries < 120; ++tries) {
    const Spot s = rng.Value() < 0.6f ? AcrossTheShot(rng, l, 0.3f, 0.65f, 1.5f, 30)
                                      : BesideTheLane(rng, l, radius + 1.4f, radius + 2.4f);
    const P d = Direction(s.degrees);
    const compose::Blocker piece{s.centre - d * half, s.centre + d * half, radius};
    if (!Inside(piece.a, radius + 0.3f, radius + 0.3f) || !Inside(piece.b, radius + 0.3f, radius + 0.3f))
      continue;
    if (s.across && !CrossesTheShot(l, piece.a, piece.b)) continue;
    if (!PieceFits(l, piece, 0.9f)) continue;
    // Recorded twice on purpose: the blocker keeps walls and other elements off the whole strip,
    // while the five points make the composer's later posts, crates and guards keep 1.5 from each
    // centre.
    l.blockers->push_back(piece);
    for (int i = 0; i < 5; ++i)
      l.taken->push_back(piece.a + (piece.b - piece.a) * (static_cast<float>(i) / 4));
    if (crates) {
      placed.lines.push_back(Line("Prop/CrateWall", "CrateWall", s.centre, s.degrees));
      placed.clause = s.across
                          ? "a wall of crates stands across the straight shot, to break through or go round"
                          : "a wall of crates screens the line's flank";
    } else {
      placed.lines.push_back(Line("Prop/PostRow", "PostRow", s.centre, s.degrees));
      placed.clause = s.across ? "a row of posts bars the straight shot and glances a wild launch away"
                               : "a row of posts lines the way to the allies";
    }
    return true;
  }
  return false;
}

// A wall that slides 3 units along its length and back: its whole sweep stays off the lane.
bool PlaceSlider(const std::string& theme, RandomSource& rng, compose::Layout& l, compose::Placed& placed) {
  (void)theme;
  for (int tries = 0; tries < 160; ++tries) {
    Spot s = rng.Value() < 0.65f ? AcrossTheShot(rng, l, 0.3f, 0.65f, 1.2f, 35)
                                 : BesideTheLane(rng, l, 1.6f, 2.4f);
    // The half turn leaves the wall where it is but reverses `d`, and with it the side the sweep
    // extends to.
    if (rng.Value() < 0.5f) s.degrees += 180;  // slides the other way
    const float length = rng.Range(2.4f, 3.6f);
    const P d = Direction(s.degrees);
    const P a = s.centre - d * (length / 2), b = s.centre + d * (length / 2);
    // The ground covered over the whole slide: a wall 3.6 long sweeps 6.6. The fit is tested on
    // this, but the crossing of the shot on the wall at rest, so that it bars the shot from its
    // starting place.
    const compose::Blocker sweep{a, b + d * 3, 0.2f};
    if (!Inside(sweep.a, 0.4f, 0.4f) || !Inside(sweep.b, 0.4f, 0.4f)) continue;
    if (s.across && !CrossesTheShot(l, a, b)) continue;
    if (!PieceFits(l, sweep, 1.1f)) continue;
    l.blockers->push_back(sweep);
    placed.lines.push_back(Line("Prop/SlidingWall", "Slider", s.centre, s.degrees,
                                ", \"scale\": [" + Num(length) + ", 1.2, 0.4]"));
    placed.clause = s.across ? "a sliding wall crosses the straight shot and slides back every four seconds"
                             : "a sliding wall slides to and fro beside the line";
    return true;
  }
  return false;
}

bool PlaceTurner(RandomSource& rng, compose::Layout& l, compose::Placed& placed) {
  for (int tries = 0; tries < 160; ++tries) {
    // Drawn before the spot, because the distance from the lane depends on how far the wall
    // reaches as it turns.
    const float length = rng.Range(2.6f, 3.8f);
    const Spot s = rng.Value() < 0.6f ? AcrossTheShot(rng, l, 0.3f, 0.65f, 1.0f, 180)
                                      : BesideTheLane(rng, l, length / 2 + 1.2f, length / 2 + 2.0f);
    // Both ends are the same point, so the piece is a disc that holds the wall at every angle. No
    // crossing test is needed: the centre is at most 1.0 off the shot and the radius at least 1.3.
    const compose::Blocker disc{s.centre, s.centre, length / 2};
    if (!Inside(s.centre, length / 2 + 0.3f, length / 2 + 0.3f)) continue;
    if (!PieceFits(l, disc, 1.0f)) continue;
    l.blockers->push_back(disc);
    placed.lines.push_back(Line("Prop/TurningWall", "Turner", s.centre, std::round(rng.Range(0.0f, 180.0f)),
                                ", \"scale\": [" + Num(length) + ", 1.2, 0.4]"));
    placed.clause = s.across ? "a turning wall sweeps across the straight shot like a turnstile"
                             : "a turning wall sweeps beside the line like a turnstile";
    return true;
  }
  return false;
}

// A gate across the straight shot, often in a wall of its own: shut at the start, open 1.5 s of
// every four.
bool PlaceGate(const std::string& theme, RandomSource& rng, compose::Layout& l, compose::Placed& placed) {
  for (int tries = 0; tries < 320; ++tries) {
    // Where the lane leaves no room near the middle of the shot, further along it and to the side.
    const bool wide = tries >= 160;
    const Spot s =
        AcrossTheShot(rng, l, wide ? 0.2f : 0.28f, wide ? 0.75f : 0.6f, wide ? 1.8f : 1.0f, wide ? 30 : 20);
    const P d = Direction(s.degrees);
    const compose::Blocker piece{s.centre - d * 2.0f, s.centre + d * 2.0f, 0.25f};
    if (!Inside(piece.a, 0.6f, 0.6f) || !Inside(piece.b, 0.6f, 0.6f)) continue;
    if (!PieceFits(l, piece, 1.1f)) continue;
    // Must come before the flanks are tried, as their loop over the blockers leaves out the last
    // entry, taking it to be this gate.
    l.blockers->push_back(piece);
    placed.lines.push_back(Line("Prop/Gate", "Gate", s.centre, s.degrees));
    // Walls on from the gate's posts make it a door.
    int flanks = 0;
    for (float sign : {-1.0f, 1.0f}) {
      if (rng.Value() > 0.7f) continue;
      // Shortens the flank until it fits: 3.0 tries 3.0, 2.6, 2.2, 1.8 and 1.4, then gives up on
      // that side. The gate stands even with no flank.
      for (float length = rng.Range(1.5f, 3.5f); length >= 1.2f; length -= 0.4f) {
        const P end = s.centre + d * (sign * 2.05f);
        const Wall w{end + d * (sign * length / 2), length, s.degrees};
        if (!Inside(w.a(), 0.2f, 0.2f) || !Inside(w.b(), 0.2f, 0.2f)) continue;
        if (KeptDistance(l, w.a(), w.b()) < 1.3f || SegmentDistance(l.boss, w.a(), w.b()) < 2.0f) continue;
        bool clear = true;
        for (const P& q : *l.taken) clear = clear && SegmentDistance(q, w.a(), w.b()) >= 1.2f;
        for (const Wall& o : *l.walls) clear = clear && SegmentsDistance(w.a(), w.b(), o.a(), o.b()) >= 1.0f;
        // A flank begins 0.05 beyond the gate's end, so testing it against the gate itself would
        // refuse every one.
        for (size_t i = 0; i + 1 < l.blockers->size(); ++i)
          clear = clear && (*l.blockers)[i].Distance(w.a(), w.b()) >= 0.9f;
        if (!clear) continue;
        // The composer writes the flank out with its own walls, and it counts towards the number
        // of extra walls.
        l.walls->push_back(w);
        ++flanks;
        break;
      }
    }
    (void)theme;
    placed.clause = flanks > 0 ? "a gate in a wall across the straight shot opens 1.5 s in every four"
                               : "a gate across the straight shot opens 1.5 s in every four";
    return true;
  }
  return false;
}

}  // namespace

std::string ElementName(Element e) {
  for (const Kind& k : kKinds)
    if (k.element == e) return k.name;
  return "";
}

// Names must match exactly, without spaces; repeats are dropped. "none" succeeds with an empty
// list, but an empty text is an error. On an unknown name `out` keeps the names read before it.
bool ParseElements(const std::string& text, std::vector<Element>& out, std::string& error) {
  out.clear();
  if (text == "none") return true;
  std::stringstream in(text);
  std::string name;
  while (std::getline(in, name, ',')) {
    const auto k =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return name == k.name; });
    if (k == std::end(kKinds)) {
      error = "'" + name + "' is no element (";
      // Index 6 is the table's last entry, which takes no comma after it; it has to move when a
      // kind is added.
      for (const Kind& each : kKinds) error += std::string(each.name) + (&each == &kKinds[6] ? "" : ", ");
      error += ", or none)";
      return false;
    }
    if (std::find(out.begin(), out.end(), k->element) == out.end()) out.push_back(k->element);
  }
  if (out.empty()) {
    error = "no element named";
    return false;
  }
  return true;
}

std::string ElementNames(const std::vector<Element>& elements) {
  std::string out;
  for (Element e : elements) out += (out.empty() ? "" : ",") + ElementName(e);
  return out.empty() ? "none" : out;
}

std::vector<Element> ScheduledElements(int stage) {
  for (const Scheduled& s : Schedule())
    if (s.stage == stage) return s.elements;
  return {};
}

// True when at least one of the stage's elements is in no lower-numbered stage: 27 brings the
// gate, while 29 combines the gate with the crowd of 22 and gives false.
bool IntroducesElement(int stage) {
  for (Element e : ScheduledElements(stage)) {
    bool before = false;
    for (const Scheduled& s : Schedule())
      if (s.stage < stage && std::find(s.elements.begin(), s.elements.end(), e) != s.elements.end())
        before = true;
    if (!before) return true;
  }
  return false;
}

namespace compose {

// `placed` is filled only on success. The switch has no default, so a compiler can warn when a new
// element has no case.
bool PlaceObstacle(Element e, const std::string& theme, RandomSource& rng, Layout& layout, Placed& placed) {
  switch (e) {
    case Element::PostRow:
      return PlaceRow(false, rng, layout, placed);
    case Element::CrateWall:
      return PlaceRow(true, rng, layout, placed);
    case Element::SlidingWall:
      return PlaceSlider(theme, rng, layout, placed);
    case Element::TurningWall:
      return PlaceTurner(rng, layout, placed);
    case Element::Gate:
      return PlaceGate(theme, rng, layout, placed);
    case Element::AllyCrowd:
    case Element::BossPacing:
      return false;  // the composer lays these out with the lane and the boss
  }
  return false;
}

}  // namespace compose
}  // namespace sp::tool
