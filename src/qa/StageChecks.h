#pragma once
// Checks of a stage's design beyond its shares, for the solver and the stage tests:
//   - the sight check: a player aims first at what they see, so the aims close to the aim
//     straight at an ally in plain view must all end the same way;
//   - the layout distance: how far apart two stages' objects stand, class by class, so that no
//     stage is a copy, a mirror or a one-object variant of another.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "qa/StageSolver.h"

namespace sp {

class StageChecks {
 public:
  // Aims this close (degrees either side) to the aim straight at an ally in plain view must agree.
  static constexpr float kSightDegrees = 2;

  struct SeenAlly {
    std::string name;
    float degrees = 0;   // the aim straight at it, from +z towards +x, −180..180
    bool agrees = true;  // every aim within kSightDegrees ends the same way (all win, or none)
    int wins = 0, aims = 0;
  };
  // The allies the player sees straight (nothing on the "Stage" or "Object" layers between their
  // centres) at the moment of a launch `options.delay` seconds in, each with whether the aims
  // about it agree: the aims of `turn` (a full turn solved with the same options) within
  // kSightDegrees, and the aim straight at it, simulated here.
  static std::vector<SeenAlly> Sight(std::string_view stagePath, const std::vector<StageSolver::Launch>& turn,
                                     const StageSolver::Options& options);
  static bool AllAgree(const std::vector<SeenAlly>& seen);

  // A stage's objects as classes of pieces: "wall" (a straight wall: its two ends), "post",
  // "crate", "ally" (any kind), "boss" and "enemy" (each a point), seen from above (x, z) when
  // they have started. The arena around them is left out: every stage shares it.
  struct Piece {
    Vector2 a, b;  // a point has a == b
  };
  using Layout = std::map<std::string, std::vector<Piece>>;
  static Layout ReadLayout(std::string_view stagePath);
  // The mean distance from every piece of either stage to the nearest piece of its class in the
  // other (kMissing when the other has none of the class); the smaller of the stages as they
  // are and with `b` mirrored left to right.
  static float Distance(const Layout& a, const Layout& b);
  static constexpr float kMissing = 6;
  static constexpr float kLeastDistance = 1;  // stages closer than this are one layout

  // A stage file's fingerprint (FNV-1a of its bytes, 16 hex digits; empty when it cannot be
  // read): the stage table holds the one it was measured from, so a changed stage shows.
  static std::string FileHash(const std::string& file);
};

}  // namespace sp
