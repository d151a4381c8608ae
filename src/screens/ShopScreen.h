#pragma once
// The shop's screen: one card a skin (the template "Ui/SkinCard", made into "Panel/Grid" four to
// a row the first time it is shown), each showing the figure in the skin's colour with its
// accessory, and the price in the culture's "N0" form, or OWNED, or IN USE with a frame. The
// screen flow's ShopProcess asks which card was pressed and buys or selects through Skins.
//
// Children (content faults if missing): "Panel" (a selectable that takes every press on the
// screen's background), "Panel/Grid" and "Panel/Close".

#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace sp {

class SceneObject;

class ShopScreen : public Component {
  SP_COMPONENT(ShopScreen)
 public:
  static constexpr int kColumns = 4;
  // Price text colours: one the player can pay, one too dear.
  static constexpr Color kAffordable{0.2f, 0.26f, 0.4f};
  static constexpr Color kTooDear{0.85f, 0.25f, 0.3f};

  // Shows every card as the records stand: owned, selected and the prices against the money.
  void Refresh();
  // The card of skin `n` (made on the first Refresh); null out of range or before it.
  SceneObject* Card(int n) const;

 private:
  void MakeCards();

  std::vector<Ref<SceneObject>> cards_;
};

}  // namespace sp
