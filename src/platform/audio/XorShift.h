#pragma once
// Private to the audio room: xorshift32, the audio's own random numbers. Small, fast and the same
// on every build; drawing from it never moves the game's random sequence, so a replay sounds the
// same to the byte.

#include <cstdint>

namespace sp {

class XorShift {
 public:
  // A seed of 0 would stay 0 for ever: it stands for a fixed other one.
  explicit XorShift(uint32_t seed = kFallback) : state_(seed ? seed : kFallback) {}
  // Uniform in [-1, 1].
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777215.0f) - 1.0f;
  }

 private:
  static constexpr uint32_t kFallback = 0x9e3779b9u;
  uint32_t state_;
};

}  // namespace sp
