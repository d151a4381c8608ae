// The stored date under every culture ICU knows. A file of its own: it lists ICU's locales, so it
// is the desktop's alone (the browser build's culture room runs the rest of CultureTest.cpp).
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "CultureTestSupport.h"
#include "platform/text/Culture.h"

namespace sp {
namespace {

using CultureOfIcuTest = test::CultureTest;

// Every culture ICU has data for, with times that test the clock's ends and its AM/PM: the
// stored form and the display form both read back to the second. Separators with letters
// ("13 h 13 h 06" in fr-CA, Tibetan words in dz), time-first display forms (vi), day periods
// (zh-Hant) and two-digit years of another calendar (th) are among them.
TEST_F(CultureOfIcuTest, EveryCultureReadsBackWhatItWrites) {
  const DateTime times[] = {*DateTime::Make(2026, 12, 24, 13, 13, 6), *DateTime::Make(2024, 2, 29, 0, 0, 0),
                            *DateTime::Make(1999, 1, 1, 9, 30, 59), *DateTime::Make(2030, 7, 4, 12, 5, 1),
                            *DateTime::Make(2001, 10, 31, 23, 59, 59)};
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  ASSERT_GT(count, 500);
  int failures = 0;
  for (int32_t i = 0; i < count && failures < 10; ++i) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string tag = locales[i].toLanguageTag<std::string>(status);
    ASSERT_TRUE(U_SUCCESS(status)) << locales[i].getName();
    Use(tag.c_str());
    for (const DateTime& t : times) {
      for (const std::string& text :
           {Culture::FormatSortableDateTime(t), Culture::FormatGeneralDateTime(t)}) {
        const auto back = Culture::ParseDateTime(text);
        if (back && *back == t) continue;
        ++failures;
        ADD_FAILURE() << tag << " '" << text << "' reads back as "
                      << (back ? Culture::FormatSortableDateTime(*back) : std::string("nothing"));
      }
    }
  }
}

}  // namespace
}  // namespace sp
