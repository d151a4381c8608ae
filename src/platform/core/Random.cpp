#include "platform/core/Random.h"

#include <random>
#include <sstream>

namespace sp::Random {

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0x5eed5eedULL);
  return engine;
}
}  // namespace

void Seed(uint64_t seed) { Engine().seed(seed); }

float Value() {
  // 24 random bits over 2^24 − 1 reach both 0 and 1 exactly.
  uint64_t bits = Engine()() >> 40;
  return static_cast<float>(bits) / 16777215.0f;
}

float Range(float min, float max) { return min + (max - min) * Value(); }

int Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
  return dist(Engine());
}

std::string SaveState() {
  std::ostringstream out;
  out << Engine();
  return out.str();
}

void RestoreState(const std::string& state) {
  std::istringstream in(state);
  in >> Engine();
}

}  // namespace sp::Random
