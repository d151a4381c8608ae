#pragma once
// Writes 16-bit PCM WAV files (readable by the user only): a whole run's mix as it is rendered (Open, Write,
// ..., Close) or a whole sound at once. Samples are floats at full scale ±1, clipped and rounded to the
// nearest step, with no dither, so the same samples always give the same bytes.

#include <cstdint>
#include <cstdio>
#include <string>

namespace sp {

class WavFile {
 public:
  WavFile() = default;
  ~WavFile() { Close(); }
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Creates (truncating) the file and writes a header that Close completes. False when the file
  // cannot be written.
  bool Open(const std::string& path, int sampleRate, int channels);
  // Appends `frames` frames of interleaved samples (channels values a frame).
  void Write(const float* samples, size_t frames);
  // Writes the sizes into the header and closes the file; false when a write failed. Does
  // nothing when no file is open.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }
  // Whether a write has failed since Open, and the errno of the first that did.
  bool Failed() const { return failed_; }
  int Error() const { return error_; }
  uint64_t frames() const { return frames_; }

  // A whole file in one call.
  static bool WriteFile(const std::string& path, const float* samples, size_t frames, int sampleRate,
                        int channels);

  // A float sample as a 16-bit one.
  static int16_t ToPcm16(float v);
  // Creates (truncating) a file readable and writable by the user only, as the game's other files
  // are; null when it cannot, or when it is a FIFO, a socket or a folder (RunFaults::OpenOutputFile).
  static std::FILE* OpenPrivate(const std::string& path, const char* mode);

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
  uint64_t frames_ = 0;
  bool failed_ = false;
  int error_ = 0;
  // Records a failed step, keeping the errno of the first.
  void Check(bool ok);
};

}  // namespace sp
