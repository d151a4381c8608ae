#pragma once
// What draws an object: a material (colour and shader) of its own and world bounds.
// `material()` is the renderer's own instance; changing it changes this renderer only.

#include <string>

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace sp {

class Shader;

struct Material {
  Color color = Color::White();
  std::string shader = "Shader/Lit";  // a shader resource path
  float dissolve = 0;                 // 0..1: when above 0, the dissolve shader shows this much gone
};

class Renderer : public Component {
 public:
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  // World-space box that the renderer covers.
  virtual Bounds bounds() const = 0;
  bool castShadows = true;

  // The loaded shader of the material. A path that does not load is reported once in the log and
  // drawn with the default shader. `now` (scaled seconds) marks when a new shader was first
  // seen: the dissolve runs from that moment.
  const Shader* ResolveShader(float now) const;
  float shaderSince() const { return shaderSince_; }

 protected:
  Material material_;

 private:
  mutable std::string seenShader_;
  mutable const Shader* shader_ = nullptr;
  mutable float shaderSince_ = 0;
};

class MeshRenderer : public Renderer {
  SP_COMPONENT(MeshRenderer)
 public:
  Bounds bounds() const override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
