// The launch: the slide, the wall bounce and the contacts that end it.
#include "PlayTestScene.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CharacterController.h"
#include "play/BossController.h"

namespace sp::testing_play {
namespace {

// Plays slides on loaded stages by starting the player's routine on the manager and stepping fixed
// frames until a log line or the end of the routine marks an event, then checks position, facing,
// status and animator. The stage has to be loaded before the launch, because the launch acts on
// the player the manager holds for that stage. Two tests run without a launch: one pushes a
// resting player into a wall, the other replaces a stage and follows its gauges.
class LaunchTest : public PlayTest {
 protected:
  float Speed() { return player().gameObject().GetComponentInChildren<Animator>()->GetFloat("Speed"); }
};

TEST_F(LaunchTest, StraightAtAWallComesBackAlongTheSameLine) {
  LoadStage(2);  // the wall's face stands 2.8 ahead of the player's middle
  Launch(Vector3::Forward());
  FramesUntil([&] { return CountLines("HitWall") > 0; }, 30);
  ASSERT_TRUE(log.Contains("HitWall(Wall)"));

  EXPECT_NEAR(Vector3::Angle(player().transform().forward(), Vector3::Back()), 0, 0.5f);
  SceneObject& impulse = Named("Impulse");
  EXPECT_EQ(impulse.parent(), nullptr);  // at the scene root
  EXPECT_NEAR(impulse.transform().position().z, 2.8f, 0.05f);
  EXPECT_NEAR(impulse.transform().position().x, 0, 0.05f);
  EXPECT_NEAR(Vector3::Angle(impulse.transform().forward(), Vector3::Back()), 0, 0.5f);

  // Ten frames are a third of a second, which at a speed near 20 covers more than 6 units, so
  // asking for 5 leaves room for the slowing.
  const float zAtBounce = player().transform().position().z;
  Frame(10);
  EXPECT_NEAR(player().transform().position().x, 0, 0.01f);
  EXPECT_LT(player().transform().position().z, zAtBounce - 5);
  // A second line here would mean the bounce had fired again while the player was leaving the
  // wall.
  EXPECT_EQ(CountLines("HitWall"), 1);
  EXPECT_TRUE(manager->Status.shooting);
  Frame(30);
  EXPECT_EQ(CountNamed("Impulse"), 0);  // gone once its particles have died
}

TEST_F(LaunchTest, AWallAtFortyFiveDegreesTurnsTheFacingByNinety) {
  LoadStage(3);
  Launch(Vector3::Forward());
  FramesUntil([&] { return CountLines("HitWall") > 0; }, 30);
  ASSERT_EQ(CountLines("HitWall"), 1);
  EXPECT_NEAR(Vector3::Angle(player().transform().forward(), Vector3::Forward()), 90, 0.5f);
  // The angle above has no sign, so 90 would also fit a turn to the right; this line settles the
  // side.
  EXPECT_NEAR(Vector3::Angle(player().transform().forward(), Vector3::Left()), 0, 0.5f);
}

TEST_F(LaunchTest, TouchingAnEnemyEndsTheLaunchAtTheBoss) {
  LoadStage(7);
  RoutineHandle launch = Launch(Vector3::Forward());
  // A count under 20 with a limit of 60 shows that the routine ended by itself and not by running
  // out of frames.
  const int frames = FramesUntil([&] { return !launch.Running(); }, 60);
  EXPECT_LT(frames, 20);
  EXPECT_EQ(player().Setting.matchedBoss.get(), scene.FindWithTag("Boss"));
  EXPECT_FALSE(manager->Status.shooting);
  EXPECT_EQ(player().Setting.moveSpeed, 0);
  EXPECT_EQ(Speed(), 0);
  EXPECT_LT(player().transform().position().z, 9);  // stopped at the contact, short of Enemy3
}

TEST_F(LaunchTest, ALaunchThatMeetsNoBossSlidesAboutTwoHundredUnitsAndStops) {
  LoadStage(1);
  RoutineHandle launch = Launch(Vector3::Left());
  EXPECT_TRUE(log.Contains("ShotPlayer((-1, 0, 0))"));
  EXPECT_TRUE(manager->Status.shooting);
  // The first step runs at once and has already slowed down by one frame's share.
  EXPECT_FLOAT_EQ(player().Setting.moveSpeed, MasterData::SettingClass::shotSpeed - kDt);
  // Losing 1 unit of speed a second, a start near 20 falls to 10 after 300 frames (10 s) and to 0
  // after about 600, having covered 20 * 20 / 2 = 200 units. The further 400 frames allowed below
  // are therefore enough.
  Frame(300);
  EXPECT_NEAR(Speed(), 10, 0.2f);  // slowing linearly
  FramesUntil([&] { return !launch.Running(); }, 400);
  EXPECT_FALSE(launch.Running());
  EXPECT_NEAR(player().transform().position().x, -200, 2);
  EXPECT_FALSE(player().Setting.matchedBoss);
  EXPECT_FALSE(manager->Status.shooting);
  EXPECT_EQ(Speed(), 0);

  // The gauge stays 1.5 units over the player along the camera's up direction.
  Frame();
  Vector3 expected = ScreenOf(player().transform().position() +
                              camera->transform().up() * MasterData::SettingClass::hitPointOffset);
  Vector3 gauge = player().Setting.hitGage->transform().position();
  EXPECT_NEAR(gauge.x, expected.x, 0.01f);
  EXPECT_NEAR(gauge.y, expected.y, 0.01f);
  EXPECT_EQ(gauge.z, 0);
}

TEST_F(LaunchTest, ContactsBetweenLaunchesDoNothing) {
  LoadStage(2);
  player().transform().SetPosition({0, 0, 1.2f});
  // No launch is running, so the controller is moved by hand. Had the contact counted as a bounce,
  // the facing checked below would have turned.
  player().characterController->Move({0, 0, 1});  // into the wall, standing
  Frame();
  EXPECT_EQ(CountLines("HitWall"), 0);
  EXPECT_EQ(player().transform().forward(), Vector3::Forward());
}

TEST_F(LaunchTest, TheGaugesGoWithTheirStage) {
  LoadStage(7);
  // These refs turn false once their objects are destroyed. The player's gauge hangs under the
  // canvas, so it does not go merely by being a child of the stage.
  Ref<SceneObject> playerGauge = player().Setting.hitGage;
  Ref<SceneObject> bossGauge = scene.FindWithTag("Boss")->GetComponent<BossController>()->Setting.hitGage;
  ASSERT_TRUE(playerGauge);
  ASSERT_TRUE(bossGauge);
  EXPECT_EQ(playerGauge->parent(), canvas);
  manager->StageInitialize(1);
  Frame();
  EXPECT_FALSE(playerGauge);
  EXPECT_FALSE(bossGauge);
  EXPECT_TRUE(player().Setting.hitGage);
}

}  // namespace
}  // namespace sp::testing_play
