/*
 * Maps relative resource paths to files in an ordered list of folders and reads them whole. A
 * path's form is checked before any folder is touched, and the first folder with the file wins.
 */
#include "platform/content/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/ContentError.h"

#ifndef SP_BUILTIN_ASSETS
// Used when the build does not define the folder itself; being relative, it depends on the working
// directory.
#define SP_BUILTIN_ASSETS "assets"
#endif

namespace sp::Resources {

namespace {
std::vector<std::string>& Folders() {
  static std::vector<std::string> folders{SP_BUILTIN_ASSETS};
  return folders;
}
}  // namespace

std::string BuiltinFolder() { return SP_BUILTIN_ASSETS; }

// Replaces the earlier list. The built-in folder is added here, so callers leave it out; an empty
// list searches it alone.
void SetSearchPath(std::vector<std::string> folders) {
  folders.push_back(BuiltinFolder());
  Folders() = std::move(folders);
}

const std::vector<std::string>& SearchPath() { return Folders(); }

void CheckPath(std::string_view path) {
  auto refuse = [&](const char* why) {
    throw ContentError("resource path '" + std::string(path) + "' " + why);
  };
  // Comes first because front() on an empty view is undefined.
  if (path.empty()) refuse("is empty");
  if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos)
    refuse("must be relative to the asset folder");
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "Object/" the second pass starts at 7,
  // the length, and finds an empty part.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == ".." || part == ".") refuse("leaves its folder");
    if (part.empty()) refuse("has an empty part");
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
}

std::optional<std::string> Find(std::string_view path, std::string_view extension) {
  CheckPath(path);
  for (const auto& folder : Folders()) {
    // The extension is appended, not substituted, so a dot in the last part of the path is kept.
    std::filesystem::path p = std::filesystem::path(folder) / (std::string(path) + std::string(extension));
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
    // Something stands at the name but is no file to read (a folder, a FIFO, a dangling link):
    // refused rather than passed over for the built-in file, which would play in its place unseen.
    if (const auto kind = std::filesystem::symlink_status(p, ec).type();
        kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::none)
      throw ContentError(p.string() + ": is not a regular file");
  }
  return std::nullopt;
}

std::string ReadText(std::string_view path, std::string_view extension) {
  auto file = Find(path, extension);
  if (!file) throw ContentError("missing resource '" + std::string(path) + "'");
  // Binary mode keeps the bytes as they stand in the file, line ends included.
  std::ifstream in(*file, std::ios::binary);
  if (!in) throw ContentError("cannot read '" + *file + "'");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace sp::Resources
