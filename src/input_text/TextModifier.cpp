#include "input_text/TextModifier.h"

#include <bit>

#include "platform/core/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(TextModifier);

void TextModifier::Awake() {
  MeshEffect::Awake();
  _graphic = gameObject().GetComponent<Graphic>();
}

void TextModifier::Update() {
  if (!Swing.activate) return;
  // Content may list the modifier before its label, so a label added after creation is taken
  // here; without one there is nothing to rebuild.
  if (!_graphic) _graphic = gameObject().GetComponent<Graphic>();
  // Ask for a rebuild so that ModifyMesh jitters afresh in this frame.
  if (_graphic) _graphic->SetVerticesDirty();
}

void TextModifier::ModifyMesh(std::vector<UIVertex>& vertices) {
  if (!isActiveAndEnabled()) return;

  if (Gradation.activate) {
    const Color32 top = Color32::FromColor(Gradation.topColor);
    const Color32 bottom = Color32::FromColor(Gradation.bottomColor);
    for (size_t i = 0; i < vertices.size(); ++i) {
      const size_t corner = i % 6;
      vertices[i].color = (corner == 0 || corner == 1 || corner == 5) ? top : bottom;
    }
  }

  if (Swing.activate) {
    for (size_t i = 0; i < vertices.size(); ++i) {
      // The duplicated corners copy the ones already moved, so both triangles stay joined.
      switch (i % 6) {
        case 5:
          vertices[i] = vertices[i - 5];
          break;
        case 3:
          vertices[i] = vertices[i - 1];
          break;
        default: {
          const float a = Random::Range(-1.0f, 1.0f);
          const float b = Random::Range(-1.0f, 1.0f);
          vertices[i].position += Vector3(a * Swing.scale, b * Swing.scale, 0);
          break;
        }
      }
    }
  }
}

uint64_t TextModifier::Signature() const {
  uint64_t h = 0xCBF29CE484222325ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
  auto bits = [](float f) { return static_cast<uint64_t>(std::bit_cast<uint32_t>(f)); };
  mix(Gradation.activate);
  for (Color c : {Gradation.topColor, Gradation.bottomColor}) {
    mix(bits(c.r));
    mix(bits(c.g));
    mix(bits(c.b));
    mix(bits(c.a));
  }
  mix(Swing.activate);
  mix(bits(Swing.scale));
  return h;
}

void TextModifier::AuthoredFields(Fields& f) {
  f.Group("Gradation", [&] {
    f.Field("activate", Gradation.activate);
    f.Field("topColor", Gradation.topColor);
    f.Field("bottomColor", Gradation.bottomColor);
  });
  f.Group("Swing", [&] {
    f.Field("activate", Swing.activate);
    f.Field("scale", Swing.scale);
  });
}

}  // namespace sp
