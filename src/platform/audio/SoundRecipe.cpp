/*
 * Turns the JSON text of sound recipes into SoundRecipe values, with every number checked against
 * its range. Parse walks the "sounds" object, ParseRecipe reads one sound, and Reader::Layer reads
 * each of its layers with the helpers for numbers and pitches. A failed check goes to
 * Reader::Fail, which does not return, so the code after it relies on the checked condition and
 * the first error ends the whole read. The length methods feed two limits: each layer against
 * kMaxSeconds, and all sounds together against kMaxTotalSeconds.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/content/SettingsFile.h"
#include "platform/core/ContentError.h"

namespace sp {

float SoundLayer::EndSeconds() const {
  // All notes are equally long, so the last one to start ends last: delay 0.1, step 0.1, three
  // notes of 0.2 s give 0.1 + 0.2 + 0.2 = 0.5 s. `notes` must not be empty, because size() - 1 is
  // unsigned and would wrap; Layer leaves at least one note on each path.
  return delay + step * static_cast<float>(notes.size() - 1) + NoteSeconds();
}

float SoundRecipe::Seconds() const {
  float end = 0;
  // Layers sound together, so the latest end counts, not the sum. Without layers the length is 0.
  for (const SoundLayer& l : layers) end = std::max(end, l.EndSeconds());
  return end;
}

namespace {

using Json = SettingsFile::Json;

class Reader {
 public:
  explicit Reader(const SettingsFile& file) : file_(file) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const { file_.Fail(place, what); }

  // Every key of `j` must be one of `known`.
  void OnlyKeys(const Json& j, const std::string& place,
                std::initializer_list<std::string_view> known) const {
    file_.Keys(j, place, known);
  }

  // A number from `lo` to `hi` under `key`, or `fallback` when the key is absent.
  float Number(const Json& j, const std::string& place, const char* key, float fallback, float lo,
               float hi) const {
    auto it = j.find(key);
    // The fallback is returned as it is, without the range check.
    if (it == j.end()) return fallback;
    const std::string at = place + "/" + key;
    if (!it->is_number()) Fail(at, std::string("'") + key + "' must be a number");
    const double v = it->get<double>();
    if (!(v >= lo && v <= hi))
      Fail(at, std::string("'") + key + "' must be from " + Text(lo) + " to " + Text(hi));
    return static_cast<float>(v);
  }

  // A pitch: Hz from `lo` to `hi`, or a note name.
  float Pitch(const Json& j, const std::string& at, float lo, float hi) const {
    float hz = 0;
    if (j.is_string()) {
      if (!SoundRecipes::NoteFrequency(j.get<std::string>(), hz))
        Fail(at, "'" + j.get<std::string>() + "' is not a note name (such as A4, F#5 or Bb3)");
    } else if (j.is_number()) {
      hz = j.get<float>();
    } else {
      Fail(at, "a pitch must be a number of Hz or a note name");
    }
    // A note name must fit the range too: C0 is a valid name, but at about 16.35 Hz it lies below
    // the 20 Hz where tones start. The negated test also turns NaN away.
    if (!(hz >= lo && hz <= hi)) Fail(at, "the pitch must be from " + Text(lo) + " to " + Text(hi) + " Hz");
    return hz;
  }

  // The order of reading matters: the checks that combine fields come after the fields they use,
  // the envelope before NoteSeconds and the notes, step and delay before EndSeconds.
  SoundLayer Layer(const Json& j, const std::string& place, int sampleRateLimit) const {
    if (!j.is_object()) Fail(place, "a layer must be an object");
    OnlyKeys(j, place,
             {"comment", "wave", "note", "notes", "step", "bend", "bendTime", "vibrato", "duty", "attack",
              "hold", "decay", "sustain", "release", "gain", "delay", "filter"});
    SoundLayer l;
    auto wave = j.find("wave");
    if (wave == j.end()) Fail(place, "a layer needs a \"wave\"");
    const std::string w = wave->is_string() ? wave->get<std::string>() : "";
    if (w == "sine")
      l.wave = SoundLayer::Wave::Sine;
    else if (w == "triangle")
      l.wave = SoundLayer::Wave::Triangle;
    else if (w == "square")
      l.wave = SoundLayer::Wave::Square;
    else if (w == "saw")
      l.wave = SoundLayer::Wave::Saw;
    else if (w == "noise")
      l.wave = SoundLayer::Wave::Noise;
    else
      Fail(place + "/wave", "'wave' must be sine, triangle, square, saw or noise");

    const bool noise = l.wave == SoundLayer::Wave::Noise;
    // Tones stay within hearing and well below the synthesis rate's limit; noise is drawn at up
    // to the synthesis rate.
    const float lo = noise ? 1 : 20, hi = noise ? static_cast<float>(sampleRateLimit) : 12000;
    const bool hasNote = j.contains("note"), hasNotes = j.contains("notes");
    if (hasNote && hasNotes) Fail(place, "give 'note' or 'notes', not both");
    if (hasNote) {
      l.notes = {Pitch(j["note"], place + "/note", lo, hi)};
    } else if (hasNotes) {
      const Json& list = j["notes"];
      if (!list.is_array() || list.empty() || list.size() > 16)
        Fail(place + "/notes", "'notes' must be a list of 1 to 16 pitches");
      // A new SoundLayer already holds one note of 440 Hz, which would otherwise play ahead of the
      // list.
      l.notes.clear();
      for (size_t i = 0; i < list.size(); ++i)
        l.notes.push_back(Pitch(list[i], place + "/notes/" + std::to_string(i), lo, hi));
    } else if (noise) {
      l.notes = {0};  // white
    } else {
      Fail(place, "a tone needs a 'note' or 'notes'");
    }
    // With a step of 0 the notes of a list all start at once, as a chord.
    l.step = Number(j, place, "step", 0, 0, 2);
    l.bend = Number(j, place, "bend", 0, -48, 48);
    l.bendTime = Number(j, place, "bendTime", 0, 0, SoundRecipes::kMaxSeconds);
    if (auto v = j.find("vibrato"); v != j.end()) {
      if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        Fail(place + "/vibrato", "'vibrato' must be [rate Hz, depth semitones]");
      l.vibratoRate = (*v)[0].get<float>();
      l.vibratoDepth = (*v)[1].get<float>();
      if (!(l.vibratoRate >= 0 && l.vibratoRate <= 40 && l.vibratoDepth >= 0 && l.vibratoDepth <= 12))
        Fail(place + "/vibrato",
             "the vibrato's rate must be from 0 to 40 Hz and its depth from 0 to 12 semitones");
    }
    l.duty = Number(j, place, "duty", 0.5f, 0.05f, 0.95f);
    // Attack and decay fall back to the struct's own defaults and the other stages to 0, so a
    // layer that names no envelope lasts 0.002 + 0.2 = 0.202 s.
    l.attack = Number(j, place, "attack", l.attack, 0, 4);
    l.hold = Number(j, place, "hold", 0, 0, 4);
    l.decay = Number(j, place, "decay", l.decay, 0, 4);
    l.sustain = Number(j, place, "sustain", 0, 0, 1);
    l.release = Number(j, place, "release", 0, 0, 4);
    // No stage can be negative here, so the sum is 0 only when all four are.
    if (l.NoteSeconds() <= 0)
      Fail(place, "the envelope lasts no time (attack, hold, decay and release are all 0)");
    // A note that stops at a level would click: it must fall to silence.
    if (l.release <= 0 && (l.sustain > 0 || l.decay <= 0))
      Fail(place, "the envelope stops short: give a 'release', or a 'decay' to a 'sustain' of 0");
    l.gain = Number(j, place, "gain", 1, 0, 4);
    l.delay = Number(j, place, "delay", 0, 0, 4);
    if (auto f = j.find("filter"); f != j.end()) {
      const std::string at = place + "/filter";
      if (!f->is_object()) Fail(at, "'filter' must be an object");
      OnlyKeys(*f, at, {"comment", "type", "cutoff", "cutoffEnd", "q"});
      const std::string type =
          f->contains("type") && (*f)["type"].is_string() ? (*f)["type"].get<std::string>() : "";
      if (type == "lowpass")
        l.filter = SoundLayer::Filter::LowPass;
      else if (type == "highpass")
        l.filter = SoundLayer::Filter::HighPass;
      else if (type == "bandpass")
        l.filter = SoundLayer::Filter::BandPass;
      else
        Fail(at + "/type", "'type' must be lowpass, highpass or bandpass");
      // At the limit of 48000 this is 21600 Hz, short of half the rate, where the tangent in the
      // synth's filter grows without bound.
      const float nyquistSafe = sampleRateLimit * 0.45f;
      if (!f->contains("cutoff")) Fail(at, "a filter needs a 'cutoff'");
      l.cutoff = Pitch((*f)["cutoff"], at + "/cutoff", 20, nyquistSafe);
      // A given cutoffEnd is at least 20, so the 0 that stays when it is left out can stand for
      // "no glide".
      if (f->contains("cutoffEnd"))
        l.cutoffEnd = Pitch((*f)["cutoffEnd"], at + "/cutoffEnd", 20, nyquistSafe);
      l.q = Number(*f, at, "q", 0.707f, 0.3f, 12);
    }
    // Sixteen notes with a step of 0.5 and the default envelope end at 7.5 + 0.202 = 7.702 s and
    // fit into the 8 s; a step of 0.6 gives 9.202 s and fails.
    if (l.EndSeconds() > SoundRecipes::kMaxSeconds)
      Fail(place, "the layer lasts " + Text(l.EndSeconds()) + " s, longer than " +
                      Text(SoundRecipes::kMaxSeconds) + " s");
    return l;
  }

  static std::string Text(float v) {
    // Whole numbers as such, the rest with up to three decimals; the C locale's point.
    char buf[32];
    // Works in whole thousandths: 0.3 becomes 300, is printed as "0.300" and trimmed to "0.3". The
    // sign is printed apart, since -500 / 1000 is 0 and would lose it.
    const long thousandths = std::lround(static_cast<double>(v) * 1000);
    if (thousandths % 1000 == 0) {
      std::snprintf(buf, sizeof buf, "%ld", thousandths / 1000);
    } else {
      std::snprintf(buf, sizeof buf, "%s%ld.%03ld", thousandths < 0 ? "-" : "", std::labs(thousandths) / 1000,
                    std::labs(thousandths) % 1000);
      // The trimming ends before the point, because a remainder other than 0 leaves a nonzero
      // digit after it.
      std::string s = buf;
      while (s.back() == '0') s.pop_back();
      return s;
    }
    return buf;
  }

 private:
  // Not owned: the SettingsFile must outlive the Reader.
  const SettingsFile& file_;
};

// The name becomes part of the sound's resource path, so separators, dots and spaces are refused.
// The casts matter because the cctype functions are undefined for negative char values.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 40 || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

namespace SoundRecipes {

// Reads a letter, an optional accidental and one octave digit, then converts the MIDI note number
// to equal-tempered Hz. `hz` is left untouched when the name is refused.
bool NoteFrequency(std::string_view name, float& hz) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G, from C
  if (name.size() < 2 || name.size() > 3) return false;
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one character must remain. This length test comes first, so "A#" is refused before
  // name[2] would be read past its end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
  const int octave = name[i] - '0';
  // A4 gives 12 * 5 + 9 = 69, the 440 Hz reference, and Bb3 gives 12 * 4 + 10 = 58, about 233.08
  // Hz. An accidental may cross the octave: Cb4 gives 60 - 1 = 59, the same as B3.
  const int midi = 12 * (octave + 1) + semitone;
  hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
  return true;
}

// Checks neither the form of `name` nor any total length; Parse does both for the sounds file, and
// another caller has to see to them itself.
SoundRecipe ParseRecipe(const SettingsFile& file, const nlohmann::json& s, const std::string& name,
                        const std::string& place) {
  const Reader r(file);
  // The synthesis rate bounds the noise rate and the filters.
  constexpr int kRateLimit = 48000;
  if (!s.is_object()) r.Fail(place, "a sound must be an object");
  r.OnlyKeys(s, place, {"comment", "gain", "cooldown", "layers", "vary", "duck"});
  SoundRecipe recipe;
  recipe.name = name;
  recipe.place = place;
  recipe.gain = r.Number(s, place, "gain", 1, 0, 4);
  recipe.cooldown = r.Number(s, place, "cooldown", 0, 0, 10);
  if (auto v = s.find("vary"); v != s.end()) {
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
      r.Fail(place + "/vary", "'vary' must be [semitones, dB]");
    recipe.varySemitones = (*v)[0].get<float>();
    recipe.varyDecibels = (*v)[1].get<float>();
    if (!(recipe.varySemitones >= 0 && recipe.varySemitones <= 2 && recipe.varyDecibels >= 0 &&
          recipe.varyDecibels <= 6))
      r.Fail(place + "/vary", "a sound varies by 0 to 2 semitones and 0 to 6 dB");
  }
  if (auto d = s.find("duck"); d != s.end()) {
    if (!d->is_boolean()) r.Fail(place + "/duck", "'duck' must be true or false");
    recipe.ducksMusic = d->get<bool>();
  }
  auto layers = s.find("layers");
  if (layers == s.end() || !layers->is_array() || layers->empty() ||
      layers->size() > static_cast<size_t>(kMaxLayers))
    r.Fail(place, "a sound needs 'layers': a list of 1 to " + std::to_string(kMaxLayers));
  // List order is kept, and it is audible for noise: the synth seeds each note's noise from the
  // sound's name and the layer's and note's index.
  for (size_t i = 0; i < layers->size(); ++i)
    recipe.layers.push_back(r.Layer((*layers)[i], place + "/layers/" + std::to_string(i), kRateLimit));
  return recipe;
}

std::vector<SoundRecipe> Parse(std::string_view json, std::string_view where) {
  const SettingsFile file(json, std::string(where), "the sounds file");
  const Reader r(file);
  const Json& j = file.root();
  r.OnlyKeys(j, "", {"comment", "sounds"});
  auto sounds = j.find("sounds");
  if (sounds == j.end() || !sounds->is_object()) r.Fail("", "the file needs a \"sounds\" object");
  if (sounds->size() > static_cast<size_t>(kMaxSounds))
    r.Fail("/sounds", std::to_string(sounds->size()) + " sounds, more than " + std::to_string(kMaxSounds));
  // The JSON object iterates in key order, which gives the promised name order without a sort.
  std::vector<SoundRecipe> out;
  float total = 0;
  for (auto it = sounds->begin(); it != sounds->end(); ++it) {
    const std::string place = "/sounds/" + it.key();
    if (!ValidName(it.key()))
      r.Fail(place, "a sound's name is a capital letter and then letters and digits, up to 40");
    SoundRecipe recipe = ParseRecipe(file, it.value(), it.key(), place);
    total += recipe.Seconds();
    // Checked as the sum grows, so the error names the first sound that goes over: with sounds of
    // 7 s each, eight make 56 s and the ninth fails at 63 s.
    if (total > kMaxTotalSeconds)
      r.Fail(place, "the sounds up to here last " + Reader::Text(total) + " s together, longer than " +
                        Reader::Text(kMaxTotalSeconds) + " s");
    out.push_back(std::move(recipe));
  }
  // An empty "sounds" object passes the checks above and is caught here.
  if (out.empty()) r.Fail("/sounds", "the file holds no sound");
  return out;
}

}  // namespace SoundRecipes
}  // namespace sp
