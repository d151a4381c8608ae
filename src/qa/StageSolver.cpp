#include "qa/StageSolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

#include "data/MasterData.h"
#include "platform/core/ContentError.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/shell/ProcessCopies.h"
#include "platform/shell/Sandbox.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/BossController.h"
#include "play/FollowerController.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "stage/StageMotion.h"

namespace sp {

namespace {

// The money and the vibration switch are the game's records: a simulated join must change
// neither (nor buzz the phone).
class KeepRecords {
 public:
  KeepRecords() : money_(MasterData::PlayerClass::money), vibration_(MasterData::ConfigClass::vibration) {
    MasterData::ConfigClass::vibration = false;
  }
  ~KeepRecords() {
    MasterData::PlayerClass::money = money_;
    MasterData::ConfigClass::vibration = vibration_;
  }
  KeepRecords(const KeepRecords&) = delete;
  KeepRecords& operator=(const KeepRecords&) = delete;

 private:
  int money_;
  bool vibration_;
};

SceneObject* UiObject(Scene& scene, std::string name, SceneObject* parent) {
  SceneObject* o = scene.CreateObject(std::move(name), parent);
  o->AddComponent<RectTransform>();
  return o;
}

// The frames one back-and-forth of a walking ally takes at a steady `dt`, counted as its
// wandering counts its steps; 0 for an ally that does not walk to and fro.
int WanderPeriod(const FollowerController::SettingClass& s, float dt) {
  using MoveType = FollowerController::MoveType;
  if (s.moveType != MoveType::Vertical && s.moveType != MoveType::Horizontal) return 0;
  const float duration = s.moveRange / s.moveSpeed;
  if (!(duration >= 0) || dt <= 0) return 0;
  int steps = 0;
  for (float timer = duration; timer >= 0 && steps < 100000;) {
    ++steps;
    timer -= dt;
  }
  return 2 * steps;
}

// Frames of pre-roll that bring every walking ally of the stage to the same point of its walk as
// `frames` would: the walks repeat, so whole common periods can be left out.
int PreRollFrames(SceneObject& stage, int frames, float dt) {
  constexpr int kLongest = 3000;  // beyond this a common period is not worth finding
  int common = 1;
  for (FollowerController* f : stage.GetComponentsInChildren<FollowerController>()) {
    const int period = WanderPeriod(f->Setting, dt);
    if (period == 0) continue;
    common = std::lcm(common, period);
    if (common > kLongest) return std::min(frames, kLongest);
  }
  if (frames <= 1) return frames;
  return 1 + (frames - 1) % common;
}

void Apply(const StageSolver::Snapshot& from, SceneObject& stage, PlayManager& manager) {
  const size_t n = std::min(from.children.size(), stage.childCount());
  for (size_t i = 0; i < n; ++i) {
    SceneObject& o = *stage.child(i);
    const StageSolver::Snapshot::Child& c = from.children[i];
    if (c.follower && o.CompareTag("Ally")) manager.ChangeFollower(&o);
    o.transform().SetPosition(c.position);
    o.transform().SetRotation(c.rotation);
    if (auto* body = o.GetComponent<Rigidbody>()) body->SetVelocity(Vector3());
  }
  // The moving walls, gates and pacers stand where their clocks put them.
  const std::vector<StageMotion*> motions = stage.GetComponentsInChildren<StageMotion>();
  for (size_t i = 0; i < std::min(motions.size(), from.motionClocks.size()); ++i)
    motions[i]->MoveTo(from.motionClocks[i]);
}

}  // namespace

float StageSolver::Shares::Of(Outcome outcome) const {
  if (total() == 0) return 0;
  const int n = outcome == Outcome::Win ? win : outcome == Outcome::Lose ? lose : miss;
  return static_cast<float>(n) / static_cast<float>(total());
}

Vector3 StageSolver::Direction(int index, int count) {
  const float degrees = count > 0 ? 360.0f * static_cast<float>(index) / static_cast<float>(count) : 0;
  const float radians = degrees * Mathf::Deg2Rad;
  return {std::sin(radians), 0, std::cos(radians)};
}

PlayManager& StageSolver::SetUp(Sandbox& box, std::string_view stagePath, float dt) {
  Scene& scene = box.scene();
  // The camera of the main scene's kind: the pop-ups and gauges place themselves through it.
  SceneObject* camera = scene.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetPosition({0, 27, -17.5f});
  camera->transform().SetRotation(Quaternion::Euler({58, 0, 0}));
  camera->AddComponent<Camera>();

  // The UI root that the play components look up, with the widgets they write to.
  SceneObject* canvas = UiObject(scene, "Canvas", nullptr);
  canvas->SetTag("GameController");
  canvas->AddComponent<Canvas>();
  SceneObject* basis = UiObject(scene, "Basis", canvas);
  SceneObject* process = UiObject(scene, "Process", basis);
  UiObject(scene, "CurrentLevel", process)->AddComponent<Text>();
  UiObject(scene, "NextLevel", process)->AddComponent<Text>();
  UiObject(scene, "Gage", process)->AddComponent<Image>();
  UiObject(scene, "Money", basis)->AddComponent<Text>();
  SceneObject* play = UiObject(scene, "Play", canvas);
  SceneObject* information = UiObject(scene, "Information", play);
  information->AddComponent<Text>();
  information->SetActive(false);
  PlayManager& manager = *canvas->AddComponent<PlayManager>();

  // As the stage set-up does it.
  SceneObject* stage = scene.Instantiate(stagePath);
  if (!stage->CompareTag("Stage"))
    throw ContentError(std::string(stagePath) + ": the root is not tagged \"Stage\"");
  SceneObject* player = scene.FindWithTag("Player");
  if (!player) throw ContentError(std::string(stagePath) + ": no object tagged \"Player\"");
  manager.Status.playerController = &player->Require<PlayerController>();
  manager.Status.hitPoint = 1;
  manager.Status.followers.clear();
  box.Step(dt);  // the objects start: the start position, the gauges, the boss's enemies
  return manager;
}

namespace {

// Builds the stage in `box` and runs it on to the frame of the launch: everything up to there is
// the same for every direction.
PlayManager& Prepare(Sandbox& box, std::string_view stagePath, const StageSolver::Options& options,
                     float dt) {
  PlayManager& manager = StageSolver::SetUp(box, stagePath, dt);
  if (options.from) {
    // Run on to the snapshot's point of every walk, with the clock set so that it reads the
    // snapshot's time there; then put everything where the snapshot had it.
    SceneObject& stage = *box.scene().FindWithTag("Stage");
    const int preRoll = PreRollFrames(stage, options.from->stageFrames, dt);
    Time::SetTime(options.from->time - (preRoll - 1) * static_cast<double>(dt));
    for (int i = 1; i < preRoll; ++i) box.Step(dt);
    Apply(*options.from, stage, manager);
    for (int i = 0; i < options.from->framesToLaunch; ++i) box.Step(dt);
  } else if (options.delay > 0) {
    // The walkers walk on while the player makes up its mind.
    const int frames = static_cast<int>(std::lround(options.delay / dt));
    for (int i = 0; i < frames; ++i) box.Step(dt);
  }
  return manager;
}

Vector3 Flat(Vector3 direction) {
  direction.y = 0;
  return direction.SqrMagnitude() > 0 ? direction.Normalized() : Vector3::Forward();
}

// The launch itself, from a box that Prepare made.
StageSolver::Launch LaunchIn(Sandbox& box, PlayManager& manager, Vector3 direction,
                             const StageSolver::Options& options, float dt) {
  using Outcome = StageSolver::Outcome;
  Ref<PlayerController> player = manager.Status.playerController;
  player->transform().SetForward(direction);
  StageSolver::Launch launch;
  launch.direction = direction;
  size_t joined = manager.Status.followers.size();  // followers counted into joinFrames
  RoutineHandle shot = manager.StartRoutine(player->ShotPlayer(direction));
  // The slide lasts shotSpeed ÷ deceleration seconds at most; a few frames more for rounding.
  int limit =
      static_cast<int>(MasterData::SettingClass::shotSpeed / MasterData::SettingClass::deceleration / dt) +
      30;
  if (options.maxSeconds > 0) limit = std::min(limit, static_cast<int>(std::ceil(options.maxSeconds / dt)));
  int frames = 0;
  if (options.keepPaths) launch.path.push_back(player->transform().position());
  auto countJoins = [&] {
    for (; joined < manager.Status.followers.size(); ++joined) launch.joinFrames.push_back(frames);
  };
  countJoins();  // the launch's first move, in the release's frame
  while (shot.Running() && frames < limit) {
    box.Step(dt);
    ++frames;
    countJoins();
    if (!player) break;
    if (options.keepPaths) launch.path.push_back(player->transform().position());
  }
  launch.seconds = static_cast<float>(frames) * dt;
  launch.waitSeconds = StageSolver::WaitSeconds(frames, launch.joinFrames, dt);
  if (SceneObject* stage = box.scene().FindWithTag("Stage"))
    for (size_t i = 0; i < stage->childCount(); ++i)
      launch.ending.push_back(stage->child(i)->transform().position());
  launch.hitPoint = manager.Status.hitPoint;
  SceneObject* boss = player ? player->Setting.matchedBoss.get() : nullptr;
  if (boss) {
    launch.bossHitPoint = boss->Require<BossController>().Setting.hitPoint;
    launch.outcome = launch.hitPoint >= launch.bossHitPoint ? Outcome::Win : Outcome::Lose;
  } else if (SceneObject* anyBoss = box.scene().FindWithTag("Boss")) {
    if (auto* b = anyBoss->GetComponent<BossController>()) launch.bossHitPoint = b->Setting.hitPoint;
  }
  return launch;
}

// A launch as bytes, to come back from a copy of the process.
void PutBytes(std::string& out, const void* from, size_t n) {
  const size_t at = out.size();
  out.resize(at + n);
  if (n > 0) std::memcpy(out.data() + at, from, n);
}
template <typename T>
void Put(std::string& out, const T& value) {
  PutBytes(out, &value, sizeof value);
}
template <typename T>
void Put(std::string& out, const std::vector<T>& values) {
  Put(out, values.size());
  PutBytes(out, values.data(), values.size() * sizeof(T));
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  void Get(T& value) {
    Take(&value, sizeof value);
  }
  template <typename T>
  void Get(std::vector<T>& values) {
    size_t n = 0;
    Get(n);
    if (n > bytes_.size() / sizeof(T)) throw ContentError("a look-ahead's copy sent a broken launch");
    values.resize(n);
    Take(values.data(), n * sizeof(T));
  }

 private:
  void Take(void* to, size_t n) {
    if (at_ + n > bytes_.size()) throw ContentError("a look-ahead's copy sent a broken launch");
    if (n > 0) std::memcpy(to, bytes_.data() + at_, n);  // an empty list has no storage
    at_ += n;
  }
  std::string_view bytes_;
  size_t at_ = 0;
};

std::string Encode(const StageSolver::Launch& l) {
  std::string out;
  Put(out, l.direction);
  Put(out, l.outcome);
  Put(out, l.hitPoint);
  Put(out, l.bossHitPoint);
  Put(out, l.seconds);
  Put(out, l.waitSeconds);
  Put(out, l.joinFrames);
  Put(out, l.path);
  Put(out, l.ending);
  return out;
}

StageSolver::Launch Decode(std::string_view bytes) {
  StageSolver::Launch l;
  Reader r(bytes);
  r.Get(l.direction);
  r.Get(l.outcome);
  r.Get(l.hitPoint);
  r.Get(l.bossHitPoint);
  r.Get(l.seconds);
  r.Get(l.waitSeconds);
  r.Get(l.joinFrames);
  r.Get(l.path);
  r.Get(l.ending);
  return l;
}

}  // namespace

StageSolver::Launch StageSolver::Simulate(std::string_view stagePath, Vector3 direction,
                                          const Options& options) {
  KeepRecords records;
  const float dt = options.dt > 0 ? options.dt : 1.0f / 30;
  Sandbox box(options.seed);
  PlayManager& manager = Prepare(box, stagePath, options, dt);
  return LaunchIn(box, manager, Flat(direction), options, dt);
}

void StageSolver::SimulateEach(std::string_view stagePath, const std::vector<Vector3>& directions,
                               const Options& options, const std::function<bool(size_t, Launch)>& take) {
  const int count = static_cast<int>(directions.size());
  int done = 0;
  if (count > 1 && options.copies > 1 && ProcessCopies::Available()) {
    // One preparation, copied for every launch: each copy launches from the same moment, exactly
    // as a box built afresh would. Only to run launches side by side: copying a process takes
    // about as long as building the stage anew and running it on to the launch.
    KeepRecords records;
    const float dt = options.dt > 0 ? options.dt : 1.0f / 30;
    Sandbox box(options.seed);
    PlayManager& manager = Prepare(box, stagePath, options, dt);
    bool stopped = false;
    done = ProcessCopies::Run(
        count, options.copies,
        [&](int i) {
          return Encode(LaunchIn(box, manager, Flat(directions[static_cast<size_t>(i)]), options, dt));
        },
        [&](int i, const std::string& bytes) {
          stopped = !take(static_cast<size_t>(i), Decode(bytes));
          return !stopped;
        });
    if (stopped) return;
  }
  // One at a time, or where the process cannot be copied (or a copy failed), each launch builds
  // its own box.
  for (int i = done; i < count; ++i)
    if (!take(static_cast<size_t>(i), Simulate(stagePath, directions[static_cast<size_t>(i)], options)))
      return;
}

std::vector<StageSolver::Launch> StageSolver::Solve(std::string_view stagePath, const Options& options) {
  const int count = std::max(1, options.directions);
  std::vector<Vector3> directions;
  for (int i = 0; i < count; ++i) directions.push_back(Direction(i, count));
  std::vector<Launch> out;
  out.reserve(static_cast<size_t>(count));
  SimulateEach(stagePath, directions, options, [&](size_t, Launch l) {
    out.push_back(std::move(l));
    return true;
  });
  return out;
}

StageSolver::Shares StageSolver::Count(const std::vector<Launch>& launches) {
  Shares s;
  for (const Launch& l : launches) {
    if (l.outcome == Outcome::Win) ++s.win;
    if (l.outcome == Outcome::Lose) ++s.lose;
    if (l.outcome == Outcome::Miss) ++s.miss;
  }
  return s;
}

std::vector<StageSolver::Run> StageSolver::WinningRuns(const std::vector<Launch>& launches) {
  const int n = static_cast<int>(launches.size());
  auto wins = [&](int i) { return launches[static_cast<size_t>(i % n)].outcome == Outcome::Win; };
  int start = 0;
  while (start < n && wins(start)) ++start;
  if (n == 0) return {};
  if (start == n) return {{0, n}};
  // Begin just after a launch that does not win, so that a run crossing the end is one run.
  std::vector<Run> runs;
  for (int i = start + 1; i <= start + n; ++i) {
    if (!wins(i)) continue;
    int j = i;
    while (j + 1 < start + n && wins(j + 1)) ++j;
    runs.push_back({i % n, j - i + 1});
    i = j;
  }
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return a.count != b.count ? a.count > b.count : a.first < b.first;
  });
  return runs;
}

