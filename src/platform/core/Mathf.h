#pragma once
// Single-precision constants and helpers, and the smooth noise that steers wandering and idles.

namespace sp::Mathf {

inline constexpr float PI = 3.1415927f;
inline constexpr float HalfPI = 1.5707964f;
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.295776f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Two-dimensional Perlin noise with values in about 0..1 (0.5 at whole-number points).
// Repeats every 256 units on each axis.
float PerlinNoise(float x, float y);

}  // namespace sp::Mathf
