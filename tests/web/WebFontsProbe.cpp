// The web build's font room over the packed subsets (/fonts): the face follows the language
// as on the desktop, every character of the keyword table has a glyph in the chain of the
// Japanese and of the Chinese face, and a character outside the subsets still draws as the
// missing-glyph box. Built by em++ with the subsets embedded at /fonts; one line a problem,
// exit 1 when there is one.
//
//   web-fonts-probe KEYWORD_CSV     (a path inside the embedded file system)

// stb_truetype packs with stb's rectangle packer, which the desktop links from libstb.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/ui/FontFile.h"
#include "platform/ui/FontLibrary.h"

namespace sp {
// A stand-in for the room the font room asks: an English device.
SystemLanguage App::Language() { return SystemLanguage::English; }
}  // namespace sp

namespace {

int problems = 0;

void Problem(const std::string& what) {
  std::printf("web-fonts-probe: %s\n", what.c_str());
  ++problems;
}

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra ? c & (0x3F >> extra) : c;
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += 1 + extra;
    out += cp;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // What the font room logs (an error, a character without a glyph) shows in the probe's output.
  sp::Log::SetEnabled(true);
  sp::Log::AddSink([](std::string_view line) {
    std::printf("web-fonts-probe: logged \"%.*s\"\n", static_cast<int>(line.size()), line.data());
  });
  using sp::FontLanguage;
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream table;
  table << in.rdbuf();
  if (!in) {
    Problem(std::string("cannot read ") + argv[1]);
    return 1;
  }
  std::set<char32_t> keywords;
  for (char32_t cp : Decode(table.str()))
    if (cp >= 0x20 && cp != 0xFEFF && cp != U',') keywords.insert(cp);

  sp::FontLibrary& fonts = sp::FontLibrary::Instance();
  struct Case {
    FontLanguage language;
    const char* family;
    const char* regular;
    const char* bold;
  };
  const Case cases[] = {
      {FontLanguage::Japanese, "Noto Sans CJK JP", "/fonts/NotoSansCJKjp-Regular.otf",
       "/fonts/NotoSansCJKjp-Bold.otf"},
      {FontLanguage::ChineseSimplified, "Noto Sans CJK SC", "/fonts/NotoSansCJKsc-Regular.otf",
       "/fonts/NotoSansCJKsc-Bold.otf"},
      {FontLanguage::Other, "Noto Sans CJK JP", "/fonts/NotoSansCJKjp-Regular.otf",
       "/fonts/NotoSansCJKjp-Bold.otf"},
  };
  for (const Case& c : cases) {
    fonts.SetLanguage(c.language);
    const sp::FontFace* regular = fonts.PrimaryFace(false);
    const sp::FontFace* bold = fonts.PrimaryFace(true);
    if (!regular || !bold) {
      Problem(std::string("no face for ") + c.family);
      continue;
    }
    if (regular->familyName() != c.family || regular->file().path() != c.regular ||
        bold->file().path() != c.bold)
      Problem(std::string("for ") + c.family + " the faces are " + regular->familyName() + " in " +
              regular->file().path() + " and " + bold->file().path());
    if (fonts.Chain(false).size() != 2 || fonts.Chain(false).back()->familyName() != "DejaVu Sans")
      Problem(std::string("DejaVu Sans is not behind ") + c.family);
    int drawn = 0;
    for (bool isBold : {false, true})
      for (char32_t cp : keywords) {
        const sp::GlyphInfo& g = fonts.Glyph(cp, isBold, 32);
        if (g.glyphIndex == 0) {
          char name[16];
          std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
          Problem(std::string(c.family) + (isBold ? " bold" : "") + " has no glyph for " + name);
        } else if (cp != U' ' && cp != 0x3000 && g.slot.width == 0) {
          Problem(std::string(c.family) + " draws a blank for a keyword character");
        } else {
          ++drawn;
        }
      }
    // A character outside the subsets: the missing-glyph box of the main face.
    const sp::GlyphInfo& missing = fonts.Glyph(U'\u0E01', false, 32);
    if (missing.glyphIndex != 0 || missing.face != regular || missing.slot.width == 0)
      Problem(std::string(c.family) + ": a missing character does not draw the box");
    std::printf("web-fonts-probe: %s from %s: %d keyword glyphs drawn\n", c.family, c.regular, drawn);
  }
  // Han unification survives the cut: the Japanese and the Chinese face shape 金 apart.
  auto shape = [&](FontLanguage language) {
    fonts.SetLanguage(language);
    const sp::GlyphInfo& g = fonts.Glyph(U'\u91D1', false, 48);
    std::vector<unsigned char> pixels;
    if (!g.face) return pixels;
    const float scale = g.face->EmScale(48);
    const sp::GlyphBox box = g.face->Box(g.glyphIndex, scale);
    pixels.resize(static_cast<size_t>(box.width() * box.height()));
    if (!pixels.empty()) g.face->Rasterize(g.glyphIndex, scale, box, pixels.data(), box.width());
    return pixels;
  };
  const std::vector<unsigned char> jp = shape(FontLanguage::Japanese),
                                   sc = shape(FontLanguage::ChineseSimplified);
  if (jp.empty() || sc.empty() || jp == sc) Problem("the Japanese and the Chinese face draw one shape");
  return problems ? 1 : 0;
}
