#pragma once
// How a sound is made: a few layers of oscillators or noise, each shaped by an envelope, a pitch
// bend and a filter, and mixed. The recipes live in one content file, "Audio/Sounds"
// (assets/Audio/Sounds.json); each sound is then known by the resource path "Audio/<name>".
//
//   { "sounds": {
//       "Join": { "gain": 0.5, "cooldown": 0,
//                 "layers": [ { "wave": "triangle", "note": "E5", "bend": 7, "bendTime": 0.05,
//                               "attack": 0.002, "hold": 0, "decay": 0.16, "sustain": 0, "release": 0,
//                               "filter": { "type": "lowpass", "cutoff": 6000 } } ] } } }
//
// A layer:
//   wave        "sine", "triangle", "square", "saw" or "noise"
//   note        the pitch: Hz, or a note name ("A4" = 440 Hz, "F#5", "Bb3"); for noise, how often
//               a new random value is drawn (left out: every sample, white noise)
//   notes, step several notes, `step` seconds apart, each with the whole envelope (arpeggios)
//   bend        semitones the pitch glides by over `bendTime` seconds (left out: the note's length)
//   vibrato     [rate Hz, depth semitones]
//   duty        square only: the share of the period spent high (0.5)
//   attack, hold, decay, sustain, release
//               seconds of the rise to full level, of holding it, of the fall to `sustain` (a
//               level from 0 to 1) and of the fall from there to silence
//   gain        the layer's level (1)
//   delay       seconds of silence before the layer starts
//   filter      { "type": "lowpass" | "highpass" | "bandpass", "cutoff": Hz, "cutoffEnd": Hz,
//                 "q": resonance (0.707) }; the cutoff glides to cutoffEnd over the note
// A sound: "layers" (1 to 8), "gain" (1), "cooldown" (seconds within which a second start of the
// same sound is skipped: a crate scraped along for several frames knocks once), "vary" ([up to
// how many semitones, up to how many dB] each start is moved at random, so repeats of an impact
// are never quite alike), "duck" (true: the music steps back while it plays). Every object may
// carry a "comment". Anything else, a wrong type or a value out of range is a ContentError naming
// the file and the place ("Audio/Sounds.json: /sounds/Join/layers/0/wave: ...").

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class SettingsFile;

struct SoundLayer {
  enum class Wave { Sine, Triangle, Square, Saw, Noise };
  enum class Filter { None, LowPass, HighPass, BandPass };

  Wave wave = Wave::Sine;
  std::vector<float> notes{440};  // Hz of each note (noise: values a second; 0 for white noise)
  float step = 0;                 // seconds between the starts of the notes
  float bend = 0;                 // semitones over bendTime
  float bendTime = 0;             // seconds; 0: the note's whole length
  float vibratoRate = 0;          // Hz
  float vibratoDepth = 0;         // semitones
  float duty = 0.5f;
  float attack = 0.002f, hold = 0, decay = 0.2f, sustain = 0, release = 0;  // seconds; sustain a level
  float gain = 1;
  float delay = 0;  // seconds
  Filter filter = Filter::None;
  float cutoff = 1000, cutoffEnd = 0, q = 0.707f;  // Hz (cutoffEnd 0: no glide)

  // Seconds one note lasts, from its start to silence.
  float NoteSeconds() const { return attack + hold + decay + release; }
  // Seconds from the sound's start to the end of the layer's last note.
  float EndSeconds() const;
};

struct SoundRecipe {
  std::string name;  // the sound is "Audio/<name>"
  float gain = 1;
  float cooldown = 0;                         // seconds
  float varySemitones = 0, varyDecibels = 0;  // the most a start moves either way
  bool ducksMusic = false;
  std::vector<SoundLayer> layers;
  std::string place;  // where in its file it was read, for errors found later ("/sounds/Join")

  float Seconds() const;
};

namespace SoundRecipes {

inline constexpr const char* kResource = "Audio/Sounds";
inline constexpr const char* kPathPrefix = "Audio/";
inline constexpr int kMaxLayers = 8;
inline constexpr float kMaxSeconds = 8;
// Every sound made is kept for the run: these bound the time and memory that takes (a minute of
// sound is 11 MB of samples), some ten times what the game's own sounds need.
inline constexpr int kMaxSounds = 100;
inline constexpr float kMaxTotalSeconds = 60;

// Reads a recipe file's text; `where` names it in errors. The sounds come out in name order.
std::vector<SoundRecipe> Parse(std::string_view json, std::string_view where);
// One recipe, the object `j` found at `place` of `file` (the music's instruments are recipes too).
SoundRecipe ParseRecipe(const SettingsFile& file, const nlohmann::json& j, const std::string& name,
                        const std::string& place);
// "A4" → 440, "C5" → 523.25, "F#3", "Bb2"; false for anything else.
bool NoteFrequency(std::string_view name, float& hz);

}  // namespace SoundRecipes
}  // namespace sp
