// slingparty-tool keywords export FILE [--scene PATH]
// slingparty-tool keywords import FILE [--scene PATH]
//
// Loads a scene and runs the keyword table's authoring tools over its text converters: export
// writes a skeleton table (the byte-order mark, the header and one row per converter key) to
// FILE; import reads FILE back and reports which converter keys it lacks and which of its keys
// no converter uses. Import writes nothing.
//
// The scene is the main one, "Scene/Main" under the assets, unless --scene names another by its
// resource path ("Scene/Test"). A resource path cannot leave the asset folders; FILE is the one
// path the command opens as given.

#include <iostream>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "input_text/LocalizeSetting.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Scene.h"

namespace sp::tool {
namespace {

constexpr const char* kMainScene = "Scene/Main";

std::string Joined(const std::vector<std::string>& keys) {
  std::string s;
  for (const std::string& k : keys) (s += s.empty() ? "" : ", ") += k;
  return s;
}

int RunKeywords(const std::vector<std::string>& args) {
  std::string action, file, scenePath;
  bool sceneGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--scene") {
      if (i + 1 >= args.size()) {
        Fail("--scene needs a scene resource path, such as Scene/Main");
        return kExitUsage;
      }
      scenePath = args[++i];
      sceneGiven = true;
    } else if (action.empty()) {
      action = args[i];
    } else if (file.empty()) {
      file = args[i];
    } else {
      Fail("keywords: unexpected argument '" + args[i] + "'");
      return kExitUsage;
    }
  }
  if (action != "export" && action != "import") {
    Fail("keywords: say export or import (keywords export|import FILE [--scene PATH])");
    return kExitUsage;
  }
  if (file.empty()) {
    Fail("keywords " + action + ": no FILE given");
    return kExitUsage;
  }

  if (sceneGiven) {
    if (scenePath.ends_with(".json")) scenePath.resize(scenePath.size() - 5);
    try {
      Resources::CheckPath(scenePath);
    } catch (const ContentError& e) {
      Fail(std::string("--scene: ") + e.what());
      return kExitUsage;
    }
    if (!Resources::Find(scenePath, ".json")) {
      Fail("--scene: no scene '" + scenePath + "' under the asset folders");
      return kExitContent;
    }
  } else {
    if (!Resources::Find(kMainScene, ".json")) {
      Fail("no main scene yet (assets/Scene/Main.json); give one with --scene PATH");
      return kExitContent;
    }
    scenePath = kMainScene;
  }

  try {
    Scene scene;
    scene.LoadScene(scenePath);
    if (action == "export") {
      LocalizeSetting::ExportText(file);
      std::cout << "wrote the keyword table " << file << " from " << scenePath << std::endl;
      return kExitOk;
    }
    LocalizeSetting::ImportReport report = LocalizeSetting::ImportText(file);
    std::cout << "read " << report.rowCount << " rows from " << file << std::endl;
    if (report.missingKeys.empty() && report.unusedKeys.empty()) {
      std::cout << "every converter key of " << scenePath << " has a row, and every row is used" << std::endl;
    } else {
      if (!report.missingKeys.empty())
        std::cout << "converter keys the file lacks: " << Joined(report.missingKeys) << std::endl;
      if (!report.unusedKeys.empty())
        std::cout << "keys no converter uses: " << Joined(report.unusedKeys) << std::endl;
    }
    return kExitOk;
  } catch (const LocalizeSetting::FileError& e) {
    Fail(e.what());
    return kExitFailed;
  } catch (const ContentError& e) {
    Fail(e.what());
    return kExitContent;
  }
}

}  // namespace

SP_TOOL_COMMAND(keywords, "export|import FILE [--scene PATH]", RunKeywords);

}  // namespace sp::tool
