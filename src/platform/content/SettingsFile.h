#pragma once
// One way to read a settings file of the assets (Settings/Store.json, a shader, the sounds, a
// template…): one JSON object, its keys read in the file's order, a key nobody reads refused, and
// every error a ContentError that names the file and the place ("Settings/Physics.json:
// /gravity: 'gravity' must be [x, y, z]"). A malformed text says only near which byte it broke
// and never what it read there, nor does any error quote a value: a settings file may hold keys
// that are secrets.
//
//   SettingsFile file(text, "Settings/Store.json");
//   file.Keys(file.root(), "", {"anotherGameUrl"}, [&](const std::string& key, const Json& v) {
//     if (!v.is_string()) file.Fail("/" + key, "'" + key + "' must be a text");
//     url = v.get<std::string>();
//   });

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

class SettingsFile {
 public:
  using Json = nlohmann::json;

  // Parses `text`, which must be one JSON object; `where` names the file in every error and
  // `whatItIs` the object in the error when it is none ("the settings must be a JSON object").
  SettingsFile(std::string_view text, std::string where, std::string_view whatItIs = "the settings");
  // The file of `resourcePath` + ".json" under the asset folders, named "resourcePath.json" in
  // its errors; nullopt when no folder has it.
  static std::optional<SettingsFile> Find(std::string_view resourcePath,
                                          std::string_view whatItIs = "the settings");

  const Json& root() const { return root_; }
  const std::string& where() const { return where_; }

  // Throws "where: place: what" ("where: what" when `place` is empty).
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const;
  // Goes through the keys of `object` (found at `place`) in the file's order: a key of `known`
  // is handed to `read`, any other key is refused, the error listing the known ones. "comment"
  // is a key like any other: a file that allows one lists it. Without `read` it only checks.
  void Keys(const Json& object, const std::string& place, std::initializer_list<std::string_view> known,
            const std::function<void(const std::string& key, const Json& value)>& read = {}) const;

 private:
  Json root_;
  std::string where_;
};

}  // namespace sp
