// The press hit-test: the top-most raycast target decides, and its nearest selectable is selected.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBatcher.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UISelection.h"

namespace sp {
namespace {

// The selection and the held pointer are static and would outlive a test, while the scene is new
// for each one. TearDown runs before the fixture's members are destroyed, so the selection is let
// go while its object still exists.
class SelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    UISelection::Clear();
    canvas = uitest::MakeCanvas(scene);
  }
  void TearDown() override {
    UISelection::Clear();
    UISelection::SetPointerHeld(false);
  }
  // A button: an image that catches presses and a selectable, centred at `p` on a 1080 × 1920 screen.
  SceneObject* Button(const char* name, Vector2 p, Vector2 size = {300, 120}, SceneObject* parent = nullptr) {
    // A new element's position counts from its parent's centre, so half the screen is taken off.
    // With another parent this matches the screen only if that parent fills it.
    SceneObject* o = uitest::MakeElement(scene, parent ? parent : canvas, name, p - Vector2{540, 960}, size);
    o->AddComponent<Image>();
    o->AddComponent<Selectable>();
    return o;
  }
  SceneObject* Press(float x, float y) { return UISelection::Press({x, y}); }

  Scene scene;
  SceneObject* canvas = nullptr;
};

TEST_F(SelectionTest, TheTopMostButtonIsPicked) {
  // The buttons span x from 350 to 650 and from 450 to 750. So 560 lies in both, 400 only in the
  // first and 700 only in the second.
  SceneObject* below = Button("Below", {500, 500});
  SceneObject* above = Button("Above", {600, 500});  // later sibling: drawn on top
  EXPECT_EQ(Press(560, 500), above) << "in the overlap";
  EXPECT_EQ(Press(400, 500), below);
  EXPECT_EQ(Press(700, 500), above);
  EXPECT_EQ(Press(100, 100), nullptr) << "a press elsewhere clears";
  EXPECT_EQ(UISelection::current(), nullptr);

  // Nothing moves here except the order, so the same point now has to give the other button.
  below->SetAsLastSibling();
  EXPECT_EQ(Press(560, 500), below) << "sibling order is drawing order";
}

TEST_F(SelectionTest, AGraphicInsideAButtonSelectsTheButton) {
  SceneObject* button = Button("Submit", {540, 800});
  SceneObject* label = uitest::MakeElement(scene, button, "Label", {0, 0}, {200, 60});
  label->AddComponent<Text>()->SetText("OK");
  SceneObject* icon = uitest::MakeElement(scene, label, "Icon", {0, 0}, {40, 40});
  icon->AddComponent<Image>();
  EXPECT_EQ(Press(540, 800), button) << "the icon, two levels down, is the top-most hit";
  // HitTop gives the graphic itself, while Press climbs from it through the label to the first
  // object with a selectable.
  EXPECT_EQ(UISelection::HitTop({540, 800}), icon);
}

TEST_F(SelectionTest, WhatCatchesAPressAndWhatDoesNot) {
  struct Case {
    const char* what;
    std::function<void(SceneObject* button, SceneObject* cover)> setup;
    const char* expected;  // name of the selection, or null
  };
  // The cover fills the screen and is created after the button, so it lies on top until a case
  // changes that. It has no selectable, nor has the canvas above it. The first case therefore
  // selects nothing: the press does not go on to the button underneath.
  const Case cases[] = {
      {"a covering graphic with no selectable blocks the press", [](SceneObject*, SceneObject*) {}, nullptr},
      {"a graphic that is no raycast target lets the press through",
       [](SceneObject*, SceneObject* cover) { cover->GetComponent<Image>()->raycastTarget = false; },
       "Button"},
      {"an inactive cover catches nothing", [](SceneObject*, SceneObject* cover) { cover->SetActive(false); },
       "Button"},
      {"a disabled graphic catches nothing",
       [](SceneObject*, SceneObject* cover) { cover->GetComponent<Image>()->SetEnabled(false); }, "Button"},
      {"an inactive button catches nothing",
       [](SceneObject* button, SceneObject* cover) {
         cover->SetActive(false);
         button->SetActive(false);
       },
       nullptr},
      {"a button that is not interactable clears the selection",
       [](SceneObject* button, SceneObject* cover) {
         // The cover is put out of the way first, otherwise it would block the press and the
         // result would say nothing about the button.
         cover->SetActive(false);
         button->GetComponent<Selectable>()->interactable = false;
       },
       nullptr},
  };
  for (const Case& c : cases) {
    // Each case gets a scene of its own, so objects switched off in one do not carry over to the
    // next. The selection is static and is cleared before the new objects are made.
    Scene local;
    UISelection::Clear();
    SceneObject* cv = uitest::MakeCanvas(local);
    SceneObject* button = uitest::MakeElement(local, cv, "Button", {0, 0}, {300, 120});
    button->AddComponent<Image>();
    button->AddComponent<Selectable>();
    SceneObject* cover = uitest::MakeElement(local, cv, "Cover", {0, 0}, {1080, 1920});
    cover->AddComponent<Image>();
    c.setup(button, cover);
    // Something is selected before, so that a clear shows.
    UISelection::Set(button);
    SceneObject* got = UISelection::Press({540, 960});
    if (c.expected)
      EXPECT_TRUE(got && got->name() == c.expected) << c.what;
    else
      EXPECT_EQ(got, nullptr) << c.what;
  }
}

