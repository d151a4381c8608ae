// The hit-point and money gains with their pop-ups.
#include <ostream>

#include "PlayTestScene.h"
#include "platform/ui/Text.h"

namespace sp::testing_play {
namespace {

// Triggers gains through the manager and checks them in two steps: the stored values change at
// once, while the labels live on for some frames as children of the manager's basis. The hit-point
// gauge follows at once, but the money counter changes only when its pop-up is done. The pop-ups
// share names with lasting objects, so the tests tell them apart by child order, with the counter
// first and later pop-ups after it.
class PopupTest : public PlayTest {
 protected:
  std::string TextOf(SceneObject& o) { return o.GetComponent<Text>()->text(); }
  std::string GaugeText() { return player().Setting.hitGage->GetComponentInChildren<Text>()->text(); }
  std::string CounterText() { return TextOf(manager->basis->Child("Money")); }
};

TEST_F(PopupTest, HitPointLabelRisesFadesAndGoesAway) {
  LoadStage(1);
  const Vector3 at{500, 700, 0};
  manager->GetHitPoint(1, at);

  EXPECT_EQ(manager->Status.hitPoint, 2);
  EXPECT_EQ(GaugeText(), "2");  // before the label has started to rise
  auto labels = NamedUnder(*manager->basis, "HitPoint");
  ASSERT_EQ(labels.size(), 1u);
  // Held as a ref so that the last check can see the label destroyed.
  Ref<SceneObject> label = labels[0];
  EXPECT_EQ(TextOf(*label), "+1");
  EXPECT_EQ(label->transform().position(), at + Vector3(0, -1, 0));
  EXPECT_TRUE(log.Contains("GetHitPoint(1, (500, 700, 0))"));
  EXPECT_TRUE(log.Contains("DisplayHitGage(1, (500, 700, 0))"));

  Frame(15);  // half a second: the eased rise is past half way and the colour half faded
  ASSERT_TRUE(label);
  EXPECT_GT(label->transform().position().y, at.y + 20);
  EXPECT_LT(label->transform().position().y, at.y + 40);
  EXPECT_NEAR(label->GetComponent<Text>()->color().a, 0.5f, 0.05f);

  // This makes 35 frames, about 1.17 s, a little past the one second that a half-faded colour at
  // 0.5 s points to.
  Frame(20);
  EXPECT_FALSE(label);
}

struct MoneyCase {
  const char* culture;
  int gain;
  const char* label;
  const char* total;  // after a start of 1000
  friend void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.culture << " " << c.gain; }
};

class MoneyLabelTest : public PopupTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyLabelTest, ShowsTheGainAndThenTheTotalInTheCurrentCulture) {
  const MoneyCase& c = GetParam();
  // The culture has to be set before the gain, since the label's text is formed when the pop-up is
  // made.
  ASSERT_TRUE(Culture::Set(c.culture));
  LoadStage(1);
  // Set directly, which does not redraw the counter; it therefore still reads "0" below although
  // 1000 is stored.
  MasterData::PlayerClass::money = 1000;
  manager->GetMoney(c.gain);

  EXPECT_EQ(MasterData::PlayerClass::money, 1000 + c.gain);  // at once
  auto labels = NamedUnder(*manager->basis, "Money");
  ASSERT_EQ(labels.size(), 2u);  // the counter and the pop-up
  Ref<SceneObject> popup = labels[1];
  EXPECT_EQ(TextOf(*popup), c.label);
  // Two children now bear this name; the lookup gives the first, which is the counter.
  SceneObject& counter = manager->basis->Child("Money");
  EXPECT_EQ(popup->transform().position(), counter.transform().position() + Vector3(0, -100, 0));
  // The smoke goes behind the rest of the UI, beside the coin.
  Ref<SceneObject> smoke = manager->basis->child(0);
  EXPECT_EQ(smoke->name(), "Smoke");
  EXPECT_EQ(smoke->transform().position(), popup->child(0)->transform().position() + Vector3(-30, 0, 0));
  EXPECT_EQ(CounterText(), "0");  // the counter waits for the label to arrive

  // 18 frames are 0.6 s, by which time the pop-up has arrived and both it and its smoke are gone.
  Frame(18);
  EXPECT_EQ(CounterText(), c.total);
  EXPECT_FALSE(popup);
  EXPECT_FALSE(smoke);
}

// The cases cover both separators, a gain too small to need one and a gain that needs two: 1000 +
// 1234567 gives "1.235.567".
INSTANTIATE_TEST_SUITE_P(Cultures, MoneyLabelTest,
                         ::testing::Values(MoneyCase{"en-US", 1500, "1,500", "2,500"},
                                           MoneyCase{"de-DE", 1500, "1.500", "2.500"},
                                           MoneyCase{"en-US", 100, "100", "1,100"},
                                           MoneyCase{"de-DE", 1234567, "1.234.567", "1.235.567"}));

TEST_F(PopupTest, ThreeQuickJoinsShowThreeLabelsEachAndEndOnTheSum) {
  LoadStage(7);
  MasterData::PlayerClass::money = 1000;
  // No frame runs between the joins, so the three pop-ups are in flight together and must not
  // overwrite each other's totals.
  for (const char* name : {"A1", "A2", "A3"}) manager->ChangeFollower(&Named(name));

  EXPECT_EQ(manager->Status.hitPoint, 4);
  EXPECT_EQ(GaugeText(), "4");
  auto hits = NamedUnder(*manager->basis, "HitPoint");
  ASSERT_EQ(hits.size(), 3u);
  for (SceneObject* h : hits) EXPECT_EQ(TextOf(*h), "+1");
  auto money = NamedUnder(*manager->basis, "Money");
  // The counter and three pop-ups, in the order of the joins.
  ASSERT_EQ(money.size(), 4u);
  EXPECT_EQ(TextOf(*money[1]), "100");
  EXPECT_EQ(TextOf(*money[2]), "1,500");
  EXPECT_EQ(TextOf(*money[3]), "250");
  // 1000 + 100 + 1500 + 250.
  EXPECT_EQ(MasterData::PlayerClass::money, 2850);

  Frame(18);
  EXPECT_EQ(CounterText(), "2,850");
  EXPECT_EQ(NamedUnder(*manager->basis, "Money").size(), 1u);
  // The hit-point labels last longer than the money ones, so they get 33 frames in all, or 1.1 s.
  Frame(15);
  EXPECT_TRUE(NamedUnder(*manager->basis, "HitPoint").empty());
}

}  // namespace
}  // namespace sp::testing_play
