/*
 * Gives game code free functions over the one world that PhysicsSystem holds, so nothing is kept
 * here between calls. Queries turn the layer mask into unsigned bits, ask the world, and translate
 * its user pointers or collider ids back into Collider components. Settings come from JSON text:
 * the values are parsed into locals, layer names are defined, pairs of names become layer indices,
 * and then the world's setters run. That order matters, because the pairs may use names the same
 * text introduces.
 */
#include "platform/physics/Physics.h"

#include <string>

#include "platform/content/LayerNames.h"
#include "platform/content/Resources.h"
#include "platform/content/SettingsFile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Layers.h"

namespace sp::Physics {

namespace {

PhysicsWorld& World() { return PhysicsSystem::Get().world(); }
// The conversion keeps the bit pattern, so -1 becomes a mask with all 32 layer bits set.
uint32_t Mask(int layerMask) { return static_cast<uint32_t>(layerMask); }

// The user pointer must have been stored as a Collider*, as
// CharacterController::DescribeController does by casting first; a pointer stored as the derived
// type would not be a valid match for this cast.
void Fill(const PhysicsHit& h, RaycastHit& hit) {
  hit.collider = static_cast<Collider*>(h.user);
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
}

// Keeps the order of the ids but drops those whose user is null, so the result can be shorter than
// the list passed in.
std::vector<Collider*> Colliders(const std::vector<ColliderId>& ids) {
  std::vector<Collider*> out;
  out.reserve(ids.size());
  for (ColliderId id : ids)
    if (auto* c = static_cast<Collider*>(World().UserOf(id))) out.push_back(c);
  return out;
}

using Json = SettingsFile::Json;

int LayerNamed(const SettingsFile& file, const std::string& name, const std::string& place) {
  int l = Layers::NameToLayer(name);
  if (l < 0) file.Fail(place, "unknown layer '" + name + "'");
  return l;
}

}  // namespace

Vector3 gravity() { return World().gravity(); }
void SetGravity(Vector3 g) { World().SetGravity(g); }
bool queriesHitTriggers() { return World().queriesHitTriggers(); }
void SetQueriesHitTriggers(bool on) { World().SetQueriesHitTriggers(on); }

// On a miss `hit` is left as the caller passed it. A hit on something with no user pointer also
// returns false, but by then `hit` has been overwritten with a null collider.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  PhysicsHit h;
  if (!World().Raycast(ray.origin, ray.direction, maxDistance, Mask(layerMask), h)) return false;
  Fill(h, hit);
  return hit.collider != nullptr;
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                int layerMask) {
  PhysicsHit h;
  if (!World().SphereCast(origin, radius, direction, maxDistance, Mask(layerMask), h)) return false;
  Fill(h, hit);
  return hit.collider != nullptr;
}

std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask) {
  std::vector<ColliderId> ids;
  World().OverlapCapsule(point0, point1, radius, Mask(layerMask), ids);
  return Colliders(ids);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask) {
  std::vector<ColliderId> ids;
  World().OverlapSphere(center, radius, Mask(layerMask), ids);
  return Colliders(ids);
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  int layerMask) {
  std::vector<ColliderId> ids;
  World().OverlapBox(center, halfExtents, orientation, Mask(layerMask), ids);
  return Colliders(ids);
}

// The matrix reports layers outside 0..31 as colliding with nothing, so a layer such as 32 counts
// as ignored here.
bool GetIgnoreLayerCollision(int a, int b) { return !World().collisionMatrix().Collides(a, b); }
void IgnoreLayerCollision(int a, int b, bool ignore) { World().SetLayersCollide(a, b, !ignore); }

void SyncTransforms() { PhysicsSystem::Get().SyncTransforms(); }

bool debugDraw() { return World().debugDraw(); }
void SetDebugDraw(bool on) { World().SetDebugDraw(on); }
void DebugLines(std::vector<DebugLine>& out) { World().DebugLines(out); }

