#include "play/AimPreview.h"

#include <cmath>

#include "platform/core/ContentError.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace sp {

namespace {
void DestroyMarker(const Ref<SceneObject>& marker) {
  if (SceneObject* o = marker.get()) o->scene().Destroy(o);
}
}  // namespace

void AimPreview::Begin(int markerCount, const CharacterController& controller) {
  Clear();
  for (int i = 0; i < markerCount - 1; ++i) orbits_.emplace_back(Instantiate("Object/Orbit"));
  orbits_.emplace_back(Instantiate("Object/Arrow"));
  const int farDots = static_cast<int>(kFarLength / kFarSpacing + 0.5f);
  for (int i = 0; i < farDots; ++i) farOrbits_.emplace_back(Instantiate("Object/FarOrbit"));
  // Hidden until a hold frame has a drag to lay them out by: a finger pressed exactly on the
  // character would otherwise show them where their templates put them.
  for (const auto& m : orbits_) m->SetActive(false);
  for (const auto& m : farOrbits_) m->SetActive(false);
  shown_ = false;
  radius_ = controller.radius;
  height_ = controller.height;
}

void AimPreview::Clear() {
  for (const auto& m : orbits_) DestroyMarker(m);
  for (const auto& m : backOrbits_) DestroyMarker(m);
  for (const auto& m : farOrbits_) DestroyMarker(m);
  orbits_.clear();
  backOrbits_.clear();
  farOrbits_.clear();
}

void AimPreview::Hold(Transform& player, Vector2 pointer) {
  const Camera* camera = Camera::main();
  if (!camera) throw ContentError("no active camera tagged \"MainCamera\" to aim with");

  // Aim: from the finger towards the character and beyond; the screen's x axis is the world's x
  // and the screen's y axis the world's z.
  Vector3 playerScreen = camera->WorldToScreenPoint(player.position());
  Vector2 drag{playerScreen.x - pointer.x, playerScreen.y - pointer.y};
  Vector3 aim = Vector3(drag.x, 0, drag.y).Normalized();
  if (aim.SqrMagnitude() == 0) return;  // no drag: keep last frame's facing and preview
  direction_ = aim;
  player.SetForward(direction_);

  // Flight line, from the middle of the character.
  const Vector3 middle = player.position() + Vector3(0, height_ * 0.5f, 0);
  LayFlightLine(middle, direction_, radius_, line_, orbits_.size());
  for (size_t i = 0; i < orbits_.size(); ++i) {
    SceneObject* marker = orbits_[i].get();
    if (!marker) continue;
    marker->transform().SetPosition(line_[i].position);
    marker->transform().SetForward(line_[i].facing);
    if (!shown_) marker->SetActive(true);
  }
  shown_ = true;
  if (!line_.empty()) LayFarLine(line_.back(), radius_, far_);
  for (size_t i = 0; i < farOrbits_.size(); ++i) {
    SceneObject* dot = farOrbits_[i].get();
    if (!dot) continue;
    const bool used = i < far_.size();
    if (used) dot->transform().SetPosition(far_[i]);
    if (dot->activeSelf() != used) dot->SetActive(used);
  }

  // Pull trail: as many dots as the drag covers on screen, one unit apart behind the middle.
  const int count = TrailCount(*camera, player.position(), middle, player.forward(), drag.Magnitude());
  while (static_cast<int>(backOrbits_.size()) < count)
    backOrbits_.emplace_back(Instantiate("Object/BackOrbit"));
  while (static_cast<int>(backOrbits_.size()) > count) {
    DestroyMarker(backOrbits_.front());
    backOrbits_.erase(backOrbits_.begin());
  }
  for (int j = 1; j <= count; ++j)
    if (SceneObject* dot = backOrbits_[static_cast<size_t>(j - 1)].get())
      dot->transform().SetPosition(middle - direction_ * static_cast<float>(j));
}

void AimPreview::LayFlightLine(Vector3 middle, Vector3 direction, float radius, std::vector<Marker>& out,
                               size_t count) {
  const int mask = Layers::GetMask({"Stage", "Object"});
  out.resize(count);
  Vector3 p = middle;
  Vector3 d = direction;  // working copy: reflections carry over to the following markers
  for (size_t i = 0; i < count; ++i) {
    float m = d.Magnitude();
    Vector3 origin = p;
    Vector3 place = p + d;
    for (int bounce = 0;; ++bounce) {
      RaycastHit hit;
      if (!Physics::SphereCast(origin, radius, d.Normalized(), hit, m, mask)) break;
      if (bounce == kMaxBounces) {
        // Out of bounces with the way still blocked: the marker stops where the sphere meets
        // the obstacle instead of standing inside it.
        place = origin + d.Normalized() * hit.distance;
        break;
      }
      d = d + hit.normal * (2 * Vector3::Dot(-d, hit.normal));
      m -= hit.distance;
      origin = hit.point + hit.normal * radius;
      place = origin + d.Normalized() * m;
    }
    out[i] = {place, d};
    p = place;
  }
}

void AimPreview::LayFarLine(const Marker& from, float radius, std::vector<Vector3>& out) {
  const int mask = Layers::GetMask({"Stage", "Object"});
  out.clear();
  Vector3 origin = from.position;
  Vector3 d = from.facing.SqrMagnitude() > 0 ? from.facing.Normalized() : Vector3::Forward();
  int bounces = 0;
  float travelled = 0;
  const size_t most = static_cast<size_t>(kFarLength / kFarSpacing + 0.5f);
  while (out.size() < most) {
    // One spacing further along the sweep, bouncing on the way as the markers do.
    float left = kFarSpacing;
    for (int tries = 0; left > 0 && tries <= kMaxBounces; ++tries) {
      RaycastHit hit;
      if (!Physics::SphereCast(origin, radius, d, hit, left, mask)) {
        origin = origin + d * left;
        left = 0;
        break;
      }
      origin = hit.point + hit.normal * radius;
      left -= hit.distance;
      if (++bounces == kFarBounces) {
        out.push_back(origin);  // the line ends where it turns the second time
        return;
      }
      d = (d + hit.normal * (2 * Vector3::Dot(-d, hit.normal))).Normalized();
    }
    if (left > 0) return;  // wedged: the way stays blocked
    out.push_back(origin);
    travelled += kFarSpacing;
    if (travelled + 1e-4f >= kFarLength) return;
  }
}

int AimPreview::TrailCount(const Camera& camera, Vector3 playerPosition, Vector3 middle, Vector3 facing,
                           float dragLength) {
  const Vector3 origin = camera.WorldToScreenPoint(playerPosition);
  int k = 0;
  for (; k < kTrailSearchCap; ++k) {
    Vector3 s = camera.WorldToScreenPoint(middle - facing * static_cast<float>(k));
    if (dragLength <= std::hypot(s.x - origin.x, s.y - origin.y)) break;
  }
  return k == 0 ? 0 : k - 1;
}

}  // namespace sp
