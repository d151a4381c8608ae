// The audio room's front as the game uses it: the record of started sounds, cooldowns, muting
// and the sandbox's silence, a missing sound, and the run's mix written frame by frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "../../support/TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Resources::SetSearchPath({});
  }
  void TearDown() override { Audio::Stop(); }

  void Start(bool withMix = false) {
    std::string error;
    ASSERT_TRUE(Audio::OpenFiles(withMix ? dir.File("mix.wav") : "", dir.File("sounds.txt"), error)) << error;
    Audio::Start({.device = false});
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(scene, 1.0f / 30);
  }
  std::vector<std::string> Record() const {
    std::ifstream in(dir.File("sounds.txt"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  test::TempDir dir;
  Scene scene;
};

TEST_F(AudioTest, NothingPlaysBeforeStartAndTheRecordSaysWhatStartedWhen) {
  Audio::Play("Audio/Join");
  EXPECT_FALSE(Audio::Started());
  EXPECT_FALSE(Audio::Has("Audio/Join"));
  Start();
  EXPECT_TRUE(Audio::Has("Audio/Join"));
  ASSERT_NE(Audio::Bank(), nullptr);
  Frame(3);
  Audio::Play("Audio/Join", 0.8f, 1.2599f, -0.25f);
  Frame();
  Audio::Play("Audio/Win");
  EXPECT_EQ(Record(), (std::vector<std::string>{"3 Audio/Join gain=0.800 pitch=1.260 pan=-0.250",
                                                "4 Audio/Win gain=1.000 pitch=1.000 pan=0.000"}));
}

TEST_F(AudioTest, CooldownMuteAndSilenceKeepSoundsFromStarting) {
  Start();
  Frame();
  // The knock's cooldown is a tenth of a second: a crate scraped along knocks once.
  Audio::Play("Audio/Knock");
  Audio::Play("Audio/Knock");
  Frame(2);
  Audio::Play("Audio/Knock");
  Frame(2);
  Audio::Play("Audio/Knock");
  Audio::Play("Audio/Join");  // no cooldown
  Audio::Play("Audio/Join");
  EXPECT_EQ(Record().size(), 4u);

  Audio::SetMuted(true);
  Audio::Play("Audio/Join");
  Audio::SetMuted(false);
  Audio::PushSilence();
  Audio::PushSilence();
  Audio::Play("Audio/Join");
  Audio::PopSilence();
  Audio::Play("Audio/Join");  // one silence still held
  Audio::PopSilence();
  EXPECT_EQ(Record().size(), 4u);
  Audio::Play("Audio/Join");
  EXPECT_EQ(Record().size(), 5u);
}

TEST_F(AudioTest, AMissingSoundIsReportedOnceAndPlaysNothing) {
  Start();
  Log::Capture log;
  Audio::Play("Audio/Trumpet");
  Audio::Play("Audio/Trumpet");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Audio: no sound 'Audio/Trumpet'"}));
  EXPECT_TRUE(Record().empty());
}

TEST_F(AudioTest, TheMixFileRunsWithTheFramesAndHoldsWhatPlayed) {
  Start(true);
  Frame(10);
  Audio::Play("Audio/Match");
  Frame(20);
  Audio::Stop();
  std::ifstream in(dir.File("mix.wav"), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(bytes.size(), 44u + 30 * 1600 * 4) << "1600 stereo frames for each 1/30 s frame";
  auto sample = [&](size_t frame) {  // the left sample
    const size_t at = 44 + frame * 4;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  for (size_t f = 0; f < 10 * 1600; ++f) ASSERT_EQ(sample(f), 0) << "silent before the match, at " << f;
  int16_t loudest = 0;
  for (size_t f = 10 * 1600; f < 14 * 1600; ++f) loudest = std::max<int16_t>(loudest, std::abs(sample(f)));
  EXPECT_GT(loudest, 8000) << "the match starts in the frame it was played";
}

}  // namespace
}  // namespace sp
