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
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/text/CultureFacts.h"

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

// A word in the date reader's comparison form: ICU's full case folding, so that two words are
// alike when ICU would compare them equal without regard to case.
std::string ReadingWord(icu::UnicodeString word) { return Utf8(word.foldCase(U_FOLD_CASE_DEFAULT)); }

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

// The facts, and the ICU objects that make the forms the facts cannot.
struct State : CultureFacts {
  bool invariant = true;
  icu::Locale locale = icu::Locale::getRoot();
  // The same culture with ASCII digits forced: every text we write uses 0-9.
  icu::Locale latnLocale = icu::Locale::getRoot();
  std::unique_ptr<icu::Calendar> cal;  // the culture's calendar, on UTC
  std::unique_ptr<icu::NumberFormat> parser;
  std::unique_ptr<icu::DateFormat> general;  // null for the invariant culture
  // The general form read back to the letter: the display form of some cultures (time first,
  // day periods, two-digit years of another calendar) is more than the lenient reader knows.
  std::unique_ptr<icu::DateFormat> generalReader;
  // The date and time separators that hold letters ("13 h 13 h 06" in fr-CA): they are no
  // words of a date, and the reader takes them out before it looks for numbers and names.
  std::vector<icu::UnicodeString> wordySeparators;
  // Made once per culture: building a formatter reads the locale's data, which costs far more
  // than the formatting itself (a price label is formatted every frame it changes).
  std::optional<icu::number::LocalizedNumberFormatter> n0;
  std::optional<icu::number::LocalizedNumberFormatter> f2;
};

std::unique_ptr<State> Build(const icu::Locale& loc, bool invariant) {
  auto s = std::make_unique<State>();
  UErrorCode st = U_ZERO_ERROR;
  s->invariant = invariant;
  // The invariant culture writes its short date month first, as the facts start; a culture
  // whose short date has no pattern to read puts the year first.
  if (!invariant) s->order = Culture::DateOrder::YearMonthDay;
  s->locale = loc;
  s->latnLocale = loc;
  s->latnLocale.setKeywordValue("numbers", "latn", st);
  st = U_ZERO_ERROR;
  if (!invariant) s->name = loc.toLanguageTag<std::string>(st);
  s->n0 = icu::number::NumberFormatter::withLocale(s->latnLocale)
              .precision(icu::number::Precision::integer())
              .grouping(UNUM_GROUPING_ON_ALIGNED);
  s->f2 = icu::number::NumberFormatter::withLocale(s->latnLocale)
              .precision(icu::number::Precision::fixedFraction(2))
              .grouping(UNUM_GROUPING_OFF)
              .roundingMode(UNUM_ROUND_HALFUP);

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
      // Two-digit years in the hundred years from 1950, as the lenient reader takes them, rather
      // than ICU's eighty years back from today: the same text is the same date in any year.
      if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(s->generalReader.get())) {
        UErrorCode st = U_ZERO_ERROR;
        sdf->set2DigitYearStart(
            static_cast<UDate>(DateTime::Make(kTwoDigitYearStart, 1, 1)->ToUnixSeconds()) * 1000.0, st);
      }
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
  if (U_SUCCESS(st)) {
    int32_t n = 0;
    const icu::UnicodeString* ampm = dsym.getAmPmStrings(n);
    if (n >= 2) {
      s->am.push_back(ReadingWord(ampm[0]));
      s->pm.push_back(ReadingWord(ampm[1]));
    }
    using DFS = icu::DateFormatSymbols;
    for (auto ctx : {DFS::FORMAT, DFS::STANDALONE}) {
      for (auto width : {DFS::WIDE, DFS::ABBREVIATED}) {
        const icu::UnicodeString* months = dsym.getMonths(n, ctx, width);
        for (int32_t i = 0; i < n && i < 12; ++i) {
          icu::UnicodeString m = months[i];
          while (m.length() && m.charAt(m.length() - 1) == u'.') m.truncate(m.length() - 1);
          if (m.length()) s->monthNames[i].push_back(ReadingWord(m));
        }
      }
    }
  }
  return s;
}

// Every current culture is one this source made.
const State& S() { return static_cast<const State&>(CurrentCultureFacts()); }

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

UDate ToUDate(const DateTime& t) { return static_cast<UDate>(t.ToUnixSeconds()) * 1000.0; }

}  // namespace

