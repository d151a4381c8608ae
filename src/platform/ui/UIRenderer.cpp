/*
 * Draws UI lists directly through OpenGL ES with one program, one vertex buffer and a texture for
 * each glyph page. Draw first calls EnsureObjects, which builds the fixed objects when there are
 * none, then SyncGlyphPages, and then sets the GL state and goes through the batches. An id of 0
 * means the object does not exist. glyphVersion_ describes the contents of glyphTextures_, so
 * Release and Abandon reset the two together.
 */
#include "platform/ui/UIRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlProgram.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIDrawList.h"

namespace sp {

namespace {

// Maps pixels to clip space: on a screen 1280 wide, x = 0, 640 and 1280 become -1, 0 and 1. The
// vertex z is dropped, so drawing order alone decides what is on top.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Glyph pages hold coverage only: the vertex colour gives the colour and the page the alpha.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

GLuint MakeTexture(GLint internalFormat, int w, int h, GLenum format, const void* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // There are no mipmaps, and the default minifying filter needs them; without this line the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are packed with no padding. The default alignment of 4 would misread one-byte pixels
  // whenever the width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  return t;
}

}  // namespace

UIRenderer::~UIRenderer() { Release(); }

// The ids go back to 0, so a second call frees nothing and a later Draw can build the objects
// again.
void UIRenderer::Release() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (spriteTexture_) glDeleteTextures(1, &spriteTexture_);
  if (!glyphTextures_.empty())
    glDeleteTextures(static_cast<GLsizei>(glyphTextures_.size()), glyphTextures_.data());
  glyphTextures_.clear();
  program_ = vbo_ = vao_ = spriteTexture_ = 0;
  glyphVersion_ = 0;
}

// Ids from a lost context must not reach glDelete, because the same numbers may name other objects
// in a new one. After this the destructor finds nothing to free.
void UIRenderer::Abandon() {
  glyphTextures_.clear();
  program_ = vbo_ = vao_ = spriteTexture_ = 0;
  glyphVersion_ = 0;
}

bool UIRenderer::EnsureObjects() {
  if (program_) return true;
  // A failed build is remembered, so the shader is not compiled and the error not logged on every
  // frame.
  if (failed_) return false;
  std::string error;
  program_ = GlProgram::Build(kVertexShader, kFragmentShader, &error);
  if (!program_) {
    failed_ = true;
    Log::Error("the UI shader did not build: " + error);
    return false;
  }
  screenLoc_ = glGetUniformLocation(program_, "uScreen");
  textureLoc_ = glGetUniformLocation(program_, "uTexture");
  alphaOnlyLoc_ = glGetUniformLocation(program_, "uAlphaOnly");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The buffer must be bound before the attribute pointers are set, because each pointer records
  // the buffer bound at that moment. The vertex array keeps the layout, so Draw only has to bind
  // it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei kStride = sizeof(UIVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(1);
  // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        reinterpret_cast<void*>(offsetof(UIVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
  glBindVertexArray(0);

  const SpriteAtlas& sprites = SpriteAtlas::Instance();
  spriteTexture_ =
      MakeTexture(GL_RGBA8, SpriteAtlas::kWidth, SpriteAtlas::kHeight, GL_RGBA, sprites.pixels().data());
  return true;
}

void UIRenderer::SyncGlyphPages() {
  const GlyphAtlas& atlas = FontLibrary::Instance().atlas();
  int pages = atlas.pageCount();
  while (static_cast<int>(glyphTextures_.size()) > pages) {
    glDeleteTextures(1, &glyphTextures_.back());
    glyphTextures_.pop_back();
  }
  // The count is compared as well as the version, so a missing page is still created when the
  // versions agree.
  if (atlas.version() == glyphVersion_ && static_cast<int>(glyphTextures_.size()) == pages) return;
  constexpr int kSize = GlyphAtlas::kPageSize;
  for (int i = 0; i < pages; ++i) {
    const GlyphAtlas::Page& page = atlas.page(i);
    if (i >= static_cast<int>(glyphTextures_.size())) {
      glyphTextures_.push_back(MakeTexture(GL_R8, kSize, kSize, GL_RED, page.pixels.data()));
      continue;
    }
    // Only the band of rows written since the last upload goes over.
    int first = kSize, last = -1;
    for (int y = 0; y < kSize; ++y)
      if (page.rowVersion[y] > glyphVersion_) {
        first = std::min(first, y);
        last = y;
      }
    if (last < first) continue;
    glBindTexture(GL_TEXTURE_2D, glyphTextures_[i]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, kSize, last - first + 1, GL_RED, GL_UNSIGNED_BYTE,
                    &page.pixels[static_cast<size_t>(first) * kSize]);
  }
  // Moved on only after every page has been compared with the old value; earlier, later pages
  // would miss their changed rows.
  glyphVersion_ = atlas.version();
}

bool UIRenderer::Draw(const UIDrawList& list, int screenWidth, int screenHeight) {
  if (!EnsureObjects()) return false;
  // Runs before the empty-list return, so the pages stay current even in frames that draw nothing.
  SyncGlyphPages();
  if (list.vertices.empty()) return true;

  // Other drawing in the same context may have left any of this state different, so it is set on
  // each call.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of one so that an opaque target stays opaque: 0.5 drawn over 1
  // gives 0.5 + 1 × 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  // The shader divides by this size, so a zero width or height is raised to 1.
  glUniform2f(screenLoc_, static_cast<float>(std::max(1, screenWidth)),
              static_cast<float>(std::max(1, screenHeight)));
  glUniform1i(textureLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The whole list is uploaded once, and each batch then draws its range of it by first and count.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UIVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  for (const UIBatch& b : list.batches) {
    bool glyphs = b.page >= 0;
    if (glyphs && b.page >= static_cast<int>(glyphTextures_.size()))
      continue;  // a page from before a font change
    glBindTexture(GL_TEXTURE_2D, glyphs ? glyphTextures_[b.page] : spriteTexture_);
    glUniform1i(alphaOnlyLoc_, glyphs ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  return true;
}

}  // namespace sp
