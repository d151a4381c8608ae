// slingparty-tool solve STAGE [--png FILE] [--directions N]
// slingparty-tool solve STAGE --aim DEGREES
// slingparty-tool solve all [--directions N]
//
// Simulates one launch of the stage for each of N aim directions (720 unless given), headless,
// and reports the share that wins (meets the boss with enough hit points), loses (meets it with
// too few) or misses (the slide ends without meeting it). STAGE is a stage number (3), a template
// name (Stage3) or a resource path (Stage/Stage3). With --png the stage is drawn from above with
// the aim rays coloured by outcome. "all" solves Stage/Stage1 to Stage/Stage10 and prints the
// table as Markdown. --aim simulates the one launch at DEGREES from straight ahead (+z) towards
// the right (+x) and tells how it ended.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "StageMap.h"
#include "ToolCommand.h"
#include "data/MasterData.h"
#include "platform/core/ContentError.h"
#include "platform/physics/Physics.h"
#include "play/StageSolver.h"

namespace sp::tool {
namespace {

std::string StagePath(const std::string& arg) {
  const bool digits =
      !arg.empty() && std::all_of(arg.begin(), arg.end(), [](unsigned char c) { return std::isdigit(c); });
  if (digits) return "Stage/Stage" + arg;
  if (arg.find('/') == std::string::npos) return "Stage/" + arg;
  return arg;
}

// An angle of the turn as −180..180 degrees, so that aims to the left read as negative.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

std::string Percent(float share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

int RunSolve(const std::vector<std::string>& args) {
  std::string stage, png;
  int directions = 720;
  bool aimGiven = false;
  float aim = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--aim") {
      char* end = nullptr;
      aim = i + 1 < args.size() ? std::strtof(args[i + 1].c_str(), &end) : 0;
      if (i + 1 >= args.size() || !end || *end) {
        Fail("solve: --aim takes an angle in degrees");
        return kExitUsage;
      }
      aimGiven = true;
      ++i;
    } else if (args[i] == "--png" || args[i] == "--directions") {
      if (i + 1 >= args.size()) {
        Fail("solve: " + args[i] + " needs a value");
        return kExitUsage;
      }
      const std::string& v = args[++i];
      if (args[i - 1] == "--png") {
        png = v;
      } else {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (!end || *end || n < 1 || n > 100000) {
          Fail("solve: --directions takes a whole number from 1 to 100000, not '" + v + "'");
          return kExitUsage;
        }
        directions = static_cast<int>(n);
      }
    } else if (stage.empty()) {
      stage = args[i];
    } else {
      Fail("solve: unexpected argument '" + args[i] + "'");
      return kExitUsage;
    }
  }
  if (stage.empty()) {
    Fail("solve: no STAGE given (solve STAGE [--png FILE] [--directions N])");
    return kExitUsage;
  }
  const bool all = stage == "all";
  if (all && (!png.empty() || aimGiven)) {
    Fail("solve all: --png and --aim take one stage; name the stage");
    return kExitUsage;
  }

  StageSolver::Options options;
  options.directions = directions;
  options.keepPaths = !png.empty();
  try {
    Physics::LoadSettings();  // the layers and the collision matrix the game plays with
    if (all) {
      std::printf("| Stage | Boss HP | Allies | Win | Lose | Miss |\n|---|---:|---:|---:|---:|---:|\n");
      for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n) {
        const std::string path = "Stage/Stage" + std::to_string(n);
        std::vector<StageSolver::Launch> launches = StageSolver::Solve(path, options);
        StageSolver::Shares s = StageSolver::Count(launches);
        int allies = 0;
        for (const auto& l : launches) allies = std::max(allies, l.hitPoint - 1);
        std::printf("| %d | %d | %d | %s | %s | %s |\n", n, launches.empty() ? 0 : launches[0].bossHitPoint,
                    allies, Percent(s.Of(StageSolver::Outcome::Win)).c_str(),
                    Percent(s.Of(StageSolver::Outcome::Lose)).c_str(),
                    Percent(s.Of(StageSolver::Outcome::Miss)).c_str());
        std::fflush(stdout);
      }
      return kExitOk;
    }
    const std::string path = StagePath(stage);
    if (aimGiven) {
      const float radians = aim * 3.14159265f / 180;
      StageSolver::Launch l = StageSolver::Simulate(path, {std::sin(radians), 0, std::cos(radians)}, options);
      std::printf("%s at %g degrees: %s with %d hit points against %d, after %.2f s\n", path.c_str(), aim,
                  std::string(ToText(l.outcome)).c_str(), l.hitPoint, l.bossHitPoint, l.seconds);
      return kExitOk;
    }
    std::vector<StageSolver::Launch> launches = StageSolver::Solve(path, options);
    StageSolver::Shares s = StageSolver::Count(launches);
    std::printf("%s: %d directions, boss %d hit points\n", path.c_str(), s.total(),
                launches.empty() ? 0 : launches[0].bossHitPoint);
    std::printf("  win   %5d  %6s\n  lose  %5d  %6s\n  miss  %5d  %6s\n", s.win,
                Percent(s.Of(StageSolver::Outcome::Win)).c_str(), s.lose,
                Percent(s.Of(StageSolver::Outcome::Lose)).c_str(), s.miss,
                Percent(s.Of(StageSolver::Outcome::Miss)).c_str());
    const std::vector<StageSolver::Run> runs = StageSolver::WinningRuns(launches);
    if (!runs.empty()) {
      const float step = 360.0f / static_cast<float>(s.total());
      auto degrees = [&](int i) { return Signed(step * static_cast<float>(i % s.total())); };
      std::printf("  widest winning aim: %.1f degrees (%d in a row, %.1f to %.1f)\n",
                  degrees(runs[0].Middle(s.total())), runs[0].count, degrees(runs[0].first),
                  degrees(runs[0].first + runs[0].count - 1));
    }
    if (!png.empty() && !StageMap(path).Write(png, launches)) {
      Fail("solve: cannot write '" + png + "'");
      return kExitFailed;
    }
  } catch (const ContentError& e) {
    Fail(e.what());
    return kExitContent;
  }
  return kExitOk;
}

}  // namespace

SP_TOOL_COMMAND(
    solve,
    "STAGE [--png FILE] [--directions N] | STAGE --aim DEGREES   (STAGE: 3, Stage3, Stage/Stage3 or all)",
    RunSolve);

}  // namespace sp::tool
