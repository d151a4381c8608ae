/*
 * Checks how one language is picked and kept, how the keyword table is read, and how labels,
 * exported files and import reports follow from both. The fixture resets the app, the clock, the
 * search path and the content cache before each test, because they are static and outlive a test.
 * Settings wake with their authored values already in place; Frame then starts a time step and
 * ticks the scene, which is when converters write their labels and a surplus setting is removed.
 * The export and import tests work on files in a temporary folder, and the written ones are
 * compared byte for byte.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "input_text/LocalizeSetting.h"
#include "input_text/TextConverter.h"
#include "platform/app/App.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace sp {
namespace {

using Texts = std::vector<std::string>;
using Language = LocalizeSetting::LanguageIndex;

// Binary mode keeps carriage returns and the byte-order mark as they are on disk, so the
// comparisons see the exact bytes on any platform. A file that can't be opened reads as an empty
// string, not as an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Opening the stream cuts an existing file to nothing first, and binary mode leaves "\r\n" in the
// given bytes unaltered.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class LocalizeTest : public testing::Test {
 protected:
  void SetUp() override {
    App::Reset();
    Time::Reset();
    // The cache is cleared after the path changes, so content loaded under an earlier path can't
    // answer for the same name.
    Resources::SetSearchPath({SP_TEST_ASSETS});
    Content::ClearCache();
  }
  // The device language is static too, so it is put back for tests outside this fixture.
  void TearDown() override { App::Reset(); }
  void Frame() {
    // The time step comes before the tick, so components read the new frame's time while they run.
    Time::BeginFrame(1.0f / 30);
    scene.Tick();
  }
  // A setting created with its authored values in place before it wakes, as content gives it.
  LocalizeSetting* MakeSetting(LocalizeSetting::LocalizeType type, Language authored) {
    SceneObject* o = scene.CreateObject("Localize");
    // Switching the object on is what wakes the setting, so both fields have to be assigned before
    // that. With Auto the authored language is replaced at that moment, and the returned setting
    // already shows the final choice.
    o->SetActive(false);
    auto* s = o->AddComponent<LocalizeSetting>();
    s->localizeType = type;
    s->languageIndex = authored;
    o->SetActive(true);
    return s;
  }
  // The key can follow AddComponent because a converter acts in its first frame, not on creation.
  // The text "authored" is a marker: a label that still shows it was not written by its converter.
  TextConverter* MakeConverter(const std::string& name, const std::string& key) {
    SceneObject* o = scene.CreateObject(name);
    o->AddComponent<Text>()->SetText("authored");
    auto* c = o->AddComponent<TextConverter>();
    c->key = key;
    return c;
  }
  Text& Label(const char* name) { return scene.FindByName(name)->Require<Text>(); }

  Scene scene;
};

// ---- choosing the language ----

TEST_F(LocalizeTest, AutoFollowsTheDeviceLanguage) {
  struct Case {
    SystemLanguage device;
    Language expected;
  };
  // The table's three languages map to themselves. Every other device language listed here falls
  // back to English, including Traditional Chinese and the general Chinese value, which are not
  // taken for ZH_CN.
  const Case cases[] = {
      {SystemLanguage::Japanese, Language::JP},
      {SystemLanguage::English, Language::EN},
      {SystemLanguage::ChineseSimplified, Language::ZH_CN},
      {SystemLanguage::ChineseTraditional, Language::EN},
      {SystemLanguage::Chinese, Language::EN},
      {SystemLanguage::Korean, Language::EN},
      {SystemLanguage::French, Language::EN},
      {SystemLanguage::Unknown, Language::EN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToText(c.device));
    App::SetLanguage(c.device);
    Scene own;  // one setting per scene, so each case registers afresh
    SceneObject* o = own.CreateObject("Localize");
    o->SetActive(false);
    auto* s = o->AddComponent<LocalizeSetting>();
    s->languageIndex = Language::ZH_CN;  // an authored value that Auto overrides
    o->SetActive(true);
    EXPECT_EQ(s->languageIndex, c.expected);
  }
}

TEST_F(LocalizeTest, ManualKeepsTheAuthoredLanguageWhateverTheDevice) {
  App::SetLanguage(SystemLanguage::Japanese);
  // ZH_CN differs from both the Japanese device and the English fallback, so neither of them could
  // pass for the authored value.
  LocalizeSetting* s = MakeSetting(LocalizeSetting::LocalizeType::Manual, Language::ZH_CN);
  EXPECT_EQ(s->languageIndex, Language::ZH_CN);
}

TEST_F(LocalizeTest, LanguageDicHoldsTheThreeLanguagesInTableOrder) {
  const auto& dic = LocalizeSetting::LanguageDic();
  ASSERT_EQ(dic.size(), 3u);
  EXPECT_EQ(dic.at(Language::JP).languageName, "日本語");
  EXPECT_EQ(dic.at(Language::JP).systemLanguage, SystemLanguage::Japanese);
  EXPECT_EQ(dic.at(Language::EN).languageName, "English");
  EXPECT_EQ(dic.at(Language::EN).systemLanguage, SystemLanguage::English);
  EXPECT_EQ(dic.at(Language::ZH_CN).languageName, "简体字");
  EXPECT_EQ(dic.at(Language::ZH_CN).systemLanguage, SystemLanguage::ChineseSimplified);
  // An entry also carries the index it is stored under, and the two must agree.
  for (const auto& [index, entry] : dic) EXPECT_EQ(entry.languageIndex, index);
}

// ---- the single instance ----

TEST_F(LocalizeTest, FirstSettingIsTheInstanceAndSurvivesSceneLoads) {
  App::SetLanguage(SystemLanguage::Japanese);
  LocalizeSetting* first = MakeSetting(LocalizeSetting::LocalizeType::Auto, Language::JP);
  // A Ref turns false once its object is destroyed, so it can be tested after a frame in which a
  // plain pointer might dangle.
  Ref<SceneObject> firstObject = &first->gameObject();
  EXPECT_EQ(LocalizeSetting::Instance(), first);

  // A second one removes its own object at the end of the frame, but still picks its language.
  App::SetLanguage(SystemLanguage::ChineseSimplified);
  LocalizeSetting* second = MakeSetting(LocalizeSetting::LocalizeType::Auto, Language::JP);
  Ref<SceneObject> secondObject = &second->gameObject();
  EXPECT_EQ(second->languageIndex, Language::ZH_CN);
  // The removal waits for this tick: second can be read above this line but not below it.
  Frame();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(LocalizeSetting::Instance(), first);

  scene.LoadScene("Test/Sample");
  EXPECT_TRUE(firstObject);
  EXPECT_EQ(LocalizeSetting::Instance(), first);
}

// Asks for the instance on creation, before a setting on the same object has woken.
class EarlyReader : public Component {
  SP_COMPONENT(LocalizeTestEarlyReader)
 public:
  // The result is kept from the moment of waking. Asking again later would find the registered
  // setting and prove nothing about the early look-up.
  void Awake() override { seen = LocalizeSetting::Instance(); }
  LocalizeSetting* seen = nullptr;
};

TEST_F(LocalizeTest, InstanceFindsAnActiveSettingThatHasNotRegisteredYet) {
  // With no setting in the scene the look-up gives null and does not create one.
  EXPECT_EQ(LocalizeSetting::Instance(), nullptr);
  SceneObject* o = scene.CreateObject("Localize");
  o->SetActive(false);
  // The order of these two lines matters: the reader has to come first so that it wakes and looks
  // up the instance before the setting registers. Both are added while the object is off, so the
  // setting is already there to be found.
  auto* reader = o->AddComponent<EarlyReader>();
  auto* setting = o->AddComponent<LocalizeSetting>();
  o->SetActive(true);
  EXPECT_EQ(reader->seen, setting);

  // The look-up stored it; its own creation must not take that for a second setting.
  Ref<SceneObject> ref = o;
  Frame();
  EXPECT_TRUE(ref);
  EXPECT_EQ(LocalizeSetting::Instance(), setting);
  // A setting stored by a look-up must outlive a scene load just as one that registered itself
  // does.
  scene.LoadScene("Test/Sample");
  EXPECT_TRUE(ref);
}

TEST_F(LocalizeTest, AStoredSettingThatIsDestroyedIsNoLongerTheInstance) {
  LocalizeSetting* first = MakeSetting(LocalizeSetting::LocalizeType::Auto, Language::JP);
  // This takes effect without a frame. The instance reads null straight away, and the next setting
  // takes the place instead of being removed as a second one.
  scene.DestroyImmediate(&first->gameObject());
  EXPECT_EQ(LocalizeSetting::Instance(), nullptr);
  LocalizeSetting* next = MakeSetting(LocalizeSetting::LocalizeType::Auto, Language::JP);
  EXPECT_EQ(LocalizeSetting::Instance(), next);
}

// ---- reading the table ----

TEST_F(LocalizeTest, GetKeywordReadsTheFirstRowWithExactlyThatKey) {
  // The header ends in CRLF, the first A row in a lone CR and the rest in LF. If a lone CR did not
  // end a line, the SHORT row would be swallowed by the A row.
  const TextAsset table{"made-up",
                        "KEY,JP,EN,ZH_CN\r\n"
                        "A,a-jp,a-en,a-zh\r"
                        "SHORT,only\n"
                        "LONG,one,two,three,four\n"
                        "A,second,x,y\n"
                        "Space ,s\n"
                        "EMPTY,,,\n"};
  struct Case {
    const char* key;
    // No value means that no row has the key, which differs from a row whose texts are all empty,
    // such as EMPTY.
    std::optional<Texts> expected;
  };
  // The key is left out of the result, and short rows are filled up to three texts: "SHORT,only"
  // gives "only" and two empty ones. Longer rows are not cut, so LONG keeps its fourth text. The
  // header is a row like the others, so "KEY" is found.
  const Case cases[] = {
      {"KEY", Texts{"JP", "EN", "ZH_CN"}},
      {"A", Texts{"a-jp", "a-en", "a-zh"}},  // the first of two rows; CRLF and CR end lines
      {"SHORT", Texts{"only", "", ""}},
      {"LONG", Texts{"one", "two", "three", "four"}},
      {"EMPTY", Texts{"", "", ""}},
      {"Space ", Texts{"s", "", ""}},
      {"a", std::nullopt},      // case matters
      {"A ", std::nullopt},     // so does a trailing space
      {"Space", std::nullopt},  // and the key's own trailing space
      {"MISSING", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(LocalizeSetting::GetKeyword(c.key, &table), c.expected);
  }
  // A null table counts as a plain miss, even for a key that the table above holds.
  EXPECT_EQ(LocalizeSetting::GetKeyword("KEY", nullptr), std::nullopt);
}

TEST_F(LocalizeTest, SplitLinesEndsLinesAtLfCrAndCrlf) {
  using Lines = std::vector<std::string_view>;
  // A line end closes a line and does not open another, so a text that finishes with one has no
  // extra empty line after it.
  EXPECT_EQ(LocalizeSetting::SplitLines(""), Lines{});
  EXPECT_EQ(LocalizeSetting::SplitLines("a"), Lines{"a"});
  EXPECT_EQ(LocalizeSetting::SplitLines("a\n"), Lines{"a"});
  EXPECT_EQ(LocalizeSetting::SplitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
  // The first LF ends "a" and the second ends an empty line; the first CR ends "b" and the second
  // ends another empty line, which makes four.
  EXPECT_EQ(LocalizeSetting::SplitLines("a\n\nb\r\r"), (Lines{"a", "", "b", ""}));
  EXPECT_EQ(LocalizeSetting::SplitLines("\n"), Lines{""});
}

// ---- converters ----

TEST_F(LocalizeTest, ConvertersShowTheirKeysTextsBeforeTheirFirstFrame) {
  scene.LoadScene("Localize/Labels");
  EXPECT_EQ(Label("Title").text(), "authored");  // nothing happens before the first frame
  Frame();
  EXPECT_EQ(Label("Title").text(), "slingparty");
  EXPECT_EQ(Label("Short").text(), "");       // a short row gives empty texts for the rest
  EXPECT_EQ(Label("Hello").text(), "Hello");  // the comma split "Hello, world"
  EXPECT_EQ(Label("Lower").text(), "kept");   // no row for "title"
  // The converter also records the language it used.
  EXPECT_EQ(scene.FindByName("Title")->Require<TextConverter>().languageIndex, Language::EN);

  // Converters act once: a later change of language does not reach them, only new ones.
  LocalizeSetting::Instance()->languageIndex = Language::ZH_CN;
  Frame();
  EXPECT_EQ(Label("Title").text(), "slingparty");
  SceneObject* later = nullptr;
  for (SceneObject* o : scene.AllObjects())
    if (o->name() == "Later") later = o;
  ASSERT_NE(later, nullptr);
  // This converter has its first frame after the change of language, so it shows the Chinese text
  // while Title keeps the English one.
  later->SetActive(true);
  Frame();
  EXPECT_EQ(later->Require<Text>().text(), "弹弓派对");
}

TEST_F(LocalizeTest, TheRestOfACommaSplitTextShiftsIntoTheNextColumn) {
  scene.LoadScene("Localize/Labels");
  // The change is in time because converters read the language in their first frame, not while the
  // scene loads.
  LocalizeSetting::Instance()->languageIndex = Language::ZH_CN;
  Frame();
  // Fields are not trimmed: the space that followed the comma is still at the front.
  EXPECT_EQ(Label("Hello").text(), " world");
}

TEST_F(LocalizeTest, WithoutATableLabelsKeepTheirTexts) {
  scene.LoadScene("Localize/NoTable");
  Frame();
  EXPECT_EQ(Label("Title").text(), "authored");
}

// ---- export and import ----

TEST_F(LocalizeTest, ExportWritesTheExactSkeletonBytes) {
  test::TempDir dir;
  const std::string file = dir.File("Keyword.csv");
  // The old content is longer than the new, so a file overwritten without being cut would show a
  // leftover tail.
  WriteBytes(file, "an older table that is replaced");
  MakeConverter("First", "A");
  MakeConverter("Second", "B");
  LocalizeSetting::ExportText(file);
  // The file is a byte-order mark, the header and one key per line, with no line end after the
  // last key. Lines are joined with the exporter's own constant, so the test follows it if it
  // changes.
  const std::string le(LocalizeSetting::kLineEnd);
  EXPECT_EQ(ReadBytes(file),
            "\xEF\xBB\xBF"
            "KEY,JP,EN,ZH_CN" +
                le + "A" + le + "B");
}

TEST_F(LocalizeTest, ExportTakesEachObjectsFirstConverterInScanOrder) {
  test::TempDir dir;
  const std::string file = dir.File("Keyword.csv");
  TextConverter* parent = MakeConverter("Parent", "TITLE,,");           // trailing commas go
  parent->gameObject().AddComponent<TextConverter>()->key = "IGNORED";  // only the first counts
  TextConverter* child = MakeConverter("Child", "TITLE");
  // The scan takes Parent, then its child, then Other.
  child->gameObject().SetParent(&parent->gameObject());
  child->gameObject().SetActive(false);  // inactive objects are scanned too
  MakeConverter("Other", "A,B");         // a comma inside stays; only the trailing ones go
  LocalizeSetting::ExportText(file);
  const std::string le(LocalizeSetting::kLineEnd);
  // Equal keys are not merged: "TITLE,," is trimmed to TITLE, the child adds TITLE again, and both
  // lines are written. The import, by contrast, accepts a key just once.
  EXPECT_EQ(ReadBytes(file),
            "\xEF\xBB\xBF"
            "KEY,JP,EN,ZH_CN" +
                le + "TITLE" + le + "TITLE" + le + "A,B");
}

TEST_F(LocalizeTest, ExportToAnUnwritablePathIsAFileError) {
  test::TempDir dir;
  MakeConverter("First", "A");
  // The export does not create the missing folder, so the file can't be opened.
  EXPECT_THROW(LocalizeSetting::ExportText(dir.File("no-such-folder/Keyword.csv")),
               LocalizeSetting::FileError);
}

TEST_F(LocalizeTest, ImportReportsMissingAndUnusedKeysAndWritesNothing) {
  test::TempDir dir;
  const std::string file = dir.File("Keyword.csv");
  const std::string bytes =
      "\xEF\xBB\xBF"
      "KEY,JP,EN,ZH_CN\r\nA,あ,a,啊\r\nX,えっくす,x,叉";
  WriteBytes(file, bytes);
  MakeConverter("First", "A");
  MakeConverter("Second", "B");
  MakeConverter("Third", "B");
  // Logging is on just around the import, so the capture has a message to hold and later tests
  // find it off again.
  Log::SetEnabled(true);
  Log::Capture log;
  LocalizeSetting::ImportReport report = LocalizeSetting::ImportText(file);
  Log::SetEnabled(false);

  // The header counts as a row, so KEY, A and X make three, yet KEY is not listed as unused. B is
  // wanted by two converters but reported once.
  EXPECT_EQ(report.rowCount, 3u);
  EXPECT_EQ(report.missingKeys, Texts{"B"});
  EXPECT_EQ(report.unusedKeys, Texts{"X"});  // the byte-order mark is not part of "KEY"
  EXPECT_TRUE(log.Contains("ImportText(" + file + ")"));
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(scene.FindByName("First")->Require<Text>().text(), "authored");
}

TEST_F(LocalizeTest, ImportRejectsARepeatedKeyNamingItAndItsLine) {
  test::TempDir dir;
  const std::string file = dir.File("Keyword.csv");
  WriteBytes(file, "KEY,JP,EN,ZH_CN\nA,1,1,1\nB,2,2,2\nA,3,3,3\n");
  try {
    LocalizeSetting::ImportText(file);
    FAIL() << "a repeated key was accepted";
  } catch (const LocalizeSetting::FileError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"A\""), std::string::npos) << what;
    EXPECT_NE(what.find(":4:"), std::string::npos) << what;
    EXPECT_NE(what.find("line 2"), std::string::npos) << what;
  }
}

TEST_F(LocalizeTest, ImportOfAMissingFileIsAFileError) {
  test::TempDir dir;
  EXPECT_THROW(LocalizeSetting::ImportText(dir.File("absent.csv")), LocalizeSetting::FileError);
}

TEST_F(LocalizeTest, ExportThenImportFindsEveryKey) {
  test::TempDir dir;
  const std::string file = dir.File("Keyword.csv");
  MakeConverter("First", "A");
  MakeConverter("Second", "B");
  LocalizeSetting::ExportText(file);
  // The exported rows hold keys without texts, and that is enough: a key is missing when it has no
  // row, not when its texts are empty. The header, A and B make three rows.
  LocalizeSetting::ImportReport report = LocalizeSetting::ImportText(file);
  EXPECT_EQ(report.rowCount, 3u);
  EXPECT_TRUE(report.missingKeys.empty());
  EXPECT_TRUE(report.unusedKeys.empty());
}

}  // namespace
}  // namespace sp
