// The shop, opened from the start screen of the small flow scene: what a press on a card, on the
// panel's background and on "Close" does, and what reaches the store.
#include <string>
#include <vector>

#include "FlowTestScene.h"
#include "data/Skins.h"
#include "platform/ui/RectTransform.h"

namespace sp::testing_flow {
namespace {

using Player = MasterData::PlayerClass;

class ShopTest : public FlowTest {
 protected:
  // Launches, then opens the shop from the start screen.
  void OpenShop(int money) {
    Launch();
    Player::money = money;
    Tap(kShop);
    ASSERT_TRUE(Shown("Shop"));
  }
  Vector2 Middle(std::string_view path) const {
    return Canvas().Child(path).Require<RectTransform>().screenRect().center();
  }
  Vector2 CardOf(int n) const { return Middle("Shop/Panel/Grid/Skin" + std::to_string(n)); }
};

TEST_F(ShopTest, OpeningItStartsNoPlayAndClosingReturnsToTheSameStartScreen) {
  Launch();
  const SceneObject* stage = scene->FindWithTag("Stage");
  const std::vector<std::string> before = FlowLines();
  Tap(kShop);
  EXPECT_TRUE(Shown("Shop"));
  EXPECT_FALSE(Shown("Start"));
  EXPECT_EQ(CountLines("ShopProcess"), 1);
  EXPECT_EQ(FlowLines(), before) << "the shop saves nothing and starts no play";

  // Its background, the space between its cards and its grid: all the panel's, none a press on
  // no button.
  const Rect card = Canvas().Child("Shop/Panel/Grid/Skin0").Require<RectTransform>().screenRect();
  for (Vector2 at : {Middle("Shop/Panel") + Vector2{-500, -700},
                     Vector2{card.x + card.width + 8, card.center().y}, kNoButton, kAimUp}) {
    Tap(at);
    EXPECT_TRUE(Shown("Shop")) << at.x << ", " << at.y;
  }
  EXPECT_EQ(CountLines("PlayProcess"), 0);

  const int banners = CountLines("ShowBanner");
  Tap(Middle("Shop/Panel/Close"));
  EXPECT_FALSE(Shown("Shop"));
  EXPECT_TRUE(Shown("Start"));
  EXPECT_EQ(CountLines("StartProcess"), 2);
  EXPECT_EQ(scene->FindWithTag("Stage"), stage) << "the start screen's stage stays as it was";
  EXPECT_EQ(CountLines("StageInitialize(1)"), 1);
  EXPECT_EQ(CountLines("ShowBanner"), banners) << "no ad on the way back";

  Tap(kAimDown);  // and the start screen plays as ever
  EXPECT_EQ(CountLines("PlayProcess"), 1);
}

TEST_F(ShopTest, ACardBuysItsSkinWhenTheMoneyIsThereAndTheCloseStoresIt) {
  const int price = Skins::At(2).price;
  OpenShop(price + 120);
  Tap(CardOf(2));
  EXPECT_EQ(Player::money, 120);
  EXPECT_EQ(Player::skin, 2);
  EXPECT_TRUE(Skins::Owned(2));
  EXPECT_EQ(Label("Basis/Money"), "120");
  SceneObject& card = Canvas().Child("Shop/Panel/Grid/Skin2");
  EXPECT_TRUE(card.Child("Selected").activeSelf());
  EXPECT_FALSE(card.Child("Price").activeSelf());
  EXPECT_TRUE(Canvas().Child("Shop/Panel/Grid/Skin0/Owned").activeSelf()) << "skin 0 stays owned";
  EXPECT_EQ(Stored("money"), 0) << "nothing is stored while the shop is open";
  EXPECT_EQ(Stored("skin"), 0);

  // Too dear: nothing changes.
  Tap(CardOf(Skins::Count() - 1));
  EXPECT_EQ(Player::money, 120);
  EXPECT_EQ(Player::skin, 2);
  EXPECT_FALSE(Skins::Owned(Skins::Count() - 1));

  // An owned one is worn again for nothing.
  Tap(CardOf(0));
  EXPECT_EQ(Player::skin, 0);
  EXPECT_EQ(Player::money, 120);

  Tap(Middle("Shop/Panel/Close"));
  EXPECT_EQ(Stored("money"), 120) << "the start screen's save on the way back stores the purchase";
  EXPECT_EQ(Stored("skin"), 0);
  EXPECT_EQ(Stored("skins"), 0b101);
  EXPECT_EQ(CountLines("DataSave"), 2);
}

TEST_F(ShopTest, PricesAreInTheCulturesForm) {
  ASSERT_TRUE(Culture::Set("de-DE"));
  OpenShop(0);
  const int last = Skins::Count() - 1;
  EXPECT_EQ(Label("Shop/Panel/Grid/Skin" + std::to_string(last) + "/Price"),
            Culture::FormatN0(Skins::At(last).price));
  EXPECT_NE(Label("Shop/Panel/Grid/Skin" + std::to_string(last) + "/Price").find('.'), std::string::npos);
}

}  // namespace
}  // namespace sp::testing_flow
