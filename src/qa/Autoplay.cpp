#include "qa/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/core/ContentError.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "platform/services/HouseAdService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISelection.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "qa/StageSolver.h"

namespace sp {

SP_REGISTER_COMPONENT(Autoplay);

namespace {

constexpr int kGrid = 72;       // aims it may try: every 5 degrees
constexpr int kDragFrames = 6;  // frames the finger takes from the press to the aim
constexpr int kHoldFrames = 3;  // frames it holds the aim still before letting go
constexpr int kTapFrames = 2;   // frames a tap is held
constexpr int kMoreLooks = 6;   // aims it still tries once one wins
// Seconds of play after which a press that left the screen as it was is made again (an ad that
// came up over the screen took it, say), as a person would tap again.
constexpr double kPressAgainSeconds = 4;

// Seconds it looks at a new situation before it acts, as a person would.
double PauseBefore(Autoplay::ScreenType screen) {
  switch (screen) {
    case Autoplay::ScreenType::Start:
      return 1.0;
    case Autoplay::ScreenType::Retry:
      return 1.5;
    case Autoplay::ScreenType::Miss:
      return 1.0;
    default:
      return 0.8;
  }
}

// The aim that the game takes from a drag ending at `pointer`, exactly as the aim routine
// computes it.
Vector3 AimOf(Vector2 playerScreen, Vector2 pointer) {
  const Vector2 drag{playerScreen.x - pointer.x, playerScreen.y - pointer.y};
  return Vector3(drag.x, 0, drag.y).Normalized();
}

float Degrees(Vector3 d) { return std::atan2(d.x, d.z) * Mathf::Rad2Deg; }

// Whether a press there would select a button rather than begin a pull.
bool OnAButton(Vector2 screenPoint) {
  SceneObject* top = UISelection::HitTop(screenPoint);
  return top && top->GetComponentInParent<Selectable>();
}

}  // namespace

Autoplay& Autoplay::AddTo(Scene& scene, int levels) {
  auto player = std::make_unique<Autoplay>();
  player->levels = levels;
  player->report = levels > 0;
  Autoplay& added = *player;
  SceneObject* o = scene.CreateObject("Autoplay");
  scene.DontDestroyOnLoad(o);
  o->AddComponent(std::move(player));
  return added;
}

void Autoplay::AuthoredFields(Fields& f) {
  f.Field("levels", levels);
  f.Field("report", report);
  f.Field("budget", budget);
  f.Field("sloppiness", sloppiness);
}

float Autoplay::Next() {
  // xorshift64*: its own sequence, so the game's random numbers stay the game's.
  random_ ^= random_ >> 12;
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  return static_cast<float>((random_ * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
}

void Autoplay::Say(const std::string& line) const {
  if (!report) return;
  std::printf("autoplay: %s\n", line.c_str());
  std::fflush(stdout);
}

Autoplay::ScreenType Autoplay::CurrentScreen() const {
  SceneObject* canvas = FindWithTag("GameController");
  if (!canvas) return ScreenType::None;
  // Overlays first: the screen being opened may share a frame with the one it replaces.
  const std::pair<const char*, ScreenType> order[] = {{"Retry", ScreenType::Retry},
                                                      {"Miss", ScreenType::Miss},
                                                      {"Clear", ScreenType::Clear},
                                                      {"Start", ScreenType::Start},
                                                      {"Play", ScreenType::Play}};
  for (const auto& [name, type] : order)
    if (SceneObject* s = canvas->Find(name); s && s->activeInHierarchy()) return type;
  return ScreenType::None;
}

bool Autoplay::ReadyToAim(const PlayManager& manager) const {
  const PlayManager::StatusClass& s = manager.Status;
  if (s.conditionType != PlayManager::ConditionType::Play || s.shooting) return false;
  const PlayerController* player = s.playerController.get();
  if (!player) return false;
  // During a match, and between the end of a launch and the loop's verdict, the player stands
  // away from the start. (The boss of a lost match stays in matchedBoss until the next launch,
  // so after a retry it says nothing.)
  return Vector3::Distance(player->transform().position(), player->Setting.startPosition) < 0.05f;
}

Vector2 Autoplay::PointerFor(Vector2 playerScreen, Vector3 direction) const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float length = 0.13f * h;  // a firm pull
  const Vector2 d{direction.x, direction.z};
  // Shorten the pull rather than leave the screen, so that the aim stays as chosen.
  if (d.x > 1e-4f) length = std::min(length, (playerScreen.x - 1) / d.x);
  if (d.x < -1e-4f) length = std::min(length, (w - 2 - playerScreen.x) / -d.x);
  if (d.y > 1e-4f) length = std::min(length, (playerScreen.y - 1) / d.y);
  if (d.y < -1e-4f) length = std::min(length, (h - 2 - playerScreen.y) / -d.y);
  length = std::max(length, 20.0f);
  return {std::round(playerScreen.x - d.x * length), std::round(playerScreen.y - d.y * length)};
}

void Autoplay::PlanTap(Vector2 position) {
  position = {std::round(position.x), std::round(position.y)};
  const uint64_t now = Time::FrameCount();
  plan_.push_back({now + 1, PointerEvent::Scripted(PointerEvent::Kind::Down, position)});
  plan_.push_back({now + 1 + kTapFrames, PointerEvent::Scripted(PointerEvent::Kind::Up, position)});
}

void Autoplay::PlanAim(PlayManager& manager) {
  PlayerController& player = *manager.Status.playerController;
  const Camera* camera = Camera::main();
  SceneObject* stage = FindWithTag("Stage");
  if (!camera || !stage) return;
  const Vector3 s = camera->WorldToScreenPoint(player.transform().position());
  const Vector2 playerScreen{s.x, s.y};

  // Look ahead from the stage as it stands, to the frame in which the release launches.
  StageSolver::Snapshot snapshot = StageSolver::Capture(*stage, stageFrames_, Time::GetTime());
  snapshot.framesToLaunch = 1 + kDragFrames + kHoldFrames;
  StageSolver::Options options;
  options.dt = Time::DeltaTime() > 0 ? Time::DeltaTime() : 1.0f / 30;
  options.seed = static_cast<uint64_t>(Next() * 16777216.0f) + 1;
  options.from = &snapshot;
  const std::string path = "Stage/" + stage->name();

  // Try the grid's aims in an order of its own, from a turned start, until one wins.
  std::vector<int> order(kGrid);
  for (int i = 0; i < kGrid; ++i) order[static_cast<size_t>(i)] = i;
  for (int i = kGrid - 1; i > 0; --i)
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(Next() * (i + 1))]);
  const float turn = Next();
  Vector2 pointer = PointerFor(playerScreen, player.transform().forward());
  // The aims it may look at, in the order it looks at them.
  std::vector<Vector2> pointers;
  std::vector<Vector3> aims;
  for (int i = 0; i < kGrid && i < budget; ++i) {
    const float degrees = (static_cast<float>(order[static_cast<size_t>(i)]) + turn) * 360.0f / kGrid;
    pointers.push_back(PointerFor(
        playerScreen, {std::sin(degrees * Mathf::Deg2Rad), 0, std::cos(degrees * Mathf::Deg2Rad)}));
    aims.push_back(AimOf(playerScreen, pointers.back()));
  }
  StageSolver::Launch best;
  int tried = 0, afterWin = 0;
  bool found = false;
  try {
    StageSolver::SimulateEach(path, aims, options, [&](size_t i, StageSolver::Launch l) {
      ++tried;
      if (found) ++afterWin;
      const bool win = l.outcome == StageSolver::Outcome::Win;
      bool better;
      if (found)
        better = win && l.seconds < best.seconds;
      else if (win || tried == 1)
        better = true;
      else  // no win yet: the nearest thing to one
        better = l.hitPoint - l.bossHitPoint > best.hitPoint - best.bossHitPoint ||
                 (l.outcome == StageSolver::Outcome::Lose && best.outcome == StageSolver::Outcome::Miss);
      if (better) {
        best = std::move(l);
        pointer = pointers[i];
      }
      found = found || win;
      // Once it has a win, a slide that is not over sooner cannot be a quicker one.
      options.maxSeconds = found ? best.seconds : 0;
      return afterWin < kMoreLooks;
    });
  } catch (const ContentError& e) {
    Say(std::string("cannot look ahead (") + e.what() + "); aims as it stands");
  }
  if (budget <= 0) {  // no look-ahead: an aim at random
    const float degrees = (static_cast<float>(order[0]) + turn) * 360.0f / kGrid;
    pointer =
        PointerFor(playerScreen, {std::sin(degrees * Mathf::Deg2Rad), 0, std::cos(degrees * Mathf::Deg2Rad)});
  }

