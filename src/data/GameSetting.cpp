/*
 * Applies a set of authored switches to the running game: logging and frame rate once in Awake,
 * the time scale and the selection outline in Update, and a text overlay in OnGUI. The switches
 * have to be filled in through AuthoredFields before Awake reads them. Stored prefs can also be
 * wiped whenever the component is enabled or disabled.
 */
#include "data/GameSetting.h"

#include "data/MasterData.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/Culture.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UISelection.h"

namespace sp {

SP_REGISTER_COMPONENT(GameSetting);

namespace {}  // namespace

GameSetting* GameSetting::Instance() { return SingleInstance<GameSetting>::Get(); }

// The strings are the keys of the authored data, so a renamed key, odd spelling included, has to
// change in the data too.
void GameSetting::AuthoredFields(Fields& f) {
  f.Group("Build", [&] {
    f.Field("hideDebug", Build.hideDebug);
    f.Field("fixFrame", Build.fixFrame);
    f.Field("frameRate", Build.frameRate);
  });
  f.Group("Test", [&] {
    f.Field("visuableSelect", Test.visuableSelect);
    f.Field("cleanData", Test.cleanData);
    f.Field("logWindow", Test.logWindow);
    f.Field("speedChange", Test.speedChange);
    f.Field("gameSpeed", Test.gameSpeed);
  });
  f.Group("Editor", [&] {
    f.Field("displayViewport", Editor.displayViewport);
    f.Field("drawBounds", Editor.drawBounds);
  });
}

void GameSetting::Awake() {
  // A later one removes its object at the end of the frame and still applies its switches.
  if (SingleInstance<GameSetting>::Claim(this)) {
    DontDestroyOnLoad(&gameObject());
  } else {
    Destroy(&gameObject());
  }
  Log::SetEnabled(!Build.hideDebug);
  if (Build.fixFrame) {
    // VSync goes off so that the target rate and not the display sets the pace. Without fixFrame
    // both settings stay as they were.
    Time::SetVSyncCount(0);
    Time::SetTargetFrameRate(Build.frameRate);
  }
}

// Enabling comes right after creation, before the screen flow loads the stored progress, so
// with cleanData every launch starts from the defaults.
void GameSetting::OnEnable() { CleanData(); }
// Wiping here as well drops what the session has stored up to this point.
void GameSetting::OnDisable() { CleanData(); }

void GameSetting::CleanData() {
  if (Test.cleanData) Prefs::DeleteAll();
}

void GameSetting::Update() {
  // Every frame, so any other change of the time scale lasts one frame at most.
  Time::SetTimeScale(Test.speedChange ? Test.gameSpeed : 1.0f);

  // Acts only in the frame of a press, and a press with nothing selected leaves the present
  // outline alone.
  if (Test.visuableSelect && Input::GetPointerDown())
    if (SceneObject* selected = UISelection::current()) {
      // The earlier outline may have gone with its object, hence the check. Removing it first
      // keeps one mark at a time, also when the same object is pressed again.
      if (Outline* previous = outline.get()) Destroy(previous);
      Outline* added = selected->AddComponent<Outline>();
      added->effectColor = Color(0, 0, 0, 1);
      added->effectDistance = Vector2(5, 5);
      outline = added;
    }
}

// Reads the values in memory, not the stored prefs, and builds the text anew on each call.
std::vector<std::string> GameSetting::OverlayLines() {
  return {
      "Vibration:" + ToText(MasterData::ConfigClass::vibration),
      "AdHide:" + ToText(MasterData::ConfigClass::adHide),
      "Level:" + std::to_string(MasterData::PlayerClass::level),
      "Money:" + std::to_string(MasterData::PlayerClass::money),
      "PlayNum:" + std::to_string(MasterData::PlayerClass::playNum),
      "StartDateTime:" + Culture::FormatGeneralDateTime(MasterData::PlayerClass::startDateTime),
  };
}

void GameSetting::OnGUI() {
  if (!Test.logWindow) return;
  // Fetched once, so the box height and the labels drawn agree; a line added to OverlayLines makes
  // the box grow by itself.
  const std::vector<std::string> lines = OverlayLines();
  const GuiStyle style{kOverlayFontSize, Color::White()};
  const GuiRect rect{kOverlayMargin, kOverlayMargin, static_cast<float>(Screen::width()) / 2,
                     kOverlayLineHeight * static_cast<float>(lines.size())};
  // The box is drawn before the labels so that it lies behind them.
  Gui::Box(rect, "");
  // Must be paired with EndArea, with the labels between the two.
  Gui::BeginArea(rect);
  for (const std::string& line : lines) Gui::Label(" " + line, style);
  Gui::EndArea();
}

}  // namespace sp
