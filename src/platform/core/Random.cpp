/*
 * Passes every call to one shared RandomSource, so each draw moves the sequence on for all
 * callers.
 */
#include "platform/core/Random.h"

#include "platform/core/RandomSource.h"

namespace sp::Random {

namespace {
RandomSource& Source() {
  // Built on first use, so it is ready even for draws during static initialisation.
  static RandomSource source;
  return source;
}
}  // namespace

void Seed(uint64_t seed) { Source().Seed(seed); }
float Value() { return Source().Value(); }
float Range(float min, float max) { return Source().Range(min, max); }
int Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
std::string SaveState() { return Source().SaveState(); }
void RestoreState(const std::string& state) { Source().RestoreState(state); }

}  // namespace sp::Random
