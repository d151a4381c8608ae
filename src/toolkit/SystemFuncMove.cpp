// Easing, Bezier curves and the timed moves and turns of the toolkit.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "toolkit/SystemFunc.h"

namespace sp {

namespace {

bool IsEase(SystemFunc::EaseType e) {
  auto v = static_cast<int32_t>(e);
  return v >= 0 && v <= 3;
}

// n choose i, exact in float for every curve degree a path is likely to have.
float Binomial(int n, int i) {
  double c = 1;
  for (int k = 1; k <= i; ++k) c = c * (n - i + k) / k;
  return static_cast<float>(c);
}

// The integer part of a float as the integer arithmetic below takes it; values past the int
// range are held at its ends instead of overflowing.
int32_t TruncateToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483520.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// A speed of 0 makes the duration infinite (or 0 / 0 for no way to go): the eased phase would then
// hold the target at its start for good. Such a move goes straight to its end placement.
float Finite(float stepTime) { return std::isfinite(stepTime) ? stepTime : 0; }

}  // namespace

float SystemFunc::EaseFraction(EaseType easeType, float time, float stepTime) {
  // The division by the whole duration is the last step inside the sine and cosine.
  switch (easeType) {
    case EaseType::Linear:
      return time / stepTime;
    case EaseType::EaseIn:
      return std::sin(time * Mathf::HalfPI / stepTime);
    case EaseType::EaseOut:
      return 1 - std::cos(time * Mathf::HalfPI / stepTime);
    case EaseType::EaseInOut:
      return (1 - std::cos(time * Mathf::PI / stepTime)) * 0.5f;
  }
  return 0;
}

Vector3 SystemFunc::BezierPoint(const std::vector<Vector3>& points, float value) {
  const int n = static_cast<int>(points.size()) - 1;
  const float t = value;
  Vector3 sum = Vector3::Zero();
  for (int i = 0; i <= n; ++i) {
    const float weight =
        Binomial(n, i) * std::pow(1 - t, static_cast<float>(n - i)) * std::pow(t, static_cast<float>(i));
    sum += points[static_cast<size_t>(i)] * weight;
  }
  return sum;
}

float SystemFunc::BezierLength(const std::vector<Vector3>& points, int32_t accuracy) {
  float length = 0;
  const auto steps = static_cast<float>(accuracy);
  for (int32_t i = 0; i < accuracy; ++i) {
    Vector3 a = BezierPoint(points, static_cast<float>(i) / steps);
    Vector3 b = BezierPoint(points, static_cast<float>(i + 1) / steps);
    length += Vector3::Distance(a, b);
  }
  return length;
}

float SystemFunc::CalculateTime(float value) {
  const int32_t hours = TruncateToInt(value) / 3600;
  const int32_t minutes = TruncateToInt(std::fmod(value, 3600.0f) / 60);
  return static_cast<float>(hours) + static_cast<float>(minutes) / 100;
}

Routine SystemFunc::MovePosition(Ref<SceneObject> target, BenchMark benchMark, float value, EaseType easeType,
                                 std::vector<Vector3> positions) {
  Log::Call("MovePosition", target, benchMark, value, easeType, positions);
  std::vector<Vector3> points;
  points.reserve(positions.size() + 1);
  points.push_back(target->transform().position());
  points.insert(points.end(), positions.begin(), positions.end());

  float stepTime = 0;
  if (benchMark == BenchMark::Speed)
    stepTime = Finite(BezierLength(points, 100) / value);
  else if (benchMark == BenchMark::Time)
    stepTime = value;

  if (IsEase(easeType)) {
    float time = 0;
    while (ActiveCheck(target) && time < stepTime) {
      target->transform().SetPosition(BezierPoint(points, EaseFraction(easeType, time, stepTime)));
      time += Time::DeltaTime();
      co_yield NextFrame;
    }
  }
  // Even an inactive target is put on the end point; a destroyed one is left alone. Without a
  // point to go to there is nothing to snap to.
  if (SceneObject* t = target.get(); t && !positions.empty()) t->transform().SetPosition(positions.back());
}

Routine SystemFunc::RotateDirection(Ref<SceneObject> target, BenchMark benchMark, float value,
                                    EaseType easeType, Vector3 direction) {
  Log::Call("RotateDirection", target, benchMark, value, easeType, direction);
  direction = direction.Normalized();

  float stepTime = 0;
  if (benchMark == BenchMark::Speed)
    stepTime = Finite(Vector3::Angle(target->transform().forward(), direction) / (value * Mathf::Rad2Deg));
  else if (benchMark == BenchMark::Time)
    stepTime = value;
  const Vector3 origin = target->transform().forward();

  if (IsEase(easeType)) {
    float time = 0;
    while (ActiveCheck(target) && time < stepTime) {
      // Straight interpolation of the two vectors, not a spherical one: only its direction
      // matters. Halfway through a turn to the exact opposite it is zero and the platform keeps
      // the rotation as it is.
      target->transform().SetForward(
          Vector3::Lerp(origin, direction, EaseFraction(easeType, time, stepTime)));
      time += Time::DeltaTime();
      co_yield NextFrame;
    }
  }
  if (SceneObject* t = target.get()) t->transform().SetForward(direction);
}

}  // namespace sp
