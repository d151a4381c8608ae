// The physics components in a scene: controller hits and trigger enters delivered to the
// components of the objects, rigid bodies moving their objects, the Physics queries, content
// authoring and the settings file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

// Drives small scenes of walls, characters, trigger balls and bodies through Move, whole frames or
// direct queries, then compares what comes back. ContactLog appends one line to gLog per callback
// and then runs an optional hook, so a test can check the exact order of events and also look at
// or change the scene in mid-callback. The fixture's helpers build the objects, and call Sync
// where a test may move before any frame has run. The log, the clock, gravity and the layer tables
// outlive a single test, so SetUp, TearDown or the test that changed them puts them back.
std::vector<std::string> gLog;

// Logs the contacts its object hears of, as "<object>: trigger <other>" and "<object>: hit <other>".
class ContactLog : public Component {
  SP_COMPONENT(ContactLog)
 public:
  // Both hooks are empty unless a test sets them.
  std::function<void(const ControllerColliderHit&)> onHit;
  std::function<void(Collider&)> onTrigger;
  void OnTriggerEnter(Collider& other) override {
    // The line is logged before the hook runs, because a hook may destroy this very object and its
    // name could not be read afterwards.
    gLog.push_back(gameObject().name() + ": trigger " + other.gameObject().name());
    if (onTrigger) onTrigger(other);
  }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override {
    gLog.push_back(gameObject().name() + ": hit " + hit.gameObject->name());
    if (onHit) onHit(hit);
  }
};
SP_REGISTER_COMPONENT(ContactLog);

class PhysicsComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    // gLog is a global, so lines left by an earlier test would break the exact comparisons below.
    gLog.clear();
    Time::Reset();
    Resources::SetSearchPath({SP_TEST_ASSETS});
    Content::ClearCache();
  }
  // Gravity and the query flag are static and outlast the scene. Restoring them here rather than
  // at the end of a test also covers one that an ASSERT leaves early.
  void TearDown() override {
    Physics::SetGravity({0, -9.81f, 0});
    Physics::SetQueriesHitTriggers(true);
  }
  // One frame is 1/30 s, so the 15 frames a test waits after an impulse are half a second.
  void Frame() { FrameLoop::RunFrame(scene, 1.0f / 30); }

  // The box is centred on `at`: a floor 1 high at y -0.5 has its top at 0, where the characters'
  // feet are.
  SceneObject* Wall(const char* name, Vector3 at, Vector3 size, const char* layer = "Stage") {
    SceneObject* o = scene.CreateObject(name);
    o->SetTag("Wall");
    o->SetLayer(Layers::NameToLayer(layer));
    o->transform().SetPosition(at);
    // No Sync follows, unlike in the helpers below; the tests that query walls run a Frame first.
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  // A character with its feet at `at`: controller 2 high, radius 0.5, centre 1 up.
  SceneObject* Character(const char* name, Vector3 at) {
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    auto* cc = o->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    cc->Sync();  // fields set after it joined the world
    o->AddComponent<ContactLog>();
    return o;
  }
  // The ball reports overlaps but does not block a move. It is centred on `at`, so a y of 1 puts
  // it level with the middle of a Character.
  SceneObject* TriggerBall(const char* name, Vector3 at, float radius) {
    SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = radius;
    // Needed for isTrigger and radius to count at once, as some tests call Move before any Frame.
    s->Sync();
    o->AddComponent<ContactLog>();
    return o;
  }

  // googletest builds a new fixture for each test, so each one starts with an empty scene.
  Scene scene;
};

