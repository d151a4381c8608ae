// Level and stage set-up, and the reset of the party at the start of each play.
#include <ostream>
#include <set>

#include "PlayTestScene.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sp::testing_play {
namespace {

// Drives the manager's set-up calls one at a time and checks what each changes in Status, in the
// scene and in the log. Level set-up clears the stage progress, stage set-up swaps the stage
// object and clears the party, and the start of the play routine puts the party back on its
// starting place. The reset tests load a stage first, because the player, its start position and
// the animated characters come from it. Status is shared by these steps, so the tests fill it with
// non-default values beforehand to make a reset, or the lack of one, visible.
class PlayStateTest : public PlayTest {};

TEST_F(PlayStateTest, LevelSetUpShowsTheLevelsAndEmptiesTheGauge) {
  manager->Status.processNum = 3;
  manager->LevelIntialize(1);
  SceneObject& basis = *manager->basis;
  EXPECT_EQ(basis.Child("Process/CurrentLevel").GetComponent<Text>()->text(), "1");
  EXPECT_EQ(basis.Child("Process/NextLevel").GetComponent<Text>()->text(), "2");
  EXPECT_EQ(basis.Child("Process/Gage").GetComponent<Image>()->fillAmount(), 0);
  EXPECT_EQ(manager->Status.processNum, 0);
  EXPECT_TRUE(log.Contains("LevelInitialize(1)"));
}

TEST_F(PlayStateTest, StageSetUpReplacesTheStageAndResetsTheParty) {
  LoadStage(7);
  manager->Status.hitPoint = 6;
  // Added to the list directly rather than through ChangeFollower, so the hit points stay at the 6
  // set above.
  manager->Status.followers.emplace_back(&Named("A1"));
  manager->Status.processNum = 2;
  manager->Status.conditionType = PlayManager::ConditionType::Failure;

  // No frame runs after this call, so the checks below hold as soon as it returns.
  manager->StageInitialize(10);
  EXPECT_EQ(stage().name(), "Stage10");
  EXPECT_EQ(scene.FindGameObjectsWithTag("Stage").size(), 1u);  // the old one is gone at once
  // The player belongs to the stage, so the manager's reference has to move to the new stage's
  // player along with it.
  EXPECT_EQ(&player().gameObject(), scene.FindWithTag("Player"));
  EXPECT_EQ(player().gameObject().parent()->name(), "Stage10");
  EXPECT_EQ(manager->Status.hitPoint, 1);
  EXPECT_TRUE(manager->Status.followers.empty());
  // Left as they were.
  EXPECT_EQ(manager->Status.processNum, 2);
  EXPECT_EQ(manager->Status.conditionType, PlayManager::ConditionType::Failure);
  EXPECT_TRUE(log.Contains("StageInitialize(10)"));
}

TEST_F(PlayStateTest, StageNumbersBeyondTheTemplatesPickOneAtRandomEachTime) {
  constexpr int kTemplates = MasterData::SettingClass::sourceStageNum;
  std::set<std::string> picked;
  for (int i = 0; i < 12; ++i) {
    manager->StageInitialize(kTemplates + 1);
    std::string name = stage().name();
    // "Stage" is five characters long, so the rest of the name is the number: "Stage12" gives 12.
    int num = std::stoi(name.substr(5));
    EXPECT_GE(num, 1);
    EXPECT_LE(num, kTemplates);
    picked.insert(name);
  }
  // The fixture's fixed seed makes the twelve picks the same on each run, so this cannot fail by
  // chance.
  EXPECT_GT(picked.size(), 1u);
  EXPECT_EQ(CountLines("StageInitialize(" + std::to_string(kTemplates + 1) + ")"),
            12);  // logged as requested
}

// The level plan: level L plays stages 5(L - 1) + 1 to 5L while there are templates for them, so
// level 3 opens with the eleventh stage, and only the levels past the templates pick at random.
TEST_F(PlayStateTest, LevelThreeOpensWithStageElevenAndTheLastTemplatedLevelEndsOnTheLast) {
  constexpr int kPerLevel = MasterData::SettingClass::levelStageNum;
  constexpr int kTemplates = MasterData::SettingClass::sourceStageNum;
  MasterData::PlayerClass::level = 3;
  // The argument counts from 0 within the level: 5 × (3 - 1) + 1 + 0 = 11.
  const int num = MasterData::StageNumber(0);
  EXPECT_EQ(num, 11);
  manager->StageInitialize(num);
  EXPECT_TRUE(log.Contains("StageInitialize(11)"));
  EXPECT_EQ(stage().name(), "Stage11");

  MasterData::PlayerClass::level = kTemplates / kPerLevel;
  EXPECT_EQ(MasterData::StageNumber(kPerLevel - 1), kTemplates);
  manager->StageInitialize(MasterData::StageNumber(kPerLevel - 1));
  EXPECT_EQ(stage().name(), "Stage" + std::to_string(kTemplates));
  // One level further, the first number is already past the templates, which is where
  // StageInitialize starts picking at random.
  MasterData::PlayerClass::level = kTemplates / kPerLevel + 1;
  EXPECT_EQ(MasterData::StageNumber(0), kTemplates + 1);
}

// The play reset runs as the first step of the play loop.
struct ResetCase {
  const char* label;
  std::vector<Vector3> followers;
  // Offsets from the start position, in the order of `followers`: each one's place relative to the
  // mean of the followers, the player not counted. For (3, 0, 5) and (5, 0, 5) the mean is (4, 0,
  // 5), which leaves -1 and +1 along x.
  std::vector<Vector3> expected;
  friend void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.label; }
};

