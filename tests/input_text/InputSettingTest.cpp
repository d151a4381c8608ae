// The gesture queries of InputSetting at their thresholds, the singleton rule and the touch
// feedback, on a small canvas and world built here, with the pointer fed through the input
// system as replayed events are. Frames last 1/32 s, so sums of frame times are exact.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input_text/InputSetting.h"
#include "platform/app/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISelection.h"

namespace sp {
namespace {

constexpr float kDt = 1.0f / 32;
constexpr Vector2 kButtonPoint{240, 960};  // the button "Button" (200 x 200 around it)
constexpr Vector2 kIconPoint{260, 980};    // its icon, a graphic inside the button
constexpr Vector2 kOtherPoint{840, 960};   // the button "Other"
constexpr Vector2 kEmptyPoint{540, 1700};  // no UI element and no collider under it

// What the queries answer when asked from a routine, after the frame's per-frame steps, as the
// screen flow asks them. UI targets: none, "Button", "Other"; world targets: none, "Crate",
// "Barrel".
struct Answers {
  bool tap[3] = {};
  bool longTap[3] = {};
  bool drug[3] = {};
  bool touch[3] = {};
  bool glide[3] = {};
  Vector3 flick;
  Vector3 swipe;
};
enum Target { kNone = 0, kFirst = 1, kSecond = 2 };

class Probe : public Component {
  SP_COMPONENT(Probe)
 public:
  const SceneObject* ui[3] = {};
  const SceneObject* world[3] = {};
  Answers last;

  void Start() override { StartRoutine(Ask()); }

 private:
  Routine Ask() {
    for (;;) {
      const InputSetting& input = *InputSetting::Instance();
      for (int i = 0; i < 3; ++i) {
        last.tap[i] = input.TapInput(ui[i]);
        last.longTap[i] = input.LongTapInput(ui[i]);
        last.drug[i] = input.DrugInput(ui[i]);
        last.touch[i] = input.TouchInput(world[i]);
        last.glide[i] = input.GlideInput(world[i]);
      }
      last.flick = input.FlickInput();
      last.swipe = input.SwipeInput();
      co_yield NextFrame;
    }
  }
};

class InputSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Time::SetTimeScale(1);
    Screen::SetSize(1080, 1920);
    Resources::SetSearchPath({SP_TEST_ASSETS});
    Content::ClearCache();
    UISelection::Clear();
    std::string error;
    ASSERT_TRUE(InputSystem::Start({}, error)) << error;

    scene.Instantiate("Play/Camera");  // straight down on the origin from 10 units up
    canvas = scene.CreateObject("Canvas");
    canvas->SetTag("GameController");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    button = Button("Button", {-300, 0});
    SceneObject* icon = scene.CreateObject("Icon", button);
    icon->AddComponent<RectTransform>()->sizeDelta = {60, 60};
    icon->AddComponent<Image>();
    other = Button("Other", {300, 0});

    crate = Solid("Crate", {0, 0, 0});
    barrel = Solid("Barrel", {2, 0, -3});
    input = scene.CreateObject("Input")->AddComponent<InputSetting>();
    probe = scene.CreateObject("Probe")->AddComponent<Probe>();
    probe->ui[kFirst] = button;
    probe->ui[kSecond] = other;
    probe->world[kFirst] = crate;
    probe->world[kSecond] = barrel;
    Frame();
  }
  void TearDown() override { InputSystem::Stop(); }

  SceneObject* Button(const char* name, Vector2 local) {
    SceneObject* b = scene.CreateObject(name, canvas);
    b->transform().SetLocalPosition({local.x, local.y, 0});
    b->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    b->AddComponent<Image>();
    b->AddComponent<Selectable>();
    return b;
  }
  SceneObject* Solid(const char* name, Vector3 at) {
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = {2, 2, 2};
    return o;
  }
  Vector2 ScreenOf(const SceneObject* o) const {
    Vector3 p = Camera::main()->WorldToScreenPoint(o->transform().position());
    return {p.x, p.y};
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(scene, kDt);
  }
  void Queue(PointerEvent::Kind kind, Vector2 at) {
    InputSystem::Live().Queue(PointerEvent::Scripted(kind, at));
  }
  // Each is one frame.
  void Down(Vector2 at) {
    Queue(PointerEvent::Kind::Down, at);
    Frame();
  }
  void MoveTo(Vector2 at) {
    Queue(PointerEvent::Kind::Move, at);
    Frame();
  }
  void Up(Vector2 at) {
    Queue(PointerEvent::Kind::Up, at);
    Frame();
  }
  std::vector<SceneObject*> Effects() const {
    std::vector<SceneObject*> out;
    for (size_t i = 0; i < canvas->childCount(); ++i)
      if (canvas->child(i)->name() == "Effect" && canvas->child(i)->alive()) out.push_back(canvas->child(i));
    return out;
  }

