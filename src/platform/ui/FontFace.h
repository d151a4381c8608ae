#pragma once
// One face of a font file, read through stb_truetype: glyph look-up, metrics and rasterising.
// Font units are the face's design units; a scale turns them into pixels.

#include <memory>
#include <string>

struct stbtt_fontinfo;

namespace sp {

class FontFile;

struct GlyphBox {
  // The glyph's bitmap extent in pixels relative to the pen on the baseline, y down (as the
  // rasteriser writes rows top to bottom). Empty (x0 == x1) for blanks such as the space.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

class FontFace {
 public:
  // Face `index` of `file`; check valid() before use.
  FontFace(std::shared_ptr<const FontFile> file, int index);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool valid() const { return info_ != nullptr; }
  const std::string& familyName() const { return family_; }
  const FontFile& file() const { return *file_; }
  int index() const { return index_; }

  // The face's glyph for a code point; 0 (the missing-glyph box) when it has none.
  int GlyphIndex(char32_t codePoint) const;
  // Pixels per font unit for an em of `pixels` pixels (the font size of a label).
  float EmScale(float pixels) const;
  // Line metrics in font units: ascent above the baseline (positive), descent below it
  // (negative) and the extra gap between lines.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int lineGap() const { return lineGap_; }
  // How far the pen moves after the glyph, in font units.
  int AdvanceWidth(int glyph) const;

  GlyphBox Box(int glyph, float scale) const;
  // Writes the glyph's coverage (0 to 255) for `box` into `out`, rows `stride` bytes apart.
  void Rasterize(int glyph, float scale, const GlyphBox& box, unsigned char* out, int stride) const;

 private:
  std::shared_ptr<const FontFile> file_;
  std::unique_ptr<stbtt_fontinfo> info_;
  std::string family_;
  int index_ = 0;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace sp
