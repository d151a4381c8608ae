#pragma once
// The mixer: a fixed set of voices that play the bank's sounds at their own gain, pitch and pan,
// a looping music track beside them, summed in stereo under a master gain and a look-ahead peak
// limiter, so that however many sounds start together the output never passes kCeiling.
//
// Two threads meet here. The game thread only calls Submit, which puts a command in a lock-free
// ring; the thread that wants samples (the audio device's callback, or the game thread itself
// when the mix is rendered to a file) calls Render, which first takes the waiting commands. Render
// never allocates, locks or waits: everything it touches was made before it was handed over.
//
// The sounds' samples are borrowed: every clip and music track handed in a command must outlive
// the mixer. A command carries its clip, so a sound can be made after the mixer (on its first
// play): the ring hands its samples to the rendering thread complete.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/MusicTrack.h"
#include "platform/audio/SpscQueue.h"

namespace sp {

class Mixer {
 public:
  static constexpr int kVoices = 24;
  // Voices the music's notes play on, apart from the sounds' so a pile of sounds never cuts a note.
  static constexpr int kMusicVoices = 12;
  // The limiter holds the output at or below this level (about −1 dB of full scale).
  static constexpr float kCeiling = 0.89f;
  // Seconds the limiter looks ahead: it eases its gain down over this long before a peak, so a
  // pile of sounds is turned down smoothly instead of with a click.
  static constexpr float kLimiterLookAhead = 0.0015f;
  // Seconds the limiter takes to give back most (63%) of the level it took.
  static constexpr float kLimiterRelease = 0.12f;
  // Seconds a stopped voice takes to fade out (a cut would click); a voice taken for a new sound
  // fades out the same way.
  static constexpr float kStopFade = 0.006f;
  // The music's level under a sound that asks for room (the fanfares): −6 dB.
  static constexpr float kDuckGain = 0.5f;
  // Seconds the music takes to duck, to come back, and to fade in or out.
  static constexpr float kDuckTime = 0.08f;
  static constexpr float kMusicFade = 0.6f;

  // Samples of one sound: mono, `sampleRate` a second, borrowed for the mixer's lifetime and
  // never changed once handed over.
  struct Clip {
    const float* samples = nullptr;
    uint32_t length = 0;
    uint32_t sampleRate = 48000;
    bool ducksMusic = false;  // while it plays the music steps back by kDuckGain
  };

  struct Command {
    enum class Kind : uint8_t { Play, StopAll, MasterGain, Music, StopMusic };
    Kind kind = Kind::Play;
    Clip clip = {};                     // Play: the sound
    float gain = 1;                     // Play: the voice's level; MasterGain: the master level
    float pitch = 1;                    // Play: 2 plays an octave up and twice as fast
    float pan = 0;                      // Play: −1 left, 0 centre, 1 right
    float delay = 0;                    // Play: seconds from now
    const MusicTrack* track = nullptr;  // Music: fades to this track from its start
  };

  explicit Mixer(int outputRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Game thread. False when the ring is full (the command is dropped) or the clip has no samples.
  bool Submit(const Command& command);

  // The rendering thread: `frames` stereo frames (left, right, left, ...) into `out`.
  void Render(float* out, int frames);

  // The rendering thread (or any thread while nothing renders).
  int ActiveVoices() const;  // the sounds' voices, those fading out included
  float LimiterGain() const { return limiterOut_; }
  // The lowest gain the limiter has applied since the mixer was made (1: it never acted).
  float DeepestLimiterGain() const { return deepest_; }
  const MusicTrack* MusicPlaying() const { return track_; }
  int outputRate() const { return rate_; }

 private:
  struct Voice {
    const float* samples = nullptr;  // null: free
    uint32_t length = 0;
    double position = 0;        // in the clip's samples
    double step = 1;            // clip samples per output frame
    float left = 0, right = 0;  // gains
    int wait = 0;               // frames of silence before it starts
    int fade = 0;               // frames of fade left once stopped; 0 while playing
    bool ducks = false;

    // Adds `frames` frames into `out` (times `level`); frees itself at its end.
    void Mix(float* out, int frames, float level, int fadeFrames);
    // Frames until it ends.
    double Left() const { return wait + (length - position) / step; }
  };

  template <size_t N>
  static Voice* Pick(std::array<Voice, N>& voices);
  void Apply(const Command& c);
  void Start(const Command& c);
  void StartNotes(int frames);
  void Limit(float* out, int frames);

  int rate_;
  int fadeFrames_;
  SpscQueue<Command, 256> queue_;
  std::array<Voice, kVoices> voices_{};
  // Voices taken for a new sound while they still played: they fade out here.
  std::array<Voice, 8> fading_{};
  float master_ = 1;

  // The music: the track, where the loop is (output frames), its next note, its level and the
  // level it moves towards; an old track fades out on its own voices.
  const MusicTrack* track_ = nullptr;
  double loopFrame_ = 0;
  size_t nextNote_ = 0;
  float musicLevel_ = 0, musicTarget_ = 0;
  float duck_ = 1;
  float duckStep_, fadeStep_;
  std::array<Voice, kMusicVoices> music_{};
  std::vector<float> musicBlock_;  // one block of the music before its level

  // The limiter: a short delay line, the gain each frame needs, and the smoothed gain.
  int lookAhead_;
  float release_;
  std::vector<float> delayLine_;  // stereo frames
  std::vector<float> needed_;     // the gain each delayed frame needs
  size_t at_ = 0;                 // the oldest frame in both rings
  float held_ = 1;                // the least needed gain over the ring, with the release
  double sum_ = 0;                // of `smooth_`, for the moving average
  std::vector<float> smooth_;
  size_t smoothAt_ = 0;
  float limiterOut_ = 1, deepest_ = 1;
};

}  // namespace sp
