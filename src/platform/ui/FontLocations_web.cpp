#include "platform/ui/FontLocations.h"

namespace sp {

// scripts/subset-fonts makes the files; the web build packs them into its file system here.
std::vector<std::string> DefaultFontDirectories() { return {"/fonts"}; }

// Only the faces of the game's languages are packed: the Simplified Chinese one for Chinese,
// the Japanese one for everything else.
std::string_view CjkFontFile(FontLanguage language, bool bold) {
  if (language == FontLanguage::ChineseSimplified)
    return bold ? "NotoSansCJKsc-Bold.otf" : "NotoSansCJKsc-Regular.otf";
  return bold ? "NotoSansCJKjp-Bold.otf" : "NotoSansCJKjp-Regular.otf";
}

std::string_view LatinFontFile(bool bold) { return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

std::string_view MissingFontAdvice() { return "the web build packs its fonts at /fonts"; }

}  // namespace sp
