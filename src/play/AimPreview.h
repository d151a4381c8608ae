#pragma once
// The aim preview of one press: the flight-line markers (dots and an arrow, one unit apart along
// the path a sphere of the character's size would take, bounces included) and the pull trail (dots
// straight back from the middle of the character, as many as the drag's length on screen covers).
// Beyond the arrow a fainter line of smaller dots goes on along the same sweep, bounces included
// (off walls, posts and crates alike), up to its second bounce after the arrow or kFarLength
// units past it, whichever comes first; the walkers' next steps are not foreseen. The aim routine
// owns one for the time from the press to the release; the markers are scene objects at the scene
// root that it creates and destroys.

#include <vector>

#include "platform/core/Vector.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class Camera;
class CharacterController;
class Transform;

class AimPreview {
 public:
  // The pull-trail search stops at this k: under a perspective camera the screen distance to
  // points far behind the character converges, and a long drag would never be covered.
  static constexpr int kTrailSearchCap = 50;
  // A marker's sweep stops bouncing after this many reflections (a sphere wedged in a corner
  // would otherwise bounce on the spot for ever); a marker whose way is still blocked then
  // stops at the sphere's next contact.
  static constexpr int kMaxBounces = 8;
  // The fainter line past the arrow: how far it goes, its dots' spacing, and the bounce it ends at.
  static constexpr float kFarLength = 12;
  static constexpr float kFarSpacing = 0.5f;
  static constexpr int kFarBounces = 2;

  AimPreview() = default;
  AimPreview(const AimPreview&) = delete;
  AimPreview& operator=(const AimPreview&) = delete;
  ~AimPreview() { Clear(); }

  // On the press: `markerCount` − 1 dots from "Object/Orbit" and then one arrow from
  // "Object/Arrow" and the fainter line's dots from "Object/FarOrbit", hidden until the first hold
  // frame with a drag, and the size of the character from its controller.
  void Begin(int markerCount, const CharacterController& controller);
  // One hold frame: faces `player` away from the pointer (pixels) like a slingshot, lays out the
  // flight line and sizes and places the pull trail. A drag of zero length changes nothing: the
  // facing, the line and the trail stay as the previous frame left them.
  void Hold(Transform& player, Vector2 pointer);
  // Destroys every marker (at the end of the frame).
  void Clear();

  // The aimed direction: unit length, horizontal; zero until the first hold frame with a drag.
  Vector3 direction() const { return direction_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  const std::vector<Ref<SceneObject>>& orbits() const { return orbits_; }
  const std::vector<Ref<SceneObject>>& backOrbits() const { return backOrbits_; }
  // The fainter line's dots; the ones past its end are inactive.
  const std::vector<Ref<SceneObject>>& farOrbits() const { return farOrbits_; }

  // The flight line from `middle` along `direction`: the place and facing of each of `count`
  // markers for a sphere of `radius` that bounces off the layers "Stage" and "Object".
  struct Marker {
    Vector3 position;
    Vector3 facing;
  };
  static void LayFlightLine(Vector3 middle, Vector3 direction, float radius, std::vector<Marker>& out,
                            size_t count);
  // The fainter line on from the arrow (`from`, with the working direction `facing` the flight
  // line left there): a dot every kFarSpacing units of the sweep, up to kFarLength units or the
  // point of its kFarBounces-th bounce, which ends it with a last dot.
  static void LayFarLine(const Marker& from, float radius, std::vector<Vector3>& out);
  // The pull-trail count: with k the first whole number (up to kTrailSearchCap) whose point
  // `middle` − `facing` × k lies at least `dragLength` pixels from the player's screen point
  // (x and y only), the count is k − 1, or 0 when k is 0.
  static int TrailCount(const Camera& camera, Vector3 playerPosition, Vector3 middle, Vector3 facing,
                        float dragLength);

 private:
  std::vector<Ref<SceneObject>> orbits_;
  std::vector<Ref<SceneObject>> backOrbits_;
  std::vector<Ref<SceneObject>> farOrbits_;
  std::vector<Marker> line_;  // reused every frame
  std::vector<Vector3> far_;  // reused every frame
  Vector3 direction_;
  float radius_ = 0;
  float height_ = 0;
  bool shown_ = false;  // the flight line has been laid out once and is showing
};

}  // namespace sp
