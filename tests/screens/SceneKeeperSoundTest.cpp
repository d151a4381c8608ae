// The screens' sounds on the small test scene: the start screen's sound switch (shown, changed at
// once, stored with the next play's save, silent while off) and the sounds each screen starts,
// read from the audio room's own record.
#include <fstream>
#include <sstream>

#include "FlowTestScene.h"
#include "platform/audio/Audio.h"
#include "screens/SceneKeeper.h"

namespace sp::testing_flow {
namespace {

using Config = MasterData::ConfigClass;

struct Started {
  int frame = 0;
  std::string sound;  // the name after "Audio/"
  float pitch = 1;
};

class SceneKeeperSoundTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    std::string error;
    ASSERT_TRUE(Audio::OpenFiles("", dir.File("sounds.txt"), error)) << error;
    Audio::Start({.device = false});
  }
  void TearDown() override {
    Audio::Stop();
    FlowTest::TearDown();
  }

  // The record so far, a sound a line.
  std::vector<Started> Record() const {
    std::vector<Started> out;
    std::ifstream in(dir.File("sounds.txt"));
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      Started s;
      std::string path, gain, pitch;
      fields >> s.frame >> path >> gain >> pitch;
      s.sound = path.substr(path.find('/') + 1);
      s.pitch = std::stof(pitch.substr(pitch.find('=') + 1));
      out.push_back(s);
    }
    return out;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Started& s : Record()) names.push_back(s.sound);
    return names;
  }
};

TEST_F(SceneKeeperSoundTest, TheSwitchChangesAtOnceIsSavedWithTheNextPlayAndSilencesTheGame) {
  Launch();
  EXPECT_TRUE(Screen("Start").Child("Sound/On").activeSelf());
  EXPECT_FALSE(Screen("Start").Child("Sound/Off").activeSelf());
  EXPECT_EQ(Stored("sound"), 1);

  // Each switch shows the new state at once; switching on clicks, switching off does not.
  struct Step {
    bool on;
    std::vector<std::string> record;
  };
  for (const Step& s : {Step{false, {}}, Step{true, {"Click"}}, Step{false, {"Click"}}}) {
    SCOPED_TRACE(s.on);
    Tap(kSound);
    EXPECT_EQ(Config::sound, s.on);
    EXPECT_EQ(Screen("Start").Child("Sound/On").activeSelf(), s.on);
    EXPECT_EQ(Screen("Start").Child("Sound/Off").activeSelf(), !s.on);
    EXPECT_EQ(Names(), s.record);
    EXPECT_EQ(Stored("sound"), 1);
  }
  EXPECT_TRUE(Config::vibration);
  EXPECT_EQ(CountLines("PlayProcess"), 0);
  EXPECT_TRUE(Shown("Start"));

  // Off, the other buttons and a whole lost play make no sound.
  Tap(kVibration);
  Tap(kAimDown);
  EXPECT_EQ(CountLines("PlayProcess"), 1);
  EXPECT_EQ(Stored("sound"), 0);  // reached the store with the play's save
  WaitForRetry();
  Frame(40);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Click"}));

  // A new process reads it back: the switch shows off and stays silent.
  scene.reset();
  MasterData::ResetToDefaults();
  Prefs::Open(dir.Path());
  Launch();
  EXPECT_FALSE(Config::sound);
  EXPECT_TRUE(Screen("Start").Child("Sound/Off").activeSelf());
}

