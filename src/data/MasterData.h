#pragma once
// The game's stored progress and settings and its tuning constants. The three records are
// process-wide; DataSave, DataLoad and DataCheck move the first two to and from the
// preferences store. The screen flow decides when they run; everything else reads and
// changes the records in memory. Main thread only, no locking.
//
// It is a component only in name: nothing creates or looks up an instance, and everything
// in it is static for the whole process.

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/text/DateTime.h"

namespace sp {

class MasterData : public Component {
 public:
  const char* TypeName() const override { return "MasterData"; }

  // What the player can change. Stored.
  struct ConfigClass {
    static inline bool vibration = true;  // every vibration of the game waits on this
    static inline bool adHide = false;    // shown by the debug overlay only
    static inline bool sound = true;      // every sound of the game waits on this
    static inline bool music = true;      // the music waits on this (and not on sound)
  };

  // The player's progress. Stored.
  struct PlayerClass {
    static inline int level = 1;  // counting from 1, no upper limit
    static inline int money = 0;
    static inline int playNum = 0;  // plays started
    // The first launch, in UTC: taken when the process starts, saved at once on the first
    // launch and only reloaded and saved unchanged after that.
    static inline DateTime startDateTime = DateTime::UtcNow();
    // Whether a launch has met an ally or the boss yet: until then the start screen shows a hand
    // pulling. Stored under its own key, after the others, only once it is true.
    static inline bool tutorialDone = false;
    // The party's look: the selected skin's number and the owned skins as a bit mask (bit n for
    // skin n). Skin 0 is the party's own look, always owned. Stored under "skin" and "skins".
    static inline int skin = 0;
    static inline int skins = 1;
  };

  // Tuning constants of play. Never stored, never changed.
  struct SettingClass {
    static constexpr float shotSpeed = 20;         // world units per second at launch
    static constexpr float deceleration = 1;       // speed lost per second while sliding
    static constexpr int flowLinePoints = 5;       // aim preview markers: dots and one arrow
    static constexpr int levelStageNum = 5;        // stages per level
    static constexpr int sourceStageNum = 60;      // authored stage templates
    static constexpr float hitPointOffset = 1.5f;  // world units above a character's gauge anchor
  };

  // The text pattern of startDateTime in the store; "/" and ":" are the culture's
  // separators.
  static constexpr const char* kDatePattern = "yyyy/MM/dd HH:mm:ss";

  // Writes ten keys, in this order: "vibration", "adHide", "level", "money", "playNum",
  // "startDateTime" and "sound"; then "tutorialDone", only once it is done; then "music", "skin"
  // and "skins"; and flushes the store (prefs.json lists them by name, in alphabetical order).
  static void DataSave();
  // Replaces ConfigClass and PlayerClass with what the store holds. The six keys read as their
  // table says; the keys added beside them ("sound", "tutorialDone", "music", "skin", "skins")
  // read through one rule: absent the default, a value they cannot hold the default with one line
  // (a switch holds 1 or 0, a skin key any integer). The skins then read as Skins::Mend leaves
  // them: skin 0 owned, no bit past the last skin, the selected one owned (or 0).
  static void DataLoad();
  // Whether the store holds a saved state ("vibration" and "startDateTime" both present).
  static bool DataCheck();

  // The stage number of the current level's stage after `processNum` stages won:
  // processNum + levelStageNum × (level − 1) + 1, held to 1 .. 2^31 − 1 so that no stored level
  // makes a number that names no stage or overflows.
  static int32_t StageNumber(int32_t processNum);

  // Puts ConfigClass and PlayerClass back to their defaults, startDateTime to now (a fresh
  // process, for tests).
  static void ResetToDefaults();
};

}  // namespace sp
