/*
 * Keeps one table of layer names, indexed by layer number, which the lookups, masks and Define
 * share. The first access after a loader is set runs that loader.
 */
#include "platform/scene/Layers.h"

#include <array>

namespace sp::Layers {

namespace {
void (*gLoader)() = nullptr;  // constant-initialised: the content room may set it first

std::array<std::string, kCount>& Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  static bool loaded = false;
  if (!loaded && gLoader) {
    loaded = true;  // before the loader runs: it defines names through this table
    gLoader();
  }
  return names;
}
}  // namespace

void SetLoader(void (*load)()) { gLoader = load; }

int NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name is refused; otherwise it would match the
  // first unnamed slot.
  for (int i = 0; i < kCount; ++i)
    if (!name.empty() && Names()[i] == name) return i;
  return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < kCount ? Names()[layer] : std::string(); }

int GetMask(std::initializer_list<std::string_view> names) {
  // Each known name sets the bit of its index: layers 0 and 4 give 1 + 16 = 17.
  int mask = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

void Define(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

}  // namespace sp::Layers
