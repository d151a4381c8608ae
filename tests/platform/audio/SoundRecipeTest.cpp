// Reading the sound recipes: what a layer may say, and the errors that name the file and the
// place of a fault, as other content's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {
namespace {

// Wraps one layer's JSON in a sound named "Pop", so a fault inside it is reported under
// /sounds/Pop/layers/0.
std::string OneLayer(const std::string& layer) {
  return R"({ "sounds": { "Pop": { "layers": [ )" + layer + " ] } } }";
}

// Names count in semitones from A4 = 440 Hz, each a factor of 2^(1/12): C5 is three up, 440 *
// 2^(3/12) = 523.251, and Bb2 is 23 down, 440 * 2^(-23/12) = 116.541. The refused names show that
// the letter must be a capital from A to G, that an octave is required and that nothing may follow
// it. A9 has the right form and is refused all the same.
TEST(SoundRecipe, NoteNamesAreEqualTemperedFromA4) {
  struct Case {
    const char* name;
    float hz;  // 0: not a note
  } cases[] = {{"A4", 440},       {"C5", 523.251f}, {"C4", 261.626f}, {"F#3", 184.997f},
               {"Bb2", 116.541f}, {"C8", 4186.01f}, {"H4", 0},        {"A", 0},
               {"A9", 0},         {"a4", 0},        {"C#", 0},        {"A44", 0}};
  for (const Case& c : cases) {
    float hz = 0;
    // The return value alone tells a note from a non-note, so the frequency is looked at only
    // where one is expected.
    EXPECT_EQ(SoundRecipes::NoteFrequency(c.name, hz), c.hz > 0) << c.name;
    if (c.hz > 0) {
      EXPECT_NEAR(hz, c.hz, 0.01f) << c.name;
    }
  }
}

TEST(SoundRecipe, ALayerReadsEveryFieldAndDefaultsTheRest) {
  // The text comes from the string; the second argument only labels errors. Ring's length follows
  // from its first layer: a note lasts 0.01 + 0.02 + 0.1 + 0.2 = 0.33 s, and the second note
  // starts at 0.05 + 0.1 = 0.15 s, so the sound ends at 0.48 s. The short noise layer plays
  // alongside and adds nothing.
  const auto sounds = SoundRecipes::Parse(
      R"({ "comment": "x", "sounds": {
           "Ring": { "gain": 0.5, "cooldown": 0.1, "layers": [
             { "wave": "square", "notes": ["C5", 660], "step": 0.1, "bend": -12, "bendTime": 0.05,
               "vibrato": [6, 0.2], "duty": 0.25, "attack": 0.01, "hold": 0.02, "decay": 0.1,
               "sustain": 0.5, "release": 0.2, "gain": 0.8, "delay": 0.05, "comment": "y",
               "filter": { "type": "bandpass", "cutoff": 800, "cutoffEnd": "A5", "q": 2 } },
             { "wave": "noise", "decay": 0.1 } ] },
           "Beep": { "layers": [ { "wave": "sine", "note": "A4" } ] } } })",
      "Audio/Sounds.json");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].name, "Beep");  // name order
  const SoundRecipe& ring = sounds[1];
  // The place is kept with the recipe so that a fault found later, when the samples are made, can
  // still name it.
  EXPECT_EQ(ring.place, "/sounds/Ring");
  EXPECT_FLOAT_EQ(ring.gain, 0.5f);
  EXPECT_FLOAT_EQ(ring.cooldown, 0.1f);
  const SoundLayer& l = ring.layers[0];
  EXPECT_EQ(l.wave, SoundLayer::Wave::Square);
  ASSERT_EQ(l.notes.size(), 2u);
  // Names and plain numbers may be mixed in one list; both end up in hertz.
  EXPECT_NEAR(l.notes[0], 523.25f, 0.01f);
  EXPECT_FLOAT_EQ(l.notes[1], 660);
  EXPECT_FLOAT_EQ(l.vibratoRate, 6);
  EXPECT_EQ(l.filter, SoundLayer::Filter::BandPass);
  // A cutoff takes a note name too: A5 is an octave above A4, so 880 Hz.
  EXPECT_FLOAT_EQ(l.cutoffEnd, 880);
  // Two notes a tenth apart after a 0.05 s delay, each 0.33 s long.
  EXPECT_NEAR(ring.Seconds(), 0.05f + 0.1f + 0.33f, 1e-5f);
  const SoundLayer& noise = ring.layers[1];
  // Noise may leave its note out and gets a single 0 in its place, whereas a tone without a note
  // is an error.
  EXPECT_EQ(noise.notes, std::vector<float>{0}) << "white noise";
  EXPECT_EQ(noise.filter, SoundLayer::Filter::None);
  EXPECT_FLOAT_EQ(sounds[0].layers[0].decay, 0.2f) << "a layer's default fall";
}

