// The game's own stages, characters and physics layers, as the play rules need them: every
// stage builds with the parts the play components look up, the set rises in difficulty, the
// figures carry the parts the animation clips move, and the layers let the contacts fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "data/MasterData.h"
#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"
#include "play/BossController.h"
#include "play/FollowerController.h"
#include "play/PlayerController.h"
#include "qa/StageChecks.h"
#include "qa/StageSolver.h"

namespace sp {
namespace {

// The tests share process-wide state: the clock, the asset search path, the content cache, the
// master data and the physics settings. SetUp puts these back before each test, so a result does
// not depend on which test ran before.
class GameStages : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Resources::SetSearchPath({});  // the game's own assets
    // The cache goes after the path is set, so that nothing loaded under an earlier path answers
    // for the game's own assets.
    Content::ClearCache();
    MasterData::ResetToDefaults();
    Physics::LoadSettings();
  }
  static std::string Stage(int n) { return "Stage/Stage" + std::to_string(n); }
};

int CountTagged(Scene& scene, std::string_view tag) {
  return static_cast<int>(scene.FindGameObjectsWithTag(tag).size());
}

TEST_F(GameStages, EveryStageBuildsWithThePartsThePlayRulesLookUp) {
  for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n) {
    SCOPED_TRACE(Stage(n));
    Sandbox box;
    StageSolver::SetUp(box, Stage(n), 1.0f / 30);  // throws on a content fault
    Scene& scene = box.scene();
    SceneObject* root = scene.FindWithTag("Stage");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Stage" + std::to_string(n))
        << "the built-in player finds the template by the root's name";

    ASSERT_EQ(CountTagged(scene, "Player"), 1);
    SceneObject& player = *scene.FindWithTag("Player");
    EXPECT_NE(player.GetComponent<PlayerController>(), nullptr);
    EXPECT_NE(player.GetComponent<CharacterController>(), nullptr);
    EXPECT_NE(player.GetComponent<SphereCollider>(), nullptr);

    ASSERT_EQ(CountTagged(scene, "Boss"), 1);
    SceneObject& boss = *scene.FindWithTag("Boss");
    EXPECT_NE(boss.GetComponent<CharacterController>(), nullptr);
    const int enemies = CountTagged(scene, "Enemy");
    EXPECT_GE(enemies, 1);
    EXPECT_EQ(boss.Require<BossController>().Setting.hitPoint, enemies + 1);
    EXPECT_GE(CountTagged(scene, "Ally"), enemies) << "too few allies to ever beat the boss";

    EXPECT_GE(CountTagged(scene, "Wall"), 4);
    for (SceneObject* w : scene.FindGameObjectsWithTag("Wall"))
      EXPECT_EQ(Layers::LayerToName(w->layer()), "Stage");
    // Crates are optional (a stage of moving walls may have none); those there are bodies.
    for (SceneObject* o : scene.FindGameObjectsWithTag("Obstacle")) {
      EXPECT_EQ(Layers::LayerToName(o->layer()), "Object");
      EXPECT_NE(o->GetComponentInParent<Rigidbody>(), nullptr) << o->name();
    }
    for (SceneObject* a : scene.FindGameObjectsWithTag("Ally"))
      EXPECT_NE(a->GetComponent<FollowerController>(), nullptr);

    // The framing the main camera is set to: the arena x -6..6, z -11..11, the player low and
    // the boss high in the picture.
    const Vector3 p = player.transform().position(), b = boss.transform().position();
    EXPECT_LT(p.z, -6);
    EXPECT_GT(b.z, 6);
    for (const char* tag : {"Player", "Boss", "Enemy", "Ally", "Obstacle"})
      for (SceneObject* o : scene.FindGameObjectsWithTag(tag)) {
        const Vector3 q = o->transform().position();
        EXPECT_TRUE(q.x > -6 && q.x < 6 && q.z > -11 && q.z < 11) << o->name() << " stands outside the arena";
      }
  }
}

