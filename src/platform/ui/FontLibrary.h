#pragma once
// The UI's fonts: the Noto Sans CJK collection with the face that suits the UI language (the
// Japanese face for Japanese, the Simplified Chinese face for Chinese, and so on: the same code
// point has region-specific shapes, so the face follows the language), then DejaVu Sans for
// what the CJK face lacks. Fonts are read when first needed, from the installed packages on the
// desktop and from the packed subsets in the browser (FontLocations.h).
// Glyphs are rasterised on demand at a size bucket into the shared glyph atlas.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/TextForm.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/GlyphAtlas.h"

namespace sp {

enum class FontLanguage { Japanese, ChineseSimplified, ChineseTraditional, Korean, Other };

// The language of a device language name as the command line writes it ("japanese",
// "chinese-simplified", "chinese", "korean", "english"…); Other for any other.
FontLanguage FontLanguageFromName(std::string_view name);
// The face language for the device's language (App::Language).
FontLanguage FontLanguageOfDevice();

struct GlyphInfo {
  const FontFace* face = nullptr;  // the face that drew it; null when no font could be loaded
  int glyphIndex = 0;              // 0 when no face has the character: drawn as the missing-glyph box
  float advance = 0;               // pen advance for a one-pixel em; times the font size gives pixels
  int bucket = 0;                  // the size in pixels per em that the bitmap was rasterised at
  GlyphAtlas::Slot slot;           // where the bitmap is; width 0 for blanks
  float left = 0, top = 0;         // the bitmap's top-left corner from the pen, bucket pixels, y up
};

class FontLibrary {
 public:
  static FontLibrary& Instance();

  // Until a language is set, the faces follow the device's language when they are first loaded.
  void SetLanguage(FontLanguage language);
  FontLanguage language() const { return language_; }
  // Folders searched for the font files, in order. Defaults to DefaultFontDirectories().
  void SetFontDirectories(std::vector<std::string> directories);

  // Changes whenever the faces change (language, folders); texts laid out with an older
  // generation lay themselves out again.
  uint32_t generation() const { return generation_; }

  // The glyph of a code point in the regular or bold chain at a size bucket (see BucketFor).
  // The reference stays valid until the faces change.
  const GlyphInfo& Glyph(char32_t codePoint, bool bold, int bucket);

  // The first face of a chain (the CJK face of the language); null when no font was found.
  const FontFace* PrimaryFace(bool bold);
  // The faces tried in order for a code point.
  const std::vector<std::unique_ptr<FontFace>>& Chain(bool bold);

  struct LineMetrics {
    float ascent = 0.8f, descent = 0.2f, lineGap = 0;  // for a one-pixel em; descent below the baseline
    float lineHeight() const { return ascent + descent + lineGap; }
  };
  LineMetrics lineMetrics(bool bold);

  GlyphAtlas& atlas() { return atlas_; }

  // The raster size for a text drawn at `pixels` per em: a few steps per octave, never below
  // the size drawn, so glyphs are only ever scaled down a little. Capped at 256.
  static int BucketFor(float pixels);

 private:
  FontLibrary();
  void Unload();
  std::string Locate(std::string_view fileName) const;
  // Loads a chain the first time it is needed.
  std::vector<std::unique_ptr<FontFace>>& Loaded(bool bold);

  FontLanguage language_ = FontLanguage::Japanese;
  std::vector<std::string> directories_;
  bool languageSet_ = false;
  bool loaded_[2] = {false, false};  // regular, bold
  bool reportedMissing_ = false;
  std::unordered_set<char32_t> reportedGlyphs_;  // characters no face has, logged once each
  uint32_t generation_ = 1;
  std::vector<std::unique_ptr<FontFace>> regular_, bold_;
  LineMetrics regularMetrics_, boldMetrics_;
  std::unordered_map<uint64_t, GlyphInfo> cache_;
  GlyphAtlas atlas_;
};

}  // namespace sp

SP_ENUM_NAMES(sp::FontLanguage, "Japanese", "ChineseSimplified", "ChineseTraditional", "Korean", "Other");
