#pragma once
// UTF-8 text files, with or without a byte-order mark.

#include <optional>
#include <string>
#include <string_view>

namespace sp {

class TextFile {
 public:
  // The UTF-8 byte-order mark, EF BB BF.
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

  // The whole file as UTF-8, a leading byte-order mark skipped and any byte sequence that is
  // not UTF-8 replaced by U+FFFD, so callers never see broken text. None when the file
  // cannot be opened or read.
  static std::optional<std::string> Read(const std::string& path);

  // Creates the file, replacing any file there, with the text as it is (line ends included),
  // after a byte-order mark when withByteOrderMark is true. False when it cannot be written.
  static bool Write(const std::string& path, std::string_view text, bool withByteOrderMark);

  // The text with every invalid UTF-8 sequence replaced by U+FFFD (one per maximal bad
  // subpart, the usual convention).
  static std::string SanitizeUtf8(std::string_view bytes);
};

}  // namespace sp
