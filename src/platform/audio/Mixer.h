#pragma once
// The mixer: a fixed set of voices that play the bank's sounds at their own gain, pitch and pan,
// summed in stereo under a master gain and a peak limiter, so that however many sounds start
// together the output never passes kCeiling.
//
// Two threads meet here. The game thread only calls Submit, which puts a command in a lock-free
// ring; the thread that wants samples (the audio device's callback, or the game thread itself
// when the mix is rendered to a file) calls Render, which first takes the waiting commands. Render
// never allocates, locks or waits: everything it touches was made before the first call.
//
// The sounds' samples are borrowed: the clips given to the constructor must outlive the mixer.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/SpscQueue.h"

namespace sp {

class Mixer {
 public:
  static constexpr int kVoices = 24;
  // The limiter holds the output at or below this level (about −1 dB of full scale).
  static constexpr float kCeiling = 0.89f;
  // Seconds the limiter takes to give back most (63%) of the level it took.
  static constexpr float kLimiterRelease = 0.12f;
  // Seconds a stopped voice takes to fade out (a cut would click).
  static constexpr float kStopFade = 0.006f;

  // Samples of one sound: mono, `sampleRate` a second, borrowed for the mixer's lifetime.
  struct Clip {
    const float* samples = nullptr;
    uint32_t length = 0;
    uint32_t sampleRate = 48000;
  };

  struct Command {
    enum class Kind : uint8_t { Play, StopAll, MasterGain };
    Kind kind = Kind::Play;
    uint16_t clip = 0;  // Play: the index into the clips
    float gain = 1;     // Play: the voice's level; MasterGain: the master level
    float pitch = 1;    // Play: 2 plays an octave up and twice as fast
    float pan = 0;      // Play: −1 left, 0 centre, 1 right
  };

  Mixer(std::vector<Clip> clips, int outputRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Game thread. False when the ring is full (the command is dropped) or the clip is unknown.
  bool Submit(const Command& command);

  // The rendering thread: `frames` stereo frames (left, right, left, ...) into `out`.
  void Render(float* out, int frames);

  // The rendering thread (or any thread while nothing renders).
  int ActiveVoices() const;
  float LimiterGain() const { return limiter_; }
  int outputRate() const { return rate_; }

 private:
  struct Voice {
    const Clip* clip = nullptr;  // null: free
    double position = 0;         // in the clip's samples
    double step = 1;             // clip samples per output frame
    float left = 0, right = 0;   // gains
    int fade = 0;                // frames of fade left once stopped; 0 while playing
  };

  void Apply(const Command& c);
  void Start(const Command& c);

  std::vector<Clip> clips_;
  int rate_;
  int fadeFrames_;
  float release_;  // the limiter's per-frame recovery
  SpscQueue<Command, 256> queue_;
  std::array<Voice, kVoices> voices_{};
  float master_ = 1;
  float limiter_ = 1;  // the limiter's gain now
};

}  // namespace sp
