// The aim: drag to face, the flight line with its bounces, the pull trail, the release, and the
// play loop around it.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "PlayTestScene.h"
#include "platform/core/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "play/AimPreview.h"

namespace sp::testing_play {
namespace {

class AimTest : public PlayTest {
 protected:
  Vector2 PlayerScreen() {
    Vector3 s = ScreenOf(player().transform().position());
    return {s.x, s.y};
  }
  // Starts the play loop and presses at `at` in the next frame (the press frame holds too).
  RoutineHandle PlayAndPress(Vector2 at) {
    RoutineHandle h = manager->StartRoutine(manager->PlayGame());
    Frame();
    TestPointer::Down(at);
    Frame();
    return h;
  }
  void DragTo(Vector2 at) {
    TestPointer::MoveTo(at);
    Frame();
  }
  void Release(Vector2 at) {
    TestPointer::Up(at);
    Frame();
  }
  // The flight-line markers in the order they were made: the dots, then the arrow.
  std::vector<SceneObject*> Markers() {
    std::vector<SceneObject*> out;
    for (size_t i = 0; i < scene.rootCount(); ++i) {
      SceneObject* o = scene.root(i);
      if (o->alive() && (o->name() == "Orbit" || o->name() == "Arrow")) out.push_back(o);
    }
    return out;
  }
  std::vector<SceneObject*> Trail() {
    std::vector<SceneObject*> out;
    for (size_t i = 0; i < scene.rootCount(); ++i)
      if (scene.root(i)->alive() && scene.root(i)->name() == "BackOrbit") out.push_back(scene.root(i));
    return out;
  }
  Vector3 Middle() { return player().transform().position() + Vector3(0, 1, 0); }
  // Puts the test's camera where the game's main scene has its own: above and behind the field,
  // tilted down, with a narrower view, so that the screen foreshortens the field.
  void UseTheGamesCamera() {
    std::ifstream in(std::string(SP_SOURCE_DIR) + "/assets/Scene/Main.json");
    const nlohmann::json main = nlohmann::json::parse(in);
    for (const auto& o : main.at("objects")) {
      if (o.value("tag", "") != "MainCamera") continue;
      const auto& p = o.at("position");
      const auto& r = o.at("rotation");
      camera->transform().SetPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
      camera->transform().SetRotation(
          Quaternion::Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
      for (const auto& c : o.at("components"))
        if (c.at("type") == "Camera") camera->fieldOfView = c.at("fieldOfView").get<float>();
      return;
    }
    ADD_FAILURE() << "the main scene has no camera tagged MainCamera";
  }
  // The on-screen distance (x and y) from the character's screen point to a world point.
  float ScreenDistance(Vector3 world) {
    const Vector3 a = ScreenOf(player().transform().position()), b = ScreenOf(world);
    return std::hypot(b.x - a.x, b.y - a.y);
  }
  void Join(int count) {
    const char* names[] = {"A1", "A2", "A3", "A4"};
    for (int i = 0; i < count; ++i) manager->ChangeFollower(&Named(names[i]));
  }
};

struct LineCase {
  const char* label;
  int stage;
  float ahead[5];   // where the markers stand along +z from the middle of the character
  float facing[5];  // and which way (z of their facing)
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }
};

class FlightLineTest : public AimTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FlightLineTest, MarkersStandOneUnitApartAlongTheBouncingPath) {
  const LineCase& c = GetParam();
  LoadStage(c.stage);
  PlayAndPress(PlayerScreen() + Vector2(0, -300));  // below the character: aim along +z

