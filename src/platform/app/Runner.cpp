#include "platform/app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/Screen.h"
#include "platform/app/StoreSettings.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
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
  if (!o.dataDir.empty()) {
    std::string why;
    if (!PrefsStore::PrepareDataDir(o.dataDir, why))
      return Fail(kExitBadArguments, "cannot use the data folder '" + o.dataDir + "': " + why);
  }
  const std::string dataDir = o.dataDir.empty() ? Prefs::DefaultDataDir() : o.dataDir;
  Prefs::Open(dataDir);
  App::SetSystemCallsEnabled(!o.headless);
  Physics::SetDebugDraw(o.debugPhysics);
  ServiceSetup::Install(App::Platform(), dataDir);
  return -1;
}

// Frames until --frames is reached, the game quits or the window is closed. Headless frames
// last the fixed --dt; a window's frames last what they took (paced by the frame pacer),
// capped so that a stall does not turn into one huge step.
void RunFrames(Scene& scene, const Options& o, bool headless) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  float dt = static_cast<float>(o.dt);
  for (int64_t frame = 0; !o.frames || frame < *o.frames; ++frame) {
    if (!Graphics::PumpEvents()) break;
    if (!headless) {
      auto now = Clock::now();
      dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, 0.1f);
      last = now;
      if (frame == 0) dt = 1.0f / 30;
    }
    FrameLoop::RunFrame(scene, dt);
    if (App::QuitRequested()) break;
  }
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

  bool headless = o.headless;
  std::string error;
  if (!Graphics::Start({.headless = headless,
                        .width = o.screen ? o.screen->width : 540,
                        .height = o.screen ? o.screen->height : 960},
                       error)) {
    // No display here: say so, and play on without one rather than stop.
    std::fprintf(stderr, "slingparty: no display (%s); running headless\n", error.c_str());
    headless = true;
    Screen::SetSize(1080, 1920);
    Graphics::Start({.headless = true}, error);
  }
  if (!InputSystem::Start({o.inputFile, o.recordFile}, error)) {
    Graphics::Stop();
    return Fail(kExitBadArguments, error);
  }
  for (const auto& shot : o.screenshots) Graphics::ScreenshotAt(shot.file, static_cast<uint64_t>(shot.frame));

  int code = kExitOk;
  {
    Scene scene;
    try {
      Physics::LoadSettings();     // layer names and the collision matrix, before anything is built
      Content::ValidateAll();
      ServiceSettings::Current();  // a broken settings file stops the start, as broken content does
      StoreSettings::Current();
      scene.LoadScene(kMainScene);
    } catch (const ContentError& e) {
      code = Fail(kExitContentError, e.what());
    }
    if (code == kExitOk) RunFrames(scene, o, headless);
    ServiceSetup::Uninstall();  // the house ads' objects go while their scene is still here
  }
  InputSystem::Stop();
  Graphics::Stop();
  Prefs::Flush();
  return code;
}

}  // namespace sp::Runner
