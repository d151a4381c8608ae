/*
 * Converts between colour text and channel values. Parsing goes through the Color32 overload,
 * which sends text with a leading hash sign to ParseHex and looks up anything else in the name
 * table; the Color overload only converts its result. Formatting goes the other way, through
 * RoundChannel and AppendHex, with the RGBA form extending the RGB one.
 */
#include "platform/ui/ColorUtility.h"

#include <array>
#include <cmath>

namespace sp {

namespace {

struct NamedColor {
  std::string_view name;
  Color32 color;
};

// The names the rich-text tags and content may use, with their usual web values.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},  {"black", {0, 0, 0, 255}},           {"orange", {255, 165, 0, 255}},
    {"brown", {165, 42, 42, 255}},   {"maroon", {128, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
    {"aqua", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
}};

// Gives -1 for a character that is not a hexadecimal digit, which ParseHex tests before using the
// value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds only `a` to lower case, so `b` must already be lower case, as the names in the table are.
// Only ASCII letters are folded, independent of the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Takes the digits without the hash sign. `out` is written only after every digit has been
// accepted, so a failure leaves it unchanged.
bool ParseHex(std::string_view digits, Color32& out) {
  size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  // Alpha starts at 255 and is overwritten only by the 4- and 8-digit forms.
  uint8_t ch[4] = {0, 0, 0, 255};
  if (n <= 4) {
    for (size_t i = 0; i < n; ++i) {
      int d = HexDigit(digits[i]);
      if (d < 0) return false;
      // Multiplying by 17 repeats the digit, as d * 16 + d: "F80" gives 255, 136, 0.
      ch[i] = static_cast<uint8_t>(d * 17);  // "F" means "FF"
    }
  } else {
    for (size_t i = 0; i < n / 2; ++i) {
      int hi = HexDigit(digits[2 * i]), lo = HexDigit(digits[2 * i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

// Clamping comes first so that the result fits a byte. 0.5 becomes 127.5, which lround takes away
// from zero to 128, or "80" in hex.
uint8_t RoundChannel(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

void AppendHex(std::string& s, uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  s += kDigits[v >> 4];
  s += kDigits[v & 15];
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color32& color) {
  Color32 parsed;
  bool ok = false;
  if (!text.empty() && text[0] == '#') {
    ok = ParseHex(text.substr(1), parsed);
  } else {
    for (const auto& named : kNamedColors)
      if (EqualsIgnoreCase(text, named.name)) {
        parsed = named.color;
        ok = true;
        break;
      }
  }
  // The output is written on failure too, so a caller's previous colour does not survive a failed
  // parse.
  color = ok ? parsed : Color32{0, 0, 0, 0};
  return ok;
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
  Color32 c;
  bool ok = TryParseHtmlString(text, c);
  color = c.ToColor();
  return ok;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
  std::string s;
  s.reserve(6);
  AppendHex(s, RoundChannel(color.r));
  AppendHex(s, RoundChannel(color.g));
  AppendHex(s, RoundChannel(color.b));
  return s;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
  std::string s = ToHtmlStringRGB(color);
  AppendHex(s, RoundChannel(color.a));
  return s;
}

}  // namespace sp
