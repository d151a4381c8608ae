#include "platform/gui/GuiRenderer.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/GlProgram.h"

namespace sp {

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

ImU32 ToImColor(Color c) {
  Color32 b = Color32::FromColor(c);
  return IM_COL32(b.r, b.g, b.b, b.a);
}

}  // namespace

GuiRenderer::GuiRenderer() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext(&font_.atlas());
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the overlay keeps no window state on disk
  io.LogFilename = nullptr;
  ImGui::SetCurrentContext(previous);
}

GuiRenderer::~GuiRenderer() {
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  if (context_) ImGui::DestroyContext(context_);
}

void GuiRenderer::Abandon() { program_ = vbo_ = ebo_ = vao_ = fontTexture_ = 0; }

bool GuiRenderer::EnsureObjects() {
  if (program_) return true;
  if (failed_) return false;
  std::string error;
  program_ = GlProgram::Build(kVertexShader, kFragmentShader, &error);
  if (!program_) {
    failed_ = true;
    Log::Error("the overlay shader did not build: " + error);
    return false;
  }
  screenLoc_ = glGetUniformLocation(program_, "uScreen");
  textureLoc_ = glGetUniformLocation(program_, "uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  constexpr GLsizei kStride = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  UploadFontTexture();
  return true;
}

void GuiRenderer::UploadFontTexture() {
  ImFontAtlas& atlas = font_.atlas();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
  if (!fontTexture_) glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
}

bool GuiRenderer::Prepare(const std::vector<Gui::Command>& commands) {
  drawable_.resize(commands.size());
  bool grew = false;
  for (size_t i = 0; i < commands.size(); ++i) {
    drawable_[i] = GuiFont::Drawable(commands[i].text);
    grew |= font_.Cover(drawable_[i]);
  }
  return grew;
}

bool GuiRenderer::Draw(const std::vector<Gui::Command>& commands, int screenWidth, int screenHeight) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  // The atlas may change only between ImGui frames, and its texture with it.
  const bool grew = Prepare(commands);
  bool ok = EnsureObjects();
  if (ok) {
    if (grew) UploadFontTexture();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(std::max(1, screenWidth)), static_cast<float>(std::max(1, screenHeight)));
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = ImGui::GetFont();
    for (size_t i = 0; i < commands.size(); ++i) {
      const Gui::Command& c = commands[i];
      const char* text = drawable_[i].c_str();
      if (c.kind != Gui::Command::Kind::Box && c.kind != Gui::Command::Kind::Label)
        continue;  // areas draw nothing
      ImVec2 a(c.rect.x, c.rect.y), b(c.rect.x + c.rect.width, c.rect.y + c.rect.height);
      ImVec4 clip(a.x, a.y, b.x, b.y);
      float size = static_cast<float>(c.fontSize > 0 ? c.fontSize : Gui::kDefaultFontSize);
      if (c.kind == Gui::Command::Kind::Box) {
        dl->AddRectFilled(a, b, IM_COL32(0, 0, 0, 140), 4);
        dl->AddRect(a, b, IM_COL32(255, 255, 255, 60), 4);
        if (*text) {
          ImVec2 ts = font->CalcTextSizeA(size, 1e9f, 0, text);
          ImVec2 at(a.x + (c.rect.width - ts.x) * 0.5f, a.y + (c.rect.height - ts.y) * 0.5f);
          dl->AddText(font, size, at, ToImColor(c.color), text, nullptr, 0, &clip);
        }
      } else {
        // The line's height leaves room around the text; centre it in the line.
        ImVec2 at(a.x, a.y + (c.rect.height - size) * 0.5f);
        dl->AddText(font, size, at, ToImColor(c.color), text, nullptr, 0, &clip);
      }
    }
    ImGui::Render();
    RenderDrawData(*ImGui::GetDrawData(), screenWidth, screenHeight);
  }
  ImGui::SetCurrentContext(previous);
  return ok;
}

void GuiRenderer::RenderDrawData(const ImDrawData& data, int screenWidth, int screenHeight) {
  if (data.CmdListsCount == 0) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(program_);
  glUniform2f(screenLoc_, static_cast<float>(std::max(1, screenWidth)),
              static_cast<float>(std::max(1, screenHeight)));
  glUniform1i(textureLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;  // the overlay adds none
      float x0 = std::max(0.0f, cmd.ClipRect.x), y0 = std::max(0.0f, cmd.ClipRect.y);
      float x1 = std::min(static_cast<float>(screenWidth), cmd.ClipRect.z);
      float y1 = std::min(static_cast<float>(screenHeight), cmd.ClipRect.w);
      if (x1 <= x0 || y1 <= y0) continue;
      // ImGui clips from the top-left; GL scissors from the bottom-left.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(screenHeight - y1), static_cast<GLsizei>(x1 - x0),
                static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace sp
