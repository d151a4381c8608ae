#include "data/MasterData.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/Culture.h"

namespace sp {

void MasterData::DataSave() {
  Log::Write("DataSave");
  Prefs::SetInt("vibration", ConfigClass::vibration ? 1 : 0);
  Prefs::SetInt("adHide", ConfigClass::adHide ? 1 : 0);
  Prefs::SetInt("level", PlayerClass::level);
  Prefs::SetInt("money", PlayerClass::money);
  Prefs::SetInt("playNum", PlayerClass::playNum);
  Prefs::SetString("startDateTime", Culture::FormatSortableDateTime(PlayerClass::startDateTime));
  // Absent until it is done, so a new player's store holds the six keys and nothing else.
  if (PlayerClass::tutorialDone) Prefs::SetInt("tutorialDone", 1);
  // A failed write is logged by the store; the game goes on with what it has in memory.
  Prefs::Flush();
}

void MasterData::DataLoad() {
  Log::Write("DataLoad");
  ConfigClass::vibration = Prefs::GetInt("vibration", 0) == 1;
  ConfigClass::adHide = Prefs::GetInt("adHide", 0) == 1;
  PlayerClass::level = Prefs::GetInt("level", 0);
  PlayerClass::money = Prefs::GetInt("money", 0);
  PlayerClass::playNum = Prefs::GetInt("playNum", 0);
  PlayerClass::tutorialDone = Prefs::GetInt("tutorialDone", 0) == 1;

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

void MasterData::ResetToDefaults() {
  ConfigClass::vibration = true;
  ConfigClass::adHide = false;
  PlayerClass::level = 1;
  PlayerClass::money = 0;
  PlayerClass::playNum = 0;
  PlayerClass::tutorialDone = false;
  PlayerClass::startDateTime = DateTime::UtcNow();
}

}  // namespace sp
