#pragma once
// A picture of a stage seen from above, for the solver's --png: walls, posts, obstacles, allies
// (with the line or area they walk), enemies, the boss and the player, and over them the aim rays
// of the solved launches coloured by outcome (green wins, red losses, grey misses), with the whole
// path of a few winning launches drawn through.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "qa/StageSolver.h"

namespace sp::tool {

class StageMap {
 public:
  // Reads the layout of the stage at `stagePath` as its objects stand when they have started.
  explicit StageMap(std::string_view stagePath);

  // Draws the stage and the launches (their paths, when kept, for the drawn-through ones) and
  // writes a PNG. False when the file cannot be written.
  bool Write(const std::string& file, const std::vector<StageSolver::Launch>& launches) const;

 private:
  struct Shape {
    enum class Kind { Box, Circle } kind = Kind::Box;
    Vector2 corners[4];  // Box: world x, z
    Vector2 centre;      // Circle
    float radius = 0;
    Color color;
  };
  struct Walker {
    Vector2 from, to;  // the line it walks, or from == to
    float area = 0;    // the radius it drifts about in, or 0
  };
  std::vector<Shape> shapes_;
  std::vector<Walker> walkers_;
  Vector2 player_;
  Vector2 min_, max_;  // the world area drawn, x and z
};

}  // namespace sp::tool