TEST_F(PhysicsComponentTest, ControllerHitReachesTheComponentsOfItsObjectDuringTheMove) {
  SceneObject* wall = Wall("Wall", {0, 1, 5}, {10, 4, 1});
  SceneObject* player = Character("Player", {0, 0, 0});
  ControllerColliderHit seen;
  Vector3 standing;
  player->GetComponent<ContactLog>()->onHit = [&](const ControllerColliderHit& h) {
    seen = h;
    standing = player->transform().position();
  };
  // The wall is 1 deep and centred at 5, so its near face is at 4.5 and cuts this move of 10
  // short.
  int flags = player->GetComponent<CharacterController>()->Move({0, 0, 10});

  EXPECT_EQ(gLog, std::vector<std::string>{"Player: hit Wall"});
  EXPECT_EQ(flags, CharacterController::Sides);
  EXPECT_EQ(seen.collider, wall->GetComponent<BoxCollider>());
  EXPECT_EQ(seen.gameObject, wall);
  EXPECT_EQ(seen.transform, &wall->transform());
  EXPECT_NEAR(seen.normal.z, -1, 1e-4f);
  EXPECT_NEAR(seen.point.z, 4.5f, 0.01f);
  EXPECT_NEAR(seen.moveDirection.z, 1, 1e-6f);
  // The length reported is the 10 asked for, not the roughly 3.92 travelled.
  EXPECT_FLOAT_EQ(seen.moveLength, 10);
  // The object already stood at its new place when it heard of the hit.
  float z = player->transform().position().z;
  // Face at 4.5, less the radius 0.5 and the skin 0.08, gives 3.92.
  EXPECT_NEAR(z, 4.5f - 0.5f - 0.08f, 0.01f);
  EXPECT_FLOAT_EQ(standing.z, z);
}

