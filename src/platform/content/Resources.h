#pragma once
// Resource paths ("Object/Wall") name files under the asset folders: the folder given with
// --assets first, then the built-in assets. A path never leaves its folder: "..", absolute
// paths and backslashes are refused with a ContentError.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sp::Resources {

// The folders searched, in order. The built-in assets folder is always searched last.
void SetSearchPath(std::vector<std::string> folders);
const std::vector<std::string>& SearchPath();
std::string BuiltinFolder();

// Throws ContentError when `path` is not a plain relative resource path.
void CheckPath(std::string_view path);
// The file of `path` + `extension` in the first folder that has it; nullopt when none has it.
// Something at that name that is not a regular file (a folder, a FIFO, a dangling link) raises a
// ContentError naming it, rather than letting a later folder's file stand in for it.
std::optional<std::string> Find(std::string_view path, std::string_view extension);
// The whole file as text; a missing file raises a ContentError naming the resource.
std::string ReadText(std::string_view path, std::string_view extension);

}  // namespace sp::Resources
