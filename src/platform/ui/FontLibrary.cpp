/*
 * Chooses the font faces for a language and turns characters into cached bitmaps in the atlas.
 * Glyph looks in the cache first; on a miss it has Loaded build the regular or bold chain, takes
 * the first face with the character and rasterises it. Cached glyphs point at faces and atlas
 * slots, so a change of language or folders goes through Unload, which drops them all together and
 * raises the generation.
 */
#include "platform/ui/FontLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/ui/FontFile.h"
#include "platform/ui/FontLocations.h"

namespace sp {

namespace {

// These names must equal what FontFile::FamilyName returns, since FindFace compares exactly. Other
// shares the Japanese face.
std::string_view CjkFamily(FontLanguage language) {
  switch (language) {
    case FontLanguage::ChineseSimplified:
      return "Noto Sans CJK SC";
    case FontLanguage::ChineseTraditional:
      return "Noto Sans CJK TC";
    case FontLanguage::Korean:
      return "Noto Sans CJK KR";
    case FontLanguage::Japanese:
    case FontLanguage::Other:
      break;
  }
  return "Noto Sans CJK JP";
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Packs the three parts without overlap: a code point is at most 0x10FFFF and fits in bits 0 to
// 20, bold is bit 21 and the bucket starts at bit 22. Bold "A" at bucket 24 gives 0x6200041.
uint64_t Key(char32_t cp, bool bold, int bucket) {
  return static_cast<uint64_t>(cp) | (static_cast<uint64_t>(bold) << 21) |
         (static_cast<uint64_t>(bucket) << 22);
}

}  // namespace

FontLanguage FontLanguageFromName(std::string_view name) {
  std::string n;
  // Dropping separators and case lets one spelling match many: "zh-Hant", "zh_hant" and "ZH Hant"
  // all become "zhhant".
  for (char c : name)
    if (c != '-' && c != '_' && c != ' ') n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (n == "japanese" || n == "ja" || n == "jp") return FontLanguage::Japanese;
  if (n == "chinese" || n == "chinesesimplified" || n == "zh" || n == "zhcn" || n == "zhhans")
    return FontLanguage::ChineseSimplified;
  if (n == "chinesetraditional" || n == "zhtw" || n == "zhhant") return FontLanguage::ChineseTraditional;
  if (n == "korean" || n == "ko" || n == "kr") return FontLanguage::Korean;
  return FontLanguage::Other;
}

FontLanguage FontLanguageOfDevice() {
  switch (App::Language()) {
    case SystemLanguage::Japanese:
      return FontLanguage::Japanese;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
      return FontLanguage::ChineseSimplified;
    case SystemLanguage::ChineseTraditional:
      return FontLanguage::ChineseTraditional;
    case SystemLanguage::Korean:
      return FontLanguage::Korean;
    default:
      return FontLanguage::Other;
  }
}

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() : directories_{DefaultFontDirectories()} {}

void FontLibrary::SetLanguage(FontLanguage language) {
  bool wasSet = languageSet_;
  languageSet_ = true;
  // The first explicit call unloads even if the language is the same; later calls with the same
  // language keep the glyphs.
  if (language == language_ && wasSet) return;
  language_ = language;
  Unload();
}

void FontLibrary::SetFontDirectories(std::vector<std::string> directories) {
  directories_ = std::move(directories);
  // New folders may lack the font as well, so the missing-font error may be logged once more. A
  // language change does not reset this.
  reportedMissing_ = false;
  Unload();
}

// Invalidates every GlyphInfo reference and FontFace pointer handed out before. Nothing is
// reloaded here; the next request for a chain does that.
void FontLibrary::Unload() {
  cache_.clear();
  atlas_.Clear();
  regular_.clear();
  bold_.clear();
  loaded_[0] = loaded_[1] = false;
  ++generation_;
}

std::string FontLibrary::Locate(std::string_view fileName) const {
  for (const std::string& dir : directories_) {
    std::string path = dir + "/" + std::string(fileName);
    if (FileExists(path)) return path;
  }
  return {};
}

std::vector<std::unique_ptr<FontFace>>& FontLibrary::Loaded(bool bold) {
  auto& chain = bold ? bold_ : regular_;
  if (loaded_[bold]) return chain;
  // The device is asked only while neither chain is loaded, so regular and bold never end up with
  // different languages.
  if (!languageSet_ && !loaded_[!bold]) language_ = FontLanguageOfDevice();
  // Set before loading, so a chain that finds no font stays empty and is not searched for again
  // until Unload.
  loaded_[bold] = true;

  auto add = [&](std::string_view fileName, std::string_view family) {
    std::string path = Locate(fileName);
    auto file = path.empty() ? nullptr : FontFile::Open(path);
    if (!file) return false;
    int index = family.empty() ? 0 : file->FindFace(family);
    if (index < 0) index = 0;  // a collection without that face: its first face still has the script
    auto face = std::make_unique<FontFace>(file, index);
    if (!face->valid()) return false;
    chain.push_back(std::move(face));
    return true;
  };
  // The order of the add calls is the order of preference in Glyph: the CJK face comes first and
  // also supplies the line metrics, and the Latin face fills its gaps.
  bool cjk = add(CjkFontFile(language_, bold), CjkFamily(language_));
  // Bold falls back to the regular shapes.
  if (!cjk && bold) cjk = add(CjkFontFile(language_, false), CjkFamily(language_));
  bool latin = add(LatinFontFile(bold), "");
  if (!latin && bold) add(LatinFontFile(false), "");
  if (!cjk && !reportedMissing_) {
    reportedMissing_ = true;
    Log::Error("UI font not found: " + std::string(CjkFontFile(language_, false)) + " (" +
               std::string(MissingFontAdvice()) + "); Japanese and Chinese texts will not show");
  }

  LineMetrics& m = bold ? boldMetrics_ : regularMetrics_;
  if (!chain.empty()) {
    const FontFace& f = *chain.front();
    // The scale for a one-pixel em turns font units into fractions of the font size. With 1000
    // units per em, a descent of -200 becomes 0.2, the sign flipped because LineMetrics counts it
    // downwards.
    float s = f.EmScale(1);
    m.ascent = f.ascent() * s;
    m.descent = -f.descent() * s;
    m.lineGap = f.lineGap() * s;
  }
  return chain;
}

const std::vector<std::unique_ptr<FontFace>>& FontLibrary::Chain(bool bold) { return Loaded(bold); }

const FontFace* FontLibrary::PrimaryFace(bool bold) {
  auto& chain = Loaded(bold);
  return chain.empty() ? nullptr : chain.front().get();
}

FontLibrary::LineMetrics FontLibrary::lineMetrics(bool bold) {
  // Called for its effect: the metrics hold only their defaults until the chain has been loaded.
  Loaded(bold);
  return bold ? boldMetrics_ : regularMetrics_;
}

int FontLibrary::BucketFor(float pixels) {
  // The small allowance keeps float noise from costing a step: 24.0005 stays at 24 instead of
  // going to 28.
  float p = std::ceil(pixels - 1e-3f);
  if (!(p > 8)) return 8;  // also catches NaN
  // Rounds up to a multiple of the step, which grows with the size: 33.2 becomes 34 and then 36,
  // 50 becomes 56, 100 becomes 112 and 200 becomes 224.
  auto up = [](float v, int step) { return static_cast<int>(std::ceil(v / step)) * step; };
  if (p <= 48) return up(p, 4);
  if (p <= 96) return up(p, 8);
  if (p <= 192) return up(p, 16);
  return std::min(256, up(p, 32));
}

const GlyphInfo& FontLibrary::Glyph(char32_t codePoint, bool bold, int bucket) {
  bucket = std::clamp(bucket, 1, 512);
  uint64_t key = Key(codePoint, bold, bucket);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;

  GlyphInfo info;
  info.bucket = bucket;
  auto& chain = Loaded(bold);
  for (const auto& face : chain)
    if (int g = face->GlyphIndex(codePoint)) {
      info.face = face.get();
      info.glyphIndex = g;
      break;
    }
  if (!info.face && !chain.empty()) {
    info.face = chain.front().get();  // its missing-glyph box
    // Once a character: a box in place of a letter is a font that lacks it (or a cut font that
    // was cut too short), which a developer should hear of.
    if (codePoint > 0x20 && codePoint != 0x7F && !chain.empty() && reportedGlyphs_.insert(codePoint).second) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
      Log::Write(std::string("UI font: no glyph for ") + hex);
    }
  }

