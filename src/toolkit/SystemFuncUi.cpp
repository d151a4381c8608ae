// Appear and idle animations of UI elements. Each routine owns the property it animates while it
// runs and gives the start value back when it ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ColorUtility.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "toolkit/SystemFunc.h"

namespace sp {

namespace {

constexpr float kTwoPI = 6.2831855f;
constexpr float kFourPI = 12.566371f;
constexpr float kScrollStep = 0.05f;  // seconds per revealed character

// A graphic and the alpha it had when it was gathered.
struct Faded {
  Ref<Graphic> graphic;
  float startAlpha;
};

// Every image and then every text of the element and its active descendants.
std::vector<Faded> GatherGraphics(const SceneObject& element) {
  std::vector<Faded> out;
  for (Image* i : element.GetComponentsInChildren<Image>()) out.push_back({i, i->color().a});
  for (Text* t : element.GetComponentsInChildren<Text>()) out.push_back({t, t->color().a});
  return out;
}

// Writes the alpha only; red, green and blue stay what they are at this step.
void SetAlpha(Graphic& g, float alpha) {
  Color c = g.color();
  c.a = alpha;
  g.SetColor(c);
}

void RestoreAlphas(const std::vector<Faded>& graphics) {
  for (const Faded& f : graphics)
    if (Graphic* g = f.graphic.get()) SetAlpha(*g, f.startAlpha);
}

Quaternion ZTurn(float degrees) { return Quaternion::Euler(0, 0, degrees); }

// A text's content cut at a count of 16-bit code units (how the reveal counts characters) while
// the text itself is UTF-8. `cuts[n]` is the byte offset after n units; a cut inside a surrogate
// pair falls before the pair, so the character shows once both of its units are revealed.
struct Utf16Cuts {
  std::vector<size_t> cuts;

