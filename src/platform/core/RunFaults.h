#pragma once
// Faults that a run rides out but its exit code must still tell: a content error caught at the
// boundary of a callback or a routine (the frame goes on without it), and an output file of the
// run (--log, --record, a screenshot) that could not be written. Each is written as one error
// line when it happens and counted; the runner turns the counts into its exit code at the end.
// Main thread only.

#include <string>
#include <string_view>

namespace sp::RunFaults {

// Counts one content error and writes `line` as an error, once: the same line again (the same
// error at the same place, a callback that fails every frame) is counted, not written.
void Content(std::string_view line);
// Writes `line` as an error and counts one failed output file.
void Output(std::string_view line);

// Opens an output file of the run for writing, truncated and readable by the user only: a file
// descriptor, or −1 with the reason in `why`. Only a regular file or a device (/dev/null, a
// terminal) is taken; a FIFO, which would wait for a reader or block once full, a socket or a
// folder is refused ("is not a regular file") without waiting.
int OpenOutputFile(const std::string& path, std::string& why);

int ContentCount();
int OutputCount();
// Forgets the counts (tests that run several games in one process).
void Reset();

}  // namespace sp::RunFaults
