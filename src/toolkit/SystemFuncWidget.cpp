// Value and colour transitions of UI widgets. Each step adds an increment to the property's
// current value instead of setting it from a start value, so that changes made by other code
// meanwhile survive and two transitions on one property add up.
#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/ColorUtility.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "toolkit/SystemFunc.h"

namespace sp {

namespace {

// The seconds of this step's increment: a whole frame, or the rest of the time when less is
// left (so the increments add up to exactly rate × time).
float StepSeconds(float remaining) {
  const float delta = Time::DeltaTime();
  return remaining > delta ? delta : remaining;
}

const Component* Widget(const Ref<Component>& w) { return w.get(); }

// A time of 0 would make the rate infinite and the first increment 0 × ∞, a NaN that sticks to
// the widget for good. Over no time the whole change happens at once instead.
bool NoTime(float time) { return time == 0; }

}  // namespace

Routine SystemFunc::GageChange(Ref<Slider> slider, float value, float time) {
  Log::Call("GageChange", Widget(slider), value, time);
  if (NoTime(time)) {
    if (Slider* s = slider.get()) s->SetValue(s->value() + value);
    co_return;
  }
  const float rate = value / time;
  while (time >= 0) {
    Slider* s = slider.get();
    if (!s) co_return;  // destroyed on the way: touch nothing
    s->SetValue(s->value() + rate * StepSeconds(time));
    time -= Time::DeltaTime();
    co_yield NextFrame;
  }
}

Routine SystemFunc::BarChange(Ref<Image> image, float value, float time) {
  Log::Call("BarChange", Widget(image), value, time);
  if (NoTime(time)) {
    if (Image* i = image.get()) i->SetFillAmount(i->fillAmount() + value);
    co_return;
  }
  const float rate = value / time;
  while (time >= 0) {
    Image* i = image.get();
    if (!i) co_return;
    i->SetFillAmount(i->fillAmount() + rate * StepSeconds(time));
    time -= Time::DeltaTime();
    co_yield NextFrame;
  }
}

Routine SystemFunc::TextColoring(Ref<Text> text, Color color, float time) {
  Log::Call("TextColoring", Widget(text), color, time);
  if (!text) co_return;
  if (NoTime(time)) {
    text->SetColor(color);
    co_return;
  }
  // The rate per second, channel by channel, fixed at this first step.
  const Color rate = (color - text->color()) / time;
  while (time >= 0) {
    Text* t = text.get();
    if (!t) co_return;
    t->SetColor(t->color() + rate * StepSeconds(time));
    time -= Time::DeltaTime();
    co_yield NextFrame;
  }
}

Routine SystemFunc::ImageColoring(Ref<Image> image, Color color, float time) {
  Log::Call("ImageColoring", Widget(image), color, time);
  if (!image) co_return;
  if (NoTime(time)) {
    image->SetColor(color);
    co_return;
  }
  const Color rate = (color - image->color()) / time;
  while (time >= 0) {
    Image* i = image.get();
    if (!i) co_return;
    i->SetColor(i->color() + rate * StepSeconds(time));
    time -= Time::DeltaTime();
    co_yield NextFrame;
  }
}

Color SystemFunc::ColorConvert(std::string_view str) {
  Color c;
  if (!ColorUtility::TryParseHtmlString(str, c)) return Color::Clear();
  return c;
}

}  // namespace sp
