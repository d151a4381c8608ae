// The drivers that keep authored UI and objects moving: each showing starts the motion afresh
// from the element's own look, and hiding the element mid-motion gives that look back, so a
// screen shown again and again never drifts.
#include <gtest/gtest.h>

#include "ToolkitTestScene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/ObjectIdle.h"
#include "toolkit/UiAppear.h"
#include "toolkit/UiIdle.h"

namespace sp::testing_toolkit {
namespace {

class IdleDriverTest : public ToolkitTest {
 protected:
  // A screen under a canvas-like root, and an element on it that the driver moves.
  void SetUp() override {
    ToolkitTest::SetUp();
    root = Make("Canvas");
    root->AddComponent<RectTransform>();
    screen = Make("Screen", root);
    screen->AddComponent<RectTransform>();
    element = Make("Hint", screen);
    element->AddComponent<RectTransform>();
    element->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.8f));
    element->transform().SetLocalScale(s0);
  }
  SceneObject* root = nullptr;
  SceneObject* screen = nullptr;
  SceneObject* element = nullptr;
  const Vector3 s0{1.5f, 1.5f, 1};
};

TEST_F(IdleDriverTest, HidingTheScreenMidPulseGivesTheElementItsSizeBackEveryTime) {
  element->SetActive(false);
  element->AddComponent<UiIdle>()->standbyType = SystemFunc::UiStandbyType::Expand;
  element->SetActive(true);
  for (int showing = 0; showing < 3; ++showing) {
    float largest = 0;
    for (int i = 0; i < 8; ++i) {  // 0.4 s into the swell
      Frame(0.05f);
      largest = std::fmax(largest, element->transform().localScale().x);
    }
    EXPECT_GT(largest, s0.x * 1.1f) << "showing " << showing << ": the hint should pulse";
    screen->SetActive(false);
    Frame(0.05f);
    EXPECT_FLOAT_EQ(element->transform().localScale().x, s0.x) << "showing " << showing;
    screen->SetActive(true);
  }
}

TEST_F(IdleDriverTest, BlinkAndAppearPutTheElementBackWhenItGoesMidMotion) {
  struct Case {
    const char* label;
    void (*add)(SceneObject&);
  } cases[] = {
      {"blink",
       [](SceneObject& o) { o.AddComponent<UiIdle>()->standbyType = SystemFunc::UiStandbyType::Blink; }},
      {"appear",
       [](SceneObject& o) { o.AddComponent<UiAppear>()->activateType = SystemFunc::UiActivateType::Scale; }},
  };
  for (const auto& c : cases) {
    SceneObject* e = Make(c.label, screen);
    e->AddComponent<RectTransform>();
    Image* image = e->AddComponent<Image>();
    image->SetColor(Color(1, 1, 1, 0.8f));
    e->transform().SetLocalScale(s0);
    e->SetActive(false);  // authored first, shown after, as content is
    c.add(*e);
    e->SetActive(true);
    for (int i = 0; i < 10; ++i) Frame(0.05f);
    const bool moved = image->color().a < 0.79f || e->transform().localScale().x < s0.x - 0.01f;
    EXPECT_TRUE(moved) << c.label;
    screen->SetActive(false);
    Frame(0.05f);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f) << c.label;
    EXPECT_FLOAT_EQ(e->transform().localScale().x, s0.x) << c.label;
    screen->SetActive(true);
  }
}

TEST_F(IdleDriverTest, ObjectIdleTurnsItsObjectWhileActive) {
  SceneObject* ring = Make("Ring", root);
  ring->SetActive(false);
  ring->AddComponent<ObjectIdle>()->standbyType = SystemFunc::ObjectStandbyType::Spin;
  ring->SetActive(true);
  const Quaternion start = ring->transform().localRotation();
  for (int i = 0; i < 5; ++i) Frame(0.05f);
  EXPECT_LT(Quaternion::Dot(start, ring->transform().localRotation()), 0.99f);
}

}  // namespace
}  // namespace sp::testing_toolkit
