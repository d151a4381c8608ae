#pragma once
// The program around the game: it reads the command line, sets the platform up, validates the
// content, loads the main scene and runs frames until the game quits or --frames is reached.
// Exit codes: 0 normal, 2 bad arguments, 3 content error; each error is one line on stderr. A
// content error caught in a frame (the frame goes on) still ends the run with 3, and an output
// file (--log, --record, a screenshot) that could not be written during it with 2.
//
// Index of this room:
//   Runner.*          this program: the command line applied, the rooms started, the frames run
//   CommandLine.*     the command line parsed, and its usage
//   FrameDriver.*, FrameDriver_web.cpp  who drives the frames: a loop, or the browser's page
//   Sandbox.*         a world apart for simulations that leave the game as it was
//   ProcessCopies.*, ProcessCopies_web.cpp  copies of the process for work that starts from
//                     its present state (the look-ahead's launches side by side)

#include <functional>

namespace sp {
class Scene;
}

namespace sp::Runner {

// What the game adds once the main scene is loaded, before the first frame: the program's own
// objects that no scene file holds. `autoplayLevels` asks for the built-in player: −1 none, 0 one
// that plays on, N one that quits after N levels and tells what it does. A ContentError it
// throws stops the start as broken content does.
using StartHook = std::function<void(Scene& scene, int autoplayLevels)>;

// Without a start hook, --autoplay is refused as a content error (this build has no player).
int Main(int argc, char** argv, const StartHook& startGame = {});

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitContentError = 3;

}  // namespace sp::Runner
