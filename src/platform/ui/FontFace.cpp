// The one translation unit that compiles stb_truetype's implementation. Dear ImGui's font
// builder calls into it too (the packaged ImGui uses the system stb), so the real rectangle
// packer's declarations come first: stb_truetype then packs with it (from libstb) instead of
// its own private stand-in, whose different layout would not match ImGui's calls.
#include "platform/ui/FontFace.h"

#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/ui/FontFile.h"

namespace sp {

FontFace::FontFace(std::shared_ptr<const FontFile> file, int index) : file_(std::move(file)), index_(index) {
  if (!file_) return;
  int offset = file_->FaceOffset(index);
  if (offset < 0) return;
  auto info = std::make_unique<stbtt_fontinfo>();
  if (!stbtt_InitFont(info.get(), file_->data(), offset)) return;
  info_ = std::move(info);
  family_ = file_->FamilyName(index);
  stbtt_GetFontVMetrics(info_.get(), &ascent_, &descent_, &lineGap_);
}

FontFace::~FontFace() = default;

int FontFace::GlyphIndex(char32_t codePoint) const {
  return info_ ? stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint)) : 0;
}

float FontFace::EmScale(float pixels) const {
  return info_ ? stbtt_ScaleForMappingEmToPixels(info_.get(), pixels) : 0.0f;
}

int FontFace::AdvanceWidth(int glyph) const {
  if (!info_) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
  return advance;
}

GlyphBox FontFace::Box(int glyph, float scale) const {
  GlyphBox b;
  if (info_ && !stbtt_IsGlyphEmpty(info_.get(), glyph))
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &b.x0, &b.y0, &b.x1, &b.y1);
  return b;
}

void FontFace::Rasterize(int glyph, float scale, const GlyphBox& box, unsigned char* out, int stride) const {
  if (!info_ || box.width() <= 0 || box.height() <= 0) return;
  stbtt_MakeGlyphBitmap(info_.get(), out, box.width(), box.height(), stride, scale, scale, glyph);
}

}  // namespace sp
