// Allies wandering, joining the party, recruiting and pushing obstacles.
#include <algorithm>
#include <ostream>

#include "PlayTestScene.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Layers.h"
#include "play/FollowerController.h"

namespace sp::testing_play {
namespace {

using MoveType = FollowerController::MoveType;

class FollowerTest : public PlayTest {
 protected:
  // A wandering ally of the given kind at `at`, set up before its first frame.
  FollowerController& Ally(MoveType type, float speed, float range, Vector3 at) {
    SceneObject* o = scene.Instantiate("Play/Ally", &stage());
    o->transform().SetPosition(at);
    auto& f = *o->GetComponent<FollowerController>();
    f.Setting.moveType = type;
    f.Setting.moveSpeed = speed;
    f.Setting.moveRange = range;
    return f;
  }
  static float SpeedOf(SceneObject& o) { return o.GetComponentInChildren<Animator>()->GetFloat("Speed"); }
};

struct WanderCase {
  const char* label;
  MoveType type;
  Vector3 out;  // the first leg's direction
  friend void PrintTo(const WanderCase& c, std::ostream* os) { *os << c.label; }
};

class WanderTest : public FollowerTest, public ::testing::WithParamInterface<WanderCase> {};

TEST_P(WanderTest, WalksOneRangeOutAndBackForEver) {
  const WanderCase& c = GetParam();
  LoadStage(1);
  const Vector3 start{10, 0, 10};
  FollowerController& ally = Ally(c.type, 2.5f, 2.5f, start);
  auto along = [&] { return Vector3::Dot(ally.transform().position() - start, c.out); };

  // A leg lasts 2.5 ÷ 2.5 = 1 s: about 31 steps of 1/30 s at 2.5 units per second.
  std::vector<float> track;
  std::vector<Vector3> facing;
  for (int i = 0; i < 93; ++i) {
    Frame();
    track.push_back(along());
    facing.push_back(ally.transform().forward());
  }
  EXPECT_NEAR(*std::max_element(track.begin(), track.begin() + 35), 2.5f, 0.2f) << c.label;
  EXPECT_EQ(facing[15], c.out);
  EXPECT_EQ(facing[46], -c.out);
  EXPECT_EQ(facing[77], c.out);
  EXPECT_NEAR(track[61], 0, 0.2f) << c.label;
  EXPECT_NEAR(track[92], 2.5f, 0.3f) << c.label;  // and out again
  EXPECT_FLOAT_EQ(SpeedOf(ally.gameObject()), 2.5f);
  EXPECT_EQ(CountLines("WanderMove"), 1);
}

INSTANTIATE_TEST_SUITE_P(Legs, WanderTest,
                         ::testing::Values(WanderCase{"vertical", MoveType::Vertical, Vector3::Forward()},
                                           WanderCase{"horizontal", MoveType::Horizontal, Vector3::Right()}));

struct StillCase {
  const char* label;
  MoveType type;
  float speed, range;
  friend void PrintTo(const StillCase& c, std::ostream* os) { *os << c.label; }
};

class StandStillTest : public FollowerTest, public ::testing::WithParamInterface<StillCase> {};

// Legs without a non-negative duration must not spin within a frame; these allies stand still.
TEST_P(StandStillTest, StaysWhereItIs) {
  const StillCase& c = GetParam();
  LoadStage(1);
  const Vector3 start{10, 0, 10};
  FollowerController& ally = Ally(c.type, c.speed, c.range, start);
  Frame(20);
  Vector3 moved = ally.transform().position() - start;
  moved.y = 0;
  EXPECT_LT(moved.Magnitude(), 1e-3f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Allies, StandStillTest,
                         ::testing::Values(StillCase{"none", MoveType::None, 2.5f, 2.5f},
                                           StillCase{"negative range", MoveType::Vertical, 2.5f, -1},
                                           StillCase{"zero over zero", MoveType::Horizontal, 0, 0},
                                           StillCase{"zero speed", MoveType::Vertical, 0, 2.5f}));

TEST_F(FollowerTest, RandomWanderingDriftsOnTheGround) {
  LoadStage(1);
  const Vector3 start{10, 0, 10};
  FollowerController& ally = Ally(MoveType::Random, 2.5f, 2.5f, start);
  Frame(30);
  Vector3 moved = ally.transform().position() - start;
  EXPECT_GT(Vector3(moved.x, 0, moved.z).Magnitude(), 0.1f);
  EXPECT_NEAR(ally.transform().forward().y, 0, 1e-4f);
  EXPECT_FLOAT_EQ(SpeedOf(ally.gameObject()), 2.5f);
}

struct JoinCase {
  const char* label;
  bool vibration;
  std::vector<int> vibrations;
  friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.label; }
};

class JoinTest : public FollowerTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTest, AlliesJoinOnlyDuringALaunch) {
  const JoinCase& c = GetParam();
  MasterData::ConfigClass::vibration = c.vibration;
  App::OverrideSupportsVibration(true);
  const size_t vibrated = App::Vibrations().size();
  LoadStage(4);
  SceneObject& walker = Named("Walker");
  SceneObject& goal = Named("Goal");

