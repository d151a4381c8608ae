// slingparty-tool sounds FOLDER [--assets DIR]
//
// Makes every sound of "Audio/Sounds" as the game makes it when it starts and writes each to
// FOLDER/<Name>.wav (48 kHz, 16-bit mono), to listen to while designing them. Prints a line a
// sound: its name, length, peak (dB of full scale), loudness (LUFS over its loudest 400 ms and
// its loudest 50 ms) and the loudness a phone's speaker loses (through a 400 Hz high-pass):
//   Join      0.16 s  peak  -8.3 dB  loudness -18.2 LUFS  50ms -14.0 LUFS  phone -1.2 dB
// --assets looks the recipes up in DIR first, as the game's --assets does. FOLDER must exist.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SoundMeasure.h"
#include "ToolCommand.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/WavFile.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"

namespace sp::tool {
namespace {

int RunSounds(const std::vector<std::string>& args) {
  std::string folder, assets;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets") {
      if (i + 1 >= args.size()) {
        Fail("--assets needs a folder");
        return kExitUsage;
      }
      assets = args[++i];
    } else if (folder.empty()) {
      folder = args[i];
    } else {
      Fail("sounds: unexpected argument '" + args[i] + "'");
      return kExitUsage;
    }
  }
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    Fail("sounds: give a FOLDER that exists to write the sounds to");
    return kExitUsage;
  }
  if (!assets.empty()) Resources::SetSearchPath({assets});
  SoundBank bank;
  try {
    bank = SoundBank::Load();
  } catch (const ContentError& e) {
    Fail(e.what());
    return kExitContent;
  }
  for (int i = 0; i < bank.size(); ++i) {
    const SoundBank::Sound& s = bank.at(i);
    const std::string name = s.path.substr(s.path.rfind('/') + 1);
    const std::string file = (std::filesystem::path(folder) / (name + ".wav")).string();
    if (!WavFile::WriteFile(file, s.samples.data(), s.samples.size(), SoundBank::kSampleRate, 1)) {
      Fail("sounds: cannot write '" + file + "'");
      return kExitFailed;
    }
    const SoundMeasure m = SoundMeasure::Of(s.samples);
    const double phone = m.phoneLossDb < 0.05 ? 0.0 : -m.phoneLossDb;  // no "-0.0"
    std::printf("%-8s %5.2f s  peak %5.1f dB  loudness %5.1f LUFS  50ms %5.1f LUFS  phone %5.1f dB\n",
                name.c_str(), static_cast<double>(s.samples.size()) / SoundBank::kSampleRate, m.peakDb,
                m.loudness, m.loudness50ms, phone);
  }
  return kExitOk;
}

}  // namespace

SP_TOOL_COMMAND(sounds, "FOLDER [--assets DIR]", RunSounds);

}  // namespace sp::tool
