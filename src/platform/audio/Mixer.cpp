#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace sp {

// A free voice of `voices`, else the one nearest its end: its tail is the quietest thing playing.
template <size_t N>
Mixer::Voice* Mixer::Pick(std::array<Voice, N>& voices) {
  Mixer::Voice* pick = nullptr;
  for (Mixer::Voice& v : voices) {
    if (!v.samples) return &v;
    if (!pick || v.Left() < pick->Left()) pick = &v;
  }
  return pick;
}

Mixer::Mixer(int outputRate)
    : rate_(outputRate > 0 ? outputRate : 48000),
      fadeFrames_(std::max(1, static_cast<int>(kStopFade * rate_))),
      duckStep_((1 - kDuckGain) / (kDuckTime * static_cast<float>(rate_))),
      fadeStep_(1 / (kMusicFade * static_cast<float>(rate_))),
      lookAhead_(std::max(1, static_cast<int>(std::lround(kLimiterLookAhead * rate_)))),
      release_(1 - std::exp(-1.0f / (kLimiterRelease * static_cast<float>(rate_)))) {
  delayLine_.assign(static_cast<size_t>(lookAhead_) * 2, 0.0f);
  needed_.assign(static_cast<size_t>(lookAhead_) + 1, 1.0f);
  smooth_.assign(static_cast<size_t>(lookAhead_) + 1, 1.0f);
  sum_ = static_cast<double>(smooth_.size());
  musicBlock_.assign(2 * 4096, 0.0f);
}

bool Mixer::Submit(const Command& command) {
  if (command.kind == Command::Kind::Play && (!command.clip.samples || command.clip.length == 0))
    return false;
  if (command.kind == Command::Kind::Music && !command.track) return false;
  return queue_.Push(command);
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.samples != nullptr;
  for (const Voice& v : fading_) n += v.samples != nullptr;
  return n;
}

void Mixer::Apply(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Play:
      Start(c);
      break;
    case Command::Kind::StopAll:
      for (Voice& v : voices_)
        if (v.samples && v.fade == 0) v.fade = fadeFrames_;
      break;
    case Command::Kind::MasterGain:
      master_ = std::clamp(c.gain, 0.0f, 4.0f);
      break;
    case Command::Kind::Music:
      musicTarget_ = 1;
      if (c.track == track_) break;
      // A new track comes in from silence at its start; the old one's notes fade as they ring.
      for (Voice& v : music_)
        if (v.samples && v.fade == 0) v.fade = fadeFrames_;
      track_ = c.track;
      loopFrame_ = 0;
      nextNote_ = 0;
      musicLevel_ = 0;
      break;
    case Command::Kind::StopMusic:
      musicTarget_ = 0;
      break;
  }
}

void Mixer::Start(const Command& c) {
  const Clip& clip = c.clip;
  Voice* voice = Pick(voices_);
  if (voice->samples) {
    // Taken while it still plays: it fades out beside the new sound rather than stop dead.
    Voice* out = Pick(fading_);
    *out = *voice;
    if (out->fade == 0) out->fade = fadeFrames_;
  }
  const float pitch = std::clamp(c.pitch, 0.25f, 4.0f);
  const float pan = std::clamp(c.pan, -1.0f, 1.0f);
  const float gain = std::clamp(c.gain, 0.0f, 4.0f);
  // Constant power: a sound keeps its loudness as it moves across (the centre is −3 dB a side).
  const float angle = (pan + 1) * 0.25f * 3.14159265f;
  *voice = Voice{};
  voice->samples = clip.samples;
  voice->length = clip.length;
  voice->step = static_cast<double>(pitch) * clip.sampleRate / rate_;
  voice->left = gain * std::cos(angle);
  voice->right = gain * std::sin(angle);
  voice->wait = static_cast<int>(std::lround(std::clamp(c.delay, 0.0f, 2.0f) * static_cast<float>(rate_)));
  voice->ducks = clip.ducksMusic;
}

void Mixer::Voice::Mix(float* out, int frames, float level, int fadeFrames) {
  const double end = static_cast<double>(length) - 1;  // the last sample a read may start at
  int i = 0;
  if (wait > 0) {
    const int skip = std::min(wait, frames);
    wait -= skip;
    i = skip;
  }
  const float l = left * level, r = right * level;
  for (; i < frames; ++i) {
    if (position >= end) {
      samples = nullptr;
      return;
    }
    const size_t at = static_cast<size_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(at));
    float x = samples[at] + (samples[at + 1] - samples[at]) * frac;  // linear: little energy up high
    if (fade > 0) x *= static_cast<float>(fade) / static_cast<float>(fadeFrames);
    out[2 * i] += x * l;
    out[2 * i + 1] += x * r;
    position += step;
    if (fade > 0 && --fade == 0) {
      samples = nullptr;  // faded out
      return;
    }
  }
}

