/*
 * Loads text from the first extension that matches, then strips the byte-order mark.
 */
#include "platform/content/TextAsset.h"

#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {

TextAsset TextAsset::Load(std::string_view resourcePath) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  for (std::string_view ext : kExtensions) {
    // Each extension is tried in all folders before the next, so a built-in .txt wins over a .csv
    // in an earlier folder.
    if (!Resources::Find(resourcePath, ext)) continue;
    std::string text = Resources::ReadText(resourcePath, ext);
    if (std::string_view(text).starts_with(kBom)) text.erase(0, kBom.size());
    return TextAsset{std::string(resourcePath), std::move(text)};
  }
  throw ContentError("missing text resource '" + std::string(resourcePath) + "'");
}

}  // namespace sp
