#include "services/SoundPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/MasterData.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"

namespace sp {

namespace {
constexpr float kArenaHalfWidth = 6;  // the walls of Prop/Arena stand at x = ±6
constexpr float kPanSpread = 0.6f;

// The game cannot start with recipes that lack one of these.
[[maybe_unused]] const bool kSoundsRequired = [] {
  for (std::string_view name : SoundPlayer::kSounds) Audio::Require("Audio/" + std::string(name));
  return true;
}();
constexpr int kTopStep = 8;

// The track the stage on show asks for.
int gTheme = 0;

// The last note of each kind of run: when it starts (unscaled seconds) and on which step.
struct Run {
  std::string name;
  double at = -1e9;
  int step = 0;
};
std::array<Run, 4> gRuns;

Run& RunOf(std::string_view name) {
  for (Run& r : gRuns)
    if (r.name == name) return r;
  for (Run& r : gRuns)
    if (r.name.empty()) return r = Run{std::string(name)};
  return gRuns.back();
}

}  // namespace

void SoundPlayer::Play(std::string_view name, float pitch, float gain, float pan) {
  if (!MasterData::ConfigClass::sound) return;
  // Put together in place: a sound started in an aiming frame allocates nothing.
  constexpr std::string_view kPrefix = "Audio/";
  std::array<char, 64> path;
  if (name.size() > path.size() - kPrefix.size()) return;  // longer than any sound's name may be
  std::copy(kPrefix.begin(), kPrefix.end(), path.begin());
  std::copy(name.begin(), name.end(), path.begin() + kPrefix.size());
  Audio::Play(std::string_view(path.data(), kPrefix.size() + name.size()), gain, pitch, pan);
}

void SoundPlayer::PlayStep(std::string_view name, int step, float gain, float pan) {
  // A simulation's runs (the solver's sandbox) are not the game's, and its clock is its own.
  if (!MasterData::ConfigClass::sound || Audio::Silenced()) return;
  Run& run = RunOf(name);
  const double now = Time::UnscaledTime();
  double at = now;
  // No run reaches further ahead than its length: a later note is from a clock since reset.
  if (run.at - now > kRunSpacing * kRunLength) run.at = -1e9;
  if (now < run.at + kRunSpacing) {
    // Behind a note of the same run: spaced after it, and higher.
    if (run.at - now >= kRunSpacing * (kRunLength - 1)) return;  // a full run: this one rings in it
    at = run.at + kRunSpacing;
    step = std::max(step, run.step + 1);
  }
  step = std::min(step, kTopStep);
  run.at = at;
  run.step = step;
  constexpr std::string_view kPrefix = "Audio/";
  std::array<char, 64> path;
  if (name.size() > path.size() - kPrefix.size()) return;
  std::copy(kPrefix.begin(), kPrefix.end(), path.begin());
  std::copy(name.begin(), name.end(), path.begin() + kPrefix.size());
  Audio::Play(std::string_view(path.data(), kPrefix.size() + name.size()), gain, ScaleStep(step), pan,
              static_cast<float>(at - now));
}

void SoundPlayer::StopAll() { Audio::StopAll(); }

void SoundPlayer::StageMusic(int stageNumber) {
  if (Audio::Silenced()) return;  // a simulation's stage is not the one on show
  gTheme = std::max(0, stageNumber - 1) / kStagesPerTheme;
  if (MasterData::ConfigClass::music) Audio::PlayMusic(gTheme);
}

void SoundPlayer::MusicSwitched() {
  if (MasterData::ConfigClass::music)
    Audio::PlayMusic(gTheme);
  else
    Audio::StopMusic();
}

float SoundPlayer::ScaleStep(int step) {
  // C D G A, an octave up, and again: each note's fifth and fourth above stay in C D E G A.
  static constexpr int kSemitones[] = {0, 2, 7, 9, 12, 14, 19, 21, 24};
  static_assert(std::size(kSemitones) == kTopStep + 1);
  return std::exp2(static_cast<float>(kSemitones[std::clamp(step, 0, kTopStep)]) / 12.0f);
}

float SoundPlayer::PanAt(Vector3 world) {
  return std::clamp(world.x / kArenaHalfWidth, -1.0f, 1.0f) * kPanSpread;
}

}  // namespace sp
