// The music: its pattern file read and checked like the sound recipes, the game's own tracks (one
// a theme, each in the sounds' key, made in a moment), and the mixer playing a track: looping,
// ducking under a fanfare, fading in, out and from one track to another, apart from the sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/MusicPatterns.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {
namespace {

constexpr int kRate = 48000;

// A track of one instrument (a flat click of `seconds`) with one line of `line`.
std::string OneTrack(const std::string& line, const std::string& extra = "") {
  return R"({ "tracks": [ { "tempo": 120, "steps": 2, )" + extra +
         R"( "instruments": { "Tone": { "root": "C4", "sound": { "layers": [
             { "wave": "sine", "note": "C4", "attack": 0.001, "decay": 0.1 } ] } } },
           "patterns": { "A": { "Tone": ")" +
         line + R"(" } }, "sections": ["A", "A"] } ] })";
}

TEST(MusicPatterns, StepsNotesChordsAndSectionsMakeTheNotesOfALoop) {
  const MusicPatterns m = MusicPatterns::FromText(OneTrack("C4 . G4+E4 x"), "test");
  ASSERT_EQ(m.size(), 1);
  const MusicTrack t = m.Build(0);
  // 120 beats a minute, two steps a beat: a step is a quarter of a second; two sections of four.
  EXPECT_NEAR(t.loopSeconds, 2.0, 1e-9);
  ASSERT_EQ(t.notes.size(), 8u);
  const double at[] = {0, 0.5, 0.5, 0.75, 1, 1.5, 1.5, 1.75};
  const float pitch[] = {1, 1.4983f, 1.2599f, 1};
  for (size_t i = 0; i < t.notes.size(); ++i) {
    EXPECT_NEAR(t.notes[i].at, at[i], 1e-9) << i;
    EXPECT_NEAR(t.notes[i].pitch, pitch[i % 4], 1e-3f) << i;
  }
  ASSERT_EQ(t.clips.size(), 1u);
  EXPECT_GT(t.clips[0].samples.size(), 4000u);
}

TEST(MusicPatterns, FaultsNameTheFileAndThePlace) {
  struct Case {
    const char* label;
    std::string text;
    const char* says;
  } cases[] = {
      {"malformed", "{", "test: malformed JSON"},
      {"no tracks", R"({ "tracks": [] })", "needs \"tracks\""},
      {"unknown key", OneTrack("C4", R"("swing": 1,)"), "/tracks/0: unknown key 'swing'"},
      {"bad note", OneTrack("C4 H4"), "/tracks/0/patterns/A/Tone: step 2: 'H4' is not a note"},
      {"bad tempo", OneTrack("C4", R"("tempo": 1000,)"), "/tracks/0/tempo"},
      {"unknown section",
       R"({ "tracks": [ { "instruments": { "T": { "sound": { "layers": [ { "wave": "noise", "decay": 0.1 } ] } } },
            "patterns": { "A": { "T": "x" } }, "sections": ["B"] } ] })",
       "/tracks/0/sections/0: a section names one of the track's patterns"},
      {"unequal lines",
       R"({ "tracks": [ { "instruments": { "T": { "sound": { "layers": [ { "wave": "noise", "decay": 0.1 } ] } },
                                           "U": { "sound": { "layers": [ { "wave": "noise", "decay": 0.1 } ] } } },
            "patterns": { "A": { "T": "x x", "U": "x" } }, "sections": ["A"] } ] })",
       "/tracks/0/patterns/A/U: the lines of a pattern hold as many steps each"},
      {"bad instrument",
       R"({ "tracks": [ { "instruments": { "T": { "sound": { "layers": [ { "wave": "buzz" } ] } } },
            "patterns": { "A": { "T": "x" } }, "sections": ["A"] } ] })",
       "/tracks/0/instruments/T/sound/layers/0/wave"},
  };
  for (const Case& c : cases) {
    try {
      MusicPatterns::FromText(c.text, "test");
      ADD_FAILURE() << c.label << ": no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.label << ": " << e.what();
    }
  }
}

// The game's music: a track for each of the six themes of ten stages, each its own, every note in
// C major pentatonic (the sounds' key), and each a few seconds of samples.
TEST(GameMusic, EachThemeHasItsOwnTrackInTheKeyMadeQuickly) {
  Resources::SetSearchPath({});
  const MusicPatterns music = MusicPatterns::Load();
  ASSERT_EQ(music.size(), 6);
  std::set<std::string> names;
  std::set<std::vector<int>> melodies;
  const std::set<int> key = {0, 2, 4, 7, 9};  // C D E G A
  for (int i = 0; i < music.size(); ++i) {
    const MusicPatterns::Track& t = music.at(i);
    SCOPED_TRACE(t.name);
    names.insert(t.name);
    std::vector<int> melody;
    for (const MusicPatterns::Hit& h : t.hits) {
      if (h.hz <= 0) continue;
      const int semitone = static_cast<int>(std::lround(12 * std::log2(h.hz / 261.6256f)));
      EXPECT_TRUE(key.count(((semitone % 12) + 12) % 12)) << "a note off the key at step " << h.step;
      melody.push_back(semitone);
    }
    melodies.insert(melody);
    const MusicTrack track = music.Build(i);
    EXPECT_GT(track.loopSeconds, 10) << "a loop long enough not to wear";
    EXPECT_LT(track.loopSeconds, 60);
    size_t samples = 0;
    for (const auto& c : track.clips) samples += c.samples.size();
    EXPECT_LT(samples, static_cast<size_t>(8 * kRate))
        << "a track is a few seconds of samples however long it runs";
  }
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(melodies.size(), 6u) << "two themes play the same notes";
}

