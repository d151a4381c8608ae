// Colours read from and written as HTML hexadecimal text.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ColorUtility.h"

namespace sp {
namespace {

TEST(ColorUtility, WritesUpperCaseHexRoundedToTheNearestByte) {
  struct Case {
    Color color;
    const char* rgb;
    const char* rgba;
  } cases[] = {
      {Color(0.19607843f, 0.19607843f, 0.19607843f), "323232", "323232FF"},  // grey 50, not 49
      {Color(0, 0, 0, 0), "000000", "00000000"},
      {Color(1, 0.5f, 0, 1), "FF8000", "FF8000FF"},        // 127.5 rounds up
      {Color(2, -1, 0.999f, 0.5f), "FF00FF", "FF00FF80"},  // clamped first
      {Color(0.6705883f, 0.8039216f, 0.9372549f, 0.0627451f), "ABCDEF", "ABCDEF10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c.color), c.rgb);
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.rgba);
  }
}

TEST(ColorUtility, ParsesTheHexFormsAndNamesAndLeavesTheColourAloneOnFailure) {
  struct Case {
    const char* text;
    bool ok;
    Color32 bytes;
  } cases[] = {
      {"#ABCDEF", true, {0xAB, 0xCD, 0xEF, 0xFF}},
      {"#abcdef10", true, {0xAB, 0xCD, 0xEF, 0x10}},
      {"#F80", true, {0xFF, 0x88, 0x00, 0xFF}},
      {"#F808", true, {0xFF, 0x88, 0x00, 0x88}},
      {"grey", true, {128, 128, 128, 255}},
      {"LightBlue", true, {173, 216, 230, 255}},
      {"#", false, {}},
      {"#ABCDE", false, {}},
      {"#ABCDEFABC", false, {}},
      {"# ABCDE", false, {}},
      {"ABCDEF", false, {}},
      {"reddish", false, {}},
  };
  for (const Case& c : cases) {
    Color color(0.25f, 0.5f, 0.75f, 1);
    EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, color), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(Color32::FromColor(color + Color(1e-4f, 1e-4f, 1e-4f, 1e-4f)), c.bytes) << c.text;
    } else {
      EXPECT_TRUE(color == Color(0.25f, 0.5f, 0.75f, 1)) << c.text;
    }
  }
}

TEST(ColorUtility, WritingAndReadingBackKeepsEveryByte) {
  for (int v = 0; v < 256; v += 17) {
    const Color c =
        Color32(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), 7, static_cast<uint8_t>(v)).ToColor();
    Color back;
    std::string html = "#";
    html += ColorUtility::ToHtmlStringRGBA(c);
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(html, back));
    EXPECT_TRUE(back == c) << v;
  }
}

}  // namespace
}  // namespace sp
