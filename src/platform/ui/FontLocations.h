#pragma once
// Where the UI fonts are: the folders searched and the file that holds each face. The desktop
// reads the installed font packages (one CJK collection holds every language's face); the web
// build reads the small subsets that it packs at /fonts (one file a face).

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/FontLibrary.h"

namespace sp {

// Folders searched for the font files, in order.
std::vector<std::string> DefaultFontDirectories();
// The file with the CJK face for a language; the face in it is found by its family name.
std::string_view CjkFontFile(FontLanguage language, bool bold);
// The file of the face that draws what the CJK face lacks.
std::string_view LatinFontFile(bool bold);
// What to do when the CJK font is missing, for the log line that says so.
std::string_view MissingFontAdvice();

}  // namespace sp
