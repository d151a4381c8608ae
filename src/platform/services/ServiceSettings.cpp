/*
 * Builds the service settings in two layers: JSON text is parsed into a fresh object, then
 * environment values are written over its fields. One static slot holds the result for the run,
 * filled by the first Current or by SetCurrent. Parsing is strict: a wrong type or unknown key
 * ends in a ContentError thrown by Fail. One table ties variable names to fields and serves both
 * the overriding and the listing of names.
 */
#include "platform/services/ServiceSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {

namespace {

using Json = nlohmann::json;

// The function returns a reference to the field inside the given settings, so ApplyEnvironment can
// assign through it, even into the nested ad units.
struct Variable {
  const char* name;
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

// An empty place is left out with its colon: "/IphoneId" gives "<where>: /IphoneId: <what>", an
// empty one "<where>: <what>".
[[noreturn]] void Fail(std::string_view where, const std::string& place, const std::string& what) {
  throw ContentError(std::string(where) + ": " + (place.empty() ? "" : place + ": ") + what);
}

// Errors name the place and the expected type only: the values are secrets.
void ReadText(const Json& j, const std::string& key, std::string& out, std::string_view where,
              const std::string& place) {
  if (!j.is_string()) Fail(where, place + "/" + key, "'" + key + "' must be a text");
  out = j.get<std::string>();
}

void ReadUnits(const Json& j, ServiceSettings::AdUnits& units, std::string_view where,
               const std::string& place) {
  if (!j.is_object()) Fail(where, place, "must be an object of unit identifiers");
  for (const auto& [key, value] : j.items()) {
    if (key == "interstitialAd")
      ReadText(value, key, units.interstitialAd, where, place);
    else if (key == "rewardedAd")
      ReadText(value, key, units.rewardedAd, where, place);
    else if (key == "bannerAd")
      ReadText(value, key, units.bannerAd, where, place);
    else
      Fail(where, place, "unknown key '" + key + "' (interstitialAd, rewardedAd or bannerAd)");
  }
}

// Empty until the settings are first loaded or set; a function-local static is built at the first
// call.
std::optional<ServiceSettings>& Slot() {
  static std::optional<ServiceSettings> current;
  return current;
}

}  // namespace

ServiceSettings ServiceSettings::Parse(std::string_view json, std::string_view where) {
  Json j;
  try {
    j = Json::parse(json);
  } catch (const Json::parse_error& e) {
    // Only the position: the library's own message quotes the text it last read, which may be
    // part of a key.
    Fail(where, "", "malformed JSON near byte " + std::to_string(e.byte));
  } catch (const Json::out_of_range&) {
    // The JSON library reports a number too large for a double, such as 1e999, by this exception
    // and not as a parse_error.
    Fail(where, "", "malformed JSON: a number out of range");
  }
  if (!j.is_object()) Fail(where, "", "the settings must be a JSON object");
  ServiceSettings s;
  // Keys are matched exactly, case included. The values gather in a local object, so a failure
  // midway hands the caller nothing half read.
  for (const auto& [key, value] : j.items()) {
    if (key == "adSdkKey")
      ReadText(value, key, s.adSdkKey, where, "");
    else if (key == "IphoneId")
      ReadUnits(value, s.iphone, where, "/IphoneId");
    else if (key == "AndroidId")
      ReadUnits(value, s.android, where, "/AndroidId");
    else if (key == "trackerKey")
      ReadText(value, key, s.trackerKey, where, "");
    else if (key == "iphoneID")
      ReadText(value, key, s.iphoneID, where, "");
    else if (key == "androidID")
      ReadText(value, key, s.androidID, where, "");
    else
      Fail(where, "", "unknown key '" + key + "'");
  }
  return s;
}

void ServiceSettings::ApplyEnvironment(const std::function<const char*(const char*)>& lookup) {
  for (const Variable& v : kVariables) {
    const char* value = lookup ? lookup(v.name) : std::getenv(v.name);
    // Null keeps the value from the file. The text is copied at once, so the returned pointer need
    // not stay valid after this line.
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
  // The slot is filled only after reading, parsing and overriding have all succeeded; if one
  // throws, it stays empty and the next call tries again.
  if (!slot) {
    std::string text = Resources::ReadText(kResource, ".json");
    ServiceSettings s = Parse(text, std::string(kResource) + ".json");
    s.ApplyEnvironment();
    slot = std::move(s);
  }
  return *slot;
}

// The settings are taken as given: the environment is not applied to them.
void ServiceSettings::SetCurrent(ServiceSettings settings) { Slot() = std::move(settings); }

// Destroys the stored object, so a reference obtained earlier from Current must not be used
// afterwards.
void ServiceSettings::ResetCurrent() { Slot().reset(); }

}  // namespace sp
