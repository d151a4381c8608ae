#include "data/MasterData.h"

#include <algorithm>
#include <string>

#include "data/Skins.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/Culture.h"

namespace sp {

namespace {

// The integer under `key`, 0 when it is absent. A text there (a hand-edited or foreign store)
// reads as 0 too, with one line that says so; every other key is read as it is.
int StoredInteger(const std::string& key) {
  if (!Prefs::HasKey(key)) return 0;
  const int value = Prefs::GetInt(key, 0);
  if (value != Prefs::GetInt(key, 1)) {  // not an integer: each default came back
    Log::Error("DataLoad: \"" + key + "\" holds no integer; reading 0");
    return 0;
  }
  return value;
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
  // Absent until it is done, so a new player's store holds the six keys and nothing else.
  if (PlayerClass::tutorialDone) Prefs::SetInt("tutorialDone", 1);
  Prefs::SetInt("skin", PlayerClass::skin);
  Prefs::SetInt("skins", PlayerClass::skins);
  // A failed write is logged by the store; the game goes on with what it has in memory.
  Prefs::Flush();
}

void MasterData::DataLoad() {
  Log::Write("DataLoad");
  ConfigClass::vibration = Prefs::GetInt("vibration", 0) == 1;
  ConfigClass::adHide = Prefs::GetInt("adHide", 0) == 1;
  ConfigClass::sound = Prefs::GetInt("sound", 1) == 1;  // a store saved before sound came reads as on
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
  PlayerClass::tutorialDone = Prefs::GetInt("tutorialDone", 0) == 1;
  PlayerClass::skin = StoredInteger("skin");
  PlayerClass::skins = StoredInteger("skins");
  Skins::Mend();

  const DateTime now = DateTime::UtcNow();
  const std::string fallback = Culture::FormatSortableDateTime(now);
  const std::string text = Prefs::GetString("startDateTime", fallback);
  if (auto parsed = Culture::ParseDateTime(text)) {
    PlayerClass::startDateTime = *parsed;
  } else {
    // Written under another culture (the device's settings changed between launches) or
    // damaged: keep the rest of the progress and start the clock again rather than stop.
    Log::Error("DataLoad: startDateTime \"" + text + "\" cannot be read under culture \"" + Culture::Name() +
               "\"; using the current time");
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
  PlayerClass::level = 1;
  PlayerClass::money = 0;
  PlayerClass::playNum = 0;
  PlayerClass::tutorialDone = false;
  PlayerClass::skin = 0;
  PlayerClass::skins = 1;
  PlayerClass::startDateTime = DateTime::UtcNow();
}

}  // namespace sp
