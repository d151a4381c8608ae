#include "StageComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ComposeGeometry.h"
#include "StageElements.h"
#include "platform/core/RandomSource.h"

namespace sp::tool {

using namespace compose;

ComposeTargets TargetsFor(int stage) {
  if (stage <= 10)
    return {24 - 16.0f * static_cast<float>(stage - 1) / 9 + 4,
            0.5f - 0.035f * static_cast<float>(stage - 1)};
  const int ten = (stage - 1) / 10;  // 1 for stages 11 to 20 … 5 for 51 to 60
  const float i = static_cast<float>((stage - 1) % 10) / 9;
  const float floor = 8 - 2.0f * static_cast<float>(stage - 10) / 50;
  const float t = static_cast<float>(ten - 1);
  return {Lerp(17 - 1.5f * t, floor + 1.5f, i), Lerp(0.32f - 0.02f * t, 0.15f - 0.01f * t, i)};
}

std::string ThemeSuffix(int stage) { return stage <= 10 ? "" : std::to_string((stage - 1) / 10 + 1); }

std::string ComposeStage(int stage, uint64_t seed, const std::string& rootName) {
  return ComposeStage(stage, seed, rootName, ScheduledElements(stage));
}

std::string ComposeStage(int stage, uint64_t seed, const std::string& rootName,
                         const std::vector<Element>& elements) {
  auto has = [&](Element e) { return std::find(elements.begin(), elements.end(), e) != elements.end(); };
  RandomSource rng(seed * 7919 + static_cast<uint64_t>(stage));
  const std::string theme = ThemeSuffix(stage);
  const int ten = (stage - 1) / 10;
  const float hardness =
      std::clamp(static_cast<float>((stage - 1) % 10) / 9 + 0.12f * static_cast<float>(ten - 1), 0.0f, 1.5f);

  const int bossHitPoint =
      stage <= 10 ? std::min(8, 3 + stage / 2) : 4 + (ten - 1) / 2 + (stage - 1) % 10 / 3;
  const int enemies = bossHitPoint - 1;
  const int spare =
      std::max(0, static_cast<int>(std::lround(rng.Range(0.0f, 2.4f) * (1.3f - hardness * 0.6f))));
  const int allies = enemies + spare;
  // A crowd of five walkers where the lane leads stands in for the lane's last allies.
  const bool crowd = has(Element::AllyCrowd);
  const int laneAllies = crowd ? std::max(1, allies - 4) : allies;

  // Within 2 of the middle: the start screen's buttons stand either side of the player.
  const P player{std::clamp(std::round(rng.Range(-2.5f, 2.5f) * 10) / 10, -2.0f, 2.0f), -7.5f};
  P boss{std::round(rng.Range(-3.5f, 3.5f) * 10) / 10, 8.4f};
  // A pacing boss walks 4 units to the left of the screen and back: it starts on the right.
  const bool pacing = has(Element::BossPacing);
  if (pacing) boss.x = std::round(rng.Range(-0.5f, 4.5f) * 10) / 10;

  // The lane: a launch's path from the player, the allies along it.
  const bool bank = rng.Value() < 0.25f + 0.35f * std::min(hardness, 1.0f);
  float aim = rng.Range(18.0f, 62.0f) * (rng.Value() < 0.5f ? -1.0f : 1.0f);
  const std::vector<P> path = Billiard(player, aim, 80);
  const float firstLeg = Length(path[1] - path[0]);
  float start = bank ? firstLeg + rng.Range(0.5f, 2.5f) : rng.Range(2.5f, 4.0f + 3.0f * hardness);
  const float spacing = rng.Range(1.3f, 1.9f);
  std::vector<P> lane;
  std::vector<P> laneDirection;
  float lastAlly = start;
  for (float s = start; static_cast<int>(lane.size()) < laneAllies && s < 60; s += spacing) {
    P dir;
    const P p = Along(path, s, &dir);
    if (p.z > 4.0f || std::fabs(p.x) > 5.3f || p.z < -10.2f || Length(p - player) < 1.6f) continue;
    lane.push_back(p);
    laneDirection.push_back(dir);
    lastAlly = s;
  }
  if (static_cast<int>(lane.size()) < laneAllies) return "";
  // The lane's path up to its last ally, and a little on, kept clear.
  float laneEnd = lastAlly + 1.5f;
  P crowdAt;
  if (crowd) {
    bool fits = false;
    for (float on = 2.2f; on < 4.0f && !fits; on += 0.3f) {
      crowdAt = Along(path, lastAlly + on);
      fits = std::fabs(crowdAt.x) < 3.9f && crowdAt.z > -5.5f && crowdAt.z < 4.5f &&
             Length(crowdAt - player) > 3;
      if (fits) laneEnd = lastAlly + on + 2.0f;
    }
    if (!fits) return "";
  }
  std::vector<P> kept = Billiard(player, aim, laneEnd);

  std::vector<std::string> lines;
  auto add = [&](const std::string& line) { lines.push_back(line); };
  add("{\"template\": \"Prop/Arena" + theme + "\"}");
  add("{\"template\": \"Character/Player\", \"position\": [" + Num(player.x) + ", 0, " + Num(player.z) +
      "]}");

  std::vector<P> taken{player, boss};
  taken.insert(taken.end(), lane.begin(), lane.end());
  if (crowd)
    for (P corner : {P{0, 0}, P{-1.5f, -1.3f}, P{1.5f, -1.3f}, P{-1.5f, 1.5f}, P{1.5f, 1.5f}})
      taken.push_back(crowdAt + corner);
  if (pacing)
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) taken.push_back(boss - P{x, 0});
  // What the elements stand on or sweep; nothing else comes near.
  std::vector<compose::Blocker> blockers;
  auto offBlockers = [&](P p, float room) {
    for (const compose::Blocker& b : blockers)
      if (b.Distance(p) < room) return false;
    return true;
  };
  auto clear = [&](P p, float room) {
    for (const P& q : taken)
      if (Length(p - q) < room) return false;
    return true;
  };

