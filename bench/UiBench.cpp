// The cost of the UI's CPU side: building a label's glyph mesh, and gathering a whole UI frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextGenerator.h"
#include "platform/ui/UIBatcher.h"
#include "platform/ui/UIDrawList.h"

namespace sp {
namespace {

// A 40-character label, Latin, digits and kana, with a colour tag (the tag is not counted).
const std::string kLabel40 = "Stage 3 <color=#FFD700>+1,500</color> coins! ステージクリア おめでとう 1234";

// Lays out and builds the mesh of a 40-character label whose glyphs are already in the atlas.
void BM_Text_Mesh40(benchmark::State& state) {
  FontLibrary::Instance().SetLanguage(FontLanguage::Japanese);
  TextGenerator generator;
  TextGenerationSettings settings;
  settings.rect = {-300, -50, 600, 100};
  settings.alignment = TextAnchor::MiddleCenter;
  std::vector<UIVertex> vertices;
  generator.Populate(kLabel40, settings, vertices);  // warm the glyph cache
  for (auto _ : state) {
    vertices.clear();
    generator.Populate(kLabel40, settings, vertices);
    benchmark::DoNotOptimize(vertices.data());
  }
  state.counters["glyphs"] = static_cast<double>(generator.glyphs().size());
}
BENCHMARK(BM_Text_Mesh40)->Unit(benchmark::kMicrosecond);

// One UI frame, CPU side: 60 images and 20 labels on a canvas; every label shows a new number
// (so every label rebuilds its mesh) and a third of the images change their fill, then the
// whole canvas is gathered into a draw list in screen pixels.
void BM_UI_Frame(benchmark::State& state) {
  FontLibrary::Instance().SetLanguage(FontLanguage::Japanese);
  Screen::SetSize(1080, 1920);
  Scene scene;
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  std::vector<Image*> images;
  std::vector<Text*> labels;
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = scene.CreateObject("Image" + std::to_string(i), canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 80};
    rt->SetAnchoredPosition({static_cast<float>(i % 5 * 200 - 400), static_cast<float>(i / 5 * 140 - 800)});
    auto* image = o->AddComponent<Image>();
    image->SetSprite(i % 3 == 0 ? "RoundedRect" : (i % 3 == 1 ? "Circle" : ""));
    image->sliced = i % 3 == 0;
    image->filled = i % 3 == 1;
    images.push_back(image);
    if (i < 20) {
      SceneObject* l = scene.CreateObject("Label", o);
      auto* lrt = l->AddComponent<RectTransform>();
      lrt->anchorMin = {0, 0};
      lrt->anchorMax = {1, 1};
      lrt->sizeDelta = {0, 0};
      auto* text = l->AddComponent<Text>();
      text->SetFontSize(36);
      if (i % 4 == 0) l->AddComponent<Outline>();
      labels.push_back(text);
    }
  }
  UIDrawList list;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetText("Money " + std::to_string(frame * 37 + i));
    for (size_t i = 1; i < images.size(); i += 3) images[i]->SetFillAmount((frame % 100) / 100.0f);
    canvas->GetComponent<Canvas>()->Layout();
    UIBatcher::Build(scene, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
  state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_UI_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