  // The walker wanders into the standing player: nothing happens.
  Frame(40);
  EXPECT_EQ(walker.tag(), "Ally");
  EXPECT_EQ(manager->Status.hitPoint, 1);
  EXPECT_EQ(CountLines("ChangeFollower"), 0);

  // A launch straight at the goal makes it a follower.
  MasterData::PlayerClass::money = 1000;
  Launch(Vector3::Forward());
  FramesUntil([&] { return goal.tag() == "Follower"; }, 30);
  EXPECT_EQ(goal.tag(), "Follower") << c.label;
  EXPECT_EQ(goal.layer(), Layers::NameToLayer("Follower"));
  EXPECT_EQ(walker.tag(), "Ally");
  ASSERT_EQ(manager->Status.followers.size(), 1u);
  EXPECT_EQ(manager->Status.followers[0].get(), &goal);
  EXPECT_EQ(manager->Status.hitPoint, 2);  // 1 whatever the authored hit points
  EXPECT_EQ(MasterData::PlayerClass::money, 1300);
  EXPECT_TRUE(log.Contains("ChangeFollower(Goal)"));
  EXPECT_TRUE(log.Contains("ChangeMove(Player)"));
  EXPECT_TRUE(log.Contains("FollowMove(Player)"));
  EXPECT_EQ(
      std::vector<int>(App::Vibrations().begin() + static_cast<long>(vibrated), App::Vibrations().end()),
      c.vibrations);
  // The party's colour, on every renderer of the new follower.
  const Color party = player().gameObject().GetComponentInChildren<Renderer>()->material().color;
  EXPECT_EQ(goal.Child("Body").GetComponent<Renderer>()->material().color, party);
  EXPECT_NE(goal.Find("Change"), nullptr);