  // Walls: one across the careless shot at the boss, then a few more, all clear of the lane.
  std::vector<Wall> walls;
  auto wallFits = [&](const Wall& w) {
    const P a = w.a(), b = w.b();
    if (std::fabs(a.x) > 5.8f || std::fabs(b.x) > 5.8f || std::fabs(a.z) > 10.5f || std::fabs(b.z) > 10.5f)
      return false;
    if (PathSegmentDistance(a, b, kept) < 1.3f) return false;
    for (const P& q : taken)
      if (SegmentDistance(q, a, b) < 1.2f) return false;
    for (const Wall& o : walls)
      if (SegmentsDistance(a, b, o.a(), o.b()) < 1.0f) return false;
    for (const compose::Blocker& o : blockers)
      if (o.Distance(a, b) < 0.9f) return false;
    if (pacing && SegmentDistance(boss - P{4, 0}, a, b) <= 2.0f) return false;
    return SegmentDistance(boss, a, b) > 2.0f && SegmentDistance(player, a, b) > 1.5f;
  };
  int corridorWalls = 0;
  bool barrier = false;
  // A corridor about the lane: walls along it on either side, so that only a launch that enters
  // it gathers the allies, and the player sees into it only along its first leg.
  if (rng.Value() < 0.7f + 0.3f * std::min(hardness, 1.0f)) {
    const float side = rng.Range(1.45f, 1.9f);
    for (size_t first = 0; first < lane.size();) {
      size_t last = first;
      while (last + 1 < lane.size() && Length(laneDirection[last + 1] - laneDirection[first]) < 1e-3f) ++last;
      const P d = laneDirection[first];
      const P from = lane[first] - d * 0.9f, to = lane[last] + d * 0.9f;
      const P normal{-d.z, d.x};
      for (float sign : {-1.0f, 1.0f}) {
        const P c = (from + to) * 0.5f + normal * (side * sign);
        const float length = Length(to - from);
        const float degrees = -std::atan2(d.z, d.x) * 180 / kPi;
        const Wall w{c, length, degrees};
        const P a = w.a(), b = w.b();
        const bool inside = std::fabs(a.x) < 5.8f && std::fabs(b.x) < 5.8f && std::fabs(a.z) < 10.5f &&
                            std::fabs(b.z) < 10.5f;
        if (length > 1.5f && inside && SegmentDistance(player, a, b) > 1.5f &&
            SegmentDistance(boss, a, b) > 2.0f) {
          walls.push_back(w);
          ++corridorWalls;
        }
      }
      first = last + 1;
    }
  }
  // The obstacle elements, before the other walls take their places.
  std::vector<std::string> clauses;
  for (Element e : elements) {
    if (e == Element::AllyCrowd || e == Element::BossPacing) continue;
    compose::Layout space{player, boss, kept, &taken, &walls, &blockers, wallFits};
    compose::Placed placed;
    if (!compose::PlaceObstacle(e, theme, rng, space, placed)) return "";
    lines.insert(lines.end(), placed.lines.begin(), placed.lines.end());
    clauses.push_back(placed.clause);
  }
  for (int tries = 0; tries < 60; ++tries) {
    const float t = rng.Range(0.35f, 0.7f);
    const P c = player + (boss - player) * t;
    Wall w{c + P{rng.Range(-0.8f, 0.8f), 0}, rng.Range(2.5f, 4.5f), rng.Range(-25.0f, 25.0f)};
    if (wallFits(w)) {
      walls.push_back(w);
      barrier = true;
      break;
    }
  }
  // Three obstacle elements or more fill the field: no more walls beside them, or most launches
  // would wander until they run out.
  const int extraWalls = clauses.size() >= 3 ? -1 : rng.Range(0, 3 + static_cast<int>(hardness * 2));
  for (int tries = 0; tries < 200 && static_cast<int>(walls.size()) < 1 + extraWalls; ++tries) {
    Wall w{{rng.Range(-4.5f, 4.5f), rng.Range(-8.0f, 5.0f)},
           rng.Range(1.8f, 4.5f),
           std::round(rng.Range(-4.0f, 4.0f)) * 22.5f};
    if (wallFits(w)) walls.push_back(w);
  }
  int n = 0;
  for (const Wall& w : walls)
    add("{\"template\": \"Prop/Wall" + theme + "\", \"name\": \"Wall" + std::to_string(++n) +
        "\", \"position\": [" + Num(w.centre.x) + ", 0, " + Num(w.centre.z) + "], \"rotation\": [0, " +
        Num(w.degrees) + ", 0], \"scale\": [" + Num(w.length) + ", 1.2, 0.4]}");
  auto offWalls = [&](P p, float room) {
    for (const Wall& w : walls)
      if (SegmentDistance(p, w.a(), w.b()) < room) return false;
    return offBlockers(p, room);
  };

