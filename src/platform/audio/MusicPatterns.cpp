/*
 * Turns a JSON text of patterns into tracks the mixer can loop, in two stages. FromText checks the
 * text and flattens each track's sections into one list of hits sorted by step. Build later
 * renders one clip per instrument and turns each hit into a timed, pitched note. Both stages use
 * the same instrument index, so the names, the instruments and the clips must keep one order.
 */
#include "platform/audio/MusicPatterns.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/audio/SoundSynth.h"
#include "platform/content/Resources.h"
#include "platform/content/SettingsFile.h"
#include "platform/core/ContentError.h"

namespace sp {

namespace {

using Json = SettingsFile::Json;

// A missing key gives `fallback`, which is not checked against the range; a value that is present
// must lie from `lo` to `hi`, both ends allowed.
double Number(const SettingsFile& file, const Json& j, const std::string& place, const char* key,
              double fallback, double lo, double hi) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi))
    file.Fail(place + "/" + key, std::string("'") + key + "' must be a number from " + std::to_string(lo) +
                                     " to " + std::to_string(hi));
  return it->get<double>();
}

// Splits on any run of white space, so a line can be padded to align its steps; a blank line gives
// no tokens, which ReadTrack refuses.
std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

MusicPatterns::Track ReadTrack(const SettingsFile& file, const Json& j, const std::string& place) {
  if (!j.is_object()) file.Fail(place, "a track must be an object");
  file.Keys(j, place, {"comment", "name", "tempo", "steps", "gain", "instruments", "patterns", "sections"});
  MusicPatterns::Track t;
  if (j.contains("name") && j["name"].is_string()) t.name = j["name"].get<std::string>();
  const double tempo = Number(file, j, place, "tempo", 110, 40, 240);
  const double steps = Number(file, j, place, "steps", 4, 1, 8);
  // Seconds a step: tempo 120 with 4 steps a beat gives 60 / 120 / 4 = 0.125. A fractional step
  // count is rounded down, and the minimum of 1 keeps the divisor above zero.
  t.stepSeconds = 60.0 / tempo / std::floor(steps);
  t.gain = static_cast<float>(Number(file, j, place, "gain", 1, 0, 4));

  const auto instruments = j.find("instruments");
  if (instruments == j.end() || !instruments->is_object() || instruments->empty())
    file.Fail(place, "a track needs 'instruments'");
  // Filled in step with t.instruments: a name's position here is the index a hit stores.
  std::vector<std::string> names;
  for (auto it = instruments->begin(); it != instruments->end(); ++it) {
    const std::string at = place + "/instruments/" + it.key();
    const Json& i = it.value();
    if (!i.is_object()) file.Fail(at, "an instrument must be an object");
    file.Keys(i, at, {"comment", "root", "pan", "sound"});
    MusicPatterns::Instrument instrument;
    if (!i.contains("sound")) file.Fail(at, "an instrument needs a 'sound'");
    instrument.sound = SoundRecipes::ParseRecipe(file, i["sound"], it.key(), at + "/sound");
    if (i.contains("root") && (!i["root"].is_string() ||
                               !SoundRecipes::NoteFrequency(i["root"].get<std::string>(), instrument.rootHz)))
      file.Fail(at + "/root", "'root' must be a note name (such as C4)");
    instrument.pan = static_cast<float>(Number(file, i, at, "pan", 0, -1, 1));
    names.push_back(it.key());
    t.instruments.push_back(std::move(instrument));
  }

  const auto patterns = j.find("patterns");
  if (patterns == j.end() || !patterns->is_object() || patterns->empty())
    file.Fail(place, "a track needs 'patterns'");
  const auto sections = j.find("sections");
  if (sections == j.end() || !sections->is_array() || sections->empty() || sections->size() > 64)
    file.Fail(place, "a track needs 'sections': a list of 1 to 64 pattern names");
  // A pattern is read again for each section that names it, so its hits are written out once per
  // pass, each time at a new offset.
  for (size_t s = 0; s < sections->size(); ++s) {
    const std::string at = place + "/sections/" + std::to_string(s);
    const Json& name = (*sections)[s];
    if (!name.is_string() || !patterns->contains(name.get<std::string>()))
      file.Fail(at, "a section names one of the track's patterns");
    const std::string pplace = place + "/patterns/" + name.get<std::string>();
    const Json& pattern = (*patterns)[name.get<std::string>()];
    if (!pattern.is_object() || pattern.empty())
      file.Fail(pplace, "a pattern is an object of instruments' lines");
    // −1 until the first line has set the length that the pattern's other lines must match.
    int length = -1;
    for (auto it = pattern.begin(); it != pattern.end(); ++it) {
      if (it.key() == "comment") continue;
      const std::string lplace = pplace + "/" + it.key();
      const auto which = std::find(names.begin(), names.end(), it.key());
      if (which == names.end()) file.Fail(lplace, "no instrument '" + it.key() + "' in this track");
      if (!it.value().is_string()) file.Fail(lplace, "a pattern's line is a text of steps");
      const std::vector<std::string> tokens = Tokens(it.value().get<std::string>());
      if (tokens.empty() || tokens.size() > 256) file.Fail(lplace, "a line holds 1 to 256 steps");
      if (length >= 0 && static_cast<int>(tokens.size()) != length)
        file.Fail(lplace, "the lines of a pattern hold as many steps each");
      length = static_cast<int>(tokens.size());
      for (size_t k = 0; k < tokens.size(); ++k) {
        const std::string& token = tokens[k];
        if (token == ".") continue;
        MusicPatterns::Hit hit;
        // t.steps still counts only the sections before this one: after two sections of 16 steps,
        // k = 3 in the third lands on step 35.
        hit.step = t.steps + static_cast<int>(k);
        hit.instrument = static_cast<int>(which - names.begin());
        if (token == "x") {
          t.hits.push_back(hit);
          continue;
        }
        std::istringstream notes(token);
        // Each note of a chord becomes its own hit on the same step, so C4+E4+G4 adds three.
        for (std::string note; std::getline(notes, note, '+');) {
          if (!SoundRecipes::NoteFrequency(note, hit.hz))
            file.Fail(lplace, "step " + std::to_string(k + 1) + ": '" + token +
                                  "' is not a note, notes joined by '+', 'x' or '.'");
          t.hits.push_back(hit);
        }
      }
    }
    // Moved on only after the whole pattern is read, as its lines all start at the same step. A
    // pattern holding only a comment leaves length at −1 and adds nothing.
    t.steps += std::max(length, 0);
  }
  // Hits were gathered line by line, so the second instrument's first step comes after the first
  // one's last. Build copies this order into the notes, which MusicTrack wants in order of time; a
  // stable sort leaves hits of one step as they were read.
  std::stable_sort(t.hits.begin(), t.hits.end(),
                   [](const MusicPatterns::Hit& a, const MusicPatterns::Hit& b) { return a.step < b.step; });
  return t;
}

}  // namespace

