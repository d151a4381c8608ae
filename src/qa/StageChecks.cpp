/*
 * Judges stage templates in two independent ways. The sight check sets a stage up in a sandbox,
 * lists the allies that the player has a clear line to, and tests whether launches aimed at or
 * near each one all end alike. The layout comparison reduces a stage to floor-plane pieces grouped
 * by class, then scores two such layouts by how far each piece lies from its nearest counterpart,
 * mirror images counting as equal. A file hash stands apart from both.
 */
#include "qa/StageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/core/Mathf.h"
#include "platform/core/Ray.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"

namespace sp {

namespace {

// Degrees from +z towards +x of a direction in the floor's plane, −180..180.
float Heading(Vector3 d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }

// Takes headings from either range, −180..180 or 0..360: 355 and −10 differ by 365, which wraps to
// 5, and 350 and 5 differ by 345, which folds to 15.
float AngleBetween(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

Vector2 Flat(Vector3 v) { return {v.x, v.z}; }

// The class of a stage's object, or "" for one that is not a piece (the player, the arena, a
// group whose parts are pieces of their own).
std::string ClassOf(const SceneObject& o) {
  if (o.CompareTag("Ally")) return "ally";
  if (o.CompareTag("Enemy")) return "enemy";
  if (o.CompareTag("Boss")) return "boss";
  if (o.CompareTag("Obstacle")) return "crate";
  if (o.CompareTag("Wall")) {
    if (o.GetComponent<CapsuleCollider>() || o.GetComponent<SphereCollider>()) return "post";
    if (o.GetComponent<BoxCollider>()) return "wall";
  }
  return "";
}

// A piece ends the descent, so nothing beneath it is recorded separately; an object without a
// class is only searched for pieces among its children.
void Collect(const SceneObject& o, StageChecks::Layout& out) {
  const std::string kind = ClassOf(o);
  if (!kind.empty()) {
    const Transform& t = o.transform();
    StageChecks::Piece p{Flat(t.position()), Flat(t.position())};
    if (kind == "wall") {
      // A unit box scaled to its size: its ends lie along its longer side on the floor.
      const Vector3 s = t.lossyScale();
      // Half the longer side in the wall's own axes, turned by its rotation afterwards. An
      // unrotated wall scaled 4 by 0.5 gets ends 2 units either side of its centre along x; its
      // thickness is dropped.
      const Vector3 half = std::fabs(s.x) >= std::fabs(s.z) ? Vector3(s.x / 2, 0, 0) : Vector3(0, 0, s.z / 2);
      const Vector3 along = t.rotation() * half;
      p.a = Flat(t.position() - along);
      p.b = Flat(t.position() + along);
    }
    out[kind].push_back(p);
    return;
  }
  if (o.name() == "Arena") return;
  for (size_t i = 0; i < o.childCount(); ++i) Collect(*o.child(i), out);
}

// The two ends have no fixed order, so both pairings are measured: a wall from (0,0) to (4,0)
// against the same wall stored backwards gives 4 and 0, hence 0. Pieces other than walls have
// equal ends, and both pairings give the plain distance.
float PieceDistance(const StageChecks::Piece& p, const StageChecks::Piece& q) {
  const float same = ((p.a - q.a).Magnitude() + (p.b - q.b).Magnitude()) / 2;
  const float crossed = ((p.a - q.b).Magnitude() + (p.b - q.a).Magnitude()) / 2;
  return std::min(same, crossed);
}

// The sum over the pieces of `a` of the distance to the nearest of their class in `b`.
float SumToNearest(const StageChecks::Layout& a, const StageChecks::Layout& b, int& count) {
  float sum = 0;
  for (const auto& [kind, pieces] : a) {
    const auto other = b.find(kind);
    for (const StageChecks::Piece& p : pieces) {
      ++count;
      if (other == b.end() || other->second.empty()) {
        sum += StageChecks::kMissing;
        continue;
      }
      float best = std::numeric_limits<float>::max();
      for (const StageChecks::Piece& q : other->second) best = std::min(best, PieceDistance(p, q));
      sum += std::min(best, StageChecks::kMissing);
    }
  }
  return sum;
}

// Measured both ways because several pieces may share one nearest neighbour, which would hide
// extras. One ally at (0,0) against allies at (0,0) and (3,0) sums 0 one way and 3 the other over
// three lookups, so 1 if kMissing is at least 3. Two empty layouts give 0.
float MeanDistance(const StageChecks::Layout& a, const StageChecks::Layout& b) {
  int count = 0;
  const float sum = SumToNearest(a, b, count) + SumToNearest(b, a, count);
  return count > 0 ? sum / static_cast<float>(count) : 0;
}

}  // namespace

// `turn` must hold launches evenly spaced over the full circle, starting at +z, since each aim's
// angle is derived from its index alone: with 72 entries, index 3 is 15 degrees.
std::vector<StageChecks::SeenAlly> StageChecks::Sight(std::string_view stagePath,
                                                      const std::vector<StageSolver::Launch>& turn,
                                                      const StageSolver::Options& options) {
  const float dt = options.dt > 0 ? options.dt : 1.0f / 30;
  std::vector<SeenAlly> seen;
  {
    Sandbox box(options.seed);
    PlayManager& manager = StageSolver::SetUp(box, stagePath, dt);
    const int frames = options.delay > 0 ? static_cast<int>(std::lround(options.delay / dt)) : 0;
    for (int i = 0; i < frames; ++i) box.Step(dt);
    (void)manager;
    const SceneObject* player = box.scene().FindWithTag("Player");
    const Vector3 lift(0, 0.5f, 0);
    const Vector3 eye = player->transform().position() + lift;
    const int mask = Layers::GetMask({"Stage", "Object"});
    for (SceneObject* ally : box.scene().FindGameObjectsWithTag("Ally")) {
      Vector3 to = ally->transform().position() + lift - eye;
      to.y = 0;
      const float distance = to.Magnitude();
      // An ally practically on the player's spot has no heading, and the division below needs a
      // nonzero length.
      if (distance < 1e-3f) continue;
      RaycastHit hit;
      if (Physics::Raycast({eye, to / distance}, hit, distance, mask)) continue;
      seen.push_back({ally->name(), Heading(to)});
    }
  }
  const int total = static_cast<int>(turn.size());
  for (SeenAlly& s : seen) {
    auto count = [&](StageSolver::Outcome o) {
      ++s.aims;
      if (o == StageSolver::Outcome::Win) ++s.wins;
    };
    for (int i = 0; i < total; ++i) {
      const float degrees = 360.0f * static_cast<float>(i) / static_cast<float>(total);
      if (AngleBetween(degrees, s.degrees) <= kSightDegrees + 1e-3f)
        count(turn[static_cast<size_t>(i)].outcome);
    }
    const float r = s.degrees * Mathf::Deg2Rad;
    // One more launch goes straight at the ally, so every ally has at least one aim even when none
    // of `turn` falls within its range.
    count(StageSolver::Simulate(stagePath, {std::sin(r), 0, std::cos(r)}, options).outcome);
    s.agrees = s.wins == 0 || s.wins == s.aims;
  }
  return seen;
}

bool StageChecks::AllAgree(const std::vector<SeenAlly>& seen) {
  return std::all_of(seen.begin(), seen.end(), [](const SeenAlly& s) { return s.agrees; });
}

StageChecks::Layout StageChecks::ReadLayout(std::string_view stagePath) {
  Sandbox box;
  StageSolver::SetUp(box, stagePath, 1.0f / 30);
  Layout out;
  if (SceneObject* root = box.scene().FindWithTag("Stage"))
    for (size_t i = 0; i < root->childCount(); ++i) Collect(*root->child(i), out);
  return out;
}

// Mirroring only one side is enough. Negating x may swap a wall's ends, which PieceDistance
// tolerates.
float StageChecks::Distance(const Layout& a, const Layout& b) {
  Layout mirrored = b;
  for (auto& [kind, pieces] : mirrored)
    for (Piece& p : pieces) {
      p.a.x = -p.a.x;
      p.b.x = -p.b.x;
    }
  return std::min(MeanDistance(a, b), MeanDistance(a, mirrored));
}

std::string StageChecks::FileHash(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  uint64_t h = 14695981039346656037ull;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    // Without the unsigned cast, a byte above 127 could sign-extend and flip the upper bits of the
    // hash as well. An empty file still yields 16 digits, so "" means only that the file could not
    // be opened.
    h ^= static_cast<unsigned char>(*it);
    h *= 1099511628211ull;
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace sp
