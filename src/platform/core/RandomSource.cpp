#include "platform/core/RandomSource.h"

#include <cstring>
#include <type_traits>

namespace sp {

namespace RandomMath {
Product Multiply(uint64_t a, uint64_t b) {
  const uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
  const uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow,
                 highHigh = aHigh * bHigh;
  // The middle column: each term below 2^32, so their sum cannot overflow.
  const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xffffffffu)};
}
}  // namespace RandomMath

float RandomSource::Value() {
  // 24 random bits over 2^24 − 1 reach both 0 and 1 exactly.
  const uint64_t bits = Bits() >> 40;
  return static_cast<float>(bits) / 16777215.0f;
}

float RandomSource::Fraction() {
  const uint64_t bits = Bits() >> 40;
  return static_cast<float>(bits) * 0x1p-24f;
}

uint64_t RandomSource::Below(uint64_t n) {
  if (n == 0) return 0;
  // The high half of bits × n is uniform in [0, n) once the few low halves that would favour
  // some results are drawn again: those below 2^64 mod n.
  RandomMath::Product p = RandomMath::Multiply(Bits(), n);
  if (p.low < n) {
    const uint64_t threshold = (0 - n) % n;  // 2^64 mod n
    while (p.low < threshold) p = RandomMath::Multiply(Bits(), n);
  }
  return p.high;
}

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

// The engine's own bytes: writing it out as text and reading it back (the standard's form) cost
// more than the rest of a look-ahead's sandbox put together.
static_assert(std::is_trivially_copyable_v<std::mt19937_64>);

std::string RandomSource::SaveState() const {
  std::string out(sizeof engine_, '\0');
  std::memcpy(out.data(), &engine_, sizeof engine_);
  return out;
}

void RandomSource::RestoreState(const std::string& state) {
  if (state.size() == sizeof engine_) std::memcpy(&engine_, state.data(), sizeof engine_);
}

}  // namespace sp