TEST_F(SelectionTest, HigherSortingOrderCanvasesAreOnTop) {
  SceneObject* low = Button("Low", {540, 960});
  // This canvas is built by hand because the test needs it at the root with its own sorting order.
  // Its scaler matches the screen, so a button on it covers the same pixels as the one on the
  // first canvas.
  SceneObject* overlay = scene.CreateObject("Overlay");
  overlay->AddComponent<RectTransform>();
  overlay->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
  overlay->AddComponent<Canvas>()->sortingOrder = 10;
  overlay->SetAsFirstSibling();  // first in the scene, but drawn last
  SceneObject* high = Button("High", {540, 960}, {300, 120}, overlay);
  EXPECT_EQ(Press(540, 960), high);
  // Changing the order afterwards must take effect at the next press, so the order cannot be fixed
  // when the canvas is created.
  overlay->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(Press(540, 960), low);
}

TEST_F(SelectionTest, TheSelectionForgetsADestroyedButton) {
  SceneObject* b = Button("Gone", {540, 960});
  EXPECT_EQ(Press(540, 960), b);
  // The selection holds a plain pointer, so destroying the object has to clear it. Otherwise
  // current() would return the address of something already gone.
  scene.DestroyImmediate(b);
  EXPECT_EQ(UISelection::current(), nullptr);
}

// A button under a held pointer is drawn pressed: smaller about its centre and darker, with
// what is on it; the rest of the UI is drawn as it is.
TEST_F(SelectionTest, AHeldButtonIsDrawnPressed) {
  SceneObject* button = Button("Submit", {540, 800}, {300, 120});
  SceneObject* label = uitest::MakeElement(scene, button, "Label", {0, 0}, {100, 40});
  label->AddComponent<Image>();
  Button("Other", {540, 300});  // the third image: a button away from the pointer
  struct Drawn {
    float left, right, bottom, top;
    uint8_t red;
  };
  // The screen extent and the red channel of each image, in drawing order.
  auto draw = [&] {
    // The list is built afresh on each call, so it reflects the selection and pointer state of
    // that moment.
    UIDrawList list;
    UIBatcher::Build(scene, list);
    std::vector<Drawn> out;
    // Six vertices are taken as one image. That holds while the scene has nothing but plain
    // images; a sliced one takes 54 vertices and text varies, which is why the label here is an
    // image.
    for (size_t i = 0; i + 6 <= list.vertices.size(); i += 6) {
      // The extent starts inside out so that the first vertex sets it. The red channel comes from
      // the image's first vertex.
      Drawn d{1e9f, -1e9f, 1e9f, -1e9f, list.vertices[i].color.r};
      for (size_t k = i; k < i + 6; ++k) {
        Vector3 p = list.vertices[k].position;
        d = {std::min(d.left, p.x), std::max(d.right, p.x), std::min(d.bottom, p.y), std::max(d.top, p.y),
             d.red};
      }
      out.push_back(d);
    }
    return out;
  };
  const std::vector<Drawn> idle = draw();
  // Button, label and the other button, in that order; the indices below depend on it.
  ASSERT_EQ(idle.size(), 3u);

  // Holding the pointer acts on the selected button, so the press comes first.
  ASSERT_EQ(Press(540, 800), button);
  UISelection::SetPointerHeld(true);
  const std::vector<Drawn> held = draw();
  ASSERT_EQ(held.size(), 3u);
  for (int i : {0, 1}) {  // the button and its label
    // The button shrinks from 300 to 282 and its label from 100 to 94. The label sits at the
    // button's centre, so its own centre stays put too; one placed off centre would move inwards.
    EXPECT_NEAR(held[i].right - held[i].left, 0.94f * (idle[i].right - idle[i].left), 0.5f);
    EXPECT_NEAR((held[i].left + held[i].right) / 2, (idle[i].left + idle[i].right) / 2, 0.5f);
    EXPECT_NEAR((held[i].bottom + held[i].top) / 2, (idle[i].bottom + idle[i].top) / 2, 0.5f);
    EXPECT_LT(held[i].red, idle[i].red);
  }
  // Compared exactly, without a tolerance, because a button that is not held must not pass through
  // the scaling at all.
  EXPECT_EQ(held[2].right - held[2].left, idle[2].right - idle[2].left) << "another button is not pressed";
  EXPECT_EQ(held[2].red, idle[2].red);

  // Letting go does not clear the selection, which the last check needs: the button is still
  // selected when the pointer is held again.
  UISelection::SetPointerHeld(false);
  EXPECT_EQ(draw()[0].red, idle[0].red) << "released";
  // Switched off after it was selected, so the drawing itself has to look at this flag and cannot
  // rely on Press having refused the button.
  button->GetComponent<Selectable>()->interactable = false;
  UISelection::SetPointerHeld(true);
  EXPECT_EQ(draw()[0].red, idle[0].red) << "a button that is not interactable does not go down";
}

}  // namespace
}  // namespace sp