  // The allies of the lane; a walker here and there, walking along the lane.
  n = 0;
  int walkers = 0;
  for (size_t i = 0; i < lane.size(); ++i) {
    const P d = laneDirection[i];
    std::string kind = "Character/Ally";
    P at = lane[i];
    const float roll = rng.Value();
    if (roll < 0.12f && std::fabs(d.z) > 0.8f) {
      kind = "Character/AllyVertical";
      at.z -= 1.25f;
    } else if (roll < 0.24f && std::fabs(d.x) > 0.8f) {
      kind = "Character/AllyHorizontal";
      at.x -= 1.25f;
    } else if (roll < 0.3f) {
      kind = "Character/AllyRandom";
    }
    if (kind != "Character/Ally") ++walkers;
    add("{\"template\": \"" + kind + "\", \"name\": \"Ally" + std::to_string(++n) + "\", \"position\": [" +
        Num(at.x) + ", 0, " + Num(at.z) + "]}");
  }

  // Posts and crates about the arena, clear of the lane and of each other.
  const int posts = rng.Range(1, 3 + static_cast<int>(hardness * 3));
  const int crates = rng.Range(1, 4);
  int placedPosts = 0, placedCrates = 0;
  for (int tries = 0; tries < 300 && (placedPosts < posts || placedCrates < crates); ++tries) {
    const bool post = placedPosts < posts && (placedCrates >= crates || rng.Value() < 0.5f);
    const P p{rng.Range(-5.0f, 5.0f), rng.Range(-8.5f, 5.5f)};
    if (PathDistance(p, kept) < 1.4f || !clear(p, 1.5f) || !offWalls(p, 1.0f)) continue;
    taken.push_back(p);
    if (post)
      add("{\"template\": \"Prop/Bumper\", \"name\": \"Post" + std::to_string(++placedPosts) +
          "\", \"position\": [" + Num(p.x) + ", 0, " + Num(p.z) + "]}");
    else
      add("{\"template\": \"Prop/Obstacle\", \"name\": \"Crate" + std::to_string(++placedCrates) +
          "\", \"position\": [" + Num(p.x) + ", 0.45, " + Num(p.z) + "]}");
  }
  if (placedCrates == 0 && !has(Element::CrateWall)) return "";
  if (crowd)
    add("{\"template\": \"Character/AllyCrowd\", \"name\": \"Crowd\", \"position\": [" + Num(crowdAt.x) +
        ", 0, " + Num(crowdAt.z) + "]}");

