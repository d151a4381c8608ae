#pragma once
// Runs a shell command of the test's own (never outside input) and keeps what it printed on
// its standard output (add " 2>&1" for its errors too) and its exit code.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace sp::test {

struct CommandRun {
  int exitCode = -1;  // -1 when it could not start or did not exit by itself
  std::string output;
};

inline CommandRun RunCommand(const std::string& cmd) {
  CommandRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return run;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) run.output += buf.data();
  const int status = pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs the game built beside the tests (SP_GAME_EXE) with `args` (the test's own), after `env` ("VAR=value
// ..."), its errors in the output too.
inline CommandRun RunGame(const std::string& args, const std::string& env = "") {
  return RunCommand(env + " '" SP_GAME_EXE "' " + args + " 2>&1");
}

}  // namespace sp::test
