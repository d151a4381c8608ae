#pragma once
// Turns a sound's recipe into samples: mono floats at a given rate, full scale ±1. Deterministic:
// the noise comes from a generator seeded by the sound's name, never from the game's random
// sequence, so making the sounds changes nothing of the game and the same recipe always gives
// the same samples.

#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace sp::SoundSynth {

// The whole sound, from its start to the end of its last layer.
std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);

// The level of a layer's envelope `t` seconds into one of its notes (0 to 1).
float Envelope(const SoundLayer& layer, float t);

}  // namespace sp::SoundSynth
