// slingparty-tool solve STAGE [--png FILE] [--directions N] [--delay SECONDS] [--list]
// slingparty-tool solve STAGE --aim DEGREES [--delay SECONDS]
// slingparty-tool solve all [--directions N]
//
// Simulates one launch of the stage for each of N aim directions (720 unless given), headless,
// and reports the share that wins (meets the boss with enough hit points), loses (meets it with
// too few) or misses (the slide ends without meeting it), the widest run of winning aims and how
// long the winning launches slide before they meet the boss. STAGE is a stage number (3), a
// template name (Stage3) or a resource path (Stage/Stage3). --delay launches that many seconds
// after the stage starts, when the walking allies have walked on. With --png the stage is drawn
// from above with the aim rays coloured by outcome; --list prints every aim's outcome. "all" solves
// Stage/Stage1 to Stage/Stage10, each launched 0, 1, 2 and 3 seconds in, and prints the table as Markdown.
// --aim simulates the one launch at DEGREES from straight ahead (+z) towards the right (+x) and tells how it
// ended.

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
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"
#include "qa/StageSolver.h"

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

std::string Fixed(const char* format, float value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The moments after the stage starts at which "all" launches: a player who aims at once, and one
// who takes up to three seconds while the walkers walk on.
constexpr float kDelays[] = {0, 1, 2, 3};

// The widest winning run of a turn: its width (each aim stands for its share of the turn), its
// middle aim and its first and last, in degrees; all 0 without a win.
struct Window {
  float width = 0, middle = 0, first = 0, last = 0;
};

Window Widest(const std::vector<StageSolver::Launch>& launches) {
  const std::vector<StageSolver::Run> runs = StageSolver::WinningRuns(launches);
  if (runs.empty()) return {};
  const int total = static_cast<int>(launches.size());
  const float step = 360.0f / static_cast<float>(total);
  auto degrees = [&](int i) { return Signed(step * static_cast<float>(i % total)); };
  const StageSolver::Run& r = runs.front();
  return {step * static_cast<float>(r.count), degrees(r.Middle(total)), degrees(r.first),
          degrees(r.first + r.count - 1)};
}

std::string Describe(const Window& w) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f° wide at %.1f° (%.1f° to %.1f°)", w.width, w.middle, w.first,
                w.last);
  return text;
}

std::string Seconds(float s) { return Fixed("%.1f s", s); }
std::string Seconds(double s) { return Seconds(static_cast<float>(s)); }

// The player's wait from the release to the verdict or the continue offer, fast-forward included.
void PrintWaits(const StageSolver::Waits& w) {
  std::printf(
      "  release to verdict (fast-forward, no finger): median %.1f s, longest %.1f s; "
      "longest loss %.1f s, longest miss %.1f s\n",
      w.median, w.longest, w.longestLose, w.longestMiss);
}

