// The mix of whole autoplayed levels: tones that ring together never sit a semitone apart, and
// the pile-ups of a busy launch leave the limiter little to do.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Command.h"
#include "../support/Files.h"
#include "../support/TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundRecipe.h"
#include "qa/HeadlessGame.h"

namespace sp {
namespace {

// The sounds that are notes of the key; the impacts, the pull's creak and the UI's ticks are not.
const std::set<std::string> kTonal = {"Join", "Coin", "Win", "Lose", "Clear", "Match"};

// One started sound from the --audio-log: when it rings and the pitch classes (0 = C) it holds.
struct Ringing {
  std::string sound;
  double from = 0, to = 0;  // seconds
  std::set<int> classes;
};

std::vector<Ringing> Ring(const std::vector<std::string>& log, const std::vector<SoundRecipe>& recipes) {
  std::vector<Ringing> out;
  for (const std::string& line : log) {
    std::istringstream in(line);
    int frame = 0;
    std::string path, gain, pitch, pan, delay;
    in >> frame >> path >> gain >> pitch >> pan >> delay;
    Ringing r;
    r.sound = path.substr(path.find('/') + 1);
    if (!kTonal.count(r.sound)) continue;
    const float p = std::stof(pitch.substr(6));
    const SoundRecipe* recipe = nullptr;
    for (const SoundRecipe& s : recipes)
      if (s.name == r.sound) recipe = &s;
    if (!recipe) continue;
    r.from = frame / 30.0 + (delay.empty() ? 0 : std::stod(delay.substr(6)));
    r.to = r.from + recipe->Seconds() / p;
    auto add = [&](float hz) {
      const int semitone = static_cast<int>(std::lround(12 * std::log2(hz * p / 261.6256f)));
      r.classes.insert(((semitone % 12) + 12) % 12);
    };
    for (const SoundLayer& l : recipe->layers) {
      if (l.wave == SoundLayer::Wave::Noise) continue;
      for (float hz : l.notes) {
        add(hz);
        // A quick leap (the join's fifth) lands on a note of its own; a slow glide does not.
        if (l.bend != 0 && l.bendTime > 0 && l.bendTime < 0.5f * l.NoteSeconds())
          add(hz * std::exp2(l.bend / 12));
      }
    }
    out.push_back(r);
  }
  return out;
}

TEST(AudioMix, NoTwoTonesThatRingTogetherAreASemitoneApart) {
  const std::vector<SoundRecipe> recipes = SoundRecipes::Parse(
      test::ReadAll(std::string(SP_SOURCE_DIR) + "/assets/Audio/Sounds.json"), "Sounds.json");
  int pairs = 0;
  for (int seed : {3, 5, 11}) {
    SCOPED_TRACE(seed);
    test::TempDir dir;
    const test::CommandRun run =
        test::RunGame("--headless --autoplay --seed " + std::to_string(seed) + " --frames 1000 --data-dir " +
                      dir.File("data") + " --audio-log " + dir.File("sounds.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Ringing> ringing = Ring(test::ReadLines(dir.File("sounds.txt")), recipes);
    ASSERT_GT(ringing.size(), 10u) << "a level's joins, coins and matches";
    for (size_t i = 0; i < ringing.size(); ++i)
      for (size_t j = i + 1; j < ringing.size(); ++j) {
        const Ringing &a = ringing[i], &b = ringing[j];
        if (a.to <= b.from || b.to <= a.from) continue;
        ++pairs;
        for (int x : a.classes)
          for (int y : b.classes) {
            const int apart = (x - y + 12) % 12;
            EXPECT_TRUE(apart != 1 && apart != 11) << a.sound << " at " << a.from << " s holds " << x << ", "
                                                   << b.sound << " at " << b.from << " s holds " << y;
          }
      }
  }
  EXPECT_GT(pairs, 20) << "the levels should have tones ringing together";
}

// A minute of the built-in player's game, rendered as the --audio-out file is: the pile-ups of
// joins and coins, the fanfares and the music over them never make the limiter take more than
// 3 dB.
TEST(AudioMix, TheLimiterNeverTakesMoreThanThreeDecibelsInAnAutoplayedMinute) {
  test::TempDir dir;
  Resources::SetSearchPath({});
  std::string error;
  ASSERT_TRUE(Audio::OpenFiles(dir.File("mix.wav"), "", error)) << error;
  Audio::Start({.device = false, .seed = 5});
  {
    test::HeadlessGame game({.dataDir = dir.File("data"), .seed = 5});
    for (int frame = 0; frame < 1800; ++frame) game.Frame();
  }
  const float deepest = Audio::DeepestLimiterGain();
  Audio::Stop();
  EXPECT_GE(20 * std::log10(deepest), -3.0f);
}

}  // namespace
}  // namespace sp
