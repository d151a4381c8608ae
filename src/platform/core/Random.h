#pragma once
// The one seedable uniform random source of the game (--seed seeds it). A seed gives the same
// numbers on every build, the browser's included (see RandomSource).

#include <cstdint>
#include <string>

namespace sp::Random {

void Seed(uint64_t seed);
// Uniform in [0, 1].
float Value();
// Uniform in [min, max] for floats.
float Range(float min, float max);
// Uniform integer in [min, maxExclusive); min when the range is empty.
int Range(int min, int maxExclusive);

// The generator's whole state as bytes, so that a simulation run beside the game (Sandbox) can
// draw numbers and then put the game's sequence back exactly where it was.
std::string SaveState();
void RestoreState(const std::string& state);

}  // namespace sp::Random
