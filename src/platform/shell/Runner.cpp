#include "platform/shell/Runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/app/StoreSettings.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RunFaults.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiPass.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/DataDirLock.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceSetup.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/FrameBatch.h"
#include "platform/shell/FrameDriver.h"
#include "platform/text/Culture.h"
#include "platform/ui/UIPass.h"

namespace sp::Runner {

namespace {

constexpr const char* kMainScene = "Scene/Main";
uint64_t gSeed = 0;  // the run's seed, which the audio's own random source starts from too

int Fail(int code, const std::string& line) {
  std::fprintf(stderr, "slingparty: %s\n", line.c_str());
  return code;
}

// Applies the options that set the platform up, taking the data folder's lock for the run.
// Returns an exit code, or −1 to go on.
int Configure(const Options& o, DataDirLock& dataLock) {
  if (!o.logFile.empty()) {
    if (std::string why; !Log::OpenFile(o.logFile, &why))
      return Fail(kExitBadArguments, "cannot write the log file '" + o.logFile + "': " + why);
    Log::ForceOn();
  } else {
    // A log that the game's settings switch on goes where a developer who started the game
    // looks: its standard error. --log sends every line to its file instead, once.
    Log::SetEchoToStderr(true);
  }
  gSeed =
      o.seed ? *o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(gSeed);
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
      return Fail(kExitBadArguments,
                  "the assets folder '" + o.assetsDir + "' " +
                      (std::filesystem::exists(o.assetsDir, ec) ? "is not a folder" : "does not exist"));
    Resources::SetSearchPath({o.assetsDir});
  }
  for (const auto& shot : o.screenshots) {
    // Found out now rather than at frame N, as for --record and --log.
    std::filesystem::path folder = std::filesystem::path(shot.file).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0)
      return Fail(kExitBadArguments, "cannot write the screenshot '" + shot.file + "'");
  }
  if (!o.dataDir.empty()) {
    std::string why;
    if (!PrefsStore::PrepareDataDir(o.dataDir, why))
      return Fail(kExitBadArguments, "cannot use the data folder '" + o.dataDir + "': " + why);
  }
  if (std::string why; !Audio::OpenFiles(o.audioOutFile, o.audioLogFile, why))
    return Fail(kExitBadArguments, why);
  const std::string dataDir = o.dataDir.empty() ? Prefs::DefaultDataDir() : o.dataDir;
  if (std::string why; !dataLock.Acquire(dataDir, why)) return Fail(kExitBadArguments, why);
  Prefs::Open(dataDir);
  App::SetSystemCallsEnabled(!o.headless);
  Physics::SetDebugDraw(o.debugPhysics);
  ServiceSetup::Install(App::Platform(), dataDir);
  return -1;
}

// Runs the frames of `scene` until --frames is reached, the game quits or the window is closed,
// then `finish`. Headless frames last the fixed --dt; a window's frames last what they took
// (paced by the frame pacer), capped so that a stall does not turn into one huge step. A
// replayed or recorded input file and a requested screenshot also run on the fixed --dt, so
// that frame N is the same moment of the game however slowly the machine draws, and a recorded
// game replays exactly (the scene paces a window at 30 frames a second, the default --dt, so it
// still plays in real time). In the browser this returns before the first frame; `scene` and
// `finish` must outlive it. A turn of the driver fast-forwards while the game asks for it
// (FrameBatch); headless runs draw nothing and never do: one game frame a turn.
void RunFrames(Scene& scene, const Options& o, bool headless, std::function<void()> finish) {
  if (o.frames && *o.frames <= 0) return finish();
  const bool fixedFrames =
      headless || !o.inputFile.empty() || !o.recordFile.empty() || !o.screenshots.empty();
  FrameBatch::Settings settings;
  if (fixedFrames) settings.fixedDt = static_cast<float>(o.dt);
  settings.fastForward = !headless && !o.noFastForward;
  settings.frames = o.frames;
  FrameDriver::Run(
      [&scene, settings, count = int64_t{0}](float seconds) mutable {
        if (!Graphics::PumpEvents()) return false;
        return FrameBatch::Turn(scene, seconds, settings, count);
      },
      std::move(finish), headless);
}

