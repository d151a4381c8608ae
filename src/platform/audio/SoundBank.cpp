#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/SoundSynth.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp {

SoundBank SoundBank::FromText(std::string_view json, std::string_view where) {
  SoundBank bank;
  for (const SoundRecipe& recipe : SoundRecipes::Parse(json, where)) {
    Sound s;
    s.path = std::string(SoundRecipes::kPathPrefix) + recipe.name;
    s.cooldown = recipe.cooldown;
    s.varySemitones = recipe.varySemitones;
    s.varyDecibels = recipe.varyDecibels;
    s.ducksMusic = recipe.ducksMusic;
    s.samples = SoundSynth::Render(recipe, kSampleRate);
    for (float v : s.samples) s.peak = std::max(s.peak, std::fabs(v));
    if (!(s.peak <= 1.0f)) {
      const int percent = static_cast<int>(std::lround(s.peak * 100));
      throw ContentError(std::string(where) + ": " + recipe.place + ": the sound peaks at " +
                         std::to_string(percent) + "% of full scale; lower its gain or its layers' gains");
    }
    bank.sounds_.push_back(std::move(s));
  }
  return bank;
}

SoundBank SoundBank::Load() {
  const std::string resource = SoundRecipes::kResource;
  return FromText(Resources::ReadText(resource, ".json"), resource + ".json");
}

int SoundBank::Find(std::string_view path) const {
  for (size_t i = 0; i < sounds_.size(); ++i)
    if (sounds_[i].path == path) return static_cast<int>(i);
  return -1;
}

}  // namespace sp
