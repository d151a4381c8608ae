#pragma once
// The game's top level, on the main UI canvas beside PlayManager: a chain of five screen
// routines (start → play → level cleared or retry offer → ... → start), exactly one running at
// a time, each started by the one before it on this component. Every screen routine saves the
// stored records first and changes them only after, so the store always holds the state as it
// was when the screen opened.
//
// The start screen's "Shop" opens the shop (ShopProcess), which leads back to the start screen;
// the start screen's save on that return stores what was bought, and the return keeps the level,
// the stage and the ads as they were.
//
// Looked up under the canvas (content faults if missing): the screens "Basis", "Start", "Play",
// "Clear", "Retry", "Miss" and "Shop" (with its ShopScreen); "Basis/Money"; "Start/AnotherGame",
// "Start/Shop", "Start/Vibration" and "Start/Sound" (each switch with "On" and "Off" under it);
// "Retry/Submit", "Retry/Cancel", "Retry/Count/Num", "Retry/Count/Gage" and "Retry/Information/Percentage";
// the template "Effect/Confetti".

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace sp {

class InputSetting;
class PlayManager;
class SceneObject;

class SceneKeeper : public Component {
  SP_COMPONENT(SceneKeeper)
 public:
  // Seconds the retry offer stays up before the failure screen.
  static constexpr float kOfferSeconds = 10;
  // Seconds the level-cleared screen stays up.
  static constexpr float kClearSeconds = 2;

  // Finds the screens and the play controller, and fits the UI to the screen.
  void Awake() override;
  // Loads the stored progress when there is any, then opens the start screen.
  void Start() override;
  // The phone's back button quits at once on Android; nothing is saved first.
  void Update() override;

  // The screen routines. Only this component starts them, on itself.
  Routine StartProcess();
  Routine PlayProcess();
  Routine ClearProcess();
  Routine RetryProcess();
  Routine MissProcess();
  // The shop: pressing a card buys its skin or selects an owned one; "Close" goes back to the
  // start screen. It saves nothing itself.
  Routine ShopProcess();

 private:
  // "On" under a switch (vibration, sound) while `on`, "Off" while not.
  static void ShowSwitch(SceneObject& button, bool on);
  // The touch input; a scene without one is a fault of the content.
  static InputSetting& Gestures();
  // Buys or selects skin `n`, dresses the party on the stage and shows the new state.
  void ChooseSkin(int n);

  Ref<SceneObject> basis;
  Ref<SceneObject> start;
  Ref<SceneObject> play;
  Ref<SceneObject> clear;
  Ref<SceneObject> retry;
  Ref<SceneObject> miss;
  Ref<SceneObject> shop;
  // The start screen opens again from the shop: it saves as ever, but keeps the level's stage
  // as it stands and asks for no ad.
  bool backFromShop = false;
  Ref<PlayManager> playManager;
};

}  // namespace sp