MusicPatterns MusicPatterns::FromText(std::string_view json, std::string_view where) {
  const SettingsFile file(json, std::string(where), "the music file");
  const Json& j = file.root();
  file.Keys(j, "", {"comment", "tracks"});
  const auto tracks = j.find("tracks");
  if (tracks == j.end() || !tracks->is_array() || tracks->empty())
    file.Fail("", "the file needs \"tracks\": a list of one or more");
  MusicPatterns out;
  out.where_ = where;
  for (size_t i = 0; i < tracks->size(); ++i)
    out.tracks_.push_back(ReadTrack(file, (*tracks)[i], "/tracks/" + std::to_string(i)));
  return out;
}

MusicPatterns MusicPatterns::Load() {
  const std::string resource = kResource;
  return FromText(Resources::ReadText(resource, ".json"), resource + ".json");
}

// Each call renders the clips again and returns a track that owns its samples; nothing is kept
// here. `index` must be from 0 to size() − 1.
MusicTrack MusicPatterns::Build(int index) const {
  const Track& t = at(index);
  MusicTrack out;
  out.gain = t.gain;
  // Counts at least one step, so a track whose patterns hold no lines still gets a loop longer
  // than zero.
  out.loopSeconds = t.stepSeconds * std::max(1, t.steps);
  for (const Instrument& i : t.instruments) {
    MusicTrack::Clip clip;
    clip.samples = SoundSynth::Render(i.sound, kSampleRate);
    clip.sampleRate = kSampleRate;
    float peak = 0;
    for (float v : clip.samples) peak = std::max(peak, std::fabs(v));
    if (!(peak <= 1.0f))
      throw ContentError(where_ + ": " + i.sound.place +
                         ": the instrument peaks over full scale; lower its gain");
    out.clips.push_back(std::move(clip));
  }
  for (const Hit& h : t.hits) {
    const Instrument& i = t.instruments[static_cast<size_t>(h.instrument)];
    MusicTrack::Note n;
    n.at = h.step * t.stepSeconds;
    n.clip = static_cast<uint16_t>(h.instrument);
    // A hit at 440 Hz on an instrument whose root is 220 Hz gets pitch 2, an octave up. An "x"
    // left hz at 0, so its clip plays as rendered.
    n.pitch = h.hz > 0 ? h.hz / i.rootHz : 1.0f;
    n.pan = i.pan;
    out.notes.push_back(n);
  }
  return out;
}

}  // namespace sp
