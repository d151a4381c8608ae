#pragma once
// The game's sounds and music. Game code says what happened ("Join", "Wall", "Win") and how
// strongly, and this starts the sound of that name ("Audio/<name>", made from
// assets/Audio/Sounds.json) while the player has sound on (MasterData::ConfigClass::sound); the
// music follows the stage on show while the player has music on (MasterData::ConfigClass::music).
// What each sound is made of belongs to the content; when and how loud belongs to the game.

#include <string_view>

#include "platform/core/Vector.h"

namespace sp {

class SoundPlayer {
 public:
  // Every sound the game plays: each must have its recipe, or the game does not start.
  static constexpr std::string_view kSounds[] = {"Clear", "Click", "Coin", "Join", "Knock", "Launch",
                                                 "Lose",  "Match", "Pull", "Tick", "Wall",  "Win"};
  // Stages a music track serves: one theme each.
  static constexpr int kStagesPerTheme = 10;
  // Seconds between the notes of a run: sounds of one kind that come together (five allies met
  // in one frame) play one after another, rising, instead of as one cluster.
  static constexpr float kRunSpacing = 0.06f;
  // The most notes a run holds; more of them at once ring as the run's last.
  static constexpr int kRunLength = 5;

  // Starts the sound `name` at `pitch` (2 is an octave up), `gain` (1 as authored) and `pan` (−1
  // left, 1 right), unless the player has switched sound off.
  static void Play(std::string_view name, float pitch = 1, float gain = 1, float pan = 0);
  // A step of a run in the key (ScaleStep): a sound that comes while another of its name still
  // waits to start, or started less than kRunSpacing ago, starts kRunSpacing after that one, and
  // at least a step above it.
  static void PlayStep(std::string_view name, int step, float gain = 1, float pan = 0);
  // Fades out every sound playing (the player switched sound off).
  static void StopAll();

  // The stage template `stageNumber` is on show: its theme's track plays (1–10 the first, 11–20
  // the second, …) while music is on.
  static void StageMusic(int stageNumber);
  // The player switched music on or off (MasterData::ConfigClass::music holds the new state).
  static void MusicSwitched();

  // The pitch of step `step` (from 0) of the key's run: C, D, G, A, C, … (the major pentatonic
  // without its third and sixth degrees' neighbours a fourth or fifth away), so a join's leap up
  // a fifth and a coin's two notes a fourth apart stay in C major pentatonic on every step, and
  // never a semitone from another's notes or from the fanfares' C, E and G. Climbs two octaves,
  // then stays.
  static float ScaleStep(int step);
  // Where a point of the arena sounds from: −0.6 at its left wall, 0.6 at its right (a gentle
  // spread: the whole scene is in front of the player).
  static float PanAt(Vector3 world);
};

}  // namespace sp
