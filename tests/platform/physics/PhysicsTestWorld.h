#pragma once
// A small fixture for the collision world's tests: helpers that place walls and controllers,
// and a listener that logs every event so a test can assert an exact sequence.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace sp::test {

struct EventLog : PhysicsListener {
  std::vector<std::pair<ColliderId, ColliderId>> triggers;  // (trigger, other)
  std::vector<ControllerHit> hits;
  std::function<void(ColliderId, ColliderId)> onTrigger;
  void OnTriggerEnter(ColliderId trigger, ColliderId other) override {
    triggers.push_back({trigger, other});
    if (onTrigger) onTrigger(trigger, other);
  }
  void OnControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }
  void Clear() {
    triggers.clear();
    hits.clear();
  }
};

class PhysicsWorldTest : public testing::Test {
 protected:
  PhysicsWorldTest() { world.SetListener(&log); }

  ColliderId Box(Vector3 at, Vector3 size, int layer = 0, Quaternion rot = Quaternion::Identity(),
                 bool trigger = false) {
    ColliderDef d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.layer = layer;
    d.isTrigger = trigger;
    d.pose.position = at;
    d.pose.rotation = rot;
    return world.CreateCollider(d);
  }
  ColliderId Sphere(Vector3 at, float radius, int layer = 0, bool trigger = false) {
    ColliderDef d;
    d.shape = ColliderShape::Sphere;
    d.radius = radius;
    d.layer = layer;
    d.isTrigger = trigger;
    d.pose.position = at;
    return world.CreateCollider(d);
  }
  // A controller 2 high, radius 0.5, its centre 1 above its owner's position (feet at `at`).
  ColliderId Controller(Vector3 at, float skin = 0.08f, int layer = 0) {
    ControllerDef d;
    d.center = {0, 1, 0};
    d.height = 2;
    d.radius = 0.5f;
    d.skinWidth = skin;
    d.layer = layer;
    d.pose.position = at;
    return world.CreateController(d);
  }
  ColliderId Floor() { return Box({0, -0.5f, 0}, {100, 1, 100}); }

  PhysicsWorld world;
  EventLog log;
};

}  // namespace sp::test
