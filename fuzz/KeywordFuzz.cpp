// The keyword table's look-up on arbitrary text and keys, checked against the table read the
// slow way (split into lines, then fields): the first row whose key matches, padded to the
// number of languages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "input_text/LocalizeSetting.h"

namespace {

// The first byte chooses the key. With its top bit set the key is the first field of a line of
// the table (line number: the low six bits, wrapped), since keys that are row keys are what the
// look-up must find; else the key is the next (low six bits) bytes and the table what follows.
void Split(const uint8_t* data, size_t size, std::string& key, std::string& table) {
  if (size == 0) return;
  const size_t choice = data[0] & 0x3f;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 0x80) {
    table = std::string(rest);
    std::vector<std::string_view> lines = sp::LocalizeSetting::SplitLines(table);
    if (!lines.empty()) key = std::string(sp::LocalizeSetting::SplitFields(lines[choice % lines.size()])[0]);
  } else {
    const size_t keyLength = std::min(choice, rest.size());
    key = std::string(rest.substr(0, keyLength));
    table = std::string(rest.substr(keyLength));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using sp::LocalizeSetting;
  std::string key, table;
  Split(data, size, key, table);
  sp::TextAsset asset{"Fuzz/Keyword", table};

  std::optional<std::vector<std::string>> found = LocalizeSetting::GetKeyword(key, &asset);

  std::optional<std::vector<std::string>> expected;
  for (std::string_view line : LocalizeSetting::SplitLines(table)) {
    std::vector<std::string_view> fields = LocalizeSetting::SplitFields(line);
    if (fields.empty() || fields[0] != key) continue;
    expected.emplace(fields.begin() + 1, fields.end());
    if (expected->size() < LocalizeSetting::kLanguageCount) expected->resize(LocalizeSetting::kLanguageCount);
    break;
  }
  if (found != expected) std::abort();
  if (LocalizeSetting::GetKeyword(key, nullptr)) std::abort();
  return 0;
}
