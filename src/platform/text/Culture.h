#pragma once
// The app's number and date culture: how numbers and dates become text and are read back.
// One culture is current for the whole app; it starts from the environment (LC_ALL, then
// LANG; "C", "POSIX" or nothing give the invariant culture) and --culture or Set change it.
// ICU's default locale follows it. Digits are always ASCII 0-9 in the texts written here,
// whatever the culture's own digits.
// Main thread only.
//
// Index of this room:
//   Culture.*, Culture_web.cpp  this culture: numbers and dates to text and back (ICU, or the browser)
//   CultureFacts.*    what is known of the culture without a library
//   BrowserLocale.h, BrowserLocale_web.cpp  the browser's language preference
//   DateTime.*        calendar dates and times
//   TextFile.*        UTF-8 text files
//   Utf8.h            code points written as UTF-8

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"

namespace sp {

class Culture {
 public:
  // Which of day, month and year comes first in the culture's short date.
  enum class DateOrder { YearMonthDay, DayMonthYear, MonthDayYear };

  // Makes the culture named by a BCP 47 tag ("de-DE", "fr-FR", "ja-JP"; "_" is taken for
  // "-") current. An empty tag or "invariant" gives the invariant culture. Returns false,
  // leaving the current culture as it was, for a tag that is not well formed or whose
  // language ICU does not know.
  static bool Set(std::string_view tag);
  static bool IsKnownTag(std::string_view tag);
  // Sets the culture from LC_ALL, then LANG ("de_DE.UTF-8@euro" gives de-DE).
  static void SetFromEnvironment();
  // The current culture's tag ("de-DE"), or "" for the invariant culture.
  static std::string Name();

  // Culture symbols, as UTF-8 texts.
  static std::string DecimalSeparator();
  static std::string GroupSeparator();
  static std::string MinusSign();
  // The separator between the fields of the culture's short date ("." for de-DE, "/" for
  // en-US) and between hours and minutes of its short time (":" mostly, "." for fi-FI).
  static std::string DateSeparator();
  static std::string TimeSeparator();
  static DateOrder ShortDateOrder();
  // The culture's calendar ("gregorian", "buddhist" for th-TH, ...).
  static std::string CalendarType();

  // "N0": group separators, no decimals (1500 → "1,500" en-US, "1.500" de-DE).
  static std::string FormatN0(int64_t value);
  // The general form of an integer: its digits, with the culture's minus sign when negative.
  static std::string FormatInteger(int64_t value);
  // The general form of a float: the shortest text of up to 7 significant digits, with the
  // culture's decimal separator (0.99 → "0,99" de-DE); exponent form "1.5E+07" for large or
  // tiny magnitudes, as the invariant log form does.
  static std::string FormatGeneral(double value);
  // "F2": two fixed decimals, no group separators, halves rounded away from zero.
  static std::string FormatF2(double value);
  // Reads a number as the culture writes it (group separators allowed, surrounding
  // whitespace ignored); none when the whole text is not a number.
  static std::optional<double> ParseFloat(std::string_view text);

  // The pattern "yyyy/MM/dd HH:mm:ss" where "/" is the date separator and ":" the time
  // separator, year, month and day counted in the culture's calendar, hours 00..23, ASCII
  // digits. No zone and no fraction of a second.
  static std::string FormatSortableDateTime(const DateTime& value);
  // The culture's general date-and-time form for display (short date, time with seconds).
  static std::string FormatGeneralDateTime(const DateTime& value);
  // A lenient reader of dates and times: numbers in the culture's date order (or year first
  // when the first number has three digits or more), any separators between them, optional
  // time with seconds, the culture's AM/PM markers and month names. It reads what
  // FormatSortableDateTime and FormatGeneralDateTime wrote under the same culture. The
  // result has no zone and whole seconds; none when the text is no date.
  static std::optional<DateTime> ParseDateTime(std::string_view text);
};

}  // namespace sp
