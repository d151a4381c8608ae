#pragma once
// What the culture room knows of the current culture that takes no library to use: its
// symbols, its date order and separators, and the words its lenient date reader takes. Each
// platform's Culture source fills these facts from its own library (ICU on the desktop, the
// browser's Intl on the web) and hands them out; the parts of Culture that work from the facts
// alone (the symbols, the general number forms, the sortable date, the date reader's scan) are
// written once, in CultureFacts.cpp, for both. Engine-internal: game code uses Culture.h.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"

namespace sp {

struct CultureFacts {
  virtual ~CultureFacts() = default;  // a platform keeps its library's objects beside the facts

  std::string name;  // the culture's tag, "" for the invariant culture
  std::string decimal = ".", group = ",", minus = "-", nan = "NaN", infinity = "Infinity";
  std::string dateSep = "/", timeSep = ":";
  Culture::DateOrder order = Culture::DateOrder::MonthDayYear;  // the invariant culture's
  std::string calendar = "gregorian";                           // ICU's name of the calendar
  // The words the date reader takes, in reading form (see ScanDateTime): the culture's AM and PM
  // markers (the Latin "am" and "pm" are taken in every culture besides), the names of months
  // 1..12, and words the general form carries that are no date ("klo" before a Finnish time).
  std::vector<std::string> am, pm;
  std::vector<std::vector<std::string>> monthNames{12};
  std::vector<std::string> generalWords;
};

// The current culture: made by the platform's Culture::Set, which hands it over here; asked for
// before any is set, it is made from the environment (Culture::SetFromEnvironment).
void SetCurrentCultureFacts(std::unique_ptr<CultureFacts> facts);
const CultureFacts& CurrentCultureFacts();

// Whether a tag names the invariant culture: "", "invariant", "C" or "POSIX".
bool IsInvariantCultureTag(std::string_view tag);

// A day as a calendar counts it: the culture's own calendar, or the Gregorian one.
struct CalendarDate {
  int year, month, day;
};

// "yyyy/MM/dd HH:mm:ss" with the culture's date and time separators, the date as given (in the
// culture's calendar) and the time of day from `time`.
std::string SortableDateTime(const CultureFacts& facts, CalendarDate date, const DateTime& time);
// The invariant culture's general form: month first, four-digit year, 24-hour clock.
std::string InvariantGeneralDateTime(const DateTime& value);

// A year of two digits (or one) falls in the hundred years from this one: 50 is 1950, 49 is 2049.
// Fixed, so that the same text is the same date in whatever year it is read, on both builds.
inline constexpr int kTwoDigitYearStart = 1950;

// A date and time as the lenient reader found it, its year not yet placed: a year of one or two
// digits still wants its century, and the date is counted in the culture's calendar.
struct ScannedDateTime {
  CalendarDate date;
  int yearDigits;
  int hour, minute, second;

  // The value on the given Gregorian day at the time read; none when a field is out of range.
  std::optional<DateTime> On(CalendarDate gregorian) const;
};

// The lenient reader over a text in reading form: digits of any script as ASCII digits, each
// word (a run of letters) in the platform's case-folded comparison form, every other
// character a space. Numbers come in the culture's date order (year first when the first has
// three digits or more), then h:m, h:m:s or h:m:s with a fraction that is dropped; the culture's
// AM/PM markers and month names may stand among them, and "t" (the ISO date-time separator).
// None when a word is unknown or the numbers make no date and time.
std::optional<ScannedDateTime> ScanDateTime(const CultureFacts& facts, std::string_view reading);

}  // namespace sp
