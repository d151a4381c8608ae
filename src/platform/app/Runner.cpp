#include "platform/app/Runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceSetup.h"
#include "platform/text/Culture.h"

namespace sp::Runner {

namespace {

constexpr const char* kMainScene = "Scene/Main";

int Fail(int code, const std::string& line) {
  std::fprintf(stderr, "slingparty: %s\n", line.c_str());
  return code;
}

// Applies the options that set the platform up. Returns an exit code, or −1 to go on.
int Configure(const Options& o) {
  if (!o.logFile.empty()) {
    if (!Log::OpenFile(o.logFile)) return Fail(kExitBadArguments, "cannot write the log file '" + o.logFile + "'");
    Log::ForceOn();
  }
  Random::Seed(o.seed ? *o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (o.platform) App::SetPlatform(*o.platform);
  if (o.language) App::SetLanguage(*o.language);
  if (o.culture) {
    if (!Culture::Set(*o.culture)) return Fail(kExitBadArguments, "unknown culture '" + *o.culture + "'");
  } else {
    Culture::SetFromEnvironment();
  }
  if (o.screen)
    Screen::SetSize(o.screen->width, o.screen->height);
  else if (o.headless)
    Screen::SetSize(1080, 1920);
  if (!o.assetsDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.assetsDir, ec))
      return Fail(kExitBadArguments, "the assets folder '" + o.assetsDir + "' does not exist");
    Resources::SetSearchPath({o.assetsDir});
  }
  const std::string dataDir = o.dataDir.empty() ? Prefs::DefaultDataDir() : o.dataDir;
  Prefs::Open(dataDir);
  App::SetSystemCallsEnabled(!o.headless);
  Physics::SetDebugDraw(o.debugPhysics);
  ServiceSetup::Install(App::Platform(), dataDir);
  return -1;
}

}  // namespace

int Main(int argc, char** argv) {
  CommandLine::Result parsed = CommandLine::Parse(argc, argv);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());  // already names the program
    return kExitBadArguments;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return kExitOk;
  }
  if (int code = Configure(o); code >= 0) return code;

  Scene scene;
  try {
    Content::ValidateAll();
    ServiceSettings::Current();  // a broken settings file stops the start, as broken content does
    Physics::LoadSettings();     // layer names and the collision matrix, before anything is built
    scene.LoadScene(kMainScene);
  } catch (const ContentError& e) {
    return Fail(kExitContentError, e.what());
  }

  const float dt = static_cast<float>(o.dt);
  for (int64_t frame = 0; !o.frames || frame < *o.frames; ++frame) {
    FrameLoop::RunFrame(scene, dt);
    if (App::QuitRequested()) break;
  }
  ServiceSetup::Uninstall();  // the house ads' objects go while their scene is still here
  Prefs::Flush();
  return kExitOk;
}

}  // namespace sp::Runner
