#include "platform/audio/MusicPatterns.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/audio/SoundSynth.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(std::string_view where, const std::string& place, const std::string& what) {
  throw ContentError(std::string(where) + ": " + (place.empty() ? "" : place + ": ") + what);
}

void OnlyKeys(std::string_view where, const Json& j, const std::string& place,
              std::initializer_list<const char*> known) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "comment") continue;
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
      Fail(where, place, "unknown key '" + it.key() + "'");
  }
}

double Number(std::string_view where, const Json& j, const std::string& place, const char* key,
              double fallback, double lo, double hi) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi))
    Fail(where, place + "/" + key,
         std::string("'") + key + "' must be a number from " + std::to_string(lo) + " to " +
             std::to_string(hi));
  return it->get<double>();
}

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

MusicPatterns::Track ReadTrack(std::string_view where, const Json& j, const std::string& place) {
  if (!j.is_object()) Fail(where, place, "a track must be an object");
  OnlyKeys(where, j, place, {"name", "tempo", "steps", "gain", "instruments", "patterns", "sections"});
  MusicPatterns::Track t;
  if (j.contains("name") && j["name"].is_string()) t.name = j["name"].get<std::string>();
  const double tempo = Number(where, j, place, "tempo", 110, 40, 240);
  const double steps = Number(where, j, place, "steps", 4, 1, 8);
  t.stepSeconds = 60.0 / tempo / std::floor(steps);
  t.gain = static_cast<float>(Number(where, j, place, "gain", 1, 0, 4));

  const auto instruments = j.find("instruments");
  if (instruments == j.end() || !instruments->is_object() || instruments->empty())
    Fail(where, place, "a track needs 'instruments'");
  std::vector<std::string> names;
  for (auto it = instruments->begin(); it != instruments->end(); ++it) {
    const std::string at = place + "/instruments/" + it.key();
    const Json& i = it.value();
    if (!i.is_object()) Fail(where, at, "an instrument must be an object");
    OnlyKeys(where, i, at, {"root", "pan", "sound"});
    MusicPatterns::Instrument instrument;
    if (!i.contains("sound")) Fail(where, at, "an instrument needs a 'sound'");
    instrument.sound = SoundRecipes::ParseRecipe(i["sound"], it.key(), at + "/sound", where);
    if (i.contains("root") && (!i["root"].is_string() ||
                               !SoundRecipes::NoteFrequency(i["root"].get<std::string>(), instrument.rootHz)))
      Fail(where, at + "/root", "'root' must be a note name (such as C4)");
    instrument.pan = static_cast<float>(Number(where, i, at, "pan", 0, -1, 1));
    names.push_back(it.key());
    t.instruments.push_back(std::move(instrument));
  }

  const auto patterns = j.find("patterns");
  if (patterns == j.end() || !patterns->is_object() || patterns->empty())
    Fail(where, place, "a track needs 'patterns'");
  const auto sections = j.find("sections");
  if (sections == j.end() || !sections->is_array() || sections->empty() || sections->size() > 64)
    Fail(where, place, "a track needs 'sections': a list of 1 to 64 pattern names");
  for (size_t s = 0; s < sections->size(); ++s) {
    const std::string at = place + "/sections/" + std::to_string(s);
    const Json& name = (*sections)[s];
    if (!name.is_string() || !patterns->contains(name.get<std::string>()))
      Fail(where, at, "a section names one of the track's patterns");
    const std::string pplace = place + "/patterns/" + name.get<std::string>();
    const Json& pattern = (*patterns)[name.get<std::string>()];
    if (!pattern.is_object() || pattern.empty())
      Fail(where, pplace, "a pattern is an object of instruments' lines");
    int length = -1;
    for (auto it = pattern.begin(); it != pattern.end(); ++it) {
      if (it.key() == "comment") continue;
      const std::string lplace = pplace + "/" + it.key();
      const auto which = std::find(names.begin(), names.end(), it.key());
      if (which == names.end()) Fail(where, lplace, "no instrument '" + it.key() + "' in this track");
      if (!it.value().is_string()) Fail(where, lplace, "a pattern's line is a text of steps");
      const std::vector<std::string> tokens = Tokens(it.value().get<std::string>());
      if (tokens.empty() || tokens.size() > 256) Fail(where, lplace, "a line holds 1 to 256 steps");
      if (length >= 0 && static_cast<int>(tokens.size()) != length)
        Fail(where, lplace, "the lines of a pattern hold as many steps each");
      length = static_cast<int>(tokens.size());
      for (size_t k = 0; k < tokens.size(); ++k) {
        const std::string& token = tokens[k];
        if (token == ".") continue;
        MusicPatterns::Hit hit;
        hit.step = t.steps + static_cast<int>(k);
        hit.instrument = static_cast<int>(which - names.begin());
        if (token == "x") {
          t.hits.push_back(hit);
          continue;
        }
        std::istringstream notes(token);
        for (std::string note; std::getline(notes, note, '+');) {
          if (!SoundRecipes::NoteFrequency(note, hit.hz))
            Fail(where, lplace,
                 "step " + std::to_string(k + 1) + ": '" + token +
                     "' is not a note, notes joined by '+', 'x' or '.'");
          t.hits.push_back(hit);
        }
      }
    }
    t.steps += std::max(length, 0);
  }
  std::stable_sort(t.hits.begin(), t.hits.end(),
                   [](const MusicPatterns::Hit& a, const MusicPatterns::Hit& b) { return a.step < b.step; });
  return t;
}

}  // namespace

MusicPatterns MusicPatterns::FromText(std::string_view json, std::string_view where) {
  Json j;
  try {
    j = Json::parse(json);
  } catch (const Json::parse_error& e) {
    Fail(where, "", "malformed JSON near byte " + std::to_string(e.byte));
  } catch (const Json::out_of_range&) {
    Fail(where, "", "malformed JSON: a number out of range");
  }
  if (!j.is_object()) Fail(where, "", "the music file must be a JSON object");
  OnlyKeys(where, j, "", {"tracks"});
  const auto tracks = j.find("tracks");
  if (tracks == j.end() || !tracks->is_array() || tracks->empty())
    Fail(where, "", "the file needs \"tracks\": a list of one or more");
  MusicPatterns out;
  out.where_ = where;
  for (size_t i = 0; i < tracks->size(); ++i)
    out.tracks_.push_back(ReadTrack(where, (*tracks)[i], "/tracks/" + std::to_string(i)));
  return out;
}

MusicPatterns MusicPatterns::Load() {
  const std::string resource = kResource;
  return FromText(Resources::ReadText(resource, ".json"), resource + ".json");
}

MusicTrack MusicPatterns::Build(int index) const {
  const Track& t = at(index);
  MusicTrack out;
  out.gain = t.gain;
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
    n.pitch = h.hz > 0 ? h.hz / i.rootHz : 1.0f;
    n.pan = i.pan;
    out.notes.push_back(n);
  }
  return out;
}

}  // namespace sp
