// The culture room in the browser: the page's own Intl (ICU inside the browser) gives the
// culture's symbols, its date patterns and its formatted forms, through the small bridge in
// web/culture.js. Intl formats but does not read, so the lenient number and date readers are
// ours (the date reader's scan is the desktop's one, in CultureFacts.cpp); they take what the
// desktop's ICU takes. Grouped integers ("N0") are put together here from the culture's group
// sizes, so a four-digit number is grouped in every culture and browsers without Intl's
// "always" grouping give the same text.

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "platform/text/BrowserLocale.h"
#include "platform/text/Culture.h"
#include "platform/text/CultureFacts.h"
#include "platform/text/Utf8.h"

// web/culture.js. A function that gives text returns the length it needs (see there).
extern "C" {
int sp_culture_canonical_tag(const char* tag, char* buf, int size);
int sp_culture_describe(const char* tag, char* buf, int size);
int sp_culture_format_f2(const char* tag, double value, char* buf, int size);
int sp_culture_format_general(const char* tag, double ms, char* buf, int size);
int sp_culture_calendar_date(const char* tag, double ms, int* out);
int sp_culture_fold(const char* text, int mode, char* buf, int size);
}

namespace sp {

namespace {

// A text from the bridge; none when it answers -1.
template <class Call>
std::optional<std::string> FromBridge(Call call) {
  char small[256];
  int n = call(small, static_cast<int>(sizeof small));
  if (n < 0) return std::nullopt;
  if (n < static_cast<int>(sizeof small)) return std::string(small, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  call(big.data(), n + 1);
  big.resize(static_cast<size_t>(n));
  return big;
}

enum FoldMode { kAsciiDigits = 0, kDateReading = 1, kCaseFold = 2 };

std::string Fold(std::string_view text, FoldMode mode) {
  // The bridge takes zero-terminated texts, so a zero inside goes round it unchanged.
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t zero = text.find('\0', start);
    std::string piece(
        text.substr(start, zero == std::string_view::npos ? std::string_view::npos : zero - start));
    out += FromBridge([&](char* buf, int size) {
             return sp_culture_fold(piece.c_str(), mode, buf, size);
           }).value_or(std::string());
    if (zero == std::string_view::npos) return out;
    out += mode == kDateReading ? ' ' : '\0';  // a separator to the date reader, as any other mark
    start = zero + 1;
  }
}

// ---- UTF-8 and the character classes of the readers ----

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out += U'\uFFFD';  // a broken sequence: no reader takes it
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Marks that only steer the direction of text; a number may carry them in front.
bool IsBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The dashes that a reader takes for a minus sign.
bool IsMinusLike(char32_t c) {
  return c == U'-' || c == 0x2010 || c == 0x2012 || c == 0x2013 || c == 0x2212 || c == 0x207B ||
         c == 0x208B || c == 0x2796 || c == 0xFE63 || c == 0xFF0D;
}

// Characters that stand for a comma or a full stop between digits, and those that can only
// group digits.
bool IsCommaLike(char32_t c) {
  return c == U',' || c == 0x066B || c == 0x2E41 || c == 0xFE10 || c == 0xFE50 || c == 0xFF0C;
}
bool IsPeriodLike(char32_t c) {
  return c == U'.' || c == 0x2024 || c == 0xFE52 || c == 0xFF0E || c == 0xFF61;
}
bool IsOtherGroupSeparator(char32_t c) {
  return c == 0x20 || c == U'\'' || c == 0xA0 || c == 0x02BC || c == 0x066C || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2018 || c == 0x2019 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFF07;
}
bool IsAnySeparator(char32_t c) { return IsCommaLike(c) || IsPeriodLike(c) || IsOtherGroupSeparator(c); }

bool StartsWith(const std::u32string& s, size_t at, const std::u32string& part) {
  return !part.empty() && s.compare(at, part.size(), part) == 0;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

// ---- the current culture ----

// The facts, and what the number forms and readers of our own need besides.
struct State : CultureFacts {
  bool invariant = true;
  // The culture that Intl is asked about; the invariant culture's names are US English ones.
  std::string tag = "en-US";
  std::string negativeSuffix;
  std::string readInfinity = "\u221E";  // what the number reader takes for infinity
  std::string nanFolded = "nan";
  std::u32string exponent = U"E";            // "E", "×10^" in Sweden; read in either case
  int primaryGroup = 3, secondaryGroup = 3;  // digits in the last group, and in those before it
};

std::vector<std::string> SplitList(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('\x1F', start);
    if (end == std::string::npos) end = s.size();
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

int ToInt(const std::string& s, int fallback) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  return end && *end == 0 && !s.empty() ? static_cast<int>(v) : fallback;
}

std::unique_ptr<State> Build(const std::string& tag, bool invariant) {
  auto s = std::make_unique<State>();
  s->invariant = invariant;
  if (!invariant) {
    s->tag = tag;
    s->name = tag;
  }
  std::string text = FromBridge([&](char* buf, int size) {
                       return sp_culture_describe(s->tag.c_str(), buf, size);
                     }).value_or(std::string());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "am") {
      s->am = SplitList(value);
    } else if (key == "pm") {
      s->pm = SplitList(value);
    } else if (key.rfind("month", 0) == 0) {
      int m = ToInt(key.substr(5), 0);
      if (m >= 1 && m <= 12) s->monthNames[m - 1] = SplitList(value);
    } else if (key == "generalWords") {
      s->generalWords = SplitList(value);
    } else if (key == "infinity") {
      if (!value.empty()) s->readInfinity = value;
    } else if (invariant) {
      continue;  // the invariant culture keeps its own symbols and patterns
    } else if (key == "decimal") {
      s->decimal = value;
    } else if (key == "group") {
      s->group = value;
    } else if (key == "minus") {
      s->minus = value;
    } else if (key == "negativeSuffix") {
      s->negativeSuffix = value;
    } else if (key == "primaryGroup") {
      s->primaryGroup = ToInt(value, 3);
    } else if (key == "secondaryGroup") {
      s->secondaryGroup = ToInt(value, 3);
    } else if (key == "exponent") {
      if (!value.empty()) s->exponent = Decode(value);
    } else if (key == "nan") {
      s->nan = value;
    } else if (key == "dateSeparator") {
      s->dateSep = value;
    } else if (key == "timeSeparator") {
      s->timeSep = value;
    } else if (key == "order") {
      s->order = value == "YMD"   ? Culture::DateOrder::YearMonthDay
                 : value == "MDY" ? Culture::DateOrder::MonthDayYear
                                  : Culture::DateOrder::DayMonthYear;
    } else if (key == "calendar") {
      s->calendar = value;
    }
  }
  if (!invariant) s->infinity = s->readInfinity;
  s->nanFolded = Fold(s->nan, kCaseFold);
  return s;
}

// Every current culture is one this source made.
const State& S() { return static_cast<const State&>(CurrentCultureFacts()); }

std::optional<std::string> CanonicalTag(std::string_view tag) {
  std::string t(tag);
  // A zero inside the text would cut it short on the way to the browser.
  if (t.find('\0') != std::string::npos) return std::nullopt;
  return FromBridge([&](char* buf, int size) { return sp_culture_canonical_tag(t.c_str(), buf, size); });
}

double ToMilliseconds(const DateTime& t) { return static_cast<double>(t.ToUnixSeconds()) * 1000.0; }

std::optional<CalendarDate> InCultureCalendar(const State& s, double ms) {
  int out[3] = {0, 0, 0};
  if (!sp_culture_calendar_date(s.tag.c_str(), ms, out)) return std::nullopt;
  return CalendarDate{out[0], out[1], out[2]};
}

// The Gregorian day (days since 1970-01-01) whose date in the culture's calendar is the given
// one; none when the calendar has no such day (the 31st of a 30-day month). Dates run forward
// with the days in the calendars that cultures use by default, so a search by halves finds it.
std::optional<int64_t> DayOfCultureDate(const State& s, int year, int month, int day) {
  auto key = [](const CalendarDate& d) {
    return static_cast<int64_t>(d.year) * 10000 + static_cast<int64_t>(d.month) * 100 + d.day;
  };
  const int64_t target = key({year, month, day});
  constexpr int64_t kNoon = 43200;
  int64_t lo = DateTime{1, 1, 1}.ToUnixSeconds() / 86400;
  int64_t hi = DateTime{9999, 12, 31}.ToUnixSeconds() / 86400;
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    auto d = InCultureCalendar(s, static_cast<double>(mid * 86400 + kNoon) * 1000.0);
    if (!d) return std::nullopt;
    if (key(*d) < target)
      lo = mid + 1;
    else
      hi = mid;
  }
  auto d = InCultureCalendar(s, static_cast<double>(lo * 86400 + kNoon) * 1000.0);
  if (!d || key(*d) != target) return std::nullopt;
  return lo;
}

}  // namespace

