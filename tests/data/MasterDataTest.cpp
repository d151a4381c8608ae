#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "../support/Printers.h"
#include "../support/TempDir.h"
#include "data/MasterData.h"
#include "data/Skins.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/Culture.h"

namespace sp {
namespace {

using Config = MasterData::ConfigClass;
using Player = MasterData::PlayerClass;

class MasterDataTest : public testing::Test {
 protected:
  void SetUp() override {
    savedCulture_ = Culture::Name();
    ASSERT_TRUE(Culture::Set("en-US"));
    Prefs::Open(dir_.Path());
    MasterData::ResetToDefaults();
  }
  void TearDown() override {
    // The store is closed here, while its directory still exists: dir_ is a member and is
    // destroyed only after TearDown has finished.
    Prefs::Close();
    MasterData::ResetToDefaults();
    Culture::Set(savedCulture_);
    Log::SetEnabled(false);
  }
  // What a fresh process sees: the records at their defaults, the store read from disk.
  void Relaunch() {
    // Nothing is saved here, so DataSave has to come first for values to survive. The records are
    // not loaded either; they stay at their defaults, with a new start time, until the test calls
    // DataLoad.
    MasterData::ResetToDefaults();
    Prefs::Open(dir_.Path());
  }

  test::TempDir dir_;