  if (info.face) {
    const FontFace& f = *info.face;
    // The advance is kept per one-pixel em, independent of the bucket: 600 units of 1000 give 0.6,
    // or 12 pixels at size 20.
    info.advance = f.AdvanceWidth(info.glyphIndex) * f.EmScale(1);
    float scale = f.EmScale(static_cast<float>(bucket));
    GlyphBox box = f.Box(info.glyphIndex, scale);
    // A blank, or a glyph too large for a page with its padding, gets no bitmap but keeps its
    // advance, so the text after it is still placed correctly.
    if (box.width() > 0 && box.height() > 0 &&
        box.width() <= GlyphAtlas::kPageSize - 2 * GlyphAtlas::kPadding &&
        box.height() <= GlyphAtlas::kPageSize - 2 * GlyphAtlas::kPadding) {
      info.slot = atlas_.Allocate(box.width(), box.height());
      f.Rasterize(info.glyphIndex, scale, box, atlas_.Pixels(info.slot), GlyphAtlas::kPageSize);
      atlas_.Touched(info.slot);
      info.left = static_cast<float>(box.x0);
      // The box measures y downwards and GlyphInfo upwards: y0 = -18 means the top edge is 18
      // pixels above the baseline.
      info.top = static_cast<float>(-box.y0);
    }
  }
  // Results without a face or bitmap are cached too, so they are not worked out again. References
  // into an unordered_map survive later insertions, which lets callers keep this one until Unload.
  return cache_.emplace(key, info).first->second;
}

}  // namespace sp
