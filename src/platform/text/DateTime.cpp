/*
 * Converts between calendar fields and seconds since 1970-01-01 by way of a day count, with
 * DaysFromCivil and CivilFromDays as inverses. Make is the checked way to build a value; the
 * conversions trust the fields they get. Microseconds stay outside the count of seconds and are
 * carried separately.
 */
#include "platform/text/DateTime.h"

#include <chrono>

namespace sp {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), after H. Hinnant's
// well-known algorithm; valid far beyond the years 1..9999 that we use.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era 4 gives 584388 and doe is 135080; less 719468 that makes day 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days, so the last day of a leap year does not spill into the
  // next.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the civil year they were moved out of.
  year = static_cast<int>(y + (month <= 2));
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the table index in range; a bad month has 0 days.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                       int microsecond, DateTimeKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  // The month is known to be good by now. 2024-02-29 passes, 2023-02-29 does not.
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (microsecond < 0 || microsecond > 999999) return std::nullopt;
  return DateTime{year, month, day, hour, minute, second, microsecond, kind};
}

// The microsecond is left out, so a round trip must hand it to FromUnixSeconds again.
int64_t DateTime::ToUnixSeconds() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, int microsecond) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1 with
  // 86399 seconds, 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  t.microsecond = microsecond;
  t.kind = DateTimeKind::Utc;
  return t;
}

DateTime DateTime::UtcNow() {
  using namespace std::chrono;
  const int64_t us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  int64_t s = us / 1000000;
  int64_t frac = us % 1000000;
  // The same borrow for the fraction, which FromUnixSeconds stores as given.
  if (frac < 0) {
    frac += 1000000;
    --s;
  }
  return FromUnixSeconds(s, static_cast<int>(frac));
}

DateTime DateTime::WithoutFraction() const {
  DateTime t = *this;
  t.microsecond = 0;
  return t;
}

}  // namespace sp
