// The immediate-mode GUI: what a pass records, and that a windowed pass draws it.
#include <gtest/gtest.h>

#include "../ui/UiTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/gui/GUI.h"
#include "platform/gui/GuiPass.h"
#include "platform/gui/GuiRenderer.h"

namespace sp {
namespace {

class GuiTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Time::BeginFrame(1.0f / 30);
    GuiPass::BeginFrame();
    Screen::SetSize(1080, 1920);
  }
  // The debug overlay's layout: a box, and lines laid out from its top in an area over it.
  static void Overlay(int lines) {
    GUIStyle style;
    style.fontSize = 32;
    style.textColor = Color::White();
    Rect r{32, 32, Screen::width() * 0.5f, 36.0f * lines};
    GUI::Box(r, "");
    GUILayout::BeginArea(r);
    for (int i = 0; i < lines; ++i) GUILayout::Label(" Line:" + ToText(i), style);
    GUILayout::EndArea();
  }
};

TEST_F(GuiTest, RecordsBoxesAndLabelsLaidOutInTheirArea) {
  Overlay(6);
  const auto& cmds = GuiPass::Commands();
  ASSERT_EQ(cmds.size(), 7u);
  EXPECT_EQ(cmds[0].kind, GuiCommand::Kind::Box);
  EXPECT_EQ(cmds[0].rect, (Rect{32, 32, 540, 216}));
  EXPECT_EQ(cmds[0].text, "");
  for (int i = 0; i < 6; ++i) {
    const GuiCommand& c = cmds[1 + i];
    SCOPED_TRACE(i);
    EXPECT_EQ(c.kind, GuiCommand::Kind::Label);
    EXPECT_EQ(c.text, " Line:" + ToText(i));
    EXPECT_EQ(c.fontSize, 32);
    EXPECT_EQ(c.color, Color::White());
    EXPECT_EQ(c.rect, (Rect{32, 32.0f + 36 * i, 540, 36})) << "one line under the other, from the area's top";
  }
  EXPECT_LE(cmds.back().rect.y + cmds.back().rect.height, 32 + 216) << "six lines fit the box";
}

TEST_F(GuiTest, EachFrameStartsAFreshList) {
  Overlay(2);
  EXPECT_EQ(GuiPass::Commands().size(), 3u);
  Time::BeginFrame(1.0f / 30);
  EXPECT_TRUE(GuiPass::Commands().empty()) << "nothing drawn this frame";
  Overlay(1);
  EXPECT_EQ(GuiPass::Commands().size(), 2u);
  GuiPass::BeginFrame();
  EXPECT_TRUE(GuiPass::Commands().empty());
}

TEST_F(GuiTest, AreasNestAndLabelsOutsideStackFromTheScreenTop) {
  GUIStyle style;
  GUILayout::Label("top", style);
  GUILayout::BeginArea({100, 200, 300, 400});
  GUILayout::BeginArea({10, 20, 50, 60});
  GUILayout::Label("inner", style);
  GUILayout::EndArea();
  GUILayout::Label("outer", style);
  GUILayout::EndArea();
  const auto& c = GuiPass::Commands();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].rect, (Rect{0, 0, 1080, style.lineHeight()}));
  EXPECT_EQ(c[0].fontSize, GUIStyle::kDefaultFontSize);
  EXPECT_EQ(c[1].rect, (Rect{110, 220, 50, style.lineHeight()}));
  EXPECT_EQ(c[2].rect, (Rect{100, 200, 300, style.lineHeight()}));

  Log::Capture log;
  GUILayout::EndArea();
  EXPECT_TRUE(log.Contains("GUILayout.EndArea without a BeginArea"));
}

TEST_F(GuiTest, DrawsThroughImGuiOffscreen) {
  constexpr int kW = 400, kH = 300;
  uitest::GlTestContext gl(kW, kH);
  if (!gl.ok()) GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << gl.why();
  Screen::SetSize(kW, kH);
  {
    GuiRenderer renderer;
    Overlay(3);
    gl.Clear(0, 0, 0);
    {
      uitest::DriverAllocations quiet;
      ASSERT_TRUE(renderer.Draw(GuiPass::Commands(), kW, kH));
    }
    auto px = gl.Read();
    // The box darkens nothing on black, so look for the white text inside it and nothing
    // outside it. GUI rectangles run from the top; the picture's rows from the bottom.
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint8_t* p = &px[(y * kW + x) * 4];
        if (p[0] < 200) continue;
        int top = kH - 1 - y;
        bool inBox = x >= 32 && x < 32 + kW / 2 && top >= 32 && top < 32 + 36 * 3;
        (inBox ? inside : outside)++;
      }
    EXPECT_GT(inside, 200) << gl.Save("overlay");
    EXPECT_EQ(outside, 0) << gl.Save("overlay");
  }
}

}  // namespace
}  // namespace sp
