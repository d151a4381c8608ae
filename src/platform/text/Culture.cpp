#include "platform/text/Culture.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace sp {

namespace {

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::UnicodeString Unicode(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// One piece of an ICU date pattern: a run of one pattern letter, or literal text.
struct PatternPiece {
  char16_t letter = 0;  // 0 for literal text
  icu::UnicodeString literal;
};

std::vector<PatternPiece> SplitPattern(const icu::UnicodeString& pattern) {
  std::vector<PatternPiece> pieces;
  auto addLiteral = [&](char16_t c) {
    if (pieces.empty() || pieces.back().letter != 0) pieces.push_back({});
    pieces.back().literal.append(c);
  };
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length(); ++i) {
    char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      if (i + 1 < pattern.length() && pattern.charAt(i + 1) == u'\'') {
        addLiteral(c);
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (!quoted && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
      if (pieces.empty() || pieces.back().letter != c) pieces.push_back({c, {}});
    } else {
      addLiteral(c);
    }
  }
  return pieces;
}

// Bidirectional marks that some cultures put around their separators; they are no part of
// the separator itself.
icu::UnicodeString WithoutBidiMarks(icu::UnicodeString s) {
  s.findAndReplace(icu::UnicodeString(u'\u200E'), icu::UnicodeString());
  s.findAndReplace(icu::UnicodeString(u'\u200F'), icu::UnicodeString());
  s.findAndReplace(icu::UnicodeString(u'\u061C'), icu::UnicodeString());
  return s;
}

// The literal text between the first field of one of `from` and the next field.
std::string SeparatorAfter(const std::vector<PatternPiece>& pieces, std::u16string_view from,
                           const char* fallback) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].letter == 0 || from.find(pieces[i].letter) == std::u16string_view::npos) continue;
    icu::UnicodeString sep;
    for (size_t j = i + 1; j < pieces.size() && pieces[j].letter == 0; ++j) sep += pieces[j].literal;
    sep = WithoutBidiMarks(sep);
    if (sep.isEmpty()) return fallback;
    return Utf8(sep);
  }
  return fallback;
}

Culture::DateOrder OrderOf(const std::vector<PatternPiece>& pieces) {
  int y = -1, m = -1, d = -1;
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    char16_t c = pieces[i].letter;
    if ((c == u'y' || c == u'Y' || c == u'u' || c == u'G') && y < 0) y = i;
    if ((c == u'M' || c == u'L') && m < 0) m = i;
    if (c == u'd' && d < 0) d = i;
  }
  if (y >= 0 && (m < 0 || y < m) && (d < 0 || y < d)) return Culture::DateOrder::YearMonthDay;
  if (m >= 0 && d >= 0 && m < d) return Culture::DateOrder::MonthDayYear;
  return Culture::DateOrder::DayMonthYear;
}

struct State {
  bool invariant = true;
  std::string name;
  icu::Locale locale = icu::Locale::getRoot();
  // The same culture with ASCII digits forced: every text we write uses 0-9.
  icu::Locale latnLocale = icu::Locale::getRoot();
  std::string decimal = ".", group = ",", minus = "-", nan = "NaN", infinity = "Infinity";
  std::string dateSep = "/", timeSep = ":";
  Culture::DateOrder order = Culture::DateOrder::YearMonthDay;
  std::string calendar = "gregorian";
  std::unique_ptr<icu::Calendar> cal;  // the culture's calendar, on UTC
  std::unique_ptr<icu::NumberFormat> parser;
  std::unique_ptr<icu::DateFormat> general;  // null for the invariant culture
  // The general form read back to the letter: the display form of some cultures (time first,
  // day periods, two-digit years of another calendar) is more than the lenient reader knows.
  std::unique_ptr<icu::DateFormat> generalReader;
  // The date and time separators that hold letters ("13 h 13 h 06" in fr-CA): they are no
  // words of a date, and the reader takes them out before it looks for numbers and names.
  std::vector<icu::UnicodeString> wordySeparators;
  std::vector<icu::UnicodeString> am, pm;
  std::vector<std::vector<icu::UnicodeString>> monthNames;  // 12 lists of names for month 1..12
};

