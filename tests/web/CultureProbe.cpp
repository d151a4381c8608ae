// Prints what the culture room gives for a fixed table of inputs under each culture named on
// the command line, one fact a line. The same source is built against the desktop's culture
// room and the browser's; culture_compare.sh runs both and compares the texts.
//
//   culture-probe [TAG...]      ("-" stands for the invariant culture)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/text/Culture.h"

namespace {

using sp::Culture;
using sp::DateTime;

// Every byte outside printable ASCII as \u{...}, so a no-break space and a plain one differ in
// a diff, and a line never breaks.
std::string Shown(const std::string& s) {
  // Walks the text as UTF-8: printable ASCII is copied, and anything else is decoded to its code
  // point and written in hexadecimal.
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The quote and the backslash are escaped as well, so that neither can be mistaken for the
    // closing quote or for the start of an escape.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    unsigned cp = c;
    // The lead byte tells how many bytes follow. A stray continuation byte, 0x80 to 0xBF, gets 0
    // and is shown by its own value.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    // The size check keeps a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // With a cut-off sequence this can pass the end, which the loop condition allows for.
    i += 1 + extra;
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u{%X}", cp);
    out += buf;
  }
  return out + "\"";
}

std::string Number(double v) {
  char buf[40];
  // Seventeen significant digits tell any two different doubles apart, so even a difference in the
  // last bit shows up in the comparison.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string Date(const std::optional<DateTime>& t) {
  if (!t) return "none";
  char buf[48];
  // Written with fixed digits and no use of the culture, so year 7 appears as 0007 everywhere.
  // Nothing finer than a second is printed.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day, t->hour,
                t->minute, t->second);
  return buf;
}

// The label tells where the text came from: a formatter whose result is being read back, or a
// fixed table.
void Parse(const std::string& label, const std::string& text) {
  auto v = Culture::ParseFloat(text);
  std::printf("ParseFloat %s %s = %s\n", label.c_str(), Shown(text).c_str(), v ? Number(*v).c_str() : "none");
}

void ParseDate(const std::string& label, const std::string& text) {
  std::printf("ParseDateTime %s %s = %s\n", label.c_str(), Shown(text).c_str(),
              Date(Culture::ParseDateTime(text)).c_str());
}

const char* OrderName(Culture::DateOrder o) {
  switch (o) {
    case Culture::DateOrder::YearMonthDay:
      return "YMD";
    case Culture::DateOrder::DayMonthYear:
      return "DMY";
    default:
      return "MDY";
  }
}

