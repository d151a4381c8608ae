/*
 * Builds one card for each skin on the first Refresh and from then on updates those cards in
 * place. Refresh only reads Skins and the money in MasterData, so it has to run again after a
 * purchase or a selection before the screen shows the change. A card's index in cards_ is its skin
 * number, which is what lets Card answer for a skin.
 */
#include "screens/ShopScreen.h"

#include <string>

#include "data/MasterData.h"
#include "data/Skins.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sp {

SP_REGISTER_COMPONENT(ShopScreen);

void ShopScreen::MakeCards() {
  SceneObject& grid = gameObject().Child("Panel/Grid");
  const Vector2 size = grid.Require<RectTransform>().sizeDelta;
  // Rounds up so that a partly filled last row still gets its height: 9 skins in 4 columns give (9
  // + 3) / 4 = 3 rows.
  const int rows = (Skins::Count() + kColumns - 1) / kColumns;
  const float cellW = size.x / kColumns, cellH = size.y / rows;
  for (int n = 0; n < Skins::Count(); ++n) {
    SceneObject* card = Instantiate("Ui/SkinCard", &grid);
    card->SetName("Skin" + std::to_string(n));
    // Row by row from the top left, each card in the middle of its cell.
    const float x = (n % kColumns + 0.5f) * cellW - size.x * 0.5f;
    // The integer division gives the row, and y counts upwards from the grid's middle: with 3 rows
    // of height 200, skin 5 is in row 1 and lands at 300 - 1.5 * 200 = 0.
    const float y = size.y * 0.5f - (n / kColumns + 0.5f) * cellH;
    card->transform().SetLocalPosition({x, y, 0});
    cards_.emplace_back(card);
  }
}

void ShopScreen::Refresh() {
  if (cards_.empty()) MakeCards();
  const int money = MasterData::PlayerClass::money;
  for (int n = 0; n < static_cast<int>(cards_.size()); ++n) {
    SceneObject* card = cards_[n].get();
    // An empty reference is passed over, not erased, so the cards after it keep their skin
    // numbers.
    if (!card) continue;
    const Skins::Skin& skin = Skins::At(n);
    card->Child("Figure").Require<Image>().SetColor(skin.color);
    SceneObject& accessory = card->Child("Accessory");
    accessory.SetActive(skin.icon != nullptr);
    if (skin.icon) accessory.Require<Image>().SetSprite(skin.icon);

    const bool owned = Skins::Owned(n), selected = Skins::Selected(n);
    SceneObject& price = card->Child("Price");
    price.SetActive(!owned);
    Text& priceText = price.Require<Text>();
    priceText.SetText(Culture::FormatN0(skin.price));
    priceText.SetColor(money >= skin.price ? kAffordable : kTooDear);
    card->Child("Owned").SetActive(owned && !selected);
    card->Child("Selected").SetActive(selected);
  }
}

SceneObject* ShopScreen::Card(int n) const {
  if (n < 0 || n >= static_cast<int>(cards_.size())) return nullptr;
  return cards_[n].get();
}

}  // namespace sp
