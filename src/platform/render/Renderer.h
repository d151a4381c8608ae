#pragma once
// What draws an object: a material (colour and shader) of its own and world bounds.
// `material()` is the renderer's own instance; changing it changes this renderer only.

#include <string>

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace sp {

struct Material {
  Color color = Color::White();
  std::string shader = "Shader/Lit";  // a shader resource path
  float dissolve = 0;                 // 0..1, read by the dissolve shader
};

class Renderer : public Component {
 public:
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  // World-space box that the renderer covers.
  virtual Bounds bounds() const = 0;
  bool castShadows = true;

 protected:
  Material material_;
};

class MeshRenderer : public Renderer {
  SP_COMPONENT(MeshRenderer)
 public:
  Bounds bounds() const override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
