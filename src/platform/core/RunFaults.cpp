/*
 * Counts content and output faults separately and logs each through Log::Error, which writes even
 * while the log is off; counts last until Reset.
 */
#include "platform/core/RunFaults.h"

#include "platform/core/Log.h"

namespace sp::RunFaults {

namespace {
int gContent = 0;
int gOutput = 0;
}  // namespace

void Content(std::string_view line) {
  ++gContent;
  Log::Error(line);
}

void Output(std::string_view line) {
  ++gOutput;
  Log::Error(line);
}

int ContentCount() { return gContent; }
int OutputCount() { return gOutput; }

void Reset() { gContent = gOutput = 0; }

}  // namespace sp::RunFaults