// The music's switch, beside the sound's: shown, changed at once with a click (the press starts
// no play), the music stopping and coming back with the stage's theme, stored with the next
// play's save, and read back by a new process; the sound switch leaves the music alone.
TEST_F(SceneKeeperSoundTest, TheMusicSwitchStopsAndBringsBackTheMusicAndIsSavedWithTheNextPlay) {
  Launch();
  EXPECT_TRUE(Screen("Start").Child("Music/On").activeSelf());
  EXPECT_FALSE(Screen("Start").Child("Music/Off").activeSelf());
  EXPECT_EQ(Audio::PlayingMusic(), 0) << "stage 1's theme";
  EXPECT_EQ(Stored("music"), 1);

  for (bool on : {false, true, false}) {
    SCOPED_TRACE(on);
    Tap(kMusic);
    EXPECT_EQ(Config::music, on);
    EXPECT_EQ(Screen("Start").Child("Music/On").activeSelf(), on);
    EXPECT_EQ(Screen("Start").Child("Music/Off").activeSelf(), !on);
    EXPECT_EQ(Audio::PlayingMusic(), on ? 0 : -1);
    EXPECT_EQ(Names().back(), "Click");
    EXPECT_EQ(Stored("music"), 1);
  }
  EXPECT_TRUE(Config::sound);
  EXPECT_EQ(CountLines("PlayProcess"), 0);
  EXPECT_TRUE(Shown("Start"));

  // Sound off and on again: the music stays off, and the other way round.
  Tap(kSound);
  Tap(kSound);
  EXPECT_EQ(Audio::PlayingMusic(), -1);
  Tap(kMusic);
  Tap(kSound);
  EXPECT_EQ(Audio::PlayingMusic(), 0);
  Tap(kMusic);

  Tap(kAimDown);
  EXPECT_EQ(CountLines("PlayProcess"), 1);
  EXPECT_EQ(Stored("music"), 0);
  EXPECT_EQ(Stored("sound"), 0);

  scene.reset();
  MasterData::ResetToDefaults();
  Prefs::Open(dir.Path());
  Launch();
  EXPECT_FALSE(Config::music);
  EXPECT_TRUE(Screen("Start").Child("Music/Off").activeSelf());
  EXPECT_EQ(Audio::PlayingMusic(), -1);
}

TEST_F(SceneKeeperSoundTest, EachScreenSoundsItsMoments) {
  Launch();
  Tap(kVibration);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Click"}));

  // A lost play: the launch, the match, the loss; then a tick for each second of the offer, the
  // last three higher, a second apart.
  Lose();
  FramesUntil([&] { return Shown("Miss"); }, 400, "the failure screen");
  std::vector<Started> record = Record();
  std::vector<std::string> names;
  std::vector<Started> ticks;
  for (const Started& s : record) {
    if (s.sound == "Pull") continue;  // as many as the pull's dots
    names.push_back(s.sound);
    if (s.sound == "Tick") ticks.push_back(s);
  }
  const std::vector<std::string> expected = {"Click", "Launch", "Match", "Lose", "Tick", "Tick", "Tick",
                                             "Tick",  "Tick",   "Tick",  "Tick", "Tick", "Tick", "Tick"};
  EXPECT_EQ(names, expected);
  ASSERT_EQ(ticks.size(), 10u);
  for (size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_FLOAT_EQ(ticks[i].pitch, i < 7 ? 1.0f : 1.5f) << i;
    if (i > 0) {
      EXPECT_NEAR(ticks[i].frame - ticks[i - 1].frame, 30, 1) << i;
    }
  }
}

TEST_F(SceneKeeperSoundTest, AClearedLevelJinglesWithItsConfetti) {
  Launch();
  for (int i = 0; i < MasterData::SettingClass::levelStageNum; ++i) WinStage();
  ASSERT_TRUE(Shown("Clear"));
  const std::vector<Started> record = Record();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record.back().sound, "Clear");
  EXPECT_EQ(record.back().frame, static_cast<int>(Time::FrameCount()));
  int wins = 0, joins = 0;
  for (const Started& s : record) wins += s.sound == "Win", joins += s.sound == "Join";
  EXPECT_EQ(wins, MasterData::SettingClass::levelStageNum);
  EXPECT_EQ(joins, MasterData::SettingClass::levelStageNum);  // the duel's one ally, every stage
}

}  // namespace
}  // namespace sp::testing_flow
