// Canvas geometry: the scaler, rect transforms under it and the slider's fill.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/core/TextForm.h"
#include "platform/ui/Slider.h"

namespace sp {
namespace {

// The tolerance is per field, in screen pixels; a caller widens it where the scale is an inexact
// root.
void ExpectRect(const Rect& got, const Rect& want, float tol = 1e-2f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

TEST(CanvasTest, ScalerFitsTheReferenceWidthOrHeightByTheMatchFactor) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  // The expected scale is (w / 1080)^(1 - match) * (h / 1920)^match, so match 0 follows the width
  // and 1 the height. For 1440 × 1920 at 0.25 that is (4/3)^0.75 * 1^0.25. At 0.5 it is the
  // geometric mean: 540 × 1920 gives sqrt(0.5 * 1), not 0.75.
  const Case cases[] = {
      {1080, 1920, 0, 1},
      {1080, 1920, 1, 1},
      {2160, 3840, 0.5f, 2},
      {1080, 2340, 0, 1},
      {1080, 2340, 1, 1.21875f},
      {1080, 2340, 0.5f, std::sqrt(1.21875f)},
      {540, 1920, 0, 0.5f},
      {540, 1920, 1, 1},
      {540, 1920, 0.5f, std::sqrt(0.5f)},
      {1440, 1920, 0.25f, std::pow(4.0f / 3, 0.75f)},
  };
  Scene scene;
  SceneObject* canvas = uitest::MakeCanvas(scene);
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    scaler->matchWidthOrHeight = c.match;
    SCOPED_TRACE(ToText(c.w) + "x" + ToText(c.h) + " match " + ToText(c.match));
    EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-4f);
    // The canvas then covers the screen in reference units.
    auto* canvasComponent = canvas->GetComponent<Canvas>();
    // The layout has to run again after the screen size and match factor change, since the rect is
    // read straight afterwards.
    canvasComponent->Layout();
    ExpectRect(canvas->GetComponent<RectTransform>()->screenRect(), {0, 0, float(c.w), float(c.h)}, 0.05f);
  }
}

TEST(CanvasTest, AnchorsAndPivotPlaceElementsOnTheScaledScreen) {
  Scene scene;
  SceneObject* canvas = uitest::MakeCanvas(scene);
  canvas->GetComponent<CanvasScaler>()->referenceResolution = {540, 960};  // scale 2 on 1080 × 1920
  canvas->GetComponent<Canvas>()->Layout();

  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect screen;
  };
  // Positions and sizes are in reference units, the expected rect in pixels from the bottom-left
  // corner, twice as large. Where the anchors are apart, the size is added to the span between
  // them: 540 - 20 = 520 units, so 1040 pixels. For the top strip the pivot is the top edge: 960 -
  // 10 = 850 + 100, so the bottom lies at 850 units, or 1700 pixels.
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {440, 910, 200, 100}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {880, 1820, 200, 100}},
      {"bottom-left, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {20, 40, 200, 100}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {20, 20, 1040, 1880}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}, {0, 1700, 1080, 200}},
  };
  for (const Case& c : cases) {
    SceneObject* o = scene.CreateObject(c.what, canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.size;
    rt->SetAnchoredPosition(c.position);
    SCOPED_TRACE(c.what);
    ExpectRect(rt->screenRect(), c.screen);
    // The position reads back in reference units, untouched by the scale.
    EXPECT_EQ(rt->anchoredPosition(), c.position);
  }
}

// A browser page (or a desktop window) changes size while the game runs: the elements stay at
// their anchors, a top bar at the new top and a bottom button at the new bottom, nested ones too.
TEST(CanvasTest, AResizedScreenKeepsEveryElementAtItsAnchors) {
  Screen::SetSize(1080, 1920);
  Scene scene;
  SceneObject* canvas = uitest::MakeCanvas(scene);
  canvas->GetComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
  auto* layout = canvas->GetComponent<Canvas>();
  layout->Layout();
  auto place = [&](const char* name, SceneObject* parent, Vector2 anchor, Vector2 position) {
    auto* rt = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    // With both anchors and the pivot at one point, the position is the offset from that point of
    // the parent to the same point of the element.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = {100, 100};
    rt->SetAnchoredPosition(position);
    return rt;
  };
  RectTransform* top = place("top", canvas, {0.5f, 1}, {0, -20});
  RectTransform* bottom = place("bottom", canvas, {0, 0}, {30, 40});
  // On the taller screen the top bar spans 490 to 590 and 2220 to 2320. The badge's top-right
  // corner sits 5 in from that corner, at 585, 2315, so its own origin is 485, 2215. This holds
  // only if the parent's new place reaches its children.
  RectTransform* badge = place("badge", &top->gameObject(), {1, 1}, {-5, -5});
  Screen::SetSize(1080, 2340);  // taller: the same width, so the same scale
  layout->Layout();
  ExpectRect(top->screenRect(), {490, 2220, 100, 100});
  ExpectRect(bottom->screenRect(), {30, 40, 100, 100});
  ExpectRect(badge->screenRect(), {485, 2215, 100, 100});
  EXPECT_EQ(top->anchoredPosition(), Vector2(0, -20));
  // The screen size is shared static state, so the usual size is put back for whatever runs next.
  Screen::SetSize(1080, 1920);
}

TEST(CanvasTest, SliderKeepsItsValueInRangeAndStretchesItsFill) {
  Scene scene;
  SceneObject* canvas = uitest::MakeCanvas(scene);
  SceneObject* bar = uitest::MakeElement(scene, canvas, "Bar", {0, 0}, {400, 40});
  SceneObject* fill = scene.CreateObject("Fill", bar);
  auto* fillRt = fill->AddComponent<RectTransform>();
  // These anchors with a zero size make the fill span the whole bar before the slider acts on it.
  // Its left pivot is where it grows from.
  fillRt->anchorMin = {0, 0};
  fillRt->anchorMax = {1, 1};
  fillRt->pivot = {0, 0.5f};
  fillRt->sizeDelta = {0, 0};
  fillRt->SetAnchoredPosition({0, 0});
  auto* slider = bar->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->fillRect = fill;

  struct Case {
    float set, value, width;
  };
  // The bar is 400 wide and centred at 540, so its left edge is at 340. A value of 2.5 in 0 to 10
  // is a quarter, 100 pixels; 15 and -3 are clamped to the ends before the width is worked out, so
  // the fill neither overflows the bar nor turns negative.
  for (const Case& c : {Case{5, 5, 200}, Case{15, 10, 400}, Case{-3, 0, 0}, Case{2.5f, 2.5f, 100}}) {
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    Rect r = fillRt->screenRect();
    EXPECT_NEAR(r.x, 340, 1e-3f) << "the fill grows from the bar's left edge";
    EXPECT_NEAR(r.width, c.width, 1e-3f);
  }
}

}  // namespace
}  // namespace sp