std::unique_ptr<State> Build(const icu::Locale& loc, bool invariant) {
  auto s = std::make_unique<State>();
  UErrorCode st = U_ZERO_ERROR;
  s->invariant = invariant;
  // The invariant culture writes its short date month first.
  if (invariant) s->order = Culture::DateOrder::MonthDayYear;
  s->locale = loc;
  s->latnLocale = loc;
  s->latnLocale.setKeywordValue("numbers", "latn", st);
  st = U_ZERO_ERROR;
  if (!invariant) s->name = loc.toLanguageTag<std::string>(st);

  st = U_ZERO_ERROR;
  icu::DecimalFormatSymbols sym(s->latnLocale, st);
  if (U_SUCCESS(st)) {
    s->decimal = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    s->group = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    s->minus = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
    s->nan = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kNaNSymbol));
    if (!invariant) s->infinity = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kInfinitySymbol));
  }
  st = U_ZERO_ERROR;
  s->parser.reset(icu::NumberFormat::createInstance(s->latnLocale, st));
  if (U_FAILURE(st)) s->parser.reset();

  st = U_ZERO_ERROR;
  s->cal.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(),
                                             invariant ? icu::Locale("en_US_POSIX") : loc, st));
  if (U_FAILURE(st)) s->cal.reset();
  if (s->cal && !invariant) s->calendar = s->cal->getType();

  if (!invariant) {
    std::unique_ptr<icu::DateFormat> shortDate(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc));
    if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(shortDate.get())) {
      icu::UnicodeString p;
      auto pieces = SplitPattern(sdf->toPattern(p));
      s->dateSep = SeparatorAfter(pieces, u"yYuMLdG", "/");
      s->order = OrderOf(pieces);
    }
    std::unique_ptr<icu::DateFormat> shortTime(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, loc));
    if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(shortTime.get())) {
      icu::UnicodeString p;
      s->timeSep = SeparatorAfter(SplitPattern(sdf->toPattern(p)), u"HhKk", ":");
    }
    s->general.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort,
                                                             icu::DateFormat::kMedium, s->latnLocale));
    if (s->general) {
      s->general->setTimeZone(*icu::TimeZone::getGMT());
      s->generalReader.reset(s->general->clone());
      s->generalReader->setLenient(false);
    }
    for (const std::string* sep : {&s->dateSep, &s->timeSep}) {
      icu::UnicodeString u = Unicode(*sep);
      bool letters = false;
      for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        letters = letters || u_isalpha(u.char32At(i));
      if (letters) s->wordySeparators.push_back(u);
    }
  }

  st = U_ZERO_ERROR;
  icu::DateFormatSymbols dsym(invariant ? icu::Locale("en_US") : loc, st);
  s->monthNames.resize(12);
  if (U_SUCCESS(st)) {
    int32_t n = 0;
    const icu::UnicodeString* ampm = dsym.getAmPmStrings(n);
    if (n >= 2) {
      s->am.push_back(ampm[0]);
      s->pm.push_back(ampm[1]);
    }
    using DFS = icu::DateFormatSymbols;
    for (auto ctx : {DFS::FORMAT, DFS::STANDALONE}) {
      for (auto width : {DFS::WIDE, DFS::ABBREVIATED}) {
        const icu::UnicodeString* months = dsym.getMonths(n, ctx, width);
        for (int32_t i = 0; i < n && i < 12; ++i) {
          icu::UnicodeString m = months[i];
          while (m.length() && m.charAt(m.length() - 1) == u'.') m.truncate(m.length() - 1);
          if (m.length()) s->monthNames[i].push_back(m);
        }
      }
    }
  }
  s->am.push_back(u"AM");
  s->pm.push_back(u"PM");
  return s;
}

std::unique_ptr<State>& Current() {
  static std::unique_ptr<State> s;
  return s;
}

State& S() {
  if (!Current()) Culture::SetFromEnvironment();
  return *Current();
}

