/*
 * Checks a service that appends game events as JSON lines to analytics.jsonl in a given folder.
 * The tests send events and then read the file, or the captured log, to see what came of them.
 * They cover events sent before Initialize, a second service on the same folder, text that needs
 * escaping, and a folder that does not exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../support/Files.h"
#include "../../support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/services/FileAnalyticsService.h"

namespace sp {
namespace {

constexpr auto Lines = test::ReadLines;

TEST(FileAnalyticsServiceTest, AppendsOneLinePerEventToAFileOnlyItsOwnerCanRead) {
  test::TempDir dir;
  {
    // The block destroys this service before the next one opens the same file.
    FileAnalyticsService s(dir.Path());
    s.SendEvent("before_initialize", {});
    s.Initialize("key-123", "Receiver");
    s.SendEvent("clear", {{"level", "1"}});
  }
  FileAnalyticsService again(dir.Path());  // a later run appends to the same file
  again.SendEvent("clear", {{"level", "2"}});

  const std::string path = dir.File("analytics.jsonl");
  std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 3u);
  // A search held at position 0 compares only the start of the line, so the time that follows may
  // be anything.
  EXPECT_EQ(lines[0].rfind(R"({"event":"before_initialize","parameters":{},"time":")", 0), 0u) << lines[0];
  EXPECT_EQ(lines[2].rfind(R"({"event":"clear","parameters":{"level":"2"},"time":")", 0), 0u) << lines[2];
  for (const auto& line : lines) EXPECT_EQ(line.find("key-123"), std::string::npos);

  // The mask below drops the file type bits and leaves the permissions.
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileAnalyticsServiceTest, QuotesAndBrokenUtf8StayInsideTheirLine) {
  test::TempDir dir;
  FileAnalyticsService s(dir.Path());
  // The two invalid bytes should come back as two U+FFFD characters, EF BF BD each.
  s.SendEvent("purchase", {{"id", "a\"b\nc"}, {"currency", std::string("\xff\xfe", 2)}});
  std::vector<std::string> lines = Lines(dir.File("analytics.jsonl"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("id":"a\"b\nc")"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"currency\":\"\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << lines[0];
}

TEST(FileAnalyticsServiceTest, AFileThatCannotBeOpenedIsReportedOnceAndTheGameGoesOn) {
  Log::Capture log;
  FileAnalyticsService s("/nonexistent-folder/for-sure");
  s.SendEvent("clear", {{"level", "1"}});
  s.SendEvent("clear", {{"level", "2"}});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("/nonexistent-folder/for-sure/analytics.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace sp