class GameInitializeTest : public PlayTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(GameInitializeTest, PutsThePartyBackOnTheStartKeepingItsShape) {
  const ResetCase& c = GetParam();
  LoadStage(1);
  const Vector3 start = player().Setting.startPosition;
  player().transform().SetPosition({3, 0, 9});
  player().transform().SetForward({1, 0, 0});
  // A separate list, so the positions can be checked whatever the reset does to Status.followers.
  std::vector<Ref<SceneObject>> followers;
  for (Vector3 p : c.followers) {
    SceneObject* f = scene.CreateObject("F", &stage());
    f->transform().SetPosition(p);
    manager->Status.followers.emplace_back(f);
    followers.emplace_back(f);
  }
  player().Setting.hitGage->SetActive(false);

  // The routine runs up to its first wait inside this call, so the reset is checked without
  // stepping a frame.
  manager->StartRoutine(manager->PlayGame());

  EXPECT_EQ(player().transform().position(), start);
  EXPECT_EQ(player().transform().forward(), Vector3::Forward());
  for (size_t i = 0; i < followers.size(); ++i)
    EXPECT_EQ(followers[i]->transform().position(), start + c.expected[i]) << c.label << " follower " << i;
  EXPECT_TRUE(player().Setting.hitGage->activeSelf());
  EXPECT_EQ(manager->Status.conditionType, PlayManager::ConditionType::Play);
  EXPECT_TRUE(log.Contains("PlayGame"));
  EXPECT_TRUE(log.Contains("GameInitialize()"));
}

INSTANTIATE_TEST_SUITE_P(
    Followers, GameInitializeTest,
    ::testing::Values(ResetCase{"none", {}, {}},
                      ResetCase{"one lands on the start", {{7, 0, 3}}, {{0, 0, 0}}},
                      ResetCase{"two stay two apart", {{3, 0, 5}, {5, 0, 5}}, {{-1, 0, 0}, {1, 0, 0}}}));

TEST_F(PlayStateTest, PlayResetRebindsEveryCharacterAnimation) {
  LoadStage(7);
  manager->Status.followers.emplace_back(&Named("A1"));
  manager->StartRoutine(manager->PlayGame());
  auto rebinds = [&](std::string_view name) {
    return Named(name).GetComponentInChildren<Animator>()->rebindCount();
  };
  // Exactly 1 means that loading the stage rebinds nothing and the reset does not rebind a
  // character twice.
  EXPECT_EQ(player().gameObject().GetComponentInChildren<Animator>()->rebindCount(), 1);
  EXPECT_EQ(scene.FindWithTag("Boss")->GetComponentInChildren<Animator>()->rebindCount(), 1);
  EXPECT_EQ(rebinds("A1"), 1);
  EXPECT_EQ(rebinds("A2"), 0);  // an ally that has not joined
  for (const char* e : {"Enemy1", "Enemy2", "Enemy3"}) EXPECT_EQ(rebinds(e), 1) << e;
}

}  // namespace
}  // namespace sp::testing_play
