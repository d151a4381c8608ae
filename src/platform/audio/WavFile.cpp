/*
 * Streams float samples into a 16-bit PCM WAV file whose header is written twice. Open writes it
 * with a data size of 0, Write appends samples and counts frames, and Close goes back to the start
 * to fill in the real sizes. Failures are collected by Check and do not stop the later steps.
 */
#include "platform/audio/WavFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>

#include "platform/core/RunFaults.h"

namespace sp {

namespace {

constexpr size_t kHeaderBytes = 44;

// Stores the low byte first, as WAV requires, whatever the machine's own byte order.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xffff);
  Put16(p + 2, v >> 16);
}

// The canonical 44-byte header of a PCM file holding `dataBytes` of samples.
std::array<uint8_t, kHeaderBytes> Header(int sampleRate, int channels, uint32_t dataBytes) {
  std::array<uint8_t, kHeaderBytes> h{};
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
  std::copy_n("RIFF", 4, h.begin());
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  Put32(&h[4], 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  Put32(&h[16], 16);  // the format chunk's size
  Put16(&h[20], 1);   // PCM
  Put16(&h[22], static_cast<uint32_t>(channels));
  Put32(&h[24], static_cast<uint32_t>(sampleRate));
  Put32(&h[28], static_cast<uint32_t>(sampleRate) * blockAlign);
  Put16(&h[32], blockAlign);
  Put16(&h[34], 16);  // bits a sample
  std::copy_n("data", 4, h.begin() + 36);
  Put32(&h[40], dataBytes);
  return h;
}

}  // namespace

std::FILE* WavFile::OpenPrivate(const std::string& path, const char* mode) {
  std::string why;
  const int fd = RunFaults::OpenOutputFile(path, why);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  // fdopen takes over the descriptor only when it succeeds; otherwise it must be closed here or it
  // leaks.
  if (!f) ::close(fd);
  return f;
}

int16_t WavFile::ToPcm16(float v) {
  if (!(v == v)) return 0;  // NaN
  // Clamping first keeps the result within 16 bits. The range is symmetric, -32767 to 32767, and
  // 0.5 gives 16383.5, rounded to 16384.
  const float c = std::clamp(v, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(c * 32767.0f));
}

bool WavFile::Open(const std::string& path, int sampleRate, int channels) {
  // Finishes an earlier file while its rate, channels and frame count are still in the fields.
  Close();
  file_ = OpenPrivate(path, "wb");
  if (!file_) return false;
  sampleRate_ = sampleRate;
  channels_ = channels;
  frames_ = 0;
  failed_ = false;
  error_ = 0;
  const auto h = Header(sampleRate, channels, 0);
  Check(std::fwrite(h.data(), 1, h.size(), file_) == h.size());
  return !failed_;
}

void WavFile::Check(bool ok) {
  if (ok || failed_) return;
  failed_ = true;
  // errno is read straight after the failed call, before another can change it.
  error_ = errno;
}

void WavFile::Write(const float* samples, size_t frames) {
  if (!file_ || frames == 0) return;
  // In pieces of a fixed buffer: no allocation however long the block.
  std::array<uint8_t, 4096> buf;
  const size_t count = frames * static_cast<size_t>(channels_);
  for (size_t done = 0; done < count;) {
    // At most 2048 samples a piece, two bytes each.
    const size_t n = std::min(count - done, buf.size() / 2);
    for (size_t i = 0; i < n; ++i) Put16(&buf[2 * i], static_cast<uint16_t>(ToPcm16(samples[done + i])));
    Check(std::fwrite(buf.data(), 1, n * 2, file_) == n * 2);
    done += n;
  }
  frames_ += frames;
}

bool WavFile::Close() {
  if (!file_) return true;
  const uint64_t bytes = frames_ * static_cast<uint64_t>(channels_) * 2;
  const auto h =
      Header(sampleRate_, channels_, static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xffffffd3u)));
  Check(std::fseek(file_, 0, SEEK_SET) == 0);
  Check(std::fwrite(h.data(), 1, h.size(), file_) == h.size());
  // fclose flushes what is still buffered, so a full disk may show only here.
  Check(std::fclose(file_) == 0);
  file_ = nullptr;
  return !failed_;
}

bool WavFile::WriteFile(const std::string& path, const float* samples, size_t frames, int sampleRate,
                        int channels) {
  WavFile f;
  if (!f.Open(path, sampleRate, channels)) return false;
  f.Write(samples, frames);
  // Write returns nothing; its failures come out in Close's result.
  return f.Close();
}

}  // namespace sp