TEST_F(PhysicsComponentTest, TriggerEnterReachesBothObjectsOnceBeforeMoveReturns) {
  TriggerBall("Ally", {0, 1, 4}, 0.5f);
  SceneObject* player = Character("Player", {0, 0, 0});
  auto* cc = player->GetComponent<CharacterController>();
  // The ball spans z 3.5 to 4.5 and the move brings the controller's front to 4.0, so they overlap
  // at its end.
  cc->Move({0, 0, 3.5f});
  EXPECT_EQ(gLog, (std::vector<std::string>{"Ally: trigger Player", "Player: trigger Ally"}));
  // Five steps of 0.05 take the player from 3.5 to 3.75, still inside the ball, so neither the
  // frames nor the moves may report a second enter.
  for (int i = 0; i < 5; ++i) {
    Frame();
    cc->Move({0, 0, 0.05f});
  }
  EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(PhysicsComponentTest, TriggerOnAChildOfTheControllerEntersDuringTheMove) {
  // The player's trigger volume sits on a child; the boss is a controller of its own.
  SceneObject* player = Character("Player", {0, 0, 0});
  SceneObject* sensor = scene.CreateObject("Sensor", player);
  sensor->transform().SetLocalPosition({0, 1, 0});
  // The sensor needs a log of its own: the exact list below has no line for Player, so the event
  // goes to the object holding the trigger and not to its parent.
  sensor->AddComponent<ContactLog>();
  auto* ball = sensor->AddComponent<SphereCollider>();
  ball->isTrigger = true;
  ball->radius = 2.2f;
  ball->Sync();
  Character("Boss", {0, 0, 6});
  Frame();
  EXPECT_TRUE(gLog.empty());  // its own controller is no contact
  // After the move the sensor reaches 5.7, past the boss's back at 5.5.
  player->GetComponent<CharacterController>()->Move({0, 0, 3.5f});
  EXPECT_EQ(gLog, (std::vector<std::string>{"Sensor: trigger Boss", "Boss: trigger Sensor"}));
  Frame();
  EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(PhysicsComponentTest, DisabledControllerNeitherMovesNorTriggers) {
  SceneObject* player = Character("Player", {0, 0, 0});
  auto* cc = player->GetComponent<CharacterController>();
  cc->SetEnabled(false);
  // The ball covers z -0.5 to 1.5 around the player's spot, so an enabled controller would have
  // entered it.
  TriggerBall("Ally", {0, 1, 0.5f}, 1);
  EXPECT_EQ(cc->Move({0, 0, 2}), CharacterController::None);
  EXPECT_FLOAT_EQ(player->transform().position().z, 0);
  Frame();
  Frame();
  EXPECT_TRUE(gLog.empty());
  // Another character walks straight through where it stands.
  SceneObject* other = Character("Other", {0, 0, -3});
  other->GetComponent<CharacterController>()->Move({0, 0, 6});
  EXPECT_NEAR(other->transform().position().z, 3, 1e-4f);
  // The exact list also rules out a line for Other hitting Player.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Ally: trigger Other", "Other: trigger Ally"}));
}

TEST_F(PhysicsComponentTest, ImpulseOnTheAttachedBodyMovesTheObjectAndItsColliders) {
  Wall("Floor", {0, -0.5f, 0}, {40, 1, 40});
  SceneObject* crate = scene.CreateObject("Crate");
  crate->transform().SetPosition({0, 0.5f, 4});
  crate->AddComponent<Rigidbody>();
  SceneObject* part = scene.CreateObject("Part", crate);
  part->SetLayer(Layers::NameToLayer("Object"));
  auto* box = part->AddComponent<BoxCollider>();
  // The box sits on a child without a body of its own, so the body has to be found on the parent.
  EXPECT_EQ(box->attachedRigidbody(), crate->GetComponent<Rigidbody>());
  // Lets the crate settle on the floor before it is pushed.
  for (int i = 0; i < 10; ++i) Frame();

  SceneObject* player = Character("Player", {0, 0, 0});
  ControllerColliderHit hit;
  player->GetComponent<ContactLog>()->onHit = [&](const ControllerColliderHit& h) {
    // The move also presses down by 0.1 and may report the floor, so only the hit on the crate's
    // part is kept.
    if (h.gameObject == part) hit = h;
  };
  player->GetComponent<CharacterController>()->Move({0, -0.1f, 5});
  ASSERT_EQ(hit.collider, box);
  // The normal points from the crate back to the player, so its negative pushes the crate away
  // along +z.
  hit.collider->attachedRigidbody()->AddForce(-hit.normal * 8, Rigidbody::ForceMode::Impulse);
  for (int i = 0; i < 15; ++i) Frame();
  float z = crate->transform().position().z;
  EXPECT_GT(z, 6);
  RaycastHit ray;
  // The ray comes from behind, at z 20, and so meets the far face, half a unit beyond the crate's
  // centre. The mask keeps the floor and the player out.
  ASSERT_TRUE(Physics::Raycast({{0, 0.5f, 20}, {0, 0, -1}}, ray, 100, Layers::GetMask({"Object"})));
  EXPECT_EQ(ray.collider, box);
  EXPECT_NEAR(ray.point.z, z + 0.5f, 0.05f);  // the child's box went with the body
}

TEST_F(PhysicsComponentTest, MovingABodysObjectTeleportsTheBody) {
  SceneObject* crate = scene.CreateObject("Crate");
  auto* rb = crate->AddComponent<Rigidbody>();
  // Without gravity the body stays put, so only the transform write below can move it.
  rb->useGravity = false;
  crate->AddComponent<SphereCollider>();
  Frame();
  // The next frame must take this as the body's new pose instead of writing the body's old pose
  // back over it.
  crate->transform().SetPosition({5, 0, 0});
  Frame();
  EXPECT_NEAR(crate->transform().position().x, 5, 1e-4f);
  std::vector<Collider*> found = Physics::OverlapSphere({5, 0, 0}, 0.1f);
  EXPECT_EQ(found, std::vector<Collider*>{crate->GetComponent<SphereCollider>()});
}

TEST_F(PhysicsComponentTest, QueriesReturnTheCollidersOnTheirLayers) {
  // Along z, Ghost spans 0.5 to 1.5, Prop 1 to 2 and Stage 2.8 to 3.8. Ghost and Prop overlap, so
  // only the layer mask can tell them apart.
  SceneObject* stage = Wall("Stage", {0, 1, 3.3f}, {10, 4, 1}, "Stage");
  SceneObject* prop = Wall("Prop", {0, 1, 1.5f}, {1, 1, 1}, "Object");
  SceneObject* ghost = Wall("Ghost", {0, 1, 1}, {1, 1, 1}, "Default");
  Frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.2f, {0, 0, 1}, hit, 10, Layers::GetMask({"Stage"})));
  EXPECT_EQ(hit.collider, stage->GetComponent<Collider>());
  // The sphere touches the face at 2.8 when its centre is 0.2 short of it, at 2.6, having passed
  // through Prop and Ghost, which the mask leaves out.
  EXPECT_NEAR(hit.distance, 2.6f, 1e-3f);
  ASSERT_TRUE(
      Physics::SphereCast({0, 1, -2}, 0.2f, {0, 0, 1}, hit, 10, Layers::GetMask({"Stage", "Object"})));
  // Both masked walls lie on the path and the nearer one is returned.
  EXPECT_EQ(hit.collider, prop->GetComponent<Collider>());
  EXPECT_EQ(Physics::OverlapBox({0, 1, 1.2f}, {0.3f, 0.3f, 0.3f}, Quaternion::Identity(),
                                Layers::GetMask({"Object"})),
            std::vector<Collider*>{prop->GetComponent<Collider>()});
  // The capsule reaches z 1.1 and so touches Prop as well, but the mask holds layer 0 alone.
  EXPECT_EQ(Physics::OverlapCapsule({0, 0.5f, 0.8f}, {0, 1.5f, 0.8f}, 0.3f, 1 << 0),
            std::vector<Collider*>{ghost->GetComponent<Collider>()});
  // Gone with its object at once.
  scene.DestroyImmediate(prop);
  // No Frame runs after the destroy, so the collider has to leave the world with its object and
  // not at the next step.
  EXPECT_TRUE(Physics::OverlapBox({0, 1, 1.5f}, {0.3f, 0.3f, 0.3f}, Quaternion::Identity(),
                                  Layers::GetMask({"Object"}))
                  .empty());
}

