/*
 * Turns recipe text into sounds whose samples are rendered on demand. ReadText fills three lists
 * that share one index: the recipe, the sound and its state. Make takes a state from Waiting to
 * Made or TooLoud once, and FromText calls it for every sound, so there one sound that is too loud
 * fails the whole load.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/SoundSynth.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {

SoundBank SoundBank::ReadText(std::string_view json, std::string_view where) {
  SoundBank bank;
  bank.where_ = std::string(where);
  bank.recipes_ = SoundRecipes::Parse(json, where);
  for (const SoundRecipe& recipe : bank.recipes_) {
    Sound s;
    s.path = std::string(SoundRecipes::kPathPrefix) + recipe.name;
    s.cooldown = recipe.cooldown;
    s.varySemitones = recipe.varySemitones;
    s.varyDecibels = recipe.varyDecibels;
    s.ducksMusic = recipe.ducksMusic;
    bank.sounds_.push_back(std::move(s));
  }
  bank.state_.assign(bank.sounds_.size(), State::Waiting);
  return bank;
}

SoundBank SoundBank::Read() {
  const std::string resource = SoundRecipes::kResource;
  return ReadText(Resources::ReadText(resource, ".json"), resource + ".json");
}

SoundBank SoundBank::FromText(std::string_view json, std::string_view where) {
  SoundBank bank = ReadText(json, where);
  for (int i = 0; i < bank.size(); ++i) bank.Make(i);
  return bank;
}

SoundBank SoundBank::Load() {
  const std::string resource = SoundRecipes::kResource;
  return FromText(Resources::ReadText(resource, ".json"), resource + ".json");
}

// Renders on the first call only; later calls return the same samples or throw the same error
// again.
const SoundBank::Sound& SoundBank::Make(int index) {
  const size_t i = static_cast<size_t>(index);
  Sound& s = sounds_[i];
  const SoundRecipe& recipe = recipes_[i];
  if (state_[i] == State::Waiting) {
    s.samples = SoundSynth::Render(recipe, kSampleRate);
    s.peak = 0;
    for (float v : s.samples) s.peak = std::max(s.peak, std::fabs(v));
    state_[i] = s.peak <= 1.0f ? State::Made : State::TooLoud;
    // The peak is kept, since later calls build their message from it without rendering again:
    // 1.25 reads as 125%.
    if (state_[i] == State::TooLoud) s.samples = {};  // never played
  }
  if (state_[i] == State::TooLoud) {
    const int percent = static_cast<int>(std::lround(s.peak * 100));
    throw ContentError(where_ + ": " + recipe.place + ": the sound peaks at " + std::to_string(percent) +
                       "% of full scale; lower its gain or its layers' gains");
  }
  return s;
}

// Compares whole paths, prefix included, so a bare recipe name finds nothing.
int SoundBank::Find(std::string_view path) const {
  for (size_t i = 0; i < sounds_.size(); ++i)
    if (sounds_[i].path == path) return static_cast<int>(i);
  return -1;
}

}  // namespace sp
