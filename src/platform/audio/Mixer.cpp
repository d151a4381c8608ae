#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace sp {

Mixer::Mixer(std::vector<Clip> clips, int outputRate)
    : clips_(std::move(clips)),
      rate_(outputRate > 0 ? outputRate : 48000),
      fadeFrames_(std::max(1, static_cast<int>(kStopFade * rate_))),
      release_(1 - std::exp(-1.0f / (kLimiterRelease * rate_))) {}

bool Mixer::Submit(const Command& command) {
  if (command.kind == Command::Kind::Play && command.clip >= clips_.size()) return false;
  return queue_.Push(command);
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.clip != nullptr;
  return n;
}

void Mixer::Apply(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Play:
      Start(c);
      break;
    case Command::Kind::StopAll:
      for (Voice& v : voices_)
        if (v.clip && v.fade == 0) v.fade = fadeFrames_;
      break;
    case Command::Kind::MasterGain:
      master_ = std::clamp(c.gain, 0.0f, 4.0f);
      break;
  }
}

void Mixer::Start(const Command& c) {
  const Clip& clip = clips_[c.clip];
  if (!clip.samples || clip.length == 0) return;
  // A free voice, else the one nearest its end: its tail is the quietest thing playing.
  Voice* voice = nullptr;
  double leastLeft = 0;
  for (Voice& v : voices_) {
    if (!v.clip) {
      voice = &v;
      break;
    }
    const double left = (v.clip->length - v.position) / v.step;
    if (!voice || left < leastLeft) voice = &v, leastLeft = left;
  }
  const float pitch = std::clamp(c.pitch, 0.25f, 4.0f);
  const float pan = std::clamp(c.pan, -1.0f, 1.0f);
  const float gain = std::clamp(c.gain, 0.0f, 4.0f);
  // Constant power: a sound keeps its loudness as it moves across (the centre is −3 dB a side).
  const float angle = (pan + 1) * 0.25f * 3.14159265f;
  voice->clip = &clip;
  voice->position = 0;
  voice->step = static_cast<double>(pitch) * clip.sampleRate / rate_;
  voice->left = gain * std::cos(angle);
  voice->right = gain * std::sin(angle);
  voice->fade = 0;
}

void Mixer::Render(float* out, int frames) {
  for (Command c; queue_.Pop(c);) Apply(c);
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);

  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const float* s = v.clip->samples;
    const double end = v.clip->length - 1;  // the last sample a read may start at
    for (int i = 0; i < frames; ++i) {
      if (v.position >= end) {
        v.clip = nullptr;
        break;
      }
      const size_t at = static_cast<size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(at));
      float x = s[at] + (s[at + 1] - s[at]) * frac;  // linear: the sounds have little energy up high
      if (v.fade > 0) x *= static_cast<float>(v.fade) / static_cast<float>(fadeFrames_);
      out[2 * i] += x * v.left;
      out[2 * i + 1] += x * v.right;
      v.position += v.step;
      if (v.fade > 0 && --v.fade == 0) {
        v.clip = nullptr;  // faded out
        break;
      }
    }
  }

  // The limiter: its gain drops at once to what keeps the loudest side at the ceiling, and
  // climbs back slowly, so sounds piled up duck together instead of clipping.
  for (int i = 0; i < frames; ++i) {
    float& l = out[2 * i];
    float& r = out[2 * i + 1];
    l *= master_;
    r *= master_;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
    if (wanted < limiter_) {
      limiter_ = wanted;
    } else {
      limiter_ += (wanted - limiter_) * release_;
    }
    // The clamp only catches the rounding of the division above.
    l = std::clamp(l * limiter_, -kCeiling, kCeiling);
    r = std::clamp(r * limiter_, -kCeiling, kCeiling);
  }
}

}  // namespace sp