TEST_F(GameStages, TheSetUsesEveryWayOfWanderingAndTheBossesGrowOverEachTen) {
  std::set<FollowerController::MoveType> kinds;
  std::vector<int> hp;
  for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n) {
    Sandbox box;
    StageSolver::SetUp(box, Stage(n), 1.0f / 30);
    for (FollowerController* f : box.scene().FindObjectsOfType<FollowerController>())
      kinds.insert(f->Setting.moveType);
    hp.push_back(box.scene().FindWithTag("Boss")->Require<BossController>().Setting.hitPoint);
  }
  EXPECT_EQ(kinds.size(), 4u) << "stands still, drifts, walks along z and along x";
  // A ten ends on a boss at least as strong as the one it starts with; the last ten's bosses are
  // stronger than the first ten's.
  for (size_t first = 0; first + 9 < hp.size(); first += 10)
    EXPECT_GE(hp[first + 9], hp[first]) << "stages " << first + 1 << " to " << first + 10;
  EXPECT_GT(*std::max_element(hp.end() - 10, hp.end()), *std::max_element(hp.begin(), hp.begin() + 10) - 1);
  EXPECT_GT(hp.back(), hp.front() + 2);
}

// No stage is a copy, a mirror or a one-object variant of another: its objects stand on average
// at least a unit from the nearest of their class in any other stage, mirrored or not.
TEST_F(GameStages, EveryPairOfStagesStandsApart) {
  std::vector<StageChecks::Layout> layouts;
  for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n)
    layouts.push_back(StageChecks::ReadLayout(Stage(n)));
  for (size_t a = 0; a < layouts.size(); ++a)
    for (size_t b = a + 1; b < layouts.size(); ++b)
      EXPECT_GE(StageChecks::Distance(layouts[a], layouts[b]), StageChecks::kLeastDistance)
          << "stages " << a + 1 << " and " << b + 1;
}

// The distance on small layouts: a copy and a mirror are 0 apart, a moved object counts its
// share, a class that the other lacks counts 6 a piece.
TEST_F(GameStages, TheLayoutDistanceMatchesClassByClassAndSeesMirrors) {
  using Layout = StageChecks::Layout;
  const Layout a = {{"ally", {{{1, 0}, {1, 0}}, {{4, -8}, {4, -8}}}}, {"wall", {{{-2, 1}, {2, 1}}}}};
  Layout mirrored = a;
  for (auto& [kind, pieces] : mirrored)
    for (auto& p : pieces) p = {{-p.a.x, p.a.y}, {-p.b.x, p.b.y}};
  Layout moved = a;
  moved["ally"][0] = {{1, 4}, {1, 4}};  // 4 units on: the nearest ally of the other is 4 away
  Layout more = a;
  more["crate"] = {{{0, 0}, {0, 0}}};
  EXPECT_FLOAT_EQ(StageChecks::Distance(a, a), 0);
  EXPECT_FLOAT_EQ(StageChecks::Distance(a, mirrored), 0);
  // Six pieces, three a side: the moved ally and the one it left are 4 from their nearest.
  EXPECT_NEAR(StageChecks::Distance(a, moved), 8.0f / 6, 1e-4f);
  EXPECT_NEAR(StageChecks::Distance(a, more), 6.0f / 7, 1e-4f);
  // A wall turned end for end is the same wall.
  Layout turned = a;
  turned["wall"][0] = {{2, 1}, {-2, 1}};
  EXPECT_FLOAT_EQ(StageChecks::Distance(a, turned), 0);
}

TEST_F(GameStages, TheLayersLetTheContactsFire) {
  struct Case {
    const char* a;
    const char* b;
    bool collide;
    const char* why;
  } cases[] = {
      {"Player", "Stage", true, "the launch bounces off walls and slides on the floor"},
      {"Player", "Object", true, "the launch knocks obstacles away"},
      {"Player", "Character", true, "allies, enemies and the boss meet the player's trigger"},
      {"Player", "Follower", false, "followers never block the player"},
      {"Follower", "Follower", false, "followers pass through each other"},
      {"Follower", "Character", true, "followers recruit allies"},
      {"Follower", "Object", true, "followers knock obstacles away"},
      {"Follower", "Stage", true, "followers stand on the floor"},
      {"Character", "Stage", true, "allies walk on the floor"},
      {"Object", "Stage", true, "obstacles rest on the floor and bounce off walls"},
  };
  for (const Case& c : cases) {
    const int a = Layers::NameToLayer(c.a), b = Layers::NameToLayer(c.b);
    // A negative number stands for an unknown name here; stopping keeps it out of the collision
    // lookup.
    ASSERT_GE(a, 0) << c.a;
    ASSERT_GE(b, 0) << c.b;
    // The physics call answers whether the pair is ignored, so it is negated before it is compared
    // with `collide`.
    EXPECT_EQ(!Physics::GetIgnoreLayerCollision(a, b), c.collide) << c.a << " / " << c.b << ": " << c.why;
  }
}

