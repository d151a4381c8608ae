#pragma once
// The keys and identifiers of the ad and analytics services: settings of the build, read from
// the settings file "Settings/Services" (assets/Settings/Services.json) and then overridden by
// the environment, so that a release build gets its real values without their ever being in
// the repository. They are secrets: nothing writes them to the log, a file or the screen
// (the ad handlers' log lines name the unit identifiers, and only those).
//
// The file holds one object with exactly these texts (each may be left out; absent means ""):
//   { "adSdkKey": "...",
//     "IphoneId":  { "interstitialAd": "...", "rewardedAd": "...", "bannerAd": "..." },
//     "AndroidId": { "interstitialAd": "...", "rewardedAd": "...", "bannerAd": "..." },
//     "trackerKey": "...", "iphoneID": "...", "androidID": "..." }
// An environment variable that is set, even to "", replaces its value (kEnvironment lists them).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

struct ServiceSettings {
  struct AdUnits {
    std::string interstitialAd;
    std::string rewardedAd;
    std::string bannerAd;
  };

  std::string adSdkKey;
  AdUnits iphone;
  AdUnits android;
  std::string trackerKey;
  std::string iphoneID;   // the app's identifier with the analytics service on iOS
  std::string androidID;  // and on Android

  static constexpr const char* kResource = "Settings/Services";

  // Reads a settings text; `where` names it in errors. A malformed text, an unknown key or a
  // value that is not a text raises a ContentError naming the place (never the values).
  static ServiceSettings Parse(std::string_view json, std::string_view where);
  // Replaces each value whose environment variable is set. `lookup` returns null for a
  // variable that is not set (std::getenv by default).
  void ApplyEnvironment(const std::function<const char*(const char*)>& lookup = {});

  // The settings of this run: the settings file, then the environment, read on first use.
  // A missing or broken file raises a ContentError.
  static const ServiceSettings& Current();
  // Replaces the settings of this run (tests and tools); ResetCurrent makes the next Current
  // read the file again.
  static void SetCurrent(ServiceSettings settings);
  static void ResetCurrent();

  // The environment variables that override the values, in the file's order:
  // SLINGPARTY_AD_SDK_KEY, SLINGPARTY_IOS_INTERSTITIAL_AD, SLINGPARTY_IOS_REWARDED_AD,
  // SLINGPARTY_IOS_BANNER_AD, SLINGPARTY_ANDROID_INTERSTITIAL_AD, SLINGPARTY_ANDROID_REWARDED_AD,
  // SLINGPARTY_ANDROID_BANNER_AD, SLINGPARTY_TRACKER_KEY, SLINGPARTY_IOS_APP_ID,
  // SLINGPARTY_ANDROID_APP_ID.
  static std::vector<std::string_view> EnvironmentVariables();
};

}  // namespace sp