  // Now and then a hand that is a little off.
  bool spoiled = false;
  if (Next() * 100 < static_cast<float>(sloppiness)) {
    const float off = (4 + 8 * Next()) * (Next() < 0.5f ? -1 : 1);
    const Vector3 a = AimOf(playerScreen, pointer);
    const float r = (Degrees(a) + off) * Mathf::Deg2Rad;
    pointer = PointerFor(playerScreen, {std::sin(r), 0, std::cos(r)});
    spoiled = true;
  }

  const Vector3 aim = AimOf(playerScreen, pointer);
  char line[200];
  std::snprintf(line, sizeof line, "%s, aims at %.1f degrees (%s after %d looks%s)", stage->name().c_str(),
                Degrees(aim), found ? "a winning aim" : "no winning aim found", tried,
                spoiled ? ", a little off" : "");
  Say(line);

  // Press by the player, drag out, hold, let go. The aim is the pull from the player to where the
  // finger lets go, so the press may be anywhere: on the start screen the player can stand under
  // a button, and then the press is made in the middle of the screen instead.
  const uint64_t now = Time::FrameCount();
  Vector2 press = {std::round(playerScreen.x - aim.x * 4), std::round(playerScreen.y - aim.z * 4)};
  if (OnAButton(press)) press = {std::round(Screen::width() * 0.5f), std::round(Screen::height() * 0.5f)};
  plan_.push_back({now + 1, PointerEvent::Scripted(PointerEvent::Kind::Down, press)});
  for (int i = 1; i <= kDragFrames; ++i) {
    const float t = static_cast<float>(i) / kDragFrames;
    const Vector2 p = i == kDragFrames ? pointer
                                       : Vector2{std::round(press.x + (pointer.x - press.x) * t),
                                                 std::round(press.y + (pointer.y - press.y) * t)};
    plan_.push_back(
        {now + 1 + static_cast<uint64_t>(i), PointerEvent::Scripted(PointerEvent::Kind::Move, p)});
  }
  plan_.push_back(
      {now + 2 + kDragFrames + kHoldFrames, PointerEvent::Scripted(PointerEvent::Kind::Up, pointer)});
  aimed_ = true;
  aimedAt_ = Time::GetTime();
}

