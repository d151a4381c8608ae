#pragma once
// The game's sounds. Game code says what happened ("Join", "Wall", "Win") and how strongly, and
// this starts the sound of that name ("Audio/<name>", made from assets/Audio/Sounds.json) while
// the player has sound on (MasterData::ConfigClass::sound). What each sound is made of belongs to
// the content; when and how loud belongs to the game.

#include <string_view>

#include "platform/core/Vector.h"

namespace sp {

class SoundPlayer {
 public:
  // Every sound the game plays: each must have its recipe, or the game does not start.
  static constexpr std::string_view kSounds[] = {"Clear", "Click", "Coin", "Join", "Knock", "Launch",
                                                 "Lose",  "Match", "Pull", "Tick", "Wall",  "Win"};

  // Starts the sound `name` at `pitch` (2 is an octave up), `gain` (1 as authored) and `pan` (−1
  // left, 1 right), unless the player has switched sound off.
  static void Play(std::string_view name, float pitch = 1, float gain = 1, float pan = 0);
  // Fades out every sound playing (the player switched sound off).
  static void StopAll();

  // The pitch of step `step` (from 0) up a major pentatonic scale: notes that never clash however
  // many of them ring together. Climbs two octaves, then stays.
  static float ScaleStep(int step);
  // Where a point of the arena sounds from: −0.6 at its left wall, 0.6 at its right (a gentle
  // spread: the whole scene is in front of the player).
  static float PanAt(Vector3 world);
};

}  // namespace sp
