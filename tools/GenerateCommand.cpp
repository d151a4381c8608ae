// slingparty-tool generate STAGE [--elements LIST] [--tries N] [--seed S] [--keep K] [--out FILE]
// slingparty-tool generate STAGE --compose-only [--elements LIST] [--seed S] [--out FILE]
//
// Composes stages for stage number STAGE from the ready templates (tools/StageComposer.h), one
// seed after another from S, measures each as "solve all" does (the four delays, the sight check,
// the careless shot) and keeps those that meet every floor, stand at least a unit away from every
// other stage's layout and win in the middle of their window also along aims made from angles.
// After K keepers (3 unless given) or N seeds (150) it writes the keeper nearest the stage's place
// in the rising difficulty (easier where the stage brings in a new element) to FILE
// (assets/Stage/StageN.json of the built-in assets unless given) and prints its row. Exit 1 when
// no seed made a keeper. --compose-only writes the composition of seed S unmeasured. The stage
// meets the elements of the schedule (tools/StageElements.h) unless --elements names others
// ("post-row,crowd") or "none".

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StageComposer.h"
#include "StageTable.h"
#include "ToolCommand.h"
#include "data/MasterData.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Physics.h"
#include "qa/StageChecks.h"

namespace sp::tool {
namespace {

bool Number(const std::string& text, long min, long max, long& out) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || !end || *end || n < min || n > max) return false;
  out = n;
  return true;
}

float Score(const StageRow& row, const ComposeTargets& t) {
  return std::fabs(row.everyDelay.width - t.window) / t.window + std::fabs(row.win - t.winShare) / t.winShare;
}

// The aims the floor asks for, in the middle of the window winning at every delay, launched again
// along directions made from their angles (as a player's drag makes them, not from the solver's
// turn): a window whose aims win only along the solver's exact directions is luck, not a window.
bool MiddleHoldsAtEveryDelay(const std::string& path, const StageRow& row) {
  const int inWindow = static_cast<int>(std::lround(row.everyDelay.width / 0.5f));
  const int aims = static_cast<int>(std::ceil(Floors::Window(row.stage) / 0.5f - 1e-3f));
  const float first = row.everyDelay.first + 0.5f * static_cast<float>((inWindow - aims) / 2);
  for (float delay : kDelays) {
    StageSolver::Options options;
    options.delay = delay;
    for (int i = 0; i < aims; ++i) {
      const float radians = (first + 0.5f * static_cast<float>(i)) * Mathf::Deg2Rad;
      if (StageSolver::Simulate(path, {std::sin(radians), 0, std::cos(radians)}, options).outcome !=
          StageSolver::Outcome::Win)
        return false;
    }
  }
  return true;
}

// Writes a stage file, making its folder; false (with one line) when it cannot be written.
bool WriteStage(const std::string& out, const std::string& text) {
  std::error_code made;
  if (std::filesystem::path(out).has_parent_path())
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), made);
  std::ofstream file(out, std::ios::binary);
  file << text;
  if (file) return true;
  Fail("generate: cannot write '" + out + "'");
  return false;
}

