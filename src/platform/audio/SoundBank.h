#pragma once
// Every sound of the game, made from its recipe when the game starts and kept for the whole run.
// A sound is known by its resource path, "Audio/<name>", and by the index the mixer plays it by.
// The samples never change or move once made, so the audio thread reads them without locks for
// as long as the bank lives.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace sp {

class SoundBank {
 public:
  // Every sound is made at this rate; the mixer resamples to the device's.
  static constexpr int kSampleRate = 48000;

  struct Sound {
    std::string path;  // "Audio/Join"
    float cooldown = 0;
    float varySemitones = 0, varyDecibels = 0;  // the most a start is moved at random
    bool ducksMusic = false;
    std::vector<float> samples;  // mono, at kSampleRate
    float peak = 0;              // the largest magnitude of the samples
  };

  SoundBank() = default;
  // Makes every sound of a recipe file's text; `where` names the file in errors. A bad recipe,
  // or a sound whose samples would pass full scale, raises a ContentError naming the place.
  static SoundBank FromText(std::string_view json, std::string_view where);
  // The game's own sounds: "Audio/Sounds" looked up like any other resource (--assets first).
  static SoundBank Load();

  // The index of the sound at `path`; −1 when there is none.
  int Find(std::string_view path) const;
  const Sound& at(int index) const { return sounds_[static_cast<size_t>(index)]; }
  int size() const { return static_cast<int>(sounds_.size()); }

 private:
  std::vector<Sound> sounds_;  // in name order
};

}  // namespace sp
