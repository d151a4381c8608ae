// Making the samples of a recipe: the pitch, its bend and notes land where the recipe says, the
// envelope has the shape it promises, filters take what they should, and the same recipe always
// gives the same samples.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"

namespace sp {
namespace {

constexpr int kRate = 48000;

SoundRecipe Recipe(SoundLayer layer, const char* name = "Test") {
  SoundRecipe r;
  r.name = name;
  r.layers.push_back(layer);
  return r;
}

SoundLayer Tone(SoundLayer::Wave wave, float hz, float seconds) {
  SoundLayer l;
  l.wave = wave;
  l.notes = {hz};
  l.attack = 0.001f;
  l.hold = seconds;
  l.decay = 0.001f;
  return l;
}

// The pitch between two times, from the upward zero crossings.
float PitchBetween(const std::vector<float>& s, float from, float to) {
  const size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings / (to - from);
}

double Energy(const std::vector<float>& s) {
  return std::accumulate(s.begin(), s.end(), 0.0, [](double e, float v) { return e + double(v) * v; });
}

TEST(SoundSynth, EachWaveSoundsAtItsNote) {
  for (auto wave : {SoundLayer::Wave::Sine, SoundLayer::Wave::Triangle, SoundLayer::Wave::Square,
                    SoundLayer::Wave::Saw}) {
    const auto s = SoundSynth::Render(Recipe(Tone(wave, 440, 0.5f)), kRate);
    EXPECT_NEAR(s.size(), 0.502 * kRate, 2);
    EXPECT_NEAR(PitchBetween(s, 0.05f, 0.45f), 440, 6) << static_cast<int>(wave);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 1.15f) << static_cast<int>(wave);  // band-limited edges overshoot only a little
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / s.size();
    EXPECT_NEAR(mean, 0, 0.01) << static_cast<int>(wave) << ": centred";
  }
  // A narrow pulse is centred too.
  SoundLayer pulse = Tone(SoundLayer::Wave::Square, 220, 0.5f);
  pulse.duty = 0.2f;
  const auto p = SoundSynth::Render(Recipe(pulse), kRate);
  EXPECT_NEAR(std::accumulate(p.begin(), p.end(), 0.0) / p.size(), 0, 0.01);
}

TEST(SoundSynth, BendsNotesAndDelaysPlaceThePitchInTime) {
  SoundLayer bend = Tone(SoundLayer::Wave::Sine, 440, 1);
  bend.bend = 12;
  bend.bendTime = 0.5f;
  const auto b = SoundSynth::Render(Recipe(bend), kRate);
  EXPECT_NEAR(PitchBetween(b, 0.0f, 0.05f), 440 * std::exp2(0.05f / 12), 30);
  EXPECT_NEAR(PitchBetween(b, 0.6f, 0.95f), 880, 8) << "an octave up once the bend is done";

  SoundLayer notes = Tone(SoundLayer::Wave::Sine, 0, 0.2f);
  notes.notes = {440, 660};
  notes.step = 0.3f;
  notes.delay = 0.1f;
  const auto n = SoundSynth::Render(Recipe(notes), kRate);
  EXPECT_NEAR(n.size(), (0.1 + 0.3 + 0.202) * kRate, 2);
  for (size_t i = 0; i < static_cast<size_t>(0.1 * kRate); ++i) ASSERT_EQ(n[i], 0) << "silent while delayed";
  EXPECT_NEAR(PitchBetween(n, 0.12f, 0.28f), 440, 10);
  EXPECT_NEAR(PitchBetween(n, 0.42f, 0.58f), 660, 10);
}

TEST(SoundSynth, TheEnvelopeRisesHoldsFallsToItsLevelAndThenToSilence) {
  SoundLayer l;
  l.attack = 0.1f;
  l.hold = 0.1f;
  l.decay = 0.2f;
  l.sustain = 0.5f;
  l.release = 0.2f;
  struct Case {
    float t, level;
  } cases[] = {{-0.1f, 0},     {0, 0},       {0.05f, 0.5f},  {0.1f, 1}, {0.15f, 1},
               {0.3f, 0.625f}, {0.4f, 0.5f}, {0.5f, 0.125f}, {0.6f, 0}, {1, 0}};
  for (const Case& c : cases) EXPECT_NEAR(SoundSynth::Envelope(l, c.t), c.level, 1e-4f) << c.t;
  EXPECT_FLOAT_EQ(l.NoteSeconds(), 0.6f);
}

TEST(SoundSynth, FiltersTakeTheirSideOfTheSpectrum) {
  SoundLayer white;
  white.wave = SoundLayer::Wave::Noise;
  white.notes = {0};
  white.attack = 0.001f;
  white.hold = 0.5f;
  white.decay = 0.01f;
  const double all = Energy(SoundSynth::Render(Recipe(white), kRate));
  SoundLayer low = white;
  low.filter = SoundLayer::Filter::LowPass;
  low.cutoff = 1200;  // one twentieth of the band: about that share of white noise's energy
  const double lowEnergy = Energy(SoundSynth::Render(Recipe(low), kRate));
  EXPECT_GT(lowEnergy, all * 0.02);
  EXPECT_LT(lowEnergy, all * 0.12);
  SoundLayer high = white;
  high.filter = SoundLayer::Filter::HighPass;
  high.cutoff = 1200;
  EXPECT_GT(Energy(SoundSynth::Render(Recipe(high), kRate)), all * 0.85);

  // A tone far below a low-pass's cutoff passes; one far above is nearly gone.
  SoundLayer tone = Tone(SoundLayer::Wave::Sine, 200, 0.3f);
  tone.filter = SoundLayer::Filter::LowPass;
  tone.cutoff = 2000;
  const double pass = Energy(SoundSynth::Render(Recipe(tone), kRate));
  tone.notes = {8000};
  tone.cutoff = 500;
  const double stop = Energy(SoundSynth::Render(Recipe(tone), kRate));
  EXPECT_GT(pass, 1000 * stop);
}

TEST(SoundSynth, TheSameRecipeGivesTheSameSamplesAndNoiseDependsOnTheName) {
  SoundLayer noise;
  noise.wave = SoundLayer::Wave::Noise;
  noise.notes = {0};
  EXPECT_EQ(SoundSynth::Render(Recipe(noise, "Whoosh"), kRate),
            SoundSynth::Render(Recipe(noise, "Whoosh"), kRate));
  EXPECT_NE(SoundSynth::Render(Recipe(noise, "Whoosh"), kRate),
            SoundSynth::Render(Recipe(noise, "Hiss"), kRate));
  // Every note ends in silence, so a sound never clicks at its end.
  SoundLayer tone = Tone(SoundLayer::Wave::Saw, 300, 0.2f);
  const auto s = SoundSynth::Render(Recipe(tone), kRate);
  EXPECT_LT(std::fabs(s.back()), 1e-3f);
}

}  // namespace
}  // namespace sp
