#pragma once
// A text resource of the app: the whole text of a file under the asset folders, found by its
// resource path ("Text/Keyword") and one of the text extensions, read as UTF-8 with a leading
// byte-order mark dropped. A component that authors one keeps the path and loads the asset
// when it is created; the asset is a plain value that owns its text.

#include <string>
#include <string_view>

namespace sp {

struct TextAsset {
  std::string name;  // the resource path it was loaded from ("Text/Keyword"); empty for a made-up one
  std::string text;

  // The extensions tried, in this order, after the resource path.
  static constexpr std::string_view kExtensions[] = {".txt", ".csv", ".json"};

  // Loads the resource; a missing resource or a path that leaves the asset folders raises a
  // ContentError naming it.
  static TextAsset Load(std::string_view resourcePath);
};

}  // namespace sp