TEST_F(GameStages, FiguresCarryTheRigPartsAndTheirSidesColours) {
  struct Case {
    const char* character;
    const char* tag;
    int party;  // +1 the party's blue, 0 neutral, -1 the opposing red
  } cases[] = {
      {"Character/Player", "Player", 1},     {"Character/Ally", "Ally", 0},
      {"Character/AllyVertical", "Ally", 0}, {"Character/AllyHorizontal", "Ally", 0},
      {"Character/AllyRandom", "Ally", 0},   {"Character/Enemy", "Enemy", -1},
      {"Character/Boss", "Boss", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    Sandbox box;
    // The play components look up the UI root on creation: build the stage's surroundings first.
    StageSolver::SetUp(box, "Stage/Stage1", 1.0f / 30);
    SceneObject* o = box.scene().Instantiate(c.character);
    EXPECT_EQ(o->tag(), c.tag);
    Animator* animator = o->GetComponentInChildren<Animator>(true);
    ASSERT_NE(animator, nullptr);
    SceneObject& model = animator->gameObject();
    EXPECT_NE(&model, o) << "the clips move the model, a child of the character";
    for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
      SceneObject* found = nullptr;
      // The visit covers the whole scene, and the stage holds figures of its own, so a part counts
      // only if climbing its parents reaches this figure's model. Once `found` is set the inner
      // loop no longer runs, which keeps the first match.
      box.scene().Visit([&](SceneObject& x) {
        for (const SceneObject* up = &x; up && !found; up = up->parent())
          if (up == &model && x.name() == part) found = &x;
      });
      ASSERT_NE(found, nullptr) << part << " is missing below the animator";
      // The first three letters pick out the four limbs: "ArmL" gives "Arm", while "Body" gives
      // "Bod" and skips the joint check.
      if (std::string_view(part).substr(0, 3) == "Arm" || std::string_view(part).substr(0, 3) == "Leg") {
        // A limb turns about its own origin: the shoulder or the hip, with the limb hanging below.
        const MeshFilter* mesh = found->GetComponent<MeshFilter>();
        ASSERT_NE(mesh, nullptr) << part;
        EXPECT_LT(mesh->center.y, 0) << part << " does not hang from its joint";
      }
    }
    // A follower takes the colour of the player's first renderer.
    const Renderer* first = o->GetComponentInChildren<Renderer>();
    ASSERT_NE(first, nullptr);
    const Color col = first->material().color;
    if (c.party > 0) {
      // Blue must lead by fixed margins, so shades may vary: (0.2, 0.4, 0.9) passes, since 0.9 is
      // above 0.6 on both counts.
      EXPECT_TRUE(col.b > col.r + 0.4f && col.b > col.g + 0.2f) << "not the party's blue";
    } else if (c.party < 0) {
      EXPECT_TRUE(col.r > col.g + 0.4f && col.r > col.b + 0.4f) << "not the opposing red";
    } else {
      // Red and blue must be close and red bright; green is not tested. Red 0.9 with blue 0.8
      // passes, red 0.5 fails.
      EXPECT_TRUE(std::abs(col.r - col.b) < 0.15f && col.r > 0.6f) << "not a light neutral";
    }
  }
}

TEST_F(GameStages, TheBossIsLargerThanTheOthers) {
  Sandbox box;
  StageSolver::SetUp(box, "Stage/Stage1", 1.0f / 30);
  const float boss = box.scene().FindWithTag("Boss")->Require<CharacterController>().height;
  const float player = box.scene().FindWithTag("Player")->Require<CharacterController>().height;
  // The heights are the controllers' own fields, so a scale on either transform does not count. A
  // player 2 high asks for a boss above 2.6.
  EXPECT_GT(boss, player * 1.3f);
}

}  // namespace
}  // namespace sp
