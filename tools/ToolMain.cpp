// slingparty-tool: the authoring and QA commands of the game, one sub-command each.
//   slingparty-tool <command> [arguments]
//   slingparty-tool help
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "ToolCommand.h"

namespace sp::tool {

namespace {
// Built on the first call, so commands registering from static initialisers in other source files
// find a live vector whatever order those files initialise in.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

bool RegisterCommand(Command command) {
  Registry().push_back(std::move(command));
  // The result only gives SP_TOOL_COMMAND's static bool an initialiser, which makes the
  // registration run at start-up.
  return true;
}

const std::vector<Command>& Commands() { return Registry(); }

void Fail(std::string_view message) { std::cerr << "slingparty-tool: " << message << std::endl; }

}  // namespace sp::tool

int main(int argc, char** argv) {
  using namespace sp::tool;
  if (argc < 2) {
    Fail("no command given (try 'slingparty-tool help')");
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "help" || name == "--help" || name == "-h") {
    std::printf("usage: slingparty-tool <command> [arguments]\ncommands:\n");
    for (const Command& c : Commands()) std::printf("  %s %s\n", c.name.c_str(), c.usage.c_str());
    return kExitOk;
  }
  // Skips the program and command names; with argc 2 the range is empty, so the command gets no
  // arguments.
  std::vector<std::string> args(argv + 2, argv + argc);
  // If two commands share a name, the first registered runs.
  for (const Command& c : Commands())
    if (c.name == name) return c.run(args);
  Fail("unknown command '" + name + "' (try 'slingparty-tool help')");
  return kExitUsage;
}