 private:
  std::string savedCulture_;
};

// Compares whole seconds and allows 5 either way, so a slow run or a dropped fraction does not
// fail the test: a difference of 5 passes and 6 does not.
bool NearNow(const DateTime& t) {
  return std::llabs(t.ToUnixSeconds() - DateTime::UtcNow().ToUnixSeconds()) <= 5;
}

TEST_F(MasterDataTest, EmptyStoreKeepsDefaultsAndTheFirstSaveWritesThem) {
  EXPECT_FALSE(MasterData::DataCheck());
  EXPECT_TRUE(Config::vibration);
  EXPECT_FALSE(Config::adHide);
  EXPECT_EQ(Player::level, 1);
  EXPECT_EQ(Player::money, 0);
  EXPECT_EQ(Player::playNum, 0);
  EXPECT_TRUE(NearNow(Player::startDateTime));

  // Taken before the relaunch, which starts a new clock (a second may tick in between).
  const std::string launchTime = Culture::FormatSortableDateTime(Player::startDateTime);
  MasterData::DataSave();
  Relaunch();
  EXPECT_EQ(Prefs::GetInt("vibration", -1), 1);
  EXPECT_EQ(Prefs::GetInt("adHide", -1), 0);
  EXPECT_EQ(Prefs::GetInt("level", -1), 1);
  EXPECT_EQ(Prefs::GetInt("money", -1), 0);
  EXPECT_EQ(Prefs::GetInt("playNum", -1), 0);
  EXPECT_EQ(Prefs::GetString("startDateTime"), launchTime);
  EXPECT_EQ(Prefs::GetInt("sound", -1), 1);
  EXPECT_EQ(Prefs::GetInt("music", -1), 1);
  EXPECT_EQ(Prefs::GetInt("skin", -1), 0);
  EXPECT_EQ(Prefs::GetInt("skins", -1), 1) << "skin 0 is owned from the start";
  // The tuning constants never reach the store: the six keys, the two sound switches and the skins.
  EXPECT_EQ(Prefs::Current().Size(), 10u);
  EXPECT_TRUE(MasterData::DataCheck());
}

// The values all differ from the defaults, so a field that was not loaded shows up after Relaunch.
// The start time goes in with 654321 microseconds and kind Utc, and comes back with neither, since
// the stored text carries only the date and time down to the second. Saving and loading must use
// the same culture, because the separators in that text depend on it.
TEST_F(MasterDataTest, SaveThenLoadGivesEveryValueBackWithoutTheFraction) {
  for (const char* culture : {"en-US", "de-DE", "fr-FR", "ja-JP", "fi-FI", "th-TH"}) {
    ASSERT_TRUE(Culture::Set(culture));
    Config::vibration = false;
    Config::adHide = true;
    Player::level = 17;
    Player::money = 123456;
    Player::playNum = 42;
    Player::startDateTime = *DateTime::Make(2026, 12, 22, 21, 5, 9, 654321, DateTimeKind::Utc);
    MasterData::DataSave();

    Relaunch();
    ASSERT_TRUE(MasterData::DataCheck()) << culture;
    MasterData::DataLoad();
    EXPECT_FALSE(Config::vibration) << culture;
    EXPECT_TRUE(Config::adHide) << culture;
    EXPECT_EQ(Player::level, 17) << culture;
    EXPECT_EQ(Player::money, 123456) << culture;
    EXPECT_EQ(Player::playNum, 42) << culture;
    EXPECT_EQ(Player::startDateTime, *DateTime::Make(2026, 12, 22, 21, 5, 9)) << culture;
    EXPECT_EQ(Player::startDateTime.kind, DateTimeKind::Unspecified) << culture;
  }
}

// The first-touch hand's record: its own key, written beside the six only once the tutorial is
// done, and read as done only from a stored 1.
TEST_F(MasterDataTest, TutorialDoneIsStoredBesideTheSixKeysOnceDone) {
  Player::tutorialDone = true;
  MasterData::DataSave();
  Relaunch();
  EXPECT_EQ(Prefs::GetInt("tutorialDone", -1), 1);
  EXPECT_EQ(Prefs::Current().Size(), 11u) << "the six, \"sound\", \"tutorialDone\", \"music\" and the skins";
  EXPECT_EQ(Prefs::GetInt("level", -1), 1) << "the six keep their form";
  EXPECT_FALSE(Player::tutorialDone);
  MasterData::DataLoad();
  EXPECT_TRUE(Player::tutorialDone);

  struct Case {
    const char* label;
    int stored;  // -1: the key is absent
    bool done;
  };
  const Case cases[] = {{"absent", -1, false}, {"one", 1, true}, {"zero", 0, false}, {"two", 2, false}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    if (c.stored >= 0) Prefs::SetInt("tutorialDone", c.stored);
    Player::tutorialDone = !c.done;
    MasterData::DataLoad();
    EXPECT_EQ(Player::tutorialDone, c.done) << c.label;
  }
}

// A key saved beside the six that holds a value it cannot (another JSON kind, another number, a
// text) mends to its default alone, with one line, and the progress stays: level 4, money 1234.
// The next save writes the default in its place.
TEST_F(MasterDataTest, AnAddedKeyHoldingAnyOtherValueMendsAloneAndKeepsTheProgress) {
  struct Case {
    const char* key;
    const char* stored;  // JSON text
    bool fallback;       // the key's default
  };
  const Case cases[] = {
      {"sound", "null", true},        {"sound", "true", true},         {"sound", "1.0", true},
      {"sound", "{}", true},          {"sound", "\"x\"", true},        {"sound", "7", true},
      {"sound", "-1", true},          {"sound", "4294967296", true},   {"tutorialDone", "[]", false},
      {"tutorialDone", "{}", false},  {"tutorialDone", "null", false}, {"tutorialDone", "false", false},
      {"tutorialDone", "1e2", false}, {"tutorialDone", "2", false},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.key) + " = " + c.stored;
    Prefs::Close();
    {
      std::ofstream out(dir_.File("prefs.json"), std::ios::trunc);
      out << R"({"vibration": 1, "adHide": 0, "level": 4, "money": 1234, "playNum": 9,)"
          << R"( "startDateTime": "2026/12/22 21:05:09", ")" << c.key << "\": " << c.stored << "}";
    }
    Relaunch();
    Config::sound = !c.fallback;
    Player::tutorialDone = !c.fallback;
    Log::Capture log;
    ASSERT_TRUE(MasterData::DataCheck()) << label;
    MasterData::DataLoad();
    EXPECT_EQ(Player::level, 4) << label;
    EXPECT_EQ(Player::money, 1234) << label;
    EXPECT_EQ(Player::playNum, 9) << label;
    EXPECT_EQ(std::string(c.key) == "sound" ? Config::sound : Player::tutorialDone, c.fallback) << label;
    ASSERT_EQ(log.Lines().size(), 1u) << label;
    EXPECT_NE(log.Lines()[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log.Lines()[0];
    MasterData::DataSave();
    Relaunch();
    EXPECT_EQ(Prefs::KindOf(c.key), c.fallback ? PrefsStore::Kind::Int : PrefsStore::Kind::Absent) << label;
    EXPECT_EQ(Prefs::GetInt("money"), 1234) << label;
  }
}

// Only the date separator follows the culture here; the order stays year, month, day and the time
// keeps its colons.
TEST_F(MasterDataTest, DotDateSeparatorCultureStoresDotsAndReadsThemBack) {
  ASSERT_TRUE(Culture::Set("de-DE"));
  Player::startDateTime = *DateTime::Make(2026, 3, 4, 5, 6, 7);
  MasterData::DataSave();
  EXPECT_EQ(Prefs::GetString("startDateTime"), "2026.03.04 05:06:07");
  Relaunch();
  MasterData::DataLoad();
  EXPECT_EQ(Player::startDateTime, *DateTime::Make(2026, 3, 4, 5, 6, 7));
}

// What counts is that the keys are present, not what they hold: vibration is stored as 0 and still
// completes the pair. The level key is there in all four cases and never makes a saved state by
// itself.
TEST_F(MasterDataTest, SavedStateNeedsBothTestedKeys) {
  struct Case {
    const char* label;
    bool vibration, startDateTime;
    bool saved;
  };
  const Case cases[] = {
      {"neither", false, false, false},
      {"vibration only", true, false, false},
      {"startDateTime only", false, true, false},
      {"both", true, true, true},
  };
  for (const auto& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetInt("level", 9);
    if (c.vibration) Prefs::SetInt("vibration", 0);
    if (c.startDateTime) Prefs::SetString("startDateTime", "2026/12/22 21:05:09");
    EXPECT_EQ(MasterData::DataCheck(), c.saved) << c.label;
  }
}

// A flag is read by comparing with 1, not by testing for nonzero, so 2 and -1 both load as false.
TEST_F(MasterDataTest, FlagsAreTrueOnlyForOne) {
  struct Case {
    int stored;
    bool flag;
  };
  const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    Prefs::SetInt("vibration", c.stored);
    Prefs::SetInt("adHide", c.stored);
    MasterData::DataLoad();
    EXPECT_EQ(Config::vibration, c.flag) << c.stored;
    EXPECT_EQ(Config::adHide, c.flag) << c.stored;
  }
}

// Sound and music are on unless the player switched them off: a store saved before there was a
// switch reads as on, and neither switch decides whether a saved state exists. Each switch has
// its own key and leaves the other alone.
TEST_F(MasterDataTest, TheSoundAndMusicSwitchesAreStoredBesideTheSixKeys) {
  struct Switch {
    const char* key;
    bool& value;
    bool& other;
  };
  for (const Switch& sw :
       {Switch{"sound", Config::sound, Config::music}, Switch{"music", Config::music, Config::sound}}) {
    SCOPED_TRACE(sw.key);
    struct Case {
      const char* label;
      int stored;  // −99: the key is not there
      bool on;
    };
    const Case cases[] = {{"on", 1, true}, {"off", 0, false}, {"absent", -99, true}, {"damaged", 7, true}};
    for (const auto& c : cases) {
      Prefs::DeleteAll();
      Prefs::SetInt("vibration", 1);
      Prefs::SetString("startDateTime", "2026/12/22 21:05:09");
      if (c.stored != -99) Prefs::SetInt(sw.key, c.stored);
      sw.value = !c.on;
      sw.other = false;
      ASSERT_TRUE(MasterData::DataCheck()) << c.label;
      MasterData::DataLoad();
      EXPECT_EQ(sw.value, c.on) << c.label;
      EXPECT_TRUE(sw.other) << c.label << ": the other switch's key is absent, so it reads as on";
      EXPECT_TRUE(Config::vibration) << c.label;
    }
    Prefs::DeleteAll();
    sw.value = false;
    sw.other = true;
    MasterData::DataSave();
    EXPECT_EQ(Prefs::GetInt(sw.key, -1), 0);
    EXPECT_EQ(Prefs::GetInt("vibration", -1), 1) << "the six keys keep their form";
    Relaunch();
    MasterData::DataLoad();
    EXPECT_FALSE(sw.value) << "the switch survives a relaunch";
    EXPECT_TRUE(sw.other);
  }
}

TEST_F(MasterDataTest, TheSkinsAreStoredBesideTheSixKeysAndComeBack) {
  Player::skin = 2;
  Player::skins = 0b10101;
  Player::money = 700;
  MasterData::DataSave();
  Relaunch();
  EXPECT_EQ(Prefs::GetInt("skin", -1), 2);
  EXPECT_EQ(Prefs::GetInt("skins", -1), 0b10101);
  EXPECT_EQ(Prefs::GetInt("money", -1), 700) << "the six keep their form";
  MasterData::DataLoad();
  EXPECT_EQ(Player::skin, 2);
  EXPECT_EQ(Player::skins, 0b10101);
}

// What a load makes of the stored skins: skin 0 always owned, no bit past the last skin, and a
// selected skin that is not owned (or no skin at all) is skin 0.
TEST_F(MasterDataTest, StoredSkinsReadAsWhatCanBe) {
  const int all = Skins::AllMask(), last = Skins::Count() - 1;
  struct Case {
    const char* label;
    int skin, skins;  // -99: the key is not there
    int wantSkin, wantSkins;
  };
  const Case cases[] = {
      {"absent", -99, -99, 0, 1},
      {"owned and selected", 3, 0b1001, 3, 0b1001},
      {"skin 0 always owned", 0, 0b100, 0, 0b101},
      {"selected but not owned", 2, 0b1001, 0, 0b1001},
      {"the last skin", last, all, last, all},
      {"past the last skin", last + 1, all, 0, all},
      {"below 0", -1, all, 0, all},
      {"every bit set", 1, -1, 1, all},
      {"a bit past the last", 0, 1 | (1 << (last + 1)), 0, 1},
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetInt("vibration", 1);
    Prefs::SetInt("level", 1);
    if (c.skin != -99) Prefs::SetInt("skin", c.skin);
    if (c.skins != -99) Prefs::SetInt("skins", c.skins);
    Log::Capture log;
    MasterData::DataLoad();
    EXPECT_EQ(Player::skin, c.wantSkin) << c.label;
    EXPECT_EQ(Player::skins, c.wantSkins) << c.label;
    EXPECT_TRUE(log.Lines().empty()) << c.label << ": mended without a word";
  }
}

// A value that is no integer where a skin key belongs (a hand-edited store): that key reads as 0
// with one line that names it, and every other key, the other skin key too, is read as it is.
TEST_F(MasterDataTest, ASkinKeyHoldingNoIntegerReadsAsZeroAndKeepsTheRest) {
  for (const char* key : {"skin", "skins"}) {
    for (const char* stored : {"\"3\"", "true", "1.5", "null", "[]", "{}", "4294967296"}) {
      const std::string label = std::string(key) + " = " + stored;
      Prefs::Close();
      {
        std::ofstream out(dir_.File("prefs.json"), std::ios::trunc);
        out << R"({"vibration": 1, "adHide": 0, "level": 4, "money": 900, "playNum": 9,)"
            << R"( "startDateTime": "2026/12/22 21:05:09", "skin": 2, "skins": 7, ")" << key
            << "\": " << stored << "}";
      }
      Relaunch();
      Log::Capture log;
      MasterData::DataLoad();
      ASSERT_EQ(log.Lines().size(), 1u) << label;
      EXPECT_NE(log.Lines()[0].find(std::string("\"") + key + "\""), std::string::npos) << log.Lines()[0];
      EXPECT_EQ(Player::level, 4) << label;
      EXPECT_EQ(Player::money, 900) << label;
      EXPECT_TRUE(Config::vibration) << label;
      if (std::string(key) == "skin") {
        EXPECT_EQ(Player::skin, 0) << label;
        EXPECT_EQ(Player::skins, 7) << label << ": the mask is kept";
      } else {
        EXPECT_EQ(Player::skins, 1) << label << ": read as 0, skin 0 owned";
        EXPECT_EQ(Player::skin, 0) << label << ": skin 2 is no longer owned";
      }
    }
  }
}

