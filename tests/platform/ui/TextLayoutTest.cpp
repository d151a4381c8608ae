// Text layout and the glyph mesh it hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextGenerator.h"

namespace sp {
namespace {

// These tests drive the generator directly, without a scene or a label. The settings and the
// generator are shared by the calls within one test.
class TextLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    FontLibrary::Instance().SetLanguage(FontLanguage::Japanese);
    if (!FontLibrary::Instance().PrimaryFace(false))
      GTEST_SKIP() << "the Noto Sans CJK fonts are not installed";
  }
  // Lays `text` out in a rectangle of `width` × `height` at the origin.
  std::vector<UIVertex> Lay(const std::string& text, float width = 2000, float height = 400,
                            TextAnchor anchor = TextAnchor::UpperLeft) {
    // Lay overwrites the rectangle and the alignment in the shared settings. The other settings
    // stay as the test left them, also for later calls.
    settings.rect = {0, 0, width, height};
    settings.alignment = anchor;
    std::vector<UIVertex> v;
    // The generator keeps the glyphs and line count of its latest run, so what a test reads from
    // gen describes the last Lay.
    gen.Populate(text, settings, v);
    return v;
  }
  // Measures with a generator and settings of its own, so it can be called inside the arguments of
  // Lay without disturbing gen or the overflow mode.
  float WidthOf(const std::string& text) {
    TextGenerator g;
    TextGenerationSettings s = settings;
    // Without wrapping, the rectangle left over from an earlier Lay cannot split the text and
    // shorten the measured width.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    std::vector<UIVertex> v;
    g.Populate(text, s, v);
    return g.preferredWidth();
  }
  // Gives the line number of each placed glyph in text order. Spaces place no glyph, so they are
  // missing from the list.
  std::vector<int> LinesOf() const {
    std::vector<int> lines;
    for (const PlacedGlyph& g : gen.glyphs()) lines.push_back(g.line);
    return lines;
  }
  TextGenerationSettings settings;
  TextGenerator gen;
};

TEST_F(TextLayoutTest, SixVerticesPerVisibleGlyphInCornerOrder) {
  auto v = Lay("Hi there, 日本語!");
  ASSERT_EQ(gen.glyphs().size(), 12u);  // the space gives no quad
  ASSERT_EQ(v.size(), 6 * gen.glyphs().size());
  for (size_t q = 0; q < v.size(); q += 6) {
    // The six vertices are two triangles, top left, top right, bottom right and bottom right,
    // bottom left, top left, which share the diagonal. The doubled corners must match exactly or
    // the quad would show a seam.
    const UIVertex &tl = v[q], &tr = v[q + 1], &br = v[q + 2], &br2 = v[q + 3], &bl = v[q + 4],
                   &tl2 = v[q + 5];
    SCOPED_TRACE(q / 6);
    EXPECT_EQ(tl.position, tl2.position);
    EXPECT_EQ(br.position, br2.position);
    EXPECT_LT(tl.position.x, tr.position.x);
    EXPECT_FLOAT_EQ(tl.position.y, tr.position.y);
    EXPECT_FLOAT_EQ(tr.position.x, br.position.x);
    EXPECT_GT(tr.position.y, br.position.y);  // y up: the top is above the bottom
    EXPECT_FLOAT_EQ(bl.position.y, br.position.y);
    EXPECT_FLOAT_EQ(bl.position.x, tl.position.x);
    // Texture rows run top to bottom: the top corners sample the smaller v.
    EXPECT_LT(tl.uv.y, bl.uv.y);
    EXPECT_LT(tl.uv.x, tr.uv.x);
    EXPECT_EQ(tl.page, br.page);
  }
}

