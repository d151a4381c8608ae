#pragma once
// The display language of the fixed UI texts and the keyword table that holds them.
//
// One LocalizeSetting lives for the whole run (it survives scene loads). On creation it picks the
// language: in Auto mode from the device language (Japanese → JP, Chinese Simplified → ZH_CN,
// anything else → EN), in Manual mode the authored one. TextConverters on the labels read the
// chosen language and the table before their first frame.
//
// The keyword table is plain comma-separated UTF-8: one row a line (a line ends at LF, CR or
// CRLF), split at every comma with no quoting, escaping or trimming. The first field is the key,
// then the texts in LanguageIndex order. The header row KEY,JP,EN,ZH_CN is an ordinary row whose
// key is "KEY". So no text may hold a comma: the part after it would slide into the next column.
//
// ExportText and ImportText are authoring tools (run by `slingparty-tool keywords ...`); nothing
// in the running game calls them.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/App.h"
#include "platform/content/TextAsset.h"
#include "platform/core/TextForm.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace sp {

class LocalizeSetting : public Component {
  SP_COMPONENT(LocalizeSetting)
 public:
  enum class LocalizeType : int32_t {
    Auto = 0,    // the language follows the device's language
    Manual = 1,  // the authored language stays in force
  };
  // Also the column order of the keyword table; its member count is the number of text columns.
  enum class LanguageIndex : int32_t { JP = 0, EN = 1, ZH_CN = 2 };
  static constexpr int kLanguageCount = 3;

  struct LanguageClass {
    LanguageIndex languageIndex = LanguageIndex::JP;
    std::string languageName;       // in the language itself; for display only
    SystemLanguage systemLanguage;  // the device language that selects it in Auto mode
  };

  // A file error of the tools, or a repeated key on import. The file is closed when it is raised.
  class FileError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // What an import found, comparing the file with the converters of the loaded scenes.
  struct ImportReport {
    size_t rowCount = 0;                   // rows read, the header included
    std::vector<std::string> missingKeys;  // converter keys with no row, in scan order, each once
    std::vector<std::string> unusedKeys;   // row keys that no converter uses, in file order (header left out)
  };

  // The line terminator of this platform; the export writes it between rows.
#ifdef _WIN32
  static constexpr std::string_view kLineEnd = "\r\n";
#else
  static constexpr std::string_view kLineEnd = "\n";
#endif

  // ---- authored ----
  LocalizeType localizeType = LocalizeType::Auto;
  // The chosen language: authored for Manual, computed on creation for Auto (JP until then).
  LanguageIndex languageIndex = LanguageIndex::JP;
  // The keyword table, loaded on creation from the authored resource path (may be absent).
  std::optional<TextAsset> keywordTextAsset;
  std::string keywordTextAssetPath;  // authored as "keywordTextAsset", e.g. "Text/Keyword"

  // The three languages, built once per process on first use.
  static const std::map<LanguageIndex, LanguageClass>& LanguageDic();

  // The stored instance; when none is stored (or it has been destroyed), the first active one in
  // the loaded scene, which is then stored. Null when there is none.
  static LocalizeSetting* Instance();

  // The texts of the first row of `textAsset` whose key is exactly `key`, padded with empty
  // texts to kLanguageCount (a longer row keeps all its fields). None when `textAsset` is null or
  // no row matches. Reads the table from its first line every time.
  static std::optional<std::vector<std::string>> GetKeyword(std::string_view key, const TextAsset* textAsset);

  // Writes a skeleton table to exactly the file at `path` (replacing it): a byte-order mark, the
  // header, then one row per converter of the loaded scene holding its key, rows separated by
  // kLineEnd and no line end after the last. Raises FileError when the file cannot be written.
  static void ExportText(const std::string& path);
  // Reads the table at exactly `path` (a byte-order mark is skipped) into a map by key and looks
  // every converter's key up in it. Writes nothing anywhere. Raises FileError, naming the key and
  // both lines, when a key occurs twice, and when the file cannot be read.
  static ImportReport ImportText(const std::string& path);

  // ---- helpers of the table format, shared with the tests and the tools ----
  // The lines of `text`: a line ends at LF, CR or CRLF; a line end at the very end opens no
  // further line, and an empty text has no lines.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // A row split at every comma; empty fields stay.
  static std::vector<std::string_view> SplitFields(std::string_view line);

  void Awake() override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp

SP_ENUM_NAMES(sp::LocalizeSetting::LocalizeType, "Auto", "Manual");
SP_ENUM_NAMES(sp::LocalizeSetting::LanguageIndex, "JP", "EN", "ZH_CN");