TEST_F(MasterDataTest, AbsentKeysLoadAsZeroFalseAndNow) {
  Player::level = 5;
  MasterData::DataLoad();
  EXPECT_FALSE(Config::vibration);
  EXPECT_FALSE(Config::adHide);
  EXPECT_EQ(Player::level, 1);  // read as 0, which no stage belongs to: the game starts at level 1
  EXPECT_EQ(Player::money, 0);
  EXPECT_EQ(Player::playNum, 0);
  EXPECT_TRUE(NearNow(Player::startDateTime));
  EXPECT_EQ(Player::startDateTime.microsecond, 0) << "the fallback goes through the text form too";
}

TEST_F(MasterDataTest, UnreadableDateKeepsTheRestAndRestartsTheClock) {
  Prefs::SetInt("vibration", 1);
  Prefs::SetInt("adHide", 1);
  Prefs::SetInt("level", 8);
  Prefs::SetInt("money", 300);
  Prefs::SetInt("playNum", 12);
  Prefs::SetString("startDateTime", "not a date at all");
  ASSERT_TRUE(MasterData::DataCheck());
  Log::Capture log;
  MasterData::DataLoad();
  EXPECT_TRUE(Config::vibration);
  EXPECT_TRUE(Config::adHide);
  EXPECT_EQ(Player::level, 8);
  EXPECT_EQ(Player::money, 300);
  EXPECT_EQ(Player::playNum, 12);
  EXPECT_TRUE(NearNow(Player::startDateTime));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("not a date at all\" cannot be read under culture \"en-US\""),
            std::string::npos)
      << log.Lines()[0];
  // No culture given: the line names the invariant one rather than an empty name.
  ASSERT_TRUE(Culture::Set(""));
  MasterData::DataLoad();
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[1].find("cannot be read under the invariant culture;"), std::string::npos)
      << log.Lines()[1];
}

// Saving before loading gives DataLoad a readable date, so no complaint about it joins the three
// names. The comparison covers their order as well.
TEST_F(MasterDataTest, EachOperationLogsItsName) {
  Log::SetEnabled(true);
  Log::Capture log;
  MasterData::DataCheck();
  MasterData::DataSave();
  MasterData::DataLoad();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"DataCheck", "DataSave", "DataLoad"}));
}

}  // namespace
}  // namespace sp
