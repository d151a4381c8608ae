/*
 * Float colours for arithmetic and byte colours for compact values, with conversions both ways.
 * The operators treat alpha like the other channels and do not clamp, so sums may pass 1 until
 * FromColor cuts them to range.
 */
#pragma once
// Colours as four floats (nominally 0..1) and as four bytes, the form vertex colours take.

#include <cstdint>

namespace sp {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Equal when every channel is within 1e-5 (colours come back from bytes and fades).
  bool operator==(Color o) const;

  static Color Lerp(Color x, Color y, float t);
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to 0..1, times 255, truncated.
  static Color32 FromColor(Color c);
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  // Bytes compare exactly, without the tolerance Color has.
  constexpr bool operator==(const Color32&) const = default;
};

inline bool Color::operator==(Color o) const {
  // The tolerance makes equality non-transitive: 0 equals 0.000008 and that equals 0.000016, yet 0
  // and 0.000016 differ. A NaN channel is unequal even to itself.
  auto near = [](float p, float q) { return (p - q) < 1e-5f && (q - p) < 1e-5f; };
  return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
}

inline Color Color::Lerp(Color x, Color y, float t) {
  // Keeps the blend between the two ends: t = -0.5 gives x, and 0.2 to 0.6 at t = 0.5 gives 0.4.
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return x + (y - x) * t;
}

inline Color32 Color32::FromColor(Color c) {
  auto ch = [](float v) {
    // The clamp must come before the cast, since converting a float outside the byte range is
    // undefined. 0.5 becomes 127.5 and is stored as 127.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(v * 255.0f);
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace sp
