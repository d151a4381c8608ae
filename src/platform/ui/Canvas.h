#pragma once
// The root of a screen-space UI, and the scaler that fits the authored reference resolution
// to the screen: scale = 2^lerp(log2(w / refW), log2(h / refH), match), so match 0 fits the
// width and match 1 the height.
//
// Index of this room:
//   Canvas.*          this root of a screen UI and its scaler
//   RectTransform.*   the rectangle of an element
//   Graphic.*, Image.*, ImageGeometry.*, Text.*, TextAnchor.h, Slider.*, Selectable.h, UiModels.cpp
//                     the elements
//   MeshEffect.*, Outline.*  effects that rewrite an element's mesh
//   TextGenerator.*, RichText.*, ColorUtility.*  text layout, rich-text tags, colours as text
//   FontLibrary.*, FontFile.*, FontFace.*, FontLocations.*, GlyphAtlas.*  the fonts and their glyphs
//   SpriteAtlas.*, SpriteShapes.*  the sprites drawn by code (the game registers its icons)
//   UIBatcher.*, UIDrawList.h, UIVertex.h, UIPass.*  the frame's UI gathered and drawn
//   UISelection.*     the selected element, set by the presses in the input phase

#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace sp {

class CanvasScaler : public Component {
  SP_COMPONENT(CanvasScaler)
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  float scaleFactor() const;
  void AuthoredFields(Fields& f) override;
};

class Canvas : public Component {
  SP_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;
  // Places the root at the screen centre with the scaler's scale, so that world positions under
  // it are screen pixels. The UI layout runs it every frame; it is cheap. When the screen has
  // changed size since the last layout (a window or a browser page resized), every element under
  // the canvas keeps its anchored position, so the UI sits as if it had started at that size.
  void Layout();
  float scaleFactor() const;
  void Awake() override { Layout(); }
  void LateUpdate() override { Layout(); }
  void AuthoredFields(Fields& f) override;

 private:
  Vector2 laidOutSize_{0, 0};  // the root's size in reference units at the last layout; 0 before
};

}  // namespace sp