// `count` sounds "S0", "S1", ..., each of one layer lasting `seconds`.
std::string ManySounds(int count, float seconds) {
  // The length is split so that the decay is never above 4 s: 7.9 becomes a decay of 4 and a hold
  // of 3.9, while 0.01 is all decay with no hold. The fields left out add a little more, which is
  // why eight sounds of 7.9 s come to 63.216 s, or 7.902 s each.
  std::string json = R"({ "sounds": {)";
  for (int i = 0; i < count; ++i)
    json += std::string(i ? "," : "") + " \"S" + std::to_string(i) +
            R"(": { "layers": [ { "wave": "sine", "note": 440, "decay": )" +
            std::to_string(std::min(seconds, 4.0f)) + R"(, "hold": )" +
            std::to_string(std::max(seconds - 4, 0.0f)) + " } ] }";
  return json + " } }";
}

// The first fault found is thrown as a ContentError and ends the reading, so each case expects one
// message. Where a recipe has two faults the order matters: "unknown sound key" also has an empty
// layer list, yet the key must be the one reported.
TEST(SoundRecipe, FaultsNameTheFileAndThePlace) {
  struct Case {
    const char* label;
    std::string json;
    const char* says;  // part of the message after "Audio/Sounds.json: "
  };
  // The numbers sit just past the limits they test. In "too long", 4 + 4 + 1 = 9 s exceeds the 8 s
  // of one sound. In "too long together" each sound is under 8 s and seven make 55.314 s, so S7 is
  // the one that passes 60.
  const Case cases[] = {
      {"malformed", "{ \"sounds\": ", "malformed JSON"},
      {"not an object", "[]", "must be a JSON object"},
      {"no sounds", "{}", "needs a \"sounds\" object"},
      {"unknown top key", R"({ "sound": {} })", "unknown key 'sound'"},
      {"empty", R"({ "sounds": {} })", "/sounds: the file holds no sound"},
      {"bad name", R"({ "sounds": { "pop": { "layers": [ { "wave": "sine", "note": 440 } ] } } })",
       "/sounds/pop: a sound's name"},
      {"no layers", R"({ "sounds": { "Pop": { "gain": 1 } } })", "/sounds/Pop: a sound needs 'layers'"},
      {"unknown sound key", R"({ "sounds": { "Pop": { "volume": 1, "layers": [] } } })",
       "/sounds/Pop: unknown key 'volume'"},
      {"no wave", OneLayer(R"({ "note": 440 })"), "/sounds/Pop/layers/0: a layer needs a \"wave\""},
      {"bad wave", OneLayer(R"({ "wave": "pulse", "note": 440 })"),
       "/sounds/Pop/layers/0/wave: 'wave' must be"},
      {"tone without a note", OneLayer(R"({ "wave": "sine" })"), "a tone needs a 'note'"},
      {"note and notes", OneLayer(R"({ "wave": "sine", "note": 440, "notes": [440] })"), "not both"},
      {"bad note name", OneLayer(R"({ "wave": "sine", "note": "Q4" })"),
       "/layers/0/note: 'Q4' is not a note"},
      {"note too high", OneLayer(R"({ "wave": "sine", "note": 20000 })"),
       "/layers/0/note: the pitch must be"},
      {"bad list item", OneLayer(R"({ "wave": "sine", "notes": [440, true] })"), "/layers/0/notes/1:"},
      {"unknown layer key", OneLayer(R"({ "wave": "sine", "note": 440, "volume": 1 })"),
       "/layers/0: unknown key 'volume'"},
      {"wrong type", OneLayer(R"({ "wave": "sine", "note": 440, "decay": "long" })"),
       "/layers/0/decay: 'decay' must be a number"},
      {"out of range", OneLayer(R"({ "wave": "sine", "note": 440, "sustain": 2, "release": 0.1 })"),
       "/layers/0/sustain: 'sustain' must be from 0 to 1"},
      {"no time", OneLayer(R"({ "wave": "sine", "note": 440, "attack": 0, "decay": 0 })"), "lasts no time"},
      {"stops at a level", OneLayer(R"({ "wave": "sine", "note": 440, "sustain": 0.5 })"), "stops short"},
      {"bad filter", OneLayer(R"({ "wave": "noise", "filter": { "type": "notch", "cutoff": 100 } })"),
       "/layers/0/filter/type:"},
      {"filter without cutoff", OneLayer(R"({ "wave": "noise", "filter": { "type": "lowpass" } })"),
       "/layers/0/filter: a filter needs a 'cutoff'"},
      {"too long", OneLayer(R"({ "wave": "sine", "note": 440, "delay": 4, "hold": 4, "decay": 1 })"),
       "longer than 8 s"},
      {"bad vibrato", OneLayer(R"({ "wave": "sine", "note": 440, "vibrato": [6] })"), "/layers/0/vibrato:"},
      // all are made at the start: their number and their length together are bounded
      {"too many sounds", ManySounds(101, 0.01f), "/sounds: 101 sounds, more than 100"},
      {"too long together", ManySounds(8, 7.9f),
       "/sounds/S7: the sounds up to here last 63.216 s together, longer than 60 s"},
  };
  for (const Case& c : cases) {
    try {
      // Reaching the next line means nothing was thrown, which is the failure here.
      SoundRecipes::Parse(c.json, "Audio/Sounds.json");
      ADD_FAILURE() << c.label << ": no error";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the very start, so this checks the
      // prefix.
      EXPECT_EQ(what.rfind("Audio/Sounds.json: ", 0), 0u) << c.label << ": " << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << c.label << ": " << what;
    }
  }
}

// Found when the sound is made: at once for the authoring tool's bank, on the sound's first play
// for the game's, where the recipes read without it and every later play is refused alike.
TEST(SoundRecipe, ASoundThatWouldPassFullScaleIsAFaultOfItsRecipe) {
  // Boom has the gain of 2 that takes it past full scale and Tap stays well under. In name order
  // Boom is index 0 and Tap index 1.
  const std::string loud =
      R"({ "sounds": { "Boom": { "gain": 2, "layers": [ { "wave": "square", "note": 100 } ] },)"
      R"( "Tap": { "layers": [ { "wave": "sine", "note": 440, "gain": 0.5 } ] } } })";
  const std::string says = "Audio/Sounds.json: /sounds/Boom: the sound peaks at";
  try {
    // FromText makes every sound before it returns, so the fault surfaces here; ReadText below
    // accepts the same text.
    SoundBank::FromText(loud, "Audio/Sounds.json");
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
  }
  SoundBank read = SoundBank::ReadText(loud, "Audio/Sounds.json");
  ASSERT_EQ(read.size(), 2);
  // Reading alone makes no samples; Make does that for one index at a time.
  EXPECT_FALSE(read.Made(1));
  EXPECT_GT(read.Make(1).samples.size(), 0u) << "the other sounds are made";
  // The second attempt proves that a failed Make does not leave the sound marked as made.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      read.Make(0);
      ADD_FAILURE() << "no error at attempt " << attempt;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(read.at(0).samples.empty()) << "a refused sound keeps no samples to play";

  const SoundBank quiet = SoundBank::FromText(
      R"({ "sounds": { "Boom": { "gain": 0.5, "layers": [ { "wave": "square", "note": 100 } ] } } })", "x");
  ASSERT_EQ(quiet.size(), 1);
  // Find takes "Audio/" followed by the sound's name and gives its index, or -1 when there is
  // none.
  EXPECT_EQ(quiet.Find("Audio/Boom"), 0);
  EXPECT_EQ(quiet.Find("Audio/Bang"), -1);
  EXPECT_EQ(quiet.Find("Boom"), -1) << "a sound is known by its resource path";
}

// The game makes each sound on its first play, so in the order a run plays them: a sound comes
// out the same whichever were made before it (a render of a run repeats to the byte).
TEST(SoundRecipe, TheGamesSoundsAreTheSameWhicheverOrderTheyAreMadeIn) {
  Resources::SetSearchPath({});
  const SoundBank all = SoundBank::Load();
  SoundBank backwards = SoundBank::Read();
  // The loop pairs the banks by index, so a difference in size has to stop the test first.
  ASSERT_EQ(backwards.size(), all.size());
  // Going from last to first gives nearly every sound different predecessors than in a forward
  // pass. State carried from one sound to the next, such as a shared noise generator, would show
  // up in this exact comparison of samples.
  for (int i = backwards.size() - 1; i >= 0; --i)
    EXPECT_EQ(backwards.Make(i).samples, all.at(i).samples) << all.at(i).path;
}

}  // namespace
}  // namespace sp
