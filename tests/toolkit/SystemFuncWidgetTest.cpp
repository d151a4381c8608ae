// Value and colour transitions of sliders, images and texts, and colours read from text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ToolkitTestScene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sp::testing_toolkit {
namespace {

// Runs the SystemFunc transitions as routines on the fixture's host and checks the widgets after a
// counted number of frames. A routine takes its first step inside the call that starts it, so
// StartInFrame already accounts for one step and a Frame adds the next. For a positive time, a
// step normally adds to the widget's present value the share of the change that the frame takes up
// in the whole time. ColorConvert is tested apart and needs no scene. Colours are compared channel
// by channel, and a tolerance of 0 demands exact equality.
void ExpectColorNear(Color actual, Color expected, float tolerance, const std::string& label = "") {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << label;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << label;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << label;
  EXPECT_NEAR(actual.a, expected.a, tolerance) << label;
}

TEST_F(ToolkitTest, BarChangeAddsTheGivenChangeNotAnEndValue) {
  Image* bar = Make("Bar")->AddComponent<Image>();
  bar->SetFillAmount(0.4f);
  RoutineHandle h = StartInFrame(SystemFunc::BarChange(bar, 0.2f, 0.5f), 1.0f / 30);
  // About 15 steps fill the 0.5 s. The bound of 30 frames turns a routine that never ends into a
  // failed check instead of an endless loop.
  for (int i = 0; i < 30 && h.Running(); ++i) Frame(1.0f / 30);
  EXPECT_FALSE(h.Running());
  // 0.4 + 0.2 = 0.6. If 0.2 were taken as the value to reach, the bar would sink to 0.2.
  EXPECT_NEAR(bar->fillAmount(), 0.6f, 1e-5f);
}

// With frames of exactly 0.25 s and a time of 0.5 s: half the change on each of the first two
// steps, a third step that adds nothing (the rest is exactly 0), and the end on the fourth.
TEST_F(ToolkitTest, TransitionsWithQuarterSecondFramesTakeFourSteps) {
  struct Case {
    const char* label;
    std::function<Routine(SceneObject*)> start;
    std::function<float(SceneObject*)> read;
    // The change is signed and relative to the start. For the colour cases it is target minus
    // start: 0.8 - 0.2 = 0.6 for red, 0 - 1 = -1 for alpha.
    float from, change;
  } cases[] = {
      {"BarChange",
       [](SceneObject* o) {
         o->AddComponent<Image>()->SetFillAmount(0.1f);
         return SystemFunc::BarChange(o->GetComponent<Image>(), 0.6f, 0.5f);
       },
       [](SceneObject* o) { return o->GetComponent<Image>()->fillAmount(); }, 0.1f, 0.6f},
      {"GageChange",
       [](SceneObject* o) {
         auto* s = o->AddComponent<Slider>();
         // The upper limit is set before the value, so that neither the start of 20 nor the end of
         // 60 is cut off by it.
         s->maxValue = 100;
         s->SetValue(20);
         return SystemFunc::GageChange(s, 40, 0.5f);
       },
       [](SceneObject* o) { return o->GetComponent<Slider>()->value(); }, 20, 40},
      {"ImageColoring (red channel)",
       [](SceneObject* o) {
         o->AddComponent<Image>()->SetColor(Color(0.2f, 0, 0, 1));
         return SystemFunc::ImageColoring(o->GetComponent<Image>(), Color(0.8f, 0, 0, 1), 0.5f);
       },
       [](SceneObject* o) { return o->GetComponent<Image>()->color().r; }, 0.2f, 0.6f},
      {"TextColoring (alpha)",
       [](SceneObject* o) {
         // No colour is set first, so the start of 1 in this case rests on a new text being fully
         // opaque.
         return SystemFunc::TextColoring(o->AddComponent<Text>(), Color(1, 1, 1, 0), 0.5f);
       },
       [](SceneObject* o) { return o->GetComponent<Text>()->color().a; }, 1, -1},
  };
  for (const Case& c : cases) {
    SceneObject* o = Make("Widget");
    // Both 0.25 and 0.5 are exact in binary, so two subtractions leave a rest of exactly 0. A
    // frame time such as 0.1 could leave a tiny rest and change the number of steps.
    RoutineHandle h = StartInFrame(c.start(o), 0.25f);
    // For GageChange this is 20 + 40 * 0.5 = 40, and the next step brings it to 60.
    EXPECT_NEAR(c.read(o), c.from + c.change * 0.5f, 1e-5f) << c.label << ", step 1";
    Frame(0.25f);
    EXPECT_NEAR(c.read(o), c.from + c.change, 1e-5f) << c.label << ", step 2";
    Frame(0.25f);
    EXPECT_NEAR(c.read(o), c.from + c.change, 1e-5f) << c.label << ", step 3 adds 0";
    EXPECT_TRUE(h.Running()) << c.label << ", step 3";
    Frame(0.25f);
    EXPECT_FALSE(h.Running()) << c.label << ", ends on step 4";
  }
}

TEST_F(ToolkitTest, TextColoringFadesAllFourChannelsToTheTarget) {
  Text* label = Make("Label")->AddComponent<Text>();
  label->SetColor(Color(1, 0, 0, 1));
  RoutineHandle h = StartInFrame(SystemFunc::TextColoring(label, Color(1, 1, 1, 0), 1), 0.05f);
  for (int i = 0; i < 10; ++i) Frame(0.05f);
  // Eleven steps of 0.05 s have run: 0.55 of the way.
  ExpectColorNear(label->color(), Color(1, 0.55f, 0.55f, 0.45f), 1e-4f, "halfway");
  // Nine more steps cover the remaining 0.45 s. The bound of 12 leaves room for a rounding rest
  // and for the step that only ends the routine.
  for (int i = 0; i < 12 && h.Running(); ++i) Frame(0.05f);
  EXPECT_FALSE(h.Running());
  ExpectColorNear(label->color(), Color(1, 1, 1, 0), 1e-5f, "end");
}

TEST_F(ToolkitTest, ANegativeTimeEndsTheRoutineInItsFirstStepWithNoChange) {
  Image* bar = Make("Bar")->AddComponent<Image>();
  bar->SetFillAmount(0.5f);
  bar->SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
  // The frame is begun but never ticked, so the routines must end within StartRoutine itself for
  // the handles to read as not running.
  Time::BeginFrame(0.1f);
  EXPECT_FALSE(host->StartRoutine(SystemFunc::BarChange(bar, 0.3f, -1)).Running());
  EXPECT_FALSE(host->StartRoutine(SystemFunc::ImageColoring(bar, Color::White(), -0.5f)).Running());
  // Compared exactly, because even a very small increment would mean that the routine had written
  // to the bar.
  EXPECT_EQ(bar->fillAmount(), 0.5f);
  ExpectColorNear(bar->color(), Color(0.1f, 0.2f, 0.3f, 0.4f), 0);
}

// Over no time the rate would be infinite and its first increment 0 × ∞: the change is made at
// once instead of filling the widget with NaN.
TEST_F(ToolkitTest, ATimeOfZeroMakesTheWholeChangeInTheFirstStep) {
  SceneObject* o = Make("Widgets");
  Image* bar = o->AddComponent<Image>();
  bar->SetFillAmount(0.25f);
  Text* label = o->AddComponent<Text>();
  Slider* gage = o->AddComponent<Slider>();
  Time::BeginFrame(0.1f);
  EXPECT_FALSE(host->StartRoutine(SystemFunc::BarChange(bar, 0.5f, 0)).Running());
  EXPECT_FALSE(host->StartRoutine(SystemFunc::ImageColoring(bar, Color(0, 1, 0, 0.5f), 0)).Running());
  EXPECT_FALSE(host->StartRoutine(SystemFunc::TextColoring(label, Color(1, 0, 0, 0), 0)).Running());
  EXPECT_FALSE(host->StartRoutine(SystemFunc::GageChange(gage, 0.75f, 0)).Running());
  // 0.25 + 0.5 is exact in binary, so no tolerance is needed. The slider below is expected to
  // reach 0.75 from the value it was created with, which must therefore be 0.
  EXPECT_EQ(bar->fillAmount(), 0.75f);
  ExpectColorNear(bar->color(), Color(0, 1, 0, 0.5f), 0);
  ExpectColorNear(label->color(), Color(1, 0, 0, 0), 0);
  EXPECT_EQ(gage->value(), 0.75f);
}

TEST_F(ToolkitTest, AWidgetDestroyedMidTransitionEndsTheRoutineAtItsNextStep) {
  SceneObject* o = Make("Widgets");
  Image* bar = o->AddComponent<Image>();
  Text* label = o->AddComponent<Text>();
  Slider* gage = o->AddComponent<Slider>();
  // The entries are evaluated in order and each runs a frame of its own, so the first routine has
  // used 0.4 s by the end of the list. That is far from its 2 s, so an end after the destruction
  // cannot come from the time running out.
  RoutineHandle hs[] = {
      StartInFrame(SystemFunc::BarChange(bar, 0.5f, 2), 0.1f),
      StartInFrame(SystemFunc::TextColoring(label, Color::Clear(), 2), 0.1f),
      StartInFrame(SystemFunc::ImageColoring(bar, Color::Clear(), 2), 0.1f),
      StartInFrame(SystemFunc::GageChange(gage, 0.5f, 2), 0.1f),
  };
  // The routines belong to the host and not to this object, so destroying it does not stop them by
  // itself. They have to notice that their widget is gone.
  scene.DestroyImmediate(o);
  Frame(0.1f);
  for (const RoutineHandle& h : hs) EXPECT_FALSE(h.Running());
}

TEST_F(ToolkitTest, WhatGoesBeyondAWidgetsLimitsIsLostAndTheRestGoesOnFromTheLimit) {
  Image* bar = Make("Bar")->AddComponent<Image>();
  bar->SetFillAmount(0.6f);
  StartInFrame(SystemFunc::BarChange(bar, 0.8f, 0.5f), 0.25f);
  EXPECT_EQ(bar->fillAmount(), 1);  // 0.6 + 0.4 = 1
  Frame(0.25f);
  EXPECT_EQ(bar->fillAmount(), 1);  // 1.4 held at 1

  Slider* gage = Make("Gage")->AddComponent<Slider>();
  gage->SetValue(0.1f);
  StartInFrame(SystemFunc::GageChange(gage, -0.4f, 0.5f), 0.25f);
  // 0.1 - 0.2 = -0.1, held at 0.
  EXPECT_EQ(gage->value(), 0);
  // A rise side by side with the fall: each step adds to the current value, so the rates add.
  StartInFrame(SystemFunc::GageChange(gage, 0.5f, 0.5f), 0.25f);
  // The rise takes its first step inside StartRoutine, before the tick steps the fall. In the
  // other order the fall would be held at 0 and the slider would stand at 0.25.
  EXPECT_NEAR(gage->value(), 0.05f, 1e-6f) << "0 + 0.25 − 0.2";
  Frame(0.25f);
  EXPECT_NEAR(gage->value(), 0.3f, 1e-6f) << "the fall adds its last 0, the rise its second 0.25";
}

TEST_F(ToolkitTest, AnInactiveWidgetKeepsChanging) {
  SceneObject* o = Make("Hidden");
  Image* bar = o->AddComponent<Image>();
  bar->SetFillAmount(0);
  // Only the widget's object is switched off. The host that runs the routine stays active.
  o->SetActive(false);
  RoutineHandle h = StartInFrame(SystemFunc::BarChange(bar, 1, 0.5f), 0.25f);
  Frame(0.25f);
  EXPECT_NEAR(bar->fillAmount(), 1, 1e-6f);
  // Two of the four steps have run, so the routine must still be alive although the bar is already
  // full.
  EXPECT_TRUE(h.Running());
}

// In the short forms each digit is doubled, so the 8 in #00F8 reads as hexadecimal 88, which is
// 136. Without alpha digits the colour is opaque, and the case of letters does not matter in
// digits or names.
TEST(SystemFuncColorConvert, ReadsHtmlColoursAndGivesTransparentBlackOtherwise) {
  struct Case {
    const char* text;
    Color expected;
  } cases[] = {
      {"#FF0000", Color(1, 0, 0, 1)},
      {"#ff000080", Color(1, 0, 0, 128 / 255.0f)},
      {"#0F0", Color(0, 1, 0, 1)},
      {"#00F8", Color(0, 0, 1, 136 / 255.0f)},
      {"#336699", Color(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1)},
      {"red", Color(1, 0, 0, 1)},
      {"White", Color(1, 1, 1, 1)},
      {"not a colour", Color(0, 0, 0, 0)},
      {"FF0000", Color(0, 0, 0, 0)},  // the hash sign is needed
      {"#12345", Color(0, 0, 0, 0)},
      {"#GG0000", Color(0, 0, 0, 0)},
      {"", Color(0, 0, 0, 0)},
  };
  // The tolerance lies far below one byte step, 1/255 or about 0.0039, so a channel that is off by
  // one fails.
  for (const Case& c : cases) ExpectColorNear(SystemFunc::ColorConvert(c.text), c.expected, 1e-7f, c.text);
}

TEST(SystemFuncColorConvert, ChannelsPassThroughBytes) {
  const Color c = SystemFunc::ColorConvert("#7F3A01C4");
  for (float channel : {c.r, c.g, c.b, c.a}) {
    // A channel read from a byte is n/255, so multiplying by 255 must give back a whole number
    // apart from float rounding: 7F is 127, and 127/255 * 255 is 127 again.
    const float steps = channel * 255;
    EXPECT_NEAR(steps, std::round(steps), 1e-4f);
  }
}

}  // namespace
}  // namespace sp::testing_toolkit