std::optional<icu::Locale> LocaleOf(std::string_view tag) {
  std::string t(tag);
  for (char& c : t)
    if (c == '_') c = '-';
  UErrorCode st = U_ZERO_ERROR;
  icu::Locale loc = icu::Locale::forLanguageTag(t, st);
  if (U_FAILURE(st) || loc.isBogus() || *loc.getLanguage() == 0) return std::nullopt;
  // ICU builds a locale for any well-formed tag; only take languages it has data for.
  int32_t count = 0;
  const icu::Locale* all = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i)
    if (std::string_view(all[i].getLanguage()) == loc.getLanguage()) return loc;
  return std::nullopt;
}

bool IsInvariantTag(std::string_view tag) {
  return tag.empty() || tag == "invariant" || tag == "C" || tag == "POSIX";
}

std::string Pad(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

UDate ToUDate(const DateTime& t) { return static_cast<UDate>(t.ToUnixSeconds()) * 1000.0; }

}  // namespace

bool Culture::IsKnownTag(std::string_view tag) { return IsInvariantTag(tag) || LocaleOf(tag).has_value(); }

bool Culture::Set(std::string_view tag) {
  if (IsInvariantTag(tag)) {
    Current() = Build(icu::Locale::getRoot(), true);
    UErrorCode st = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US_POSIX"), st);
    return true;
  }
  auto loc = LocaleOf(tag);
  if (!loc) return false;
  Current() = Build(*loc, false);
  // Other ICU users (line breaking, collation) follow the same culture.
  UErrorCode st = U_ZERO_ERROR;
  icu::Locale::setDefault(*loc, st);
  return true;
}

void Culture::SetFromEnvironment() {
  const char* env = nullptr;
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      env = v;
      break;
    }
  }
  std::string tag = env ? env : "";
  tag = tag.substr(0, tag.find_first_of(".@"));
  if (!Set(tag)) Set("");
}

std::string Culture::Name() { return S().name; }
std::string Culture::DecimalSeparator() { return S().decimal; }
std::string Culture::GroupSeparator() { return S().group; }
std::string Culture::MinusSign() { return S().minus; }
std::string Culture::DateSeparator() { return S().dateSep; }
std::string Culture::TimeSeparator() { return S().timeSep; }
Culture::DateOrder Culture::ShortDateOrder() { return S().order; }
std::string Culture::CalendarType() { return S().calendar; }

std::string Culture::FormatN0(int64_t value) {
  UErrorCode st = U_ZERO_ERROR;
  auto text = icu::number::NumberFormatter::withLocale(S().latnLocale)
                  .precision(icu::number::Precision::integer())
                  .grouping(UNUM_GROUPING_ON_ALIGNED)
                  .formatInt(value, st)
                  .toString(st);
  if (U_FAILURE(st)) return FormatInteger(value);
  return Utf8(text);
}

std::string Culture::FormatInteger(int64_t value) {
  std::string s = std::to_string(value);
  if (value < 0) s = S().minus + s.substr(1);
  return s;
}

std::string Culture::FormatGeneral(double value) {
  const State& s = S();
  if (std::isnan(value)) return s.nan;
  if (std::isinf(value)) return value > 0 ? s.infinity : s.minus + s.infinity;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.7g", value);
  std::string text = buf;
  if (text == "-0") return "0";
  // The C form is the invariant one; swap in the culture's symbols.
  std::string out;
  for (char c : text) {
    if (c == '.')
      out += s.decimal;
    else if (c == '-')
      out += s.minus;
    else if (c == 'e')
      out += 'E';
    else
      out += c;
  }
  return out;
}

std::string Culture::FormatF2(double value) {
  UErrorCode st = U_ZERO_ERROR;
  auto text = icu::number::NumberFormatter::withLocale(S().latnLocale)
                  .precision(icu::number::Precision::fixedFraction(2))
                  .grouping(UNUM_GROUPING_OFF)
                  .roundingMode(UNUM_ROUND_HALFUP)
                  .formatDouble(value, st)
                  .toString(st);
  if (U_FAILURE(st)) return FormatGeneral(value);
  return Utf8(text);
}