TEST_F(PhysicsComponentTest, ChangedFieldsAndLayersReachTheWorldAtTheNextStep) {
  SceneObject* wall = Wall("Wall", {0, 1, 5}, {2, 2, 1}, "Stage");
  Frame();
  const int stage = Layers::GetMask({"Stage"});
  // The wall ends at 5.5, short of the probe, which starts at 6.1.
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 6.2f}, 0.1f, stage).size(), 0u);
  // A depth of 3 brings the far face to 6.5, past the probe.
  wall->GetComponent<BoxCollider>()->size = {2, 2, 3};
  wall->SetLayer(Layers::NameToLayer("Object"));
  Frame();
  // Still empty on the old layer although the box now reaches the probe; the next check shows that
  // size and layer both arrived.
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 6.2f}, 0.1f, stage).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 6.2f}, 0.1f, Layers::GetMask({"Object"})).size(), 1u);
}

TEST_F(PhysicsComponentTest, EventHandlerThatDestroysAnObjectIsSafe) {
  SceneObject* ally = TriggerBall("Ally", {0, 1, 2}, 0.5f);
  // Destroys the trigger's own object inside its callback, while Move is still running.
  ally->GetComponent<ContactLog>()->onTrigger = [&](Collider&) { scene.DestroyImmediate(ally); };
  SceneObject* player = Character("Player", {0, 0, 0});
  player->GetComponent<CharacterController>()->Move({0, 0, 4});
  EXPECT_EQ(gLog, std::vector<std::string>{
                      "Ally: trigger Player"});  // the other side is not told of a dead collider
  Frame();
  // The move still covers its full length.
  EXPECT_NEAR(player->transform().position().z, 4, 1e-4f);
}

