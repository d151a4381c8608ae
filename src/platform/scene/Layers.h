#pragma once
// Named physics and drawing layers, 0 to 31. The engine names 0 Default, 1 TransparentFX,
// 2 Ignore Raycast, 4 Water and 5 UI; the game's own come from assets/Settings/Layers.json, read
// by the content room the first time a name is asked for (and Physics.json may name more).

#include <initializer_list>
#include <string>
#include <string_view>

namespace sp::Layers {

inline constexpr int kCount = 32;

// The index of a named layer, −1 when there is none of that name.
int NameToLayer(std::string_view name);
// The name of a layer, empty when unnamed.
std::string LayerToName(int layer);
// A bit mask of the named layers (unknown names are left out).
int GetMask(std::initializer_list<std::string_view> names);
void Define(int layer, std::string name);
// What reads the game's names, once, before the first name is looked up (content/LayerNames.cpp).
void SetLoader(void (*load)());

}  // namespace sp::Layers
