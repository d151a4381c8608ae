#pragma once
// The address of the store page of the maker's other apps, opened from the start screen: a
// setting of the build, read from "Settings/Store" (assets/Settings/Store.json) and then
// overridden by the environment variable SLINGPARTY_ANOTHER_GAME_URL (set, even to "", it
// wins). The address only ever reaches App::OpenURL, which refuses anything that is not an
// absolute address and never goes through a shell.
//
// The file holds one object:  { "anotherGameUrl": "https://..." }  (left out: "").

#include <functional>
#include <string>
#include <string_view>

namespace sp {

struct StoreSettings {
  std::string anotherGameUrl;

  static constexpr const char* kResource = "Settings/Store";
  static constexpr const char* kEnvironmentVariable = "SLINGPARTY_ANOTHER_GAME_URL";

  // Reads a settings text; `where` names it in errors. A malformed text, an unknown key or a
  // value that is not a text raises a ContentError naming the place.
  static StoreSettings Parse(std::string_view json, std::string_view where);
  // Replaces the address when the variable is set. `lookup` returns null for a variable that
  // is not set (std::getenv by default).
  void ApplyEnvironment(const std::function<const char*(const char*)>& lookup = {});

  // The settings of this run: the file, then the environment, read on first use. A missing or
  // broken file raises a ContentError.
  static const StoreSettings& Current();
  // Replaces the settings of this run (tests); ResetCurrent makes the next Current read again.
  static void SetCurrent(StoreSettings settings);
  static void ResetCurrent();
};

}  // namespace sp