TEST_F(PhysicsComponentTest, ContentAuthorsThePhysicsFields) {
  SceneObject* root = scene.Instantiate("Physics/Props");
  auto* rb = root->Find("Crate")->GetComponent<Rigidbody>();
  // Fatal, since the lines below dereference the pointer.
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass, 2);
  EXPECT_FLOAT_EQ(rb->drag, 0.5f);
  EXPECT_FALSE(rb->useGravity);
  auto* box = root->Find("Crate")->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size, Vector3(1, 1.5f, 2));
  EXPECT_EQ(box->attachedRigidbody(), rb);
  auto* rail = root->Find("Rail")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(rail->direction, CapsuleCollider::Axis::Z);
  auto* cc = root->Find("Walker")->GetComponent<CharacterController>();
  EXPECT_FLOAT_EQ(cc->height, 1.8f);
  EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
  EXPECT_TRUE(root->Find("Walker")->GetComponent<SphereCollider>()->isTrigger);
  // The built shapes are in the world where the content put them.
  EXPECT_EQ(Physics::OverlapSphere({3, 1, 2.9f}, 0.1f, Layers::GetMask({"Stage"})),
            std::vector<Collider*>{rail});
  Bounds b = box->bounds();
  // Half the height of 1.5 is 0.75, so the crate's box stands on y 0.
  EXPECT_EQ(b.center, Vector3(0, 0.75f, 4));
  EXPECT_EQ(b.size, Vector3(1, 1.5f, 2));

  // A value of the wrong type and an unknown axis name must both be refused with a ContentError.
  EXPECT_THROW(
      Content::ParseText(R"({"object": {"components": [{"type": "SphereCollider", "radius": "big"}]}})",
                         "Physics/Bad.json"),
      ContentError);
  EXPECT_THROW(
      Content::ParseText(R"({"object": {"components": [{"type": "CapsuleCollider", "direction": "W"}]}})",
                         "Physics/Bad.json"),
      ContentError);
}

TEST_F(PhysicsComponentTest, SettingsFileSetsGravityLayersAndTheMatrix) {
  // "Boss" gets its name in this same text, so the layers have to be defined before the ignore
  // pairs are looked up.
  Physics::ApplySettings(R"({"gravity": [0, -20, 0], "queriesHitTriggers": false,
                             "layers": {"20": "Boss"}, "ignore": [["Boss", "Follower"]]})",
                         "Settings/Physics.json");
  EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
  EXPECT_FALSE(Physics::queriesHitTriggers());
  int boss = Layers::NameToLayer("Boss");
  EXPECT_EQ(boss, 20);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(boss, Layers::NameToLayer("Follower")));
  // Only the named pair is ignored, not Boss against itself.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(boss, boss));
  // TearDown does not restore the collision matrix, so the pair is put back here.
  Physics::IgnoreLayerCollision(boss, Layers::NameToLayer("Follower"), false);

  // A text that must be refused, and a fragment that the error message must contain besides the
  // file's path.
  struct Bad {
    const char* text;
    const char* mentions;
  };
  for (const Bad& k :
       {Bad{R"({"gravity": [0, 1]})", "/gravity"}, Bad{R"({"ignore": [["Boss", "Nope"]]})", "Nope"},
        Bad{R"({"layers": {"40": "Far"}})", "40"}, Bad{R"({"speed": 1})", "speed"},
        Bad{R"({"gravity": )", "malformed"}, Bad{R"({"gravity": [0, -1e999, 0]})", "malformed"}}) {
    try {
      Physics::ApplySettings(k.text, "Settings/Physics.json");
      // Reached only if nothing was thrown.
      ADD_FAILURE() << k.text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(k.mentions), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Settings/Physics.json"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));  // a broken file changed nothing
  // Clears the name of layer 20 for later tests, and only after the loop, which still uses it.
  Layers::Define(boss, "");
}

}  // namespace
}  // namespace sp
