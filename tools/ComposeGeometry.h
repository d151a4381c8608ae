#pragma once
// The plane geometry of stage composition, seen from above (x across, z up the screen): points,
// walls as segments, a launch's path in the empty arena bounced off its four walls, and how near
// things come to each other.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sp::tool::compose {

inline constexpr float kPi = 3.14159265f;
// Where the player's centre can go: the arena's inner faces less the player's radius.
inline constexpr float kHalfX = 5.5f, kHalfZ = 10.5f;

struct P {
  float x = 0, z = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.z + b.z}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.z - b.z}; }
inline P operator*(P a, float s) { return {a.x * s, a.z * s}; }
inline float Length(P a) { return std::sqrt(a.x * a.x + a.z * a.z); }

inline float SegmentDistance(P p, P a, P b) {
  const P ab = b - a;
  const float l2 = ab.x * ab.x + ab.z * ab.z;
  float t = l2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / l2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return Length(p - (a + ab * t));
}

// The nearest two segments come: sampled along the first, which is enough for layout.
inline float SegmentsDistance(P a, P b, P c, P d) {
  float best = 1e9f;
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20;
    best = std::min(best, SegmentDistance(a + (b - a) * t, c, d));
    best = std::min(best, SegmentDistance(c + (d - c) * t, a, b));
  }
  return best;
}

// The path of a launch in the empty arena: straight lines bounced off the four walls.
inline std::vector<P> Billiard(P from, float degrees, float length) {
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

inline float PathDistance(P p, const std::vector<P>& path) {
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i) best = std::min(best, SegmentDistance(p, path[i - 1], path[i]));
  return best;
}

inline float PathSegmentDistance(P a, P b, const std::vector<P>& path) {
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i)
    best = std::min(best, SegmentsDistance(a, b, path[i - 1], path[i]));
  return best;
}

// The point at `distance` along the path, and the direction it runs there.
inline P Along(const std::vector<P>& path, float distance, P* direction = nullptr) {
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

inline std::string Num(float v) {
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

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace sp::tool::compose
