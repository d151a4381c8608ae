#pragma once
// What draws: the GL backend on a window, or the null backend headless (it draws nothing and
// needs no GL). The frame goes BeginFrame → DrawScene (3D) → DrawScreen calls (the UI particles,
// the canvas, then the immediate-mode GUI overlay) → EndFrame. Every call is made on the main
// thread.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"

namespace sp {

struct DrawList;

// A vertex of the screen-space pass: pixels from the bottom-left, a texture point, a colour.
struct ScreenVertex {
  float x, y;
  float u, v;
  uint8_t r, g, b, a;
};

// A texture the UI and the particles draw with; 0 is the built-in white 1×1 texture.
using TextureId = uint32_t;
enum class TextureFormat { Rgba8, Alpha8 };
enum class ScreenBlend { Alpha, Additive };

// The part of the frame a screen draw may touch, in pixels from the bottom-left; the whole frame
// unless made by Rect.
struct ScreenClip {
  int x = 0, y = 0, width = 0, height = 0;
  bool whole = true;

  static ScreenClip Whole() { return {}; }
  static ScreenClip Rect(int x, int y, int width, int height) { return {x, y, width, height, false}; }
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool drawsPixels() const = 0;

  // Starts a frame of `width` × `height` pixels cleared to `background`.
  virtual void BeginFrame(int width, int height, Color background) = 0;
  // The 3D pass: shadows, opaque batches, transparent batches, particles.
  virtual void DrawScene(const DrawList& list) = 0;
  // Triangles (three vertices each) in pixels over what is drawn already, in call order, cut
  // to `clip`. This is the one way 2D reaches the frame: the canvas, the UI particle effects
  // and the overlay all come through here.
  virtual void DrawScreen(const ScreenVertex* vertices, size_t count, TextureId texture, ScreenBlend blend,
                          ScreenClip clip) = 0;
  // Ends the frame: the picture goes to the window (it stays readable until the next BeginFrame).
  virtual void EndFrame() = 0;

  // Textures: rows bottom-up, tightly packed. Null pixels leave the texture undefined.
  virtual TextureId CreateTexture(int width, int height, TextureFormat format, const void* pixels) = 0;
  virtual void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  // A soft round spot (white, alpha falling to the rim), what particles are drawn with.
  virtual TextureId particleTexture() = 0;
  // Counts the times every texture made so far was lost at once (a browser took the GL context
  // away and gave it back). Whoever keeps textures of this backend notes the generation they
  // were made in, and makes them again when it has moved on; the old ids are never reused.
  virtual uint64_t textureGeneration() const { return 0; }

  // Waits until everything asked of the GPU is drawn (benchmarks measure whole frames with it).
  virtual void Finish() {}

  // The last frame's picture, RGBA, rows bottom-up; false when nothing can be read.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

// Draws nothing, needs nothing: the headless runs and the CPU benchmarks.
class NullBackend final : public RenderBackend {
 public:
  bool drawsPixels() const override { return false; }
  void BeginFrame(int, int, Color) override {}
  void DrawScene(const DrawList&) override {}
  void DrawScreen(const ScreenVertex*, size_t, TextureId, ScreenBlend, ScreenClip) override {}
  void EndFrame() override {}
  TextureId CreateTexture(int, int, TextureFormat, const void*) override { return ++nextTexture_; }
  void UpdateTexture(TextureId, int, int, int, int, const void*) override {}
  void DestroyTexture(TextureId) override {}
  TextureId particleTexture() override { return 0; }
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

 private:
  TextureId nextTexture_ = 0;
};

}  // namespace sp
