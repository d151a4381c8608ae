#pragma once
// A calendar date and time of day in the proleptic Gregorian calendar, without a zone.
// The kind only says where a value came from (the UTC clock, or a text that carried no zone);
// comparisons look at the fields alone.

#include <cstdint>
#include <optional>

namespace sp {

enum class DateTimeKind { Unspecified, Utc };

struct DateTime {
  int year = 1;   // 1..9999
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int microsecond = 0;  // 0..999999; texts never carry it
  DateTimeKind kind = DateTimeKind::Unspecified;

  // The current UTC time, to the microsecond.
  static DateTime UtcNow();

  // A value from its fields, or none when a field is out of range (February 30th, hour 24).
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0, int microsecond = 0,
                                      DateTimeKind kind = DateTimeKind::Unspecified);

  // Seconds since 1970-01-01 00:00:00 when the fields are read as UTC (the fraction dropped),
  // and back again. FromUnixSeconds gives a Utc value.
  int64_t ToUnixSeconds() const;
  static DateTime FromUnixSeconds(int64_t seconds, int microsecond = 0);

  // The same value with the fraction of a second dropped.
  DateTime WithoutFraction() const;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  friend bool operator==(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.microsecond == b.microsecond;
  }
};

}  // namespace sp
