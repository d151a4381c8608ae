/*
 * Keeps the one current culture and does the text work that needs only its facts: putting its
 * symbols into numbers, writing fixed-width dates and scanning typed ones. The Culture getters and
 * number forms read through CurrentCultureFacts, which has the culture set from the environment on
 * first use. The scan takes a text apart into numbers and known words, then deals the numbers out
 * by date order. It leaves most range checks to ScannedDateTime::On, so a scanned result is not
 * yet a valid date.
 */
#include "platform/text/CultureFacts.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace sp {

namespace {

// A static inside the function is built on first call, so other static initializers can already
// use it.
std::unique_ptr<CultureFacts>& Current() {
  static std::unique_ptr<CultureFacts> facts;
  return facts;
}

// The width is a minimum: 7 at width 2 gives "07", while a longer number is kept whole.
std::string Pad(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

}  // namespace

// Replacing the facts destroys the old ones, so a reference from CurrentCultureFacts must not be
// held across a change of culture.
void SetCurrentCultureFacts(std::unique_ptr<CultureFacts> facts) { Current() = std::move(facts); }

const CultureFacts& CurrentCultureFacts() {
  if (!Current()) Culture::SetFromEnvironment();
  return *Current();
}

bool IsInvariantCultureTag(std::string_view tag) {
  return tag.empty() || tag == "invariant" || tag == "C" || tag == "POSIX";
}

std::string Culture::Name() { return CurrentCultureFacts().name; }
std::string Culture::DecimalSeparator() { return CurrentCultureFacts().decimal; }
std::string Culture::GroupSeparator() { return CurrentCultureFacts().group; }
std::string Culture::MinusSign() { return CurrentCultureFacts().minus; }
std::string Culture::DateSeparator() { return CurrentCultureFacts().dateSep; }
std::string Culture::TimeSeparator() { return CurrentCultureFacts().timeSep; }
Culture::DateOrder Culture::ShortDateOrder() { return CurrentCultureFacts().order; }
std::string Culture::CalendarType() { return CurrentCultureFacts().calendar; }

std::string Culture::FormatInteger(int64_t value) {
  std::string s = std::to_string(value);
  // Swapping the sign in the text avoids negating the value, which would overflow for the smallest
  // int64_t.
  if (value < 0) s = CurrentCultureFacts().minus + s.substr(1);
  return s;
}

std::string Culture::FormatGeneral(double value) {
  const CultureFacts& f = CurrentCultureFacts();
  if (std::isnan(value)) return f.nan;
  if (std::isinf(value)) return value > 0 ? f.infinity : f.minus + f.infinity;
  char buf[48];
  // Seven significant digits: 1234567.8 gives "1234568", and 12345678 gives "1.234568e+07", whose
  // 'e' is raised below.
  std::snprintf(buf, sizeof buf, "%.7g", value);
  std::string text = buf;
  // Negative zero loses its sign here.
  if (text == "-0") return "0";
  // The C form is the invariant one; swap in the culture's symbols.
  std::string out;
  // The minus of an exponent is swapped as well as the leading one.
  for (char c : text) {
    if (c == '.')
      out += f.decimal;
    else if (c == '-')
      out += f.minus;
    else if (c == 'e')
      out += 'E';
    else
      out += c;
  }
  return out;
}

std::string SortableDateTime(const CultureFacts& facts, CalendarDate date, const DateTime& time) {
  return Pad(date.year, 4) + facts.dateSep + Pad(date.month, 2) + facts.dateSep + Pad(date.day, 2) + " " +
         Pad(time.hour, 2) + facts.timeSep + Pad(time.minute, 2) + facts.timeSep + Pad(time.second, 2);
}

std::string InvariantGeneralDateTime(const DateTime& value) {
  return Pad(value.month, 2) + "/" + Pad(value.day, 2) + "/" + Pad(value.year, 4) + " " + Pad(value.hour, 2) +
         ":" + Pad(value.minute, 2) + ":" + Pad(value.second, 2);
}

// DateTime::Make does the range checks, so month 13 or hour 25 gets through the scan and ends here
// as none.
std::optional<DateTime> ScannedDateTime::On(CalendarDate gregorian) const {
  return DateTime::Make(gregorian.year, gregorian.month, gregorian.day, hour, minute, second);
}

std::optional<ScannedDateTime> ScanDateTime(const CultureFacts& facts, std::string_view reading) {
  struct Number {
    int value;
    // Kept beside the value because leading zeros count: "0024" is a four-digit year, "24" a
    // two-digit one.
    int digits;
  };
  std::vector<Number> numbers;
  std::optional<bool> pm;
  std::optional<int> namedMonth;

  size_t i = 0;
  const size_t n = reading.size();
  auto isDigit = [&](size_t at) { return reading[at] >= '0' && reading[at] <= '9'; };
  while (i < n) {
    if (isDigit(i)) {
      int value = 0, digits = 0;
      while (i < n && isDigit(i)) {
        // Nine digits always fit an int; a longer run is refused before it can overflow.
        if (++digits > 9) return std::nullopt;
        value = value * 10 + (reading[i] - '0');
        ++i;
      }
      numbers.push_back({value, digits});
    } else if (reading[i] != ' ') {
      // A word also ends at a digit, so "5pm" splits into 5 and "pm" without a space.
      size_t start = i;
      while (i < n && reading[i] != ' ' && !isDigit(i)) ++i;
      const std::string_view word = reading.substr(start, i - start);
      bool known = false;
      // The first list that knows the word wins, so the culture's own words go before the Latin
      // "am" and "pm".
      if (word == "t") known = true;  // the ISO date-time separator
      for (const auto& w : facts.generalWords)
        if (!known && word == w) known = true;
      for (const auto& w : facts.am)
        if (!known && word == w) pm = false, known = true;
      if (!known && word == "am") pm = false, known = true;
      for (const auto& w : facts.pm)
        if (!known && word == w) pm = true, known = true;
      if (!known && word == "pm") pm = true, known = true;
      for (int m = 0; m < 12 && !known; ++m)
        for (const auto& w : facts.monthNames[m])
          if (!known && word == w) namedMonth = m + 1, known = true;
      if (!known) return std::nullopt;
    } else {
      ++i;
    }
  }

  ScannedDateTime out{};
  size_t next = 0;
  if (namedMonth) {
    if (numbers.size() < 2) return std::nullopt;
    // In a year-first culture "24 march 5" is year 24, day 5, but "5 march 2024" has its long
    // number second and is read day first.
    const bool yearFirst =
        numbers[0].digits >= 3 || (facts.order == Culture::DateOrder::YearMonthDay && numbers[1].digits < 3);
    const Number& y = yearFirst ? numbers[0] : numbers[1];
    out.date = {y.value, *namedMonth, (yearFirst ? numbers[1] : numbers[0]).value};
    out.yearDigits = y.digits;
    next = 2;
  } else {
    if (numbers.size() < 3) return std::nullopt;
    const Number *y, *m, *d;
    const Culture::DateOrder order = numbers[0].digits >= 3 ? Culture::DateOrder::YearMonthDay : facts.order;
    switch (order) {
      case Culture::DateOrder::YearMonthDay:
        y = &numbers[0], m = &numbers[1], d = &numbers[2];
        break;
      case Culture::DateOrder::DayMonthYear:
        d = &numbers[0], m = &numbers[1], y = &numbers[2];
        break;
      default:
        m = &numbers[0], d = &numbers[1], y = &numbers[2];
        break;
    }
    out.date = {y->value, m->value, d->value};
    out.yearDigits = y->digits;
    next = 3;
  }

  // Cannot wrap, since both branches above made sure of the numbers they used. A lone number after
  // the date is refused.
  const size_t timeCount = numbers.size() - next;
  // h:m, h:m:s, or h:m:s with a fraction of a second that is dropped.
  if (timeCount == 1 || timeCount > 4) return std::nullopt;
  // With no time given, the zeroed fields stay at midnight.
  if (timeCount >= 2) out.hour = numbers[next].value, out.minute = numbers[next + 1].value;
  if (timeCount >= 3) out.second = numbers[next + 2].value;
  // On the 12-hour clock 12 counts as 0: 12 am gives 0, 12 pm gives 12, 3 pm gives 15. A marker
  // without a time, or with hour 13, is refused.
  if (pm) {
    if (timeCount == 0 || out.hour < 1 || out.hour > 12) return std::nullopt;
    out.hour = (out.hour % 12) + (*pm ? 12 : 0);
  }
  return out;
}

}  // namespace sp