int RunGenerate(const std::vector<std::string>& args) {
  long stage = 0, tries = 150, seed = 1, keep = 3;
  std::string out;
  bool composeOnly = false;
  std::vector<Element> elements;
  bool elementsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--compose-only") {
      composeOnly = true;
    } else if (a == "--elements") {
      std::string error;
      if (i + 1 >= args.size() || !ParseElements(args[i + 1], elements, error)) {
        Fail("generate: --elements " + (i + 1 < args.size() ? error : "needs a value"));
        return kExitUsage;
      }
      elementsGiven = true;
      ++i;
    } else if (a == "--tries" || a == "--seed" || a == "--keep" || a == "--out") {
      if (i + 1 >= args.size()) {
        Fail("generate: " + a + " needs a value");
        return kExitUsage;
      }
      const std::string& v = args[++i];
      const bool ok = a == "--out"     ? (out = v, true)
                      : a == "--tries" ? Number(v, 1, 100000, tries)
                      : a == "--seed"  ? Number(v, 0, 1L << 40, seed)
                                       : Number(v, 1, 1000, keep);
      if (!ok) {
        Fail("generate: " + a + " takes a whole number, not '" + v + "'");
        return kExitUsage;
      }
    } else if (stage == 0 && Number(a, 1, MasterData::SettingClass::sourceStageNum, stage)) {
    } else {
      Fail("generate: unexpected argument '" + a +
           "' (generate STAGE [--elements LIST] [--tries N] [--seed S] [--keep K] [--out FILE])");
      return kExitUsage;
    }
  }
  if (stage == 0) {
    Fail("generate: no STAGE given (a stage number from 1 to " +
         std::to_string(MasterData::SettingClass::sourceStageNum) + ")");
    return kExitUsage;
  }
  const std::string name = "Stage" + std::to_string(stage);
  if (!elementsGiven) elements = ScheduledElements(static_cast<int>(stage));
  if (out.empty()) out = Resources::BuiltinFolder() + "/Stage/" + name + ".json";
  if (composeOnly) {
    // The composition of the one seed, unmeasured: to look at, or to start a stage by hand.
    const std::string text =
        ComposeStage(static_cast<int>(stage), static_cast<uint64_t>(seed), name, elements);
    if (text.empty()) {
      Fail("generate: seed " + std::to_string(seed) + " composes nothing for stage " + std::to_string(stage));
      return kExitFailed;
    }
    return WriteStage(out, text) ? kExitOk : kExitFailed;
  }

  // The candidates are written where the content finds them first.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("slingparty-generate-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "Stage");
  std::vector<std::string> search = Resources::SearchPath();
  search.insert(search.begin(), folder.string());
  Resources::SetSearchPath(search);

  try {
    Physics::LoadSettings();
    std::vector<StageChecks::Layout> others;
    for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n)
      if (n != stage && Resources::Find("Stage/Stage" + std::to_string(n), ".json"))
        others.push_back(StageChecks::ReadLayout("Stage/Stage" + std::to_string(n)));

    ComposeTargets targets = TargetsFor(static_cast<int>(stage));
    // A new element is met on a stage easier than its neighbours.
    if (IntroducesElement(static_cast<int>(stage)) && !elementsGiven) {
      targets.window *= 1.25f;
      targets.winShare *= 1.2f;
    }
    std::string best;
    StageRow bestRow;
    float bestScore = 1e9f;
    int kept = 0, composed = 0;
    for (long s = seed; s < seed + tries && kept < keep; ++s) {
      const std::string text =
          ComposeStage(static_cast<int>(stage), static_cast<uint64_t>(s), name, elements);
      if (text.empty()) continue;
      ++composed;
      const std::string candidate = "Cand" + std::to_string(stage) + "_" + std::to_string(s);
      {
        std::ofstream file(folder / "Stage" / (candidate + ".json"), std::ios::binary);
        file << text;
      }
      const std::string path = "Stage/" + candidate;
      const StageChecks::Layout layout = StageChecks::ReadLayout(path);
      float nearest = 1e9f;
      for (const StageChecks::Layout& o : others)
        nearest = std::min(nearest, StageChecks::Distance(layout, o));
      if (nearest < StageChecks::kLeastDistance) continue;

      // A quick look first: a coarse turn, then the whole turn launched at once.
      StageSolver::Options options;
      {
        StageSolver::Options coarse;
        coarse.directions = 180;
        const StageSolver::Shares c = StageSolver::Count(StageSolver::Solve(path, coarse));
        const float win = c.Of(StageSolver::Outcome::Win);
        const char* screened = c.Of(StageSolver::Outcome::Miss) > Floors::kMissShare + 0.05f ? "misses"
                               : win > 2.2f * targets.winShare                               ? "easy"
                               : win < 0.3f * targets.winShare                               ? "hard"
                                                                                             : nullptr;
        if (screened) {
          std::fprintf(stderr, "seed %ld: %s at a glance (win %.1f%%)\n", s, screened, win * 100);
          continue;
        }
      }
      const std::vector<StageSolver::Launch> turn = StageSolver::Solve(path, options);
      const StageSolver::Shares shares = StageSolver::Count(turn);
      const StageSolver::Timing timing =
          StageSolver::WinningTimes(turn, StageSolver::ThumbAims(shares.total()));
      const float win = shares.Of(StageSolver::Outcome::Win);
      const char* screened =
          Widest(turn).width < Floors::Window(static_cast<int>(stage)) + 0.5f  ? "narrow"
          : shares.Of(StageSolver::Outcome::Miss) > Floors::kMissShare - 0.01f ? "misses"
          : timing.median > Floors::kMedianSeconds                             ? "slow"
          : turn[static_cast<size_t>(StageSolver::WinningRuns(turn).front().Middle(shares.total()))].seconds >
                  Floors::kMiddleSeconds
              ? "slow middle"
          : win > 2 * targets.winShare                                      ? "easy"
          : !StageChecks::AllAgree(StageChecks::Sight(path, turn, options)) ? "sight"
                                                                            : nullptr;
      if (screened) {
        std::fprintf(stderr, "seed %ld: %s (window %.1f°, win %.1f%%)\n", s, screened, Widest(turn).width,
                     win * 100);
        continue;
      }

      StageRow row = Measure(path, static_cast<int>(stage), 720);
      row.nearest = 0;
      const std::vector<std::string> faults = row.Faults();
      std::fprintf(stderr, "seed %ld: window %.1f°, win %.1f%%%s%s\n", s, row.everyDelay.width, row.win * 100,
                   faults.empty() ? "" : ", ", faults.empty() ? "" : faults.front().c_str());
      if (!faults.empty()) continue;
      if (!MiddleHoldsAtEveryDelay(path, row)) {
        std::fprintf(stderr, "seed %ld: the window's middle wins only along the solver's aims\n", s);
        continue;
      }
      ++kept;
      const float score = Score(row, targets);
      if (score < bestScore) {
        bestScore = score;
        best = text;
        bestRow = row;
        bestRow.nearestDistance = nearest;
      }
    }
    std::filesystem::remove_all(folder);
    if (best.empty()) {
      Fail("generate: no keeper for stage " + std::to_string(stage) + " among " + std::to_string(composed) +
           " compositions");
      return kExitFailed;
    }
    if (!WriteStage(out, best)) return kExitFailed;
    std::printf("%s", Markdown(bestRow).c_str());
    std::printf("(aimed for a %.1f° window and %.0f%% wins; %d keepers)\n", targets.window,
                targets.winShare * 100, kept);
  } catch (const ContentError& e) {
    std::filesystem::remove_all(folder);
    Fail(e.what());
    return kExitContent;
  }
  return kExitOk;
}

}  // namespace

SP_TOOL_COMMAND(
    generate,
    "STAGE [--elements LIST] [--tries N] [--seed S] [--keep K] [--out FILE] | STAGE --compose-only "
    "[--elements LIST] [--seed S] [--out FILE]",
    RunGenerate);

}  // namespace sp::tool
