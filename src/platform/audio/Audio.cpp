#include "platform/audio/Audio.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicPatterns.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/XorShift.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/RunFaults.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameLoop.h"

namespace sp::Audio {

namespace {

constexpr int kFileRate = SoundBank::kSampleRate;
constexpr int kMaxBlockFrames = kFileRate;  // a frame of at most a second

struct State {
  SoundBank bank;
  MusicPatterns music;
  std::vector<std::unique_ptr<MusicTrack>> tracks;  // made on first play, kept to the end
  int playingMusic = -1;
  XorShift variation;              // the impacts' small changes of pitch and gain, seeded by the game's seed
  std::vector<double> lastStart;   // unscaled seconds, a sound each
  std::unique_ptr<Mixer> live;     // pulled by the output's thread
  std::unique_ptr<Mixer> offline;  // rendered by the frame loop into the WAV file
  std::vector<float> block;        // the offline mixer's frame of samples
  double owedFrames = 0;           // of the WAV file, carried from frame to frame
  int hook = 0;
  std::set<std::string, std::less<>> missing;  // paths already reported
  int framesEnded = 0;
  int nextToMake = 0;  // the output's sounds made ahead of their first play, in bank order
};

// The sounds the game plays, in name order; filled at static initialisation.
std::set<std::string, std::less<>>& Required() {
  static std::set<std::string, std::less<>> paths;
  return paths;
}

std::unique_ptr<State> gState;
WavFile gMix;
std::string gMixPath;
std::FILE* gRecord = nullptr;
std::string gRecordPath;
bool gMuted = false;
int gSilence = 0;

// Locale-free "-1.250".
void AppendFixed3(std::string& out, float v) {
  long t = std::lround(static_cast<double>(v) * 1000);
  if (t < 0) out += '-', t = -t;
  out += std::to_string(t / 1000);
  out += '.';
  const long frac = t % 1000;
  out += static_cast<char>('0' + frac / 100);
  out += static_cast<char>('0' + frac / 10 % 10);
  out += static_cast<char>('0' + frac % 10);
}

// A full disk or a lost device: the file stops where it is, the run says so once and its exit
// code tells. Closing first means the failed file is never written again.
void MixFailed(int why) {
  gMix.Close();
  RunFaults::Output("slingparty: cannot write the audio file '" + gMixPath + "': " + std::strerror(why) +
                    "; the audio file stops here");
}

void RecordFailed(int why) {
  std::fclose(gRecord);
  gRecord = nullptr;
  RunFaults::Output("slingparty: cannot write the audio record '" + gRecordPath + "': " + std::strerror(why) +
                    "; the record stops at frame " + std::to_string(Time::FrameCount()));
}

void PullLive(void* user, float* out, int frames) {
  static_cast<std::unique_ptr<Mixer>*>(user)->get()->Render(out, frames);
}

// The samples of sound `id`, made on its first call: false for a sound that cannot be made (its
// samples would pass full scale), the fault written once and counted at every call.
bool ClipOf(State& s, int id, Mixer::Clip& clip) {
  try {
    const SoundBank::Sound& sound = s.bank.Make(id);
    clip = {sound.samples.data(), static_cast<uint32_t>(sound.samples.size()), SoundBank::kSampleRate,
            sound.ducksMusic};
    return true;
  } catch (const ContentError& e) {
    RunFaults::Content(e.what());
    return false;
  }
}

// End of a frame: a press resumes a waiting output; the frame's share of the mix goes to
// the file. The share follows the frame's own length, so the file runs with the game's clock.
void EndOfFrame() {
  State& s = *gState;
  // A press wakes an output that waits for one: before the first touch, and again after the
  // browser held it (an interruption such as a call, on iOS).
  if (Input::GetPointerDown() && AudioDevice::IsOpen() && !AudioDevice::Pulling()) AudioDevice::Resume();
  // While the output plays, one sound not yet made is made at the end of each frame after the
  // first (a few milliseconds at most, in the quiet frames of the title screen): a fanfare's first
  // play then finds its samples ready instead of making them in the frame it is heard.
  ++s.framesEnded;
  if (s.live && AudioDevice::Pulling() && !gMuted && s.framesEnded > 1) {
    while (s.nextToMake < s.bank.size() && s.bank.Made(s.nextToMake)) ++s.nextToMake;
    Mixer::Clip unused;
    if (s.nextToMake < s.bank.size()) ClipOf(s, s.nextToMake++, unused);
  }
  if (!s.offline) return;
  s.owedFrames += static_cast<double>(Time::UnscaledDeltaTime()) * kFileRate;
  int frames = static_cast<int>(std::floor(s.owedFrames));
  frames = std::min(frames, kMaxBlockFrames);
  s.owedFrames -= std::floor(s.owedFrames);
  if (frames <= 0) return;
  s.offline->Render(s.block.data(), frames);
  gMix.Write(s.block.data(), static_cast<size_t>(frames));
  if (gMix.Failed()) {
    MixFailed(gMix.Error());
    s.offline.reset();
  }
}

// Closes the output and leaves the frame loop; the files stay open.
void Halt() {
  AudioDevice::Close();  // the output's thread is done with the mixer once this returns
  if (gState) FrameLoop::Remove(gState->hook);
  gState.reset();
}

// A command for the whole mix, to both mixers (an output still waiting for its first touch keeps
// it: a few such commands never fill its ring, unlike the sounds of a whole start screen).
void SendToBoth(const Mixer::Command& c) {
  if (!gState) return;
  if (gState->live) gState->live->Submit(c);
  if (gState->offline) gState->offline->Submit(c);
}

}  // namespace

bool OpenFiles(const std::string& mixFile, const std::string& recordFile, std::string& error) {
  if (!mixFile.empty() && !gMix.Open(mixFile, kFileRate, 2)) {
    error = "cannot write the audio file '" + mixFile + "'";
    return false;
  }
  gMixPath = mixFile;
  if (!recordFile.empty()) {
    if (gRecord) std::fclose(gRecord);
    gRecord = WavFile::OpenPrivate(recordFile, "w");
    if (!gRecord) {
      gMix.Close();
      error = "cannot write the audio record '" + recordFile + "'";
      return false;
    }
    gRecordPath = recordFile;
  }
  return true;
}

bool Require(std::string_view path) {
  Required().emplace(path);
  return true;
}

void Start(const Settings& settings) {
  Halt();
  auto state = std::make_unique<State>();
  state->bank = SoundBank::Read();  // raises before anything else changes; no sound is made yet
  for (const std::string& path : Required())
    if (state->bank.Find(path) < 0)
      throw ContentError(std::string(SoundRecipes::kResource) + ".json: no sound '" +
                         path.substr(std::string_view(SoundRecipes::kPathPrefix).size()) +
                         "', which the game plays");
  state->music = MusicPatterns::Load();
  state->tracks.resize(static_cast<size_t>(state->music.size()));
  state->variation = XorShift(settings.seed ^ 0xa5a5a5a5u);
  state->lastStart.assign(static_cast<size_t>(state->bank.size()), -std::numeric_limits<double>::infinity());
  gMuted = settings.muted;
  if (settings.device) {
    // The output calls back with the address of the mixer's slot: the mixer is made once the
    // rate is known, and the output pulls only after Start.
    const int rate = AudioDevice::Open(SoundBank::kSampleRate, PullLive, &state->live);
    if (rate > 0) {
      state->live = std::make_unique<Mixer>(rate);
      AudioDevice::Start();
    }
  }
  if (gMix.IsOpen()) {
    state->offline = std::make_unique<Mixer>(kFileRate);
    state->block.assign(static_cast<size_t>(kMaxBlockFrames) * 2, 0.0f);
  }
  gState = std::move(state);
  gState->hook = FrameLoop::On(FrameLoop::Phase::FrameEnd, EndOfFrame);
}

void Stop() {
  Halt();
  if (gMix.IsOpen() && !gMix.Close()) MixFailed(gMix.Error());
  if (gRecord && std::fclose(gRecord) != 0) {
    gRecord = nullptr;
    RunFaults::Output("slingparty: cannot write the audio record '" + gRecordPath +
                      "': " + std::strerror(errno));
  }
  gRecord = nullptr;
  gMuted = false;
}

bool Started() { return gState != nullptr; }

void Play(std::string_view path, float gain, float pitch, float pan, float delay) {
  if (!gState || gMuted || gSilence > 0) return;
  State& s = *gState;
  const int id = s.bank.Find(path);
  if (id < 0) {
    if (s.missing.insert(std::string(path)).second) Log::Error("Audio: no sound '" + std::string(path) + "'");
    return;
  }
  delay = std::clamp(delay, 0.0f, 2.0f);
  const double at = Time::UnscaledTime() + delay;
  double& last = s.lastStart[static_cast<size_t>(id)];
  if (std::fabs(at - last) < s.bank.at(id).cooldown) return;
  last = at;
  // The samples are made only for a mixer that will play them: a run nobody hears makes none.
  const bool live = s.live && AudioDevice::Pulling();
  Mixer::Command c{.kind = Mixer::Command::Kind::Play};
  if ((live || s.offline) && !ClipOf(s, id, c.clip)) return;
  const SoundBank::Sound& sound = s.bank.at(id);
  if (sound.varySemitones > 0) pitch *= std::exp2(s.variation.Next() * sound.varySemitones / 12);
  if (sound.varyDecibels > 0) gain *= std::pow(10.0f, s.variation.Next() * sound.varyDecibels / 20);

  c.gain = gain;
  c.pitch = pitch;
  c.pan = pan;
  c.delay = delay;
  if (live) s.live->Submit(c);
  if (s.offline) s.offline->Submit(c);
  if (gRecord) {
    std::string line = std::to_string(Time::FrameCount());
    line += ' ';
    line += path;
    line += " gain=";
    AppendFixed3(line, gain);
    line += " pitch=";
    AppendFixed3(line, pitch);
    line += " pan=";
    AppendFixed3(line, pan);
    if (delay > 0) {
      line += " delay=";
      AppendFixed3(line, delay);
    }
    line += '\n';
    if (std::fputs(line.c_str(), gRecord) < 0 || std::fflush(gRecord) != 0) RecordFailed(errno);
  }
}

void StopAll() { SendToBoth({.kind = Mixer::Command::Kind::StopAll}); }

void PlayMusic(int index) {
  if (!gState || gMuted || gSilence > 0 || gState->music.size() == 0) return;
  State& s = *gState;
  const int count = s.music.size();
  index = ((index % count) + count) % count;
  s.playingMusic = index;
  if (!s.live && !s.offline) return;  // nobody hears it: its samples are not made
  auto& track = s.tracks[static_cast<size_t>(index)];
  if (!track) track = std::make_unique<sp::MusicTrack>(s.music.Build(index));
  Mixer::Command c{.kind = Mixer::Command::Kind::Music};
  c.track = track.get();
  SendToBoth(c);
}

void StopMusic() {
  if (!gState || gSilence > 0) return;
  gState->playingMusic = -1;
  SendToBoth({.kind = Mixer::Command::Kind::StopMusic});
}

int PlayingMusic() { return gState ? gState->playingMusic : -1; }
int MusicTracks() { return gState ? gState->music.size() : 0; }

float DeepestLimiterGain() {
  return gState && gState->offline ? gState->offline->DeepestLimiterGain() : 1.0f;
}

void SetMasterGain(float gain) { SendToBoth({.kind = Mixer::Command::Kind::MasterGain, .gain = gain}); }

bool Has(std::string_view path) { return gState && gState->bank.Find(path) >= 0; }

void SetMuted(bool muted) { gMuted = muted; }
bool Muted() { return gMuted; }
void PushSilence() { ++gSilence; }
bool Silenced() { return gSilence > 0; }
void PopSilence() {
  if (gSilence > 0) --gSilence;
}

const SoundBank* Bank() { return gState ? &gState->bank : nullptr; }

}  // namespace sp::Audio
