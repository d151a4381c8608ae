#pragma once
// An image: a colour over a sprite (or plain white), with a fill amount that the gauges use.

#include <string>

#include "platform/core/TextForm.h"
#include "platform/ui/Graphic.h"

namespace sp {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  SP_COMPONENT(Image)
 public:
  std::string sprite;  // a sprite name ("Circle", "RoundedRect", "Coin"…); empty: plain white
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  // The filled fraction, kept within 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) {
    fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    SetVerticesDirty();
  }

  void AuthoredFields(Fields& f) override;

 private:
  float fillAmount_ = 1;
};

}  // namespace sp

SP_ENUM_NAMES(sp::FillMethod, "Horizontal", "Vertical", "Radial360");