TEST_F(TextLayoutTest, ColourTagsColourTheirGlyphs) {
  settings.color = Color::White();
  struct Case {
    const char* text;
    std::vector<Color32> colors;  // one per visible glyph
  };
  const Color32 w{255, 255, 255, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  // A closing tag returns to the colour around it, so c in the nested case is red again and not
  // white. In #00FF0080 the last pair is the alpha, hex 80 = 128, and the short #F00 means
  // #FF0000.
  const Case cases[] = {
      {"a<color=#FF0000>bc</color>d", {w, red, red, w}},
      {"<color=#00FF0080>e</color>f", {{0, 255, 0, 128}, w}},
      {"<color=red>a<color=blue>b</color>c</color>d", {red, blue, red, w}},
      {"<color=\"blue\">x</color>", {blue}},
      {"<color=#F00>x</color><color=#0000FF>y", {red, blue}},  // an open tag runs to the end
      {"<color=#323232>ab</color><color=#00000000>cd</color>",
       {{50, 50, 50, 255}, {50, 50, 50, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    auto v = Lay(c.text);
    // This has to stop the test on a mismatch, because the loop below uses i / 6 as an index into
    // the expected colours.
    ASSERT_EQ(v.size(), 6 * c.colors.size()) << c.text;
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].color, c.colors[i / 6]) << c.text << " vertex " << i;
  }
}

TEST_F(TextLayoutTest, TagColoursKeepTheLabelsFade) {
  settings.color = Color(1, 1, 1, 0.5f);
  auto v = Lay("<color=#FF0000>a</color>b");
  ASSERT_EQ(v.size(), 12u);
  // The tag gives full alpha, but the label's 0.5 still applies, so red ends at 127 just like the
  // untagged b, whose vertices start at 6.
  EXPECT_EQ(v[0].color, (Color32{255, 0, 0, 127}));
  EXPECT_EQ(v[6].color, (Color32{255, 255, 255, 127}));
}

TEST_F(TextLayoutTest, RichTextOffOrMalformedTagsStayText) {
  struct Case {
    const char* text;
    bool rich;
    size_t glyphs;
  };
  // A tag that is not understood is laid out as plain characters, and spaces add no glyph.
  // "<color=red>" is 11, "a" is 1 and "</color>" is 8, which makes 20. "<color=red a" has 12
  // characters, one of them a space, hence 11.
  const Case cases[] = {
      {"<color=red>a</color>", false, 20},
      {"<color=nope>a", true, 13},  // not a colour
      {"a</color>", true, 9},       // nothing open
      {"<colour=red>a", true, 13},  // not a tag we know
      {"<color=red a", true, 11},   // never closed
      {"<b>a</b><i>b</i>", true, 2},
      {"<size=20>a</size>", true, 1},
  };
  for (const Case& c : cases) {
    // The settings carry over between cases, so the flag is set for every case and not just for
    // the first.
    settings.richText = c.rich;
    Lay(c.text);
    EXPECT_EQ(gen.glyphs().size(), c.glyphs) << c.text;
  }
}

TEST_F(TextLayoutTest, RichTextReadsSizeBoldAndItalic) {
  std::vector<StyledChar> out;
  // Styles nest: c keeps size 20 from the tag around it and adds bold. By d both tags are closed,
  // so it is back at the base size of 40, not bold, and gains italic.
  ParseRichText("a<size=20>b<b>c</b></size><i>d</i>", true, TextStyle{Color::White(), 40, false}, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_FLOAT_EQ(out[0].size, 40);
  EXPECT_FLOAT_EQ(out[1].size, 20);
  EXPECT_TRUE(out[2].bold);
  EXPECT_FLOAT_EQ(out[2].size, 20);
  EXPECT_FALSE(out[3].bold);
  EXPECT_TRUE(out[3].italic);
  EXPECT_FLOAT_EQ(out[3].size, 40);
}

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesBrokenSequences) {
  std::vector<StyledChar> out;
  // Sequences of two, three and four bytes decode to one code point each. In the broken parts
  // every byte gives its own replacement character, two for the cut-off E6 97 and two for the
  // overlong C0 AF, and the bar that follows is not swallowed.
  ParseRichText("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80|\xFF|\xE6\x97|\xC0\xAF", false, TextStyle{}, out);
  std::u32string got;
  for (const auto& c : out) got += c.codePoint;
  EXPECT_EQ(got, U"a\u00E9\u65E5\U0001F600|\uFFFD|\uFFFD\uFFFD|\uFFFD\uFFFD");
}

TEST_F(TextLayoutTest, AlignsInTheRectangle) {
  settings.fontSize = 40;
  const float W = 400, H = 200, tol = 0.25f * settings.fontSize;
  // The anchors count through the rectangle row by row from the top left: a % 3 is the column and
  // a / 3 the row, so 5 is the middle row on the right.
  for (int a = 0; a < 9; ++a) {
    auto anchor = static_cast<TextAnchor>(a);
    auto v = Lay("Hello", W, H, anchor);
    // Without vertices the extremes below would keep their starting values and the comparisons
    // would mean nothing.
    ASSERT_FALSE(v.empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const UIVertex& p : v) {
      minX = std::min(minX, p.position.x);
      maxX = std::max(maxX, p.position.x);
      minY = std::min(minY, p.position.y);
      maxY = std::max(maxY, p.position.y);
    }
    SCOPED_TRACE(ToText(anchor));
    switch (a % 3) {
      case 0:
        EXPECT_NEAR(minX, 0, tol);
        break;
      case 1:
        EXPECT_NEAR((minX + maxX) / 2, W / 2, tol);
        break;
      case 2:
        EXPECT_NEAR(maxX, W, tol);
        break;
    }
    switch (a / 3) {
      case 0:
        // With y up the top row touches H. The ink may sit a little below the edge but not above
        // it, so at H = 200 and size 40 maxY has to be over 160 and at most 200.
        EXPECT_TRUE(maxY <= H && maxY > H - settings.fontSize) << maxY;
        break;
      case 1:
        EXPECT_NEAR((minY + maxY) / 2, H / 2, tol);
        break;
      case 2:
        EXPECT_TRUE(minY >= 0 && minY < settings.fontSize) << minY;
        break;
    }
  }
}

TEST_F(TextLayoutTest, LatinWrapsAtSpacesAndSplitsOnlyOverlongWords) {
  // The extra unit keeps rounding from pushing "beta" down. The width then holds two words but not
  // the third.
  Lay("alpha beta gamma", WidthOf("alpha beta") + 1);
  EXPECT_EQ(gen.lineCount(), 2);
  EXPECT_EQ(LinesOf(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));

  Lay("abcdefghij", WidthOf("abcde") + 1);
  EXPECT_EQ(gen.lineCount(), 2);
  // A word with no space to break at is split where the width runs out, here after five of its ten
  // letters.
  EXPECT_EQ(LinesOf(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));

  Lay("alpha beta", WidthOf("alpha beta") + 1);  // fits: one line
  EXPECT_EQ(gen.lineCount(), 1);
}

TEST_F(TextLayoutTest, CjkBreaksBetweenCharactersButNotBeforeClosingMarks) {
  float three = WidthOf("日本語") + 1;
  Lay("日本語の文章です", three);
  EXPECT_EQ(LinesOf(), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2}));

  // The full stop may not start a line: the character before it moves down with it.
  Lay("日本語。です", three);
  // Filling the line with three characters would leave the full stop at the start of the next. So
  // the first line stops after two, the second takes three, and the last character goes to a
  // third.
  EXPECT_EQ(LinesOf(), (std::vector<int>{0, 0, 1, 1, 1, 2}));
}

