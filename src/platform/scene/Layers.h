#pragma once
// Named physics and drawing layers, 0 to 31. The defaults below can be extended by content
// (assets/Settings/Physics.json names further layers and the collision matrix).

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

}  // namespace sp::Layers
