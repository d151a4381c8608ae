// The shop's rules: what a purchase takes and gives, and the prices against the money a new
// player earns.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "data/MasterData.h"
#include "data/Skins.h"

namespace sp {
namespace {

using Player = MasterData::PlayerClass;

class SkinsTest : public testing::Test {
 protected:
  // The money, the worn skin and the owned set are static fields, so they outlive a test.
  // Resetting on both sides keeps a purchase here from reaching the next test.
  void SetUp() override { MasterData::ResetToDefaults(); }
  void TearDown() override { MasterData::ResetToDefaults(); }
};

TEST_F(SkinsTest, BuyingTakesThePriceOnlyWhenTheMoneyIsThere) {
  const int price = Skins::At(1).price;
  struct Case {
    const char* label;
    int money;
    Skins::BuyResult result;
    int moneyAfter;
    bool owned;
  };
  // The amounts are built from the price in the table, so a price change needs no edit here. In
  // the last row INT32_MAX - price cannot overflow, as the price is above zero.
  const Case cases[] = {
      {"enough", price + 250, Skins::BuyResult::Bought, 250, true},
      {"exactly the price", price, Skins::BuyResult::Bought, 0, true},
      {"one coin short", price - 1, Skins::BuyResult::TooDear, price - 1, false},
      {"none", 0, Skins::BuyResult::TooDear, 0, false},
      {"below zero (a hand-edited store)", -50, Skins::BuyResult::TooDear, -50, false},
      {"the most there can be", INT32_MAX, Skins::BuyResult::Bought, INT32_MAX - price, true},
  };
  for (const Case& c : cases) {
    // Without this reset the first row's purchase would leave skin 1 owned, and the next Buy would
    // answer Owned and take nothing. It comes before the money is set because it would overwrite
    // that too.
    MasterData::ResetToDefaults();
    Player::money = c.money;
    EXPECT_EQ(Skins::Buy(1), c.result) << c.label;
    EXPECT_EQ(Player::money, c.moneyAfter) << c.label;
    EXPECT_EQ(Skins::Owned(1), c.owned) << c.label;
    EXPECT_EQ(Player::skin, c.owned ? 1 : 0) << c.label << ": a skin bought is worn at once";
    EXPECT_TRUE(Skins::Owned(0)) << c.label;
  }
}

TEST_F(SkinsTest, AnOwnedSkinIsChosenForNothingAndOthersCannotBeChosen) {
  // With exactly the price in hand the purchase leaves 0, so a second charge for the same skin
  // could not go unnoticed below.
  Player::money = Skins::At(2).price;
  ASSERT_EQ(Skins::Buy(2), Skins::BuyResult::Bought);
  EXPECT_EQ(Player::money, 0);
  EXPECT_TRUE(Skins::Select(0));
  EXPECT_EQ(Player::skin, 0);
  EXPECT_EQ(Skins::Buy(2), Skins::BuyResult::Owned) << "bought once, worn again for nothing";
  EXPECT_EQ(Player::skin, 2);
  EXPECT_EQ(Player::money, 0);

  EXPECT_FALSE(Skins::Select(3)) << "not owned";
  // Count() is the first index past the end and -1 the last one before the start.
  EXPECT_FALSE(Skins::Select(Skins::Count()));
  EXPECT_FALSE(Skins::Select(-1));
  EXPECT_EQ(Skins::Buy(Skins::Count()), Skins::BuyResult::NoSuchSkin);
  EXPECT_EQ(Player::skin, 2);
  // Bit n stands for skin n: skin 0 gives 1 and skin 2 gives 4, together 0b101. The refused calls
  // above must set no bit.
  EXPECT_EQ(Player::skins, 0b101);
}

// The money the built-in player holds after levels 2 and 12 at the first try (scripts/skin-prices,
// seeds 1 to 9, median earnings a level). Measured again when the stages change.
constexpr int kMoneyAfterLevel2 = 4700;
constexpr int kMoneyAfterLevel12 = 26600;

TEST_F(SkinsTest, TheFirstSkinIsWithinReachAfterLevelTwoAndTheDearestAfterLevelTwelve) {
  ASSERT_GE(Skins::Count(), 13) << "skin 0 and at least twelve to buy";
  EXPECT_EQ(Skins::At(0).price, 0);
  EXPECT_EQ(Skins::At(0).accessory, nullptr) << "skin 0 is the party's own look";
  EXPECT_LE(Skins::At(1).price, kMoneyAfterLevel2);
  // The last skin is the dearest because the loop below demands strictly rising prices.
  EXPECT_LE(Skins::At(Skins::Count() - 1).price, kMoneyAfterLevel12);
  std::set<std::string> looks;
  for (int n = 1; n < Skins::Count(); ++n) {
    const Skins::Skin& s = Skins::At(n);
    EXPECT_GT(s.price, Skins::At(n - 1).price) << s.name << ": dearer the later";
    EXPECT_NE(s.accessory, nullptr) << s.name;
    EXPECT_NE(s.icon, nullptr) << s.name;
    // insert() reports false for a text already in the set. The key joins the three channels at
    // six decimals each, so a finer difference would count as the same colour.
    EXPECT_TRUE(
        looks.insert(std::to_string(s.color.r) + std::to_string(s.color.g) + std::to_string(s.color.b))
            .second)
        << s.name << ": each skin its own colour";
  }
}

// A party must never look like the allies still to join or like the boss's side: the figures'
// colours in assets/Character/Model (Ally's cream, Enemy's red, Boss's dark red).
TEST_F(SkinsTest, NoSkinLooksLikeTheAlliesOrTheBosssSide) {
  struct Other {
    const char* label;
    Color color;
  };
  const Other others[] = {{"an ally", {0.86f, 0.83f, 0.76f}},
                          {"an enemy", {0.92f, 0.22f, 0.2f}},
                          {"the boss", {0.7f, 0.1f, 0.16f}}};
  // Starts at 0, unlike the loop over prices, so the party's own look is held to the same
  // distance.
  for (int n = 0; n < Skins::Count(); ++n) {
    const Color c = Skins::At(n).color;
    for (const Other& o : others) {
      // Straight-line distance between the colours in RGB. A difference of 0.2 in each channel
      // gives about 0.35 and passes, while 0.17 in each gives about 0.29 and fails.
      const float d =
          std::sqrt((c.r - o.color.r) * (c.r - o.color.r) + (c.g - o.color.g) * (c.g - o.color.g) +
                    (c.b - o.color.b) * (c.b - o.color.b));
      EXPECT_GT(d, 0.3f) << Skins::At(n).name << " looks like " << o.label;
    }
  }
}

}  // namespace
}  // namespace sp
