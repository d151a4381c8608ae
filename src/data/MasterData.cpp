#include "data/MasterData.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/Skins.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/Culture.h"

namespace sp {

namespace {

// The keys saved beside the six are each read through one rule, so a key added later is one line
// of DataLoad: absent is its default, silently (a store saved before the key came); a value it
// cannot hold (another kind, or a number outside its range) is its default too, with one line,
// and is taken out of the store so that the next save writes the default. No other key pays for it.
void MendAdded(const std::string& key, const std::string& expected, const std::string& defaultText) {
  Log::Error("DataLoad: \"" + key + "\" holds no " + expected + "; using " + defaultText);
  Prefs::DeleteKey(key);
}

int ReadAddedInt(const std::string& key, int defaultValue, int lo, int hi) {
  const PrefsStore::Kind kind = Prefs::KindOf(key);
  if (kind == PrefsStore::Kind::Absent) return defaultValue;
  if (kind == PrefsStore::Kind::Int) {
    const int v = Prefs::GetInt(key);
    if (v >= lo && v <= hi) return v;
  }
  MendAdded(key, "integer from " + std::to_string(lo) + " to " + std::to_string(hi),
            std::to_string(defaultValue));
  return defaultValue;
}

// A switch: 1 on, 0 off.
bool ReadAddedFlag(const std::string& key, bool defaultValue) {
  return ReadAddedInt(key, defaultValue ? 1 : 0, 0, 1) == 1;
}

[[maybe_unused]] std::string ReadAddedText(const std::string& key, const std::string& defaultValue) {
  const PrefsStore::Kind kind = Prefs::KindOf(key);
  if (kind == PrefsStore::Kind::Absent) return defaultValue;
  if (kind == PrefsStore::Kind::Text) return Prefs::GetString(key);
  MendAdded(key, "text", "\"" + defaultValue + "\"");
  return defaultValue;
}

}  // namespace

void MasterData::DataSave() {
  Log::Write("DataSave");
  Prefs::SetInt("vibration", ConfigClass::vibration ? 1 : 0);
  Prefs::SetInt("adHide", ConfigClass::adHide ? 1 : 0);
  Prefs::SetInt("level", PlayerClass::level);
  Prefs::SetInt("money", PlayerClass::money);
  Prefs::SetInt("playNum", PlayerClass::playNum);
  Prefs::SetString("startDateTime", Culture::FormatSortableDateTime(PlayerClass::startDateTime));
  Prefs::SetInt("sound", ConfigClass::sound ? 1 : 0);
  // Absent until it is done, so a new player's store holds only the keys written without a test.
  if (PlayerClass::tutorialDone) Prefs::SetInt("tutorialDone", 1);
  Prefs::SetInt("music", ConfigClass::music ? 1 : 0);
  Prefs::SetInt("skin", PlayerClass::skin);
  Prefs::SetInt("skins", PlayerClass::skins);
  // A failed write is logged by the store; the game goes on with what it has in memory.
  Prefs::Flush();
}

void MasterData::DataLoad() {
  Log::Write("DataLoad");
  ConfigClass::vibration = Prefs::GetInt("vibration", 0) == 1;
  ConfigClass::adHide = Prefs::GetInt("adHide", 0) == 1;
  PlayerClass::level = Prefs::GetInt("level", 0);
  if (PlayerClass::level < 1) {
    // No stage belongs to a level below 1 (an absent or hand-made "level"): the start screen would
    // stop on a missing stage and save the bad level again, so the game would never start again.
    Log::Error("DataLoad: level " + std::to_string(PlayerClass::level) +
               " cannot be played; starting at level 1");
    PlayerClass::level = 1;
  }
  PlayerClass::money = Prefs::GetInt("money", 0);
  PlayerClass::playNum = Prefs::GetInt("playNum", 0);
  // The keys added beside the six, one line each.
  ConfigClass::sound = ReadAddedFlag("sound", true);
  PlayerClass::tutorialDone = ReadAddedFlag("tutorialDone", false);
  ConfigClass::music = ReadAddedFlag("music", true);
  // Any integer reads; Skins::Mend then holds it to the skins there are, without a word.
  PlayerClass::skin = ReadAddedInt("skin", 0, INT_MIN, INT_MAX);
  PlayerClass::skins = ReadAddedInt("skins", 0, INT_MIN, INT_MAX);
  Skins::Mend();

  const DateTime now = DateTime::UtcNow();
  const std::string fallback = Culture::FormatSortableDateTime(now);
  const std::string text = Prefs::GetString("startDateTime", fallback);
  if (auto parsed = Culture::ParseDateTime(text)) {
    PlayerClass::startDateTime = *parsed;
  } else {
    // Written under another culture (the device's settings changed between launches) or
    // damaged: keep the rest of the progress and start the clock again rather than stop.
    const std::string culture =
        Culture::Name().empty() ? "the invariant culture" : "culture \"" + Culture::Name() + "\"";
    Log::Error("DataLoad: startDateTime \"" + text + "\" cannot be read under " + culture +
               "; using the current time");
    PlayerClass::startDateTime = Culture::ParseDateTime(fallback).value_or(now.WithoutFraction());
  }
}

bool MasterData::DataCheck() {
  Log::Write("DataCheck");
  return Prefs::HasKey("vibration") && Prefs::HasKey("startDateTime");
}

int32_t MasterData::StageNumber(int32_t processNum) {
  const int64_t n =
      int64_t{processNum} + int64_t{SettingClass::levelStageNum} * (int64_t{PlayerClass::level} - 1) + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(n, 1, INT32_MAX));
}

void MasterData::ResetToDefaults() {
  ConfigClass::vibration = true;
  ConfigClass::adHide = false;
  ConfigClass::sound = true;
  ConfigClass::music = true;
  PlayerClass::level = 1;
  PlayerClass::money = 0;
  PlayerClass::playNum = 0;
  PlayerClass::tutorialDone = false;
  PlayerClass::skin = 0;
  PlayerClass::skins = 1;
  PlayerClass::startDateTime = DateTime::UtcNow();
}

}  // namespace sp
