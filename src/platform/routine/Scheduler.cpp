/*
 * Runs routines from their first step to their end. Start steps a routine at once, and StepAll
 * later advances those whose wait is over, both through Advance, which records the next wait or
 * finishes the routine and wakes its waiters. Routine code may start or stop routines in the
 * middle of a step, so entries are only marked finished there; they leave the list once no step or
 * pass is under way.
 */
#include "platform/routine/Scheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/RunFaults.h"
#include "platform/core/Time.h"

namespace sp {

Scheduler::~Scheduler() { StopEverything(); }

// The routine may end within this first step, in which case the returned handle already reports
// that it is not running.
RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  auto e = std::make_shared<detail::RoutineEntry>();
  e->routine = std::move(routine);
  e->owner = owner;
  entries_.push_back(e);
  Advance(e);
  return RoutineHandle(e);
}

// An exception caught here leaves `more` false, so the failed routine is finished like one that
// ended and its waiters go on.
void Scheduler::Advance(const std::shared_ptr<detail::RoutineEntry>& e) {
  for (;;) {
    if (e->finished) return;
    bool more = false;
    e->running = true;
    ++depth_;
    try {
      more = e->routine.MoveNext();
    } catch (const ContentError& err) {
      RunFaults::Content(std::string("content error in a routine: ") + err.what());
    } catch (const std::exception& err) {
      Log::Error(std::string("error in a routine: ") + err.what());
    }
    --depth_;
    e->running = false;
    e->lastStepFrame = Time::FrameCount();
    // `finished` can be set already when the routine was stopped during its own step. Finish could
    // not free the frame then, so it is called again now that `running` is false.
    if (!more || e->finished) {
      Finish(e);
      ResumeWaitersOf(e.get());
      return;
    }
    e->wait = e->routine.Current();
    if (e->wait.kind == Wait::Kind::Seconds) {
      e->resumeAt = Time::GetTime() + e->wait.seconds;
    } else if (e->wait.kind == Wait::Kind::Routine && !e->wait.routine.Running()) {
      continue;  // waiting for a routine that has already ended: go on at once
    }
    return;
  }
}

void Scheduler::Finish(const std::shared_ptr<detail::RoutineEntry>& e) {
  // Waiters of a routine stopped from outside go on at the next pass of the routine phase.
  e->finished = true;
  // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is left
  // for Advance to free after the step.
  if (!e->running) e->routine = Routine();  // free the frame; it is not executing
}

void Scheduler::ResumeWaitersOf(const detail::RoutineEntry* ended) {
  // Routines waiting for this one go on in the same frame, in start order.
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The shared pointer is copied because Advance may start routines, and the growing vector
    // would invalidate a reference into it.
    auto w = entries_[i];
    if (w->finished || w->running || w->wait.kind != Wait::Kind::Routine) continue;
    if (w->wait.routine.Lock().get() != ended) continue;
    Advance(w);
  }
}

void Scheduler::Stop(const RoutineHandle& handle) {
  auto e = handle.Lock();
  if (!e || e->finished) return;
  Finish(e);
}

void Scheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto e = entries_[i];
    if (e->owner == owner && !e->finished) Finish(e);
  }
}

void Scheduler::StopEverything() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto e = entries_[i];
    if (!e->finished) {
      e->finished = true;
      if (!e->running) e->routine = Routine();
    }
  }
  // Inside a step or a pass the list is still being walked, so the finished entries stay until
  // Collect.
  if (depth_ == 0 && !stepping_) entries_.clear();
}

void Scheduler::StepAll() {
  const uint64_t frame = Time::FrameCount();
  const double now = Time::GetTime();
  // Routines started during this loop have had their first step and wait for the next frame.
  const size_t count = entries_.size();
  stepping_ = true;
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    auto e = entries_[i];
    // The frame check keeps a routine to one turn here per frame, for instance when an ended
    // routine has already woken it in this pass.
    if (e->finished || e->running || e->lastStepFrame == frame) continue;
    switch (e->wait.kind) {
      case Wait::Kind::NextFrame:
        break;
      case Wait::Kind::Seconds:
        // The small slack absorbs rounding: a 0.5 second wait begun at 10.0 is due at 10.5 and
        // also goes on at 10.4999995.
        if (now < e->resumeAt - 1e-6) continue;
        break;
      case Wait::Kind::Routine:
        if (e->wait.routine.Running()) continue;
        break;
    }
    Advance(e);
  }
  stepping_ = false;
  Collect();
}

void Scheduler::Collect() {
  // Erasing shifts the entries, which would upset the index loops of a pass or step in progress.
  if (depth_ != 0 || stepping_) return;
  for (auto& e : entries_)
    if (e->finished && e->routine.Valid() && !e->running) e->routine = Routine();
  std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

size_t Scheduler::RunningCount() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; });
}

}  // namespace sp
