// The mixer: each voice's gain, pitch and pan, the voice limit, fading out, the master gain, and
// the limiter that keeps a pile of sounds under full scale, the game's own sounds included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/content/Resources.h"

namespace sp {
namespace {

constexpr int kRate = 48000;

struct Rendered {
  std::vector<float> left, right;
  float Peak() const {
    float p = 0;
    for (size_t i = 0; i < left.size(); ++i) p = std::max({p, std::fabs(left[i]), std::fabs(right[i])});
    return p;
  }
  static double Energy(const std::vector<float>& s) {
    double e = 0;
    for (float v : s) e += double(v) * v;
    return e;
  }
  // The last frame that is not silent, +1.
  size_t Length() const {
    size_t n = left.size();
    while (n > 0 && left[n - 1] == 0 && right[n - 1] == 0) --n;
    return n;
  }
};

// `frames` frames rendered in blocks of `block`, as the audio callback asks for them.
Rendered Render(Mixer& m, int frames, int block = 512) {
  Rendered r;
  std::vector<float> buf(static_cast<size_t>(block) * 2);
  for (int done = 0; done < frames; done += block) {
    const int n = std::min(block, frames - done);
    m.Render(buf.data(), n);
    for (int i = 0; i < n; ++i) r.left.push_back(buf[2 * i]), r.right.push_back(buf[2 * i + 1]);
  }
  return r;
}

// A sound's samples as the mixer borrows them.
Mixer::Clip Clip(const std::vector<float>& samples) {
  return {samples.data(), static_cast<uint32_t>(samples.size()), kRate};
}

Mixer::Command Play(const std::vector<float>& samples, float gain = 1, float pitch = 1, float pan = 0) {
  return {
      .kind = Mixer::Command::Kind::Play, .clip = Clip(samples), .gain = gain, .pitch = pitch, .pan = pan};
}

// A steady tone of `seconds`: a constant level, so gains can be read straight off the output.
std::vector<float> Flat(float level, float seconds) {
  return std::vector<float>(static_cast<size_t>(seconds * kRate), level);
}

TEST(Mixer, PanSplitsAVoiceAtConstantPowerAndGainScalesIt) {
  const std::vector<float> clip = Flat(0.5f, 0.1f);
  struct Case {
    float pan, gain;
    float left, right;  // the output level of each side
  } cases[] = {{-1, 1, 0.5f, 0},
               {1, 1, 0, 0.5f},
               {0, 1, 0.5f * 0.70711f, 0.5f * 0.70711f},
               {0, 0.5f, 0.25f * 0.70711f, 0.25f * 0.70711f},
               {-1, 1.6f, 0.8f, 0},  // above 1 (up to 4): louder than authored
               {-0.5f, 1, 0.5f * 0.92388f, 0.5f * 0.38268f}};
  for (const Case& c : cases) {
    Mixer m(kRate);
    ASSERT_TRUE(m.Submit(Play(clip, c.gain, 1, c.pan)));
    const Rendered r = Render(m, 2000);
    EXPECT_NEAR(r.left[1000], c.left, 1e-4f) << c.pan << " " << c.gain;
    EXPECT_NEAR(r.right[1000], c.right, 1e-4f) << c.pan << " " << c.gain;
  }
}

TEST(Mixer, PitchPlaysFasterOrSlowerAndTheDeviceRateIsFollowed) {
  const std::vector<float> clip = Flat(0.3f, 0.1f);  // 4800 samples
  struct Case {
    float pitch;
    int outputRate;
    size_t length;  // output frames
  } cases[] = {{1, kRate, 4799}, {2, kRate, 2400}, {0.5f, kRate, 9598}, {1, 44100, 4409}};
  for (const Case& c : cases) {
    Mixer m(c.outputRate);
    m.Submit(Play(clip, 1, c.pitch));
    // Heard the limiter's look-ahead late.
    const double late = std::lround(Mixer::kLimiterLookAhead * c.outputRate);
    EXPECT_NEAR(static_cast<double>(Render(m, 12000).Length()), static_cast<double>(c.length) + late, 2)
        << c.pitch << " at " << c.outputRate;
    EXPECT_EQ(m.ActiveVoices(), 0) << "a voice is free again at the end of its sound";
  }
}

TEST(Mixer, VoicesAreLimitedAndAFullMixerTakesTheVoiceNearestItsEnd) {
  const std::vector<float> longClip = Flat(0.01f, 1), shortClip = Flat(0.01f, 0.2f);
  Mixer m(kRate);
  m.Submit(Play(shortClip, 1, 1, 1));  // ends first: the one to go
  for (int i = 1; i < Mixer::kVoices; ++i) m.Submit(Play(longClip, 1, 1, -1));
  Render(m, 100);
  EXPECT_EQ(m.ActiveVoices(), Mixer::kVoices);
  m.Submit(Play(longClip, 1, 1, 1));
  const Rendered r = Render(m, kRate / 2);
  EXPECT_EQ(m.ActiveVoices(), Mixer::kVoices);
  // Every long sound on the left plays on; the new one sounds on the right after the short one
  // would have ended.
  EXPECT_NEAR(r.left[20000], 0.01f * (Mixer::kVoices - 1), 1e-4f);
  EXPECT_NEAR(r.right[20000], 0.01f, 1e-4f);
  EXPECT_FALSE(m.Submit(Play(std::vector<float>{}))) << "a clip without samples";
}

TEST(Mixer, StopAllFadesEveryVoiceOutQuickly) {
  const std::vector<float> clip = Flat(0.2f, 1);
  Mixer m(kRate);
  for (int i = 0; i < 3; ++i) m.Submit(Play(clip));
  Render(m, 1000);
  m.Submit({Mixer::Command::Kind::StopAll});
  const Rendered r = Render(m, 2000);
  const size_t fade = static_cast<size_t>(Mixer::kStopFade * kRate);
  const size_t late = static_cast<size_t>(std::lround(Mixer::kLimiterLookAhead * kRate));
  EXPECT_GT(r.left[late], r.left[late + fade / 2]) << "it fades rather than cuts";
  EXPECT_GT(r.left[late + fade / 2], 0);
  EXPECT_LE(r.Length(), late + fade + 1);
  EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, TheLimiterHoldsAPileOfSoundsUnderTheCeilingAndGivesTheLevelBack) {
  const std::vector<float> loud = Flat(0.8f, 0.3f), quiet = Flat(0.1f, 2);
  Mixer m(kRate);
  m.Submit(Play(quiet, 1, 1, -1));
  for (int i = 0; i < 10; ++i) m.Submit(Play(loud, 1, 1, -1));  // 8.1 on the left
  const Rendered r = Render(m, kRate);
  EXPECT_LE(r.Peak(), Mixer::kCeiling);
  EXPECT_NEAR(r.left[1000], Mixer::kCeiling, 1e-3f) << "held at the ceiling, not silenced";
  // A second after the pile ended the quiet sound is back near its own level.
  EXPECT_NEAR(r.left[kRate - 1], 0.1f, 0.005f);
  // The master gain scales the whole mix.
  m.Submit({.kind = Mixer::Command::Kind::MasterGain, .gain = 0.5f});
  EXPECT_NEAR(Render(m, 1000).left[999], 0.05f, 0.003f);
  m.Submit({.kind = Mixer::Command::Kind::MasterGain, .gain = 3});  // above 1 (up to 4) too
  EXPECT_NEAR(Render(m, 1000).left[999], 0.3f, 0.015f);
}

TEST(Mixer, ADelayedSoundStartsLaterAndATakenVoiceFadesInsteadOfStopping) {
  const std::vector<float> clip = Flat(0.01f, 1);
  Mixer m(kRate);
  Mixer::Command later = Play(clip);
  later.delay = 0.1f;
  m.Submit(later);
  const Rendered r = Render(m, kRate / 5);
  const size_t late = static_cast<size_t>(std::lround(Mixer::kLimiterLookAhead * kRate));
  EXPECT_EQ(r.left[late + kRate / 10 - 2], 0.0f);
  EXPECT_GT(r.left[late + kRate / 10 + 2], 0.0f);

  // Every voice busy: the new sound takes one, and the sound it had fades out over a few
  // milliseconds beside it: no frame steps by more than a fade's share.
  Mixer full(kRate);
  for (int i = 0; i < Mixer::kVoices; ++i) full.Submit(Play(clip, 1, 1, -1));
  Render(full, 1000);
  full.Submit(Play(clip, 1, 1, 1));
  const Rendered taken = Render(full, 2000);
  const float fadeStep = 0.01f / (Mixer::kStopFade * kRate);
  for (size_t i = 1; i < taken.left.size(); ++i)
    ASSERT_LE(std::fabs(taken.left[i] - taken.left[i - 1]), fadeStep * 1.5f) << "a step at " << i;
  EXPECT_NEAR(taken.left[1999], 0.01f * (Mixer::kVoices - 1), 1e-4f);
  EXPECT_NEAR(taken.right[1999], 0.01f, 1e-4f);
}

// Five loud sounds at once over a quiet one: the limiter's look-ahead eases its gain down over a
// millisecond and a half before they arrive (the quiet sound dips smoothly ahead of them), so the
// output never passes the ceiling and the pile is not let through for a moment first.
TEST(Mixer, TheLimiterLooksAheadAndRampsItsGainDown) {
  const std::vector<float> loud = Flat(0.5f, 0.2f), quiet = Flat(0.1f, 1);
  Mixer m(kRate);
  m.Submit(Play(quiet, 1, 1, -1));
  Rendered r = Render(m, 480);
  for (int i = 0; i < 5; ++i) m.Submit(Play(loud, 1, 1, -1));
  const Rendered pile = Render(m, kRate / 2);
  r.left.insert(r.left.end(), pile.left.begin(), pile.left.end());
  r.right.insert(r.right.end(), pile.right.begin(), pile.right.end());
  EXPECT_LE(r.Peak(), Mixer::kCeiling);
  const size_t ramp = static_cast<size_t>(std::lround(Mixer::kLimiterLookAhead * kRate));
  const size_t arrives = 480 + ramp;  // heard the look-ahead late
  const float gain = Mixer::kCeiling / 2.6f;
  EXPECT_NEAR(r.left[arrives - 1], 0.1f * gain, 2e-3f) << "down before the pile arrives";
  EXPECT_NEAR(r.left[arrives + 100], Mixer::kCeiling, 1e-3f) << "held at the ceiling";
  for (size_t i = ramp + 1; i < arrives; ++i)
    ASSERT_LT(std::fabs(r.left[i] - r.left[i - 1]), 0.1f * 2 / static_cast<float>(ramp)) << "a jump at " << i;
  EXPECT_NEAR(m.DeepestLimiterGain(), gain, 1e-3f);
}

// The game's own join, started 32 times at once with the pitches a big party climbs through:
// under full scale, and still loud.
TEST(Mixer, ThirtyTwoJoinsAtOnceStayUnderFullScale) {
  Resources::SetSearchPath({});
  SoundBank bank = SoundBank::Read();
  const int join = bank.Find("Audio/Join");
  ASSERT_GE(join, 0);
  Mixer m(kRate);
  for (int i = 0; i < 32; ++i)
    ASSERT_TRUE(m.Submit(Play(bank.Make(join).samples, 1, std::exp2((i % 12) / 12.0f), (i % 5 - 2) * 0.3f)));
  const Rendered r = Render(m, kRate / 2);
  EXPECT_LT(r.Peak(), 1.0f);
  EXPECT_LE(r.Peak(), Mixer::kCeiling);
  EXPECT_GT(r.Peak(), 0.5f);
}

}  // namespace
}  // namespace sp
