// The game's side of the sounds: sounds of one kind that come together play as a rising run, the
// key's steps never rub a semitone, and the music follows the theme of the stage on show and the
// player's switch.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "data/MasterData.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "services/SoundPlayer.h"

namespace sp {
namespace {

struct Started {
  std::string sound;
  float pitch = 1, delay = 0;
};

class SoundPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Resources::SetSearchPath({});
    MasterData::ResetToDefaults();
    std::string error;
    ASSERT_TRUE(Audio::OpenFiles("", dir.File("sounds.txt"), error)) << error;
    Audio::Start({.device = false});
  }
  void TearDown() override {
    Audio::Stop();
    MasterData::ResetToDefaults();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(scene, 1.0f / 30);
  }
  std::vector<Started> Record() const {
    std::ifstream in(dir.File("sounds.txt"));
    std::vector<Started> out;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      int frame;
      std::string path, gain, pitch, pan, delay;
      fields >> frame >> path >> gain >> pitch >> pan >> delay;
      out.push_back(
          {path.substr(6), std::stof(pitch.substr(6)), delay.empty() ? 0 : std::stof(delay.substr(6))});
    }
    return out;
  }
  test::TempDir dir;
  Scene scene;
};

TEST_F(SoundPlayerTest, SoundsThatComeTogetherPlayAsARisingRun) {
  // Seven allies met in one frame: five pops 60 ms apart, each a step higher; the rest ring in them.
  for (int i = 0; i < 7; ++i) SoundPlayer::PlayStep("Join", i);
  // Three coins earned together at one step: they climb from it.
  for (int i = 0; i < 3; ++i) SoundPlayer::PlayStep("Coin", 2);
  const std::vector<Started> r = Record();
  ASSERT_EQ(r.size(), 8u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r[i].sound, "Join");
    EXPECT_NEAR(r[i].delay, i * SoundPlayer::kRunSpacing, 1e-3f) << i;
    EXPECT_NEAR(r[i].pitch, SoundPlayer::ScaleStep(i), 1e-3f) << i;
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r[5 + i].sound, "Coin");
    EXPECT_NEAR(r[5 + i].delay, i * SoundPlayer::kRunSpacing, 1e-3f) << i;
    EXPECT_NEAR(r[5 + i].pitch, SoundPlayer::ScaleStep(2 + i), 1e-3f) << i;
  }
  // A join a frame later follows the run's last note; one after the run has played starts at once,
  // on its own step.
  Frame();
  SoundPlayer::PlayStep("Join", 1);
  Frame(30);
  SoundPlayer::PlayStep("Join", 1);
  const std::vector<Started> more = Record();
  ASSERT_EQ(more.size(), 10u);
  EXPECT_NEAR(more[8].delay, 5 * SoundPlayer::kRunSpacing - 1.0f / 30, 2e-3f);
  EXPECT_NEAR(more[8].pitch, SoundPlayer::ScaleStep(5), 1e-3f);
  EXPECT_EQ(more[9].delay, 0.0f);
  EXPECT_NEAR(more[9].pitch, SoundPlayer::ScaleStep(1), 1e-3f);
}

// Every step of the key table keeps a join (a leap up a fifth) and a coin (two notes a fourth
// apart) inside C D E G A, where no two notes are a semitone apart.
TEST_F(SoundPlayerTest, EveryStepOfTheKeyStaysInThePentatonicScale) {
  const std::set<int> key = {0, 2, 4, 7, 9};
  for (int step = 0; step < 12; ++step) {
    const int up = static_cast<int>(std::lround(12 * std::log2(SoundPlayer::ScaleStep(step))));
    for (int note : {up, up + 7, up + 12})  // the join's C and G, the coin's G and C
      EXPECT_TRUE(key.count(note % 12)) << "step " << step << " puts a note on " << note % 12;
    if (step > 0) {
      EXPECT_GE(SoundPlayer::ScaleStep(step), SoundPlayer::ScaleStep(step - 1));
    }
  }
}

TEST_F(SoundPlayerTest, TheMusicFollowsTheStagesThemeAndTheSwitch) {
  struct Case {
    int stage, track;
  } cases[] = {{1, 0}, {10, 0}, {11, 1}, {25, 2}, {60, 5}};
  for (const Case& c : cases) {
    SoundPlayer::StageMusic(c.stage);
    EXPECT_EQ(Audio::PlayingMusic(), c.track) << "stage " << c.stage;
  }
  MasterData::ConfigClass::music = false;
  SoundPlayer::MusicSwitched();
  EXPECT_EQ(Audio::PlayingMusic(), -1);
  SoundPlayer::StageMusic(12);
  EXPECT_EQ(Audio::PlayingMusic(), -1) << "switched off, a new stage plays none";
  MasterData::ConfigClass::music = true;
  SoundPlayer::MusicSwitched();
  EXPECT_EQ(Audio::PlayingMusic(), 1) << "switched on: the theme of the stage on show";
  // Sound off leaves the music alone, and makes no sound.
  MasterData::ConfigClass::sound = false;
  SoundPlayer::PlayStep("Join", 0);
  SoundPlayer::Play("Win");
  EXPECT_EQ(Audio::PlayingMusic(), 1);
  EXPECT_TRUE(Record().empty());
}

}  // namespace
}  // namespace sp
