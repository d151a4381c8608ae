#pragma once
// The audio room's front: the game says which sound to start, and the room makes the sounds,
// mixes them and sends the mix to the system's output, to a WAV file (--audio-out), or both. It
// also keeps its own record of every sound it starts (--audio-log), one line a sound:
//   <frame> <path> gain=<g> pitch=<p> pan=<x>       e.g.  "212 Audio/Join gain=1.000 pitch=1.122 pan=0.000"
// (the frame as Time::FrameCount counts it; three decimals, a point whatever the culture), with
// " delay=<s>" after it for a sound asked to start later. Music plays beside the sounds from
// "Audio/Music" (MusicPatterns.h) and is not recorded. The engine log never hears of sounds.
//
// Main thread only; the output's own thread only ever runs the mixer. Before Start, and after
// Stop, every call does nothing, so code that plays sounds runs the same in tests without audio.
//
// Index of this room:
//   Audio.*           this front: start a sound, the mute switch, the --audio-out and --audio-log files
//   SoundRecipe.*     how a sound is made, read from the sounds file
//   SoundSynth.*      a recipe turned into samples
//   SoundBank.*       every sound of the game: the recipes read at start, each made on its first play
//   Mixer.*           the voices that play the bank's sounds
//   AudioDevice.*, AudioDevice_web.cpp, SdlAudioOutput.*  the system's sound output
//   SpscQueue.h       the lock-free ring from the game thread to the audio thread
//   WavFile.*         16-bit WAV files of a run's mix
//   XorShift.h        the audio's own random numbers (noise, the impacts' variation)

#include <string>
#include <string_view>

namespace sp {

class SoundBank;

namespace Audio {

struct Settings {
  bool device = true;  // try the system's output (none is no error)
  bool muted = false;  // --mute: nothing plays in this run, music neither
  // Seeds the audio's own random source (the small variations of repeated impacts), so a run of
  // one seed and one input renders the same mix every time, whatever else draws random numbers.
  unsigned seed = 0;
};

// Opens the files asked for on the command line, before anything starts, so that a path that
// cannot be written is a bad argument: `mixFile` receives the whole run's mix as 48 kHz 16-bit
// stereo WAV, `recordFile` the record of started sounds. Empty paths are not opened. False with a
// one-line `error`.
bool OpenFiles(const std::string& mixFile, const std::string& recordFile, std::string& error);

// Reads the sounds' recipes from "Audio/Sounds" and the music's patterns from "Audio/Music" (a
// broken recipe or pattern, or a sound Require'd that is not there, raises its ContentError),
// opens the output when asked, and joins the frame loop: at the end of each frame the frame's
// share of the mix goes to the WAV file, and a press of the pointer resumes an output that waits
// for one (browsers: before the first touch, and after an interruption). No samples are made
// here: a sound's are made on its first play and a track's on its first play, and only when a
// mixer will play them (the output, or the WAV file), so a muted run, or one headless without
// --audio-out, makes none. While the output plays, the sounds not played yet are made one a frame
// after the first frame, so that a first play rarely makes its own. A sound whose samples would
// pass full scale is a content fault of the run when it is made (written once, counted; it plays
// nothing).
void Start(const Settings& settings);
// Declares a sound the game plays, by its path ("Audio/Join"): Start then refuses recipes that
// lack it, with a ContentError naming it, as a scene that names a missing template is refused.
// Safe at static initialisation (the game declares its sounds there); true, for an initialiser.
bool Require(std::string_view path);

// Closes the output, completes and closes the files, and frees the sounds.
void Stop();
bool Started();

// Starts the sound at `path` ("Audio/Join"): `gain` 0 to 4, `pitch` 0.25 to 4 (2 is an octave up),
// `pan` −1 (left) to 1 (right), `delay` seconds from now (0 to 2). A sound whose recipe varies is
// moved at random within its range. Nothing happens while muted or silenced, or when the same
// sound starts less than its cooldown from another start of it. A path that names no sound is a
// content fault: logged as an error, once a path.
void Play(std::string_view path, float gain = 1, float pitch = 1, float pan = 0, float delay = 0);
// Fades out every sound that is playing (not the music).
void StopAll();

// Plays music track `index` of "Audio/Music" (taken modulo the number of tracks), looping; a
// different track fades in from its start in place of the one playing, the same one plays on.
// Nothing happens while muted or silenced. The track's samples are made on its first play.
void PlayMusic(int index);
// Fades the music out.
void StopMusic();
// The track playing (as asked for last), or −1: none, stopped, muted.
int PlayingMusic();
int MusicTracks();
// The level of the whole mix (1 as the sounds are made, 0 silent, up to 4), before the limiter.
void SetMasterGain(float gain);
// Whether a sound exists at `path` (false before Start).
bool Has(std::string_view path);

// --mute: sound off for the run, whatever the player's setting.
void SetMuted(bool muted);
bool Muted();
// While any silence is held nothing starts: a simulation run beside the game (the stage solver's
// sandbox) plays launches of its own that must not be heard. Nests.
void PushSilence();
void PopSilence();
// Whether a silence is held now (what happens in a simulation is not the game's own).
bool Silenced();

// The sounds read at Start (null before); a sound's samples are there once it has played.
const SoundBank* Bank();

// The lowest gain the limiter has applied to the mix rendered for the file (--audio-out) since
// Start: 1 when it never had to act. (For tests and measurements.)
float DeepestLimiterGain();

}  // namespace Audio
}  // namespace sp
