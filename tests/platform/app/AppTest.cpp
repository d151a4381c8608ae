/*
 * Checks the app's view of its device: language, platform, vibration, opened addresses, screen,
 * frame pacing and the request to quit. All of this is static state in App, so the fixture resets
 * it before and after each test. Tables of cases cover the functions that turn text into a
 * language or accept an address, and the other tests set values and read them back. Where a value
 * can also be detected or derived, as with the language and vibration support, the one set by hand
 * wins.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/app/App.h"

namespace sp {
namespace {

class AppTest : public testing::Test {
 protected:
  void SetUp() override { App::Reset(); }
  void TearDown() override { App::Reset(); }
};

TEST_F(AppTest, LanguageOfALocale) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // Case does not matter, "_" and "-" both separate, and what follows "." or "@" is ignored. For
  // Chinese the script or region decides: Hant, TW and HK are Traditional, while plain "zh" is
  // Simplified. A code with no match, "C" among them, gives Unknown.
  const Case cases[] = {
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"ja", SystemLanguage::Japanese},
      {"en-US", SystemLanguage::English},
      {"EN_gb", SystemLanguage::English},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh-HK", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"ko_KR", SystemLanguage::Korean},
      {"fr_FR@euro", SystemLanguage::French},
      {"de-DE", SystemLanguage::German},
      {"nb_NO", SystemLanguage::Norwegian},
      {"pt-BR", SystemLanguage::Portuguese},
      {"sr-Latn", SystemLanguage::SerboCroatian},
      {"C", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"tlh", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(App::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(AppTest, NamesOnTheCommandLine) {
  struct Case {
    const char* name;
    // No value means that the text is not a name at all, while "unknown" is a valid name for the
    // Unknown language.
    std::optional<SystemLanguage> language;
  };
  // Hyphens and case are ignored, so "chinese-simplified" and "ChineseSimplified" are the same
  // name. Locale codes are not names: "ja" is refused here although LanguageFromLocale takes it.
  const Case cases[] = {
      {"japanese", SystemLanguage::Japanese},
      {"english", SystemLanguage::English},
      {"chinese-simplified", SystemLanguage::ChineseSimplified},
      {"chinese-traditional", SystemLanguage::ChineseTraditional},
      {"ChineseSimplified", SystemLanguage::ChineseSimplified},
      {"korean", SystemLanguage::Korean},
      {"serbo-croatian", SystemLanguage::SerboCroatian},
      {"unknown", SystemLanguage::Unknown},
      {"klingon", std::nullopt},
      {"", std::nullopt},
      {"ja", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(App::LanguageFromName(c.name), c.language) << c.name;

  EXPECT_EQ(App::PlatformFromName("android"), RuntimePlatform::Android);
  EXPECT_EQ(App::PlatformFromName("ios"), RuntimePlatform::IPhone);
  EXPECT_EQ(App::PlatformFromName("Desktop"), RuntimePlatform::Desktop);
  EXPECT_EQ(App::PlatformFromName("windows"), std::nullopt);
  EXPECT_EQ(ToText(RuntimePlatform::Android), "Android");
  EXPECT_EQ(ToText(SystemLanguage::ChineseSimplified), "ChineseSimplified");
}

TEST_F(AppTest, DeviceLanguageComesFromTheEnvironmentOnDesktop) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  // The variables are cleared so that the locale of the machine running the test can't decide the
  // result.
  for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
    const char* v = getenv(name);
    // The value is copied because the pointer from getenv may not stay valid once the environment
    // changes. An unset variable is kept apart from one set to an empty text.
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    unsetenv(name);
  }
  setenv("LANG", "ko_KR.UTF-8", 1);
  // This variable may hold a list separated by colons; its first entry agrees with LANG.
  setenv("LANGUAGE", "ko_KR:en", 1);
  EXPECT_EQ(App::DetectLanguage(), SystemLanguage::Korean);
  EXPECT_EQ(App::Language(), SystemLanguage::Korean);
  App::SetLanguage(SystemLanguage::Japanese);  // --language overrides the device
  EXPECT_EQ(App::Language(), SystemLanguage::Japanese);
  // The checks above use EXPECT, which carries on after a failure, so the environment is restored
  // even then. Variables that were not set before are removed again, not left empty.
  for (const auto& s : saved) {
    if (s.value)
      setenv(s.name, s.value->c_str(), 1);
    else
      unsetenv(s.name);
  }
}

TEST_F(AppTest, PhonesVibrateAndEveryCallIsRecorded) {
  EXPECT_EQ(App::Platform(), RuntimePlatform::Desktop);
  EXPECT_FALSE(App::SupportsVibration());
  App::SetPlatform(RuntimePlatform::Android);
  EXPECT_TRUE(App::SupportsVibration());
  App::SetPlatform(RuntimePlatform::IPhone);
  EXPECT_TRUE(App::SupportsVibration());
  // The override beats the platform, which reported support just before.
  App::OverrideSupportsVibration(false);
  EXPECT_FALSE(App::SupportsVibration());

  // Calls are recorded in order even now, with support overridden to false, so the record shows
  // what was asked for and not what a device did.
  App::Vibrate(50);
  App::Vibrate(500);
  EXPECT_EQ(App::Vibrations(), (std::vector<int>{50, 500}));
}

TEST_F(AppTest, OnlyAbsoluteAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://play.example.com/store/apps/dev?id=1", true},
      {"market://search?q=pub:Maker", true},
      {"itms-apps://apps.example.com/developer/id1", true},
      {"", false},
      {"no scheme", false},
      {"://missing", false},
      {"-e https://x", false},  // never read as an option of the opener
      {"https://a b", false},
      {"https://a\nb", false},
      {"1http://x", false},
      {"https:", false},
  };
  for (const auto& c : cases) {
    // Each case starts with no last address, so a refused one can't be mistaken for the one opened
    // before it.
    App::Reset();
    EXPECT_EQ(App::OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(App::LastOpenedURL(), c.opened ? c.url : "") << c.url;
  }
}

TEST_F(AppTest, ScreenFramePacingAndQuit) {
  EXPECT_EQ(App::ScreenWidth(), 1080);
  EXPECT_EQ(App::ScreenHeight(), 1920);
  App::SetScreenSize(720, 1280);
  App::SetOrientation(ScreenOrientation::LandscapeLeft);
  App::SetVSyncCount(0);
  App::SetTargetFrameRate(30);
  // Turning the screen to landscape does not swap the sizes: the width stays the 720 that was set.
  EXPECT_EQ(App::ScreenWidth(), 720);
  EXPECT_EQ(App::Orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(App::VSyncCount(), 0);
  EXPECT_EQ(App::TargetFrameRate(), 30);
  EXPECT_FALSE(App::QuitRequested());
  // Quit raises a flag that can be asked for and does not end the process, so the test goes on;
  // Reset lowers it again.
  App::Quit();
  EXPECT_TRUE(App::QuitRequested());
  App::Reset();
  EXPECT_FALSE(App::QuitRequested());
  EXPECT_EQ(App::Orientation(), ScreenOrientation::Portrait);
}

}  // namespace
}  // namespace sp
