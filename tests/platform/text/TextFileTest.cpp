/*
 * Writes files into a temporary folder and compares both their raw bytes and what TextFile reads
 * back, so a mark that is missing, doubled or left in the text shows up. Failures come back as an
 * empty optional or false. The repair of broken UTF-8 is checked on strings alone, without a file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../support/TempDir.h"
#include "platform/text/TextFile.h"

namespace sp {
namespace {

std::string Bytes(const std::string& path) {
  // Binary mode keeps the CR LF pairs and the mark as they are on disk, so this does not depend on
  // TextFile::Read.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(TextFile, WritesWithOrWithoutTheMarkAndReadSkipsIt) {
  test::TempDir dir;
  const std::string text = "KEY,JP,EN,ZH_CN\r\nA,あ,a,啊";
  ASSERT_TRUE(TextFile::Write(dir.File("bom.csv"), text, true));
  ASSERT_TRUE(TextFile::Write(dir.File("plain.csv"), text, false));
  EXPECT_EQ(Bytes(dir.File("bom.csv")), "\xEF\xBB\xBF" + text);
  EXPECT_EQ(Bytes(dir.File("plain.csv")), text);
  EXPECT_EQ(TextFile::Read(dir.File("bom.csv")), text);
  EXPECT_EQ(TextFile::Read(dir.File("plain.csv")), text);
  // Only one mark is skipped: a second one is text.
  ASSERT_TRUE(TextFile::Write(dir.File("two.csv"), "\xEF\xBB\xBFx", true));
  EXPECT_EQ(TextFile::Read(dir.File("two.csv")), "\xEF\xBB\xBFx");
  // Writing replaces what was there.
  ASSERT_TRUE(TextFile::Write(dir.File("bom.csv"), "", false));
  EXPECT_EQ(TextFile::Read(dir.File("bom.csv")), "");
}

TEST(TextFile, MissingFileOrFolderFails) {
  test::TempDir dir;
  EXPECT_FALSE(TextFile::Read(dir.File("none.txt")).has_value());
  EXPECT_FALSE(TextFile::Write(dir.File("no/such/folder.txt"), "x", false));
}

TEST(TextFile, BrokenUtf8BecomesReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* label;
    std::string in;
    std::string out;
  };
  // One replacement stands for the longest prefix that could still have become a character. E3 81
  // is such a prefix and gives one; E0 cannot be followed by 80, nor ED by A0, so there each byte
  // gives its own.
  const Case cases[] = {
      {"valid text stays", "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"},
      {"stray continuation", "a\x80z", "a" + r + "z"},
      {"invalid lead", "\xFF", r},
      {"overlong slash", "\xC0\xAF", r + r},
      {"overlong three-byte", "\xE0\x80\x80", r + r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"cut at the end", "ab\xE3\x81", "ab" + r},
      {"cut before ASCII", "\xE3\x81z", r + "z"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFile::SanitizeUtf8(c.in), c.out) << c.label;
}

}  // namespace
}  // namespace sp
