/*
 * Finds the shader for a renderer's material and caches it by path, so a repeated call with an
 * unchanged path costs one string comparison.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Shader.h"

namespace sp {

const Shader* Renderer::ResolveShader(float now) const {
  if (shader_ && seenShader_ == material_.shader) return shader_;
  // A failed path is remembered along with its fallback, so later calls return early and do not
  // log again until the path changes.
  seenShader_ = material_.shader;
  shaderSince_ = now;
  std::string error;
  shader_ = Shader::TryLoad(material_.shader, &error);
  if (!shader_) {
    Log::Error("renderer on '" + ToString() + "': " + error + "; drawn with Shader/Lit");
    shader_ = Shader::TryLoad("Shader/Lit");
  }
  return shader_;
}

}  // namespace sp
