/*
 * Gives the desktop answers to the font lookups as fixed folder and file names; nothing here
 * checks that they exist, and the CJK lookup ignores its language.
 */
#include "platform/ui/FontLocations.h"

namespace sp {

std::vector<std::string> DefaultFontDirectories() {
  return {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/dejavu",
          "/usr/share/fonts/truetype/noto", "/usr/local/share/fonts"};
}

// fonts-noto-cjk's collection has the faces of every language.
std::string_view CjkFontFile(FontLanguage, bool bold) {
  return bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
}

std::string_view LatinFontFile(bool bold) { return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

std::string_view MissingFontAdvice() { return "install fonts-noto-cjk"; }

}  // namespace sp