bool Culture::IsKnownTag(std::string_view tag) {
  return IsInvariantCultureTag(tag) || LocaleOf(tag).has_value();
}

bool Culture::Set(std::string_view tag) {
  if (IsInvariantCultureTag(tag)) {
    SetCurrentCultureFacts(Build(icu::Locale::getRoot(), true));
    UErrorCode st = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US_POSIX"), st);
    return true;
  }
  auto loc = LocaleOf(tag);
  if (!loc) return false;
  SetCurrentCultureFacts(Build(*loc, false));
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

std::string Culture::FormatN0(int64_t value) {
  UErrorCode st = U_ZERO_ERROR;
  auto text = S().n0->formatInt(value, st).toString(st);
  if (U_FAILURE(st)) return FormatInteger(value);
  return Utf8(text);
}

std::string Culture::FormatF2(double value) {
  UErrorCode st = U_ZERO_ERROR;
  auto text = S().f2->formatDouble(value, st).toString(st);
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
  CalendarDate date{value.year, value.month, value.day};
  if (s.calendar != "gregorian" && s.cal) {
    UErrorCode st = U_ZERO_ERROR;
    s.cal->setTime(ToUDate(value), st);
    if (U_SUCCESS(st)) {
      date.year = s.cal->get(UCAL_YEAR, st);
      date.month = s.cal->get(UCAL_MONTH, st) + 1;
      date.day = s.cal->get(UCAL_DATE, st);
    }
  }
  return SortableDateTime(s, date, value);
}

std::string Culture::FormatGeneralDateTime(const DateTime& value) {
  const State& s = S();
  if (!s.general) return InvariantGeneralDateTime(value);
  icu::UnicodeString out;
  s.general->format(ToUDate(value), out);
  return Utf8(out);
}

namespace {

// The text as the lenient reader takes it: digits of any script as ASCII digits, each run of
// letters case-folded, and every other character (the culture's wordy separators among them) a
// space.
std::string ReadingForm(const State& s, std::string_view text) {
  icu::UnicodeString u = Unicode(text);
  for (const icu::UnicodeString& sep : s.wordySeparators) u.findAndReplace(sep, icu::UnicodeString(u' '));
  std::string out;
  int32_t i = 0;
  const int32_t n = u.length();
  while (i < n) {
    UChar32 c = u.char32At(i);
    if (u_isdigit(c)) {
      out += static_cast<char>('0' + u_charDigitValue(c));
      i = u.moveIndex32(i, 1);
    } else if (u_isalpha(c)) {
      int32_t start = i;
      while (i < n && u_isalpha(u.char32At(i))) i = u.moveIndex32(i, 1);
      out += ReadingWord(icu::UnicodeString(u, start, i - start));
    } else {
      out += ' ';
      i = u.moveIndex32(i, 1);
    }
  }
  return out;
}

// The lenient reader in the culture's calendar.
std::optional<DateTime> ScanInCulture(const State& s, std::string_view text) {
  auto scanned = ScanDateTime(s, ReadingForm(s, text));
  if (!scanned) return std::nullopt;
  CalendarDate date = scanned->date;
  if (s.calendar == "gregorian" || !s.cal) {
    if (scanned->yearDigits <= 2) date.year += date.year < kTwoDigitYearStart % 100 ? 2000 : 1900;
    return scanned->On(date);
  }
  // Two digits of another calendar's year name no century we could guess here.
  if (scanned->yearDigits <= 2) return std::nullopt;
  // Count the date in the culture's calendar, then take the Gregorian date of that day.
  UErrorCode st = U_ZERO_ERROR;
  s.cal->clear();
  s.cal->setLenient(false);
  s.cal->set(date.year, date.month - 1, date.day, 12, 0, 0);
  UDate d = s.cal->getTime(st);
  s.cal->setLenient(true);
  if (U_FAILURE(st)) return std::nullopt;
  DateTime g = DateTime::FromUnixSeconds(static_cast<int64_t>(std::floor(d / 1000.0)));
  return scanned->On({g.year, g.month, g.day});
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
    if (auto stored = ScanInCulture(s, text)) return stored;
  // Then the display form, by its own pattern: a time-first form ("12:05:01 7/4/30") would
  // pass the lenient reader as another date.
  if (auto general = ReadGeneral(s, text)) return general;
  return ScanInCulture(s, text);
}

}  // namespace sp
