/*
 * Keeps component factories in one process-wide map, searched by type name.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>

namespace sp::ComponentRegistry {

namespace {
// Built on first use, so registrations made by static initialisers in other source files work in
// whatever order those run.
std::map<std::string, Factory, std::less<>>& Table() {
  static std::map<std::string, Factory, std::less<>> t;
  return t;
}
}  // namespace

bool Register(std::string_view typeName, Factory factory) {
  // A name registered twice keeps the later factory.
  Table()[std::string(typeName)] = std::move(factory);
  return true;
}

std::unique_ptr<Component> Create(std::string_view typeName) {
  auto it = Table().find(typeName);
  return it == Table().end() ? nullptr : it->second();
}

bool Known(std::string_view typeName) { return Table().find(typeName) != Table().end(); }

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const auto& [name, f] : Table()) out.push_back(name);
  return out;
}

}  // namespace sp::ComponentRegistry
