#include "SoundMeasure.h"

#include <algorithm>
#include <cmath>

namespace sp::tool {

namespace {

constexpr int kRate = 48000;

struct Biquad {
  double b0, b1, b2, a1, a2;
  std::vector<double> Run(const std::vector<double>& x) const {
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      const double v = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x[i], y2 = y1, y1 = v;
      y[i] = v;
    }
    return y;
  }
};

// BS.1770's two stages at 48 kHz: the head's high shelf and the low cut.
constexpr Biquad kShelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                        0.73248077421585};
constexpr Biquad kLowCut{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};

Biquad HighPass(double hz) {
  const double k = std::tan(3.141592653589793 * hz / kRate), q = 0.7071067811865476;
  const double norm = 1 / (1 + k / q + k * k);
  return {norm, -2 * norm, norm, 2 * (k * k - 1) * norm, (1 - k / q + k * k) * norm};
}

// The loudest mean square over `window` samples of K-weighted `x`, as LUFS (silence padded
// around the sound, so a short sound counts over the whole window).
double Loudest(const std::vector<double>& x, size_t window) {
  std::vector<double> padded(x);
  padded.resize(x.size() + window, 0.0);
  const std::vector<double> k = kLowCut.Run(kShelf.Run(padded));
  double sum = 0, best = 0;
  for (size_t i = 0; i < k.size(); ++i) {
    sum += k[i] * k[i];
    if (i >= window) sum -= k[i - window] * k[i - window];
    best = std::max(best, sum);
  }
  return -0.691 + 10 * std::log10(std::max(best / static_cast<double>(window), 1e-12));
}

}  // namespace

SoundMeasure SoundMeasure::Of(const std::vector<float>& samples) {
  std::vector<double> x(samples.begin(), samples.end());
  SoundMeasure m;
  double peak = 0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  m.peakDb = 20 * std::log10(std::max(peak, 1e-9));
  m.loudness = Loudest(x, kRate * 4 / 10);
  m.loudness50ms = Loudest(x, kRate / 20);
  m.phoneLossDb = m.loudness - Loudest(HighPass(400).Run(x), kRate * 4 / 10);
  return m;
}

}  // namespace sp::tool
