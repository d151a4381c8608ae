#include "screens/SceneKeeper.h"

#include <cmath>
#include <string>

#include "data/MasterData.h"
#include "data/Skins.h"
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
#include "play/PartyLook.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "screens/ShopScreen.h"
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
  shop = &self.Child("Shop");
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
  const bool fromShop = backFromShop;
  backFromShop = false;

  Ref<SceneObject> anotherGame = &start->Child("AnotherGame");
  Ref<SceneObject> shopButton = &start->Child("Shop");
  Ref<SceneObject> vibration = &start->Child("Vibration");
  Ref<SceneObject> sound = &start->Child("Sound");
  Ref<SceneObject> music = &start->Child("Music");
  ShowSwitch(*vibration, MasterData::ConfigClass::vibration);
  ShowSwitch(*sound, MasterData::ConfigClass::sound);
  ShowSwitch(*music, MasterData::ConfigClass::music);
  basis->Child("Money").Require<Text>().SetText(Culture::FormatN0(MasterData::PlayerClass::money));

  // Back from the shop, the start screen is the one the shop was opened from: its ads were asked
  // for when it first opened, and its stage (which may be a random pick) stays.
  if (!fromShop) {
    if (AdManager* ads = Ads()) {
      ads->ShowBanner();
      // playNum rises once per play: an interstitial on the way back after every second play.
      const int32_t playNum = MasterData::PlayerClass::playNum;
      if (playNum > 0 && playNum % 2 == 0) ads->ShowInterstitial();
    }

    // The start screen always restarts the current level from its first stage.
    playManager->LevelIntialize(MasterData::PlayerClass::level);
    playManager->StageInitialize(MasterData::StageNumber(playManager->Status.processNum));
  }
  start->SetActive(true);

  for (;;) {
    InputSetting& input = Gestures();
    if (input.TapInput(anotherGame.get())) {
      SoundPlayer::Play("Click");
      App::OpenURL(StoreSettings::Current().anotherGameUrl);
    } else if (input.TapInput(shopButton.get())) {
      SoundPlayer::Play("Click");
      StartRoutine(ShopProcess());
      start->SetActive(false);
      co_return;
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
    } else if (input.TapInput(music.get())) {
      // The same for the music, which has a switch of its own: it comes back with the track of
      // the stage on show, or fades.
      SoundPlayer::Play("Click");
      MasterData::ConfigClass::music = !MasterData::ConfigClass::music;
      ShowSwitch(*music, MasterData::ConfigClass::music);
      SoundPlayer::MusicSwitched();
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

Routine SceneKeeper::ShopProcess() {
  Log::Write("ShopProcess");
  // No save of its own: the start screen's save, when the shop closes, stores what was bought.
  Ref<ShopScreen> screen = &shop->Require<ShopScreen>();
  Ref<SceneObject> close = &shop->Child("Panel/Close");
  screen->Refresh();
  shop->SetActive(true);

  for (;;) {
    InputSetting& input = Gestures();
    if (input.TapInput(close.get())) {
      SoundPlayer::Play("Click");
      shop->SetActive(false);
      backFromShop = true;
      StartRoutine(StartProcess());
      co_return;
    }
    // A press on the panel's background selects the panel: neither a card nor no button.
    for (int n = 0; n < Skins::Count(); ++n)
      if (SceneObject* card = screen->Card(n); card && input.TapInput(card)) ChooseSkin(n);
    co_yield NextFrame;
  }
}

void SceneKeeper::ChooseSkin(int n) {
  Log::Call("ChooseSkin", n);
  switch (Skins::Buy(n)) {
    case Skins::BuyResult::Bought:
      SoundPlayer::Play("Clear");
      break;
    case Skins::BuyResult::Owned:
      SoundPlayer::Play("Click");
      break;
    case Skins::BuyResult::TooDear:
    case Skins::BuyResult::NoSuchSkin:
      SoundPlayer::Play("Knock", 0.7f);
      return;
  }
  // The player on the start screen's stage (which has no followers yet) wears it at once.
  if (PlayerController* player = playManager->Status.playerController.get())
    PartyLook::DressPlayer(player->gameObject(), MasterData::PlayerClass::skin);
  basis->Child("Money").Require<Text>().SetText(Culture::FormatN0(MasterData::PlayerClass::money));
  shop->Require<ShopScreen>().Refresh();
}

}  // namespace sp
