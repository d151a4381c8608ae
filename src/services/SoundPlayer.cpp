#include "services/SoundPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/MasterData.h"
#include "platform/audio/Audio.h"

namespace sp {

namespace {
constexpr float kArenaHalfWidth = 6;  // the walls of Prop/Arena stand at x = ±6
constexpr float kPanSpread = 0.6f;

// The game cannot start with recipes that lack one of these.
[[maybe_unused]] const bool kSoundsRequired = [] {
  for (std::string_view name : SoundPlayer::kSounds) Audio::Require("Audio/" + std::string(name));
  return true;
}();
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

void SoundPlayer::StopAll() { Audio::StopAll(); }

float SoundPlayer::ScaleStep(int step) {
  static constexpr int kSemitones[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
  constexpr int kLast = static_cast<int>(std::size(kSemitones)) - 1;
  return std::exp2(static_cast<float>(kSemitones[std::clamp(step, 0, kLast)]) / 12.0f);
}

float SoundPlayer::PanAt(Vector3 world) {
  return std::clamp(world.x / kArenaHalfWidth, -1.0f, 1.0f) * kPanSpread;
}

}  // namespace sp
