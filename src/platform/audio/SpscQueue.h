#pragma once
// A fixed ring of commands from one producer thread to one consumer thread, without locks: the
// game thread pushes, the audio callback pops. Neither side ever waits or allocates; a push into
// a full ring fails at once and the caller drops what it wanted to say.
//
// Capacity must be a power of two. T must be trivially copyable (it is copied into and out of
// the ring). Exactly one thread may call Push and exactly one (another, or the same) Pop.

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace sp {

template <typename T, size_t Capacity>
class SpscQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "the capacity must be a power of two");
  static_assert(std::is_trivially_copyable_v<T>, "commands are copied through the ring");
  static_assert(std::atomic<size_t>::is_always_lock_free, "the ring must not hide a lock");

 public:
  // Producer only. False when the ring is full; nothing is written then.
  bool Push(const T& value) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    slots_[tail & kMask] = value;
    tail_.store(tail + 1, std::memory_order_release);  // publishes the slot written above
    return true;
  }

  // Consumer only. False when the ring is empty.
  bool Pop(T& out) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    out = slots_[head & kMask];
    head_.store(head + 1, std::memory_order_release);  // hands the slot back to the producer
    return true;
  }

  // How many are waiting; exact only when neither side is running.
  size_t Size() const {
    return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire);
  }
  static constexpr size_t capacity() { return Capacity; }

 private:
  static constexpr size_t kMask = Capacity - 1;
  // Apart, so that the two threads do not fight over one cache line.
  alignas(64) std::atomic<size_t> head_{0};  // next slot to read, counted for ever
  alignas(64) std::atomic<size_t> tail_{0};  // next slot to write
  alignas(64) std::array<T, Capacity> slots_{};
};

}  // namespace sp
