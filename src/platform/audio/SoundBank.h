#pragma once
// Every sound of the game, from its recipe. A sound is known by its resource path,
// "Audio/<name>", and by its index in the bank. The recipes are read and checked when the bank
// is made; a sound's samples are made when they are first asked for (the game makes none in a
// run nobody hears), or all at once for the authoring tool. Once made, samples never change or
// move for as long as the bank lives, so the audio thread reads them without locks.
//
// Main thread only: the audio thread only reads samples handed to it after they were made.

#include <cstdint>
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
    std::vector<float> samples;  // mono, at kSampleRate; empty until made
    float peak = 0;              // the largest magnitude of the samples, once made
  };

  SoundBank() = default;
  // Reads every recipe of a recipe file's text and makes no sound yet; `where` names the file in
  // errors. A bad recipe (or file) raises a ContentError naming the place.
  static SoundBank ReadText(std::string_view json, std::string_view where);
  // The game's own recipes: "Audio/Sounds" looked up like any other resource (--assets first).
  static SoundBank Read();
  // As ReadText and Read, and every sound made at once: a sound whose samples would pass full
  // scale raises its ContentError here.
  static SoundBank FromText(std::string_view json, std::string_view where);
  static SoundBank Load();

  // Sound `index` with its samples, made now if they were not yet. A sound whose samples would
  // pass full scale raises a ContentError naming its place, and again at every later call.
  const Sound& Make(int index);
  bool Made(int index) const { return state_[static_cast<size_t>(index)] == State::Made; }

  // The index of the sound at `path`; −1 when there is none.
  int Find(std::string_view path) const;
  // The sound as read; its samples are there once made.
  const Sound& at(int index) const { return sounds_[static_cast<size_t>(index)]; }
  int size() const { return static_cast<int>(sounds_.size()); }

 private:
  enum class State : uint8_t { Waiting, Made, TooLoud };

  std::vector<Sound> sounds_;  // in name order
  std::vector<SoundRecipe> recipes_;
  std::vector<State> state_;
  std::string where_;
};

}  // namespace sp
