// Checks the web build's font subsets against the installed fonts they were cut from: the same
// family names and line metrics, and for every character of the given texts the same glyph,
// advance and bitmap where the installed face has one (and none where it has none), and a
// missing-glyph box that still draws. One line a problem; exit 1 when there is one.
//
//   font-subset-probe SUBSET_DIR TEXT_FILE...

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/FontFace.h"
#include "platform/ui/FontFile.h"

namespace {

using sp::FontFace;
using sp::FontFile;

// Names one comparison: `subset` is joined to the directory from the command line, `installed` is
// opened as it stands, and `family` picks the face inside the installed file.
struct Pair {
  const char* subset;
  const char* installed;
  const char* family;
};

// The JP and SC rows share their installed files, so the family alone decides which face of the
// collection is compared.
constexpr Pair kPairs[] = {
    {"NotoSansCJKjp-Regular.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "Noto Sans CJK JP"},
    {"NotoSansCJKjp-Bold.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Noto Sans CJK JP"},
    {"NotoSansCJKsc-Regular.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "Noto Sans CJK SC"},
    {"NotoSansCJKsc-Bold.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Noto Sans CJK SC"},
    {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans"},
    {"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans"},
};

// Decodes UTF-8 into a set, so a character that repeats is checked once. The text is taken as
// well-formed.
std::set<char32_t> CodePoints(const std::string& text) {
  std::set<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the number of bytes that follow and the mask for its own bits. E9 87 91
    // has two more: E9 & 0F is 9, then 9 and 07 make 0x247, and with 11 hex 0x91D1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra ? c & (0x3F >> extra) : c;
    // The size test keeps a sequence cut off by the end of the text from reading past it.
    for (int k = 1; k <= extra && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += 1 + extra;
    // Line breaks, other control characters and the byte-order mark are not expected to have
    // glyphs, so they are left out.
    if (cp >= 0x20 && cp != 0xFEFF) out.insert(cp);
  }
  return out;
}

// Hands the box back as well as the pixels, because the pixels alone do not tell where the glyph
// sits relative to its origin. A glyph without area gives an empty vector.
std::vector<unsigned char> Bitmap(const FontFace& face, int glyph, float scale, sp::GlyphBox& box) {
  box = face.Box(glyph, scale);
  std::vector<unsigned char> pixels(static_cast<size_t>(box.width() * box.height()));
  if (!pixels.empty()) face.Rasterize(glyph, scale, box, pixels.data(), box.width());
  return pixels;
}

int problems = 0;

void Problem(const std::string& what) {
  std::printf("font-subset-probe: %s\n", what.c_str());
  ++problems;
}

void Check(const std::string& dir, const Pair& pair, const std::set<char32_t>& chars) {
  auto subsetFile = FontFile::Open(dir + "/" + pair.subset);
  auto installedFile = FontFile::Open(pair.installed);
  if (!subsetFile || !installedFile)
    return Problem(std::string("cannot open ") + pair.subset + " or its source");
  // The family has to be face 0 of the subset, the index it is loaded with below.
  if (subsetFile->FindFace(pair.family) != 0)
    return Problem(std::string(pair.subset) + " is not " + pair.family);
  int index = installedFile->FindFace(pair.family);
  FontFace subset(subsetFile, 0), installed(installedFile, index < 0 ? 0 : index);
  if (!subset.valid() || !installed.valid()) return Problem(std::string(pair.subset) + ": no face");
  if (subset.ascent() != installed.ascent() || subset.descent() != installed.descent() ||
      subset.lineGap() != installed.lineGap() || subset.EmScale(32) != installed.EmScale(32))
    Problem(std::string(pair.subset) + ": line metrics differ");

  // One scale serves both faces, so their bitmaps can be compared byte for byte.
  const float scale = subset.EmScale(48);
  sp::GlyphBox box;
  if (Bitmap(subset, 0, scale, box).empty())
    Problem(std::string(pair.subset) + ": the missing-glyph box is blank");
  int kept = 0;
  for (char32_t c : chars) {
    // Glyph 0 means the face lacks the character. The two indices are only tested against 0, never
    // against each other, since each face numbers its own glyphs.
    int theirs = installed.GlyphIndex(c), ours = subset.GlyphIndex(c);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    if (!theirs) {
      if (ours) Problem(std::string(pair.subset) + " has " + name + " that " + pair.installed + " lacks");
      continue;
    }
    if (!ours) {
      Problem(std::string(pair.subset) + " lacks " + name);
      continue;
    }
    sp::GlyphBox a, b;
    // The order matters: the Bitmap calls fill `a` and `b` before their offsets are read.
    if (subset.AdvanceWidth(ours) != installed.AdvanceWidth(theirs) ||
        Bitmap(subset, ours, scale, a) != Bitmap(installed, theirs, scale, b) || a.x0 != b.x0 || a.y0 != b.y0)
      Problem(std::string(pair.subset) + " draws " + name + " otherwise");
    ++kept;
  }
  std::printf("font-subset-probe: %s: %d characters drawn as the installed font draws them\n", pair.subset,
              kept);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: font-subset-probe SUBSET_DIR TEXT_FILE...\n");
    return 2;
  }
  std::set<char32_t> chars;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file stream, not `text`: inserting an empty file sets the fail bit on `text` only,
    // so an empty file passes while one that cannot be opened stops here.
    if (!in) {
      std::printf("font-subset-probe: cannot read %s\n", argv[i]);
      return 1;
    }
    auto more = CodePoints(text.str());
    chars.insert(more.begin(), more.end());
  }
  for (const Pair& pair : kPairs) Check(argv[1], pair, chars);
  return problems ? 1 : 0;
}
