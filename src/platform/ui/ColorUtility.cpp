#include "platform/ui/ColorUtility.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace sp::ColorUtility {

namespace {

struct NamedColor {
  std::string_view name;
  uint8_t r, g, b, a;
};

// The names content may use; the same set the rich-text colour tags accept.
constexpr std::array<NamedColor, 23> kNames{{
    {"red", 255, 0, 0, 255},       {"cyan", 0, 255, 255, 255},        {"blue", 0, 0, 255, 255},
    {"darkblue", 0, 0, 160, 255},  {"lightblue", 173, 216, 230, 255}, {"purple", 128, 0, 128, 255},
    {"yellow", 255, 255, 0, 255},  {"lime", 0, 255, 0, 255},          {"fuchsia", 255, 0, 255, 255},
    {"white", 255, 255, 255, 255}, {"silver", 192, 192, 192, 255},    {"grey", 128, 128, 128, 255},
    {"gray", 128, 128, 128, 255},  {"black", 0, 0, 0, 255},           {"orange", 255, 165, 0, 255},
    {"brown", 165, 42, 42, 255},   {"maroon", 128, 0, 0, 255},        {"green", 0, 128, 0, 255},
    {"olive", 128, 128, 0, 255},   {"navy", 0, 0, 128, 255},          {"teal", 0, 128, 128, 255},
    {"aqua", 0, 255, 255, 255},    {"magenta", 255, 0, 255, 255},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

uint8_t ToByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

void AppendHex(std::string& s, uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  s += kDigits[v >> 4];
  s += kDigits[v & 15];
}

}  // namespace

bool TryParseHtmlString(std::string_view text, Color& color) {
  if (text.empty()) return false;
  if (text[0] != '#') {
    for (const NamedColor& n : kNames)
      if (EqualsIgnoreCase(text, n.name)) {
        color = Color32(n.r, n.g, n.b, n.a).ToColor();
        return true;
      }
    return false;
  }
  std::string_view hex = text.substr(1);
  int digits[8];
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
  for (size_t i = 0; i < hex.size(); ++i)
    if ((digits[i] = HexDigit(hex[i])) < 0) return false;
  uint8_t ch[4] = {0, 0, 0, 255};
  if (hex.size() <= 4) {
    // The short forms double each digit: #F80 is #FF8800.
    for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<uint8_t>(digits[i] * 17);
  } else {
    for (size_t i = 0; i < hex.size() / 2; ++i)
      ch[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
  }
  color = Color32(ch[0], ch[1], ch[2], ch[3]).ToColor();
  return true;
}

std::string ToHtmlStringRGB(Color color) {
  std::string s;
  s.reserve(6);
  AppendHex(s, ToByte(color.r));
  AppendHex(s, ToByte(color.g));
  AppendHex(s, ToByte(color.b));
  return s;
}

std::string ToHtmlStringRGBA(Color color) {
  std::string s = ToHtmlStringRGB(color);
  AppendHex(s, ToByte(color.a));
  return s;
}

}  // namespace sp::ColorUtility
