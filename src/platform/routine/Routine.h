#pragma once
// Routines: C++20 coroutines that the scheduler advances once per frame.
//
//   Routine Blink(Image* image) {
//     co_yield WaitForSeconds(0.5f);   // half a second of scaled time
//     co_yield NextFrame;              // one frame
//     co_yield StartRoutine(Fade());   // until another routine has ended
//   }
//
// Calling a routine function only records its arguments; nothing runs until the routine is
// stepped. A component's StartRoutine runs the first step at once and hands the routine to the
// scheduler of its scene. A caller may also step a Routine by hand with MoveNext(), which ignores
// the wait it yields (the side-by-side runner of the toolkit does that).

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace sp {

namespace detail {
struct RoutineEntry;
}

// A weak handle to a routine that runs under the scheduler. It outlives the routine safely.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> entry) : entry_(std::move(entry)) {}
  // True while the routine has neither ended nor been stopped.
  bool Running() const;
  explicit operator bool() const { return Running(); }
  bool operator==(const RoutineHandle& o) const { return entry_.lock() == o.entry_.lock(); }
  std::shared_ptr<detail::RoutineEntry> Lock() const { return entry_.lock(); }

 private:
  std::weak_ptr<detail::RoutineEntry> entry_;
};

// What a routine waits for after a step.
struct Wait {
  enum class Kind { NextFrame, Seconds, Routine };
  Kind kind = Kind::NextFrame;
  float seconds = 0;      // Kind::Seconds, scaled seconds
  RoutineHandle routine;  // Kind::Routine
};

struct NextFrameTag {};
inline constexpr NextFrameTag NextFrame{};
inline Wait WaitForSeconds(float seconds) { return Wait{Wait::Kind::Seconds, seconds, {}}; }

class Routine {
 public:
  struct promise_type {
    Wait current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(NextFrameTag) noexcept {
      current = Wait{};
      return {};
    }
    std::suspend_always yield_value(Wait w) noexcept {
      current = std::move(w);
      return {};
    }
    std::suspend_always yield_value(RoutineHandle h) noexcept {
      current = Wait{Wait::Kind::Routine, 0, std::move(h)};
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  // Runs one step. Returns true when the routine yielded (it has more steps), false when it has
  // ended, now or before: an ended routine answers every further step with false and does
  // nothing. An error raised inside the step is raised again here, after the routine has ended.
  bool MoveNext();
  bool Done() const { return !handle_ || handle_.done(); }
  // The wait requested by the last step.
  const Wait& Current() const { return handle_.promise().current; }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace sp
