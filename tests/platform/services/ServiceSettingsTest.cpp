/*
 * Checks how service settings are read from JSON, overridden by environment variables and refused
 * when the file is wrong. Parse works on text given in the test and ApplyEnvironment on a lookup
 * function, so the first two tests need neither a file nor the process environment. The last test
 * goes through Current, which uses both.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <string>

#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/services/ServiceSettings.h"

namespace sp {
namespace {

constexpr const char* kFull = R"({
  "adSdkKey": "file-key",
  "IphoneId": { "interstitialAd": "i1", "rewardedAd": "i2", "bannerAd": "i3" },
  "AndroidId": { "interstitialAd": "a1", "rewardedAd": "a2", "bannerAd": "a3" },
  "trackerKey": "file-tracker", "iphoneID": "file-ios", "androidID": "file-android"
})";

TEST(ServiceSettingsTest, TheEnvironmentOverridesEveryValueThatItSets) {
  ServiceSettings s = ServiceSettings::Parse(kFull, "Settings/Services.json");
  EXPECT_EQ(s.adSdkKey, "file-key");
  EXPECT_EQ(s.iphone.bannerAd, "i3");
  EXPECT_EQ(s.android.interstitialAd, "a1");
  EXPECT_EQ(s.androidID, "file-android");

  // A variable set to "" switches that value off; one that is not set leaves the file's.
  const std::map<std::string, std::string> env{
      {"SLINGPARTY_AD_SDK_KEY", "env-key"},         {"SLINGPARTY_ANDROID_BANNER_AD", ""},
      {"SLINGPARTY_IOS_REWARDED_AD", "env-i2"},     {"SLINGPARTY_TRACKER_KEY", "env-tracker"},
      {"SLINGPARTY_ANDROID_APP_ID", "env-android"},
  };
  // The lookup keeps "not set" (null) apart from "set to empty". The pointers it returns stay
  // valid because `env` outlives the call.
  s.ApplyEnvironment([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_EQ(s.adSdkKey, "env-key");
  EXPECT_EQ(s.android.bannerAd, "");
  EXPECT_EQ(s.android.rewardedAd, "a2");
  EXPECT_EQ(s.iphone.rewardedAd, "env-i2");
  EXPECT_EQ(s.trackerKey, "env-tracker");
  EXPECT_EQ(s.iphoneID, "file-ios");
  EXPECT_EQ(s.androidID, "env-android");
  // One for each value: two keys, three ad units on each of two platforms and two app ids, 2 + 6 +
  // 2.
  EXPECT_EQ(ServiceSettings::EnvironmentVariables().size(), 10u);
}

TEST(ServiceSettingsTest, ABrokenFileNamesThePlaceButNeverItsValues) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // "secret" sits where a message could quote it: in broken text, in a value of the wrong type and
  // under an unknown key. The second case fails on 1e999, a number too large for a double.
  const Case cases[] = {
      {R"({"adSdkKey": secret-abc})", "malformed JSON"},
      {R"({"secret-abc": 1e999})", "malformed JSON"},
      {R"({"adSdkKey": 12})", "'adSdkKey' must be a text"},
      {R"({"AndroidId": {"bannerAd": ["secret-abc"]}})", "/AndroidId/bannerAd"},
      {R"({"AndroidId": {"banner": "secret-abc"}})", "unknown key 'banner'"},
      {R"({"sdkKey": "secret-abc"})", "unknown key 'sdkKey'"},
      {R"(["secret-abc"])", "must be a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ServiceSettings::Parse(c.text, "Settings/Services.json");
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Settings/Services.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
      EXPECT_EQ(what.find("secret"), std::string::npos) << what;
    }
  }
}

TEST(ServiceSettingsTest, TheShippedFileReadsAndTheRealEnvironmentOverridesIt) {
  Resources::SetSearchPath({});
  // Drops settings kept from earlier, so that Current reads again and sees the variable set next.
  ServiceSettings::ResetCurrent();
  ::setenv("SLINGPARTY_TRACKER_KEY", "from-the-environment", 1);
  const ServiceSettings& s = ServiceSettings::Current();
  EXPECT_FALSE(s.android.interstitialAd.empty());
  EXPECT_FALSE(s.iphone.bannerAd.empty());
  EXPECT_EQ(s.trackerKey, "from-the-environment");
  ::unsetenv("SLINGPARTY_TRACKER_KEY");
  // Keeps the overridden settings from reaching later tests.
  ServiceSettings::ResetCurrent();
}

}  // namespace
}  // namespace sp
