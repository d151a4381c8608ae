#include "StageComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/RandomSource.h"

namespace sp::tool {
namespace {

constexpr float kPi = 3.14159265f;
// Where the player's centre can go: the arena's inner faces less the player's radius.
constexpr float kHalfX = 5.5f, kHalfZ = 10.5f;

struct P {
  float x = 0, z = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.z + b.z}; }
P operator-(P a, P b) { return {a.x - b.x, a.z - b.z}; }
P operator*(P a, float s) { return {a.x * s, a.z * s}; }
float Length(P a) { return std::sqrt(a.x * a.x + a.z * a.z); }

float SegmentDistance(P p, P a, P b) {
  const P ab = b - a;
  const float l2 = ab.x * ab.x + ab.z * ab.z;
  float t = l2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / l2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return Length(p - (a + ab * t));
}

// The nearest two segments come: sampled along the first, which is enough for layout.
float SegmentsDistance(P a, P b, P c, P d) {
  float best = 1e9f;
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20;
    best = std::min(best, SegmentDistance(a + (b - a) * t, c, d));
    best = std::min(best, SegmentDistance(c + (d - c) * t, a, b));
  }
  return best;
}

// The path of a launch in the empty arena: straight lines bounced off the four walls.
std::vector<P> Billiard(P from, float degrees, float length) {
  std::vector<P> path{from};
  P d{std::sin(degrees * kPi / 180), std::cos(degrees * kPi / 180)};
  P at = from;
  while (length > 0 && path.size() < 12) {
    float tx = d.x > 0 ? (kHalfX - at.x) / d.x : d.x < 0 ? (-kHalfX - at.x) / d.x : 1e9f;
    float tz = d.z > 0 ? (kHalfZ - at.z) / d.z : d.z < 0 ? (-kHalfZ - at.z) / d.z : 1e9f;
    float t = std::min({tx, tz, length});
    at = at + d * t;
    length -= t;
    path.push_back(at);
    if (t == tx) d.x = -d.x;
    if (t == tz) d.z = -d.z;
  }
  return path;
}

float PathDistance(P p, const std::vector<P>& path) {
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i) best = std::min(best, SegmentDistance(p, path[i - 1], path[i]));
  return best;
}

float PathSegmentDistance(P a, P b, const std::vector<P>& path) {
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i)
    best = std::min(best, SegmentsDistance(a, b, path[i - 1], path[i]));
  return best;
}

// The point at `distance` along the path, and the direction it runs there.
P Along(const std::vector<P>& path, float distance, P* direction = nullptr) {
  for (size_t i = 1; i < path.size(); ++i) {
    const P seg = path[i] - path[i - 1];
    const float l = Length(seg);
    if (distance <= l || i + 1 == path.size()) {
      if (direction) *direction = l > 0 ? seg * (1 / l) : P{0, 1};
      return path[i - 1] + seg * (l > 0 ? std::min(distance, l) / l : 0);
    }
    distance -= l;
  }
  return path.back();
}

std::string Num(float v) {
  char text[24];
  std::snprintf(text, sizeof text, "%.2f", std::fabs(v) < 0.005f ? 0.0f : v);
  return text;
}

struct Wall {
  P centre;
  float length = 0, degrees = 0;
  P a() const { return centre - Dir() * (length / 2); }
  P b() const { return centre + Dir() * (length / 2); }
  // The rotation about y turns the wall's length (local x) to (cos, −sin).
  P Dir() const { return {std::cos(degrees * kPi / 180), -std::sin(degrees * kPi / 180)}; }
};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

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

  // Within 2 of the middle: the start screen's buttons stand either side of the player.
  const P player{std::clamp(std::round(rng.Range(-2.5f, 2.5f) * 10) / 10, -2.0f, 2.0f), -7.5f};
  const P boss{std::round(rng.Range(-3.5f, 3.5f) * 10) / 10, 8.4f};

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
  for (float s = start; static_cast<int>(lane.size()) < allies && s < 60; s += spacing) {
    P dir;
    const P p = Along(path, s, &dir);
    if (p.z > 4.0f || std::fabs(p.x) > 5.3f || p.z < -10.2f || Length(p - player) < 1.6f) continue;
    lane.push_back(p);
    laneDirection.push_back(dir);
    lastAlly = s;
  }
  if (static_cast<int>(lane.size()) < allies) return "";
  // The lane's path up to its last ally, and a little on, kept clear.
  const float laneEnd = lastAlly + 1.5f;
  std::vector<P> kept = Billiard(player, aim, laneEnd);

  std::vector<std::string> lines;
  auto add = [&](const std::string& line) { lines.push_back(line); };
  add("{\"template\": \"Prop/Arena" + theme + "\"}");
  add("{\"template\": \"Character/Player\", \"position\": [" + Num(player.x) + ", 0, " + Num(player.z) +
      "]}");

  std::vector<P> taken{player, boss};
  taken.insert(taken.end(), lane.begin(), lane.end());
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
  const int extraWalls = rng.Range(0, 3 + static_cast<int>(hardness * 2));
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
    return true;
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
  if (placedCrates == 0) return "";

  // The boss and its guards across the top; the first guard waits where the lane leads, so that
  // a launch that gathered the allies meets the boss's side at once.
  add("{\"template\": \"Character/Boss" + theme + "\", \"position\": [" + Num(boss.x) + ", 0, " +
      Num(boss.z) + "], \"rotation\": [0, 180, 0]}");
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
  std::string idea = std::to_string(allies) + " allies stand in a line " + where;
  if (corridorWalls >= 2)
    idea += ", between two walls";
  else if (corridorWalls == 1)
    idea += ", along a wall";
  if (walkers > 0)
    idea +=
        walkers == 1 ? ", one of them on the move" : ", " + std::to_string(walkers) + " of them on the move";
  idea += targetGuard ? "; a guard waits where the line leads" : "";
  if (barrier) idea += "; a wall bars the straight shot at the boss";
  if (placedPosts >= 3) idea += "; posts scatter a wild launch";
  idea += " (composed by slingparty-tool generate, seed " + std::to_string(seed) + ").";

  std::string out = "{ \"object\": { \"name\": \"" + rootName + "\", \"tag\": \"Stage\",\n  \"comment\": \"" +
                    idea + "\",\n  \"children\": [\n";
  for (size_t i = 0; i < lines.size(); ++i)
    out += "    " + lines[i] + (i + 1 < lines.size() ? ",\n" : " ] } }\n");
  return out;
}

}  // namespace sp::tool
