#pragma once
// The parsed form of a template or scene file, shared by the loader (Content.cpp) and the walk
// that sizes an instantiation before it is built (TemplateExpansion.cpp). Private to the
// content room.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace sp {

struct TemplateNode {
  std::string place;  // JSON pointer of the node, for error messages
  std::string templatePath;
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vector3 position;
  Vector3 euler;
  Vector3 scale = Vector3::One();
  // Which of the keys above a template instance overrides.
  bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
  bool hasPosition = false, hasRotation = false, hasScale = false;
  struct ComponentDef {
    std::string type;
    nlohmann::json fields;
    std::string place;
  };
  std::vector<ComponentDef> components;
  std::vector<TemplateNode> children;
};

class Template {
 public:
  std::string where;  // "Object/Wall.json"
  std::vector<TemplateNode> roots;
  bool isScene = false;
  // The objects one instantiation makes and how deep its templates nest, once TemplateExpansion
  // has measured them (-1 before). The parsed file never changes, so neither do they.
  mutable int64_t objectCount = -1;
  mutable int nesting = -1;
};

}  // namespace sp
