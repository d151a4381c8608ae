/*
 * Runs the preference store against real temporary folders and checks what lands in prefs.json,
 * what a later store reads back, and what becomes of a file that cannot be used. The usual path is
 * to open a store on a folder, change values in memory, call Flush, then open a second store on
 * the same folder to see what reached the disk. A store reads its file in the constructor, so a
 * test that plants a bad file, or captures the log to count lines about it, must do so before the
 * store is made.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "../../support/Files.h"
#include "../../support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace sp {
namespace {

using test::ReadAll;

// Binary mode keeps the bytes exactly as given and trunc drops older content. The stream closes on
// return, so the file is complete before a store opens it.
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Matches on the name alone and opens nothing, so it can list a FIFO or a link to an endless
// device without hanging. The names come in directory order, which is unspecified; a caller with
// two copies must not rely on which is first.
std::vector<std::string> CorruptCopies(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // rfind with position 0 can only match at the start of the name, so this is a prefix test.
    if (name.rfind("prefs.json.corrupt-", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(PrefsStore, ValuesSurviveFlushAndReopen) {
  test::TempDir dir;
  {
    PrefsStore store(dir.Path());
    EXPECT_EQ(store.Size(), 0u);
    store.SetInt("level", 7);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int and
    // its negation would have a wider type.
    store.SetInt("negative", -2147483647 - 1);
    store.SetString("startDateTime", "2026.12.22 21:05:09");
    store.SetString("unicode", "日本語 ✓");
    store.SetString("empty", "");
    ASSERT_TRUE(store.Flush());
  }
  // The first store was destroyed at the end of the block, so these values have to come from the
  // file.
  PrefsStore again(dir.Path());
  EXPECT_EQ(again.GetInt("level"), 7);
  EXPECT_EQ(again.GetInt("negative"), -2147483647 - 1);
  EXPECT_EQ(again.GetString("startDateTime"), "2026.12.22 21:05:09");
  EXPECT_EQ(again.GetString("unicode"), "日本語 ✓");
  EXPECT_TRUE(again.HasKey("empty"));
  // The default "x" would come back if a stored empty text were taken for a missing key.
  EXPECT_EQ(again.GetString("empty", "x"), "");
  EXPECT_FALSE(again.HasKey("money"));
}

TEST(PrefsStore, FileIsOneObjectOfNumbersAndTexts) {
  test::TempDir dir;
  PrefsStore store(dir.Path());
  store.SetInt("vibration", 1);
  store.SetString("startDateTime", "2026/12/22 21:05:09");
  ASSERT_TRUE(store.Flush());
  auto doc = nlohmann::json::parse(ReadAll(dir.File("prefs.json")));
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc.size(), 2u);
  EXPECT_TRUE(doc["vibration"].is_number_integer());
  EXPECT_EQ(doc["vibration"], 1);
  EXPECT_EQ(doc["startDateTime"], "2026/12/22 21:05:09");
  EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.json.tmp"))) << "the temporary file stays behind";
}

TEST(PrefsStore, FileIsReadableByTheUserOnly) {
  test::TempDir dir;
  // A temporary file with loose bits left by an older run must not pass them on.
  WriteAll(dir.File("prefs.json.tmp"), "{}");
  ::chmod(dir.File("prefs.json.tmp").c_str(), 0666);
  PrefsStore store(dir.Path());
  store.SetInt("money", 3);
  ASSERT_TRUE(store.Flush());
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("prefs.json").c_str(), &st), 0);
  // The mask drops the file-type bits of st_mode. Opening an existing file does not change its
  // mode, so a flush that reused the planted temporary file would show 0666 here.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A link planted at the temporary name would have the flush write (and re-permission) its
// target; the flush makes a file of its own instead and leaves the target as it was.
TEST(PrefsStore, ALinkAtTheTemporaryNameIsNotFollowed) {
  // The second case is a dangling link: a plain create-and-write through it would bring the target
  // into being, which the existence check below would show.
  struct Case {
    const char* label;
    bool targetExists;
  } cases[] = {{"to a file", true}, {"to a file yet to be made", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempDir dir, elsewhere;
    const std::string target = elsewhere.File("precious");
    if (c.targetExists) {
      WriteAll(target, "keep me\n");
      ::chmod(target.c_str(), 0644);
    }
    ASSERT_EQ(::symlink(target.c_str(), dir.File("prefs.json.tmp").c_str()), 0);
    PrefsStore store(dir.Path());
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Flush());

    EXPECT_EQ(std::filesystem::exists(target), c.targetExists);
    if (c.targetExists) {
      EXPECT_EQ(ReadAll(target), "keep me\n");
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
    // is_symlink looks at the entry itself. Renaming the planted link over prefs.json would leave
    // a link here, even if a read through it gave the right value.
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("prefs.json")));
    EXPECT_EQ(PrefsStore(dir.Path()).GetInt("level"), 4);
  }
}

// Each key is set as one kind and read as the other: the text "5" is not parsed into 5, and the
// number 3 is not printed as text. The key still counts as present.
TEST(PrefsStore, KindMismatchGivesTheDefault) {
  PrefsStore store;
  store.SetString("level", "5");
  store.SetInt("startDateTime", 3);
  EXPECT_EQ(store.GetInt("level", -1), -1);
  EXPECT_EQ(store.GetString("startDateTime", "none"), "none");
  EXPECT_TRUE(store.HasKey("level"));
}

TEST(PrefsStore, DeleteAllReachesTheFileAtTheNextFlush) {
  test::TempDir dir;
  PrefsStore store(dir.Path());
  store.SetInt("level", 4);
  ASSERT_TRUE(store.Flush());
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("level"));
  // A separate store reads the file, which still holds 4: DeleteAll has so far changed only the
  // memory of the first store.
  EXPECT_EQ(PrefsStore(dir.Path()).GetInt("level"), 4);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(PrefsStore(dir.Path()).Size(), 0u);
}

TEST(PrefsStore, MissingFolderIsCreatedAndMissingFileIsEmptySilently) {
  test::TempDir dir;
  Log::Capture log;
  PrefsStore store(dir.File("a/b"));
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_TRUE(log.Lines().empty());
  store.SetInt("level", 2);
  ASSERT_TRUE(store.Flush());
  // The folder vanishing while the game runs is repaired by the next flush.
  std::filesystem::remove_all(dir.File("a"));
  // Nothing was set since the last flush, so a flush that skipped an unchanged store would fail to
  // bring the file back.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(PrefsStore(dir.File("a/b")).GetInt("level"), 2);
}

TEST(PrefsStore, TextThatIsNotUtf8StillGivesAReadableFile) {
  test::TempDir dir;
  PrefsStore store(dir.Path());
  store.SetString("name", std::string("ab\xff\xfe", 4));
  ASSERT_TRUE(store.Flush());
  PrefsStore again(dir.Path());
  EXPECT_TRUE(CorruptCopies(dir.Path()).empty());
  // The bytes ff and fe never occur in UTF-8. Each is replaced by U+FFFD, three bytes long, so the
  // four bytes written come back as "ab" and six more.
  EXPECT_EQ(again.GetString("name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(PrefsStore, StoreWithoutFolderCannotFlush) {
  PrefsStore store;
  Log::Capture log;
  store.SetInt("level", 1);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(PrefsStore, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* label;
    std::string content;
  };
  // Two kinds of bad content: text that does not parse, and valid JSON whose top level is not an
  // object. Both must end the same way, with an empty store.
  const Case cases[] = {
      {"not JSON", "this is not json"},
      {"cut short", "{\"level\": 3, \"money\""},
      {"empty file", ""},
      {"an array", "[1, 2, 3]"},
      {"a bare number", "42"},
      {"bytes that are not UTF-8", std::string("{\"name\": \"\xff\"}")},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    WriteAll(dir.File("prefs.json"), c.content);
    Log::Capture log;
    PrefsStore store(dir.Path());
    EXPECT_EQ(store.Size(), 0u) << c.label;
    auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u) << c.label;
    EXPECT_EQ(ReadAll(dir.File(copies[0])), c.content) << c.label << ": the copy keeps the old bytes";
    EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.json"))) << c.label;
    ASSERT_EQ(log.Lines().size(), 1u) << c.label;
    EXPECT_NE(log.Lines()[0].find(copies[0]), std::string::npos) << c.label << ": " << log.Lines()[0];
  }
}

// A value of a kind the store does not hold costs its key alone: the key is there, reads as the
// default, and the next flush leaves it out; the file is not moved aside and the other keys stay.
TEST(PrefsStore, AValueOfAnotherKindCostsItsKeyAlone) {
  // 1.0 counts as another kind although its value is whole. The last two lie outside the 32-bit
  // range: cut to 32 bits, 4294967296 would read as 0 and -2147483649 as 2147483647, so they must
  // be refused rather than narrowed.
  const char* values[] = {"1.5",        "1.0", "true",       "false",      "null",
                          "{\"x\": 1}", "[]",  "4294967296", "-2147483649"};
  for (const char* value : values) {
    test::TempDir dir;
    // The value is spliced in as raw JSON, giving for example {"level": 4, "name": "Ann", "odd":
    // 1.5}.
    WriteAll(dir.File("prefs.json"), std::string(R"({"level": 4, "name": "Ann", "odd": )") + value + "}");
    Log::Capture log;
    PrefsStore store(dir.Path());
    EXPECT_TRUE(log.Lines().empty()) << value;
    EXPECT_TRUE(CorruptCopies(dir.Path()).empty()) << value;
    EXPECT_EQ(store.GetInt("level"), 4) << value;
    EXPECT_EQ(store.GetString("name"), "Ann") << value;
    EXPECT_EQ(store.KindOf("odd"), PrefsStore::Kind::Other) << value;
    EXPECT_EQ(store.GetInt("odd", -7), -7) << value;
    EXPECT_EQ(store.GetString("odd", "none"), "none") << value;
    EXPECT_EQ(store.KindOf("level"), PrefsStore::Kind::Int);
    EXPECT_EQ(store.KindOf("name"), PrefsStore::Kind::Text);
    EXPECT_EQ(store.KindOf("gone"), PrefsStore::Kind::Absent);
    ASSERT_TRUE(store.Flush()) << value;
    // Comparing parsed documents ignores key order and spacing, and shows that "odd" is gone from
    // the file.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(dir.File("prefs.json"))),
              nlohmann::json::parse(R"({"level": 4, "name": "Ann"})"))
        << value;
  }
}

// Only a regular file of a sane size, never through a link, is read: a FIFO is not waited on, a
// link to /dev/zero is not read for ever, a huge sparse file is not read at all. Each is moved
// aside with one line (the link itself, not what it points to), and the store starts empty.
TEST(PrefsStore, AnythingButASmallRegularFileIsMovedAsideUnread) {
  struct Case {
    const char* label;
    std::function<void(const std::string&)> make;  // makes prefs.json at the path
    const char* says;
  };
  // Made outside the loop because one maker refers to it by reference and the last check reads
  // good.json after every case has run.
  test::TempDir outside;
  WriteAll(outside.File("good.json"), R"({"level": 4})");
  // The last case is well-formed JSON of 1048585 bytes, 1048576 letters and 9 around them, so its
  // size alone can be the reason to refuse it.
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "is not a regular file"},
      {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is a symbolic link"},
      {"a link to a good file",
       [&](const std::string& p) { std::filesystem::create_symlink(outside.File("good.json"), p); },
       "is a symbolic link"},
      {"a 3 GB sparse file",
       [](const std::string& p) {
         WriteAll(p, "{}");
         // Growing the file this way leaves a hole, so it takes almost no disk space on file
         // systems that support them. The ull suffix is needed: 3 << 30 overflows a 32-bit int.
         std::filesystem::resize_file(p, 3ull << 30);
       },
       "is larger than 1 MB"},
      {"just over 1 MB",
       [](const std::string& p) { WriteAll(p, "{\"a\": \"" + std::string(1 << 20, 'x') + "\"}"); },
       "is larger than 1 MB"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    c.make(dir.File("prefs.json"));
    Log::Capture log;
    PrefsStore store(dir.Path());
    EXPECT_EQ(store.Size(), 0u) << c.label;
    EXPECT_EQ(CorruptCopies(dir.Path()).size(), 1u) << c.label;
    ASSERT_EQ(log.Lines().size(), 1u) << c.label;
    EXPECT_NE(log.Lines()[0].find(c.says), std::string::npos) << c.label << ": " << log.Lines()[0];
    EXPECT_TRUE(store.Flush()) << c.label;
  }
  EXPECT_EQ(ReadAll(outside.File("good.json")), R"({"level": 4})") << "a link's target is left alone";
}

// The two stores open back to back, so their copies may compete for one name. A rename onto an
// existing file replaces it silently, which would lose "first".
TEST(PrefsStore, TwoCorruptFilesInOneSecondKeepBothCopies) {
  test::TempDir dir;
  Log::Capture log;
  WriteAll(dir.File("prefs.json"), "first");
  PrefsStore a(dir.Path());
  WriteAll(dir.File("prefs.json"), "second");
  PrefsStore b(dir.Path());
  auto copies = CorruptCopies(dir.Path());
  ASSERT_EQ(copies.size(), 2u);
  std::set<std::string> contents = {ReadAll(dir.File(copies[0])), ReadAll(dir.File(copies[1]))};
  EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

// A file cannot be renamed over a directory, so the flush below can succeed only once the folder
// has been moved out of the way.
TEST(PrefsStore, FolderInPlaceOfTheFileCannotBeReadAndIsMovedAside) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("prefs.json"));
  Log::Capture log;
  PrefsStore store(dir.Path());
  EXPECT_EQ(CorruptCopies(dir.Path()).size(), 1u);
  store.SetInt("level", 1);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(PrefsStore(dir.Path()).GetInt("level"), 1);
}

TEST(Prefs, FacadeWorksOnTheOpenedFolder) {
  test::TempDir dir;
  Prefs::Open(dir.Path());
  Prefs::SetInt("playNum", 9);
  Prefs::SetString("startDateTime", "x");
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(Prefs::Current().FilePath(), dir.File("prefs.json"));
  Prefs::Close();
  // Close drops the values from memory; the 9 read after the next Open comes from the file flushed
  // above.
  EXPECT_FALSE(Prefs::HasKey("playNum"));
  Prefs::Open(dir.Path());
  EXPECT_EQ(Prefs::GetInt("playNum"), 9);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("startDateTime"));
  Prefs::Close();
}

}  // namespace
}  // namespace sp
