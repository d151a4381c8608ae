#pragma once
// The game's layer names, from assets/Settings/Layers.json ({"layers": {"6": "Stage", …}}): read
// once, the first time the layer table (scene/Layers.h) is asked for a name, so that every
// reader of a layer (templates, the collision matrix, the game's code) sees the same table.

#include <string>
#include <utility>
#include <vector>

#include "platform/content/SettingsFile.h"

namespace sp {

// Reads a "layers" object at `place` of `file`, numbers 0 to 31 to names, into `out`.
void ReadLayerNames(const SettingsFile& file, const SettingsFile::Json& layers, const std::string& place,
                    std::vector<std::pair<int, std::string>>& out);

}  // namespace sp