std::optional<double> Culture::ParseFloat(std::string_view text) {
  const State& s = S();
  if (!s.parser) return std::nullopt;
  icu::UnicodeString u = Unicode(text);
  int32_t begin = 0, end = u.length();
  while (begin < end && u_isUWhiteSpace(u.char32At(begin))) begin = u.moveIndex32(begin, 1);
  while (end > begin && u_isUWhiteSpace(u.char32At(u.moveIndex32(end, -1)))) end = u.moveIndex32(end, -1);
  if (begin == end) return std::nullopt;
  icu::UnicodeString trimmed(u, begin, end - begin);
  icu::Formattable result;
  icu::ParsePosition pos(0);
  s.parser->parse(trimmed, result, pos);
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != trimmed.length()) return std::nullopt;
  UErrorCode st = U_ZERO_ERROR;
  double v = result.getDouble(st);
  if (U_FAILURE(st)) return std::nullopt;
  return v;
}

std::string Culture::FormatSortableDateTime(const DateTime& value) {
  const State& s = S();
  int year = value.year, month = value.month, day = value.day;
  if (s.calendar != "gregorian" && s.cal) {
    UErrorCode st = U_ZERO_ERROR;
    s.cal->setTime(ToUDate(value), st);
    if (U_SUCCESS(st)) {
      year = s.cal->get(UCAL_YEAR, st);
      month = s.cal->get(UCAL_MONTH, st) + 1;
      day = s.cal->get(UCAL_DATE, st);
    }
  }
  return Pad(year, 4) + s.dateSep + Pad(month, 2) + s.dateSep + Pad(day, 2) + " " + Pad(value.hour, 2) +
         s.timeSep + Pad(value.minute, 2) + s.timeSep + Pad(value.second, 2);
}

std::string Culture::FormatGeneralDateTime(const DateTime& value) {
  const State& s = S();
  if (!s.general) {
    // The invariant form: month first, four-digit year, 24-hour clock.
    return Pad(value.month, 2) + "/" + Pad(value.day, 2) + "/" + Pad(value.year, 4) + " " +
           Pad(value.hour, 2) + ":" + Pad(value.minute, 2) + ":" + Pad(value.second, 2);
  }
  icu::UnicodeString out;
  s.general->format(ToUDate(value), out);
  return Utf8(out);
}

