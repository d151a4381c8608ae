#include "data/Skins.h"

#include <algorithm>
#include <iterator>

#include "data/MasterData.h"
#include "platform/core/Saturating.h"

namespace sp {

namespace {

// Prices: the first skin costs no more than a new player holds after clearing level 2 at the
// first try, the dearest no more than after level 12. scripts/skin-prices measures both with the
// built-in player (4,700 and 26,600 over seeds 1 to 9 with the sixty stages); the first is
// 4,000, the dearest 26,000 and the ones between rise by the same factor each (about 1.14),
// rounded to hundreds. Kept in step by the skins' test.
// No skin is the cream of the allies still to join or the red of the boss's side: a party in
// either colour could not be told from them (the skins' test holds it).
const Skins::Skin kSkins[] = {
    {"Classic", {0.16f, 0.48f, 1.0f}, nullptr, nullptr, 0},
    {"Mint cap", {0.18f, 0.78f, 0.55f}, "Character/Accessory/Cap", "AccessoryCap", 4000},
    {"Party cone", {1.0f, 0.56f, 0.16f}, "Character/Accessory/Cone", "AccessoryCone", 4600},
    {"Bunny", {1.0f, 0.52f, 0.72f}, "Character/Accessory/Ears", "AccessoryEars", 5200},
    {"Top hat", {0.14f, 0.66f, 0.72f}, "Character/Accessory/TopHat", "AccessoryTopHat", 6000},
    {"Halo", {0.62f, 0.4f, 0.95f}, "Character/Accessory/Halo", "AccessoryHalo", 6800},
    {"Ribbon", {0.95f, 0.85f, 0.25f}, "Character/Accessory/Bow", "AccessoryBow", 7800},
    {"Antenna", {0.55f, 0.82f, 0.2f}, "Character/Accessory/Antenna", "AccessoryAntenna", 8900},
    {"Royal", {0.3f, 0.3f, 0.75f}, "Character/Accessory/Crown", "AccessoryCrown", 10200},
    {"Plum cap", {0.55f, 0.2f, 0.55f}, "Character/Accessory/Cap", "AccessoryCap", 11700},
    {"Cocoa cone", {0.58f, 0.38f, 0.24f}, "Character/Accessory/Cone", "AccessoryCone", 13300},
    {"Aqua bunny", {0.3f, 0.85f, 0.9f}, "Character/Accessory/Ears", "AccessoryEars", 15200},
    {"Sky halo", {0.45f, 0.75f, 1.0f}, "Character/Accessory/Halo", "AccessoryHalo", 17400},
    {"Night hat", {0.22f, 0.22f, 0.28f}, "Character/Accessory/TopHat", "AccessoryTopHat", 19900},
    {"Forest antenna", {0.15f, 0.5f, 0.3f}, "Character/Accessory/Antenna", "AccessoryAntenna", 22700},
    {"Magenta king", {0.85f, 0.2f, 0.75f}, "Character/Accessory/Crown", "AccessoryCrown", 26000},
};
constexpr int kCount = static_cast<int>(std::size(kSkins));
static_assert(kCount <= 31, "the owned skins are the bits of one positive 32-bit integer");

bool InRange(int n) { return n >= 0 && n < kCount; }

}  // namespace

int Skins::Count() { return kCount; }

const Skins::Skin& Skins::At(int n) { return kSkins[InRange(n) ? n : 0]; }

int32_t Skins::AllMask() { return static_cast<int32_t>((1u << kCount) - 1); }

bool Skins::Owned(int n) { return InRange(n) && (n == 0 || (MasterData::PlayerClass::skins >> n & 1) != 0); }

bool Skins::Selected(int n) { return n == MasterData::PlayerClass::skin; }

Skins::BuyResult Skins::Buy(int n) {
  if (!InRange(n)) return BuyResult::NoSuchSkin;
  if (Owned(n)) {
    Select(n);
    return BuyResult::Owned;
  }
  int& money = MasterData::PlayerClass::money;
  const int32_t price = kSkins[n].price;
  if (money < price) return BuyResult::TooDear;
  money = std::max(0, SaturatingAdd(money, -price));  // the sum the gains use, held at 0
  MasterData::PlayerClass::skins |= int32_t{1} << n;
  MasterData::PlayerClass::skin = n;
  return BuyResult::Bought;
}

bool Skins::Select(int n) {
  if (!Owned(n)) return false;
  MasterData::PlayerClass::skin = n;
  return true;
}

void Skins::Mend() {
  int& skins = MasterData::PlayerClass::skins;
  skins = (skins | 1) & AllMask();
  if (!Owned(MasterData::PlayerClass::skin)) MasterData::PlayerClass::skin = 0;
}

}  // namespace sp
