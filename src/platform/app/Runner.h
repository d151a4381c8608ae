#pragma once
// The program around the game: it reads the command line, sets the platform up, validates the
// content, loads the main scene and runs frames until the game quits or --frames is reached.
// Exit codes: 0 normal, 2 bad arguments, 3 content error; each error is one line on stderr. A
// content error caught in a frame (the frame goes on) still ends the run with 3, and an output
// file (--log, --record, a screenshot) that could not be written during it with 2.

namespace sp::Runner {

int Main(int argc, char** argv);

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitContentError = 3;

}  // namespace sp::Runner