// Prints a culture's settings, then formats each number and date and parses the result back under
// the same culture, and last parses foreign and malformed texts. The culture is shared state, so
// it stays set when this returns.
void Probe(const std::string& tag) {
  std::printf("== %s\n", tag.c_str());
  if (!Culture::Set(tag == "-" ? "" : tag)) {
    // Without the early return everything below would be printed for the culture set before, under
    // the heading of the refused tag.
    std::printf("refused\n");
    return;
  }
  // The texts go through Shown because a separator may be a character that looks like a plain
  // space.
  std::printf("Name %s\n", Shown(Culture::Name()).c_str());
  std::printf("DecimalSeparator %s\n", Shown(Culture::DecimalSeparator()).c_str());
  std::printf("GroupSeparator %s\n", Shown(Culture::GroupSeparator()).c_str());
  std::printf("MinusSign %s\n", Shown(Culture::MinusSign()).c_str());
  std::printf("DateSeparator %s\n", Shown(Culture::DateSeparator()).c_str());
  std::printf("TimeSeparator %s\n", Shown(Culture::TimeSeparator()).c_str());
  std::printf("ShortDateOrder %s\n", OrderName(Culture::ShortDateOrder()));
  std::printf("CalendarType %s\n", Culture::CalendarType().c_str());

  // clang-format off
  const int64_t integers[] = {0, 7, -7, 999, 1000, 1500, -1500, 9999, 10000, 12345, 123456, 1234567, -1234567,
                              2147483647, -2147483648LL, 9007199254740993LL,
                              std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  // clang-format on
  for (int64_t v : integers) {
    std::string n0 = Culture::FormatN0(v);
    // The cast is needed because int64_t is plain long on some platforms, which does not match the
    // format.
    std::printf("FormatN0 %lld = %s\n", static_cast<long long>(v), Shown(n0).c_str());
    std::printf("FormatInteger %lld = %s\n", static_cast<long long>(v),
                Shown(Culture::FormatInteger(v)).c_str());
    // Reads the grouped form back. 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // the number read need not equal the one written.
    Parse("N0", n0);
  }

  const double inf = std::numeric_limits<double>::infinity();
  // clang-format off
  const double floats[] = {0.0, -0.0, 0.99, 12.5, 1.0f / 3.0f, 1234567.0, 12345678.0, 0.00001, -2.25, 0.5625,
                           1.777, 2.0, 0.125, -0.125, 1234.5, 1.005, 2.675, -0.001, 0.015, 1e15, 123456789.125,
                           1e21, -1e-7, 5e-324, std::nan(""), inf, -inf};
  // clang-format on
  for (double v : floats) {
    // The table holds awkward roundings. At two decimals 0.125 is an exact tie, 2.675 is stored as
    // a double slightly below the tie, and -0.001 rounds to a zero that may or may not keep its
    // sign.
    std::string general = Culture::FormatGeneral(v), f2 = Culture::FormatF2(v);
    std::printf("FormatGeneral %s = %s\n", Number(v).c_str(), Shown(general).c_str());
    std::printf("FormatF2 %s = %s\n", Number(v).c_str(), Shown(f2).c_str());
    Parse("General", general);
    Parse("F2", f2);
  }

  // Texts a person or another culture could have written.
  // clang-format off
  const char* const texts[] = {
      "0,99", "0.99", "1.234,5", " 1.234,5 ", "1,234.5", "-3,25", "12abc", "", "   ", "abc", "+5", "1e3",
      "1E-3", "1.5E+07", ".5", "5.", "-", "1 234,5", "1\u00A0234,5", "1\u202F234,5", "1\u2019234.5",
      "\u22121,5", "1,2,3", "1..2", "--1", "- 1", "1-", "NaN", "\u221E", "-\u221E", "Infinity", "5%",
      "\u0661\u0662\u0663", "\t7\n", "\u00A08\u3000", "123456789012345678901234567890"};
  // clang-format on
  for (const char* t : texts) Parse("text", t);
  // The culture's own separators, in right and wrong places.
  const std::string dec = Culture::DecimalSeparator(), grp = Culture::GroupSeparator();
  // Under de-DE, with a point for groups and a comma for decimals, these are 1.000,5 and
  // -1.234.567 and 0,000001, then 12.34.567 with a group of two digits and 1,2,3 with two decimal
  // marks.
  const std::string built[] = {"1" + grp + "000" + dec + "5", "-1" + grp + "234" + grp + "567",
                               "0" + dec + "000001", "12" + grp + "34" + grp + "567",
                               "1" + dec + "2" + dec + "3"};
  for (const std::string& t : built) Parse("text", t);
  // The length is given because a string built from the bare literal would end before the zero
  // byte.
  Parse("text", std::string("15\0", 3));  // a zero is no digit and no space

  // clang-format off
  const DateTime times[] = {
      *DateTime::Make(2026, 12, 22, 21, 5, 9, 999999), *DateTime::Make(2024, 2, 29, 0, 0, 0),
      *DateTime::Make(1999, 1, 1, 12, 30, 59), *DateTime::Make(2030, 7, 4, 0, 59, 1),
      *DateTime::Make(2026, 1, 5, 9, 7, 3), *DateTime::Make(1970, 1, 1, 0, 0, 0),
      *DateTime::Make(2049, 6, 30, 12, 0, 0), *DateTime::Make(2050, 6, 30, 23, 59, 59),
      *DateTime::Make(7, 1, 2, 3, 4, 5), *DateTime::Make(1582, 10, 10, 10, 10, 10),
      *DateTime::Make(9999, 12, 31, 23, 59, 59)};
  // clang-format on
  for (const DateTime& t : times) {
    // The times include hours 0 and 12, which a twelve-hour clock both writes as 12, so only the
    // day-half mark can tell them apart when the text is read back.
    std::string sortable = Culture::FormatSortableDateTime(t), general = Culture::FormatGeneralDateTime(t);
    std::printf("FormatSortableDateTime %s = %s\n", Date(t).c_str(), Shown(sortable).c_str());
    std::printf("FormatGeneralDateTime %s = %s\n", Date(t).c_str(), Shown(general).c_str());
    // The label carries the date that was formatted, so one line shows both what went in and what
    // came back.
    ParseDate("sortable " + Date(t), sortable);
    ParseDate("general " + Date(t), general);
  }
  // clang-format off
  const char* const dates[] = {
      "12/22/2026 9:05:09 PM", "12/22/2026 12:00:00 AM", "22/12/2026", "12/22/2026", "2026-12-22T21:05:09",
      "2026-12-22 21:05:09.750", "Dec 22, 2026 21:05", "December 22 2026", "22. Dezember 2026",
      "22 d\u00E9c. 2026", "22 de diciembre de 2026", "2026\u5E7412\u670822\u65E5",
      "2026\u5E7412\u670822\u65E5 \u4E0B\u53489:05", "2026/12/22 \u5348\u5F8C9:05:09", "22.12.2026 21:05:09",
      "22.12.26, 21:05:09", "2026/12/22 21:05:09", "2026.12.22 21.05.09", "22/12/26 9:05 pm", "22-12-2026",
      "1/2/3", "1/2/03 4:05", "", "not a date", "2026/13/22 21:05:09", "2026/02/30 00:00:00",
      "2026/12/22 24:00:00", "2026/12/22 21", "2026/12", "12/22/2026 13:00 PM", "22.12.2026 21:05:09 Uhr",
      "99999999999/1/1", "\u0662\u0660\u0662\u0666/12/22", "2569/12/22 21:05:09", "1405/10/01 21:05:09",
      "1448/07/02 21:05:09", "2026/12/22 9:05:09 \u0645", "DECEMBER 22 2026", "dec 22 2026 9:05 p.m."};
  // clang-format on
  for (const char* t : dates) ParseDate("text", t);
  // The literal is split because \0 followed directly by 21 would be read as the single octal
  // escape \021. The length is 10 + 1 + 8 = 19.
  ParseDate("text", std::string("2026/12/22\0"
                                "21:05:09",
                                19));  // a zero separates as any mark
}

}  // namespace

