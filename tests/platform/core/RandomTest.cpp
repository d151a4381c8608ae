// The random source: a seed must give the same numbers on every build (the desktop's standard
// library and the browser's differ in their distributions, so the mapping is our own).
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/RandomSource.h"

namespace sp {
namespace {

// Numbers written down from the desktop build, where the game's recorded inputs, screenshots and
// stage figures were made: every build must draw exactly these.
TEST(RandomSource, ASeedDrawsTheSameNumbersOnEveryBuild) {
  struct Case {
    uint64_t seed;
    std::vector<int> digits;        // Range(0, 10), twelve times
    std::vector<int> wide;          // then Range(-3, 1000), six times
    std::vector<int> whole;         // then Range(INT_MIN, INT_MAX), three times
    std::vector<float> values;      // then Value(), three times
    uint64_t belowHalfPlusOne = 0;  // then Below(2^63 + 1), where about half the draws are redrawn
  };
  const Case cases[] = {
      {5,
       {6, 0, 2, 6, 0, 0, 1, 6, 7, 2, 0, 5},
       {277, 924, 280, 297, 144, 441},
       {2005362305, 1481113441, -326357562},
       {0.787087023f, 0.0861145929f, 0.502313077f},
       6346979079523914943ull},
      {42,
       {7, 6, 7, 1, 9, 0, 5, 3, 2, 3, 0, 5},
       {684, 636, 826, 945, 752, 447},
       {-1946466219, -1870052301, 1063445034},
       {0.149318472f, 0.425254911f, 0.10004694f},
       1327372830753591394ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    RandomSource r(c.seed);
    for (int d : c.digits) EXPECT_EQ(r.Range(0, 10), d);
    for (int d : c.wide) EXPECT_EQ(r.Range(-3, 1000), d);
    for (int d : c.whole) EXPECT_EQ(r.Range(INT_MIN, INT_MAX), d);
    for (float v : c.values) EXPECT_EQ(r.Value(), v);
    EXPECT_EQ(r.Below((1ull << 63) + 1), c.belowHalfPlusOne);
  }
  // The game's own source is one of these.
  Random::Seed(5);
  for (int d : cases[0].digits) EXPECT_EQ(Random::Range(0, 10), d);
}

TEST(RandomSource, IntegersStayInTheirRange) {
  struct Case {
    int min, maxExclusive;
  };
  const Case cases[] = {{0, 1}, {-3, -1}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX}, {-1, 1}};
  RandomSource r(7);
  for (const Case& c : cases) {
    std::vector<int> seen(static_cast<size_t>(static_cast<int64_t>(c.maxExclusive) - c.min), 0);
    for (int i = 0; i < 200; ++i) {
      int v = r.Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
      ++seen[static_cast<size_t>(static_cast<int64_t>(v) - c.min)];
    }
    for (int n : seen) EXPECT_GT(n, 0) << "[" << c.min << ", " << c.maxExclusive << ") misses a value";
  }
  // An empty range gives its start and draws nothing.
  RandomSource a(9), b(9);
  EXPECT_EQ(a.Range(4, 4), 4);
  EXPECT_EQ(a.Range(4, -2), 4);
  EXPECT_EQ(a.Below(0), 0u);
  EXPECT_EQ(a.Bits(), b.Bits());
}

TEST(RandomSource, TheWideProductIsExact) {
  struct Case {
    uint64_t a, b, high, low;
  };
  constexpr uint64_t kMax = ~0ull;
  const Case cases[] = {
      {0, kMax, 0, 0},
      {1, kMax, 0, kMax},
      {kMax, kMax, kMax - 1, 1},
      {1ull << 32, 1ull << 32, 1, 0},
      {0xffffffffull, 0xffffffffull, 0, 0xfffffffe00000001ull},
      {0x123456789abcdef0ull, 0x0fedcba987654321ull, 0x0121fa00ad77d742ull, 0x2236d88fe5618cf0ull},
  };
  for (const Case& c : cases) {
    RandomMath::Product p = RandomMath::Multiply(c.a, c.b);
    EXPECT_EQ(p.high, c.high) << c.a << " × " << c.b;
    EXPECT_EQ(p.low, c.low) << c.a << " × " << c.b;
  }
}

}  // namespace
}  // namespace sp
