#include "platform/gui/GuiFont.h"

#include <imgui.h>

#include "platform/text/Utf8.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/FontFile.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"

namespace sp {

namespace {

static_assert(sizeof(ImWchar) == sizeof(uint16_t), "the ranges are kept as 16-bit characters");

constexpr float kFontBaseSize = 32;  // the overlay's size; other sizes scale from it

// Unicode's space separators (general category Zs).
bool IsSpaceSeparator(char32_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Format characters that have no look of their own: the soft hyphen, the Arabic letter mark,
// zero-width spaces and joiners, the bidirectional marks, embeddings and isolates, the word
// joiner and the byte order mark.
bool IsInvisibleFormat(char32_t c) {
  return c == 0xAD || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

}  // namespace

GuiFont::GuiFont() : atlas_(IM_NEW(ImFontAtlas)()) {
  // What every overlay line starts from: printable ASCII (and "?", ImGui's fallback).
  for (char32_t c = 0x20; c < 0x7F; ++c) wanted_.insert(c);
  Build();
}

GuiFont::~GuiFont() { IM_DELETE(atlas_); }

std::string GuiFont::Drawable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t c = DecodeUtf8(text, i);
    if (IsInvisibleFormat(c)) continue;
    AppendUtf8(out, IsSpaceSeparator(c) ? U' ' : c);
  }
  return out;
}

bool GuiFont::Cover(std::string_view text) {
  bool grew = false;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = DecodeUtf8(text, i);
    // This ImGui keeps 16-bit characters: nothing past the Basic Multilingual Plane can be drawn.
    if (c < 0x20 || c > 0xFFFF) continue;
    grew |= wanted_.insert(c).second;
  }
  if (grew) Build();
  return grew;
}

bool GuiFont::HasGlyph(char32_t c) const {
  const ImFont* f = font();
  return f && c <= 0xFFFF && f->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

ImFont* GuiFont::font() const { return atlas_->Fonts.empty() ? nullptr : atlas_->Fonts[0]; }

void GuiFont::Build() {
  ranges_.clear();
  for (char32_t c : wanted_) {
    if (!ranges_.empty() && ranges_.back() + 1u == c) {
      ranges_.back() = static_cast<uint16_t>(c);
    } else {
      ranges_.push_back(static_cast<uint16_t>(c));
      ranges_.push_back(static_cast<uint16_t>(c));
    }
  }
  ranges_.push_back(0);

  atlas_->Clear();
  // The faces straight from their mapped files: ImGui reads them and does not own them. Each
  // face after the first fills in only what the earlier ones lack.
  bool first = true;
  for (const auto& face : FontLibrary::Instance().Chain(false)) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    config.FontNo = face->index();
    config.MergeMode = !first;
    const FontFile& file = face->file();
    atlas_->AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data()), static_cast<int>(file.size()),
                                 kFontBaseSize, &config, reinterpret_cast<const ImWchar*>(ranges_.data()));
    first = false;
  }
  if (atlas_->Fonts.empty()) atlas_->AddFontDefault();
  atlas_->Build();
}

}  // namespace sp
