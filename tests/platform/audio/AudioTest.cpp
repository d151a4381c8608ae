// The audio room's front as the game uses it: the record of started sounds, cooldowns, muting
// and the sandbox's silence, a missing sound, and the run's mix written frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "../../support/TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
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

  void Start(bool withMix = false, unsigned seed = 0) {
    std::string error;
    ASSERT_TRUE(Audio::OpenFiles(withMix ? dir.File("mix.wav") : "", dir.File("sounds.txt"), error)) << error;
    Audio::Start({.device = false, .seed = seed});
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
  // Three frames first, so the next sound is recorded under frame 3 and the one after a further
  // frame under 4. The pitch 1.2599 is written with three decimals, as 1.260.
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
  // Two frames are about 0.067 s, still inside the 0.1 s cooldown, so the next knock is refused.
  Frame(2);
  Audio::Play("Audio/Knock");
  // Now about 0.133 s have passed since the first knock but only 0.067 s since the refused one.
  // The knock starts, so a refused play must not restart the cooldown.
  Frame(2);
  Audio::Play("Audio/Knock");
  Audio::Play("Audio/Join");  // no cooldown
  Audio::Play("Audio/Join");
  // Two knocks and two joins; the other two knocks fell within the cooldown.
  EXPECT_EQ(Record().size(), 4u);

  Audio::SetMuted(true);
  Audio::Play("Audio/Join");
  Audio::SetMuted(false);
  // Silences are counted: after two pushes and one pop, sounds are still held back.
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
  // Audio is stopped before the file is read back, so the size checked below is the final one.
  Audio::Stop();
  std::ifstream in(dir.File("mix.wav"), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // 44 bytes of header, then 30 frames of 1600 samples on two channels at two bytes each: 192044
  // bytes in all.
  ASSERT_EQ(bytes.size(), 44u + 30 * 1600 * 4) << "1600 stereo frames for each 1/30 s frame";
  auto sample = [&](size_t frame) {  // the left sample
    const size_t at = 44 + frame * 4;
    // Samples are stored low byte first. Going through uint8_t keeps a negative char from
    // spreading its sign over the high byte: 0x40 then 0x1F gives 0x1F40, or 8000.
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  for (size_t f = 0; f < 10 * 1600; ++f) ASSERT_EQ(sample(f), 0) << "silent before the match, at " << f;
  int16_t loudest = 0;
  // Looks at samples 16000 to 22399, the four game frames that follow the call to Play.
  for (size_t f = 10 * 1600; f < 14 * 1600; ++f) loudest = std::max<int16_t>(loudest, std::abs(sample(f)));
  EXPECT_GT(loudest, 8000) << "the match starts in the frame it was played";
}

// A knock varies a little at each start, from the audio's own random source: within half a
// semitone and 1.5 dB, the same run for the same seed, and the game's random sequence untouched.
TEST_F(AudioTest, ImpactsVaryWithinTheirRangeAndRepeatForTheSameSeed) {
  auto knocks = [&](unsigned seed) {
    Audio::Stop();
    Time::Reset();
    Start(false, seed);
    for (int i = 0; i < 12; ++i) {
      Audio::Play("Audio/Knock", 0.5f, 1.0f);
      Frame(4);  // past its cooldown
    }
    return Record();
  };
  Random::Seed(9);
  const std::string game = Random::SaveState();
  const std::vector<std::string> a = knocks(5), b = knocks(5), c = knocks(6);
  EXPECT_EQ(Random::SaveState(), game) << "the variations moved the game's random sequence";
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  std::set<std::string> distinct(a.begin(), a.end());
  EXPECT_GT(distinct.size(), 6u) << "repeats should differ";
  for (const std::string& line : a) {
    std::istringstream in(line);
    int frame;
    std::string path, gain, pitch;
    in >> frame >> path >> gain >> pitch;
    const float g = std::stof(gain.substr(5)), p = std::stof(pitch.substr(6));
    EXPECT_LE(std::fabs(20 * std::log10(g / 0.5f)), 1.5f + 0.02f) << line;
    EXPECT_LE(std::fabs(12 * std::log2(p)), 0.5f + 0.01f) << line;
  }
  // A join does not vary.
  Audio::Play("Audio/Join", 0.5f, 1.0f);
  EXPECT_EQ(Record().back().substr(Record().back().find(' ') + 1),
            "Audio/Join gain=0.500 pitch=1.000 pan=0.000");
}

// A sound asked to start later says so in the record; the cooldown counts from when each starts.
TEST_F(AudioTest, ADelayedStartIsRecordedAndItsCooldownCountsFromWhenItSounds) {
  Start();
  Frame();
  Audio::Play("Audio/Coin", 1, 1, 0, 0.06f);
  Audio::Play("Audio/Coin", 1, 1, 0, 0.12f);
  Audio::Play("Audio/Coin", 1, 1, 0, 0.13f);  // within the coin's cooldown of the one before
  EXPECT_EQ(Record(),
            (std::vector<std::string>{"1 Audio/Coin gain=1.000 pitch=1.000 pan=0.000 delay=0.060",
                                      "1 Audio/Coin gain=1.000 pitch=1.000 pan=0.000 delay=0.120"}));
}

// Music: a track by its index (wrapping round the tracks), nothing while muted or silenced, and
// stopped on asking.
TEST_F(AudioTest, MusicPlaysByTrackUnlessMutedOrSilenced) {
  Start();
  ASSERT_EQ(Audio::MusicTracks(), 6);
  EXPECT_EQ(Audio::PlayingMusic(), -1);
  Audio::PlayMusic(2);
  EXPECT_EQ(Audio::PlayingMusic(), 2);
  Audio::PlayMusic(7);
  EXPECT_EQ(Audio::PlayingMusic(), 1);
  Audio::PushSilence();
  Audio::PlayMusic(3);  // a simulation's stage
  Audio::StopMusic();
  Audio::PopSilence();
  EXPECT_EQ(Audio::PlayingMusic(), 1);
  Audio::StopMusic();
  EXPECT_EQ(Audio::PlayingMusic(), -1);
  Audio::SetMuted(true);
  Audio::PlayMusic(0);
  EXPECT_EQ(Audio::PlayingMusic(), -1);
  EXPECT_TRUE(Record().empty()) << "music is not in the sounds' record";
}

}  // namespace
}  // namespace sp