// Starts the notes of the music that fall within the next `frames`, each at its own frame.
void Mixer::StartNotes(int frames) {
  const MusicTrack& t = *track_;
  const double loop = std::max(1.0, t.loopSeconds * rate_);
  double pos = loopFrame_;
  for (int done = 0; done < frames;) {
    double end = pos + (frames - done);
    const bool wraps = end >= loop;
    if (wraps) end = loop;
    for (; nextNote_ < t.notes.size(); ++nextNote_) {
      const MusicTrack::Note& n = t.notes[nextNote_];
      const double at = n.at * rate_;
      if (at >= end) break;
      const MusicTrack::Clip& clip = t.clips[n.clip];
      if (clip.samples.size() < 2) continue;
      Voice* v = Pick(music_);
      const float angle = (std::clamp(n.pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
      *v = Voice{};
      v->samples = clip.samples.data();
      v->length = static_cast<uint32_t>(clip.samples.size());
      v->step = static_cast<double>(n.pitch) * clip.sampleRate / rate_;
      v->left = n.gain * t.gain * std::cos(angle);
      v->right = n.gain * t.gain * std::sin(angle);
      v->wait = done + std::max(0, static_cast<int>(at - pos));
    }
    if (wraps) {
      const int used = static_cast<int>(std::ceil(loop - pos));
      done += used;
      pos = pos + used - loop;
      nextNote_ = 0;
    } else {
      done = frames;
      pos = end;
    }
  }
  loopFrame_ = pos;
}

void Mixer::Render(float* out, int frames) {
  for (Command c; queue_.Pop(c);) Apply(c);
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);

  bool ducking = false;
  for (Voice& v : voices_) {
    if (!v.samples) continue;
    ducking |= v.ducks && v.wait < frames;
    v.Mix(out, frames, 1, fadeFrames_);
  }
  for (Voice& v : fading_)
    if (v.samples) v.Mix(out, frames, 1, fadeFrames_);

  // The music, in blocks no longer than its own buffer, under its fade and the sounds' ducking.
  for (int doneFrames = 0; doneFrames < frames;) {
    const int n = std::min(frames - doneFrames, static_cast<int>(musicBlock_.size() / 2));
    bool any = false;
    if (track_) StartNotes(n);
    std::fill(musicBlock_.begin(), musicBlock_.begin() + 2 * n, 0.0f);
    for (Voice& v : music_)
      if (v.samples) v.Mix(musicBlock_.data(), n, 1, fadeFrames_), any = true;
    float* o = out + 2 * static_cast<size_t>(doneFrames);
    const float duckTo = ducking ? kDuckGain : 1.0f;
    for (int i = 0; i < n; ++i) {
      duck_ = duck_ > duckTo ? std::max(duckTo, duck_ - duckStep_) : std::min(duckTo, duck_ + duckStep_);
      musicLevel_ = musicLevel_ > musicTarget_ ? std::max(musicTarget_, musicLevel_ - fadeStep_)
                                               : std::min(musicTarget_, musicLevel_ + fadeStep_);
      if (!any) continue;
      const float g = duck_ * musicLevel_;
      o[2 * i] += musicBlock_[2 * i] * g;
      o[2 * i + 1] += musicBlock_[2 * i + 1] * g;
    }
    if (musicTarget_ == 0 && musicLevel_ == 0 && track_) {
      // Faded out: the track stops, and starts again from its top when it is next asked for.
      track_ = nullptr;
      for (Voice& v : music_) v.samples = nullptr;
    }
    doneFrames += n;
  }

  for (int i = 0; i < frames; ++i) {
    out[2 * i] *= master_;
    out[2 * i + 1] *= master_;
  }
  Limit(out, frames);
}

// The limiter: each frame is heard lookAhead_ frames late. The gain that frame needs is known as
// soon as it comes in; the gain applied is the least needed over the frames still in the delay
// (so it is down before a peak arrives), given back slowly after it, and averaged over the
// look-ahead, which turns each step down into a ramp that still reaches the peak's own gain in
// time.
void Mixer::Limit(float* out, int frames) {
  const size_t ring = smooth_.size();  // lookAhead_ + 1
  for (int i = 0; i < frames; ++i) {
    float& l = out[2 * i];
    float& r = out[2 * i + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    needed_[smoothAt_] = peak > kCeiling ? kCeiling / peak : 1.0f;
    float least = 1;
    for (float g : needed_) least = std::min(least, g);
    held_ = least < held_ ? least : held_ + (least - held_) * release_;
    sum_ += static_cast<double>(held_) - smooth_[smoothAt_];
    smooth_[smoothAt_] = held_;
    smoothAt_ = (smoothAt_ + 1) % ring;
    const float gain = std::min(1.0f, static_cast<float>(sum_ / static_cast<double>(ring)));
    limiterOut_ = gain;
    deepest_ = std::min(deepest_, gain);

    // Out goes the frame lookAhead_ frames old; in goes this one.
    const float inL = l, inR = r;
    float* slot = &delayLine_[2 * at_];
    // The clamp only catches the rounding of the average.
    l = std::clamp(slot[0] * gain, -kCeiling, kCeiling);
    r = std::clamp(slot[1] * gain, -kCeiling, kCeiling);
    slot[0] = inL;
    slot[1] = inR;
    at_ = (at_ + 1) % static_cast<size_t>(lookAhead_);
  }
}

}  // namespace sp
