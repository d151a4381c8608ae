#pragma once
// The scheduler of a scene: it owns every routine started on a component and steps each once per
// frame, after the per-frame callbacks, honouring its wait. A routine ends when it returns, when
// it is stopped, or when its component's object is destroyed or deactivated.
//
// Safe points: a routine may stop itself or destroy the object it runs on. Its coroutine frame is
// then only marked; it is freed after the step that is executing has returned.
//
// Index of this room:
//   Scheduler.*       this scheduler: the routines of a scene, stepped once a frame
//   Routine.*         the coroutine type and what a routine may wait for

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace sp {

class Component;

namespace detail {
struct RoutineEntry {
  Routine routine;
  Component* owner = nullptr;  // valid while !finished: the scene stops routines before freeing
  Wait wait;
  double resumeAt = 0;         // Wait::Kind::Seconds: the game time to go on at
  uint64_t lastStepFrame = 0;  // a routine is stepped at most once per frame by the loop
  bool running = false;        // its step is executing now
  bool finished = false;       // ended or stopped; freed at the next safe point
};
}  // namespace detail

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs the first step now and keeps the routine if it has more.
  RoutineHandle Start(Component* owner, Routine routine);
  // Ends a routine; safe from inside that routine.
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  void StopEverything();

  // One frame of the routine phase.
  void StepAll();

  size_t RunningCount() const;

 private:
  void Advance(const std::shared_ptr<detail::RoutineEntry>& e);
  void Finish(const std::shared_ptr<detail::RoutineEntry>& e);
  void ResumeWaitersOf(const detail::RoutineEntry* ended);
  void Collect();

  std::vector<std::shared_ptr<detail::RoutineEntry>> entries_;
  int depth_ = 0;          // steps executing now; the entry list is compacted only at depth 0
  bool stepping_ = false;  // inside StepAll's pass over the entry list
};

}  // namespace sp