// Checks tags first and then probes each culture named in the arguments, in their order. With no
// arguments only the tag checks are printed.
int main(int argc, char** argv) {
  // Refused tags first, so a refusal is seen to keep the culture that was set before.
  Culture::Set("de-DE");
  for (const char* bad : {"xx-YY", "not a tag!", "qq", "de-DE-", "@@", "en_US_POSIX!"}) {
    std::printf("IsKnownTag %s = %d\n", bad, Culture::IsKnownTag(bad) ? 1 : 0);
    // Stored before printing, because the arguments of one call may be evaluated in any order and
    // Name must be read after Set has run.
    const bool set = Culture::Set(bad);
    std::printf("Set %s = %d, Name %s\n", bad, set ? 1 : 0, Culture::Name().c_str());
  }
  // Various spellings of a tag: an underscore, lower case, a language alone, a script part, and
  // words for the invariant culture. The Name printed after each shows the form the culture
  // settles on.
  for (const char* good : {"de_DE", "en-us", "ja", "zh-Hans-CN", "sr-Latn-RS", "invariant", "C", "POSIX"}) {
    const bool set = Culture::Set(good);
    std::printf("Set %s = %d, Name %s\n", good, set ? 1 : 0, Culture::Name().c_str());
  }
  for (int i = 1; i < argc; ++i) Probe(argv[i]);
  // A refused tag does not change the exit code, since a refusal is itself one of the facts to
  // compare.
  return 0;
}
