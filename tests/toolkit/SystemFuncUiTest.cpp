// UI appear and disappear motions and the UI idles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ToolkitTestScene.h"
#include "platform/core/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sp::testing_toolkit {
namespace {

using Appear = SystemFunc::UiActivateType;
using Idle = SystemFunc::UiStandbyType;

// There is no tolerance here, so this suits values that must come back unchanged. Values that went
// through easing are compared in other ways.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

class UiTest : public ToolkitTest {
 protected:
  // A UI element at a non-trivial placement with an image and a text child.
  SceneObject* Element(const char* name = "Panel") {
    // The image and the label start with different alphas, 0.8 and 0.5. A fade that wrote one
    // common alpha to both, instead of a share of each one's own, would be noticed.
    SceneObject* e = Make(name);
    e->AddComponent<RectTransform>();
    e->transform().SetLocalPosition(p0);
    e->transform().SetLocalScale(s0);
    e->transform().SetLocalRotation(q0);
    e->AddComponent<Image>()->SetColor(Color(0.2f, 0.4f, 0.6f, 0.8f));
    SceneObject* label = Make("Label", e);
    label->AddComponent<Text>()->SetColor(Color(1, 1, 1, 0.5f));
    return e;
  }
  // The start placement differs from the defaults in position, scale and turn, so a motion that
  // works from zero, from unit scale or from no rotation misses the expected values.
  const Vector3 p0{100, 200, 0};
  const Vector3 s0{1.5f, 2, 1};
  const Quaternion q0 = Quaternion::Euler(0, 0, 30);
};

// ---------------------------------------------------------------------------------------------
// UiActivate

// Frames of 0.125 s: the fifth step runs at t = 0.5.
TEST_F(UiTest, EveryAppearAndDisappearMotionAtHalfASecondAndAtItsEnd) {
  // Slides, scalings and turns are eased by the sine of the time, about 0.479 here. An element
  // appearing with SlideRight has 0.521 of its 540 units left to go and stands at x = 100 − 281.1
  // = −181.1. Disappearing, it has gone 258.9 units and stands at 358.9. Transparent runs linearly
  // instead, so its factor is 0.5.
  const float sn = std::sin(0.5f);
  const float w = 540, h = 960;  // half the 1080 × 1920 screen
  struct Case {
    Appear type;
    bool query;
    Vector3 position;
    Vector3 scale;
    // Rotate comes in from +360 down to 0 and goes out from 0 down to −360, so it turns the same
    // way both times. RotateBack mirrors both.
    float zTurn;  // degrees on top of q0
    float alpha;  // of the image, whose start alpha is 0.8
  } cases[] = {
      {Appear::SlideRight, true, {100 - w * (1 - sn), 200, 0}, {1.5f, 2, 1}, 0, 0.8f},
      {Appear::SlideRight, false, {100 + w * sn, 200, 0}, {1.5f, 2, 1}, 0, 0.8f},
      {Appear::SlideLeft, true, {100 + w * (1 - sn), 200, 0}, {1.5f, 2, 1}, 0, 0.8f},
      {Appear::SlideLeft, false, {100 - w * sn, 200, 0}, {1.5f, 2, 1}, 0, 0.8f},
      {Appear::SlideUp, true, {100, 200 - h * (1 - sn), 0}, {1.5f, 2, 1}, 0, 0.8f},
      {Appear::SlideUp, false, {100, 200 + h * sn, 0}, {1.5f, 2, 1}, 0, 0.8f},
      {Appear::SlideDown, true, {100, 200 + h * (1 - sn), 0}, {1.5f, 2, 1}, 0, 0.8f},
      {Appear::SlideDown, false, {100, 200 - h * sn, 0}, {1.5f, 2, 1}, 0, 0.8f},
      {Appear::Scale, true, {100, 200, 0}, {1.5f * sn, 2 * sn, sn}, 0, 0.8f},
      {Appear::Scale, false, {100, 200, 0}, {1.5f * (1 - sn), 2 * (1 - sn), 1 - sn}, 0, 0.8f},
      {Appear::ScaleWidth, true, {100, 200, 0}, {1.5f * sn, 2, 1}, 0, 0.8f},
      {Appear::ScaleWidth, false, {100, 200, 0}, {1.5f * (1 - sn), 2, 1}, 0, 0.8f},
      {Appear::ScaleHeight, true, {100, 200, 0}, {1.5f, 2 * sn, 1}, 0, 0.8f},
      {Appear::ScaleHeight, false, {100, 200, 0}, {1.5f, 2 * (1 - sn), 1}, 0, 0.8f},
      {Appear::Rotate, true, {100, 200, 0}, {1.5f, 2, 1}, (1 - sn) * 360, 0.8f},
      {Appear::Rotate, false, {100, 200, 0}, {1.5f, 2, 1}, sn * -360, 0.8f},
      {Appear::RotateBack, true, {100, 200, 0}, {1.5f, 2, 1}, (1 - sn) * -360, 0.8f},
      {Appear::RotateBack, false, {100, 200, 0}, {1.5f, 2, 1}, sn * 360, 0.8f},
      {Appear::Transparent, true, {100, 200, 0}, {1.5f, 2, 1}, 0, 0.8f * 0.5f},
      {Appear::Transparent, false, {100, 200, 0}, {1.5f, 2, 1}, 0, 0.8f * 0.5f},
  };
  for (const Case& c : cases) {
    const std::string label = ToText(c.type) + (c.query ? " appearing" : " disappearing");
    SceneObject* e = Element();
    Image* image = e->GetComponent<Image>();
    // The stored rotation is read back, so later comparisons start from what the transform really
    // holds.
    const Quaternion start = e->transform().localRotation();
    RoutineHandle handle = StartInFrame(SystemFunc::UiActivate(e, c.query, c.type), 0.125f);
    // The start has already run the step at t = 0, so four more frames reach 0.5.
    for (int i = 0; i < 4; ++i) Frame(0.125f);
    EXPECT_TRUE(e->transform().localPosition() == c.position) << label;
    EXPECT_TRUE(e->transform().localScale() == c.scale) << label;
    EXPECT_TRUE(e->transform().localRotation() == start * Quaternion::Euler(0, 0, c.zTurn)) << label;
    EXPECT_NEAR(image->color().a, c.alpha, 1e-6f) << label;
    EXPECT_NEAR(image->color().r, 0.2f, 1e-6f) << label << ": only the alpha is written";

    // Transparent needs four more frames to reach 1 s and the other motions nine to pass π/2. The
    // limit only keeps a motion that does not end from hanging the test.
    for (int i = 0; i < 20 && handle.Running(); ++i) Frame(0.125f);
    EXPECT_FALSE(handle.Running()) << label;
    // A finished disappearance leaves the element off but with its start placement and alpha
    // restored, so that a later appearance has the right values to aim for.
    EXPECT_EQ(e->activeSelf(), c.query) << label;
    EXPECT_TRUE(Same(e->transform().localPosition(), p0)) << label;
    EXPECT_TRUE(Same(e->transform().localScale(), s0)) << label;
    EXPECT_TRUE(e->transform().localRotation() == start) << label;
    EXPECT_NEAR(image->color().a, 0.8f, 1e-6f) << label;
    // The element is removed so that the next case does not share the scene with it.
    scene.DestroyImmediate(e);
  }
}

TEST_F(UiTest, SlideRightStartsHalfAScreenLeftAndArrivesAfterHalfPiSeconds) {
  SceneObject* e = Element();
  e->SetActive(false);
  RoutineHandle h = StartInFrame(SystemFunc::UiActivate(e, true, Appear::SlideRight), 0.125f);
  EXPECT_TRUE(e->activeSelf());
  // The first step both switches the element on and moves it to its starting place, 100 − 540 =
  // −440, so it is not left at its final place for a frame.
  EXPECT_TRUE(Same(e->transform().localPosition(), {100 - 540, 200, 0}));
  for (int i = 0; i < 12; ++i) Frame(0.125f);  // t = 1.5, the last eased step
  EXPECT_TRUE(h.Running());
  // At t = 1.5 the sine is about 0.9975, which leaves the element some 1.35 units short. The exact
  // arrival comes from writing the start position back at the end, not from the easing.
  EXPECT_FALSE(Same(e->transform().localPosition(), p0));
  Frame(0.125f);  // t = π/2
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(Same(e->transform().localPosition(), p0));
}

TEST_F(UiTest, TransparentFadesInAnElementThatStartsInactiveLinearlyOverOneSecond) {
  SceneObject* e = Element();
  Text* text = e->Child("Label").GetComponent<Text>();
  Image* image = e->GetComponent<Image>();
  e->SetActive(false);
  RoutineHandle h = StartInFrame(SystemFunc::UiActivate(e, true, Appear::Transparent), 0.125f);
  EXPECT_EQ(image->color().a, 0) << "gathered after switching the element on, so it fades";
  EXPECT_EQ(text->color().a, 0);
  // Each graphic rises towards its own alpha: step 4 gives 0.4 for the image and 0.25 for the
  // text.
  for (int step = 1; step < 8; ++step) {
    Frame(0.125f);
    EXPECT_NEAR(image->color().a, 0.8f * 0.125f * step, 1e-6f) << "step " << step;
    EXPECT_NEAR(text->color().a, 0.5f * 0.125f * step, 1e-6f) << "step " << step;
  }
  // An eighth of a second is exact in binary, so eight frames add up to precisely 1 and the motion
  // cannot slip into a ninth.
  Frame(0.125f);  // t = 1
  EXPECT_FALSE(h.Running());
  EXPECT_NEAR(image->color().a, 0.8f, 1e-6f);
  EXPECT_NEAR(text->color().a, 0.5f, 1e-6f);
}

TEST_F(UiTest, DeactivatingDuringAnAppearEndsItWithTheStartValueAndLeavesItOff) {
  SceneObject* e = Element();
  RoutineHandle h = StartInFrame(SystemFunc::UiActivate(e, true, Appear::Scale), 0.125f);
  Frame(0.125f);
  // The routine runs on the host and not on the element, so it still gets a step after the element
  // goes off. It uses that step to restore the scale and end, without switching the element on
  // again.
  e->SetActive(false);
  Frame(0.125f);
  EXPECT_FALSE(h.Running());
  EXPECT_FALSE(e->activeSelf());
  EXPECT_TRUE(Same(e->transform().localScale(), s0));
}

// The type is checked before the element is touched, so an unknown one does not leave it switched
// on with no motion to play.
TEST_F(UiTest, UiActivateOutsideTheEnumerationEndsBeforeSwitchingTheElementOn) {
  SceneObject* e = Element();
  e->SetActive(false);
  Time::BeginFrame(0.1f);
  EXPECT_FALSE(host->StartRoutine(SystemFunc::UiActivate(e, true, static_cast<Appear>(10))).Running());
  EXPECT_FALSE(e->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// UiStandby

TEST_F(UiTest, ExpandSwellsToATimesFiveSixthsOfItsSizeAndNeverShrinks) {
  SceneObject* e = Element();
  StartInFrame(SystemFunc::UiStandby(e, Idle::Expand), 0.05f);
  float largest = 0;
  for (int i = 0; i < 200; ++i) {
    Frame(0.05f);
    // The factor is taken relative to the start scale: at the peak of 1.2, x is 1.5 × 1.2 = 1.8.
    const float factor = e->transform().localScale().x / s0.x;
    EXPECT_GE(factor, 1 - 1e-6f) << "frame " << i;
    EXPECT_LE(factor, 1.2f + 1e-6f) << "frame " << i;
    largest = std::fmax(largest, factor);
  }
  // The bounds in the loop would also pass for an element that does not move, so the peak must be
  // shown to be reached.
  EXPECT_GT(largest, 1.199f);
  e->SetActive(false);
  Frame(0.05f);
  EXPECT_TRUE(Same(e->transform().localScale(), s0));
}

TEST_F(UiTest, SeesawSwingsOnceThenHoldsStillUntilItStartsOver) {
  SceneObject* e = Element();
  const Quaternion start = e->transform().localRotation();
  StartInFrame(SystemFunc::UiStandby(e, Idle::Seesaw), 0.125f);
  // t advances π/8 a step: the swing is over at step 16 (t = 2π), t starts over at step 32.
  float peak = 0;
  for (int step = 1; step < 40; ++step) {
    Frame(0.125f);
    const float angle = Quaternion::Angle(start, e->transform().localRotation());
    EXPECT_LE(angle, 20.001f) << "step " << step;
    // The peak is taken from the first swing alone. Step 4 lands on t = π/2, so the sampling does
    // not miss the top and the limit can be as tight as 19.99 degrees.
    if (step < 16) peak = std::fmax(peak, angle);
    // Steps 16 and 32 fall on the boundaries of the rest, where rounding of t may decide the side,
    // so they are left out.
    if (step >= 17 && step <= 31) {
      EXPECT_LT(angle, 0.01f) << "resting, step " << step;
    }
  }
  EXPECT_GT(peak, 19.99f);
  e->SetActive(false);
  Frame(0.125f);
  EXPECT_TRUE(e->transform().localRotation() == start);
}

TEST_F(UiTest, BlinkFadesOutInOneSecondAndGivesTheAlphasBack) {
  SceneObject* e = Element();
  Image* image = e->GetComponent<Image>();
  Text* text = e->Child("Label").GetComponent<Text>();
  StartInFrame(SystemFunc::UiStandby(e, Idle::Blink), 0.125f);
  EXPECT_NEAR(image->color().a, 0.8f, 1e-6f);
  // The phase advances by π a second, so eight frames of an eighth take it from full alpha to
  // none.
  for (int i = 0; i < 8; ++i) Frame(0.125f);  // t = π
  EXPECT_NEAR(image->color().a, 0, 1e-6f);
  EXPECT_NEAR(text->color().a, 0, 1e-6f);
  EXPECT_NEAR(image->color().g, 0.4f, 1e-6f);
  Frame(0.125f);
  // Switching off while the graphics are almost invisible shows that the saved alphas are written
  // back, each to its own graphic.
  e->SetActive(false);
  Frame(0.125f);
  EXPECT_NEAR(image->color().a, 0.8f, 1e-6f);
  EXPECT_NEAR(text->color().a, 0.5f, 1e-6f);
}

TEST_F(UiTest, SpectrumRipplesAnOutlineSizedByTheImageOrTheTextAndRemovesItOnStop) {
  struct Case {
    const char* label;
    bool image, text;
    float amplitude;
    Color rgb;
  } cases[] = {
      {"image: √(100 × 400) / 5", true, false, 40, Color(0.2f, 0.4f, 0.6f)},
      {"text wins: 50 / 5", true, true, 10, Color(0.9f, 0.1f, 0.3f)},
      {"neither: the outline's own colour", false, false, 0, Color(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SceneObject* e = Make("Badge");
    // Without a text, the amplitude is a fifth of the geometric mean of the sides: √(100 × 400) =
    // 200, which gives 40. A text takes precedence and supplies a fifth of its font size as well
    // as the colour.
    e->AddComponent<RectTransform>()->sizeDelta = {100, 400};
    if (c.image) e->AddComponent<Image>()->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    if (c.text) {
      Text* t = e->AddComponent<Text>();
      t->SetFontSize(50);
      t->SetColor(Color(0.9f, 0.1f, 0.3f, 1));
    }
    StartInFrame(SystemFunc::UiStandby(e, Idle::Spectrum), 0.25f);
    // The outline can be fetched only after the start, because the routine's first step adds it.
    Outline* outline = e->GetComponent<Outline>();
    ASSERT_NE(outline, nullptr) << c.label;
    EXPECT_NEAR(outline->effectColor.a, 0.2f, 1e-6f) << c.label << ": u = 0";
    EXPECT_EQ(outline->effectDistance.x, 0) << c.label;
    // The phase u grows by one a second and drives both values in opposite directions. At u = 0.5
    // with amplitude 40, the distance is about 19.2 and the alpha has dropped from 0.2 to about
    // 0.104.
    for (float u : {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f}) {
      Frame(0.25f);
      EXPECT_NEAR(outline->effectDistance.x, c.amplitude * std::sin(u), 1e-4f) << c.label << ", u " << u;
      EXPECT_EQ(outline->effectDistance.y, outline->effectDistance.x) << c.label;
      EXPECT_NEAR(outline->effectColor.a, (1 - std::sin(u)) * 0.2f, 1e-6f) << c.label << ", u " << u;
      EXPECT_NEAR(outline->effectColor.r, c.rgb.r, 1e-6f) << c.label;
      EXPECT_NEAR(outline->effectColor.b, c.rgb.b, 1e-6f) << c.label;
    }
    Frame(0.25f);  // u = 1.75 > π/2: starts over
    EXPECT_EQ(outline->effectDistance.x, 0) << c.label;
    // The raw pointer must not be used once the component is destroyed, while the reference can
    // still be asked and turns false.
    Ref<Outline> added = outline;
    e->SetActive(false);
    Frame(0.25f);
    EXPECT_FALSE(added) << c.label;
  }
}

TEST_F(UiTest, ScrollRevealsOneCodeUnitEveryTwentiethOfASecondOverAndOver) {
  SceneObject* e = Make("Ticker");
  Text* text = e->AddComponent<Text>();
  text->SetText("abcd");
  // Rich text starts off, so the test can see the routine switch it on for its colour tags and off
  // again at the end.
  text->SetSupportRichText(false);
  const std::string dark = "<color=#323232>", clear = "<color=#00000000>";
  // The whole text stays in the string throughout; the part not yet revealed is drawn with zero
  // alpha rather than left out.
  auto shown = [&](const std::string& a, const std::string& b) {
    return dark + a + "</color>" + clear + b + "</color>";
  };
  // Steps of 0.035 s: u = 0, 0.035, 0.07, … shows ⌊u / 0.05⌋ mod 5 characters.
  const std::vector<std::string> expected = {
      shown("", "abcd"), shown("", "abcd"), shown("a", "bcd"), shown("ab", "cd"), shown("ab", "cd"),
      shown("abc", "d"), shown("abcd", ""), shown("abcd", ""), shown("", "abcd"), shown("a", "bcd"),
  };
  StartInFrame(SystemFunc::UiStandby(e, Idle::Scroll), 0.035f);
  EXPECT_TRUE(text->supportRichText());
  // The text is compared before the frame advances, because step 0 was already written at the
  // start. With four characters there are five states, from none to all: at step 8, u = 0.28 gives
  // 5 mod 5 = 0 and the text is hidden again.
  for (size_t step = 0; step < expected.size(); ++step) {
    EXPECT_EQ(text->text(), expected[step]) << "step " << step;
    Frame(0.035f);
  }
  e->SetActive(false);
  Frame(0.035f);
  EXPECT_EQ(text->text(), "abcd");
  EXPECT_FALSE(text->supportRichText());
}

TEST_F(UiTest, ScrollCountsSixteenBitUnitsAndNeverSplitsACharacter) {
  struct Case {
    const char* label;
    // The literals are split after the last escape, because a hex escape takes in the hex digits
    // that follow it and would swallow the letter b.
    std::string content;
    std::vector<std::string> parts;  // the shown part at 0, 1, 2, … units
  } cases[] = {
      {"empty", "", {""}},
      {"two-byte and three-byte characters are one unit each", "é日", {"", "é", "é日"}},
      // An emoji is two units: halfway through it nothing more shows.
      {"a character beyond 16 bits",
       "a\xF0\x9F\x98\x80"
       "b",
       {"", "a", "a", "a\xF0\x9F\x98\x80",
        "a\xF0\x9F\x98\x80"
        "b"}},
  };
  for (const Case& c : cases) {
    SceneObject* e = Make("Ticker");
    Text* text = e->AddComponent<Text>();
    text->SetText(c.content);
    // u goes 0, 0.075, 0.125, 0.175…: half a step off the boundaries, so that float rounding of
    // u cannot tip the count.
    StartInFrame(SystemFunc::UiStandby(e, Idle::Scroll), 0.075f);
    // The loop goes one past the last part to cover the wrap back to nothing shown. For the emoji
    // case, four units make five states, so the sixth pass expects the first part again. The empty
    // text has one state, which both passes expect.
    for (size_t units = 0; units <= c.parts.size(); ++units) {
      // A part consists of whole characters, so its length in bytes is also a valid place to cut
      // the content for the hidden remainder.
      const std::string& part = c.parts[units % c.parts.size()];
      EXPECT_EQ(text->text(), "<color=#323232>" + part + "</color><color=#00000000>" +
                                  c.content.substr(part.size()) + "</color>")
          << c.label << ", " << units << " units";
      Frame(0.05f);
    }
    scene.DestroyImmediate(e);
  }
}

// Even with the element off, the routine logs its start and goes through set-up and clean-up, all
// within one step.
TEST_F(UiTest, UiStandbyOnAnInactiveElementSetsUpAndPutsItBackInTheFirstStep) {
  SceneObject* e = Element();
  e->SetActive(false);
  Time::BeginFrame(0.1f);
  RoutineHandle h = host->StartRoutine(SystemFunc::UiStandby(e, Idle::Spectrum));
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(log.Contains("UiStandby(Panel, Spectrum)"));
  // The destruction is deferred, so the outline can still be found here although the routine has
  // ended. The tick finishes the frame and carries it out.
  Ref<Outline> added = e->GetComponent<Outline>();
  EXPECT_TRUE(added) << "added at set-up, destroyed at the end of the frame";
  scene.Tick();
  EXPECT_FALSE(added);
}

}  // namespace
}  // namespace sp::testing_toolkit
