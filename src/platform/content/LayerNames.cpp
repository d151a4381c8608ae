// The game's layer names, from assets/Settings/Layers.json: read once, the first time the layer
// table is asked for a name, so that every reader of a layer (templates, the collision matrix,
// the game's code) sees the same table.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Layers.h"

namespace sp {

namespace {

constexpr const char* kLayerFile = "Settings/Layers";

[[noreturn]] void Fail(const std::string& where, const std::string& place, const std::string& what) {
  throw ContentError(where + ": " + (place.empty() ? "" : place + ": ") + what);
}

void LoadLayerNames() {
  if (!Resources::Find(kLayerFile, ".json")) return;
  const std::string where = std::string(kLayerFile) + ".json";
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(Resources::ReadText(kLayerFile, ".json"));
  } catch (const nlohmann::json::exception& e) {
    Fail(where, "", std::string("malformed JSON: ") + e.what());
  }
  if (!j.is_object()) Fail(where, "", "the layer names are one JSON object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "comment") continue;
    if (it.key() != "layers") Fail(where, "/" + it.key(), "unknown key '" + it.key() + "'");
    if (!it->is_object()) Fail(where, "/layers", "'layers' maps layer numbers to names");
    for (auto l = it->begin(); l != it->end(); ++l) {
      int index = -1;
      try {
        size_t used = 0;
        index = std::stoi(l.key(), &used);
        if (used != l.key().size()) index = -1;
      } catch (const std::exception&) {
        index = -1;
      }
      if (index < 0 || index >= Layers::kCount)
        Fail(where, "/layers", "'" + l.key() + "' is not a layer number 0 to 31");
      if (!l->is_string() || l->get<std::string>().empty())
        Fail(where, "/layers/" + l.key(), "a layer name must be a text");
      Layers::Define(index, l->get<std::string>());
    }
  }
}

[[maybe_unused]] const bool kInstalled = [] {
  Layers::SetLoader(LoadLayerNames);
  return true;
}();

}  // namespace
}  // namespace sp
