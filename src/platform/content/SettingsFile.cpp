/*
 * Parses settings text into a JSON object and turns problems into ContentErrors that name the file
 * and place. Construction settles that the root is an object; callers then pass objects to Keys,
 * which refuses unknown names.
 */
#include "platform/content/SettingsFile.h"

#include <algorithm>

#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {

SettingsFile::SettingsFile(std::string_view text, std::string where, std::string_view whatItIs)
    : where_(std::move(where)) {
  try {
    root_ = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Only the position: the parser's own message quotes the text it last read.
    Fail("", "malformed JSON near byte " + std::to_string(e.byte));
  } catch (const Json::exception&) {  // out_of_range, for a number like 1e999
    Fail("", "malformed JSON: a number out of range");
  }
  if (!root_.is_object()) Fail("", std::string(whatItIs) + " must be a JSON object");
}

// A missing file gives nullopt, so a settings file can be optional; one that is there but
// malformed still throws.
std::optional<SettingsFile> SettingsFile::Find(std::string_view resourcePath, std::string_view whatItIs) {
  if (!Resources::Find(resourcePath, ".json")) return std::nullopt;
  return SettingsFile(Resources::ReadText(resourcePath, ".json"), std::string(resourcePath) + ".json",
                      whatItIs);
}

void SettingsFile::Fail(const std::string& place, const std::string& what) const {
  throw ContentError(where_ + ": " + (place.empty() ? "" : place + ": ") + what);
}

void SettingsFile::Keys(const Json& object, const std::string& place,
                        std::initializer_list<std::string_view> known,
                        const std::function<void(const std::string& key, const Json& value)>& read) const {
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Tested before `read` sees the key. With "comment" and "layers" known, a stray "layer" gives
    // "unknown key 'layer' (layers)".
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      std::string all;
      for (std::string_view k : known)
        if (k != "comment") all += (all.empty() ? "" : ", ") + std::string(k);
      Fail(place, "unknown key '" + it.key() + "' (" + all + ")");
    }
    if (read) read(it.key(), it.value());
  }
}

}  // namespace sp