void Autoplay::LateUpdate() {
  // The stage's age in frames: 0 in the frame it appeared, 1 in the one its objects started.
  SceneObject* stage = FindWithTag("Stage");
  if (stage != stage_.get()) {
    stage_ = stage;
    stageFrames_ = 0;
    retries_ = 0;
  } else {
    ++stageFrames_;
  }

  // Hand over what is due: an event fed now is taken in by the next frame's snapshot.
  const uint64_t next = Time::FrameCount() + 1;
  while (!plan_.empty() && plan_.front().frame <= next) {
    InputSystem::Feed(plan_.front().event);
    plan_.pop_front();
  }
  if (!plan_.empty()) return;

  // A house ad (--platform android) is closed once its close button shows, as a person would.
  if (auto* house = dynamic_cast<HouseAdService*>(&AdService::Current()); house && house->FullScreenUp()) {
    SceneObject* close = house->closeButton();
    auto* rt = close && close->activeInHierarchy() ? close->GetComponent<RectTransform>() : nullptr;
    if (rt) {
      Say("closes the ad");
      PlanTap(rt->screenRect().center());
    }
    actedAt_ = Time::GetTime();  // a press made again waits for the screen after the ad
    return;
  }

  const double now = Time::GetTime();
  const ScreenType screen = CurrentScreen();
  SceneObject* canvas = FindWithTag("GameController");
  PlayManager* manager = canvas ? canvas->GetComponent<PlayManager>() : nullptr;
  if (screen != screen_) {
    screen_ = screen;
    since_ = now;
    acted_ = false;
    if (screen == ScreenType::Clear) {
      ++levelsCleared_;
      Say("level cleared (" + std::to_string(levelsCleared_) + " so far)");
      if (levels > 0 && levelsCleared_ >= levels) App::Quit();
    } else if (screen != ScreenType::None) {
      Say(std::string(ToText(screen)) + " screen");
    }
    if (screen == ScreenType::Miss && levels > 0) {
      Say("the level is lost");
      App::Quit();
    }
  }

  if (screen == ScreenType::Play || screen == ScreenType::None) {
    if (!manager || !ReadyToAim(*manager)) {
      aimed_ = false;  // the launch is under way, or a match: the next aim is a new situation
      since_ = now;
      return;
    }
    // The launch that the last aim asked for has not begun yet (given up after a while).
    if (aimed_ && now - aimedAt_ < 3) return;
    if (now - since_ < PauseBefore(screen)) return;
    PlanAim(*manager);
    return;
  }
  if (acted_ && pressed_ && now - actedAt_ > kPressAgainSeconds) acted_ = false;
  if (acted_ || now - since_ < PauseBefore(screen)) return;
  acted_ = true;
  actedAt_ = now;
  pressed_ = true;

  switch (screen) {
    case ScreenType::Start:
      if (manager && manager->Status.playerController) PlanAim(*manager);  // the press starts and aims
      break;
    case ScreenType::Retry: {
      // Mostly takes the offer; now and then gives up, or lets the offer run out. Playing a set
      // number of levels it keeps trying, three times a stage.
      const float choice = levels > 0 ? (retries_ < 3 ? 0.0f : 1.0f) : Next();
      const char* button = choice < 0.75f ? "Retry/Submit" : choice < 0.87f ? "Retry/Cancel" : nullptr;
      SceneObject* b = button && canvas ? canvas->Find(button) : nullptr;
      auto* rt = b ? b->GetComponent<RectTransform>() : nullptr;
      if (rt) {
        if (b->name() == "Submit") ++retries_;
        Say(std::string("taps ") + button);
        PlanTap(rt->screenRect().center());
      } else {
        Say("lets the offer run out");
        pressed_ = false;
      }
      break;
    }
    case ScreenType::Miss:
      PlanTap({Screen::width() * 0.5f, Screen::height() * 0.5f});
      break;
    default:
      pressed_ = false;
      break;
  }
}

}  // namespace sp
