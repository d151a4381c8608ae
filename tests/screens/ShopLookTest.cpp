// The shop in the game's own main scene: the skin on the player and on every follower, and the
// start screen's SHOP button placed clear of everything else on the screens phones have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "data/MasterData.h"
#include "data/Skins.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISelection.h"
#include "play/PartyLook.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "qa/HeadlessGame.h"

namespace sp {
namespace {

using Player = MasterData::PlayerClass;

bool UnderAccessory(const SceneObject* o) {
  for (; o; o = o->parent())
    if (o->name() == PartyLook::kAccessoryName) return true;
  return false;
}

// Every renderer of the figure in the skin's colour, the accessory on the head in its own.
void ExpectDressed(const SceneObject& character, int skin, const std::string& who) {
  const Skins::Skin& s = Skins::At(skin);
  int accessoryParts = 0;
  for (Renderer* r : character.GetComponentsInChildren<Renderer>()) {
    if (UnderAccessory(&r->gameObject())) {
      ++accessoryParts;
      EXPECT_EQ(r->gameObject().parent()->parent()->name(), "Head") << who << ": worn on the head";
    } else {
      EXPECT_EQ(r->material().color, s.color) << who << ": " << r->gameObject().name();
    }
  }
  EXPECT_EQ(accessoryParts > 0, s.accessory != nullptr) << who;
  if (accessoryParts == 0) return;
  // The accessory keeps its own colours: at least one part is not the party's.
  bool ownColour = false;
  for (Renderer* r : character.GetComponentsInChildren<Renderer>())
    if (UnderAccessory(&r->gameObject()) && !(r->material().color == s.color)) ownColour = true;
  EXPECT_TRUE(ownColour) << who;
}

class ShopLookTest : public testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(ShopLookTest, TheSkinIsWornByThePlayerAndEveryFollower) {
  test::HeadlessGame game{{.dataDir = dir.File("data"), .autoplay = false}};
  game.Frame();
  PlayManager* manager = game.scene().FindWithTag("GameController")->GetComponent<PlayManager>();
  ASSERT_NE(manager, nullptr);
  for (int skin : {0, 1, 5, Skins::Count() - 1}) {
    SCOPED_TRACE(Skins::At(skin).name);
    Player::skins = Skins::AllMask();
    Player::skin = skin;
    manager->StageInitialize(1);
    SceneObject& player = manager->Status.playerController->gameObject();
    ExpectDressed(player, skin, "the player");
    // Followers copy the colour of the player's first renderer: that must be the figure's.
    const Renderer* first = player.GetComponentInChildren<Renderer>();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(UnderAccessory(&first->gameObject())) << first->gameObject().name();

    std::vector<SceneObject*> allies = game.scene().FindGameObjectsWithTag("Ally");
    ASSERT_GE(allies.size(), 2u);
    for (SceneObject* ally : allies) manager->ChangeFollower(ally);
    for (SceneObject* ally : allies) ExpectDressed(*ally, skin, "follower " + ally->name());
  }
}

// A press on the character begins a pull; a press on SHOP must find SHOP. On a 9:16 and a 9:21
// phone, the button stays off the level bar, the money, the other buttons and every stage's
// player.
TEST_F(ShopLookTest, TheShopButtonIsClearOfEverythingOnTheStartScreen) {
  for (int height : {1920, 2520}) {
    SCOPED_TRACE(height);
    test::HeadlessGame game{
        {.dataDir = dir.File("data" + std::to_string(height)), .autoplay = false, .screenHeight = height}};
    game.Frame();
    SceneObject* canvas = game.scene().FindWithTag("GameController");
    const Rect shop = canvas->Child("Start/Shop").Require<RectTransform>().screenRect();
    EXPECT_GE(shop.x, 0);
    EXPECT_LE(shop.y + shop.height, height);
    for (const char* path : {"Basis/Process", "Basis/MoneyBack", "Basis/Money", "Start/AnotherGame",
                             "Start/Vibration", "Start/Sound", "Start/Music", "Start/Title"}) {
      const Rect other = canvas->Child(path).Require<RectTransform>().screenRect();
      const bool apart = shop.x + shop.width < other.x || other.x + other.width < shop.x ||
                         shop.y + shop.height < other.y || other.y + other.height < shop.y;
      EXPECT_TRUE(apart) << "SHOP overlaps " << path;
    }
    SceneObject* top = UISelection::HitTop(shop.center());
    Selectable* hit = top ? top->GetComponentInParent<Selectable>() : nullptr;
    EXPECT_EQ(hit ? &hit->gameObject() : nullptr, canvas->Find("Start/Shop"));

    PlayManager* manager = canvas->GetComponent<PlayManager>();
    for (int stage = 1; stage <= MasterData::SettingClass::sourceStageNum; ++stage) {
      manager->StageInitialize(stage);
      const Vector3 at = manager->Status.playerController->transform().position();
      for (Vector3 part :
           {Vector3(0, 0, 0), Vector3(0.4f, 0, 0), Vector3(-0.4f, 0, 0), Vector3(0, 1.2f, 0)}) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(at + part);
        EXPECT_FALSE(shop.Contains({p.x, p.y})) << "Stage" << stage << ": the player stands under SHOP";
      }
    }
  }
}

}  // namespace
}  // namespace sp
