#pragma once
// A compiled and linked GL program of one shader resource, with its uniform locations looked
// up once. Engine-internal: only the GL backend uses it, on the thread that owns the context.

#include <cstdint>
#include <string>
#include <vector>

namespace sp {

class Shader;

class GlProgram {
 public:
  // The uniforms the engine sets; -1 where the program does not use one.
  enum Uniform {
    kViewProjection,
    kCameraPosition,
    kCameraRight,
    kCameraUp,
    kLightDirection,
    kLightColor,
    kAmbient,
    kShadowMatrix,
    kShadowMap,
    kShadowStrength,
    kShadowsOn,
    kTime,
    kTexture,
    kScreenSize,
    kAlphaTexture,
    kUniformCount
  };

  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles both stages of `shader`'s source and links them; on failure returns false with the
  // GL's own messages in `error`. The shader's properties are set once here.
  bool Build(const Shader& shader, std::string& error);
  uint32_t id() const { return id_; }
  // The context that held the program is gone: forget it without deleting it.
  void Abandon() { id_ = 0; }
  int location(Uniform u) const { return locations_[u]; }
  // The frame whose per-frame uniforms the program holds (the backend sets them once a frame).
  uint64_t frameSet = 0;

 private:
  uint32_t id_ = 0;
  int locations_[kUniformCount] = {};
};

}  // namespace sp