  explicit Utf16Cuts(const std::string& s) {
    cuts.push_back(0);
    size_t i = 0;
    while (i < s.size()) {
      const auto b = static_cast<unsigned char>(s[i]);
      size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
      if (i + len > s.size()) len = 1;  // a broken sequence counts byte by byte
      if (len == 4) cuts.push_back(i);  // the middle of the surrogate pair
      i += len;
      cuts.push_back(i);
    }
  }
  size_t units() const { return cuts.size() - 1; }
};

struct Scrolled {
  Ref<Text> text;
  bool richText;
  std::string content;
  Utf16Cuts cuts;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Appearing and disappearing

Routine SystemFunc::UiActivate(Ref<SceneObject> target, bool query, UiActivateType activateType) {
  Log::Call("UiActivate", target, query, activateType);
  const auto type = static_cast<int32_t>(activateType);
  if (type < 0 || type > 9) co_return;

  Transform& start = target->transform();
  const Vector3 p0 = start.localPosition();
  const Vector3 s0 = start.localScale();
  const Quaternion q0 = start.localRotation();
  const bool fade = activateType == UiActivateType::Transparent;
  if (query) target->SetActive(true);
  // The graphics are gathered after the element is switched on: gathered before, an element that
  // starts inactive would yield none and show at once without the fade.
  std::vector<Faded> graphics;
  if (fade) graphics = GatherGraphics(*target);

  const float length = fade ? 1.0f : Mathf::HalfPI;
  float t = 0;
  while (ActiveCheck(target) && t < length) {
    Transform& tr = target->transform();
    const float sn = std::sin(t);
    const Vector3 halfWidth(static_cast<float>(Screen::width()) / 2, 0, 0);
    const Vector3 halfHeight(0, static_cast<float>(Screen::height()) / 2, 0);
    switch (activateType) {
      case UiActivateType::SlideRight:
        tr.SetLocalPosition(query ? p0 - halfWidth * (1 - sn) : p0 + halfWidth * sn);
        break;
      case UiActivateType::SlideLeft:
        tr.SetLocalPosition(query ? p0 + halfWidth * (1 - sn) : p0 - halfWidth * sn);
        break;
      case UiActivateType::SlideUp:
        tr.SetLocalPosition(query ? p0 - halfHeight * (1 - sn) : p0 + halfHeight * sn);
        break;
      case UiActivateType::SlideDown:
        tr.SetLocalPosition(query ? p0 + halfHeight * (1 - sn) : p0 - halfHeight * sn);
        break;
      case UiActivateType::Scale:
        tr.SetLocalScale(s0 * (query ? sn : 1 - sn));
        break;
      case UiActivateType::ScaleWidth:
        tr.SetLocalScale({s0.x * (query ? sn : 1 - sn), s0.y, s0.z});
        break;
      case UiActivateType::ScaleHeight:
        tr.SetLocalScale({s0.x, s0.y * (query ? sn : 1 - sn), s0.z});
        break;
      case UiActivateType::Rotate:
        tr.SetLocalRotation(q0 * ZTurn(query ? (1 - sn) * 360 : sn * -360));
        break;
      case UiActivateType::RotateBack:
        tr.SetLocalRotation(q0 * ZTurn(query ? (1 - sn) * -360 : sn * 360));
        break;
      case UiActivateType::Transparent:
        // Linear in time, not eased.
        for (const Faded& f : graphics)
          if (Graphic* g = f.graphic.get()) SetAlpha(*g, f.startAlpha * (query ? t : 1 - t));
        break;
    }
    t = std::min(t + Time::DeltaTime(), length);
    co_yield NextFrame;
  }

  SceneObject* o = target.get();
  if (!o) co_return;
  if (!query) o->SetActive(false);
  Transform& tr = o->transform();
  switch (activateType) {
    case UiActivateType::SlideRight:
    case UiActivateType::SlideLeft:
    case UiActivateType::SlideUp:
    case UiActivateType::SlideDown:
      tr.SetLocalPosition(p0);
      break;
    case UiActivateType::Scale:
    case UiActivateType::ScaleWidth:
    case UiActivateType::ScaleHeight:
      tr.SetLocalScale(s0);
      break;
    case UiActivateType::Rotate:
    case UiActivateType::RotateBack:
      tr.SetLocalRotation(q0);
      break;
    case UiActivateType::Transparent:
      RestoreAlphas(graphics);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Idles

Routine SystemFunc::UiStandby(Ref<SceneObject> target, UiStandbyType standbyType) {
  Log::Call("UiStandby", target, standbyType);
  const auto type = static_cast<int32_t>(standbyType);
  if (type < 0 || type > 4) co_return;

  SceneObject& element = *target;
  const Vector3 s0 = element.transform().localScale();
  const Quaternion q0 = element.transform().localRotation();
  float t = 0;
  std::vector<Faded> graphics;
  Ref<Outline> outline;
  float amplitude = 0;  // Spectrum: how far the outline ripples out, in the element's units
  float u = 0;
  std::vector<Scrolled> texts;
  std::string dark, clear;

  switch (standbyType) {
    case UiStandbyType::Expand:
    case UiStandbyType::Seesaw:
      break;
    case UiStandbyType::Blink:
      graphics = GatherGraphics(element);
      break;
    case UiStandbyType::Spectrum: {
      Outline* added = element.AddComponent<Outline>();
      outline = added;
      if (const Image* image = element.GetComponent<Image>()) {
        added->effectColor = image->color();
        const RectTransform* rect = element.GetComponent<RectTransform>();
        const Vector2 size = rect ? rect->sizeDelta : Vector2();
        amplitude = std::sqrt(size.x * size.y) / 5;
      }
      // A text wins over an image on the same element.
      if (const Text* text = element.GetComponent<Text>()) {
        added->effectColor = text->color();
        amplitude = static_cast<float>(text->fontSize()) / 5;
      }
      break;
    }
    case UiStandbyType::Scroll:
      for (Text* text : element.GetComponentsInChildren<Text>()) {
        const bool rich = text->supportRichText();
        text->SetSupportRichText(true);
        texts.push_back({text, rich, text->text(), Utf16Cuts(text->text())});
      }
      dark = ColorUtility::ToHtmlStringRGB(Color(0.19607843f, 0.19607843f, 0.19607843f));
      clear = ColorUtility::ToHtmlStringRGBA(Color(0, 0, 0, 0));
      break;
  }

  while (ActiveCheck(target)) {
    Transform& tr = target->transform();
    const float delta = Time::DeltaTime();
    switch (standbyType) {
      case UiStandbyType::Expand:
        // The max cuts off the shrinking half of the sine: a swell, then a rest at s0.
        tr.SetLocalScale(s0 * std::max(1.0f, 1 + std::sin(t) / 5));
        t += delta * Mathf::PI;
        break;
      case UiStandbyType::Seesaw:
        // One full swing, then the angle holds at sin 2π (practically 0) until t starts over.
        tr.SetLocalRotation(q0 * ZTurn(std::sin(std::min(kTwoPI, t)) * 20));
        t += delta * Mathf::PI;
        if (t >= kFourPI) t = 0;
        break;
      case UiStandbyType::Blink:
        for (const Faded& f : graphics)
          if (Graphic* g = f.graphic.get()) SetAlpha(*g, f.startAlpha * (std::cos(t) + 1) * 0.5f);
        t += delta * Mathf::PI;
        break;
      case UiStandbyType::Spectrum:
        if (u > Mathf::HalfPI) u = 0;
        if (Outline* o = outline.get()) {
          o->effectColor.a = (1 - std::sin(u)) * 0.2f;
          const float d = amplitude * std::sin(u);
          o->effectDistance = {d, d};
        }
        u += delta;
        break;
      case UiStandbyType::Scroll: {
        const auto shown = static_cast<long long>(u / kScrollStep);
        for (const Scrolled& s : texts) {
          Text* text = s.text.get();
          if (!text) continue;
          const size_t units = s.cuts.units();
          const size_t cut = s.cuts.cuts[static_cast<size_t>(shown % static_cast<long long>(units + 1))];
          // The hidden part stays in place in a transparent colour, so the layout does not move.
          text->SetText("<color=#" + dark + ">" + s.content.substr(0, cut) + "</color>" + "<color=#" + clear +
                        ">" + s.content.substr(cut) + "</color>");
        }
        u += delta;
        break;
      }
    }
    co_yield NextFrame;
  }

  // Deactivated or destroyed: put the element back as far as it is still there.
  SceneObject* o = target.get();
  switch (standbyType) {
    case UiStandbyType::Expand:
      if (o) o->transform().SetLocalScale(s0);
      break;
    case UiStandbyType::Seesaw:
      if (o) o->transform().SetLocalRotation(q0);
      break;
    case UiStandbyType::Blink:
      RestoreAlphas(graphics);
      break;
    case UiStandbyType::Spectrum:
      if (Outline* added = outline.get()) added->gameObject().scene().Destroy(added);
      break;
    case UiStandbyType::Scroll:
      for (const Scrolled& s : texts)
        if (Text* text = s.text.get()) {
          text->SetSupportRichText(s.richText);
          text->SetText(s.content);
        }
      break;
  }
}

}  // namespace sp
