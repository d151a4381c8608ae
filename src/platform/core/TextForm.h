#pragma once
// The text forms that log lines use: numbers in their general form (1 → "1", 0.5 → "0.5",
// up to 7 significant digits), booleans as "True"/"False", vectors as "(x, y, z)",
// colours as "RGBA(r, g, b, a)", arrays as "[a, b]" and enumerations by member name.
// The log is culture-invariant: a dot is always the decimal separator here.

#include <array>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace sp {

// Member names of an enumeration, for its text form. Specialise EnumNames<T>::value as a
// std::array of names indexed by the member's value; members outside it print as numbers.
template <typename T>
struct EnumNames;

#define SP_ENUM_NAMES(Type, ...)                                   \
  template <>                                                      \
  struct sp::EnumNames<Type> {                                     \
    static constexpr std::string_view value[] = {__VA_ARGS__};     \
    static constexpr int count = sizeof(value) / sizeof(value[0]); \
  }

template <typename T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::value;
};

std::string ToText(float v);
std::string ToText(double v);
std::string ToText(int v);
std::string ToText(unsigned v);
std::string ToText(long v);
std::string ToText(long long v);
std::string ToText(unsigned long v);
std::string ToText(bool v);
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s ? s : ""; }
std::string ToText(Vector2 v);
std::string ToText(Vector3 v);
std::string ToText(Quaternion q);
std::string ToText(Color c);

template <NamedEnum T>
std::string ToText(T v) {
  int i = static_cast<int>(v);
  if (i >= 0 && i < EnumNames<T>::count) return std::string(EnumNames<T>::value[i]);
  return ToText(i);
}

// Unnamed enumerations print as their number.
template <typename T>
requires(std::is_enum_v<T> && !NamedEnum<T>) std::string ToText(T v) {
  return ToText(static_cast<long long>(v));
}

template <typename T>
std::string ToText(const std::vector<T>& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) s += ", ";
    s += ToText(items[i]);
  }
  return s + "]";
}

// "Name(a, b, c)": the line most operations write on entry.
template <typename... Args>
std::string CallText(std::string_view name, const Args&... args) {
  std::string s(name);
  s += '(';
  bool first = true;
  ((s += (first ? "" : ", "), s += ToText(args), first = false), ...);
  s += ')';
  return s;
}

}  // namespace sp
