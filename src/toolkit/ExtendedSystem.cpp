#include "toolkit/ExtendedSystem.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace sp {

namespace {

// Growing a box that is still the zero box would drag the origin into the result: the first box
// of some size is taken as it is instead.
void Grow(Bounds& result, const Bounds& b) {
  if (result.size == Vector3::Zero())
    result = b;
  else
    result.Encapsulate(b);
}

// A ratio rounded to two decimals as fixed two-decimal text shows it (half away from zero), read
// back as a float: 2.1666667 → "2.17" → 2.17.
float RoundTwoDecimals(float value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e15f) return value;
  // The float's exact decimal expansion, so that the rounding digit is the true one; then half
  // away from zero at the third decimal. to_chars and from_chars ignore the C locale.
  char buf[128];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::fabs(value)),
                                 std::chars_format::fixed, 40);
  if (ec != std::errc()) return value;
  std::string_view text(buf, static_cast<size_t>(end - buf));
  size_t dot = text.find('.');
  if (dot == std::string_view::npos || text.size() < dot + 4) return value;
  long long cents = 0;
  for (size_t i = 0; i < dot + 3; ++i)
    if (i != dot) cents = cents * 10 + (text[i] - '0');
  if (text[dot + 3] >= '5') ++cents;
  char out[32];
  char* p = out;
  if (value < 0) *p++ = '-';
  p = std::to_chars(p, out + sizeof out - 3, cents / 100).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + cents % 100 / 10);
  *p++ = static_cast<char>('0' + cents % 10);
  float result = value;
  std::from_chars(out, p, result);
  return result;
}

}  // namespace

void ExtendedSystem::AdjustDisplay(CanvasScaler& canvasScaler) {
  Log::Call("AdjustDisplay", canvasScaler);
  // Formatting with two fixed decimals and reading the text back in the same number culture
  // gives the two-decimal value whatever the decimal separator, so the culture plays no part.
  const float screenRatio =
      RoundTwoDecimals(static_cast<float>(Screen::height()) / static_cast<float>(Screen::width()));
  const Vector2 reference = canvasScaler.referenceResolution;
  const float referenceRatio = RoundTwoDecimals(reference.y / reference.x);
  canvasScaler.matchWidthOrHeight = screenRatio > referenceRatio ? 0.0f : 1.0f;
  Screen::SetOrientation(Screen::Orientation::Portrait);
}

Bounds ExtendedSystem::MeshBounds(const SceneObject& object) {
  Bounds result;
  for (const MeshFilter* mesh : object.GetComponentsInChildren<MeshFilter>()) {
    const Transform& owner = mesh->transform();
    // The size vector itself is turned, not the box's corners: a turned box measures its turned
    // edge lengths, not the room it takes up.
    Vector3 size = Vector3::Scale(mesh->localBounds().size, owner.lossyScale());
    size = owner.rotation() * size;
    Grow(result, Bounds(Vector3::Zero(), Vector3::Abs(size)));
  }
  return result;
}

Bounds ExtendedSystem::RendererBounds(const SceneObject& object) {
  Bounds result;
  for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) Grow(result, r->bounds());
  for (const ParticleSystem* p : object.GetComponentsInChildren<ParticleSystem>()) Grow(result, p->bounds());
  return result;
}

}  // namespace sp