std::vector<StageSolver::Launch> StageSolver::WinningInAll(const std::vector<std::vector<Launch>>& turns) {
  if (turns.empty()) return {};
  std::vector<Launch> out = turns.front();
  for (size_t i = 0; i < out.size(); ++i)
    for (const std::vector<Launch>& turn : turns)
      if (i >= turn.size() || turn[i].outcome != Outcome::Win) out[i].outcome = Outcome::Lose;
  return out;
}

int StageSolver::ThumbAims(int count) {
  return std::max(1, static_cast<int>(std::ceil(kThumbDegrees * static_cast<float>(count) / 360.0f - 1e-4f)));
}

StageSolver::Timing StageSolver::WinningTimes(const std::vector<Launch>& launches, int shortestRun) {
  Timing t;
  std::vector<float> seconds;
  for (const Launch& l : launches)
    if (l.outcome == Outcome::Win) seconds.push_back(l.seconds);
  if (seconds.empty()) return t;
  std::sort(seconds.begin(), seconds.end());
  const size_t n = seconds.size();
  t.median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
  t.longest = seconds.back();
  const int total = static_cast<int>(launches.size());
  for (const Run& run : WinningRuns(launches))
    if (run.count >= shortestRun)
      t.longestMiddle = std::max(t.longestMiddle, launches[static_cast<size_t>(run.Middle(total))].seconds);
  return t;
}

StageSolver::Snapshot StageSolver::Capture(const SceneObject& stageRoot, int stageFrames, double time) {
  Snapshot s;
  s.stageFrames = stageFrames;
  s.time = time;
  for (size_t i = 0; i < stageRoot.childCount(); ++i) {
    const SceneObject& o = *stageRoot.child(i);
    s.children.push_back({o.transform().position(), o.transform().rotation(), o.CompareTag("Follower")});
  }
  for (const StageMotion* m : stageRoot.GetComponentsInChildren<StageMotion>())
    s.motionClocks.push_back(m->clock);
  return s;
}

}  // namespace sp