bool Culture::IsKnownTag(std::string_view tag) {
  return IsInvariantCultureTag(tag) || CanonicalTag(tag).has_value();
}

bool Culture::Set(std::string_view tag) {
  if (IsInvariantCultureTag(tag)) {
    SetCurrentCultureFacts(Build("", true));
    return true;
  }
  auto canonical = CanonicalTag(tag);
  if (!canonical) return false;
  SetCurrentCultureFacts(Build(*canonical, false));
  return true;
}

void Culture::SetFromEnvironment() {
  std::string tag = BrowserLanguageTag();
  if (tag.empty()) tag = "en-US";  // no browser: a run under node
  if (!Set(tag)) Set("");
}

std::string Culture::FormatN0(int64_t value) {
  const State& s = S();
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  // From the right: one primary group, then secondary ones (3 and 2 in India: 12,34,567).
  std::vector<std::string> groups;
  size_t end = digits.size();
  int size = s.primaryGroup;
  while (size > 0 && end > static_cast<size_t>(size)) {
    groups.push_back(digits.substr(end - size, size));
    end -= size;
    size = s.secondaryGroup > 0 ? s.secondaryGroup : s.primaryGroup;
  }
  std::string out = digits.substr(0, end);
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) out += s.group + *it;
  return value < 0 ? s.minus + out + s.negativeSuffix : out;
}

