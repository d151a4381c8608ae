#pragma once
// What the solver measures of a stage at the four launch delays, as one row of the stage table:
// shares, windows, times, the sight check, the careless shot, the layout's nearest neighbour.
// "solve all" measures every stage (in parallel, one process per stage at a time) and writes
// the rows as Markdown and as JSON (docs/stages/table.json, which the floors test reads).

#include <cstdint>
#include <string>
#include <vector>

#include "qa/StageSolver.h"

namespace sp::tool {

// The moments after the stage starts at which a stage is measured: a player who aims at once, and
// one who takes up to three seconds while the walkers walk on.
inline constexpr float kDelays[] = {0, 1, 2, 3};
inline constexpr int kDelayCount = 4;

// The widest winning run of a turn: its width (each aim stands for its share of the turn), its
// middle aim and its first and last, in degrees; all 0 without a win.
struct Window {
  float width = 0, middle = 0, first = 0, last = 0;
};
Window Widest(const std::vector<StageSolver::Launch>& launches);
// An angle of the turn as −180..180 degrees, so that aims to the left read as negative.
float Signed(float degrees);

// The floors every stage keeps.
struct Floors {
  static float Window(int stage);  // degrees: the narrowest window that wins at every delay
  static constexpr float kMissShare = 0.15f;
  static constexpr float kMedianSeconds = 6;
  static constexpr float kMiddleSeconds = 10;     // the aim to give a player: the window's middle
  static constexpr float kWaitMedianSeconds = 4;  // release to verdict, fast-forward included
  static constexpr float kWaitLongestSeconds = 15;
};

struct StageRow {
  int stage = 0;
  std::string fileHash;  // of the stage's file, so that a reader can tell the row is current
  int bossHitPoint = 0, allies = 0;
  float win = 0, lose = 0, miss = 0;       // shares at a launch in the first frame
  float windows[kDelayCount] = {};         // the widest window at each delay, degrees
  Window everyDelay;                       // the widest window winning at every delay
  StageSolver::Timing timing;              // of the first-frame launches (windows of a thumb's width)
  float windowMiddleSeconds = 0;           // the slide of the middle aim of the window winning at every delay
  double waitMedian = 0, waitLongest = 0;  // release to verdict or offer, fast-forward included
  bool carelessFails = false;              // a launch straight at the boss loses or misses
  int seen[kDelayCount] = {};              // allies in plain view at each delay
  std::vector<std::string> sightFaults;    // "Ally3 at -73.0° (1 s): 3 of 9 win"
  int nearest = 0;                         // the stage whose layout is nearest, and how near
  float nearestDistance = 0;

  // The floors this row breaks, one line each; none for a good stage.
  std::vector<std::string> Faults() const;
};

// Every figure of the row but the nearest layout, for the stage at `path` (number `stage`).
StageRow Measure(const std::string& path, int stage, int directions);
// Measure for every path, in up to `jobs` processes at once; rows in the order of `paths`.
std::vector<StageRow> MeasureAll(const std::vector<std::string>& paths, const std::vector<int>& stages,
                                 int directions, int jobs);
// Fills in every row's nearest layout among the rows.
void FindNearest(std::vector<StageRow>& rows, const std::vector<std::string>& paths);

std::string MarkdownHeader();
std::string Markdown(const StageRow& row);
std::string ToJson(const std::vector<StageRow>& rows);

}  // namespace sp::tool
