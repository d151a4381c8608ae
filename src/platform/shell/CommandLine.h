#pragma once
// The command line of the slingparty executable. A bad argument gives one clear line of
// error text; the caller prints it on stderr and exits with code 2.
//
//   --headless            no window and no GPU; fixed frame time
//   --dt SECONDS          frame time in headless mode (default 1/30), above 0 and at most 1
//   --frames N            stop after N frames, exit 0
//   --seed N              seed every random source (an unsigned 64-bit number)
//   --input FILE          replay pointer and key events
//   --autoplay            a built-in player plays the game on its own
//   --record FILE         write the pointer and key events of the run to FILE, in the input format
//   --assets DIR          resource paths are looked up in DIR first, then in the built-in assets
//   --data-dir DIR        where prefs.json and analytics.jsonl live
//   --log FILE            switch the engine log on and write every line to FILE
//   --platform NAME       android | ios | desktop | web
//   --language NAME       device language: japanese, english, chinese-simplified, korean, ...
//   --culture TAG         number and date culture: en-US, de-DE, fr-FR, ja-JP, ...
//   --screen WxH          screen size in pixels (headless default 1080x1920)
//   --screenshot FILE@N   write frame N (from 1; at most --frames) as PNG; may be given more than once
//   --debug-physics       draw the colliders over the scene
//   --mute                no sound and no music in this run (the player's stored switches are left alone)
//   --no-fast-forward     draw every frame, also where the game asks to fast-forward
//   --audio-out FILE      write the whole run's mix to FILE as WAV (48 kHz, 16-bit stereo)
//   --audio-log FILE      write a line to FILE for every sound started
//   --help                print the usage and exit 0
// A value may also follow its option after "=" (--dt=0.02).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/App.h"

namespace sp {

struct Options {
  struct ScreenSize {
    int width = 0;  // pixels
    int height = 0;
  };
  struct Screenshot {
    std::string file;
    int64_t frame = 0;  // the frame to write, counted as --frames counts them
  };

  bool headless = false;
  double dt = 1.0 / 30;  // seconds per frame in headless mode
  std::optional<int64_t> frames;
  std::optional<uint64_t> seed;
  std::string inputFile;  // empty: none
  bool autoplay = false;
  std::string recordFile;
  std::string assetsDir;
  std::string dataDir;  // empty: the platform's per-user data folder
  std::string logFile;
  std::optional<RuntimePlatform> platform;  // none: the real one
  std::optional<SystemLanguage> language;   // none: the device's
  std::optional<std::string> culture;       // none: from the environment
  std::optional<ScreenSize> screen;
  std::vector<Screenshot> screenshots;
  bool debugPhysics = false;
  bool mute = false;
  bool noFastForward = false;  // every frame drawn, whatever Time::FramesPerDraw asks
  std::string audioOutFile;    // empty: none
  std::string audioLogFile;    // empty: none
  bool help = false;
};

class CommandLine {
 public:
  struct Result {
    Options options;
    std::string error;  // empty when the arguments were good
    bool Ok() const { return error.empty(); }
  };

  // Reads the arguments that follow the program's name.
  static Result Parse(const std::vector<std::string>& args);
  static Result Parse(int argc, const char* const* argv);

  // The usage text printed for --help.
  static std::string Usage();

  static constexpr int kBadArgumentsExitCode = 2;
};

}  // namespace sp
