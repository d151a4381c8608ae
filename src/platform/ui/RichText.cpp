/*
 * Turns marked-up UTF-8 into a list of styled characters. ParseRichText walks the text once with a
 * current style: at each '<' it asks ReadTag for a tag, and a tag it accepts changes the style and
 * is skipped, while anything else goes through DecodeUtf8 and is appended with the style of the
 * moment. Both paths move the index forward, so the walk always ends.
 */
#include "platform/ui/RichText.h"

#include <charconv>

#include "platform/ui/ColorUtility.h"

namespace sp {

// Needs i < s.size(), as the lead byte is read unchecked. Whatever the input, i moves on by at
// least one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra;
  char32_t cp;
  // Starting at 0xC2 leaves out 0xC0 and 0xC1, which could only spell overlong ASCII, so the
  // overlong test below need not look at two-byte forms.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;  // a stray continuation byte or a lead byte that no valid sequence starts with
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;  // a cut-short sequence: drop its lead byte, the rest decode on their own
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  // By now i is past the whole sequence, so E0 80 80 (overlong) or ED A0 80 (surrogate 0xD800)
  // gives a single U+FFFD.
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
  TagKind kind;
  bool closing;
  std::string_view value;  // after '=', quotes removed
  size_t length;           // characters of the whole tag, '<' to '>'
};

// Reads a tag at the start of `s` (which starts with '<'); false when it is none we know.
bool ReadTag(std::string_view s, Tag& tag) {
  size_t end = s.find('>');
  if (end == std::string_view::npos) return false;
  std::string_view body = s.substr(1, end - 1);
  tag.length = end + 1;
  tag.closing = !body.empty() && body[0] == '/';
  if (tag.closing) body.remove_prefix(1);
  std::string_view name = body, value;
  if (size_t eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
  }
  if (name == "color")
    tag.kind = TagKind::Color;
  else if (name == "b")
    tag.kind = TagKind::Bold;
  else if (name == "i")
    tag.kind = TagKind::Italic;
  else if (name == "size")
    tag.kind = TagKind::Size;
  else
    return false;
  // A '=' makes name shorter than body even when nothing follows it, so <b=1> and </size=2> are
  // refused by the first test and <color=> by the empty value.
  bool hasValue = name.size() != body.size();
  bool wantsValue = !tag.closing && (tag.kind == TagKind::Color || tag.kind == TagKind::Size);
  if (hasValue != wantsValue || (wantsValue && value.empty())) return false;
  tag.value = value;
  return true;
}

}  // namespace

void ParseRichText(std::string_view text, bool rich, const TextStyle& base, std::vector<StyledChar>& out) {
  Color32 baseColor = Color32::FromColor(base.color);
  StyledChar style{0, baseColor, base.size, base.bold, false};
  // One stack per kind of tag holds the style to return to when the tag closes.
  std::vector<Color32> colors;
  std::vector<float> sizes;
  // Bold and italic are only on or off, so a count of open tags does the work of a stack.
  int boldDepth = 0, italicDepth = 0;

  for (size_t i = 0; i < text.size();) {
    if (rich && text[i] == '<') {
      Tag tag{};
      if (ReadTag(text.substr(i), tag)) {
        bool taken = true;
        switch (tag.kind) {
          case TagKind::Color:
            if (tag.closing) {
              if ((taken = !colors.empty())) {
                style.color = colors.back();
                colors.pop_back();
              }
            } else {
              Color32 c;
              if ((taken = ColorUtility::TryParseHtmlString(tag.value, c))) {
                // The saved colour already carries the label's alpha, so closing restores it as it
                // is. The new alpha is scaled by the label's and not by the enclosing tag's, so
                // nesting does not fade twice: 128 under a label alpha of 128 gives (16384 + 127)
                // / 255 = 64.
                colors.push_back(style.color);
                c.a = static_cast<uint8_t>((c.a * baseColor.a + 127) / 255);
                style.color = c;
              }
            }
            break;
          case TagKind::Size:
            if (tag.closing) {
              if ((taken = !sizes.empty())) {
                style.size = sizes.back();
                sizes.pop_back();
              }
            } else {
              float v = 0;
              auto [p, ec] = std::from_chars(tag.value.data(), tag.value.data() + tag.value.size(), v);
              // The number must fill the whole value, so 20px is refused; v >= 0 also turns away
              // NaN, while 0 passes.
              if ((taken = ec == std::errc() && p == tag.value.data() + tag.value.size() && v >= 0)) {
                sizes.push_back(style.size);
                style.size = v;
              }
            }
            break;
          case TagKind::Bold:
            if (!tag.closing)
              ++boldDepth;
            else if (boldDepth > 0)
              --boldDepth;
            else
              taken = false;
            style.bold = base.bold || boldDepth > 0;
            break;
          case TagKind::Italic:
            if (!tag.closing)
              ++italicDepth;
            else if (italicDepth > 0)
              --italicDepth;
            else
              taken = false;
            style.italic = italicDepth > 0;
            break;
        }
        // A refused tag falls through: its '<' is decoded as a plain character and the rest
        // follows in later rounds.
        if (taken) {
          i += tag.length;
          continue;
        }
      }
    }
    style.codePoint = DecodeUtf8(text, i);
    out.push_back(style);
  }
}

}  // namespace sp
