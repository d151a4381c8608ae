#pragma once
// The party's skins, sold in the shop: each a colour for the player and every follower and an
// accessory worn on the head. Skin 0 is the party's own look, owned from the start and free.
// The rules of owning, buying and choosing one work on MasterData::PlayerClass ("skin" and
// "skins") in memory; the screen flow's saves store them. Main thread only.

#include <cstdint>

#include "platform/core/Color.h"

namespace sp {

class Skins {
 public:
  struct Skin {
    const char* name;       // for the log and the docs
    Color color;            // the party's colour in this skin
    const char* accessory;  // template worn on the head ("Character/Accessory/Cap"); none for skin 0
    const char* icon;       // sprite of the accessory on the shop's card
    int32_t price;          // coins
  };

  // The skins, in the shop's order, dearer the later.
  static int Count();
  // Skin `n`; a number out of range gives skin 0.
  static const Skin& At(int n);
  // The bits of every skin: a stored mask is held to these.
  static int32_t AllMask();

  static bool Owned(int n);
  static bool Selected(int n);

  enum class BuyResult {
    Bought,   // the price was taken and the skin is owned and selected
    Owned,    // it was owned already: selected, nothing taken
    TooDear,  // not enough money: nothing changes
    NoSuchSkin,
  };
  // Buys skin `n` (or selects it when owned). The price comes off the money by a saturating sum
  // that never goes below 0.
  static BuyResult Buy(int n);
  // Selects an owned skin; false (nothing changes) for one not owned or out of range.
  static bool Select(int n);
  // Holds the stored values to what can be: skin 0 always owned, no bit past the last skin, and
  // a selected skin that is not owned or out of range is skin 0.
  static void Mend();
};

}  // namespace sp
