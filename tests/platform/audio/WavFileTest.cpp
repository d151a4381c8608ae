// The WAV writer: a header any player reads, sizes completed on close, and samples clipped and
// rounded the same way every time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../support/TempDir.h"
#include "platform/audio/WavFile.h"

namespace sp {
namespace {

// Reads in binary mode, so no byte is altered as a newline and the length is the true file size.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Little-endian, as RIFF stores its numbers. The top byte is made unsigned before its shift, since
// a byte of 128 or more would not fit an int once moved up 24 bits.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavFile, SamplesAreClippedAndRoundedToSixteenBits) {
  struct Case {
    float in;
    int16_t out;
  } cases[] = {{0, 0},        {1, 32767},      {-1, -32767}, {2, 32767}, {-3, -32767},
               {0.5f, 16384}, {-0.5f, -16384}, {1e-5f, 0},   {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(WavFile::ToPcm16(c.in), c.out) << c.in;
}

TEST(WavFile, AStreamedFileHasACompleteHeader) {
  test::TempDir dir;
  const std::string path = dir.File("mix.wav");
  WavFile f;
  ASSERT_TRUE(f.Open(path, 48000, 2));
  std::vector<float> block(5000 * 2, 0.25f);  // longer than the writer's own buffer
  f.Write(block.data(), 5000);
  f.Write(block.data(), 1000);
  EXPECT_EQ(f.frames(), 6000u);
  ASSERT_TRUE(f.Close());
  const std::vector<uint8_t> b = Bytes(path);
  // 44 header bytes, then 4 per frame for two channels of two bytes: 24044 in all. The RIFF size
  // leaves out the first 8 bytes, so it reads 24036.
  ASSERT_EQ(b.size(), 44u + 6000 * 4);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(std::memcmp(&b[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(U16(b, 20), 1);  // PCM
  EXPECT_EQ(U16(b, 22), 2);
  EXPECT_EQ(U32(b, 24), 48000u);
  EXPECT_EQ(U32(b, 28), 48000u * 4);
  EXPECT_EQ(U16(b, 32), 4);
  EXPECT_EQ(U16(b, 34), 16);
  EXPECT_EQ(std::memcmp(&b[36], "data", 4), 0);
  EXPECT_EQ(U32(b, 40), 6000u * 4);
  EXPECT_EQ(U16(b, 44), 8192);  // 0.25 of full scale, rounded
  EXPECT_FALSE(f.Open(dir.File("no/such/folder/mix.wav"), 48000, 2));
}

}  // namespace
}  // namespace sp
