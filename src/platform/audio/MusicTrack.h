#pragma once
// A music track as the mixer plays it: a few instruments' samples and the notes that start them,
// looping. Made on the main thread when the track is first asked for, then never changed or
// moved for as long as the audio room runs, so the audio thread reads it without locks.
//
// Tracks are written as patterns (see MusicPatterns.h); the samples are made from the
// instruments' recipes, one clip per instrument at its own note, and each note of the patterns
// plays that clip at its pitch. A track is a few seconds of samples however long it runs.

#include <cstdint>
#include <vector>

namespace sp {

struct MusicTrack {
  struct Clip {
    std::vector<float> samples;  // mono, at `sampleRate`
    uint32_t sampleRate = 48000;
  };
  struct Note {
    double at = 0;      // seconds from the start of the loop
    uint16_t clip = 0;  // into `clips`
    float pitch = 1;    // 2 plays the clip an octave up
    float gain = 1;
    float pan = 0;  // −1 left, 1 right
  };

  std::vector<Clip> clips;
  std::vector<Note> notes;  // in order of `at`
  double loopSeconds = 1;   // the notes repeat after this long
  float gain = 1;           // the whole track's level
};

}  // namespace sp