// The exit code of a run that started well: what it rode out in its frames still counts.
int CodeAfterRun() {
  if (RunFaults::ContentCount() > 0) return kExitContentError;
  if (RunFaults::OutputCount() > 0)
    return kExitBadArguments;  // a file of the run: the log, a record, a screenshot, the audio
  return kExitOk;
}

}  // namespace

int Main(int argc, char** argv, const StartHook& startGame) {
  CommandLine::Result parsed = CommandLine::Parse(argc, argv);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());  // already names the program
    return kExitBadArguments;
  }
  // Kept for the whole run: in the browser the frames run after Main has returned.
  static Options o;
  o = parsed.options;
  if (o.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return kExitOk;
  }
  static DataDirLock dataLock;  // held for the whole run, which in the browser outlives Main
  if (int code = Configure(o, dataLock); code >= 0) return code;

  bool headless = o.headless;
  int autoplayLevels = -1;  // no built-in player
  if (o.autoplay) autoplayLevels = 0;
  std::string error;
  if (!Graphics::Start({.headless = headless,
                        .width = o.screen ? o.screen->width : 540,
                        .height = o.screen ? o.screen->height : 960,
                        // screenshots are drawn whether anyone sees the window or not
                        .needsDisplay = o.screenshots.empty()},
                       error)) {
    // No display here: say so, and play on without one rather than stop: one level played by the
    // built-in player, unless input was given to replay.
    const bool playAlone = !o.autoplay && o.inputFile.empty();
    std::fprintf(stderr, "slingparty: no display (%s); running headless%s\n", error.c_str(),
                 playAlone ? ", one level played on its own" : "");
    if (playAlone) autoplayLevels = 1;
    headless = true;
    Screen::SetSize(1080, 1920);
    Graphics::Start({.headless = true}, error);
  }
  // The UI and the overlay draw when a window (or an offscreen target) is drawing.
  UIPass::Install();
  GuiPass::Install();
  if (!InputSystem::Start({o.inputFile, o.recordFile}, error)) {
    GuiPass::Uninstall();
    UIPass::Uninstall();
    Graphics::Stop();
    return Fail(kExitBadArguments, error);
  }
  for (const auto& shot : o.screenshots) Graphics::ScreenshotAt(shot.file, static_cast<uint64_t>(shot.frame));

  static int code;
  code = kExitOk;
  static std::unique_ptr<Scene> scene;
  scene = std::make_unique<Scene>();
  try {
    Physics::LoadSettings();  // layer names and the collision matrix, before anything is built
    Content::ValidateAll();
    ServiceSettings::Current();  // a broken settings file stops the start, as broken content does
    StoreSettings::Current();
    // The sounds' recipes are checked here like the rest of the content (the sounds themselves are
    // made when first played, in a run that is heard); no output is no error.
    Audio::Start(
        {.device = !headless, .muted = o.mute, .seed = static_cast<unsigned>(gSeed ^ (gSeed >> 32))});
    scene->LoadScene(kMainScene);
    if (startGame)
      startGame(*scene, autoplayLevels);
    else if (autoplayLevels >= 0)
      throw ContentError("--autoplay: this build has no built-in player");
  } catch (const ContentError& e) {
    code = Fail(kExitContentError, e.what());
  }
  auto finish = [] {
    ServiceSetup::Uninstall();  // the house ads' objects go while their scene is still here
    scene.reset();
    Audio::Stop();  // completes the --audio-out file
    InputSystem::Stop();
    GuiPass::Uninstall();  // their GL objects go while the context is still current
    UIPass::Uninstall();
    Graphics::Stop();
    Prefs::Flush();
    // What the frames rode out still counts, and so does a file that could not be completed.
    if (code == kExitOk) code = CodeAfterRun();
  };
  if (code == kExitOk)
    RunFrames(*scene, o, headless, finish);
  else
    finish();
  return code;
}

}  // namespace sp::Runner
