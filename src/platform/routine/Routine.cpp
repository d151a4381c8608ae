/*
 * Steps a coroutine by hand and tells whether a scheduled one still runs.
 */
#include "platform/routine/Routine.h"

#include "platform/routine/Scheduler.h"

namespace sp {

bool Routine::MoveNext() {
  if (!handle_ || handle_.done()) return false;
  handle_.resume();
  // The exchange empties the promise, so an error is raised once.
  if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
  return !handle_.done();
}

bool RoutineHandle::Running() const {
  auto e = entry_.lock();
  return e && !e->finished;
}

}  // namespace sp
