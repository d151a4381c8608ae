/*
 * Turns numbers, booleans, vectors and colours into log text. Floats and the parts of vectors and
 * colours all pass through the double form, so its rounding and special cases hold for them too.
 */
#include "platform/core/TextForm.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace sp {

std::string ToText(double v) {
  // Spelled out here because printf's own words for these values vary between platforms.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[48];
  // Seven digits hide the float's rounding error: 0.1f widens to 0.100000001490116 and prints as
  // "0.1".
  std::snprintf(buf, sizeof buf, "%.7g", v);
  std::string s = buf;
  // Only a true negative zero gets here; -1e-9 prints as "-1e-09" and keeps its sign.
  if (s == "-0") s = "0";
  return s;
}
std::string ToText(float v) { return ToText(static_cast<double>(v)); }
std::string ToText(int v) { return std::to_string(v); }
std::string ToText(unsigned v) { return std::to_string(v); }
std::string ToText(long v) { return std::to_string(v); }
std::string ToText(long long v) { return std::to_string(v); }
std::string ToText(unsigned long v) { return std::to_string(v); }
std::string ToText(bool v) { return v ? "True" : "False"; }

namespace {
// Joins parts as "(a, b, c)"; built with appends (GCC 12 warns falsely on "(" + std::string).
std::string Joined(const char* open, std::initializer_list<float> parts) {
  std::string s = open;
  bool first = true;
  for (float p : parts) {
    if (!first) s += ", ";
    s += ToText(p);
    first = false;
  }
  s += ')';
  return s;
}
}  // namespace

std::string ToText(Vector2 v) { return Joined("(", {v.x, v.y}); }
std::string ToText(Vector3 v) { return Joined("(", {v.x, v.y, v.z}); }
std::string ToText(Quaternion q) { return Joined("(", {q.x, q.y, q.z, q.w}); }
std::string ToText(Color c) { return Joined("RGBA(", {c.r, c.g, c.b, c.a}); }

}  // namespace sp
