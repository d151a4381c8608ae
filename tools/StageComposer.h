#pragma once
// Composes a stage from the ready templates (walls, posts, crates, allies that stand or walk, the
// boss and its guards): a lane of allies along a launch's path from the player, bounced off the
// arena's walls, guards across the top, a wall across a careless shot at the boss, and walls,
// posts and crates kept clear of the lane. The stage's number sets its theme, the boss's hit
// points and how hard the lane is to follow (how far it starts, how many spare allies stand in
// it, how much stands around it), and the elements it meets (a row of posts, a crate wall, a
// sliding or turning wall or a gate where the careless shot or the lane's flank meets it, a crowd
// of walkers where the lane leads, a pacing boss). "slingparty-tool generate" measures the stages composed
// here and keeps those that meet the floors.

#include <cstdint>
#include <string>
#include <vector>

#include "StageElements.h"

namespace sp::tool {

struct ComposeTargets {
  float window = 0;    // degrees: the widest window winning at every delay that the stage aims for
  float winShare = 0;  // the share of the 720 aims that win
};
// What a stage of that number aims for: the window narrows and the win share falls over each run
// of ten, and each ten starts easier than the last of the ten before.
ComposeTargets TargetsFor(int stage);

// The theme's suffix of the arena, wall and boss templates: "" for stages 1 to 10, "2" for 11 to
// 20 … "6" for 51 to 60.
std::string ThemeSuffix(int stage);

// The stage file (JSON) of one composition, its root named `rootName`, its idea in its comment;
// "" when the seed composes nothing that fits. The same seed composes the same stage. The first
// places the elements the stage meets by the schedule (tools/StageElements.h), the second those
// given; a stage without elements is composed as it was before there were any.
std::string ComposeStage(int stage, uint64_t seed, const std::string& rootName);
std::string ComposeStage(int stage, uint64_t seed, const std::string& rootName,
                         const std::vector<Element>& elements);

}  // namespace sp::tool
