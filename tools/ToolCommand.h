#pragma once
// The sub-commands of slingparty-tool. Each lives in its own file under tools/ and registers
// itself at start-up:   SP_TOOL_COMMAND(keywords, "keywords export|import FILE [--scene PATH]", RunKeywords);
// Exit codes follow the game's: 0 done, 1 the work failed (a file could not be written, a bad
// table), 2 bad arguments, 3 content error. Every failure is one clear line on stderr.

#include <string>
#include <string_view>
#include <vector>

namespace sp::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitContent = 3;

// Runs the command with the arguments after its name.
using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
  std::string name;
  std::string usage;  // the arguments after the name, for the usage text
  CommandFn run = nullptr;
};

bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

// Writes "slingparty-tool: <message>" to stderr.
void Fail(std::string_view message);

}  // namespace sp::tool

#define SP_TOOL_COMMAND(Name, Usage, Fn) \
  [[maybe_unused]] static const bool sp_tool_command_##Name = ::sp::tool::RegisterCommand({#Name, Usage, Fn})
