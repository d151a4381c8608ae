// The boss, the match and its win or loss.
#include <ostream>

#include "PlayTestScene.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/BossController.h"

namespace sp::testing_play {
namespace {

// Checks what happens once the player meets the boss: the hit points compared, the effects and
// gauges shown, and the stage or result that follows. The tests skip the launch, adding followers
// by hand and starting the match routine on the manager themselves. What the routine does before
// its first wait is checked at once; the rest is reached by stepping frames of 1/30 s past the
// two-second pause. The manager's status ties it together: processNum counts the stages won and
// conditionType holds the outcome.
class BossMatchTest : public PlayTest {
 protected:
  SceneObject& Boss() { return *scene.FindWithTag("Boss"); }
  BossController& BossOf() { return *Boss().GetComponent<BossController>(); }
  static Animator& AnimatorOf(SceneObject& o) { return *o.GetComponentInChildren<Animator>(); }
  // Joins allies through the manager directly, so no launch has to be under way. Each one adds a
  // hit point to the party's starting 1. The count must not exceed the four names listed.
  void Join(int count) {
    const char* names[] = {"A1", "A2", "A3", "A4"};
    for (int i = 0; i < count; ++i) manager->ChangeFollower(&Named(names[i]));
  }
  // The routine runs up to its first wait inside this call, which is why callers can check the log
  // and the effects without stepping a frame.
  RoutineHandle Match() { return manager->StartRoutine(player().MatchBoss(&Boss())); }
  float Gage() { return manager->basis->Child("Process/Gage").GetComponent<Image>()->fillAmount(); }
};

TEST_F(BossMatchTest, TheBossTakesOneHitPointPerEnemyPlusOne) {
  LoadStage(7);
  EXPECT_EQ(BossOf().Setting.admirers.size(), 3u);
  // Three admirers plus the boss itself: 3 + 1 = 4.
  EXPECT_EQ(BossOf().Setting.hitPoint, 4);
  SceneObject& gauge = *BossOf().Setting.hitGage;
  EXPECT_EQ(gauge.parent(), canvas);
  EXPECT_EQ(gauge.GetComponentInChildren<Text>()->text(), "4");
}

struct MatchCase {
  const char* label;
  int followers;
  bool win;
  bool information;  // shown during the win pause: no ally left in the stage
  friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.label; }
};

class MatchOutcomeTest : public BossMatchTest, public ::testing::WithParamInterface<MatchCase> {};

// The boss has 4 hit points on this stage. Three followers give the party 1 + 3 = 4, a tie that
// wins; four give 5; two give 3, which loses.
TEST_P(MatchOutcomeTest, ComparesHitPointsATieWinning) {
  const MatchCase& c = GetParam();
  App::OverrideSupportsVibration(true);
  // The list keeps vibrations from before the match, so a new one shows only as growth over this
  // size.
  const size_t vibrated = App::Vibrations().size();
  LoadStage(7);
  Join(c.followers);
  Frame();
  // Taken before the match starts, because the hit effect is expected midway between these two
  // points, raised by one unit.
  const Vector3 playerAt = player().transform().position(), bossAt = Boss().transform().position();

  RoutineHandle match = Match();
  EXPECT_TRUE(log.Contains("MatchBoss(Boss)"));
  EXPECT_EQ(App::Vibrations().back(), 500);
  EXPECT_GT(App::Vibrations().size(), vibrated);
  EXPECT_TRUE(log.Contains("SwingCamera(1, 1)"));
  SceneObject& hit = Named("Hit");
  EXPECT_EQ(hit.parent(), nullptr);
  EXPECT_EQ(hit.transform().position(), (playerAt + bossAt) / 2 + Vector3(0, 1, 0));
  EXPECT_EQ(hit.transform().localScale(), Vector3::One());
  EXPECT_FALSE(Boss().GetComponent<CharacterController>()->enabled());

  SceneObject& information = manager->play->Child("Information");
  if (c.win) {
    EXPECT_TRUE(log.Contains("WinMatch(Boss)")) << c.label;
    EXPECT_EQ(manager->Status.processNum, 1);
    EXPECT_FALSE(BossOf().Setting.hitGage->activeSelf());
    EXPECT_TRUE(AnimatorOf(player().gameObject()).IsTriggerSet("Appeal"));
    EXPECT_TRUE(AnimatorOf(Boss()).IsTriggerSet("Death"));
    for (const auto& f : manager->Status.followers) EXPECT_TRUE(AnimatorOf(*f).IsTriggerSet("Appeal"));
    for (const char* e : {"Enemy1", "Enemy2", "Enemy3"})
      EXPECT_TRUE(AnimatorOf(Named(e)).IsTriggerSet("Death"));
    SceneObject* stun = Boss().Find("Stun");
    ASSERT_NE(stun, nullptr);
    EXPECT_EQ(stun->transform().localPosition(), Vector3(0, 2, 0));
    SceneObject* twinkle = player().gameObject().Find("Twincle");
    ASSERT_NE(twinkle, nullptr);
    EXPECT_EQ(twinkle->transform().localPosition(), Vector3(0, 0.7f, 0));
    EXPECT_EQ(information.activeSelf(), c.information);

    Frame(16);  // the progress gauge grows by one stage's share in half a second
    // One win out of the level's five stages fills 1 ÷ 5 = 0.2. Sixteen frames are about 0.53 s,
    // just past the end of the growth.
    EXPECT_NEAR(Gage(), 0.2f, 1e-4f);
    EXPECT_EQ(stage().name(), "Stage7");
    // Together with the 16 frames above this makes 62, about 2.07 s.
    Frame(46);  // past the 2-second pause: the next stage of the level
    EXPECT_EQ(stage().name(), "Stage2");
    EXPECT_FALSE(information.activeSelf());
    EXPECT_EQ(manager->Status.conditionType, PlayManager::ConditionType::Play);
    // The new stage starts from the player's own single point; the followers' points are not
    // carried over.
    EXPECT_EQ(manager->Status.hitPoint, 1);
  } else {
    EXPECT_TRUE(log.Contains("LoseMatch(Boss)")) << c.label;
    EXPECT_FALSE(player().Setting.hitGage->activeSelf());
    EXPECT_TRUE(AnimatorOf(player().gameObject()).IsTriggerSet("Death"));
    EXPECT_TRUE(AnimatorOf(Boss()).IsTriggerSet("Appeal"));
    for (const auto& f : manager->Status.followers) EXPECT_TRUE(AnimatorOf(*f).IsTriggerSet("Death"));
    for (const char* e : {"Enemy1", "Enemy2", "Enemy3"})
      EXPECT_TRUE(AnimatorOf(Named(e)).IsTriggerSet("Appeal"));
    // Held as a Ref, since the effect is destroyed before the last checks and the Ref then tests
    // false.
    Ref<SceneObject> stun = player().gameObject().Find("Stun");
    ASSERT_TRUE(stun);
    EXPECT_EQ(stun->transform().localPosition(), Vector3(0, 2, 0));
    // 55 frames are about 1.83 s, still inside the pause; the 7 after them bring it to about 2.07
    // s, when the failure is set.
    Frame(55);
    EXPECT_EQ(manager->Status.conditionType, PlayManager::ConditionType::Play);
    Frame(7);
    EXPECT_EQ(manager->Status.conditionType, PlayManager::ConditionType::Failure);
    EXPECT_FALSE(stun);
    EXPECT_EQ(manager->Status.processNum, 0);
    EXPECT_EQ(stage().name(), "Stage7");
    EXPECT_FALSE(information.activeSelf());
  }
  EXPECT_FALSE(match.Running());
  App::OverrideSupportsVibration(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Followers, MatchOutcomeTest,
                         ::testing::Values(MatchCase{"three followers tie and win", 3, true, false},
                                           MatchCase{"every ally joined", 4, true, true},
                                           MatchCase{"two followers lose", 2, false, false}));

TEST_F(BossMatchTest, WinningTheFifthStageSucceedsAndLoadsNothing) {
  LoadStage(7);
  Join(3);
  // Four stages already won, so this win makes processNum 5 and completes the level.
  manager->Status.processNum = 4;
  Match();
  Frame(62);
  EXPECT_EQ(manager->Status.processNum, 5);
  EXPECT_EQ(manager->Status.conditionType, PlayManager::ConditionType::Success);
  EXPECT_EQ(stage().name(), "Stage7");
  // The single line comes from LoadStage at the start of the test.
  EXPECT_EQ(CountLines("StageInitialize"), 1);
}

TEST_F(BossMatchTest, WinningTheSecondStageLoadsTheThirdOfTheLevelAfterTwoSeconds) {
  LoadStage(7, 2);
  Join(3);
  manager->Status.processNum = 1;
  RoutineHandle match = Match();
  Frame(55);
  EXPECT_EQ(stage().name(), "Stage7");
  Frame(7);
  // levelStageNum × (level − 1) + 3
  EXPECT_EQ(stage().name(), "Stage8");
  EXPECT_TRUE(log.Contains("StageInitialize(8)"));
  EXPECT_EQ(manager->Status.processNum, 2);
  EXPECT_FALSE(match.Running());
  Frame(3);  // the old stage's routines have ended with it
  EXPECT_EQ(manager->Status.conditionType, PlayManager::ConditionType::Play);
}

TEST_F(BossMatchTest, WithVibrationOffTheMatchIsTheSameWithoutVibrating) {
  MasterData::ConfigClass::vibration = false;
  // Support is forced on, so that only the player's setting can keep the match from vibrating.
  App::OverrideSupportsVibration(true);
  LoadStage(7);
  const size_t vibrated = App::Vibrations().size();
  Match();
  EXPECT_EQ(App::Vibrations().size(), vibrated);
  // With no followers the party has 1 hit point against 4.
  EXPECT_TRUE(log.Contains("LoseMatch(Boss)"));
  EXPECT_EQ(CountNamed("Hit"), 1);
  App::OverrideSupportsVibration(std::nullopt);
}

}  // namespace
}  // namespace sp::testing_play
