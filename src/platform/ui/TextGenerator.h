#pragma once
// Text layout: breaks a label's text into lines inside its rectangle and builds its glyph mesh.
// Latin text wraps at spaces, CJK text between any two characters (except before closing
// punctuation and small kana, which never start a line). Lines are aligned left, centre or right
// and the block upper, middle or lower in the rectangle. Every visible glyph gives one quad of
// six vertices (top-left, top-right, bottom-right, bottom-right, bottom-left, top-left) in its
// 8-bit colour; blanks give none.

#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/TextForm.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIVertex.h"

namespace sp {

class FontFace;
struct GlyphInfo;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
  float fontSize = 40;  // pixels per em in the label's local units
  // Screen pixels per local unit (the canvas scale times the element's own scale): glyphs are
  // rasterised at fontSize × pixelScale so they stay sharp on screen.
  float pixelScale = 1;
  Rect rect;  // the label's rectangle in local units
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color color = Color::White();
  bool richText = true;
  bool bold = false;
  float lineSpacing = 1;  // times the font's line height
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate keeps only the lines that fit the rectangle's height, from the top.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
};

// What the generator placed for one visible glyph (tests and measuring read it).
struct PlacedGlyph {
  char32_t codePoint = 0;
  const FontFace* face = nullptr;
  int glyphIndex = 0;  // 0: no face had the character and the missing-glyph box was drawn
  int line = 0;
  Rect quad;  // local units
};

class TextGenerator {
 public:
  // Lays `text` out and appends its glyph quads to `vertices`. The results below describe the
  // last call. Buffers are kept between calls, so a label that rebuilds often does not allocate.
  void Populate(std::string_view text, const TextGenerationSettings& settings,
                std::vector<UIVertex>& vertices);

  const std::vector<PlacedGlyph>& glyphs() const { return placed_; }
  int lineCount() const { return lineCount_; }
  // The size the text would take without wrapping or truncation, in local units.
  float preferredWidth() const { return preferredWidth_; }
  float preferredHeight() const { return preferredHeight_; }
  // Whether the whole text fitted its rectangle: every line within its width with no word
  // broken in the middle, and every line within its height.
  bool fits() const { return fits_; }

 private:
  struct Line {
    size_t begin, end;     // characters [begin, end) of chars_, trailing blanks excluded
    float width;           // advance of those characters, local units
    float ascent, height;  // of its largest character, local units
  };
  void BreakLines(float maxWidth, bool wrap, float baseSize);
  void PushLine(size_t begin, size_t next, float baseSize);

  std::vector<StyledChar> chars_;
  std::vector<float> advances_;
  std::vector<const GlyphInfo*> infos_;
  std::vector<Line> lines_;
  std::vector<PlacedGlyph> placed_;
  int lineCount_ = 0;
  float preferredWidth_ = 0, preferredHeight_ = 0;
  bool fits_ = true, brokeWord_ = false;
  float ascentPerEm_ = 0.8f, lineHeightPerEm_ = 1;  // of the face, times the line spacing
};

}  // namespace sp

SP_ENUM_NAMES(sp::HorizontalWrapMode, "Wrap", "Overflow");
SP_ENUM_NAMES(sp::VerticalWrapMode, "Truncate", "Overflow");
