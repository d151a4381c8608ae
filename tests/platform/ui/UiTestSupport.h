#pragma once
// Helpers for the UI tests: a canvas with elements, and an offscreen GL ES 3.0 context with a
// framebuffer to read back.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace sp::uitest {

// A screen-space canvas for a screen of w × h pixels, scaled 1:1 (reference = screen).
inline SceneObject* MakeCanvas(Scene& scene, int w = 1080, int h = 1920) {
  Screen::SetSize(w, h);
  SceneObject* o = scene.CreateObject("Canvas");
  o->AddComponent<RectTransform>();
  auto* scaler = o->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {static_cast<float>(w), static_cast<float>(h)};
  o->AddComponent<Canvas>();
  return o;
}

// An element of `size` centred at `position` (pixels from the parent's centre).
inline SceneObject* MakeElement(Scene& scene, SceneObject* parent, const std::string& name, Vector2 position,
                                Vector2 size) {
  SceneObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return o;
}

// An offscreen GL ES 3.0 context with a w × h RGBA framebuffer bound. ok() is false when the
// machine cannot make one (tests then skip).
class GlTestContext {
 public:
  GlTestContext(int w, int h) : w_(w), h_(h) {
    if (!LoadVideoOnce(why_)) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      why_ = SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      why_ = SDL_GetError();
      return;
    }
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &rbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      why_ = "framebuffer incomplete";
      return;
    }
    glViewport(0, 0, w, h);
    ok_ = true;
  }
  ~GlTestContext() {
    if (context_) {
      if (fbo_) glDeleteFramebuffers(1, &fbo_);
      if (rbo_) glDeleteRenderbuffers(1, &rbo_);
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
  }
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }
  int width() const { return w_; }
  int height() const { return h_; }

  void Clear(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // RGBA bytes, row 0 at the bottom.
  std::vector<uint8_t> Read() const {
    std::vector<uint8_t> px(static_cast<size_t>(w_) * h_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  // Writes the picture as a PPM file (for looking at a failure); returns the path.
  std::string Save(const std::string& name) const {
    std::string path = std::string(::testing::TempDir()) + name + ".ppm";
    auto px = Read();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fprintf(f, "P6 %d %d 255\n", w_, h_);
      for (int y = h_ - 1; y >= 0; --y)
        for (int x = 0; x < w_; ++x) std::fwrite(&px[(static_cast<size_t>(y) * w_ + x) * 4], 1, 3, f);
      std::fclose(f);
    }
    return path;
  }

 private:
  // The video system and the GL library stay loaded for the rest of the run: unloading Mesa's
  // driver when the last window goes leaves its own small allocations unreachable, which the
  // leak checker would blame on the test.
  static bool LoadVideoOnce(std::string& why) {
    static bool loaded = false;
    if (loaded) return true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // SDL_VIDEODRIVER in the environment still wins
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
      why = SDL_GetError();
      return false;
    }
    loaded = true;
    return true;
  }

  int w_, h_;
  bool ok_ = false;
  std::string why_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0, rbo_ = 0;
};

}  // namespace sp::uitest