std::string Culture::FormatF2(double value) {
  const State& s = S();
  return FromBridge(
             [&](char* buf, int size) { return sp_culture_format_f2(s.tag.c_str(), value, buf, size); })
      .value_or(std::string());
}

std::optional<double> Culture::ParseFloat(std::string_view text) {
  const State& s = S();
  const std::u32string u = Decode(Fold(text, kAsciiDigits));
  size_t i = 0, n = u.size();
  while (i < n && IsWhiteSpace(u[i])) ++i;
  while (n > i && IsWhiteSpace(u[n - 1])) --n;
  if (i == n) return std::nullopt;

  auto skipBidi = [&] {
    while (i < n && IsBidiControl(u[i])) ++i;
  };
  skipBidi();
  bool negative = false;
  if (i < n && IsMinusLike(u[i])) {
    negative = true;
    ++i;
    skipBidi();
  }
  const std::u32string rest = u.substr(i, n - i);
  if (!rest.empty() && !(rest[0] >= U'0' && rest[0] <= U'9')) {
    if (rest == Decode(s.readInfinity))
      return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (Fold(Encode(rest), kCaseFold) == s.nanFolded) return std::numeric_limits<double>::quiet_NaN();
  }

  // The digits, with the culture's separators or their look-alikes. The first grouping
  // separator met is the only one taken after it; nothing groups the fraction.
  const std::u32string decimal = Decode(s.decimal), group = Decode(s.group);
  const char32_t d0 = decimal.empty() ? 0 : decimal[0];
  auto isDecimalLike = [&](char32_t c) {
    if (IsCommaLike(d0)) return IsCommaLike(c);
    if (IsPeriodLike(d0)) return IsPeriodLike(c);
    return c == d0;
  };
  std::string number = negative ? "-" : "";
  std::vector<int> groups{0};  // digits in each group of the integer part
  int fractionDigits = 0;
  bool seenDecimal = false;
  std::u32string groupSeen;
  while (i < n) {
    const char32_t c = u[i];
    if (c >= U'0' && c <= U'9') {
      number += static_cast<char>(c);
      if (seenDecimal)
        ++fractionDigits;
      else
        ++groups.back();
      ++i;
      continue;
    }
    size_t length = 0;
    bool isGroup = false;
    if (!seenDecimal && StartsWith(u, i, decimal)) {
      length = decimal.size();
    } else if (!groupSeen.empty() && StartsWith(u, i, groupSeen)) {
      length = groupSeen.size(), isGroup = true;
    } else if (groupSeen.empty() && !seenDecimal && StartsWith(u, i, group)) {
      groupSeen = group;
      length = group.size(), isGroup = true;
    } else if (!seenDecimal && isDecimalLike(c)) {
      length = 1;
    } else if (groupSeen.empty() && !seenDecimal && IsAnySeparator(c)) {
      groupSeen = std::u32string(1, c);
      length = 1, isGroup = true;
    } else {
      break;
    }
    if (isGroup) {
      if (seenDecimal || s.primaryGroup <= 0) break;
      groups.push_back(0);
    } else {
      seenDecimal = true;
      number += '.';
    }
    i += length;
  }
  int integerDigits = 0;
  for (int g : groups) integerDigits += g;
  if (integerDigits + fractionDigits == 0) return std::nullopt;
  // Grouped digits must sit as the culture groups them: 1,234,567 or 12,34,567, not 1,2345.
  if (groups.size() > 1) {
    if (groups.front() < 1 || groups.front() > s.secondaryGroup) return std::nullopt;
    for (size_t g = 1; g + 1 < groups.size(); ++g)
      if (groups[g] != s.secondaryGroup) return std::nullopt;
    if (groups.back() != s.primaryGroup) return std::nullopt;
  }
  // An exponent: the culture's exponent symbol in either case, a sign, digits. A culture
  // whose minus sign carries a bidi mark writes it there too.
  auto asciiLower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; };
  size_t symbol = 0;
  while (symbol < s.exponent.size() && i + symbol < n &&
         asciiLower(u[i + symbol]) == asciiLower(s.exponent[symbol]))
    ++symbol;
  if (symbol > 0 && symbol == s.exponent.size()) {
    size_t j = i + symbol;
    std::string exponent = "e";
    while (j < n && IsBidiControl(u[j])) ++j;
    if (j < n && u[j] == U'+') {
      ++j;
    } else if (j < n && IsMinusLike(u[j])) {
      exponent += '-';
      ++j;
    }
    const size_t first = j;
    while (j < n && u[j] >= U'0' && u[j] <= U'9') exponent += static_cast<char>(u[j++]);
    if (j > first) {
      number += exponent;
      i = j;
    }
  }
  if (i != n) return std::nullopt;
  // The C library reads a dot, whatever the culture: the wasm build runs in the C locale.
  return std::strtod(number.c_str(), nullptr);
}