// A track of one flat note on each beat, and a flat sound.
struct Fixture {
  MusicTrack track;
  std::vector<float> fanfare = std::vector<float>(kRate, 0.4f);  // a second
  Fixture() {
    MusicTrack::Clip c;
    c.samples.assign(kRate / 10, 0.2f);  // a tenth of a second at 0.2
    track.clips.push_back(c);
    for (int beat = 0; beat < 4; ++beat) track.notes.push_back({beat * 0.5, 0, 1, 1, -1});  // all left
    track.loopSeconds = 2;
  }
  Mixer::Command PlayFanfare() const {
    return {.kind = Mixer::Command::Kind::Play,
            .clip = {fanfare.data(), static_cast<uint32_t>(fanfare.size()), kRate, true}};
  }
};

std::vector<float> Left(Mixer& m, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames)), left;
  for (int done = 0; done < frames; done += 480) {
    m.Render(out.data(), 480);
    for (int i = 0; i < 480; ++i) left.push_back(out[2 * static_cast<size_t>(i)]);
  }
  return left;
}

TEST(MixerMusic, ATrackFadesInLoopsAndDucksSixDecibelsUnderAFanfare) {
  Fixture f;
  Mixer m(kRate);
  Mixer::Command play{Mixer::Command::Kind::Music};
  play.track = &f.track;
  ASSERT_TRUE(m.Submit(play));
  const std::vector<float> first = Left(m, 4 * kRate);  // two loops
  const size_t late = static_cast<size_t>(std::lround(Mixer::kLimiterLookAhead * kRate));
  auto at = [&](const std::vector<float>& s, double seconds) {
    return s[static_cast<size_t>(seconds * kRate) + late];
  };
  EXPECT_LT(at(first, 0.05), 0.2f * 0.2f) << "it fades in";
  EXPECT_NEAR(at(first, 2.05), 0.2f, 1e-4f) << "the first beat of the second loop, at full level";
  EXPECT_NEAR(at(first, 3.55), 0.2f, 1e-4f);
  EXPECT_EQ(at(first, 2.3), 0.0f) << "silence between the beats";
  EXPECT_EQ(m.MusicPlaying(), &f.track);

  // The fanfare (centred) ducks the music: by the next beat it is 6 dB down.
  ASSERT_TRUE(m.Submit(f.PlayFanfare()));
  const std::vector<float> ducked = Left(m, kRate);
  const float fanfareLeft = 0.4f * 0.70711f;
  EXPECT_NEAR(at(ducked, 0.55) - fanfareLeft, 0.1f, 2e-3f) << "the music's beat at half its level";
  // Once the fanfare is over the music comes back within its duck time.
  const std::vector<float> back = Left(m, kRate);
  EXPECT_NEAR(at(back, 0.55), 0.2f, 1e-3f);

  // The sounds' StopAll leaves it; StopMusic fades it out and lets the track go.
  m.Submit({Mixer::Command::Kind::StopAll});
  EXPECT_NEAR(at(Left(m, kRate), 0.05), 0.2f, 1e-3f);
  m.Submit({Mixer::Command::Kind::StopMusic});
  Left(m, 2 * kRate);
  EXPECT_EQ(m.MusicPlaying(), nullptr);
  const std::vector<float> after = Left(m, kRate);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0; }));
}

TEST(MixerMusic, ANewTrackComesInFromItsStartAndTheSameTrackPlaysOn) {
  Fixture f;
  MusicTrack other = f.track;
  other.notes = {{0.25, 0, 1, 1, -1}};  // one note, a quarter second into its loop
  Mixer m(kRate);
  Mixer::Command play{Mixer::Command::Kind::Music};
  play.track = &f.track;
  m.Submit(play);
  Left(m, kRate + kRate / 4);  // into the first loop
  m.Submit(play);              // the same: no restart
  EXPECT_EQ(m.MusicPlaying(), &f.track);
  Left(m, kRate / 4);
  play.track = &other;
  m.Submit(play);
  const std::vector<float> s = Left(m, kRate);
  const size_t late = static_cast<size_t>(std::lround(Mixer::kLimiterLookAhead * kRate));
  EXPECT_EQ(s[static_cast<size_t>(0.1 * kRate) + late], 0.0f);
  EXPECT_GT(s[static_cast<size_t>(0.3 * kRate) + late], 0.0f) << "the new track's note, from its own start";
  EXPECT_EQ(m.MusicPlaying(), &other);
}

}  // namespace
}  // namespace sp
