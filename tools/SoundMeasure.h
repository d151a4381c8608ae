#pragma once
// What a sound measures as a player would hear it: its peak, its loudness (ITU-R BS.1770's
// K-weighting, in LUFS) over the loudest 400 ms and the loudest 50 ms, and how much of that
// loudness a phone's small speaker loses (the same loudness through a 400 Hz high-pass).

#include <vector>

namespace sp::tool {

struct SoundMeasure {
  double peakDb = 0;        // dB of full scale
  double loudness = 0;      // LUFS, the loudest 400 ms (momentary loudness)
  double loudness50ms = 0;  // LUFS, the loudest 50 ms (a click's own moment)
  double phoneLossDb = 0;   // LU lost through a 400 Hz high-pass (second order), 400 ms window

  // Mono samples at 48 kHz.
  static SoundMeasure Of(const std::vector<float>& samples);
};

}  // namespace sp::tool
