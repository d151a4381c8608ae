/*
 * Fills ServiceSettings from JSON text and environment variables, and holds the one set of values
 * that the run uses. Current reads the resource on its first call, lays the environment over it
 * and keeps the result in a slot that later calls return. One table ties each variable name to the
 * field it replaces, and both ApplyEnvironment and EnvironmentVariables walk it.
 */
#include "platform/services/ServiceSettings.h"

#include <cstdlib>
#include <optional>

#include "platform/content/Resources.h"
#include "platform/content/SettingsFile.h"

namespace sp {

namespace {

struct Variable {
  const char* name;
  // Returns a reference, so that the caller can write through it, also into a nested field such as
  // iphone.bannerAd. The lambdas below capture nothing, which is what lets them convert to a plain
  // function pointer.
  std::string& (*field)(ServiceSettings&);
};

// One line per value, in the file's order.
const Variable kVariables[] = {
    {"SLINGPARTY_AD_SDK_KEY", [](ServiceSettings& s) -> std::string& { return s.adSdkKey; }},
    {"SLINGPARTY_IOS_INTERSTITIAL_AD",
     [](ServiceSettings& s) -> std::string& { return s.iphone.interstitialAd; }},
    {"SLINGPARTY_IOS_REWARDED_AD", [](ServiceSettings& s) -> std::string& { return s.iphone.rewardedAd; }},
    {"SLINGPARTY_IOS_BANNER_AD", [](ServiceSettings& s) -> std::string& { return s.iphone.bannerAd; }},
    {"SLINGPARTY_ANDROID_INTERSTITIAL_AD",
     [](ServiceSettings& s) -> std::string& { return s.android.interstitialAd; }},
    {"SLINGPARTY_ANDROID_REWARDED_AD",
     [](ServiceSettings& s) -> std::string& { return s.android.rewardedAd; }},
    {"SLINGPARTY_ANDROID_BANNER_AD", [](ServiceSettings& s) -> std::string& { return s.android.bannerAd; }},
    {"SLINGPARTY_TRACKER_KEY", [](ServiceSettings& s) -> std::string& { return s.trackerKey; }},
    {"SLINGPARTY_IOS_APP_ID", [](ServiceSettings& s) -> std::string& { return s.iphoneID; }},
    {"SLINGPARTY_ANDROID_APP_ID", [](ServiceSettings& s) -> std::string& { return s.androidID; }},
};

using Json = SettingsFile::Json;

// Errors name the place and the expected type only: the values are secrets.
void ReadText(const SettingsFile& file, const Json& j, const std::string& key, std::string& out,
              const std::string& place) {
  // With place "/IphoneId" and key "bannerAd" the error names "/IphoneId/bannerAd"; at the top
  // level place is "", which gives "/adSdkKey".
  if (!j.is_string()) file.Fail(place + "/" + key, "'" + key + "' must be a text");
  out = j.get<std::string>();
}

void ReadUnits(const SettingsFile& file, const Json& j, ServiceSettings::AdUnits& units,
               const std::string& place) {
  if (!j.is_object()) file.Fail(place, "must be an object of unit identifiers");
  file.Keys(j, place, {"interstitialAd", "rewardedAd", "bannerAd"},
            [&](const std::string& key, const Json& value) {
              // The last branch takes bannerAd without testing for it, relying on the list above.
              // A name added there needs its own branch, or its value lands in bannerAd.
              std::string& out = key == "interstitialAd" ? units.interstitialAd
                                 : key == "rewardedAd"   ? units.rewardedAd
                                                         : units.bannerAd;
              ReadText(file, value, key, out, place);
            });
}

// An empty slot means that nothing has been read yet, which differs from settings whose texts are
// all "".
std::optional<ServiceSettings>& Slot() {
  static std::optional<ServiceSettings> current;
  return current;
}

}  // namespace

ServiceSettings ServiceSettings::Parse(std::string_view json, std::string_view where) {
  const SettingsFile file(json, std::string(where));
  ServiceSettings s;
  // "IphoneId" (an object of units) and "iphoneID" (a text) differ only in case, so the
  // comparisons must stay exact.
  file.Keys(file.root(), "", {"adSdkKey", "IphoneId", "AndroidId", "trackerKey", "iphoneID", "androidID"},
            [&](const std::string& key, const Json& value) {
              if (key == "adSdkKey")
                ReadText(file, value, key, s.adSdkKey, "");
              else if (key == "IphoneId")
                ReadUnits(file, value, s.iphone, "/IphoneId");
              else if (key == "AndroidId")
                ReadUnits(file, value, s.android, "/AndroidId");
              else if (key == "trackerKey")
                ReadText(file, value, key, s.trackerKey, "");
              else if (key == "iphoneID")
                ReadText(file, value, key, s.iphoneID, "");
              else
                ReadText(file, value, key, s.androidID, "");
            });
  return s;
}

void ServiceSettings::ApplyEnvironment(const std::function<const char*(const char*)>& lookup) {
  for (const Variable& v : kVariables) {
    const char* value = lookup ? lookup(v.name) : std::getenv(v.name);
    // Null keeps the value from the file, while a pointer to "" replaces it with an empty text.
    if (value) v.field(*this) = value;
  }
}

std::vector<std::string_view> ServiceSettings::EnvironmentVariables() {
  std::vector<std::string_view> names;
  for (const Variable& v : kVariables) names.emplace_back(v.name);
  return names;
}

const ServiceSettings& ServiceSettings::Current() {
  auto& slot = Slot();
  if (!slot) {
    std::string text = Resources::ReadText(kResource, ".json");
    // Built in a local and moved into the slot last: if reading or parsing throws, the slot stays
    // empty and the next call tries again.
    ServiceSettings s = Parse(text, std::string(kResource) + ".json");
    s.ApplyEnvironment();
    slot = std::move(s);
  }
  return *slot;
}

// The settings are stored as given; Current then returns them without applying the environment.
void ServiceSettings::SetCurrent(ServiceSettings settings) { Slot() = std::move(settings); }

// References handed out earlier by Current point into the slot and must not be used after this.
void ServiceSettings::ResetCurrent() { Slot().reset(); }

}  // namespace sp
