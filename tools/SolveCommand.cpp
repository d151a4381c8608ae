// slingparty-tool solve STAGE [--png FILE] [--directions N] [--delay SECONDS] [--list] [--jobs N]
// slingparty-tool solve STAGE --aim DEGREES [--delay SECONDS]
// slingparty-tool solve STAGE --sight [--delay SECONDS]
// slingparty-tool solve all [--directions N] [--jobs N] [--table FILE]
//
// Simulates one launch of the stage for each of N aim directions (720 unless given), headless,
// and reports the share that wins (meets the boss with enough hit points), loses (meets it with
// too few) or misses (the slide ends without meeting it), the widest run of winning aims and how
// long the winning launches slide before they meet the boss. STAGE is a stage number (3), a
// template name (Stage3) or a resource path (Stage/Stage3). --delay launches that many seconds
// after the stage starts, when the walking allies have walked on. With --png the stage is drawn
// from above with the aim rays coloured by outcome; --list prints every aim's outcome. "all" solves
// every stage, each launched 0, 1, 2 and 3 seconds in, in --jobs processes at once, prints the table
// as Markdown and the broken floors on stderr, and with --table writes it as JSON (the floors test
// reads docs/stages/table.json). --sight lists the allies in plain view and whether the aims within
// 2 degrees of each agree. With one stage, --jobs launches that many aims side by side, each in a
// copy of the process made at the moment of the launch (the outcomes are the same for any number).
// --aim simulates the one launch at DEGREES from straight ahead (+z) towards the right (+x) and tells how it
// ended.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "StageMap.h"
#include "StageTable.h"
#include "ToolCommand.h"
#include "data/MasterData.h"
#include "platform/core/ContentError.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"
#include "qa/StageChecks.h"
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

// The processes "all" runs at once: most of the cores, leaving some for whoever else is at work.
int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores / 2, 1u, 8u));
}

int SolveAll(int directions, int jobs, const std::string& table) {
  std::vector<std::string> paths;
  std::vector<int> stages;
  for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n) {
    paths.push_back("Stage/Stage" + std::to_string(n));
    stages.push_back(n);
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<StageRow> rows = MeasureAll(paths, stages, directions, jobs);
  FindNearest(rows, paths);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s", MarkdownHeader().c_str());
  int faults = 0;
  for (const StageRow& r : rows) std::printf("%s", Markdown(r).c_str());
  for (const StageRow& r : rows)
    for (const std::string& f : r.Faults()) {
      std::fprintf(stderr, "stage %d: %s\n", r.stage, f.c_str());
      ++faults;
    }
  std::fprintf(stderr, "%zu stages measured in %.0f s with %d processes; %d faults\n", rows.size(), seconds,
               jobs, faults);
  if (!table.empty()) {
    std::ofstream out(table, std::ios::binary);
    out << ToJson(rows);
    if (!out) {
      Fail("solve: cannot write '" + table + "'");
      return kExitFailed;
    }
  }
  return kExitOk;
}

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
  int jobs = DefaultJobs();
  std::string table;
  bool aimGiven = false, delayGiven = false, list = false, sight = false;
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
    } else if (args[i] == "--sight") {
      sight = true;
    } else if (args[i] == "--table") {
      if (i + 1 >= args.size()) {
        Fail("solve: --table needs a value");
        return kExitUsage;
      }
      table = args[++i];
    } else if (args[i] == "--jobs") {
      char* end = nullptr;
      const long n = i + 1 < args.size() ? std::strtol(args[i + 1].c_str(), &end, 10) : 0;
      if (!end || *end || n < 1 || n > 64) {
        Fail("solve: --jobs takes a whole number from 1 to 64");
        return kExitUsage;
      }
      jobs = static_cast<int>(n);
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
  options.copies = jobs;  // one stage: its launches in that many copies of the process at once
  try {
    Physics::LoadSettings();  // the layers and the collision matrix the game plays with
    if (all) return SolveAll(directions, jobs, table);
    if (!table.empty()) {
      Fail("solve: --table goes with \"all\"");
      return kExitUsage;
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
    if (sight) {
      const std::vector<StageChecks::SeenAlly> seen = StageChecks::Sight(path, launches, options);
      std::printf("  sight: %zu allies in plain view%s\n", seen.size(),
                  StageChecks::AllAgree(seen) ? ", the aims about each agree" : "");
      for (const StageChecks::SeenAlly& a : seen)
        std::printf("    %-10s %7.1f°  %d of %d aims within %g° win%s\n", a.name.c_str(), a.degrees, a.wins,
                    a.aims, StageChecks::kSightDegrees, a.agrees ? "" : "  (they disagree)");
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
                "STAGE [--png FILE] [--directions N] [--delay SECONDS] [--list] [--sight] [--jobs N] | "
                "STAGE --aim DEGREES [--delay SECONDS] | all [--jobs N] [--table FILE]   "
                "(STAGE: 3, Stage3, Stage/Stage3 or all)",
                RunSolve);

}  // namespace sp::tool