void ApplySettings(std::string_view text, std::string_view where) {
  const SettingsFile file(text, std::string(where), "the physics settings");
  // Read everything first, so that a broken file changes nothing.
  Vector3 g = World().gravity();
  // Starting from the world's current values means that a key left out of the text keeps its
  // present setting.
  bool hitTriggers = World().queriesHitTriggers();
  float step = World().fixedTimeStep();
  int subSteps = World().maxSubSteps();
  std::vector<std::pair<int, std::string>> names;
  std::vector<std::pair<std::string, std::string>> ignore;  // names, resolved after the new names
  // "comment" is listed but has no branch below, so its value is passed over.
  const std::initializer_list<std::string_view> keys = {
      "comment", "gravity", "queriesHitTriggers", "fixedTimestep", "maxSubSteps", "layers", "ignore"};
  file.Keys(file.root(), "", keys, [&](const std::string& k, const Json& v) {
    const std::string place = "/" + k;
    if (k == "gravity") {
      // The array and size tests come first, so the elements are indexed only once there are three
      // of them.
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        file.Fail(place, "'gravity' must be [x, y, z]");
      g = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    } else if (k == "queriesHitTriggers") {
      if (!v.is_boolean()) file.Fail(place, "'queriesHitTriggers' must be true or false");
      hitTriggers = v.get<bool>();
    } else if (k == "fixedTimestep") {
      // The test is made on the float, not on the number as written: 1e-60 becomes 0 as a float
      // and is refused, while exactly 1 passes.
      if (!v.is_number() || !(v.get<float>() > 0) || v.get<float>() > 1)
        file.Fail(place, "'fixedTimestep' must be a number of seconds above 0 and at most 1");
      step = v.get<float>();
    } else if (k == "maxSubSteps") {
      // A number written with a fraction, such as 8.0, is not an integer to the JSON library and
      // is refused.
      if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 100)
        file.Fail(place, "'maxSubSteps' must be a whole number from 1 to 100");
      subSteps = v.get<int>();
    } else if (k == "layers") {
      ReadLayerNames(file, v, place, names);
    } else if (k == "ignore") {
      if (!v.is_array()) file.Fail(place, "'ignore' is a list of layer pairs");
      for (size_t i = 0; i < v.size(); ++i) {
        const Json& p = v[i];
        // The index makes the place exact: a malformed second pair is reported at /ignore/1.
        std::string at = place + "/" + std::to_string(i);
        if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
          file.Fail(at, "a pair of layer names, [\"Follower\", \"Follower\"]");
        ignore.push_back({p[0].get<std::string>(), p[1].get<std::string>()});
      }
    }
  });
  for (const auto& [index, name] : names) Layers::Define(index, name);
  std::vector<std::pair<int, int>> pairs;
  for (size_t i = 0; i < ignore.size(); ++i) {
    std::string at = "/ignore/" + std::to_string(i);
    pairs.push_back({LayerNamed(file, ignore[i].first, at), LayerNamed(file, ignore[i].second, at)});
  }
  World().SetGravity(g);
  World().SetQueriesHitTriggers(hitTriggers);
  World().SetFixedTimeStep(step);
  World().SetMaxSubSteps(subSteps);
  // Pairs are only ever switched off here, so applying a second text that omits a pair does not
  // make its layers collide again.
  for (auto [a, b] : pairs) World().SetLayersCollide(a, b, false);
}

void LoadSettings(std::string_view resourcePath) {
  Resources::CheckPath(resourcePath);
  // An absent file is no error and leaves the settings as they are. The extension is added here,
  // so the path is given without it: "physics" reads "physics.json".
  if (!Resources::Find(resourcePath, ".json")) return;
  ApplySettings(Resources::ReadText(resourcePath, ".json"), std::string(resourcePath) + ".json");
}

}  // namespace sp::Physics
