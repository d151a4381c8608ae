/*
 * Draws the current scene's UI through a render backend. When hooked into the frame loop, a draw
 * gathers the UI into a list, brings the backend's copies of the atlases up to date, and then
 * submits the batches in list order. One static state keeps the list, texture handles and hook id
 * between frames, so textures are made again only when the backend or its texture generation
 * changes.
 */
#include "platform/ui/UIPass.h"

#include <algorithm>
#include <vector>

#include "platform/render/Graphics.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIBatcher.h"
#include "platform/ui/UIDrawList.h"

namespace sp::UIPass {

namespace {

struct State {
  UIDrawList list;
  std::vector<ScreenVertex> screen;  // one batch at a time, reused
  RenderBackend* backend = nullptr;  // the backend the textures below belong to
  uint64_t generation = 0;           // its texture generation they were made in
  TextureId sprites = 0;
  bool haveSprites = false;
  std::vector<TextureId> pages;
  uint64_t glyphVersion = 0;
  int hook = 0;
};
State& S() {
  static State s;
  return s;
}

// Drops the handles without calling DestroyTexture. Zeroing glyphVersion goes with emptying pages:
// if it still matched the atlas, SyncTextures would return early and no page would be made again.
void Forget(State& s) {
  s.backend = nullptr;
  s.haveSprites = false;
  s.pages.clear();
  s.glyphVersion = 0;
}

// Keeps the backend's copies of the sprite atlas and the glyph pages up to date.
void SyncTextures(State& s, RenderBackend& b) {
  if (s.backend != &b || s.generation != b.textureGeneration()) {
    // Another backend, or this one lost its textures with its GL context: make them all again.
    if (s.backend) Forget(s);
    s.backend = &b;
    s.generation = b.textureGeneration();
  }
  if (!s.haveSprites) {
    s.sprites = b.CreateTexture(SpriteAtlas::kWidth, SpriteAtlas::kHeight, TextureFormat::Rgba8,
                                SpriteAtlas::Instance().pixels().data());
    s.haveSprites = true;
  }
  const GlyphAtlas& atlas = FontLibrary::Instance().atlas();
  int pages = atlas.pageCount();
  while (static_cast<int>(s.pages.size()) > pages) {  // the fonts changed: the atlas started again
    b.DestroyTexture(s.pages.back());
    s.pages.pop_back();
  }
  if (atlas.version() == s.glyphVersion) return;
  constexpr int kSize = GlyphAtlas::kPageSize;
  for (int i = 0; i < pages; ++i) {
    const GlyphAtlas::Page& page = atlas.page(i);
    if (i >= static_cast<int>(s.pages.size())) {
      s.pages.push_back(b.CreateTexture(kSize, kSize, TextureFormat::Alpha8, page.pixels.data()));
      continue;
    }
    // Finds the span from the first to the last row newer than the last sync and uploads it in one
    // call. If rows 10 and 12 changed, first is 10, last is 12 and three rows go up, the unchanged
    // row 11 included. With no changed row, last stays -1 and nothing is sent.
    int first = kSize, last = -1;
    for (int y = 0; y < kSize; ++y)
      if (page.rowVersion[y] > s.glyphVersion) {
        first = std::min(first, y);
        last = y;
      }
    if (last >= first)
      b.UpdateTexture(s.pages[i], 0, first, kSize, last - first + 1,
                      &page.pixels[static_cast<size_t>(first) * kSize]);
  }
  s.glyphVersion = atlas.version();
}

}  // namespace

void Draw(RenderBackend& backend) {
  State& s = S();
  // Cleared before the scene check, so lastDrawList is empty when there is no current scene.
  s.list.Clear();
  if (!Scene::HasCurrent()) return;
  UIBatcher::Build(Scene::Current(), s.list);
  Draw(backend, s.list);
}

void Draw(RenderBackend& backend, const UIDrawList& list) {
  if (!backend.drawsPixels() || list.vertices.empty()) return;
  State& s = S();
  SyncTextures(s, backend);
  for (const UIBatch& batch : list.batches) {
    // Sprite batches carry a negative page and keep this default; only pages from 0 up index the
    // glyph textures.
    TextureId texture = s.sprites;
    if (batch.page == UIVertex::kParticlePage)
      texture = backend.particleTexture();
    else if (batch.page >= 0) {
      if (batch.page >= static_cast<int>(s.pages.size())) continue;  // a page from before a font change
      texture = s.pages[batch.page];
    }
    s.screen.resize(static_cast<size_t>(batch.count));
    for (int i = 0; i < batch.count; ++i) {
      const UIVertex& v = list.vertices[static_cast<size_t>(batch.first + i)];
      s.screen[i] = {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a};
    }
    backend.DrawScreen(s.screen.data(), s.screen.size(), texture, ScreenBlend::Alpha, ScreenClip::Whole());
  }
}

int Install() {
  State& s = S();
  // A hook id of 0 means not installed, so a repeated call returns the existing id instead of
  // hooking a second draw.
  if (s.hook) return s.hook;
  Graphics::SetDrawUiParticles(false);
  s.hook = FrameLoop::On(FrameLoop::Phase::DrawUI, [] {
    if (Graphics::drawing() && !Graphics::inBackground()) Draw(Graphics::backend());
  });
  return s.hook;
}

void Uninstall() {
  State& s = S();
  if (s.hook) FrameLoop::Remove(s.hook);
  s.hook = 0;
  Graphics::SetDrawUiParticles(true);
  Forget(s);
}

const UIDrawList& lastDrawList() { return S().list; }

}  // namespace sp::UIPass
