#pragma once
// A text label: its content, colour, font size, alignment and the rich-text flag
// (colour tags <color=#RRGGBB>…</color> are honoured when it is on).

#include <string>

#include "platform/core/TextForm.h"
#include "platform/ui/Graphic.h"

namespace sp {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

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
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;

  void AuthoredFields(Fields& f) override;

 private:
  std::string text_;
  int fontSize_ = 40;
  bool richText_ = true;
};

}  // namespace sp

SP_ENUM_NAMES(sp::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight");