  std::vector<SceneObject*> markers = Markers();
  ASSERT_EQ(markers.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(markers[i]->name(), "Orbit");
  EXPECT_EQ(markers[4]->name(), "Arrow");
  for (int i = 0; i < 5; ++i) {
    Vector3 p = markers[i]->transform().position() - Middle();
    EXPECT_NEAR(p.z, c.ahead[i], 0.02f) << c.label << " marker " << i;
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_NEAR(markers[i]->transform().forward().z, c.facing[i], 1e-3f) << c.label << " marker " << i;
  }
  EXPECT_TRUE(log.Contains("AimOperation(Player)"));
}

INSTANTIATE_TEST_SUITE_P(
    Ground, FlightLineTest,
    ::testing::Values(LineCase{"open ground", 1, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
                      LineCase{"a wall 2.8 ahead", 2, {1, 2, 1.6f, 0.6f, -0.4f}, {1, 1, -1, -1, -1}}));

// A wall turned 30 degrees from facing the character: the line meets it where a sphere of the
// character's size first touches it and goes on mirrored about its normal, 60 degrees off the
// way back (a 45-degree wall would send it straight sideways, hiding a normal on the wrong axis).
TEST_F(AimTest, AWallAtThirtyDegreesSendsTheLineOffAtTheMirroredAngle) {
  LoadStage(1);
  const float angle = 30 * Mathf::Deg2Rad, ahead = 3;
  const float radius = player().characterController->radius;
  SceneObject* wall = scene.CreateObject("Slanted", &stage());
  wall->SetLayer(Layers::NameToLayer("Stage"));
  wall->SetTag("Wall");
  const Quaternion turn = Quaternion::Euler(0, 30, 0);
  const Vector3 surface = Middle() + Vector3(0, 0, ahead);  // where the face crosses the aim
  wall->transform().SetRotation(turn);
  wall->transform().SetPosition(surface + turn * Vector3(0, 0, 0.5f));  // the box behind its face
  wall->AddComponent<BoxCollider>()->size = {20, 4, 1};
  Physics::SyncTransforms();

  PlayAndPress(PlayerScreen() + Vector2(0, -300));  // aim along +z
  // The middle travels until it is one radius from the face, then along the mirrored way.
  const float meet = ahead - radius / std::cos(angle);
  const Vector3 away(-std::sin(2 * angle), 0, -std::cos(2 * angle));
  std::vector<SceneObject*> markers = Markers();
  ASSERT_EQ(markers.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    const float along = static_cast<float>(i);
    const bool before = along <= meet;
    const Vector3 expected =
        before ? Middle() + Vector3(0, 0, along) : Middle() + Vector3(0, 0, meet) + away * (along - meet);
    const Transform& m = markers[static_cast<size_t>(i - 1)]->transform();
    EXPECT_NEAR(Vector3::Distance(m.position(), expected), 0, 0.02f) << "marker " << i;
    EXPECT_NEAR(Vector3::Angle(m.forward(), before ? Vector3::Forward() : away), 0, 0.5f) << "marker " << i;
  }
}

// In a corridor barely wider than the character the line bounces from wall to wall far more
// often than a marker may bounce: the preview still ends, and no marker stands inside a wall.
TEST_F(AimTest, InANarrowCorridorTheLineZigzagsAndStaysInside) {
  LoadStage(1);
  for (float side : {-1.0f, 1.0f}) {
    SceneObject* wall = scene.CreateObject("Side", &stage());
    wall->SetLayer(Layers::NameToLayer("Stage"));
    wall->SetTag("Wall");
    wall->transform().SetPosition({side * 1.01f, 1, 10});
    wall->AddComponent<BoxCollider>()->size = {1, 4, 40};
  }
  Physics::SyncTransforms();
  std::vector<AimPreview::Marker> line;
  AimPreview::LayFlightLine({0, 1, 0}, Vector3(1, 0, 0.2f).Normalized(), 0.5f, line, 5);
  ASSERT_EQ(line.size(), 5u);
  float z = 0;
  for (const auto& m : line) {
    EXPECT_LE(std::fabs(m.position.x), 0.011f);
    EXPECT_GT(m.position.z, z);  // working its way along the corridor
    z = m.position.z;
  }
}

// Past the arrow a fainter line goes on along the same sweep: a dot every half unit for 12 units
// on open ground, and up to its second bounce between walls, or off a crate (which the launch
// itself would push away). It comes and goes with the markers.
TEST_F(AimTest, TheFainterLineGoesOnPastTheArrowToItsSecondBounce) {
  LoadStage(1);
  std::vector<Vector3> far;
  AimPreview::LayFarLine({{0, 1, 0}, Vector3::Forward()}, 0.5f, far);
  ASSERT_EQ(far.size(), 24u) << "open ground: 12 units at half a unit";
  for (size_t i = 0; i < far.size(); ++i) EXPECT_NEAR(far[i].z, 0.5f * static_cast<float>(i + 1), 1e-3f) << i;

  // Walls 3 units to either side: off the right one, off the left one, and there it ends.
  for (float side : {-1.0f, 1.0f}) {
    SceneObject* wall = scene.CreateObject("Side", &stage());
    wall->SetLayer(Layers::NameToLayer("Stage"));
    wall->SetTag("Wall");
    wall->transform().SetPosition({side * 3.5f, 1, 10});
    wall->AddComponent<BoxCollider>()->size = {1, 4, 40};
  }
  Physics::SyncTransforms();
  AimPreview::LayFarLine({{0, 1, 0}, Vector3(1, 0, 1).Normalized()}, 0.5f, far);
  ASSERT_FALSE(far.empty());
  EXPECT_NEAR(far.back().x, -2.5f, 0.01f) << "ends where it meets the left wall";
  EXPECT_LT(far.size(), 24u);
  float widest = 0;
  for (const Vector3& p : far) widest = std::max(widest, p.x);
  EXPECT_NEAR(widest, 2.5f, 0.26f) << "turned at the right wall first";

  // A crate ahead (layer "Object") turns it back as a wall would.
  SceneObject* crate = scene.CreateObject("Crate", &stage());
  crate->SetLayer(Layers::NameToLayer("Object"));
  crate->transform().SetPosition({0, 1, 4});
  crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
  Physics::SyncTransforms();
  AimPreview::LayFarLine({{0, 1, 0}, Vector3::Forward()}, 0.5f, far);
  ASSERT_GT(far.size(), 8u);
  EXPECT_LT(far[8].z, far[5].z) << "the line goes back from the crate";
}

TEST_F(AimTest, TheFainterLineShowsAndHidesWithTheMarkers) {
  LoadStage(1);
  auto shownFar = [&] {
    int n = 0;
    for (size_t i = 0; i < scene.rootCount(); ++i)
      n +=
          scene.root(i)->alive() && scene.root(i)->name() == "FarOrbit" && scene.root(i)->activeInHierarchy();
    return n;
  };
  PlayAndPress(PlayerScreen());
  EXPECT_EQ(shownFar(), 0) << "no drag yet";
  DragTo(PlayerScreen() + Vector2(0, -300));
  EXPECT_GT(shownFar(), 0);
  Release(PlayerScreen() + Vector2(0, -300));
  Frame();
  EXPECT_EQ(shownFar(), 0) << "gone with the markers";
}

struct DragCase {
  const char* label;
  Vector2 finger;  // from the character's screen point, pixels
  Vector3 facing;
  friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.label; }
};

class DragTest : public AimTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, TheCharacterFacesFromTheFingerTowardsItself) {
  const DragCase& c = GetParam();
  LoadStage(1);
  PlayAndPress(PlayerScreen() + Vector2(0, -300));
  DragTo(PlayerScreen() + c.finger);
  EXPECT_NEAR(Vector3::Angle(player().transform().forward(), c.facing), 0, 0.1f) << c.label;
  EXPECT_NEAR(Vector3::Angle(Markers()[0]->transform().position() - Middle(), c.facing), 0, 0.1f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Directions, DragTest,
    ::testing::Values(DragCase{"finger below", {0, -300}, Vector3::Forward()},
                      DragCase{"finger to the right", {300, 0}, Vector3::Left()},
                      DragCase{"finger above", {0, 300}, Vector3::Back()},
                      DragCase{"finger to the left", {-250, 0}, Vector3::Right()},
                      DragCase{"finger lower left", {-200, -200}, Vector3(1, 0, 1).Normalized()}));

struct TrailCase {
  float pull;  // pixels straight below the character
  int dots;
  friend void PrintTo(const TrailCase& c, std::ostream* os) { *os << c.pull << " pixels"; }
};

class TrailTest : public AimTest, public ::testing::WithParamInterface<TrailCase> {};

// Straight above the character a point k units behind its middle lies k × 184.75 pixels from
// the character's screen point (depth 9, a 60° field of view over 1920 pixels).
TEST_P(TrailTest, TheTrailCountFollowsTheDragLength) {
  const TrailCase& c = GetParam();
  LoadStage(1);
  PlayAndPress(PlayerScreen() + Vector2(0, -c.pull));
  std::vector<SceneObject*> trail = Trail();
  ASSERT_EQ(static_cast<int>(trail.size()), c.dots) << c.pull;
  for (int j = 1; j <= c.dots; ++j) {
    Vector3 p = trail[static_cast<size_t>(j - 1)]->transform().position();
    EXPECT_EQ(p, Middle() - Vector3::Forward() * static_cast<float>(j));
  }
}

INSTANTIATE_TEST_SUITE_P(Pulls, TrailTest,
                         ::testing::Values(TrailCase{100, 0}, TrailCase{200, 1}, TrailCase{500, 2},
                                           TrailCase{900, 4},
                                           TrailCase{20000, AimPreview::kTrailSearchCap - 1}));

// Under the game's own camera the field is foreshortened: the dots behind the character lie
// closer together on screen the further back they go, and the screen point of the middle is not
// the character's. The trail still holds as many dots as the pull covers, measured on screen from
// the character's point: the last dot short of the finger, the next place behind it not.
TEST_F(AimTest, UnderTheGamesTiltedCameraTheTrailCoversThePullOnScreen) {
  LoadStage(1);
  UseTheGamesCamera();
  PlayAndPress(PlayerScreen() + Vector2(0, -100));
  int longest = 0;
  for (Vector2 way : {Vector2(0, -1), Vector2(1, 0), Vector2(-0.6f, -0.8f)}) {
    for (float pull = 60; pull <= 900; pull += 30) {
      DragTo(PlayerScreen() + way * pull);
      const int dots = static_cast<int>(Trail().size());
      const Vector3 back = -player().transform().forward();
      SCOPED_TRACE(ToText(way) + " × " + ToText(pull) + " px: " + ToText(dots) + " dots");
      if (dots > 0) {
        EXPECT_LT(ScreenDistance(Middle() + back * static_cast<float>(dots)), pull);
      }
      EXPECT_GE(ScreenDistance(Middle() + back * static_cast<float>(dots + 1)), pull);
      longest = std::max(longest, dots);
    }
  }
  EXPECT_GE(longest, 3);
}

TEST_F(AimTest, TheTrailShrinksFromItsFrontAndTheMarkersAreReused) {
  LoadStage(1);
  PlayAndPress(PlayerScreen() + Vector2(0, -900));
  ASSERT_EQ(Trail().size(), 4u);
  Ref<SceneObject> last = Trail().back();
  std::vector<SceneObject*> before = Markers();
  DragTo(PlayerScreen() + Vector2(0, -200));
  ASSERT_EQ(Trail().size(), 1u);
  EXPECT_EQ(Trail()[0], last.get());
  EXPECT_EQ(last->transform().position(), Middle() - Vector3::Forward());
  EXPECT_EQ(Markers(), before);
}

TEST_F(AimTest, AZeroDragKeepsTheFacingAndThePreview) {
  LoadStage(1);
  PlayAndPress(PlayerScreen() + Vector2(-300, -300));
  const Vector3 facing = player().transform().forward();
  std::vector<Vector3> placed;
  for (SceneObject* m : Markers()) placed.push_back(m->transform().position());
  const size_t dots = Trail().size();

  DragTo(PlayerScreen());
  EXPECT_EQ(player().transform().forward(), facing);
  std::vector<SceneObject*> markers = Markers();
  ASSERT_EQ(markers.size(), placed.size());
  for (size_t i = 0; i < markers.size(); ++i) EXPECT_EQ(markers[i]->transform().position(), placed[i]);
  EXPECT_EQ(Trail().size(), dots);
}

// A finger pressed exactly on the character's screen point has no drag yet: the markers wait,
// hidden, for the first frame with one instead of standing where their templates put them.
TEST_F(AimTest, TheMarkersStayHiddenUntilTheFirstFrameWithADrag) {
  LoadStage(1);
  PlayAndPress(PlayerScreen());
  std::vector<SceneObject*> markers = Markers();
  ASSERT_EQ(markers.size(), 5u);
  for (SceneObject* m : markers) EXPECT_FALSE(m->activeInHierarchy()) << m->name();
  EXPECT_TRUE(Trail().empty());
  DragTo(PlayerScreen());
  for (SceneObject* m : Markers()) EXPECT_FALSE(m->activeInHierarchy()) << "still no drag";

  DragTo(PlayerScreen() + Vector2(0, -300));
  markers = Markers();
  ASSERT_EQ(markers.size(), 5u);
  for (size_t i = 0; i < markers.size(); ++i) {
    EXPECT_TRUE(markers[i]->activeInHierarchy()) << i;
    EXPECT_NEAR((markers[i]->transform().position() - Middle()).z, static_cast<float>(i + 1), 0.02f) << i;
  }
}

TEST_F(AimTest, ReleasingLaunchesAlongTheAimAndClearsThePreview) {
  LoadStage(1);
  PlayAndPress(PlayerScreen() + Vector2(0, -500));
  DragTo(PlayerScreen() + Vector2(300, 0));
  Release(PlayerScreen() + Vector2(300, 0));
  EXPECT_TRUE(log.Contains("ShotPlayer((-1, 0, 0))"));
  EXPECT_TRUE(manager->Status.shooting);
  EXPECT_TRUE(Markers().empty());
  EXPECT_TRUE(Trail().empty());
  Frame(3);
  EXPECT_LT(player().transform().position().x, -1);
}

TEST_F(AimTest, ALaunchThatMissesTheBossFails) {
  LoadStage(1);
  RoutineHandle play = PlayAndPress(PlayerScreen() + Vector2(0, -300));
  Release(PlayerScreen() + Vector2(0, -300));
  FramesUntil([&] { return !play.Running(); }, 700);
  EXPECT_FALSE(play.Running());
  EXPECT_EQ(manager->Status.conditionType, PlayManager::ConditionType::Failure);
  EXPECT_EQ(CountLines("MatchBoss"), 0);
  EXPECT_EQ(CountLines("AimOperation"), 1);
}

struct LoopCase {
  const char* label;
  int followers;
  int processNum;
  PlayManager::ConditionType outcome;  // Play: the loop aims again on the next stage
  const char* stageAfter;
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.label; }
};

class PlayLoopTest : public AimTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PlayLoopTest, MeetingTheBossAlwaysRunsTheMatchFirst) {
  const LoopCase& c = GetParam();
  LoadStage(7);
  Join(c.followers);
  manager->Status.processNum = c.processNum;
  RoutineHandle play = PlayAndPress(PlayerScreen() + Vector2(0, -300));
  Release(PlayerScreen() + Vector2(0, -300));
  FramesUntil([&] { return !play.Running() || stage().name() != "Stage7"; }, 200);
  Frame();
  EXPECT_EQ(CountLines("MatchBoss(Boss)"), 1) << c.label;
  EXPECT_EQ(manager->Status.conditionType, c.outcome) << c.label;
  EXPECT_EQ(stage().name(), c.stageAfter);
  if (c.outcome == PlayManager::ConditionType::Play) {
    EXPECT_TRUE(play.Running());
    EXPECT_EQ(CountLines("AimOperation(Player)"), 2);  // aiming again, with the new stage's player
    EXPECT_EQ(player().gameObject().parent()->name(), c.stageAfter);
  } else {
    EXPECT_FALSE(play.Running());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PlayLoopTest,
    ::testing::Values(LoopCase{"lost", 0, 0, PlayManager::ConditionType::Failure, "Stage7"},
                      LoopCase{"won mid-level", 3, 0, PlayManager::ConditionType::Play, "Stage2"},
                      LoopCase{"won the last stage", 3, 4, PlayManager::ConditionType::Success, "Stage7"}));

}  // namespace
}  // namespace sp::testing_play
