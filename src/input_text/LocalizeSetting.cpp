#include "input_text/LocalizeSetting.h"

#include <set>

#include "input_text/TextConverter.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"
#include "platform/text/TextFile.h"
#include "platform/ui/FontLibrary.h"
#include "toolkit/SystemFunc.h"

namespace sp {

SP_REGISTER_COMPONENT(LocalizeSetting);

namespace {

// The first TextConverter of each loaded object, in the order of the object scan.
std::vector<TextConverter*> CollectConverters() {
  std::vector<TextConverter*> out;
  for (SceneObject* o : SystemFunc::GetAllObjects())
    if (auto* c = o->GetComponent<TextConverter>()) out.push_back(c);
  return out;
}

// Drops the separator left over when a comma is added after each name; commas inside stay, so
// "KEY,JP," becomes "KEY,JP".
std::string_view TrimTrailingCommas(std::string_view s) {
  while (!s.empty() && s.back() == ',') s.remove_suffix(1);
  return s;
}

}  // namespace

// Every index from 0 to kLanguageCount - 1 needs an entry here: Awake reads them with at(), which
// throws for a missing one.
const std::map<LocalizeSetting::LanguageIndex, LocalizeSetting::LanguageClass>&
LocalizeSetting::LanguageDic() {
  static const std::map<LanguageIndex, LanguageClass> dic{
      {LanguageIndex::JP, {LanguageIndex::JP, "日本語", SystemLanguage::Japanese}},
      {LanguageIndex::EN, {LanguageIndex::EN, "English", SystemLanguage::English}},
      {LanguageIndex::ZH_CN, {LanguageIndex::ZH_CN, "简体字", SystemLanguage::ChineseSimplified}},
  };
  return dic;
}

LocalizeSetting* LocalizeSetting::Instance() { return SingleInstance<LocalizeSetting>::Get(); }

void LocalizeSetting::Awake() {
  // A second setting (a scene loaded again) removes its object but still picks its language,
  // so whatever reads it in the meantime sees the same choice. The stored one may be this very
  // setting, found by an Instance look-up from an earlier creation step in the same wake.
  if (!SingleInstance<LocalizeSetting>::Claim(this)) {
    gameObject().scene().Destroy(&gameObject());
  } else {
    gameObject().scene().DontDestroyOnLoad(&gameObject());
  }

  if (localizeType == LocalizeType::Auto) {
    languageIndex = LanguageIndex::EN;
    const SystemLanguage device = App::Language();
    for (int i = 0; i < kLanguageCount; ++i) {
      auto index = static_cast<LanguageIndex>(i);
      if (LanguageDic().at(index).systemLanguage == device) languageIndex = index;
    }
  }

  if (!keywordTextAssetPath.empty() && !keywordTextAsset)
    keywordTextAsset = TextAsset::Load(keywordTextAssetPath);

  // Han characters are drawn in the face of the language shown, not the device's: a Japanese
  // screen on an English phone still uses the Japanese forms.
  static constexpr FontLanguage kFaces[] = {FontLanguage::Japanese, FontLanguage::Other,
                                            FontLanguage::ChineseSimplified};
  const int face = static_cast<int>(languageIndex);
  if (face >= 0 && face < kLanguageCount) FontLibrary::Instance().SetLanguage(kFaces[face]);
}

void LocalizeSetting::AuthoredFields(Fields& f) {
  f.Field("localizeType", localizeType);
  f.Field("languageIndex", languageIndex);
  f.Field("keywordTextAsset", keywordTextAssetPath);
  // Refused when the content is loaded rather than when the table is first read.
  if (!keywordTextAssetPath.empty()) Resources::CheckPath(keywordTextAssetPath);
}

// The views point into text, which must outlive them. Blank lines in the middle are kept as empty
// entries, which keeps the line numbers of ImportText right: "a", CRLF, LF, "b" gives "a", "" and
// "b".
std::vector<std::string_view> LocalizeSetting::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

// Returns at least one field, even for an empty line, so callers may take fields[0] and begin() +
// 1 unchecked. "a,,b" gives "a", "" and "b"; "a," gives "a" and "".
std::vector<std::string_view> LocalizeSetting::SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

std::optional<std::vector<std::string>> LocalizeSetting::GetKeyword(std::string_view key,
                                                                    const TextAsset* textAsset) {
  if (!textAsset) return std::nullopt;
  // Line by line from the top; only the matching row is split into its texts.
  const std::string_view text = textAsset->text;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Without a comma find returns npos, and the whole line is the key.
    const std::string_view first = line.substr(0, line.find(','));
    if (first == key) {
      std::vector<std::string_view> fields = SplitFields(line);
      std::vector<std::string> texts(fields.begin() + 1, fields.end());
      // TextConverter indexes the result by language, so a short row must still reach every
      // column: "OK,Yes" gives "Yes" and two empty texts.
      if (texts.size() < static_cast<size_t>(kLanguageCount)) texts.resize(kLanguageCount);
      return texts;
    }
    // For a last line with no terminator, end equals the text size; the bounds test comes first,
    // so text[end] is not read, and start moves past the size and ends the loop.
    start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
  }
  return std::nullopt;
}

void LocalizeSetting::ExportText(const std::string& path) {
  Log::Call("ExportText", path);
  std::vector<TextConverter*> converters = CollectConverters();

  std::string header = "KEY,";
  for (std::string_view name : EnumNames<LanguageIndex>::value) (header += name) += ',';
  std::string text(TrimTrailingCommas(header));
  for (TextConverter* c : converters) {
    text += kLineEnd;
    text += TrimTrailingCommas(c->key);
  }
  if (!TextFile::Write(path, text, /*withByteOrderMark=*/true))
    throw FileError("cannot write the keyword table '" + path + "'");
}

LocalizeSetting::ImportReport LocalizeSetting::ImportText(const std::string& path) {
  Log::Call("ImportText", path);
  std::optional<std::string> text = TextFile::Read(path);
  if (!text) throw FileError("cannot read the keyword table '" + path + "'");

  struct Row {
    std::vector<std::string> texts;
    size_t line;  // 1-based, for messages
  };
  std::map<std::string, Row, std::less<>> rows;
  std::vector<std::string> order;  // keys in file order
  size_t lineNumber = 0;
  for (std::string_view line : SplitLines(*text)) {
    ++lineNumber;
    std::vector<std::string_view> fields = SplitFields(line);
    std::string key(fields[0]);
    // A blank line is a row with an empty key, so two of them count as a repeat.
    if (auto it = rows.find(key); it != rows.end())
      throw FileError(path + ":" + std::to_string(lineNumber) + ": the key \"" + key +
                      "\" is repeated (first on line " + std::to_string(it->second.line) + ")");
    rows.emplace(key, Row{std::vector<std::string>(fields.begin() + 1, fields.end()), lineNumber});
    // The move comes last because the check and the map entry above still need the key.
    order.push_back(std::move(key));
  }

  ImportReport report;
  report.rowCount = rows.size();
  std::set<std::string, std::less<>> used;
  for (TextConverter* c : CollectConverters()) {
    // Recording the key before the look-up reports a missing key once however many labels share
    // it, and leaves used complete for the unused check below.
    if (!used.insert(c->key).second) continue;
    if (!rows.contains(c->key)) report.missingKeys.push_back(c->key);
  }
  // Goes through order because the map is sorted by key and has lost the file order.
  for (const std::string& key : order)
    if (key != "KEY" && !used.contains(key)) report.unusedKeys.push_back(key);
  return report;
}

}  // namespace sp
