#pragma once
// Dresses the party in the selected skin (Skins, MasterData::PlayerClass::skin): the skin's
// colour on every renderer of the player, and its accessory on the head of the player and of
// each follower as it joins. The accessory is the last child of the figure's "Head", so the
// player's first renderer stays its body, whose colour a joining follower copies.

namespace sp {

class SceneObject;

class PartyLook {
 public:
  // Name of the accessory's object under the head.
  static constexpr const char* kAccessoryName = "Accessory";

  // The player in skin `skin`: its colour on every renderer, the accessory in place of any
  // other one.
  static void DressPlayer(SceneObject& player, int skin);
  // A follower that has just taken the party's colour: the skin's accessory on its head.
  static void DressFollower(SceneObject& follower, int skin);

 private:
  static void PutOnAccessory(SceneObject& character, int skin);
};

}  // namespace sp
