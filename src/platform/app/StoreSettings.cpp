/*
 * Keeps one copy of the store settings for the run: the first Current parses the JSON resource,
 * lets the environment override it and stores the result for later calls.
 */
#include "platform/app/StoreSettings.h"

#include <cstdlib>
#include <optional>

#include "platform/content/Resources.h"
#include "platform/content/SettingsFile.h"

namespace sp {

namespace {

// Empty means not read yet, which is how Current knows to load.
std::optional<StoreSettings>& Slot() {
  static std::optional<StoreSettings> current;
  return current;
}

}  // namespace

StoreSettings StoreSettings::Parse(std::string_view json, std::string_view where) {
  const SettingsFile file(json, std::string(where));
  StoreSettings s;
  file.Keys(file.root(), "", {"anotherGameUrl"},
            [&](const std::string& key, const SettingsFile::Json& value) {
              if (!value.is_string()) file.Fail("/" + key, "'" + key + "' must be a text");
              s.anotherGameUrl = value.get<std::string>();
            });
  return s;
}

void StoreSettings::ApplyEnvironment(const std::function<const char*(const char*)>& lookup) {
  const char* value = lookup ? lookup(kEnvironmentVariable) : std::getenv(kEnvironmentVariable);
  if (value) anotherGameUrl = value;
}

const StoreSettings& StoreSettings::Current() {
  auto& slot = Slot();
  if (!slot) {
    StoreSettings s = Parse(Resources::ReadText(kResource, ".json"), std::string(kResource) + ".json");
    s.ApplyEnvironment();
    // Stored only once parsing has succeeded, so after a ContentError the slot stays empty and the
    // next call reads again.
    slot = std::move(s);
  }
  // The reference points into the slot, so ResetCurrent leaves it dangling.
  return *slot;
}

// With the slot filled, Current reads neither file nor environment.
void StoreSettings::SetCurrent(StoreSettings settings) { Slot() = std::move(settings); }

void StoreSettings::ResetCurrent() { Slot().reset(); }

}  // namespace sp
