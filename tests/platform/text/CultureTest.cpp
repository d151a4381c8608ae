/*
 * Checks how numbers and dates are written and read under whichever culture is current. Each test
 * makes a culture current through the fixture, then calls the static formatting and parsing
 * functions, which take no culture argument and so depend on that shared state. Most tests walk a
 * table of cases and put the culture in the failure message. Some pin exact text, while others
 * feed the written text back to the parser and compare values. The last test covers choosing the
 * culture itself, by tag and from environment variables, which it must put back by hand.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include "../../support/Printers.h"
#include "CultureTestSupport.h"
#include "platform/text/Culture.h"

namespace sp {
namespace {

using test::CultureTest;

// The narrow no-break space that ICU's French data uses to group digits.
constexpr const char* kNnbsp = "\u202F";

// Group sizes come from the culture, not from a fixed three: hi-IN keeps the last three digits
// together and then pairs them, so 1234567 becomes 12,34,567.
TEST_F(CultureTest, N0GroupsThousandsWithoutDecimals) {
  struct Case {
    const char* culture;
    int64_t value;
    std::string text;
  };
  const Case cases[] = {
      {"en-US", 1500, "1,500"},
      {"de-DE", 1500, "1.500"},
      {"fr-FR", 1500, std::string("1") + kNnbsp + "500"},
      {"ja-JP", 1500, "1,500"},
      {"en-US", 0, "0"},
      {"en-US", 999, "999"},
      {"en-US", -1234567, "-1,234,567"},
      {"de-DE", 2147483647, "2.147.483.647"},
      // Spanish data groups only from five digits; money counters group from four.
      {"es-ES", 1500, "1.500"},
      {"hi-IN", 1234567, "12,34,567"},
      {"ar-SA", 1500, "1,500"},  // ASCII digits whatever the culture's own
  };
  for (const auto& c : cases) {
    // A refused tag fails inside Use, but the ASSERT there returns only from Use. The loop goes on
    // under the previous culture, so the first failure reported is the one to read.
    Use(c.culture);
    EXPECT_EQ(Culture::FormatN0(c.value), c.text) << c.culture << " " << c.value;
  }
}

// The limit is on significant digits, not decimals. 1234567 has seven and stays plain, while
// 12345678 has eight, so it is rounded to 1.234568 and gets an exponent of at least two digits.
// Small values switch as well: 0.00001 is written 1E-05. Negative zero loses its sign.
TEST_F(CultureTest, GeneralFloatHasUpToSevenDigitsAndTheCultureSeparator) {
  struct Case {
    const char* culture;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {"en-US", 0.99, "0.99"},
      {"de-DE", 0.99, "0,99"},
      {"fr-FR", 0.99, "0,99"},
      {"ja-JP", 0.99, "0.99"},
      {"de-DE", 12.5, "12,5"},
      {"en-US", 120, "120"},
      {"de-DE", 1.5, "1,5"},
      {"en-US", 1.0f / 3.0f, "0.3333333"},
      {"de-DE", -2.25, "-2,25"},
      {"fr-FR", 1234567.0, "1234567"},  // no group separators in the general form
      {"en-US", 12345678.0, "1.234568E+07"},
      {"de-DE", 0.00001, "1E-05"},
      {"en-US", -0.0, "0"},
      {"fi-FI", -1.5, "\u22121,5"},  // the culture's own minus sign
  };
  for (const auto& c : cases) {
    Use(c.culture);
    EXPECT_EQ(Culture::FormatGeneral(c.value), c.text) << c.culture << " " << c.value;
  }
}

// The counterpart of FormatN0, which writes the same 1500 as "1.500" under de-DE.
TEST_F(CultureTest, IntegersInTheGeneralFormHaveNoGroups) {
  Use("de-DE");
  EXPECT_EQ(Culture::FormatInteger(1500), "1500");
  EXPECT_EQ(Culture::FormatInteger(-42), "-42");
}

// 0.125 is exact in binary, so it is a true tie: 0.13 and -0.13 show that halves go away from
// zero, where rounding to even would give 0.12. Groups are left out, as 1234,50 shows.
TEST_F(CultureTest, F2RoundsToTwoDecimalsAndReadsBack) {
  struct Case {
    const char* culture;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {"en-US", 0.5625, "0.56"},  {"de-DE", 0.5625, "0,56"}, {"fr-FR", 1.777, "1,78"},
      {"ja-JP", 2.0, "2.00"},     {"en-US", 0.125, "0.13"},  {"de-DE", 1234.5, "1234,50"},
      {"en-US", -0.125, "-0.13"},
  };
  for (const auto& c : cases) {
    Use(c.culture);
    std::string text = Culture::FormatF2(c.value);
    EXPECT_EQ(text, c.text) << c.culture << " " << c.value;
    auto back = Culture::ParseFloat(text);
    ASSERT_TRUE(back.has_value()) << c.culture << " " << text;
    // std::round also takes halves away from zero, so it predicts the text: 0.125 * 100 is 12.5,
    // which rounds to 13 and gives 0.13.
    EXPECT_NEAR(*back, std::round(c.value * 100) / 100, 1e-9) << c.culture << " " << text;
  }
}

// Outer spaces and the culture's group separators are accepted, but the whole text must be a
// number: "12abc" gives nothing rather than 12. Empty and blank texts give nothing rather than
// zero.
TEST_F(CultureTest, ParseFloatReadsTheCultureAndRejectsJunk) {
  struct Case {
    const char* culture;
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"de-DE", "0,99", 0.99},        {"de-DE", " 1.234,5 ", 1234.5},   {"en-US", "1,234.5", 1234.5},
      {"fr-FR", "-3,25", -3.25},      {"en-US", "12abc", std::nullopt}, {"en-US", "", std::nullopt},
      {"en-US", "   ", std::nullopt}, {"de-DE", "abc", std::nullopt},
  };
  for (const auto& c : cases) {
    Use(c.culture);
    auto v = Culture::ParseFloat(c.text);
    // Has to be an ASSERT: once both sides agree on having a value, *c.value below can be read
    // whenever v is set.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.culture << " '" << c.text << "'";
    if (v) {
      EXPECT_NEAR(*v, *c.value, 1e-9) << c.culture << " '" << c.text << "'";
    }
  }
}

// The order is fixed at year, month, day and a 24-hour time; only the separators and the calendar
// follow the culture. For th-TH the year is 2026 + 543 = 2569. The fraction given to Make does not
// appear in the text.
TEST_F(CultureTest, SortablePatternUsesTheCultureSeparatorsAndCalendar) {
  const DateTime t = *DateTime::Make(2026, 12, 22, 21, 5, 9, 123456);
  struct Case {
    const char* culture;
    const char* text;
  };
  const Case cases[] = {
      {"en-US", "2026/12/22 21:05:09"}, {"ja-JP", "2026/12/22 21:05:09"}, {"fr-FR", "2026/12/22 21:05:09"},
      {"de-DE", "2026.12.22 21:05:09"}, {"ru-RU", "2026.12.22 21:05:09"}, {"nl-NL", "2026-12-22 21:05:09"},
      {"fi-FI", "2026.12.22 21.05.09"},  // a dot between hours and minutes too
      {"th-TH", "2569/12/22 21:05:09"},  // the Buddhist era
      {"", "2026/12/22 21:05:09"},       // the invariant culture
  };
  for (const auto& c : cases) {
    Use(c.culture);
    EXPECT_EQ(Culture::FormatSortableDateTime(t), c.text) << c.culture;
  }
  // Years are padded to four digits, which keeps texts of one culture in date order when compared
  // as strings.
  Use("en-US");
  EXPECT_EQ(Culture::FormatSortableDateTime(*DateTime::Make(7, 1, 2, 3, 4, 5)), "0007/01/02 03:04:05");
}

TEST_F(CultureTest, WhatACultureWritesItReadsBack) {
  // The leap day matters for calendars with another year count: th-TH writes 2024 as 2567, so 29
  // February is valid only if the year is converted back before the day is checked.
  const DateTime times[] = {*DateTime::Make(2026, 12, 22, 21, 5, 9, 999999),
                            *DateTime::Make(2024, 2, 29, 0, 0, 0), *DateTime::Make(1999, 1, 1, 12, 30, 59),
                            *DateTime::Make(2030, 7, 4, 0, 59, 1)};
  const char* cultures[] = {"en-US", "de-DE", "fr-FR", "ja-JP", "zh-CN", "ko-KR", "ru-RU", "nl-NL",
                            "fi-FI", "en-GB", "es-ES", "hi-IN", "th-TH", "ar-SA", "fa-IR", ""};
  for (const char* culture : cultures) {
    Use(culture);
    for (const DateTime& t : times) {
      std::string text = Culture::FormatSortableDateTime(t);
      auto back = Culture::ParseDateTime(text);
      ASSERT_TRUE(back.has_value()) << culture << " '" << text << "'";
      // The written text stops at whole seconds, so the first time can only come back without its
      // fraction, and with its seconds still 9.
      EXPECT_EQ(*back, t.WithoutFraction()) << culture << " '" << text << "'";
      EXPECT_EQ(back->kind, DateTimeKind::Unspecified);
    }
  }
}

TEST_F(CultureTest, GeneralDisplayFormReadsBackInCommonCultures) {
  const DateTime t = *DateTime::Make(2026, 12, 22, 21, 5, 9);
  for (const char* culture : {"en-US", "de-DE", "fr-FR", "ja-JP", "zh-CN", "ko-KR", "en-GB", "ru-RU"}) {
    Use(culture);
    std::string text = Culture::FormatGeneralDateTime(t);
    // Only a light check on the seconds, since a 12-hour clock also writes hour 21 as 9. The
    // comparison with t below is what proves that they survive.
    EXPECT_NE(text.find("9"), std::string::npos) << culture << " " << text;
    auto back = Culture::ParseDateTime(text);
    ASSERT_TRUE(back.has_value()) << culture << " '" << text << "'";
    EXPECT_EQ(*back, t) << culture << " '" << text << "'";
  }
  // This form has a two-digit year, so reading it back relies on the parser taking 26 as 2026.
  Use("de-DE");
  EXPECT_EQ(Culture::FormatGeneralDateTime(t), "22.12.26, 21:05:09");
}

TEST_F(CultureTest, LenientDateReading) {
  struct Case {
    const char* culture;
    const char* text;
    std::optional<DateTime> value;
  };
  // Make's result is passed on without being dereferenced, so it fits the optional column of the
  // table. Time parts left out mean midnight.
  const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::Make(y, mo, d, h, mi, s);
  };
  // Leniency covers the layout, not the values. A text starting with the year is read under a
  // culture that writes the day first, but month 13, 30 February, hour 24 and 13 PM are refused
  // rather than carried over. An hour needs its minutes, a date needs all three parts, and
  // trailing words refuse the whole text. The last row's year does not fit in 32 bits and must
  // give nothing, not a wrapped number.
  const Case cases[] = {
      {"en-US", "12/22/2026 9:05:09 PM", at(2026, 12, 22, 21, 5, 9)},
      {"en-US", "12/22/2026 12:00:00 AM", at(2026, 12, 22, 0, 0, 0)},
      {"en-US", "12/22/2026", at(2026, 12, 22)},
      // two-digit years: 00 to 49 in this century, 50 to 99 in the last
      {"en-US", "12/22/49", at(2049, 12, 22)},
      {"en-US", "12/22/50", at(1950, 12, 22)},
      {"en-US", "1/2/00", at(2000, 1, 2)},
      {"en-US", "12/22/49, 9:05:09 PM", at(2049, 12, 22, 21, 5, 9)},  // the display form: the same pivot
      {"de-DE", "22.12.99", at(1999, 12, 22)},
      {"en-US", "2026-12-22T21:05:09", at(2026, 12, 22, 21, 5, 9)},
      {"en-US", "2026-12-22 21:05:09.750", at(2026, 12, 22, 21, 5, 9)},  // the fraction is dropped
      {"en-US", "Dec 22, 2026 21:05", at(2026, 12, 22, 21, 5, 0)},
      {"de-DE", "22.12.2026 21:05:09", at(2026, 12, 22, 21, 5, 9)},
      {"de-DE", "22. Dezember 2026", at(2026, 12, 22)},
      {"de-DE", "2026/12/22 21:05:09", at(2026, 12, 22, 21, 5, 9)},  // another culture's save, year first
      {"fr-FR", "22/12/2026 21:05", at(2026, 12, 22, 21, 5, 0)},
      {"ja-JP", "2026/12/22 21:05:09", at(2026, 12, 22, 21, 5, 9)},
      {"en-US", "", std::nullopt},
      {"en-US", "not a date", std::nullopt},
      {"en-US", "2026/13/22 21:05:09", std::nullopt},
      {"en-US", "2026/02/30 00:00:00", std::nullopt},
      {"en-US", "2026/12/22 24:00:00", std::nullopt},
      {"en-US", "2026/12/22 21", std::nullopt},
      {"en-US", "2026/12", std::nullopt},
      {"en-US", "12/22/2026 13:00 PM", std::nullopt},
      {"de-DE", "22.12.2026 21:05:09 Uhr", std::nullopt},
      {"en-US", "99999999999/1/1", std::nullopt},
  };
  for (const auto& c : cases) {
    Use(c.culture);
    auto v = Culture::ParseDateTime(c.text);
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.culture << " '" << c.text << "'";
    if (v) {
      EXPECT_EQ(*v, *c.value) << c.culture << " '" << c.text << "'";
    }
  }
}

TEST_F(CultureTest, TagsAndTheEnvironment) {
  EXPECT_TRUE(Culture::Set("de_DE"));
  EXPECT_EQ(Culture::Name(), "de-DE");
  EXPECT_EQ(Culture::DateSeparator(), ".");
  // Well formed but unknown, unlike the next tag, which is malformed. Both are refused in the same
  // way.
  EXPECT_FALSE(Culture::Set("xx-YY"));
  EXPECT_FALSE(Culture::Set("not a tag!"));
  EXPECT_EQ(Culture::Name(), "de-DE") << "a refused tag keeps the culture";
  EXPECT_TRUE(Culture::IsKnownTag("ja-JP"));
  EXPECT_FALSE(Culture::IsKnownTag("qq"));

  struct Case {
    const char* lcAll;
    const char* lang;
    const char* name;
  };
  // A non-empty LC_ALL wins over LANG, and the encoding and the @ suffix are dropped. The "C" row
  // follows one that set de-DE, so it also shows that the culture is reset to the invariant one,
  // not kept as it is after a refused Set.
  const Case cases[] = {
      {"", "fr_FR.UTF-8", "fr-FR"},
      {"de_DE.UTF-8@euro", "fr_FR.UTF-8", "de-DE"},
      {"", "C", ""},
      {"", "", ""},
      {"", "POSIX", ""},
      {"", "xx_YY", ""},
  };
  // Copied into strings because setenv may invalidate the pointer getenv returned. An unset
  // variable gives null, which a std::string cannot be built from, hence the fallback to "".
  std::string oldAll = getenv("LC_ALL") ? getenv("LC_ALL") : "";
  std::string oldLang = getenv("LANG") ? getenv("LANG") : "";
  for (const auto& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LANG", c.lang, 1);
    Culture::SetFromEnvironment();
    EXPECT_EQ(Culture::Name(), c.name) << c.lcAll << " / " << c.lang;
  }
  // The fixture restores only the culture, so the variables are put back here, before the
  // invariant checks that end the test.
  setenv("LC_ALL", oldAll.c_str(), 1);
  setenv("LANG", oldLang.c_str(), 1);
  Culture::Set("");
  EXPECT_EQ(Culture::FormatN0(1500), "1,500");
  EXPECT_EQ(Culture::FormatGeneral(0.5), "0.5");
}

}  // namespace
}  // namespace sp
