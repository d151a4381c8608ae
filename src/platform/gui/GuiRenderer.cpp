#include "platform/gui/GuiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "platform/ui/FontFile.h"
#include "platform/ui/FontLibrary.h"

namespace sp {

namespace {

constexpr float kFontBaseSize = 32;  // the overlay's size; other sizes scale from it

ImU32 ToImColor(Color c) {
  Color32 b = Color32::FromColor(c);
  return IM_COL32(b.r, b.g, b.b, b.a);
}

// Basic Latin and Latin-1, and the ideographs of dates and times in Japanese and Chinese.
const ImWchar* OverlayGlyphRanges() {
  static const ImWchar ranges[] = {0x0020, 0x00FF, 0x5348, 0x5348, 0x5E74, 0x5E74, 0x6642, 0x6642, 0x65E5,
                                   0x65E5, 0x6708, 0x6708, 0x5206, 0x5206, 0x79D2, 0x79D2, 0x524D, 0x524D,
                                   0x5F8C, 0x5F8C, 0x4E0A, 0x4E0B, 0x661F, 0x661F, 0x671F, 0x671F, 0};
  return ranges;
}

}  // namespace

GuiRenderer::GuiRenderer() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the overlay keeps no window state on disk
  io.LogFilename = nullptr;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // each command's vertices are looked up afresh

  // The CJK face straight from its mapped file: ImGui reads it and does not own it.
  FontLibrary& fonts = FontLibrary::Instance();
  const FontFace* face = fonts.PrimaryFace(false);
  if (face) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    config.FontNo = face->index();
    const FontFile& file = face->file();
    io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data()), static_cast<int>(file.size()),
                                   kFontBaseSize, &config, OverlayGlyphRanges());
  }
  if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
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

bool GuiRenderer::EnsureFont(RenderBackend& backend) {
  if (backend_ == &backend) return true;
  // Another backend: the old one may be gone already, and its textures with it.
  Abandon();
  if (!backend.drawsPixels()) return false;
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  // Rows go over as ImGui lays them out, top row first: its texture points count from there.
  fontTexture_ = backend.CreateTexture(w, h, TextureFormat::Rgba8, pixels);
  if (!fontTexture_) return false;  // a backend that failed to start
  backend_ = &backend;
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  return true;
}

bool GuiRenderer::Draw(RenderBackend& backend, const std::vector<Gui::Command>& commands, int screenWidth,
                       int screenHeight) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  bool ok = EnsureFont(backend);
  if (ok) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(std::max(1, screenWidth)), static_cast<float>(std::max(1, screenHeight)));
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = ImGui::GetFont();
    for (const Gui::Command& c : commands) {
      if (c.kind != Gui::Command::Kind::Box && c.kind != Gui::Command::Kind::Label)
        continue;  // areas draw nothing
      ImVec2 a(c.rect.x, c.rect.y), b(c.rect.x + c.rect.width, c.rect.y + c.rect.height);
      ImVec4 clip(a.x, a.y, b.x, b.y);
      float size = static_cast<float>(c.fontSize > 0 ? c.fontSize : Gui::kDefaultFontSize);
      if (c.kind == Gui::Command::Kind::Box) {
        dl->AddRectFilled(a, b, IM_COL32(0, 0, 0, 140), 4);
        dl->AddRect(a, b, IM_COL32(255, 255, 255, 60), 4);
        if (!c.text.empty()) {
          ImVec2 ts = font->CalcTextSizeA(size, 1e9f, 0, c.text.c_str());
          ImVec2 at(a.x + (c.rect.width - ts.x) * 0.5f, a.y + (c.rect.height - ts.y) * 0.5f);
          dl->AddText(font, size, at, ToImColor(c.color), c.text.c_str(), nullptr, 0, &clip);
        }
      } else {
        // The line's height leaves room around the text; centre it in the line.
        ImVec2 at(a.x, a.y + (c.rect.height - size) * 0.5f);
        dl->AddText(font, size, at, ToImColor(c.color), c.text.c_str(), nullptr, 0, &clip);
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
