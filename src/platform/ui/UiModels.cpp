// Authored fields and registration of the plain UI models.
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sp {

SP_REGISTER_COMPONENT(Text);
SP_REGISTER_COMPONENT(Image);
SP_REGISTER_COMPONENT(Slider);
SP_REGISTER_COMPONENT(Outline);
SP_REGISTER_COMPONENT(Selectable);

// The quoted names are separate from the member names, so a member can be renamed as long as its
// string stays. text_ is bound as the member itself, not through SetText, so nothing SetText does
// besides storing the string happens here.
void Text::AuthoredFields(Fields& f) {
  f.Field("text", text_);
  f.Field("fontSize", fontSize_);
  f.Field("richText", richText_);
  f.Field("color", color_);
  f.Field("alignment", alignment);
  f.Field("bold", bold);
  f.Field("lineSpacing", lineSpacing);
  f.Field("horizontalOverflow", horizontalOverflow);
  f.Field("verticalOverflow", verticalOverflow);
  f.Field("resizeTextForBestFit", resizeTextForBestFit);
  f.Field("resizeTextMinSize", resizeTextMinSize);
  f.Field("resizeTextMaxSize", resizeTextMaxSize);
  f.Field("raycastTarget", raycastTarget);
}

void Image::AuthoredFields(Fields& f) {
  f.Field("color", color_);
  f.Field("sprite", sprite);
  f.Field("filled", filled);
  f.Field("sliced", sliced);
  f.Field("fillMethod", fillMethod);
  f.Field("fillOrigin", fillOrigin);
  f.Field("fillClockwise", fillClockwise);
  // Bound under the name without the underscore, like color_ above. The number goes through as it
  // is, with no range applied in this function.
  f.Field("fillAmount", fillAmount_);
  f.Field("raycastTarget", raycastTarget);
}

void Slider::AuthoredFields(Fields& f) {
  f.Field("minValue", minValue);
  f.Field("maxValue", maxValue);
  // The member is bound directly and is not compared with minValue and maxValue here, so a range
  // of 0 to 1 does not alter a value of 3 at this step.
  f.Field("value", value_);
  f.Field("fillRect", fillRect);
  f.Field("handleRect", handleRect);
}

void Outline::AuthoredFields(Fields& f) {
  f.Field("effectColor", effectColor);
  f.Field("effectDistance", effectDistance);
  f.Field("useGraphicAlpha", useGraphicAlpha);
}

void Selectable::AuthoredFields(Fields& f) { f.Field("interactable", interactable); }

}  // namespace sp
