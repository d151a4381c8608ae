/*
 * Answers for the app as a whole: platform, language, the quit flag and the records of opened
 * addresses and vibrations live in one State, reached through S(), while screen and frame pacing
 * calls are handed on to Screen and Time. The language is detected at the first question unless
 * one has been set, then kept until Reset. OpenURL and Vibrate make their record first and reach
 * the system only when system calls are on.
 */
#include "platform/app/App.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "platform/app/Device.h"
#include "platform/app/Screen.h"
#include "platform/core/Time.h"

namespace sp {

namespace {

// Fixed when the program is built. Apple's headers define TARGET_OS_IPHONE as 0 for a Mac, so its
// value is tested too, and a Mac counts as Desktop.
RuntimePlatform RealPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return RuntimePlatform::IPhone;
#elif defined(__EMSCRIPTEN__)
  return RuntimePlatform::Web;
#else
  return RuntimePlatform::Desktop;
#endif
}

// Reset assigns a fresh State, so a new field needs only a default value here to be reset with the
// rest.
struct State {
  RuntimePlatform platform = RealPlatform();
  std::optional<SystemLanguage> language;  // detected at first use
  bool quit = false;
  bool systemCalls = false;
  std::string lastUrl;
  std::optional<bool> vibrationOverride;
  std::vector<int> vibrations;
};

State& S() {
  static State s;
  return s;
}

std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Lower case without separators, so "chinese-simplified", "ChineseSimplified" and
// "chinese_simplified" all meet.
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '-' && c != '_' && c != ' ')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Code {
  const char* code;
  SystemLanguage language;
};

// Codes are lower case, as LanguageFromLocale lowers the locale before comparing. Several codes
// may share a language, as he and iw do. Chinese is absent because zh also needs the script or
// region and is settled before this table is read.
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

bool UrlAllowed(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  // Read as unsigned, bytes of 0x80 and above pass; as signed chars they would be negative and
  // fail the first test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

void App::Reset() {
  // Emptying the language makes the next Language call detect it again. Screen and Time keep their
  // own values, so they are reset by the calls below.
  S() = State{};
  Screen::SetSize(1080, 1920);
  Screen::SetOrientation(Screen::Orientation::Portrait);
  Time::SetTargetFrameRate(-1);
  Time::SetVSyncCount(1);
}

RuntimePlatform App::Platform() { return S().platform; }
void App::SetPlatform(RuntimePlatform platform) { S().platform = platform; }

std::optional<RuntimePlatform> App::PlatformFromName(std::string_view name) {
  std::string n = Lower(name);
  if (n == "android") return RuntimePlatform::Android;
  if (n == "ios" || n == "iphone") return RuntimePlatform::IPhone;
  if (n == "desktop") return RuntimePlatform::Desktop;
  if (n == "web") return RuntimePlatform::Web;
  return std::nullopt;
}

SystemLanguage App::Language() {
  if (!S().language) S().language = DetectLanguage();
  return *S().language;
}
void App::SetLanguage(SystemLanguage language) { S().language = language; }

std::optional<SystemLanguage> App::LanguageFromName(std::string_view name) {
  std::string n = Folded(name);
  if (n.empty()) return std::nullopt;
  // The index doubles as the enum value, so SP_ENUM_NAMES must list the names in the order of the
  // enum. Both sides are folded: serbo-croatian and SerboCroatian each become serbocroatian.
  for (int i = 0; i < EnumNames<SystemLanguage>::count; ++i)
    if (Folded(EnumNames<SystemLanguage>::value[i]) == n) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

SystemLanguage App::LanguageFromLocale(std::string_view locale) {
  std::string s = Lower(locale.substr(0, locale.find_first_of(".@")));
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the end to close the last part: ja_jp gives ja and jp, and an empty text
  // gives one empty part, so parts[0] exists.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '-' || s[i] == '_') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string& lang = parts[0];
  if (lang == "zh") {
    for (size_t i = 1; i < parts.size(); ++i)
      if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
        return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  for (const Code& c : kCodes)
    if (lang == c.code) return c.language;
  return SystemLanguage::Unknown;
}

SystemLanguage App::DetectLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string first;
    // SDL ends the list with an entry whose language is null, so an empty list is caught here. The
    // strings go with the list and are copied before SDL_free.
    if (locales[0].language) {
      first = locales[0].language;
      if (locales[0].country) first += std::string("-") + locales[0].country;
    }
    SDL_free(locales);
    // SDL's answer is final even when it maps to Unknown; the environment is read only if SDL gave
    // none.
    if (!first.empty()) return LanguageFromLocale(first);
  }
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset, and the first one with text decides: with LANGUAGE unset,
    // LC_ALL=C gives Unknown even if LANG is ja_JP.
    if (!v || !*v) continue;
    std::string_view value = v;
    // LANGUAGE is a colon-separated list of preferences; the first one counts.
    return LanguageFromLocale(value.substr(0, value.find(':')));
  }
  return SystemLanguage::Unknown;
}

// The screen and the frame pacing have one home each (Screen, Time); these pass through.
int App::ScreenWidth() { return Screen::width(); }
int App::ScreenHeight() { return Screen::height(); }
void App::SetScreenSize(int width, int height) { Screen::SetSize(width, height); }
// The casts here and in SetOrientation go by number, so both orientation enums must list the same
// values in the same order.
ScreenOrientation App::Orientation() { return static_cast<ScreenOrientation>(Screen::orientation()); }
void App::SetOrientation(ScreenOrientation orientation) {
  Screen::SetOrientation(static_cast<Screen::Orientation>(orientation));
}

int App::TargetFrameRate() { return Time::TargetFrameRate(); }
void App::SetTargetFrameRate(int framesPerSecond) { Time::SetTargetFrameRate(framesPerSecond); }
int App::VSyncCount() { return Time::VSyncCount(); }
void App::SetVSyncCount(int count) { Time::SetVSyncCount(count); }

void App::Quit() { S().quit = true; }
bool App::QuitRequested() { return S().quit; }

void App::SetSystemCallsEnabled(bool on) { S().systemCalls = on; }
bool App::SystemCallsEnabled() { return S().systemCalls; }

bool App::OpenURL(const std::string& url) {
  if (!UrlAllowed(url)) return false;
  S().lastUrl = url;
  if (!S().systemCalls) return true;
  return SDL_OpenURL(url.c_str()) == 0;
}
const std::string& App::LastOpenedURL() { return S().lastUrl; }

// Goes by the platform set in App, not the real one: a desktop run set to Android answers true,
// while one set to Web asks Device, which answers false there.
bool App::SupportsVibration() {
  if (S().vibrationOverride) return *S().vibrationOverride;
  if (Platform() == RuntimePlatform::Web) return Device::HasVibrator();
  return Platform() != RuntimePlatform::Desktop;
}
void App::OverrideSupportsVibration(std::optional<bool> supported) { S().vibrationOverride = supported; }

void App::Vibrate(int milliseconds) {
  // The phone's vibrator is driven by the Android and iOS builds' native bridge; desktop has
  // none, so there the call is only recorded.
  S().vibrations.push_back(milliseconds);
  // SupportsVibration is not consulted, so an override changes only what that method answers.
  if (S().systemCalls) Device::Vibrate(milliseconds);
}
const std::vector<int>& App::Vibrations() { return S().vibrations; }

}  // namespace sp
