/*
 * Checks which fields DateTime::Make accepts, the conversion to and from Unix seconds, and the
 * reading of the current time. The conversion cases dereference what Make returns without testing
 * it, so they rely on the valid dates being accepted. Equality takes no account of the kind, so
 * the conversions are compared by their fields alone.
 */
#include <gtest/gtest.h>

#include "../../support/Printers.h"
#include "platform/text/DateTime.h"

namespace sp {
namespace {

TEST(DateTime, MakeRejectsFieldsOutOfRange) {
  struct Case {
    int y, mo, d, h, mi, s;
    bool ok;
  };
  const Case cases[] = {
      {2024, 2, 29, 0, 0, 0, true},    {2023, 2, 29, 0, 0, 0, false}, {1900, 2, 29, 0, 0, 0, false},
      {2000, 2, 29, 0, 0, 0, true},    {2026, 4, 31, 0, 0, 0, false}, {2026, 12, 31, 23, 59, 59, true},
      {2026, 12, 31, 24, 0, 0, false}, {2026, 0, 1, 0, 0, 0, false},  {0, 1, 1, 0, 0, 0, false},
      {9999, 12, 31, 0, 0, 0, true},   {2026, 1, 1, 0, 60, 0, false}, {2026, 1, 1, 0, 0, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateTime::Make(c.y, c.mo, c.d, c.h, c.mi, c.s).has_value(), c.ok)
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
}

TEST(DateTime, UnixSecondsBothWays) {
  struct Case {
    int64_t seconds;
    DateTime t;
  };
  // 951782400 is 11016 days of 86400 seconds and lands on a leap day. -1 must step back into the
  // day before the epoch, not round towards zero, and the last row does not fit in 32 bits.
  const Case cases[] = {
      {0, *DateTime::Make(1970, 1, 1)},
      {951782400, *DateTime::Make(2000, 2, 29)},
      {1797973509, *DateTime::Make(2026, 12, 22, 21, 5, 9)},
      {-1, *DateTime::Make(1969, 12, 31, 23, 59, 59)},
      {253402300799, *DateTime::Make(9999, 12, 31, 23, 59, 59)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.ToUnixSeconds(), c.seconds);
    EXPECT_EQ(DateTime::FromUnixSeconds(c.seconds), c.t) << c.seconds;
  }
}

TEST(DateTime, UtcNowIsUtcAndComparesWithoutItsKind) {
  DateTime now = DateTime::UtcNow();
  EXPECT_EQ(now.kind, DateTimeKind::Utc);
  EXPECT_TRUE(
      DateTime::Make(now.year, now.month, now.day, now.hour, now.minute, now.second, now.microsecond));
  DateTime copy = now;
  copy.kind = DateTimeKind::Unspecified;
  EXPECT_EQ(copy, now);
  EXPECT_EQ(now.WithoutFraction().microsecond, 0);
}

}  // namespace
}  // namespace sp