std::string Culture::FormatSortableDateTime(const DateTime& value) {
  const State& s = S();
  CalendarDate date{value.year, value.month, value.day};
  if (s.calendar != "gregorian") {
    if (auto d = InCultureCalendar(s, ToMilliseconds(value))) date = *d;
  }
  return SortableDateTime(s, date, value);
}

std::string Culture::FormatGeneralDateTime(const DateTime& value) {
  const State& s = S();
  if (s.invariant) return InvariantGeneralDateTime(value);
  const double ms = ToMilliseconds(value);
  return FromBridge(
             [&](char* buf, int size) { return sp_culture_format_general(s.tag.c_str(), ms, buf, size); })
      .value_or(std::string());
}

std::optional<DateTime> Culture::ParseDateTime(std::string_view text) {
  const State& s = S();
  // Digits of any script come back as ASCII digits, letters of any script in comparison form,
  // and everything else as spaces, which only separate.
  auto scanned = ScanDateTime(s, Fold(text, kDateReading));
  if (!scanned) return std::nullopt;
  CalendarDate date = scanned->date;
  if (s.calendar == "gregorian") {
    // A two-digit year falls in the hundred years from 1950, as the desktop reads it: the same
    // text is the same date whatever year it is read in.
    if (scanned->yearDigits <= 2) date.year += date.year < kTwoDigitYearStart % 100 ? 2000 : 1900;
    return scanned->On(date);
  }
  // Count the date in the culture's calendar, then take the Gregorian date of that day.
  auto dayNumber = DayOfCultureDate(s, date.year, date.month, date.day);
  if (!dayNumber) return std::nullopt;
  DateTime g = DateTime::FromUnixSeconds(*dayNumber * 86400);
  return scanned->On({g.year, g.month, g.day});
}

}  // namespace sp
