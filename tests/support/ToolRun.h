#pragma once
// Runs slingparty-tool as an author would, its output and errors caught in files of the test's
// temporary folder. The arguments are the test's own, never outside input; each is quoted for
// the shell.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"

namespace sp::test {

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

#ifdef SP_TOOL_EXE
inline ToolRun RunTool(const std::vector<std::string>& args, const TempDir& dir) {
  std::string cmd = "'" SP_TOOL_EXE "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
  cmd += " >'" + out + "' 2>'" + err + "'";
  ToolRun run;
  const int status = std::system(cmd.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}
#endif

}  // namespace sp::test
