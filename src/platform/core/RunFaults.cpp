#include "platform/core/RunFaults.h"

#include <set>
#include <string>

#include "platform/core/Log.h"

namespace sp::RunFaults {

namespace {
int gContent = 0;
int gOutput = 0;
// The content errors already written: a callback that fails every frame (a trigger callback that
// looks up an object nobody made) would otherwise fill the screen with one line.
std::set<std::string, std::less<>> gSeen;
}  // namespace

void Content(std::string_view line) {
  ++gContent;
  if (gSeen.find(line) != gSeen.end()) return;
  gSeen.emplace(line);
  Log::Error(line);
}

void Output(std::string_view line) {
  ++gOutput;
  Log::Error(line);
}

int ContentCount() { return gContent; }
int OutputCount() { return gOutput; }

void Reset() {
  gContent = gOutput = 0;
  gSeen.clear();
}

}  // namespace sp::RunFaults
