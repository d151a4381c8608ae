/*
 * Checks the conversion between colours and HTML-style text in both directions. Parsing goes
 * through an output argument with a success flag, for byte and for float colours, and a failed
 * parse overwrites the output with transparent black. Formatting clamps float channels and rounds
 * them to bytes, which is what lets the last test send bytes through float and text and get the
 * same bytes back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ColorUtility.h"

namespace sp {
namespace {

struct ParseCase {
  const char* text;
  bool ok;
  Color32 expected;
};

TEST(ColorUtilityTest, ParsesHashFormsAndNames) {
  // In the short forms each digit is doubled, so the 8 in #F008 becomes 0x88, which is 136. Names
  // match in any case, and green is the half-bright 128 while lime is the full 255. Hex digits
  // without the hash are refused.
  const ParseCase cases[] = {
      {"#FF0000", true, {255, 0, 0, 255}},
      {"#ff8000", true, {255, 128, 0, 255}},
      {"#FF000080", true, {255, 0, 0, 128}},
      {"#F00", true, {255, 0, 0, 255}},
      {"#F008", true, {255, 0, 0, 136}},
      {"#323232", true, {50, 50, 50, 255}},
      {"#00000000", true, {0, 0, 0, 0}},
      {"red", true, {255, 0, 0, 255}},
      {"Cyan", true, {0, 255, 255, 255}},
      {"darkblue", true, {0, 0, 160, 255}},
      {"lightblue", true, {173, 216, 230, 255}},
      {"grey", true, {128, 128, 128, 255}},
      {"gray", true, {128, 128, 128, 255}},
      {"orange", true, {255, 165, 0, 255}},
      {"brown", true, {165, 42, 42, 255}},
      {"maroon", true, {128, 0, 0, 255}},
      {"olive", true, {128, 128, 0, 255}},
      {"lime", true, {0, 255, 0, 255}},
      {"green", true, {0, 128, 0, 255}},
      {"magenta", true, {255, 0, 255, 255}},
      // Not colours: transparent black and false.
      {"", false, {0, 0, 0, 0}},
      {"#", false, {0, 0, 0, 0}},
      {"#FF00", true, {255, 255, 0, 0}},  // four digits are the short form with alpha
      {"#FF000", false, {0, 0, 0, 0}},
      {"#GG0000", false, {0, 0, 0, 0}},
      {"FF0000", false, {0, 0, 0, 0}},
      {"#FF0000FF00", false, {0, 0, 0, 0}},
      {"reddish", false, {0, 0, 0, 0}},
  };
  for (const ParseCase& c : cases) {
    // The output starts with values found in no case, so a failed parse that left it alone would
    // be caught.
    Color32 got{1, 2, 3, 4};
    EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, got), c.ok) << c.text;
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(ColorUtilityTest, FloatParseGivesMultiplesOf255ths) {
  Color c;
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#FF0000", c));
  EXPECT_EQ(c, Color(1, 0, 0, 1));
  EXPECT_FALSE(ColorUtility::TryParseHtmlString("not a colour", c));
  EXPECT_EQ(c, Color(0, 0, 0, 0));
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#808080", c));
  // 0x80 is 128, and 128 / 255 is about 0.502, not exactly one half.
  EXPECT_FLOAT_EQ(c.r, 128 / 255.0f);
}

TEST(ColorUtilityTest, FormatsUpperCaseHex) {
  struct FormatCase {
    Color color;
    const char* rgb;
    const char* rgba;
  };
  // Channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, written 80. In the last row
  // 2 is clamped to FF, -1 to 00, and 0.0392157 * 255 is about 10, written 0A with its leading
  // zero.
  const FormatCase cases[] = {
      {Color(1, 0, 0, 1), "FF0000", "FF0000FF"},
      {Color(0.19607843f, 0.19607843f, 0.19607843f), "323232", "323232FF"},
      {Color(0, 0, 0, 0), "000000", "00000000"},
      {Color(1, 0.5f, 0, 0.5f), "FF8000", "FF800080"},
      {Color(2, -1, 0.0392157f, 1.5f), "FF000A", "FF000AFF"},  // clamped to 0..1
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c.color), c.rgb);
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.rgba);
  }
}

TEST(ColorUtilityTest, FormattedTextParsesBackToTheSameBytes) {
  // Steps of 17 give 16 values from 0 to 255 inclusive. The channels mostly differ, so swapped
  // ones would show: 17 gives 11EE0811. A conversion that cut off fractions could lose one on the
  // way through float.
  for (int v = 0; v < 256; v += 17) {
    Color32 in{static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2),
               static_cast<uint8_t>(v)};
    Color32 out;
    std::string text = "#";
    text += ColorUtility::ToHtmlStringRGBA(in.ToColor());
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(text, out));
    EXPECT_EQ(out, in) << v;
  }
}

}  // namespace
}  // namespace sp