namespace {

// The lenient reader: numbers in the culture's date order, then the time, with the culture's
// AM/PM markers and month names among them.
std::optional<DateTime> ScanDateTime(const State& s, std::string_view text) {
  struct Number {
    int value;
    int digits;
  };
  std::vector<Number> numbers;
  std::optional<bool> pm;
  std::optional<int> namedMonth;

  icu::UnicodeString u = Unicode(text);
  for (const icu::UnicodeString& sep : s.wordySeparators) u.findAndReplace(sep, icu::UnicodeString(u' '));
  int32_t i = 0;
  const int32_t n = u.length();
  while (i < n) {
    UChar32 c = u.char32At(i);
    if (u_isdigit(c)) {
      int value = 0, digits = 0;
      while (i < n && u_isdigit(u.char32At(i))) {
        if (++digits > 9) return std::nullopt;
        value = value * 10 + u_charDigitValue(u.char32At(i));
        i = u.moveIndex32(i, 1);
      }
      numbers.push_back({value, digits});
    } else if (u_isalpha(c)) {
      int32_t start = i;
      while (i < n && u_isalpha(u.char32At(i))) i = u.moveIndex32(i, 1);
      icu::UnicodeString word(u, start, i - start);
      auto is = [&](const icu::UnicodeString& w) { return word.caseCompare(w, U_FOLD_CASE_DEFAULT) == 0; };
      bool known = false;
      if (is(u"T")) known = true;  // the ISO date-time separator
      for (const auto& w : s.am)
        if (!known && is(w)) pm = false, known = true;
      for (const auto& w : s.pm)
        if (!known && is(w)) pm = true, known = true;
      for (int m = 0; m < 12 && !known; ++m)
        for (const auto& w : s.monthNames[m])
          if (!known && is(w)) namedMonth = m + 1, known = true;
      if (!known) return std::nullopt;
    } else {
      i = u.moveIndex32(i, 1);  // any other character separates numbers
    }
  }

  int year = 0, month = 0, day = 0, yearDigits = 0;
  size_t next = 0;
  if (namedMonth) {
    if (numbers.size() < 2) return std::nullopt;
    month = *namedMonth;
    bool yearFirst =
        numbers[0].digits >= 3 || (s.order == Culture::DateOrder::YearMonthDay && numbers[1].digits < 3);
    const Number& y = yearFirst ? numbers[0] : numbers[1];
    day = (yearFirst ? numbers[1] : numbers[0]).value;
    year = y.value, yearDigits = y.digits;
    next = 2;
  } else {
    if (numbers.size() < 3) return std::nullopt;
    const Number *y, *m, *d;
    Culture::DateOrder order = numbers[0].digits >= 3 ? Culture::DateOrder::YearMonthDay : s.order;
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
    year = y->value, yearDigits = y->digits, month = m->value, day = d->value;
    next = 3;
  }

  int hour = 0, minute = 0, second = 0;
  size_t timeCount = numbers.size() - next;
  // h:m, h:m:s, or h:m:s with a fraction of a second that is dropped.
  if (timeCount == 1 || timeCount > 4) return std::nullopt;
  if (timeCount >= 2) hour = numbers[next].value, minute = numbers[next + 1].value;
  if (timeCount >= 3) second = numbers[next + 2].value;
  if (pm) {
    if (timeCount == 0 || hour < 1 || hour > 12) return std::nullopt;
    hour = (hour % 12) + (*pm ? 12 : 0);
  }

  if (s.calendar == "gregorian" || !s.cal) {
    if (yearDigits <= 2) year += year <= 49 ? 2000 : 1900;
  } else {
    // Two digits of another calendar's year name no century we could guess here.
    if (yearDigits <= 2) return std::nullopt;
    // Count the date in the culture's calendar, then take the Gregorian date of that day.
    UErrorCode st = U_ZERO_ERROR;
    s.cal->clear();
    s.cal->setLenient(false);
    s.cal->set(year, month - 1, day, 12, 0, 0);
    UDate d = s.cal->getTime(st);
    s.cal->setLenient(true);
    if (U_FAILURE(st)) return std::nullopt;
    DateTime g = DateTime::FromUnixSeconds(static_cast<int64_t>(std::floor(d / 1000.0)));
    year = g.year, month = g.month, day = g.day;
  }
  return DateTime::Make(year, month, day, hour, minute, second);
}

// The culture's general form, read strictly by its own pattern.
std::optional<DateTime> ReadGeneral(const State& s, std::string_view text) {
  if (!s.generalReader) return std::nullopt;
  icu::UnicodeString u = Unicode(text);
  icu::ParsePosition pos(0);
  UDate d = s.generalReader->parse(u, pos);
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) return std::nullopt;
  DateTime t = DateTime::FromUnixSeconds(static_cast<int64_t>(std::floor(d / 1000.0)));
  return DateTime::Make(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Whether the text begins (after spaces and marks) with a number of three digits or more.
bool YearFirst(std::string_view text) {
  size_t i = 0;
  // Spaces, and the bytes of other characters (a bidirectional mark) before the number.
  while (i < text.size() && (text[i] == ' ' || static_cast<unsigned char>(text[i]) >= 0x80)) ++i;
  size_t digits = 0;
  while (i + digits < text.size() && text[i + digits] >= '0' && text[i + digits] <= '9') ++digits;
  return digits >= 3;
}

}  // namespace

std::optional<DateTime> Culture::ParseDateTime(std::string_view text) {
  const State& s = S();
  // The stored form (a year of three digits or more first) as it was written: the display
  // pattern would take "0007/01/02" for another date.
  if (YearFirst(text))
    if (auto stored = ScanDateTime(s, text)) return stored;
  // Then the display form, by its own pattern: a time-first form ("12:05:01 7/4/30") would
  // pass the lenient reader as another date.
  if (auto general = ReadGeneral(s, text)) return general;
  return ScanDateTime(s, text);
}

}  // namespace sp