int RunSolve(const std::vector<std::string>& args) {
  std::string stage, png;
  int directions = 720;
  bool aimGiven = false, delayGiven = false, list = false;
  float aim = 0, delay = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--aim" || args[i] == "--delay") {
      const bool isAim = args[i] == "--aim";
      char* end = nullptr;
      const float v = i + 1 < args.size() ? std::strtof(args[i + 1].c_str(), &end) : 0;
      if (isAim && (i + 1 >= args.size() || !end || *end)) {
        Fail("solve: --aim takes an angle in degrees");
        return kExitUsage;
      }
      if (!isAim && (i + 1 >= args.size() || !end || *end || !(v >= 0 && v <= 60))) {
        Fail("solve: --delay takes seconds from 0 to 60");
        return kExitUsage;
      }
      (isAim ? aim : delay) = v;
      (isAim ? aimGiven : delayGiven) = true;
      ++i;
    } else if (args[i] == "--list") {
      list = true;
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
    Fail("solve: no STAGE given (solve STAGE [--png FILE] [--directions N] [--delay SECONDS])");
    return kExitUsage;
  }
  const bool all = stage == "all";
  if (all && (!png.empty() || aimGiven || list)) {
    Fail("solve all: --png, --aim and --list take one stage; name the stage");
    return kExitUsage;
  }
  if (all && delayGiven) {
    Fail("solve all: launches 0, 1, 2 and 3 seconds in by itself; --delay takes one stage");
    return kExitUsage;
  }

  StageSolver::Options options;
  options.directions = directions;
  options.keepPaths = !png.empty();
  options.delay = delay;
  try {
    Physics::LoadSettings();  // the layers and the collision matrix the game plays with
    if (all) {
      std::printf(
          "| Stage | Boss HP | Allies | Win | Lose | Miss | Widest window 0 s | 1 s | 2 s | 3 s "
          "| Winning at every delay | To the boss: median | longest | a window's middle "
          "| Release to verdict: median | longest |\n"
          "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|\n");
      for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n) {
        const std::string path = "Stage/Stage" + std::to_string(n);
        std::vector<std::vector<StageSolver::Launch>> turns;
        for (float d : kDelays) {
          options.delay = d;
          turns.push_back(StageSolver::Solve(path, options));
        }
        const std::vector<StageSolver::Launch>& first = turns.front();
        const StageSolver::Shares s = StageSolver::Count(first);
        const StageSolver::Timing t =
            StageSolver::WinningTimes(first, StageSolver::ThumbAims(static_cast<int>(first.size())));
        int allies = 0;
        {
          Sandbox box;
          StageSolver::SetUp(box, path, options.dt);
          allies = static_cast<int>(box.scene().FindGameObjectsWithTag("Ally").size());
        }
        std::string windows;
        for (const auto& turn : turns)
          windows.append(" ").append(Fixed("%.1f°", Widest(turn).width)).append(" |");
        const Window every = Widest(StageSolver::WinningInAll(turns));
        const StageSolver::Waits w = StageSolver::WaitingTimes(first);
        std::printf("| %d | %d | %d | %s | %s | %s |%s %s | %s | %s | %s | %s | %s |\n", n,
                    first.empty() ? 0 : first[0].bossHitPoint, allies,
                    Percent(s.Of(StageSolver::Outcome::Win)).c_str(),
                    Percent(s.Of(StageSolver::Outcome::Lose)).c_str(),
                    Percent(s.Of(StageSolver::Outcome::Miss)).c_str(), windows.c_str(),
                    Describe(every).c_str(), Seconds(t.median).c_str(), Seconds(t.longest).c_str(),
                    Seconds(t.longestMiddle).c_str(), Seconds(w.median).c_str(), Seconds(w.longest).c_str());
        std::fflush(stdout);
      }
      return kExitOk;
    }
    const std::string path = StagePath(stage);
    std::string when;  // append: GCC 12 warns falsely on a literal + string
    if (delay > 0) when.append(", launched ").append(Fixed("%g", delay)).append(" s after the stage starts");
    if (aimGiven) {
      const float radians = aim * 3.14159265f / 180;
      StageSolver::Launch l = StageSolver::Simulate(path, {std::sin(radians), 0, std::cos(radians)}, options);
      std::printf("%s at %g degrees%s: %s with %d hit points against %d, after %.2f s (%.2f s waited)\n",
                  path.c_str(), aim, when.c_str(), std::string(ToText(l.outcome)).c_str(), l.hitPoint,
                  l.bossHitPoint, l.seconds, l.waitSeconds);
      return kExitOk;
    }
    std::vector<StageSolver::Launch> launches = StageSolver::Solve(path, options);
    StageSolver::Shares s = StageSolver::Count(launches);
    std::printf("%s: %d directions, boss %d hit points%s\n", path.c_str(), s.total(),
                launches.empty() ? 0 : launches[0].bossHitPoint, when.c_str());
    std::printf("  win   %5d  %6s\n  lose  %5d  %6s\n  miss  %5d  %6s\n", s.win,
                Percent(s.Of(StageSolver::Outcome::Win)).c_str(), s.lose,
                Percent(s.Of(StageSolver::Outcome::Lose)).c_str(), s.miss,
                Percent(s.Of(StageSolver::Outcome::Miss)).c_str());
    const std::vector<StageSolver::Run> runs = StageSolver::WinningRuns(launches);
    if (!runs.empty()) {
      const Window w = Widest(launches);
      std::printf("  widest winning aim: %.1f degrees (%d in a row, %.1f to %.1f: %.1f degrees wide)\n",
                  w.middle, runs[0].count, w.first, w.last, w.width);
      const StageSolver::Timing t = StageSolver::WinningTimes(launches);
      std::printf(
          "  time to the boss: median %.1f s, longest %.1f s; the middle of a winning run at most %.1f s\n",
          t.median, t.longest, t.longestMiddle);
    }
    PrintWaits(StageSolver::WaitingTimes(launches));
    if (list) {
      const float step = 360.0f / static_cast<float>(s.total());
      for (size_t i = 0; i < launches.size(); ++i)
        std::printf("  %7.1f  %-4s  %2d hit points  %5.2f s  waited %5.2f s\n",
                    Signed(step * static_cast<float>(i)), std::string(ToText(launches[i].outcome)).c_str(),
                    launches[i].hitPoint, launches[i].seconds, launches[i].waitSeconds);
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

SP_TOOL_COMMAND(solve,
                "STAGE [--png FILE] [--directions N] [--delay SECONDS] [--list] | STAGE --aim DEGREES "
                "[--delay SECONDS]   "
                "(STAGE: 3, Stage3, Stage/Stage3 or all)",
                RunSolve);

}  // namespace sp::tool
