/*
 * Turns a JSON object into store settings and caches them for the process. The first Current()
 * reads the resource, then lets an environment variable override it. SetCurrent fills the cache
 * without either source.
 */
#include "platform/app/StoreSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(std::string_view where, const std::string& what) {
  throw ContentError(std::string(where) + ": " + what);
}

std::optional<StoreSettings>& Slot() {
  static std::optional<StoreSettings> current;
  return current;
}

}  // namespace

StoreSettings StoreSettings::Parse(std::string_view json, std::string_view where) {
  Json j;
  try {
    j = Json::parse(json);
  } catch (const Json::parse_error& e) {
    Fail(where, "malformed JSON near byte " + std::to_string(e.byte));
  } catch (const Json::out_of_range&) {
    // A number such as 1e999 is valid JSON but overflows a double, which the library reports
    // separately.
    Fail(where, "malformed JSON: a number out of range");
  }
  if (!j.is_object()) Fail(where, "the settings must be a JSON object");
  StoreSettings s;
  for (const auto& [key, value] : j.items()) {
    if (key != "anotherGameUrl") Fail(where, "unknown key '" + key + "' (anotherGameUrl)");
    if (!value.is_string()) Fail(where, "/anotherGameUrl: 'anotherGameUrl' must be a text");
    s.anotherGameUrl = value.get<std::string>();
  }
  return s;
}

void StoreSettings::ApplyEnvironment(const std::function<const char*(const char*)>& lookup) {
  const char* value = lookup ? lookup(kEnvironmentVariable) : std::getenv(kEnvironmentVariable);
  // A variable set to empty text still overrides; only null keeps the parsed value.
  if (value) anotherGameUrl = value;
}

const StoreSettings& StoreSettings::Current() {
  auto& slot = Slot();
  if (!slot) {
    // The slot is filled last, so if Parse throws it stays empty and the next call tries again.
    StoreSettings s = Parse(Resources::ReadText(kResource, ".json"), std::string(kResource) + ".json");
    s.ApplyEnvironment();
    slot = std::move(s);
  }
  return *slot;
}

void StoreSettings::SetCurrent(StoreSettings settings) { Slot() = std::move(settings); }

// The next Current() loads anew; references it returned earlier are no longer valid.
void StoreSettings::ResetCurrent() { Slot().reset(); }

}  // namespace sp
