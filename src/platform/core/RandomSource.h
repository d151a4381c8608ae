#pragma once
// A seedable uniform random source that gives the same numbers for a seed on every build. The
// bits come from std::mt19937_64, which the C++ standard defines bit for bit; the step from bits
// to numbers is ours, because the standard distributions are not defined that way and the
// standard libraries differ (a seed would play another game in the browser build than on the
// desktop). Integers are Lemire's multiply-shift with rejection, unbiased, and the same numbers
// the desktop's library gave before, so a recorded game or figure made then still holds.

#include <cstdint>
#include <random>
#include <string>

namespace sp {

class RandomSource {
 public:
  static constexpr uint64_t kDefaultSeed = 0x5eed5eedULL;

  explicit RandomSource(uint64_t seed = kDefaultSeed) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }

  // 64 uniform random bits.
  uint64_t Bits() { return engine_(); }
  // Uniform in [0, 1], both ends reached.
  float Value();
  // Uniform in [0, 1): 1 is never drawn, so "below a chance of 1" always holds.
  float Fraction();
  // Uniform in [min, max] for floats.
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform in [0, n) for n > 0, without bias; 0 for n = 0.
  uint64_t Below(uint64_t n);

  // The whole state as bytes, to put a sequence back exactly where it was (in the same build); a
  // state of another size is ignored.
  std::string SaveState() const;
  void RestoreState(const std::string& state);

 private:
  std::mt19937_64 engine_;
};

namespace RandomMath {
// The 128-bit product of two 64-bit numbers as its high and low halves (no 128-bit type needed).
struct Product {
  uint64_t high, low;
};
Product Multiply(uint64_t a, uint64_t b);
}  // namespace RandomMath

}  // namespace sp
