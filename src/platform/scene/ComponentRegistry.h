#pragma once
// Maps the type names used in content files to component factories. Each component registers
// itself in its source file:   SP_REGISTER_COMPONENT(Rigidbody);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace sp::ComponentRegistry {

using Factory = std::function<std::unique_ptr<Component>()>;

bool Register(std::string_view typeName, Factory factory);
// A new component of that type, not yet on any object; null for an unknown name.
std::unique_ptr<Component> Create(std::string_view typeName);
bool Known(std::string_view typeName);
std::vector<std::string> Names();

}  // namespace sp::ComponentRegistry

#define SP_REGISTER_COMPONENT(Type)                                                            \
  [[maybe_unused]] static const bool sp_registered_##Type = ::sp::ComponentRegistry::Register( \
      Type::kTypeName, [] { return std::unique_ptr<::sp::Component>(new Type()); })
