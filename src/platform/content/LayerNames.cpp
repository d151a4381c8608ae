/*
 * Reads the optional layer settings file into number and name pairs and defines them in the layer
 * table, through a loader registered at start-up.
 */
#include "platform/content/LayerNames.h"

#include "platform/scene/Layers.h"

namespace sp {

namespace {

constexpr const char* kLayerFile = "Settings/Layers";

void LoadLayerNames() {
  const std::optional<SettingsFile> file = SettingsFile::Find(kLayerFile, "the layer names");
  if (!file) return;
  // Gathered first and defined after the whole file has passed, so an error in a late entry leaves
  // no half-filled table.
  std::vector<std::pair<int, std::string>> names;
  file->Keys(file->root(), "", {"comment", "layers"},
             [&](const std::string& key, const SettingsFile::Json& v) {
               if (key == "layers") ReadLayerNames(*file, v, "/layers", names);
             });
  for (const auto& [index, name] : names) Layers::Define(index, name);
}

[[maybe_unused]] const bool kInstalled = [] {
  Layers::SetLoader(LoadLayerNames);
  return true;
}();

}  // namespace

void ReadLayerNames(const SettingsFile& file, const SettingsFile::Json& layers, const std::string& place,
                    std::vector<std::pair<int, std::string>>& out) {
  if (!layers.is_object()) file.Fail(place, "'layers' maps layer numbers to names");
  for (auto l = layers.begin(); l != layers.end(); ++l) {
    int index = -1;
    try {
      size_t used = 0;
      // `used` catches trailing text: "6x" converts to 6 with one character used out of two, and
      // is refused. A key with no number, or one too large for int, throws and ends as -1 too.
      index = std::stoi(l.key(), &used);
      if (used != l.key().size()) index = -1;
    } catch (const std::exception&) {
      index = -1;
    }
    if (index < 0 || index >= Layers::kCount)
      file.Fail(place, "'" + l.key() + "' is not a layer number 0 to 31");
    if (!l.value().is_string() || l.value().get<std::string>().empty())
      file.Fail(place + "/" + l.key(), "a layer name must be a text");
    out.push_back({index, l.value().get<std::string>()});
  }
}

}  // namespace sp