TEST_F(TextLayoutTest, LineBreaksAndTruncation) {
  Lay("a\nb");
  EXPECT_EQ(gen.lineCount(), 2);
  Lay("a\n\nb");
  EXPECT_EQ(gen.lineCount(), 3);
  // The empty line counts as a line but places no glyph, so the numbers jump from 0 to 2.
  EXPECT_EQ(LinesOf(), (std::vector<int>{0, 2}));
  // This has to be read before the next Lay, while the generator still holds the text of three
  // lines.
  float lineHeight = gen.preferredHeight() / 3;

  settings.verticalOverflow = VerticalWrapMode::Truncate;
  // The height holds two and a half lines. Truncation drops the third line whole, so two lines
  // with one glyph each remain.
  Lay("a\nb\nc", 2000, lineHeight * 2.5f);
  EXPECT_EQ(gen.lineCount(), 2);
  EXPECT_EQ(gen.glyphs().size(), 2u);
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  Lay("a\nb\nc", 2000, lineHeight * 2.5f);
  EXPECT_EQ(gen.lineCount(), 3);
}

TEST_F(TextLayoutTest, ScalesWithFontSizeAndRastersForTheScreen) {
  settings.fontSize = 20;
  Lay("M");
  float small = gen.glyphs()[0].quad.height;
  settings.fontSize = 40;
  Lay("M");
  float big = gen.glyphs()[0].quad.height;
  // The font size goes from 20 to 40, so the quad should double. The tolerance allows for glyph
  // boxes that do not scale exactly.
  EXPECT_NEAR(big / small, 2.0f, 0.15f);

  // Drawn three times larger on screen, the same label keeps its local size.
  settings.pixelScale = 3;
  Lay("M");
  EXPECT_NEAR(gen.glyphs()[0].quad.height, big, big * 0.05f);
}

}  // namespace
}  // namespace sp