  Scene scene;
  SceneObject* canvas = nullptr;
  SceneObject* button = nullptr;
  SceneObject* other = nullptr;
  SceneObject* crate = nullptr;
  SceneObject* barrel = nullptr;
  InputSetting* input = nullptr;
  Probe* probe = nullptr;
  const Answers& a() const { return probe->last; }
};

TEST_F(InputSettingTest, TapAndDragCompareTheSelectionWithTheTarget) {
  struct Case {
    const char* label;
    Vector2 at;
    Target selected;  // what the press selects
  };
  const Case cases[] = {
      {"empty screen", kEmptyPoint, kNone},
      {"button", kButtonPoint, kFirst},
      {"graphic inside the button", kIconPoint, kFirst},
      {"other button", kOtherPoint, kSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Down(c.at);
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(a().tap[t], t == c.selected) << t;
      EXPECT_EQ(a().drug[t], t == c.selected) << t;
    }
    Frame();  // held: no longer a tap, still a drag
    EXPECT_FALSE(a().tap[c.selected]);
    EXPECT_TRUE(a().drug[c.selected]);
    Up(c.at);
    EXPECT_FALSE(a().tap[c.selected]);
    EXPECT_FALSE(a().drug[c.selected]);
    Frame();
  }
}

TEST_F(InputSettingTest, TheSelectionStaysUntilTheNextPress) {
  Down(kButtonPoint);
  Up(kButtonPoint);
  Frame(5);
  EXPECT_EQ(UISelection::current(), button);
  Down(kButtonPoint);  // the same button again
  EXPECT_TRUE(a().tap[kFirst]);
  Up(kButtonPoint);
  Down(kEmptyPoint);  // elsewhere: cleared
  EXPECT_TRUE(a().tap[kNone]);
  EXPECT_FALSE(a().tap[kFirst]);
  Up(kEmptyPoint);
}

TEST_F(InputSettingTest, LongTapNeedsStrictlyMoreThanOneAndAHalfSeconds) {
  struct Case {
    int frames;  // frames from the press to the release, both included
    bool longTap;
  };
  for (const Case& c : {Case{47, false}, Case{48, false}, Case{49, true}}) {
    SCOPED_TRACE(c.frames);
    Down(kButtonPoint);
    Frame(c.frames - 2);
    EXPECT_FALSE(a().longTap[kFirst]);  // only on the release
    Up(kButtonPoint);
    EXPECT_FLOAT_EQ(input->waitTime(), c.frames * kDt);  // the release frame counts
    EXPECT_EQ(a().longTap[kFirst], c.longTap);
    EXPECT_FALSE(a().longTap[kNone]);  // other targets
    EXPECT_FALSE(a().longTap[kSecond]);
    Frame();
    EXPECT_EQ(input->waitTime(), 0);
    EXPECT_FALSE(a().longTap[kFirst]);
  }
}

