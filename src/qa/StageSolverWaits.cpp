// How long the player waits for a launch to tell its outcome, with the launch's fast-forward.
#include <algorithm>

#include "play/LaunchPace.h"
#include "qa/StageSolver.h"

namespace sp {

double StageSolver::WaitSeconds(int frames, const std::vector<int>& joinFrames, float dt) {
  return LaunchPace::WallSeconds(frames, joinFrames, dt);
}

StageSolver::Waits StageSolver::WaitingTimes(const std::vector<Launch>& launches) {
  Waits w;
  std::vector<double> seconds;
  for (const Launch& l : launches) {
    seconds.push_back(l.waitSeconds);
    if (l.outcome == Outcome::Lose) w.longestLose = std::max(w.longestLose, l.waitSeconds);
    if (l.outcome == Outcome::Miss) w.longestMiss = std::max(w.longestMiss, l.waitSeconds);
  }
  if (seconds.empty()) return w;
  std::sort(seconds.begin(), seconds.end());
  const size_t n = seconds.size();
  w.median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
  w.longest = seconds.back();
  return w;
}

}  // namespace sp
