#pragma once
// The stage solver: one launch of a stage for each of many aim directions, simulated headless in
// a Sandbox with the game's own components (the player's launch and contacts, the followers, the
// obstacles' rigid bodies), and the outcome of each:
//   Win   the launch met the boss (or one of its enemies) with at least the boss's hit points;
//   Lose  it met the boss with too few;
//   Miss  the slide ended without meeting the boss.
// Level designers read the shares (slingparty-tool solve); the built-in player aims with it.
// Nothing of the running game changes: clock, random sequence, log, physics world and money are
// all put back after every launch.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"

namespace sp {

class PlayManager;
class Sandbox;
class SceneObject;

class StageSolver {
 public:
  enum class Outcome { Win, Lose, Miss };

  // A moment of a running stage, to solve from there instead of from the stage as authored.
  struct Snapshot {
    int stageFrames = 1;  // frames the stage has run, counting the one in which its objects started
    double time = 0;      // the game clock at that moment, seconds
    struct Child {
      Vector3 position;
      Quaternion rotation;
      bool follower = false;  // an ally that has joined the party
    };
    std::vector<Child> children;      // the stage root's children, in order
    std::vector<float> motionClocks;  // the clocks of the moving stage elements, in scene order
    int framesToLaunch = 0;           // frames that run between the moment and the launch
  };

  struct Options {
    int directions = 720;            // evenly spread over the full turn
    float dt = 1.0f / 30;            // seconds a frame, the game's headless default
    uint64_t seed = 1;               // the random numbers drawn inside (drifting allies, effects)
    bool keepPaths = false;          // keep the player's path of every launch
    const Snapshot* from = nullptr;  // null: the stage as authored, launched in its first frame
    float maxSeconds = 0;            // above 0: a slide still going after this long is a miss
    float delay = 0;                 // seconds the stage runs before the launch (without `from`)
    // Launches of SimulateEach that run side by side, each in a copy of the process, where it can
    // be copied; 1: one after the other in this process. The outcomes are the same either way.
    int copies = 1;
  };

  struct Launch {
    Vector3 direction;
    Outcome outcome = Outcome::Miss;
    int hitPoint = 1;             // the party's when the launch ended
    int bossHitPoint = 0;         // the boss's
    float seconds = 0;            // how long the slide lasted
    std::vector<int> joinFrames;  // the launch's frames in which allies joined (0: its first)
    double waitSeconds = 0;       // wall-clock seconds from the release to the verdict or the offer
    std::vector<Vector3> path;    // with keepPaths: the player's position after every frame
    std::vector<Vector3> ending;  // where each of the stage root's children stood at the end
  };

  struct Shares {
    int win = 0, lose = 0, miss = 0;
    int total() const { return win + lose + miss; }
    // The share (0..1) of the launches with that outcome; 0 when there are none.
    float Of(Outcome outcome) const;
  };

  // Aim number `index` of `count`: 360 × index ÷ count degrees from straight ahead (+z) towards
  // the right (+x); unit length, in the floor's plane.
  static Vector3 Direction(int index, int count);
  // Every direction of `options.directions`, in order. A stage that does not load raises its
  // ContentError.
  static std::vector<Launch> Solve(std::string_view stagePath, const Options& options);
  // One launch along `direction` (turned into the floor's plane and normalised).
  static Launch Simulate(std::string_view stagePath, Vector3 direction, const Options& options);
  // One launch along each of `directions`, aim for aim as Simulate would make it, handed to
  // take(index, launch) in order until take returns false. With options.copies above 1 the stage
  // is set up and run on to the launch once, and the launches start side by side from copies of
  // that moment (ProcessCopies). The options are read as each launch starts, so a take that
  // lowers the caller's maxSeconds cuts the launches after it short (with copies some may have
  // started already: they run to the earlier cap, which gives the caller the same verdicts).
  static void SimulateEach(std::string_view stagePath, const std::vector<Vector3>& directions,
                           const Options& options, const std::function<bool(size_t, Launch)>& take);
  static Shares Count(const std::vector<Launch>& launches);

  // A run of neighbouring winning launches around the full turn (it may wrap past the last).
  struct Run {
    int first = 0;  // index of its first launch
    int count = 0;  // how many win in a row
    // The index in the middle of the run: an aim that forgives a little error either way.
    int Middle(int total) const { return total > 0 ? (first + count / 2) % total : 0; }
  };
  // Every winning run of a full turn of launches, the widest first (ties: the first aim first).
  static std::vector<Run> WinningRuns(const std::vector<Launch>& launches);
  // The aims that win in every one of `turns` (full turns of the same directions, launched at
  // different moments) count as wins, every other as a loss: the aims a player can count on.
  static std::vector<Launch> WinningInAll(const std::vector<std::vector<Launch>>& turns);

  // How long the winning launches of a turn slid before they met the boss, in seconds; all 0
  // without a win. A run narrower than `shortestRun` aims is left out of longestMiddle: a thumb
  // cannot aim for it (kThumbDegrees of the turn or more is a window).
  struct Timing {
    float median = 0;
    float longest = 0;
    float longestMiddle = 0;  // the longest of the middle aims of the winning runs
  };
  static Timing WinningTimes(const std::vector<Launch>& launches, int shortestRun = 1);
  static constexpr float kThumbDegrees = 2;
  // The number of aims of a turn of `count` that make kThumbDegrees.
  static int ThumbAims(int count);

  // How long the player waits, on the wall clock, from the release to the verdict (the launch
  // met the boss) or to the continue offer (it ran out first), with the launch's fast-forward
  // (LaunchPace) and no finger on the screen: over a turn, the median and the longest wait, and
  // the longest of a losing launch and of a miss. All 0 without launches (StageSolverWaits.cpp).
  struct Waits {
    double median = 0;
    double longest = 0;
    double longestLose = 0;
    double longestMiss = 0;
  };
  static Waits WaitingTimes(const std::vector<Launch>& launches);
  // The wait of one launch of `frames` frames of `dt` seconds after the release's own frame.
  static double WaitSeconds(int frames, const std::vector<int>& joinFrames, float dt);

  // Records the running stage under `stageRoot` (the object tagged "Stage") for Options::from.
  static Snapshot Capture(const SceneObject& stageRoot, int stageFrames, double time);

  // Builds in `box` what a launch needs (a main camera, a bare UI root tagged "GameController"
  // with PlayManager, and the stage at `stagePath`) and runs the frame in which the stage's objects
  // start. The manager lives in the box's scene.
  static PlayManager& SetUp(Sandbox& box, std::string_view stagePath, float dt);
};

}  // namespace sp

SP_ENUM_NAMES(sp::StageSolver::Outcome, "Win", "Lose", "Miss");
