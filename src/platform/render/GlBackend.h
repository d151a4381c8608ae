#pragma once
// The OpenGL ES 3.0 backend. It draws each frame into a frame target of its own (colour and
// depth), so the picture can be read back at any time after it is drawn (screenshots, tests),
// and copies it to the window at EndFrame. Everything 2D (the canvas, the UI particle effects,
// the immediate-mode GUI overlay) comes through DrawScreen, one textured-triangle path with one
// program built like every other shader resource.
//
// Draws are instanced: one draw call per batch of the draw list, the instances of the whole
// frame uploaded in one buffer. Shadows come from a shadow map of the one directional light,
// sampled with a 3×3 filter for soft edges.
//
// Engine-internal; needs a current GLES 3 context on the calling thread for its whole life.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderBackend.h"

namespace sp {

class Shader;

class GlBackend final : public RenderBackend {
 public:
  GlBackend() = default;
  ~GlBackend() override;

  // Makes the buffers, the built-in textures and the shadow map. False, with the reason, when
  // the context lacks what is needed.
  bool Init(std::string& error);
  // The context was lost and is back (a browser may take a WebGL context away at any time):
  // every GL object of the old one is gone. Forgets them without deleting them, makes the
  // backend's own again and begins a new texture generation; meshes and programs are made again
  // as they are next drawn. False, with the reason, as Init.
  bool Restore(std::string& error);
  uint64_t textureGeneration() const override { return generation_; }
  // Set up and able to draw (false after a failed Init or Restore).
  bool ready() const { return ready_; }

  bool drawsPixels() const override { return true; }
  void BeginFrame(int width, int height, Color background) override;
  void DrawScene(const DrawList& list) override;
  void DrawScreen(const ScreenVertex* vertices, size_t count, TextureId texture, ScreenBlend blend,
                  ScreenClip clip) override;
  void EndFrame() override;

  TextureId CreateTexture(int width, int height, TextureFormat format, const void* pixels) override;
  void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) override;
  void DestroyTexture(TextureId id) override;
  TextureId particleTexture() override { return particleTexture_; }

  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void Finish() override;

  // Compiles `shader` now (tests check that every shader resource builds); false with the GL's
  // messages in `error`.
  bool Compile(const Shader& shader, std::string& error);

  static constexpr int kShadowMapSize = 1024;

 private:
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct Texture {
    uint32_t id = 0;
    TextureFormat format = TextureFormat::Rgba8;
    int width = 0, height = 0;
  };

  GlProgram* ProgramFor(const Shader* shader);
  GpuMesh& MeshFor(MeshKey key);
  void ResizeTarget(int width, int height);
  void SetFrameUniforms(GlProgram& p, const DrawList& list, bool shadowsOn);
  void ApplyState(const Shader& s);
  void PointInstances(uint32_t first);
  void DrawShadows(const DrawList& list);
  void DrawBatches(const std::vector<MeshBatch>& batches, const DrawList& list, bool shadowsOn);
  void DrawParticles(const DrawList& list);
  void DrawLines(const DrawList& list);
  const Texture* FindTexture(TextureId id) const;

  bool ready_ = false;
  uint64_t frame_ = 0;
  uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  uint32_t targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
  uint32_t shadowFbo_ = 0, shadowTexture_ = 0;
  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  uint32_t particleVao_ = 0, particleCorners_ = 0, particleBuffer_ = 0;
  size_t particleCapacity_ = 0;
  uint32_t screenVao_ = 0, screenBuffer_ = 0;
  size_t screenCapacity_ = 0;
  uint32_t lineVao_ = 0, lineBuffer_ = 0;
  size_t lineCapacity_ = 0;
  TextureId whiteTexture_ = 0, particleTexture_ = 0;
  std::map<TextureId, Texture> textures_;
  TextureId nextTexture_ = 1;
  std::map<uint32_t, GpuMesh> meshes_;
  std::map<const Shader*, std::unique_ptr<GlProgram>> programs_;  // null: failed to build
  const Shader* depthShader_ = nullptr;
  const Shader* screenShader_ = nullptr;
  const Shader* fallbackShader_ = nullptr;
  const Shader* lineShader_ = nullptr;
};

}  // namespace sp
