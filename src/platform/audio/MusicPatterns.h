#pragma once
// The game's music, written as patterns in one content file, "Audio/Music"
// (assets/Audio/Music.json), beside the sound recipes:
//
//   { "tracks": [
//       { "name": "Meadow", "tempo": 112, "steps": 4, "gain": 0.3,
//         "instruments": { "Bass": { "root": "C3", "pan": 0, "sound": { <a sound recipe> } }, ... },
//         "patterns": { "A": { "Bass": "C3 . . . G2 . . . A2 . . . G2 . E3 .", ... }, ... },
//         "sections": ["A", "A", "B", "A"] } ] }
//
// tempo      beats a minute; `steps` steps a beat (4: each step a sixteenth note)
// instrument a sound recipe (SoundRecipe.h) written at the note `root` ("x" in a pattern plays
//            it there; a note name plays it that much higher or lower); `pan` −1 to 1
// pattern    a line of steps per instrument, all of one length: a note name ("E4"), notes played
//            together ("C4+E4+G4"), "x" (the root: drums) or "." (nothing starts)
// sections   the patterns in the order they play; the track then starts again
// Each track serves a theme of stages, in order. A wrong key, type or value is a ContentError
// naming the file and the place, as in the sound recipes.
//
// Reading the file is cheap; a track's samples are made only when Build is asked for it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicTrack.h"
#include "platform/audio/SoundRecipe.h"

namespace sp {

class MusicPatterns {
 public:
  static constexpr const char* kResource = "Audio/Music";
  static constexpr int kSampleRate = 48000;

  struct Instrument {
    SoundRecipe sound;
    float rootHz = 261.63f;
    float pan = 0;
  };
  struct Hit {
    int step = 0;  // from the start of the track
    int instrument = 0;
    float hz = 0;  // 0: the root
  };
  struct Track {
    std::string name;
    double stepSeconds = 0.125;
    int steps = 0;  // in one pass of its sections
    float gain = 1;
    std::vector<Instrument> instruments;
    std::vector<Hit> hits;  // in order of `step`
  };

  MusicPatterns() = default;
  // Reads a pattern file's text; `where` names it in errors.
  static MusicPatterns FromText(std::string_view json, std::string_view where);
  // The game's own: "Audio/Music" looked up like any other resource (--assets first).
  static MusicPatterns Load();

  int size() const { return static_cast<int>(tracks_.size()); }
  const Track& at(int index) const { return tracks_[static_cast<size_t>(index)]; }
  // Makes track `index`'s samples and notes (a few milliseconds' work). A sound of an
  // instrument that passes full scale raises a ContentError naming it.
  MusicTrack Build(int index) const;

 private:
  std::vector<Track> tracks_;
  std::string where_;
};

}  // namespace sp
