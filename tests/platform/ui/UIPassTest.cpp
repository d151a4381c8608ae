// The UI pass of a windowed frame, drawn offscreen through the real render backend: the canvas
// over the scene, UI particle effects in their sibling places, and the overlay on top.
#include <gtest/gtest.h>

#include "../../support/OffscreenGraphics.h"
#include "UiTestSupport.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiPass.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/FrameLoop.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIPass.h"

namespace sp {
namespace {

constexpr int kW = 540, kH = 960;

// Draws a box with one white label at the top-left of the screen in the GUI pass.
class OverlayProbe : public Component {
  SP_COMPONENT(OverlayProbe)
 public:
  void OnGUI() override {
    GuiStyle style;
    style.fontSize = 32;
    Gui::Box({32, 32, 270, 72}, "");
    Gui::BeginArea({32, 32, 270, 72});
    Gui::Label(" Level:3", style);
    Gui::EndArea();
  }
};

class UIPassTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!test::StartOffscreenGraphics(kW, kH, error)) GTEST_SKIP() << "no GL context here: " << error;
    UIPass::Install();
    GuiPass::Install();
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = Color::Black();
    canvas = uitest::MakeCanvas(scene, kW, kH);
  }
  void TearDown() override {
    if (!Graphics::drawing()) return;
    GuiPass::Uninstall();
    UIPass::Uninstall();
    Graphics::Stop();
  }
  const std::vector<uint8_t>& Frame() {
    FrameLoop::RunFrame(scene, 1.0f / 30);
    int w = 0, h = 0;
    EXPECT_TRUE(Graphics::backend().ReadPixels(picture, w, h));
    EXPECT_EQ(w, kW);
    return picture;
  }
  const uint8_t* At(int x, int y) const { return &picture[(static_cast<size_t>(y) * kW + x) * 4]; }
  // A UI particle effect of still, solid squares at a canvas point.
  SceneObject* Effect(const char* name, SceneObject* parent, Vector2 at, Color color) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->transform().SetPosition({at.x, at.y, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Clear();
    ps->ui = true;
    ps->burst = 1;
    ps->startSpeed = 0;
    ps->startSize = ps->endSize = 80;
    ps->lifetime = 100;
    ps->startColor = ps->endColor = color;
    ps->Play();
    return o;
  }

  Scene scene;
  SceneObject* canvas = nullptr;
  std::vector<uint8_t> picture;
};

TEST_F(UIPassTest, CanvasParticlesAndOverlayLandInTheFrame) {
  // A blue panel in the middle; smoke put first under the canvas (behind the panel) and
  // confetti put last (over it), both at the panel's centre, the confetti a little higher.
  Effect("Smoke", canvas, {270, 480}, Color(0, 1, 1, 1))->SetAsFirstSibling();
  SceneObject* panel = uitest::MakeElement(scene, canvas, "Panel", {0, 0}, {300, 300});
  panel->AddComponent<Image>()->SetColor(Color::Blue());
  Effect("Confetti", canvas, {270, 560}, Color(1, 1, 0, 1));
  SceneObject* label = uitest::MakeElement(scene, canvas, "Label", {0, -300}, {400, 100});
  auto* text = label->AddComponent<Text>();
  text->SetText("日本語");
  text->SetFontSize(60);
  scene.CreateObject("Overlay")->AddComponent<OverlayProbe>();

  Frame();
  const uint8_t* behind = At(270, 480);
  EXPECT_GT(behind[2], 200);
  EXPECT_LT(behind[1], 60) << "the smoke is hidden behind the panel";
  const uint8_t* over = At(270, 560);
  EXPECT_GT(over[0], 200);
  EXPECT_GT(over[1], 200);
  EXPECT_LT(over[2], 60) << "the confetti shows over the panel";

  // The label's glyphs: white ink around its centre (canvas y 180), nothing much elsewhere
  // in its rectangle's corners.
  int ink = 0;
  for (int y = 150; y < 210; ++y)
    for (int x = 170; x < 370; ++x) ink += At(x, y)[0] > 150 && At(x, y)[2] > 150 && At(x, y)[1] > 150;
  if (FontLibrary::Instance().PrimaryFace(false)) {
    EXPECT_GT(ink, 500) << "the text is drawn";
  }

  // The overlay: its label text inside the box at the top-left (GUI y runs down).
  int overlay = 0;
  for (int y = kH - 32 - 72; y < kH - 32; ++y)
    for (int x = 32; x < 302; ++x) overlay += At(x, y)[0] > 200;
  EXPECT_GT(overlay, 100) << "the overlay is drawn after the UI";

  // The particles took their places in the UI's own draw list.
  const UIDrawList& list = UIPass::lastDrawList();
  ASSERT_GE(list.batches.size(), 3u);
  EXPECT_EQ(list.batches.front().page, UIVertex::kParticlePage);
}

}  // namespace
}  // namespace sp
