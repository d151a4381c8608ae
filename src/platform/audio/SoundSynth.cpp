#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/XorShift.h"

namespace sp::SoundSynth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

uint32_t Hash(const std::string& name, size_t layer, size_t note) {
  uint32_t h = 2166136261u;  // FNV-1a
  auto mix = [&h](uint32_t byte) { h = (h ^ byte) * 16777619u; };
  for (char c : name) mix(static_cast<unsigned char>(c));
  mix(static_cast<uint32_t>(layer) + 1);
  mix(static_cast<uint32_t>(note) + 101);
  return h;
}

// The step of a band-limited edge (polyBLEP): takes the harsh aliasing off square and saw waves,
// which keeps them bright without the whistle of naive edges.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// A state-variable filter in its trapezoidal form: stable while its cutoff glides.
class Svf {
 public:
  void Set(double cutoff, double q, int rate) {
    const double g = std::tan(kPi * std::min(cutoff, rate * 0.45) / rate);
    k_ = 1 / q;
    a1_ = 1 / (1 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  double Run(double v0, SoundLayer::Filter type) {
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (type) {
      case SoundLayer::Filter::LowPass:
        return v2;
      case SoundLayer::Filter::HighPass:
        return v0 - k_ * v1 - v2;
      case SoundLayer::Filter::BandPass:
        return v1 * k_;  // unity gain at the centre
      case SoundLayer::Filter::None:
        break;
    }
    return v0;
  }

 private:
  double k_ = 1.414, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// One note of a layer added into `out` from sample `start`.
void AddNote(const SoundLayer& l, float baseHz, float level, size_t start, int rate, XorShift noise,
             std::vector<float>& out) {
  const double noteSeconds = l.NoteSeconds();
  const size_t count = static_cast<size_t>(std::ceil(noteSeconds * rate));
  const double bendTime = l.bendTime > 0 ? l.bendTime : noteSeconds;
  const bool glide = l.filter != SoundLayer::Filter::None && l.cutoffEnd > 0;
  const bool moves = l.bend != 0 || l.vibratoDepth > 0;
  Svf filter;
  if (l.filter != SoundLayer::Filter::None) filter.Set(l.cutoff, l.q, rate);
  double phase = 0;
  float from = noise.Next(), to = noise.Next();  // the noise glides between drawn values
  for (size_t i = 0; i < count && start + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double hz = baseHz;
    if (moves) {
      double semitones = l.bend * std::min(t / bendTime, 1.0);
      if (l.vibratoDepth > 0) semitones += l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);
      hz *= std::exp2(semitones / 12);
    }
    const double dt = hz / rate;  // the phase advance of one sample, in periods
    double v = 0;
    switch (l.wave) {
      case SoundLayer::Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case SoundLayer::Wave::Triangle:
        v = 4 * std::fabs(phase - 0.5) - 1;
        break;
      case SoundLayer::Wave::Saw:
        v = 2 * phase - 1 - PolyBlep(phase, dt);
        break;
      case SoundLayer::Wave::Square: {
        // Less its mean (2 duty − 1): a narrow pulse would otherwise push the mix off centre.
        v = (phase < l.duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
            PolyBlep(std::fmod(phase + 1 - l.duty, 1.0), dt) - (2.0 * l.duty - 1.0);
        break;
      }
      case SoundLayer::Wave::Noise:
        if (baseHz <= 0) {
          v = noise.Next();
        } else {
          v = from + (to - from) * phase;
        }
        break;
    }
    phase += dt;
    if (phase >= 1) {
      phase -= std::floor(phase);
      if (l.wave == SoundLayer::Wave::Noise) from = to, to = noise.Next();
    }
    if (l.filter != SoundLayer::Filter::None) {
      // A gliding cutoff is worked out anew every 16 samples (a third of a millisecond): smooth to
      // the ear, and the sounds are made in a fraction of the time.
      if (glide && i % 16 == 0)
        filter.Set(l.cutoff * std::pow(l.cutoffEnd / l.cutoff, t / noteSeconds), l.q, rate);
      v = filter.Run(v, l.filter);
    }
    out[start + i] += static_cast<float>(v * level * Envelope(l, static_cast<float>(t)));
  }
}

}  // namespace

float Envelope(const SoundLayer& l, float t) {
  if (t < 0) return 0;
  if (t < l.attack) return t / l.attack;
  t -= l.attack;
  if (t < l.hold) return 1;
  t -= l.hold;
  // The falls are quadratic: quick at first and gentle into silence, as a struck thing fades.
  if (t < l.decay) {
    const float u = 1 - t / l.decay;
    return l.sustain + (1 - l.sustain) * u * u;
  }
  t -= l.decay;
  if (t < l.release) {
    const float u = 1 - t / l.release;
    return l.sustain * u * u;
  }
  return 0;
}

std::vector<float> Render(const SoundRecipe& recipe, int sampleRate) {
  std::vector<float> out(static_cast<size_t>(std::ceil(recipe.Seconds() * sampleRate)) + 1, 0.0f);
  for (size_t li = 0; li < recipe.layers.size(); ++li) {
    const SoundLayer& l = recipe.layers[li];
    for (size_t n = 0; n < l.notes.size(); ++n) {
      const double at = l.delay + l.step * static_cast<double>(n);
      const size_t start = static_cast<size_t>(std::llround(at * sampleRate));
      AddNote(l, l.notes[n], recipe.gain * l.gain, start, sampleRate, XorShift(Hash(recipe.name, li, n)),
              out);
    }
  }
  return out;
}

}  // namespace sp::SoundSynth
