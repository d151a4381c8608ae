/*
 * Drives a live GameSetting component through a small scene and checks what its switches do to
 * process-wide state: logging, frame pacing, time scale, the preference store, the debug overlay
 * and the outline on the pressed element. The fixture puts that state at known values; a test then
 * creates the component, either bare for its defaults or from a template with the aids on, and
 * runs frames by hand. Some effects are checked straight after creation, others after a frame, so
 * where a test calls Frame is part of what it proves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameSetting.h"
#include "data/MasterData.h"
#include "platform/app/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiFont.h"
#include "platform/gui/GuiRenderer.h"
#include "platform/input/InputFeed.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/text/Culture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISelection.h"

namespace sp {
namespace {

// A template whose GameSetting turns every test aid on, the log on and the fixed rate off.
constexpr const char* kAids = "Test/GameSettingAids";

// An empty component, there to give a routine an object to run on.
class Host : public Component {
  SP_COMPONENT(Host)
};

// `done` is written when the routine resumes, frames after the call, so the flag it points to must
// outlive the wait.
Routine WaitThenMark(float seconds, bool* done) {
  co_yield WaitForSeconds(seconds);
  *done = true;
}

// Time, Log, Prefs, Input, Gui and MasterData keep static state that outlasts a scene, so it is
// reset around the tests rather than left to the fixture's destruction.
class GameSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Time::SetTimeScale(1);
    // These two pacing values differ from what fixFrame applies by default (0 and 30), so a test
    // can tell whether the setting touched them.
    Time::SetVSyncCount(1);
    Time::SetTargetFrameRate(-1);
    Screen::SetSize(1080, 1920);
    Resources::SetSearchPath({SP_TEST_ASSETS});
    Content::ClearCache();
    Prefs::Close();
    MasterData::ResetToDefaults();
    Input::SetFrame({});
    UISelection::Clear();
    Gui::Clear();
    // Read before the switch to en-US, so that TearDown can put the earlier culture back.
    savedCulture_ = Culture::Name();
    ASSERT_TRUE(Culture::Set("en-US"));
  }
  void TearDown() override {
    Log::SetEnabled(false);
    Time::SetTimeScale(1);
    Input::SetFrame({});
    Culture::Set(savedCulture_);
    MasterData::ResetToDefaults();
    Prefs::Close();
  }
  // One step is a thirtieth of a second before scaling; the frame counts in the speed test depend
  // on it.
  void Frame() { FrameLoop::RunFrame(scene, 1.0f / 30); }
  // Presses the pointer on `target` for one frame, as the input snapshot would.
  void PressOn(SceneObject& target) {
    Vector2 at = target.GetComponent<RectTransform>()->screenRect().center();
    // The selection and the pointer state are both in place before the frame runs, so an Update in
    // that frame sees the press together with its target.
    UISelection::Press(at);
    Input::SetFrame({.pointerDown = true, .pointerHeld = true, .position = {at.x, at.y, 0}, .keysDown = {}});
    Frame();
    // Without this the pointer would still read as down in the next frame, and a frame without a
    // press could not be tested.
    Input::SetFrame({});
  }
  // Makes a 200 by 100 selectable element. Those placed at y 300 and -300 lie well apart, so the
  // centre of one is never inside the other.
  SceneObject& Button(const char* name, SceneObject* canvas, Vector2 position) {
    SceneObject* o = scene.CreateObject(name, canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    rt->SetAnchoredPosition(position);
    o->AddComponent<Image>();
    o->AddComponent<Selectable>();
    return *o;
  }
  void SetStoredKeys() {
    Prefs::SetInt("level", 4);
    Prefs::SetInt("vibration", 1);
  }

  // Destroyed with the fixture, which is after TearDown, so the components are still alive while
  // TearDown resets the statics.
  Scene scene;

 private:
  std::string savedCulture_;
};

TEST_F(GameSettingTest, WithTheDefaultsOnlyTheLogAndTheFrameRateChange) {
  // Switched on first, so that finding it off below shows the component did it.
  Log::SetEnabled(true);
  SetStoredKeys();
  GameSetting* g = scene.CreateObject("GameSetting")->AddComponent<GameSetting>();

  EXPECT_TRUE(g->Build.hideDebug);
  EXPECT_TRUE(g->Build.fixFrame);
  EXPECT_EQ(g->Build.frameRate, 30);
  EXPECT_FALSE(g->Test.visuableSelect);
  EXPECT_FALSE(g->Test.cleanData);
  EXPECT_FALSE(g->Test.logWindow);
  EXPECT_FALSE(g->Test.speedChange);
  EXPECT_EQ(g->Test.gameSpeed, 1);
  EXPECT_FALSE(g->Editor.displayViewport);
  EXPECT_EQ(g->Editor.drawBounds, GameSetting::DrawBounds::None);

  // No frame has run yet: the log and the pacing are set while the component is being added.
  EXPECT_FALSE(Log::Enabled());
  EXPECT_EQ(Time::VSyncCount(), 0);
  EXPECT_EQ(Time::TargetFrameRate(), 30);
  EXPECT_EQ(GameSetting::Instance(), g);

  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  SceneObject& button = Button("A", canvas, {0, 0});
  for (int i = 0; i < 3; ++i) {
    Time::SetTimeScale(0.25f);  // someone else's change lasts until the next frame
    Frame();
    EXPECT_EQ(Time::TimeScale(), 1);
  }
  // With visuableSelect off a press adds no outline, and with logWindow off the frames record no
  // overlay commands.
  PressOn(button);
  EXPECT_EQ(button.GetComponent<Outline>(), nullptr);
  EXPECT_TRUE(Gui::Recorded().empty());
  EXPECT_TRUE(Prefs::HasKey("level")) << "nothing is wiped";
}

TEST_F(GameSettingTest, AuthoredSwitchesAreReadAndAppliedOnCreation) {
  SceneObject* o = scene.Instantiate(kAids);
  GameSetting* g = o->GetComponent<GameSetting>();
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->Build.hideDebug);
  EXPECT_EQ(g->Build.frameRate, 60);
  EXPECT_EQ(g->Test.gameSpeed, 2);
  EXPECT_EQ(g->Editor.drawBounds, GameSetting::DrawBounds::Renderer);
  EXPECT_TRUE(Log::Enabled());
  EXPECT_EQ(Time::VSyncCount(), 1) << "fixFrame off leaves the frame pacing alone";
  EXPECT_EQ(Time::TargetFrameRate(), -1);
}

TEST_F(GameSettingTest, ASecondGameSettingGoesAtTheEndOfTheFrameButStillAppliesItsSwitches) {
  GameSetting* first = scene.CreateObject("First")->AddComponent<GameSetting>();
  EXPECT_FALSE(Log::Enabled());
  Ref<SceneObject> second = scene.Instantiate(kAids);
  // The log came on before a frame ran, so the duplicate applies its switches at creation,
  // although it is gone once the frame ends.
  EXPECT_TRUE(Log::Enabled());
  Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(GameSetting::Instance(), first);
}

TEST_F(GameSettingTest, TheTestSpeedScalesEveryTimedWaitUntilItIsSwitchedOff) {
  GameSetting* g = scene.Instantiate(kAids)->GetComponent<GameSetting>();
  bool done = false;
  scene.CreateObject("Host")->AddComponent<Host>()->StartRoutine(WaitThenMark(2, &done));
  // The first frame still runs at scale 1: the setting writes the scale in its Update.
  for (int i = 0; i < 29; ++i) Frame();
  // Play time is now 1/30 + 28 * 2/30 = 1.9 s, short of the 2 s wait. One more frame gives 59/30,
  // still short, and the next 61/30, which ends it.
  EXPECT_FALSE(done);
  Frame();
  Frame();
  EXPECT_TRUE(done) << "two scaled seconds in about one second";
  EXPECT_EQ(Time::TimeScale(), 2);

  // The scale is not restored at once; the next frame's Update writes 1.
  g->Test.speedChange = false;
  Frame();
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GameSettingTest, CleanDataWipesTheStoreWhenEnabledAndAgainWhenDisabled) {
  // Stored before the template is created, because the first wipe happens as the component is
  // enabled.
  SetStoredKeys();
  GameSetting* g = scene.Instantiate(kAids)->GetComponent<GameSetting>();
  EXPECT_FALSE(Prefs::HasKey("level"));
  EXPECT_FALSE(Prefs::HasKey("vibration"));
  EXPECT_FALSE(MasterData::DataCheck()) << "the screen flow's load then starts from the defaults";

  // The first wipe emptied the store, so the keys go back in to give the second one something to
  // remove.
  SetStoredKeys();
  g->SetEnabled(false);
  EXPECT_FALSE(Prefs::HasKey("level"));
}

TEST_F(GameSettingTest, TheOverlayShowsSixLinesInABox216PixelsHigh) {
  MasterData::ConfigClass::vibration = true;
  MasterData::ConfigClass::adHide = false;
  MasterData::PlayerClass::level = 3;
  MasterData::PlayerClass::money = 1200;
  MasterData::PlayerClass::playNum = 7;
  MasterData::PlayerClass::startDateTime = *DateTime::Make(2024, 5, 1, 13, 4, 5);
  scene.Instantiate(kAids);
  Frame();

  // The height is six lines of 36 pixels: 6 * 36 = 216.
  const GuiRect box{32, 32, 540, 216};
  const std::vector<std::string> labels{
      " Vibration:True",
      " AdHide:False",
      " Level:3",
      " Money:1200",
      " PlayNum:7",
      " StartDateTime:" + Culture::FormatGeneralDateTime(MasterData::PlayerClass::startDateTime)};
  const auto& drawn = Gui::Recorded();
  // One box, one area start, six labels and one area end, in that order; the labels therefore
  // start at index 2.
  ASSERT_EQ(drawn.size(), 9u);
  EXPECT_EQ(drawn[0].kind, Gui::Command::Kind::Box);
  EXPECT_EQ(drawn[0].rect, box);
  EXPECT_EQ(drawn[0].text, "");
  EXPECT_EQ(drawn[1].kind, Gui::Command::Kind::BeginArea);
  EXPECT_EQ(drawn[1].rect, box);
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    const Gui::Command& c = drawn[2 + i];
    EXPECT_EQ(c.kind, Gui::Command::Kind::Label);
    EXPECT_EQ(c.text, labels[i]);
    EXPECT_EQ(c.fontSize, 32);
    EXPECT_EQ(c.color, Color::White());
    // The last label starts at 32 + 5 * 36 = 212 and ends at 248, exactly the bottom of the box
    // (32 + 216).
    EXPECT_EQ(c.rect, (GuiRect{32, 32 + 36.0f * static_cast<float>(i), 540, 36}));
  }
  EXPECT_EQ(drawn[8].kind, Gui::Command::Kind::EndArea);
}

// Every character that the overlay draws has a glyph of its own, not the fallback "?", in the
// cultures the game is played in: the no-break spaces before "PM" and between digit groups
// become plain spaces, the bidirectional marks of Arabic dates go, and the letters of the
// cultures' day periods and eras come from the UI's faces.
TEST_F(GameSettingTest, EveryCharacterOfTheOverlayHasAGlyphInEveryCulture) {
  if (!FontLibrary::Instance().PrimaryFace(false))
    GTEST_SKIP() << "the Noto Sans CJK fonts are not installed";
  EXPECT_EQ(GuiFont::Drawable("1:16:27\u202FPM"), "1:16:27 PM");
  EXPECT_EQ(GuiFont::Drawable("15\u200F/7\u200F/1448"), "15/7/1448");
  GuiRenderer renderer;
  scene.Instantiate(kAids);
  // The empty name at the end selects the invariant culture.
  const char* cultures[] = {"en-US", "en-GB", "de-DE", "fr-FR", "fr-CA", "es-ES", "ja-JP", "zh-CN", "zh-TW",
                            "ko-KR", "ru-RU", "nl-NL", "fi-FI", "hi-IN", "th-TH", "ar-SA", "fa-IR", ""};
  for (const char* culture : cultures) {
    ASSERT_TRUE(Culture::Set(culture)) << culture;
    // One time after noon and one just after midnight bring out both day periods, and the dates
    // cover two-digit and one-digit days and months.
    for (const DateTime& t :
         {*DateTime::Make(2026, 12, 24, 13, 16, 27), *DateTime::Make(2024, 2, 9, 0, 5, 0)}) {
      MasterData::PlayerClass::startDateTime = t;
      Frame();
      renderer.Prepare(Gui::Recorded());
      for (const Gui::Command& c : Gui::Recorded()) {
        const std::string drawn = GuiFont::Drawable(c.text);
        // The loop has no step of its own: DecodeUtf8 moves `i` past the character it reads.
        for (size_t i = 0; i < drawn.size();) {
          const char32_t ch = DecodeUtf8(drawn, i);
          EXPECT_TRUE(renderer.font().HasGlyph(ch))
              << culture << ": U+" << std::hex << static_cast<uint32_t>(ch) << " in '" << c.text << "'";
        }
      }
    }
  }
}

TEST_F(GameSettingTest, PressingASecondElementMovesTheOutlineToIt) {
  scene.Instantiate(kAids);
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  SceneObject& a = Button("A", canvas, {0, 300});
  SceneObject& b = Button("B", canvas, {0, -300});

  PressOn(a);
  Outline* outline = a.GetComponent<Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->effectColor, Color(0, 0, 0, 1));
  EXPECT_EQ(outline->effectDistance, Vector2(5, 5));
  Frame();  // a frame without a press changes nothing
  EXPECT_NE(a.GetComponent<Outline>(), nullptr);

  PressOn(b);
  // Looked up again rather than through `outline`, which pointed at the component that the second
  // press removed.
  EXPECT_EQ(a.GetComponent<Outline>(), nullptr);
  EXPECT_NE(b.GetComponent<Outline>(), nullptr);
  // Counts over the whole scene, so an outline left on some other object would fail here too.
  EXPECT_EQ(scene.FindObjectsOfType<Outline>().size(), 1u);
}

}  // namespace
}  // namespace sp
