// The game's keyword table, assets/Text/Keyword.csv, against its format and the labels of the
// game's content.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "input_text/LocalizeSetting.h"
#include "input_text/TextConverter.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/content/TextAsset.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

class KeywordTableTest : public testing::Test {
 protected:
  void SetUp() override {
    Resources::SetSearchPath({});  // the built-in assets only
    Content::ClearCache();
    table = TextAsset::Load("Text/Keyword");
  }
  void TearDown() override { Content::ClearCache(); }
  TextAsset table;
};

TEST_F(KeywordTableTest, EveryRowHasAKeyAndATextForEachLanguage) {
  std::vector<std::string_view> lines = LocalizeSetting::SplitLines(table.text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "KEY,JP,EN,ZH_CN");
  std::set<std::string_view> keys;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + std::string(lines[i]));
    std::vector<std::string_view> fields = LocalizeSetting::SplitFields(lines[i]);
    // A comma inside a text would show as one more field.
    ASSERT_EQ(fields.size(), 1u + LocalizeSetting::kLanguageCount);
    EXPECT_FALSE(fields[0].empty());
    EXPECT_TRUE(keys.insert(fields[0]).second) << "repeated key";
    for (std::string_view text : fields) {
      EXPECT_FALSE(text.empty());
      EXPECT_NE(text.front(), ' ');
      EXPECT_NE(text.back(), ' ');
    }
    // Japanese and Chinese texts take the full-width marks (！ and ？), which sit with their glyphs.
    if (i == 0) continue;
    for (size_t column : {1u + static_cast<size_t>(LocalizeSetting::LanguageIndex::JP),
                          1u + static_cast<size_t>(LocalizeSetting::LanguageIndex::ZH_CN)}) {
      EXPECT_EQ(fields[column].find_first_of("!?"), std::string_view::npos)
          << "a half-width mark in \"" << fields[column] << "\"";
    }
  }
}

TEST_F(KeywordTableTest, EveryConverterKeyInTheContentHasARow) {
  // Every template and scene under the assets, built quietly (no callbacks run).
  namespace fs = std::filesystem;
  Scene scene;
  const std::string folder = Resources::BuiltinFolder();
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string path = fs::relative(entry.path(), folder).replace_extension("").generic_string();
    if (Resources::ReadText(path, ".json").find("\"object") == std::string::npos)
      continue;  // a settings file
    Content::BuildScene(Content::LoadTemplate(path), scene);
  }
  std::vector<TextConverter*> converters = scene.FindObjectsOfType<TextConverter>(/*includeInactive=*/true);
  if (converters.empty() && !fs::exists(folder + "/Scene/Main.json")) GTEST_SKIP() << "no main scene yet";
  for (TextConverter* c : converters)
    EXPECT_TRUE(LocalizeSetting::GetKeyword(c->key, &table))
        << "no row for \"" << c->key << "\" of " << c->gameObject().name();
}

}  // namespace
}  // namespace sp
