#include "screens/SceneKeeper.h"

#include <cmath>
#include <string>

#include "data/MasterData.h"
#include "input_text/InputSetting.h"
#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/app/StoreSettings.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/text/Culture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/PlayManager.h"
#include "services/AdManager.h"
#include "services/DeviceFunc.h"
#include "services/SoundPlayer.h"
#include "toolkit/ExtendedSystem.h"

namespace sp {

SP_REGISTER_COMPONENT(SceneKeeper);

namespace {

// The ad requests are fire-and-forget: without an ad manager in the scene they do nothing.
AdManager* Ads() { return AdManager::Instance(); }

}  // namespace

InputSetting& SceneKeeper::Gestures() {
  InputSetting* input = InputSetting::Instance();
  if (!input) throw ContentError("the screens need an InputSetting in the scene");
  return *input;
}

void SceneKeeper::Awake() {
  SceneObject& self = gameObject();
  basis = &self.Child("Basis");
  start = &self.Child("Start");
  play = &self.Child("Play");
  clear = &self.Child("Clear");
  retry = &self.Child("Retry");
  miss = &self.Child("Miss");
  playManager = &self.Require<PlayManager>();
  playManager->sceneKeeper = this;  // the play side knows its screen flow without naming it
  ExtendedSystem::AdjustDisplay(self.Require<CanvasScaler>());
}

void SceneKeeper::Start() {
  if (MasterData::DataCheck()) MasterData::DataLoad();
  StartRoutine(StartProcess());
}

void SceneKeeper::Update() {
  if (App::Platform() == RuntimePlatform::Android && Input::GetKeyDown("escape")) App::Quit();
}

void SceneKeeper::ShowSwitch(SceneObject& button, bool on) {
  button.Child("On").SetActive(on);
  button.Child("Off").SetActive(!on);
}

Routine SceneKeeper::StartProcess() {
  Log::Write("StartProcess");
  MasterData::DataSave();

  Ref<SceneObject> anotherGame = &start->Child("AnotherGame");
  Ref<SceneObject> vibration = &start->Child("Vibration");
  Ref<SceneObject> sound = &start->Child("Sound");
  ShowSwitch(*vibration, MasterData::ConfigClass::vibration);
  ShowSwitch(*sound, MasterData::ConfigClass::sound);
  basis->Child("Money").Require<Text>().SetText(Culture::FormatN0(MasterData::PlayerClass::money));

  if (AdManager* ads = Ads()) {
    ads->ShowBanner();
    // playNum rises once per play: an interstitial on the way back after every second play.
    const int32_t playNum = MasterData::PlayerClass::playNum;
    if (playNum > 0 && playNum % 2 == 0) ads->ShowInterstitial();
  }

  // The start screen always restarts the current level from its first stage.
  playManager->LevelIntialize(MasterData::PlayerClass::level);
  playManager->StageInitialize(MasterData::StageNumber(playManager->Status.processNum));
  start->SetActive(true);

  for (;;) {
    InputSetting& input = Gestures();
    if (input.TapInput(anotherGame.get())) {
      SoundPlayer::Play("Click");
      App::OpenURL(StoreSettings::Current().anotherGameUrl);
    } else if (input.TapInput(vibration.get())) {
      // Saved with the next screen's save, when the next play starts.
      SoundPlayer::Play("Click");
      MasterData::ConfigClass::vibration = !MasterData::ConfigClass::vibration;
      ShowSwitch(*vibration, MasterData::ConfigClass::vibration);
      if (MasterData::ConfigClass::vibration) DeviceFunc::Vibrate(DeviceFunc::VibrateType::Long);
    } else if (input.TapInput(sound.get())) {
      // Like vibration: changed at once, saved with the next screen's save. Switched on, it says
      // so with a click; switched off, whatever still rings fades.
      MasterData::ConfigClass::sound = !MasterData::ConfigClass::sound;
      ShowSwitch(*sound, MasterData::ConfigClass::sound);
      if (MasterData::ConfigClass::sound)
        SoundPlayer::Play("Click");
      else
        SoundPlayer::StopAll();
    } else if (input.TapInput(nullptr)) {
      // A press on no button: the same press goes on to aim the first launch.
      StartRoutine(PlayProcess());
      start->SetActive(false);
      co_return;
    }
    co_yield NextFrame;
  }
}

Routine SceneKeeper::PlayProcess() {
  Log::Write("PlayProcess");
  MasterData::DataSave();
  MasterData::PlayerClass::playNum = SaturatingAdd(MasterData::PlayerClass::playNum, 1);
  play->SetActive(true);

  co_yield playManager->StartRoutine(playManager->PlayGame());

  const PlayManager::ConditionType outcome = playManager->Status.conditionType;
  if (outcome == PlayManager::ConditionType::Failure)
    StartRoutine(RetryProcess());
  else if (outcome == PlayManager::ConditionType::Success)
    StartRoutine(ClearProcess());
  play->SetActive(false);
}

Routine SceneKeeper::ClearProcess() {
  Log::Write("ClearProcess");
  MasterData::DataSave();
  // Raised after the save: the new level reaches the store when the start screen opens.
  MasterData::PlayerClass::level = SaturatingAdd(MasterData::PlayerClass::level, 1);
  clear->SetActive(true);

  // The bottom centre of the screen, in canvas pixels.
  SoundPlayer::Play("Clear");
  Ref<SceneObject> confetti = Instantiate("Effect/Confetti", &gameObject());
  confetti->transform().SetPosition({Screen::width() * 0.5f, 0, 0});

  co_yield WaitForSeconds(kClearSeconds);

  if (confetti) Destroy(confetti.get());
  clear->SetActive(false);
  StartRoutine(StartProcess());
}

Routine SceneKeeper::RetryProcess() {
  Log::Write("RetryProcess");
  MasterData::DataSave();

  Ref<SceneObject> submit = &retry->Child("Submit");
  Ref<SceneObject> cancel = &retry->Child("Cancel");
  Ref<Text> num = &retry->Child("Count/Num").Require<Text>();
  Ref<Image> gage = &retry->Child("Count/Gage").Require<Image>();
  Text& percentage = retry->Child("Information/Percentage").Require<Text>();

  // The share of the level's stages passed before this attempt, the remainder dropped.
  const int32_t passed = playManager->Status.processNum * 100 / MasterData::SettingClass::levelStageNum;
  percentage.SetText(Culture::FormatInteger(passed) + "%");
  retry->SetActive(true);

  float t = 0;  // seconds the offer has been up
  const float offerTime = kOfferSeconds;
  int64_t ticked = -1;  // the count last ticked
  for (;;) {
    InputSetting& input = Gestures();
    if (input.TapInput(submit.get())) {
      // The new play goes on with the same stage; the play loop puts the player back at the start.
      SoundPlayer::Play("Click");
      if (AdManager* ads = Ads()) ads->ShowRewarded();
      co_yield NextFrame;
      StartRoutine(PlayProcess());
      retry->SetActive(false);
      co_return;
    }
    if (input.TapInput(cancel.get())) {
      SoundPlayer::Play("Click");
      StartRoutine(StartProcess());
      retry->SetActive(false);
      co_return;
    }
    if (t >= offerTime) {
      StartRoutine(MissProcess());
      retry->SetActive(false);
      co_return;
    }
    // Reads 10 through the first second and 1 through the last.
    const auto count = static_cast<int64_t>(std::ceil(offerTime - t));
    num->SetText(Culture::FormatInteger(count));
    if (count != ticked) {
      // A tick for each number shown, higher for the last three.
      SoundPlayer::Play("Tick", count <= 3 ? 1.5f : 1.0f);
      ticked = count;
    }
    gage->SetFillAmount(t / offerTime);
    t += Time::DeltaTime();
    co_yield NextFrame;
  }
}

Routine SceneKeeper::MissProcess() {
  Log::Write("MissProcess");
  MasterData::DataSave();
  miss->SetActive(true);

  for (;;) {
    if (Gestures().TapInput(nullptr)) {
      miss->SetActive(false);
      // A frame's pause, so that this press does not also start a play on the start screen.
      co_yield NextFrame;
      StartRoutine(StartProcess());
      co_return;
    }
    co_yield NextFrame;
  }
}

}  // namespace sp