  // From now on it runs after the player.
  const Vector3 before = goal.transform().position();
  Frame(5);
  EXPECT_GT(goal.transform().position().z, before.z + 1);
  App::OverrideSupportsVibration(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Vibration, JoinTest,
                         ::testing::Values(JoinCase{"vibration on", true, {50}},
                                           JoinCase{"vibration off", false, {}}));

TEST_F(FollowerTest, FollowersRecruitAndAlliesDoNot) {
  LoadStage(5);
  manager->ChangeFollower(&Named("B"));
  ASSERT_EQ(Named("B").tag(), "Follower");
  const int money = MasterData::PlayerClass::money;

  // Between launches the follower meets the ally C and walks on out of it: nobody joins.
  Named("B").GetComponent<CharacterController>()->Move({1.5f, 0, 0});
  EXPECT_EQ(Named("C").tag(), "Ally");
  EXPECT_EQ(manager->Status.followers.size(), 1u);
  EXPECT_EQ(manager->Status.hitPoint, 2);
  EXPECT_EQ(MasterData::PlayerClass::money, money);
  Named("B").GetComponent<CharacterController>()->Move({-1.5f, 0, 0});

  manager->Status.shooting = true;  // a launch is under way

  // The follower B walks into the ally C; the ally D walks into the ally E.
  Named("B").GetComponent<CharacterController>()->Move({1.5f, 0, 0});
  Named("D").GetComponent<CharacterController>()->Move({1.5f, 0, 0});

  EXPECT_EQ(Named("C").tag(), "Follower");
  EXPECT_EQ(Named("E").tag(), "Ally");
  EXPECT_EQ(Named("D").tag(), "Ally");
  ASSERT_EQ(manager->Status.followers.size(), 2u);
  EXPECT_EQ(manager->Status.followers[1].get(), &Named("C"));
  EXPECT_EQ(manager->Status.hitPoint, 3);
}

TEST_F(FollowerTest, FollowersMoveOnlyWhenLaunchedAndFartherThanOneUnit) {
  LoadStage(5);
  SceneObject& b = Named("B");
  manager->ChangeFollower(&b);
  player().Setting.moveSpeed = 6;

  // Between launches it stands, but its "Speed" follows the player's.
  b.transform().SetPosition({3, 0, 0});
  Frame();
  EXPECT_EQ(b.transform().position(), Vector3(3, 0, 0));
  EXPECT_FLOAT_EQ(SpeedOf(b), 6);

  // During a launch, nearer than 1 unit: still no move.
  manager->Status.shooting = true;
  b.transform().SetPosition({0.9f, 0, 0});
  Frame();
  EXPECT_EQ(b.transform().position(), Vector3(0.9f, 0, 0));
  EXPECT_FLOAT_EQ(SpeedOf(b), 6);

  // Farther: towards the player, turned by the player's own facing (+z), at its speed.
  b.transform().SetPosition({3, 0, 0});
  Frame();
  Vector3 step = b.transform().position() - Vector3(3, 0, 0);
  step.y = 0;
  EXPECT_NEAR(step.Magnitude(), 6 * kDt, 0.02f);
  EXPECT_NEAR(step.x, -step.z, 0.02f);
  EXPECT_LT(step.x, 0);
}

TEST_F(FollowerTest, FollowersPushObstaclesAndAlliesDoNot) {
  LoadStage(6);
  manager->Status.shooting = true;
  player().Setting.moveSpeed = 10;
  manager->ChangeFollower(&Named("F"));
  Ref<Rigidbody> crate = Named("Crate1").GetComponent<Rigidbody>();

  Named("G").GetComponent<CharacterController>()->Move({2.5f, 0, 0});  // an ally: nothing
  EXPECT_EQ(CountLines("BlowObstacle"), 0);

  Named("F").GetComponent<CharacterController>()->Move({-2.5f, 0, 0});
  EXPECT_TRUE(log.Contains("BlowObstacle(Crate1)"));
  Frame();
  EXPECT_LT(crate->velocity().x, -1);  // pushed away from the follower
  ASSERT_TRUE(manager->Status.hitEffect);
  EXPECT_EQ(manager->Status.hitEffect->transform().localScale(), Vector3::One() * 0.5f);  // 10 ÷ 20
}

TEST_F(FollowerTest, TwoObstacleHitsInARowLeaveOneHitEffect) {
  LoadStage(6);
  Launch(Vector3::Forward());
  FramesUntil([&] { return CountLines("BlowObstacle(Crate2)") > 0; }, 60);
  Frame();
  EXPECT_GE(CountLines("BlowObstacle"), 2);
  EXPECT_EQ(CountNamed("Hit"), 1);
  EXPECT_GT(Named("Crate1").GetComponent<Rigidbody>()->velocity().z, 1);
}

}  // namespace
}  // namespace sp::testing_play
