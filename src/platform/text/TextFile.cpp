/*
 * Moves whole files between disk and memory in binary mode, repairing text on the way in only.
 * Read gathers the bytes, drops one leading byte-order mark and passes the rest to SanitizeUtf8,
 * while Write stores the caller's bytes as given. A unique_ptr closes the stream on the early
 * returns.
 */
#include "platform/text/TextFile.h"

#include <cstdio>
#include <memory>

namespace sp {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

}  // namespace

std::string TextFile::SanitizeUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  const size_t n = in.size();
  auto byte = [&](size_t k) { return static_cast<unsigned char>(in[k]); };
  while (i < n) {
    unsigned char c = byte(i);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte (which rules out overlong forms,
    // surrogates and code points past U+10FFFF).
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
      len = 2;
    else if (c == 0xE0)
      len = 3, lo = 0xA0;
    else if (c == 0xED)
      len = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF)
      len = 3;
    else if (c == 0xF0)
      len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
      len = 4;
    else if (c == 0xF4)
      len = 4, hi = 0x8F;
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    // k counts the bytes that fit so far, the lead byte included. E2 82 41 stops at k = 2, so E2
    // 82 becomes one U+FFFD and 41 is read again as "A". A sequence cut off by the end of the
    // input also leaves k short of len.
    size_t k = 1;
    for (; k < len && i + k < n; ++k) {
      unsigned char b = byte(i + k);
      unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
      if (b < min || b > max) break;
    }
    if (k == len)
      out.append(in.substr(i, len));
    else
      out += kReplacement;
    i += k;
  }
  return out;
}

std::optional<std::string> TextFile::Read(const std::string& path) {
  File f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  std::string bytes;
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.append(buf, got);
  // fread returns 0 both at the end and on an error, so only ferror tells a complete file from a
  // broken read. An empty file gives an empty string, not none.
  if (std::ferror(f.get())) return std::nullopt;
  std::string_view view = bytes;
  if (view.starts_with(kByteOrderMark)) view.remove_prefix(kByteOrderMark.size());
  return SanitizeUtf8(view);
}

bool TextFile::Write(const std::string& path, std::string_view text, bool withByteOrderMark) {
  File f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  if (withByteOrderMark && std::fwrite(kByteOrderMark.data(), 1, kByteOrderMark.size(), f.get()) != 3)
    return false;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f.get()) != text.size()) return false;
  // Released first so that the deleter does not close the stream a second time. fclose flushes the
  // buffer, so a late write failure shows only in its result.
  FILE* raw = f.release();
  return std::fclose(raw) == 0;
}

}  // namespace sp