  // The boss and its guards across the top; the first guard waits where the lane leads, so that
  // a launch that gathered the allies meets the boss's side at once.
  add("{\"template\": \"Character/Boss" + std::string(pacing ? "Pacing" : "") + theme +
      "\", \"position\": [" + Num(boss.x) + ", 0, " + Num(boss.z) + "], \"rotation\": [0, 180, 0]}");
  int guards = 0;
  bool targetGuard = false;
  for (int tries = 0; tries < 20 && guards == 0; ++tries) {
    const P p = Along(path, laneEnd + rng.Range(0.5f, 4.0f));
    if (p.z < -1 || std::fabs(p.x) > 5.2f || !clear(p, 1.5f) || !offWalls(p, 0.9f)) continue;
    taken.push_back(p);
    add("{\"template\": \"Character/Enemy\", \"name\": \"Enemy" + std::to_string(++guards) +
        "\", \"position\": [" + Num(p.x) + ", 0, " + Num(p.z) + "], \"rotation\": [0, 180, 0]}");
    targetGuard = true;
  }
  for (int tries = 0; tries < 400 && guards < enemies; ++tries) {
    // Most stand across the top; some come down to meet a launch that wanders.
    const float roll = rng.Value();
    const float low = roll < 0.3f ? -5.0f : roll < 0.7f ? 0.5f : 5.0f;
    const P p{rng.Range(-5.2f, 5.2f), rng.Range(low, 9.8f)};
    if (!clear(p, 1.5f) || !offWalls(p, 1.0f) || PathDistance(p, kept) < 1.6f) continue;
    taken.push_back(p);
    add("{\"template\": \"Character/Enemy\", \"name\": \"Enemy" + std::to_string(++guards) +
        "\", \"position\": [" + Num(p.x) + ", 0, " + Num(p.z) + "], \"rotation\": [0, 180, 0]}");
  }
  if (guards < enemies) return "";

  // The idea in a sentence, for the stage's comment and the stage list.
  float meanX = 0;
  for (const P& p : lane) meanX += p.x / static_cast<float>(lane.size());
  const std::string where = meanX < -1.5f ? "on the left" : meanX > 1.5f ? "on the right" : "up the middle";
  std::string idea = laneAllies == 1 ? "one ally stands on the way " + where
                                     : std::to_string(laneAllies) + " allies stand in a line " + where;
  if (corridorWalls >= 2)
    idea += ", between two walls";
  else if (corridorWalls == 1)
    idea += ", along a wall";
  if (walkers > 0 && laneAllies > 1)
    idea +=
        walkers == 1 ? ", one of them on the move" : ", " + std::to_string(walkers) + " of them on the move";
  idea += targetGuard ? "; a guard waits where the line leads" : "";
  if (barrier) idea += "; a wall bars the straight shot at the boss";
  if (placedPosts >= 3) idea += "; posts scatter a wild launch";
  // A stage with elements says first what they ask.
  if (crowd) clauses.insert(clauses.begin(), "the line leads into a crowd of five walkers");
  if (pacing) clauses.push_back("the boss paces along the back");
  if (!clauses.empty()) {
    std::string first;
    for (size_t i = 0; i < clauses.size(); ++i)
      first += (i == 0 ? "" : i + 1 == clauses.size() ? " and " : ", ") + clauses[i];
    first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
    idea[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(idea[0])));
    idea = first + ": " + idea;
  }
  idea += " (composed by slingparty-tool generate, seed " + std::to_string(seed) +
          (elements.empty() ? "" : ", elements " + ElementNames(elements)) + ").";

  std::string out = "{ \"object\": { \"name\": \"" + rootName + "\", \"tag\": \"Stage\",\n  \"comment\": \"" +
                    idea + "\",\n  \"children\": [\n";
  for (size_t i = 0; i < lines.size(); ++i)
    out += "    " + lines[i] + (i + 1 < lines.size() ? ",\n" : " ] } }\n");
  return out;
}

}  // namespace sp::tool