TEST_F(InputSettingTest, TouchHitsTheNearestColliderOnlyInThePressFrame) {
  struct Case {
    const char* label;
    Vector2 at;
    Target touched;  // kNone: nothing under the pointer
  };
  const Case cases[] = {
      {"on the crate", ScreenOf(crate), kFirst},
      {"on the barrel", ScreenOf(barrel), kSecond},
      {"on nothing", kEmptyPoint, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Down(c.at);
    EXPECT_EQ(a().touch[kFirst], c.touched == kFirst);
    EXPECT_EQ(a().touch[kSecond], c.touched == kSecond);
    EXPECT_FALSE(a().touch[kNone]);  // no target: false even when the ray hits something
    Frame();
    EXPECT_FALSE(a().touch[c.touched]);
    Up(c.at);
  }
}

TEST_F(InputSettingTest, GlideAndSwipeCountTheMoveSinceThePreviousFrame) {
  const Vector2 p = ScreenOf(crate);
  Down(p);
  EXPECT_FALSE(a().glide[kFirst]);  // never in the press frame
  EXPECT_EQ(a().swipe, Vector3::Zero());

  struct Step {
    float dx;  // pixels moved in this frame, along x
    bool glide;
  };
  float x = p.x;
  for (const Step& s : {Step{30, false}, Step{30.5f, true}, Step{0, false}, Step{-31, true}}) {
    SCOPED_TRACE(s.dx);
    x += s.dx;
    MoveTo({x, p.y});
    EXPECT_EQ(a().glide[kFirst], s.glide);
    EXPECT_FALSE(a().glide[kSecond]);  // not under the pointer
    EXPECT_FALSE(a().glide[kNone]);    // no target
    EXPECT_FLOAT_EQ(a().swipe.x, s.dx);
    EXPECT_EQ(a().swipe.y, 0);
  }
  Queue(PointerEvent::Kind::Move, {x + 50, p.y});
  Up({x + 50, p.y});
  EXPECT_FALSE(a().glide[kFirst]);
  EXPECT_EQ(a().swipe, Vector3::Zero());
}

TEST_F(InputSettingTest, FlickIsTheAverageVelocityOfThePressInItsReleaseFrameOnly) {
  Down({100, 100});
  EXPECT_EQ(a().flick, Vector3::Zero());
  MoveTo({200, 300});
  EXPECT_EQ(a().flick, Vector3::Zero());
  MoveTo({300, 400});
  Up({400, 500});  // four frames, 0.125 s, for (300, 400) pixels
  EXPECT_FLOAT_EQ(a().flick.x, 2400);
  EXPECT_FLOAT_EQ(a().flick.y, 3200);
  EXPECT_EQ(a().flick.z, 0);
  Frame();
  EXPECT_EQ(a().flick, Vector3::Zero());

  // Under a stopped clock a press takes no time at all: no velocity instead of a division by 0.
  Time::SetTimeScale(0);
  Down({100, 100});
  Up({400, 500});
  EXPECT_EQ(a().flick, Vector3::Zero());
  EXPECT_FALSE(std::isnan(a().flick.x));
}

TEST_F(InputSettingTest, TheFirstInstanceStaysAndALaterOneRemovesItself) {
  EXPECT_EQ(InputSetting::Instance(), input);
  Ref<SceneObject> second = scene.CreateObject("Second");
  second->AddComponent<InputSetting>();
  Frame();
  EXPECT_FALSE(second);  // removed its own object
  EXPECT_EQ(InputSetting::Instance(), input);

  // Once the registered one is gone, a new one registers itself.
  scene.DestroyImmediate(&input->gameObject());
  EXPECT_EQ(InputSetting::Instance(), nullptr);
  SceneObject* third = scene.CreateObject("Third");
  InputSetting* replacement = third->AddComponent<InputSetting>();
  EXPECT_TRUE(third->alive());
  EXPECT_EQ(InputSetting::Instance(), replacement);
}

TEST_F(InputSettingTest, WithoutFeedbackAPressCreatesNothing) {
  Down(kEmptyPoint);
  Frame(3);
  Up(kEmptyPoint);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(InputSettingTest, TheTapImageSwellsAndFadesOutInAQuarterSecondWhileTheFingerStaysDown) {
  for (auto type : {InputSetting::EffectType::Image, InputSetting::EffectType::Particle}) {
    SCOPED_TRACE(ToText(type));
    input->tapEffectType = type;
    Down(kEmptyPoint);
    ASSERT_EQ(Effects().size(), 1u);
    SceneObject* effect = Effects()[0];
    EXPECT_EQ(effect->parent(), canvas);
    const Image& image = effect->Require<Image>();
    EXPECT_FALSE(image.raycastTarget);
    EXPECT_FLOAT_EQ(effect->transform().position().x, kEmptyPoint.x);
    EXPECT_FLOAT_EQ(effect->transform().position().y, kEmptyPoint.y);
    for (int step = 1; step <= 8; ++step) {  // t rises by 4 × 1/32 a frame
      SCOPED_TRACE(step);
      const float t = step * 4 * kDt;
      EXPECT_FLOAT_EQ(effect->transform().localScale().x, 1 + t);
      EXPECT_FLOAT_EQ(image.color().a, 1 - t);
      if (step < 8) Frame();
    }
    Frame();  // the frame after it turned fully transparent
    EXPECT_TRUE(Effects().empty());
    Up(kEmptyPoint);
  }
}

TEST_F(InputSettingTest, TheTrailFollowsTheFingerAndGoesInTheFirstFrameItIsUp) {
  input->trailEffectType = InputSetting::EffectType::Image;
  Down({100, 100});
  ASSERT_EQ(Effects().size(), 1u);
  SceneObject* trail = Effects()[0];
  EXPECT_EQ(trail->parent(), canvas);
  EXPECT_FALSE(trail->Require<Image>().raycastTarget);
  for (Vector2 at : {Vector2{150, 120}, Vector2{420, 610}}) {
    MoveTo(at);
    EXPECT_FLOAT_EQ(trail->transform().position().x, at.x);
    EXPECT_FLOAT_EQ(trail->transform().position().y, at.y);
  }
  Up({420, 610});
  EXPECT_TRUE(Effects().empty());
}

}  // namespace
}  // namespace sp
