// The immediate-mode GUI: what a frame records, and that a windowed pass draws it.
#include <gtest/gtest.h>

#include "../ui/UiTestSupport.h"
#include "platform/content/Resources.h"
#include "platform/core/TextForm.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiRenderer.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Screenshot.h"

namespace sp {
namespace {

class GuiTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Time::BeginFrame(1.0f / 30);
    Gui::Clear();
    Screen::SetSize(1080, 1920);
  }
  // The debug overlay's shape: a box, and lines laid out from its top in an area over it.
  static void Overlay(int lines) {
    GuiStyle style;
    style.fontSize = 32;
    style.textColor = Color::White();
    GuiRect r{32, 32, Screen::width() * 0.5f, 36.0f * lines};
    Gui::Box(r, "");
    Gui::BeginArea(r);
    for (int i = 0; i < lines; ++i) Gui::Label(" Line:" + ToText(i), style);
    Gui::EndArea();
  }
};

TEST_F(GuiTest, LabelsStackFromTheTopOfTheirArea) {
  Overlay(6);
  std::vector<GuiRect> labels;
  for (const Gui::Command& c : Gui::Recorded())
    if (c.kind == Gui::Command::Kind::Label) labels.push_back(c.rect);
  ASSERT_EQ(labels.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(labels[i], (GuiRect{32, 32.0f + 36 * i, 540, 36})) << i;
  Time::BeginFrame(1.0f / 30);
  EXPECT_TRUE(Gui::Recorded().empty()) << "a new frame records afresh";
}

TEST_F(GuiTest, DrawsTheRecordThroughImGuiOffscreen) {
  constexpr int kW = 400, kH = 300;
  uitest::GlTestContext gl(kW, kH);
  if (!gl.ok()) GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << gl.why();
  Resources::SetSearchPath({});
  GlBackend backend;
  std::string error;
  ASSERT_TRUE(backend.Init(error)) << error;
  Screen::SetSize(kW, kH);
  GuiRenderer renderer;
  Overlay(3);
  backend.BeginFrame(kW, kH, Color::Black());
  ASSERT_TRUE(renderer.Draw(backend, Gui::Recorded(), kW, kH));
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(backend.ReadPixels(px, w, h));
  auto save = [&] {
    std::string path = testing::TempDir() + "overlay.png";
    Screenshot::WritePng(path, kW, kH, px);
    return path;
  };
  // White text inside the box and nothing outside it. GUI rectangles count from the top; the
  // picture's rows from the bottom.
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (px[(y * kW + x) * 4] < 200) continue;
      int top = kH - 1 - y;
      bool inBox = x >= 32 && x < 32 + kW / 2 && top >= 32 && top < 32 + 36 * 3;
      (inBox ? inside : outside)++;
    }
  EXPECT_GT(inside, 200) << save();
  EXPECT_EQ(outside, 0) << save();
}

}  // namespace
}  // namespace sp
