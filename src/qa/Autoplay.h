#pragma once
// The built-in player (--autoplay). It plays through the same pointer a person uses, one event
// at a time fed to the engine's input: it taps to start, aims every launch with the stage
// solver from the stage as it stands (usually along a winning aim, now and then a few degrees
// off, as a person would be), and taps through the retry offer and the failure screen.
//
// Its choices are its own: it draws nothing from the game's random sequence, and its look-ahead
// runs in a Sandbox that leaves the game as it found it, so a --record of its run replays
// exactly with the same --seed. It looks at the screens under the canvas tagged
// "GameController" ("Start", "Play", "Clear", "Retry", "Miss"), at PlayManager's play state and
// at the stage tagged "Stage".

#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class PlayManager;
class Scene;

class Autoplay : public Component {
  SP_COMPONENT(Autoplay)
 public:
  // 0: plays on for ever. N: asks the app to quit once N levels are cleared, or when the failure
  // screen has been passed.
  int levels = 0;
  // Writes what it sees and does to the standard output, one line each.
  bool report = false;
  // Launches it simulates at most to choose one aim. Having found a win it looks at a few more
  // and takes the quickest: a short slide goes as foreseen, a long one may not. 0: no look-ahead,
  // every aim at random (the soak test plays so).
  int budget = 48;
  // Of every hundred aims, how many it spoils by a few degrees.
  int sloppiness = 20;

  // Puts a built-in player on an object of its own that outlives scene loads: the program's
  // --autoplay. `levels` > 0 has it quit after that many levels (or a lost one) and tell what it
  // does.
  static Autoplay& AddTo(Scene& scene, int levels);

  void LateUpdate() override;
  // Authored: levels, report, budget, sloppiness.
  void AuthoredFields(Fields& f) override;

  enum class ScreenType { None, Start, Play, Clear, Retry, Miss };

 private:
  struct Planned {
    uint64_t frame;  // the frame in whose input snapshot the event is taken in
    PointerEvent event;
  };

  ScreenType CurrentScreen() const;
  bool ReadyToAim(const PlayManager& manager) const;
  // Plans a press, a drag to the aim and the release; the press lands near the player so that
  // on the start screen it touches no button.
  void PlanAim(PlayManager& manager);
  void PlanTap(Vector2 position);
  // The pointer's end point for an aim along `direction` from the player's screen point, in whole
  // pixels (so that a recording of it replays to the same aim), kept on the screen.
  Vector2 PointerFor(Vector2 playerScreen, Vector3 direction) const;
  void Say(const std::string& line) const;
  // The next number of its own sequence, uniform in [0, 1).
  float Next();

  std::deque<Planned> plan_;
  ScreenType screen_ = ScreenType::None;
  double since_ = 0;      // game time at which the present situation began
  bool acted_ = false;    // already acted on the present screen
  bool pressed_ = false;  // and that act was a press
  double actedAt_ = 0;
  bool aimed_ = false;  // an aim is planned and its launch has not begun
  double aimedAt_ = 0;
  Ref<SceneObject> stage_;
  int stageFrames_ = 0;  // frames the present stage has run, counting the one its objects started in
  int retries_ = 0;      // retry offers taken on the present stage
  int levelsCleared_ = 0;
  uint64_t random_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace sp

SP_ENUM_NAMES(sp::Autoplay::ScreenType, "None", "Start", "Play", "Clear", "Retry", "Miss");
