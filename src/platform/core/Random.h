#pragma once
// The one seedable uniform random source of the game (--seed seeds it).

#include <cstdint>

namespace sp::Random {

void Seed(uint64_t seed);
// Uniform in [0, 1].
float Value();
// Uniform in [min, max] for floats.
float Range(float min, float max);
// Uniform integer in [min, maxExclusive); min when the range is empty.
int Range(int min, int maxExclusive);

}  // namespace sp::Random
