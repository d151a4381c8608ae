#pragma once
// The debug overlay's font: Dear ImGui's font atlas made from the UI's faces (the CJK face of
// the language, then DejaVu Sans for what it lacks, as the UI text does), holding glyphs for
// every character the overlay has been asked to draw. The atlas grows when a text brings a
// character it has not seen: a culture's date can hold any script's letters, and an atlas of
// every CJK and Hangul glyph at the overlay's size would be tens of megabytes. Main thread
// only; the atlas changes only between ImGui frames.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct ImFontAtlas;
struct ImFont;

namespace sp {

class GuiFont {
 public:
  GuiFont();
  ~GuiFont();
  GuiFont(const GuiFont&) = delete;
  GuiFont& operator=(const GuiFont&) = delete;

  // The text as the overlay draws it: every space separator (the no-break spaces that cultures
  // put before "PM" or between digit groups, the ideographic space…) becomes a plain space, and
  // invisible format marks (the bidirectional marks around Arabic date separators) go.
  static std::string Drawable(std::string_view text);

  // Makes sure that every character of `text` (already Drawable) has its glyph in the atlas,
  // building the atlas again when it lacked one. Returns true when it was built again: its
  // texture must be uploaded again and `font()` read again.
  bool Cover(std::string_view text);
  // Whether the atlas has a glyph of one of the faces for `c` (not the fallback "?").
  bool HasGlyph(char32_t c) const;

  ImFontAtlas& atlas() { return *atlas_; }
  ImFont* font() const;

 private:
  void Build();

  ImFontAtlas* atlas_;
  std::set<char32_t> wanted_;     // every character asked for so far
  std::vector<uint16_t> ranges_;  // wanted_ as ImGui's zero-ended range pairs (16-bit ImWchar)
};

}  // namespace sp
