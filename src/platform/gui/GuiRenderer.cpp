#include "platform/gui/GuiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

namespace sp {

namespace {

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
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // each command's vertices are looked up afresh
  ImGui::SetCurrentContext(previous);
}

GuiRenderer::~GuiRenderer() {
  if (backend_ && fontTexture_) backend_->DestroyTexture(fontTexture_);
  if (context_) ImGui::DestroyContext(context_);
}

void GuiRenderer::Abandon() {
  backend_ = nullptr;
  fontTexture_ = 0;
}

bool GuiRenderer::EnsureFont(RenderBackend& backend, bool grew) {
  if (backend_ == &backend && backend.textureGeneration() != generation_)
    Abandon();  // the backend lost its textures with its GL context
  if (backend_ == &backend && !grew) return true;
  if (backend_ == &backend) {
    backend.DestroyTexture(fontTexture_);  // the atlas was built again, maybe at another size
  } else {
    Abandon();  // another backend: the old one may be gone already, and its textures with it
  }
  backend_ = nullptr;
  fontTexture_ = 0;
  if (!backend.drawsPixels()) return false;
  ImFontAtlas& atlas = font_.atlas();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
  // Rows go over as ImGui lays them out, top row first: its texture points count from there.
  fontTexture_ = backend.CreateTexture(w, h, TextureFormat::Rgba8, pixels);
  if (!fontTexture_) return false;  // a backend that failed to start
  backend_ = &backend;
  generation_ = backend.textureGeneration();
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  return true;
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

bool GuiRenderer::Draw(RenderBackend& backend, const std::vector<Gui::Command>& commands, int screenWidth,
                       int screenHeight) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  // The atlas may change only between ImGui frames, and its texture with it.
  const bool grew = Prepare(commands);
  bool ok = EnsureFont(backend, grew);
  if (ok) {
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
  const float height = static_cast<float>(screenHeight);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;  // the overlay adds none
      float x0 = std::max(0.0f, cmd.ClipRect.x), y0 = std::max(0.0f, cmd.ClipRect.y);
      float x1 = std::min(static_cast<float>(screenWidth), cmd.ClipRect.z);
      float y1 = std::min(height, cmd.ClipRect.w);
      if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
      // ImGui counts from the top-left and indexes its vertices; the screen pass counts from the
      // bottom-left and takes plain triangles.
      triangles_.resize(cmd.ElemCount);
      const ImDrawIdx* indices = list->IdxBuffer.Data + cmd.IdxOffset;
      const ImDrawVert* vertices = list->VtxBuffer.Data + cmd.VtxOffset;
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        const ImDrawVert& v = vertices[indices[i]];
        triangles_[i] = {v.pos.x,
                         height - v.pos.y,
                         v.uv.x,
                         v.uv.y,
                         static_cast<uint8_t>(v.col >> IM_COL32_R_SHIFT),
                         static_cast<uint8_t>(v.col >> IM_COL32_G_SHIFT),
                         static_cast<uint8_t>(v.col >> IM_COL32_B_SHIFT),
                         static_cast<uint8_t>(v.col >> IM_COL32_A_SHIFT)};
      }
      ScreenClip clip = ScreenClip::Rect(static_cast<int>(x0), static_cast<int>(height - y1),
                                         static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
      auto texture = static_cast<TextureId>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
      backend_->DrawScreen(triangles_.data(), triangles_.size(), texture, ScreenBlend::Alpha, clip);
    }
  }
}

}  // namespace sp
