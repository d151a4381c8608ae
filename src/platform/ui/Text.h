#pragma once
// A text label: its content, colour, font size, alignment, wrapping and the rich-text flag
// (colour tags <color=#RRGGBB>…</color> are honoured when it is on). Its mesh is the glyph
// mesh of its text laid out in its rectangle: six vertices per visible glyph.

#include <string>

#include "platform/core/TextForm.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextGenerator.h"

namespace sp {

class Text : public Graphic {
  SP_COMPONENT(Text)
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    SetVerticesDirty();
  }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) {
    fontSize_ = s;
    SetVerticesDirty();
  }
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool on) {
    richText_ = on;
    SetVerticesDirty();
  }
  // Plain settings: a change to them takes effect at the next SetVerticesDirty (or text change).
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  // Best fit: the text is laid out at the largest whole size from resizeTextMaxSize down to
  // resizeTextMinSize at which it fits its rectangle (see TextGenerator::fits), and at the
  // smallest when none does; fontSize is not used then. For counters and badges, whose numbers
  // grow without bound and whose group separators differ by culture.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // The layout of the last mesh build (placed glyphs, line count, preferred size).
  const TextGenerator& generator() const { return generator_; }
  // The size that the last mesh build used: fontSize, or the best fit's choice.
  int laidOutFontSize() const { return laidOutSize_; }
  // The width and height the text takes unwrapped, in local units (lays it out if needed).
  float preferredWidth();
  float preferredHeight();

  void AuthoredFields(Fields& f) override;

 protected:
  void PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) override;
  uint64_t MeshKey() const override;

 private:
  float PixelScale() const;
  int BestFitSize(TextGenerationSettings& settings, std::vector<UIVertex>& vertices);

  std::string text_;
  int fontSize_ = 40;
  int laidOutSize_ = 40;
  bool richText_ = true;
  TextGenerator generator_;
};

}  // namespace sp
