// The fonts behind the UI: the face follows the language, fallback, and the growing atlas.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/ui/FontFile.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"

namespace sp {
namespace {

// The font library is one shared instance, so its language is set before each test and put back
// afterwards. Asking for the regular face also tells whether the fonts are there; without them the
// test body is skipped, not failed.
class FontTest : public testing::Test {
 protected:
  void SetUp() override {
    FontLibrary::Instance().SetLanguage(FontLanguage::Japanese);
    if (!FontLibrary::Instance().PrimaryFace(false))
      GTEST_SKIP() << "the Noto Sans CJK fonts are not installed";
  }
  void TearDown() override { FontLibrary::Instance().SetLanguage(FontLanguage::Japanese); }
};

TEST_F(FontTest, TheCollectionIsSearchedByFamilyName) {
  auto file = FontFile::Open("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
  ASSERT_TRUE(file);
  EXPECT_GT(file->faceCount(), 4);
  // FindFace gives an index into the collection. 0 is a valid index and -1 means no such family,
  // hence the checks against 0 before the index is used.
  int jp = file->FindFace("Noto Sans CJK JP"), sc = file->FindFace("Noto Sans CJK SC");
  ASSERT_GE(jp, 0);
  ASSERT_GE(sc, 0);
  EXPECT_NE(jp, sc);
  EXPECT_EQ(file->FamilyName(sc), "Noto Sans CJK SC");
  EXPECT_EQ(file->FindFace("No Such Family"), -1);
  EXPECT_EQ(FontFile::Open("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"), file) << "opened once";
  EXPECT_FALSE(FontFile::Open("/no/such/font.ttf"));
}

TEST_F(FontTest, TheFaceFollowsTheLanguage) {
  struct Case {
    const char* name;
    FontLanguage language;
    const char* family;
  };
  // Two names lead to simplified Chinese, and a language without a face of its own falls back to
  // the Japanese one.
  const Case cases[] = {
      {"japanese", FontLanguage::Japanese, "Noto Sans CJK JP"},
      {"chinese-simplified", FontLanguage::ChineseSimplified, "Noto Sans CJK SC"},
      {"chinese", FontLanguage::ChineseSimplified, "Noto Sans CJK SC"},
      {"korean", FontLanguage::Korean, "Noto Sans CJK KR"},
      {"english", FontLanguage::Other, "Noto Sans CJK JP"},
  };
  FontLibrary& fonts = FontLibrary::Instance();
  for (const Case& c : cases) {
    EXPECT_EQ(FontLanguageFromName(c.name), c.language) << c.name;
    fonts.SetLanguage(c.language);
    ASSERT_TRUE(fonts.PrimaryFace(false));
    EXPECT_EQ(fonts.PrimaryFace(false)->familyName(), c.family) << c.name;
  }
  // Han unification: one code point, a Japanese and a Chinese shape.
  fonts.SetLanguage(FontLanguage::Japanese);
  // The index is copied out at once, because the language is switched before the two are compared.
  // Index 0 is the missing glyph, so the checks below rule out two different faces both lacking
  // the character.
  int jp = fonts.Glyph(U'直', false, 32).glyphIndex;
  fonts.SetLanguage(FontLanguage::ChineseSimplified);
  int sc = fonts.Glyph(U'直', false, 32).glyphIndex;
  EXPECT_NE(jp, 0);
  EXPECT_NE(sc, 0);
  EXPECT_NE(jp, sc);
}

TEST_F(FontTest, EveryScriptOfTheGameHasGlyphsAndOthersFallBack) {
  FontLibrary& fonts = FontLibrary::Instance();
  for (char32_t c : std::u32string(U"Aa9,日本語简体字ひらがなカタカナ¥€")) {
    const GlyphInfo& g = fonts.Glyph(c, false, 32);
    EXPECT_NE(g.glyphIndex, 0) << static_cast<uint32_t>(c);
    EXPECT_EQ(g.face, fonts.PrimaryFace(false)) << static_cast<uint32_t>(c);
    // A slot with a width shows that the glyph was given room in the atlas, not merely found in
    // the face.
    EXPECT_GT(g.slot.width, 0);
  }
  // A chess king is not in the CJK face; DejaVu Sans draws it.
  const GlyphInfo& king = fonts.Glyph(U'♔', false, 32);
  // This has to stop the test on failure, since the next line follows the face pointer.
  ASSERT_NE(king.glyphIndex, 0);
  EXPECT_EQ(king.face->familyName(), "DejaVu Sans");
  // Thai is in neither: the missing-glyph box of the main face.
  const GlyphInfo& thai = fonts.Glyph(U'ก', false, 32);
  EXPECT_EQ(thai.glyphIndex, 0);
  EXPECT_EQ(thai.face, fonts.PrimaryFace(false));
  // Bold has its own faces.
  ASSERT_TRUE(fonts.PrimaryFace(true));
  // The files are compared by address: bold comes from another font file, not from another face of
  // the same collection.
  EXPECT_NE(&fonts.PrimaryFace(true)->file(), &fonts.PrimaryFace(false)->file());
}

TEST_F(FontTest, MissingFontsAreReportedNotFatal) {
  FontLibrary& fonts = FontLibrary::Instance();
  // Changing the folders must also drop the faces already found, or the primary face would still
  // be there. A lookup then gives a null face and an empty slot, which a caller has to expect.
  fonts.SetFontDirectories({"/no/such/folder"});
  EXPECT_EQ(fonts.PrimaryFace(false), nullptr);
  const GlyphInfo& g = fonts.Glyph(U'A', false, 32);
  EXPECT_EQ(g.face, nullptr);
  EXPECT_EQ(g.slot.width, 0);
  // The library outlives this test, so working folders are set again for the tests that follow,
  // and the check below shows that the failed search was not remembered.
  fonts.SetFontDirectories({"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/dejavu"});
  EXPECT_NE(fonts.PrimaryFace(false), nullptr);
}

TEST_F(FontTest, BucketsNeverScaleUpAndStayFew) {
  std::set<int> buckets;
  // A bucket is never smaller than the size asked for, so glyphs are scaled down, not up, and the
  // waste is bounded: 100 may give at most 128. The 511 sizes tried must share fewer than 40
  // buckets.
  for (float p = 1; p <= 256; p += 0.5f) {
    int b = FontLibrary::BucketFor(p);
    EXPECT_GE(b, p) << p;
    EXPECT_LE(b, p * 1.2f + 8) << p;
    buckets.insert(b);
  }
  EXPECT_LT(buckets.size(), 40u);
  // Beyond 256 the bucket stays at 256, so larger text is the exception and does get scaled up.
  EXPECT_EQ(FontLibrary::BucketFor(1000), 256);
}

TEST(GlyphAtlasTest, GrowsOverPagesWithoutOverlaps) {
  GlyphAtlas atlas;
  std::vector<GlyphAtlas::Slot> slots;
  // Far more than one page holds, in mixed sizes.
  for (int i = 0; i < 1500; ++i) slots.push_back(atlas.Allocate(20 + (i * 7) % 60, 24 + (i * 13) % 50));
  // Widths run from 20 to 79 and heights from 24 to 73, so rows of unequal height have to be
  // packed.
  EXPECT_GT(atlas.pageCount(), 2);
  for (size_t i = 0; i < slots.size(); ++i) {
    const auto& a = slots[i];
    ASSERT_GE(a.x, 0);
    ASSERT_GE(a.y, 0);
    ASSERT_LE(a.x + a.width, GlyphAtlas::kPageSize);
    ASSERT_LE(a.y + a.height, GlyphAtlas::kPageSize);
    // Each pair is compared once, and only within a page, as slots on different pages may share
    // coordinates.
    for (size_t j = i + 1; j < slots.size(); ++j) {
      const auto& b = slots[j];
      if (a.page != b.page) continue;
      // Two slots are apart if, along at least one axis, one ends a full padding before the other
      // begins. Merely not overlapping is not enough.
      bool apart =
          a.x + a.width + GlyphAtlas::kPadding <= b.x || b.x + b.width + GlyphAtlas::kPadding <= a.x ||
          a.y + a.height + GlyphAtlas::kPadding <= b.y || b.y + b.height + GlyphAtlas::kPadding <= a.y;
      ASSERT_TRUE(apart) << "slots " << i << " and " << j << " overlap";
    }
  }
}

TEST(GlyphAtlasTest, StampsTheRowsItWrites) {
  GlyphAtlas atlas;
  auto a = atlas.Allocate(10, 10);
  // The version is taken between the two allocations, so a row stamped later than this belongs to
  // the second slot's write.
  uint64_t seen = atlas.version();
  auto b = atlas.Allocate(10, 30);
  atlas.Touched(b);
  const auto& page = atlas.page(b.page);
  // The slot is 30 rows high, so its first and last rows, b.y and b.y + 29, must be newer than the
  // version seen. Row b.y + 40 lies outside and must keep its old stamp, otherwise a reader could
  // not tell which rows changed.
  EXPECT_GT(page.rowVersion[b.y], seen);
  EXPECT_GT(page.rowVersion[b.y + 29], seen);
  EXPECT_LE(page.rowVersion[b.y + 40], seen);
  (void)a;
}

}  // namespace
}  // namespace sp
