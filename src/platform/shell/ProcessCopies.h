#pragma once
// Copies of this process, for work that must start from exactly the state the process is in now
// (a look-ahead that tries many moves from one position): each copy runs one task from the moment
// it is made and hands back bytes, and the process itself goes on untouched. A copy shares no
// memory with the process, so what a task does (a physics world stepped on, objects made and
// destroyed, the clock and the random sequence advanced) stays in the copy.
//
// Only where the platform can copy a running process and this one has a single thread: a copy gets
// none of the other threads, and could find their locks held. Elsewhere Available() is false and
// the caller does the work itself.
//
//   if (ProcessCopies::Available())
//     ProcessCopies::Run(n, 4, [&](int i) { return Try(i); },
//                        [&](int i, const std::string& bytes) { return Keep(i, bytes); });

#include <functional>
#include <string>

namespace sp::ProcessCopies {

bool Available();

// Runs task(i) for i = 0 .. count-1, each in a copy made when its turn comes (so it sees what the
// earlier take() calls changed), at most `parallel` at once, and hands every result to take(i, ...)
// in the order of i. take returns false to stop there: the copies still at work are ended.
// Returns how many results were handed over: fewer than count when take stopped, when a copy could
// not be made or when one failed (a task that throws or a copy that crashes); what is left is the
// caller's.
int Run(int count, int parallel, const std::function<std::string(int)>& task,
        const std::function<bool(int, const std::string&)>& take);

}  // namespace sp::ProcessCopies
