#pragma once
// Application services: the platform the game believes it runs on, the device language, the
// screen, frame pacing, quitting, opening addresses and vibration. Every value is settable
// so that a desktop run (and a test) can play the phone's part. Main thread only.
//
// Index of this room:
//   App.*             the platform and language the game runs as, quitting, opening addresses
//   Screen.*          the screen's size in pixels and its orientation
//   Device.*, Device_web.cpp  the device's own hardware (the vibrator)
//   StoreSettings.*   the store page of the maker's other apps (Settings/Store.json)
//   PageNotice.h, PageNotice_web.cpp  a short line over the game on the browser's page

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TextForm.h"

namespace sp {

enum class RuntimePlatform { Android, IPhone, Desktop, Web };

enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Hindi,
  Unknown
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class App {
 public:
  // Back to the start-up state: the real platform, the detected language, a 1080x1920
  // portrait screen, no quit request, nothing opened or vibrated, system calls off.
  static void Reset();

  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);
  // "android", "ios", "desktop" or "web"; none for another name.
  static std::optional<RuntimePlatform> PlatformFromName(std::string_view name);

  static SystemLanguage Language();
  static void SetLanguage(SystemLanguage language);
  // Command-line names: "japanese", "english", "chinese-simplified", "chinese-traditional",
  // "korean", "serbo-croatian", ... (case-insensitive); none for an unknown name.
  static std::optional<SystemLanguage> LanguageFromName(std::string_view name);
  // The language of a locale name such as "ja_JP.UTF-8", "zh-Hant-TW" or "pt-BR"; Chinese is
  // Traditional for the Hant script or Taiwan, Hong Kong and Macao, else Simplified.
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  // The device's language: SDL's preferred locales, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
  static SystemLanguage DetectLanguage();

  // Screen size in pixels and orientation; the renderer keeps them current.
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);
  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);

  // Frame pacing: frames per second the loop aims at (-1: the platform's default) and the
  // number of vertical blanks to wait per frame (0: vertical sync off).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static int VSyncCount();
  static void SetVSyncCount(int count);

  // A request to end the app; the frame loop stops at the end of the frame.
  static void Quit();
  static bool QuitRequested();

  // Whether OpenURL and Vibrate reach the system (off by default, and for headless runs and
  // tests: then the calls are only recorded).
  static void SetSystemCallsEnabled(bool on);
  static bool SystemCallsEnabled();

  // Opens an address in the store or the browser through SDL (which starts the system's
  // opener directly, never through a shell). Only an absolute address with a scheme
  // ("https://...", "market://...") and no control characters or spaces is passed on; false
  // for any other. Every accepted address is recorded.
  static bool OpenURL(const std::string& url);
  static const std::string& LastOpenedURL();

  // Phones vibrate: true on Android and iPhone, false on desktop, in the browser where it can
  // (Android's Chrome can, Safari cannot), unless overridden.
  static bool SupportsVibration();
  static void OverrideSupportsVibration(std::optional<bool> supported);
  // One device vibration of the given length in milliseconds. Every call is recorded, on
  // every platform; with system calls on, the browser's vibrator is driven too (desktop has
  // none).
  static void Vibrate(int milliseconds);
  static const std::vector<int>& Vibrations();
};

}  // namespace sp

SP_ENUM_NAMES(sp::RuntimePlatform, "Android", "IPhone", "Desktop", "Web");
SP_ENUM_NAMES(sp::ScreenOrientation, "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight",
              "AutoRotation");
SP_ENUM_NAMES(sp::SystemLanguage, "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan",
              "Chinese", "Czech", "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French",
              "German", "Greek", "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese",
              "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian",
              "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian",
              "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Hindi", "Unknown");
