/*
 * Turns the scene's canvases into one flat list of screen-space triangles. Build picks the enabled
 * outermost canvases, sorts them and gives each to AppendTree, which starts Walk at the root with
 * the parent's world matrix. Walk goes down the tree carrying a matrix and a shade, copies meshes
 * to the end of the list through UIDrawList::Append and then edits the copied vertices in place.
 * Batches refer to vertices by index, so new vertices go at the end and the last batch grows to
 * cover them.
 */
#include "platform/ui/UIBatcher.h"

#include <algorithm>

#include "platform/core/Matrix4x4.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ScenePass.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UISelection.h"

namespace sp {

void UIDrawList::Append(const UIVertex* v, size_t n) {
  size_t i = 0;
  while (i < n) {
    // The first vertex of a triangle decides its page. Six vertices with pages 0, 0, 0, 1, 1, 1
    // added to an empty list give the batches {0, 0, 3} and {1, 3, 3}.
    int page = v[i].page;
    if (batches.empty() || batches.back().page != page)
      batches.push_back({page, static_cast<int>(vertices.size()), 0});
    // Mixed textures inside one mesh split only at triangle boundaries.
    size_t j = i;
    while (j < n && v[j].page == page) j += 3;
    // j moves in threes and can step past n when n is not a multiple of three; the clamp keeps the
    // copy inside the mesh.
    j = std::min(j, n);
    vertices.insert(vertices.end(), v + i, v + j);
    batches.back().count += static_cast<int>(j - i);
    i = j;
  }
}

namespace UIBatcher {

namespace {

// Scratch for the particle triangles, reused so that a steady frame does not allocate.
std::vector<ScreenVertex>& ParticleScratch() {
  static std::vector<ScreenVertex> v;
  return v;
}

void AppendParticles(const ParticleSystem& ps, UIDrawList& out) {
  auto& tris = ParticleScratch();
  tris.clear();
  ScenePass::AppendScreenParticles(ps, tris);
  if (tris.empty()) return;
  size_t start = out.vertices.size();
  out.vertices.resize(start + tris.size());
  for (size_t i = 0; i < tris.size(); ++i) {
    const ScreenVertex& t = tris[i];
    out.vertices[start + i] = {{t.x, t.y, 0}, {t.r, t.g, t.b, t.a}, {t.u, t.v}, UIVertex::kParticlePage};
  }
  // Effects that follow each other with no graphic between them share one batch, which works
  // because its range ends exactly at start.
  if (out.batches.empty() || out.batches.back().page != UIVertex::kParticlePage)
    out.batches.push_back({UIVertex::kParticlePage, static_cast<int>(start), 0});
  out.batches.back().count += static_cast<int>(tris.size());
}

// A button held down is drawn a little smaller about its pivot and a little darker, with all
// that is on it, so that a finger sees its press land.
constexpr float kPressedScale = 0.94f;
constexpr float kPressedShade = 0.82f;

// interactable is read again on each walk, so a button switched off while held goes back to its
// normal look.
bool DrawnPressed(const SceneObject& o) {
  if (UISelection::pressed() != &o) return false;
  const auto* s = o.GetComponent<Selectable>();
  return s && s->interactable;
}

// Alpha is left alone, so a pressed element darkens without turning see-through. The cast drops
// the fraction: 255 at 0.82 becomes 209.
void Shade(UIVertex* v, size_t n, float shade) {
  for (size_t i = 0; i < n; ++i) {
    Color32& c = v[i].color;
    c.r = static_cast<uint8_t>(c.r * shade);
    c.g = static_cast<uint8_t>(c.g * shade);
    c.b = static_cast<uint8_t>(c.b * shade);
  }
}

void Walk(SceneObject& o, const Matrix4x4& parentWorld, float shade, UIDrawList& out) {
  if (!o.activeInHierarchy()) return;
  const Transform& t = o.transform();
  Matrix4x4 world = parentWorld * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  if (DrawnPressed(o)) {
    // Multiplying on the right applies the scale in the object's own space, before its transform:
    // local (100, 0) becomes (94, 0), and the origin stays put. Children inherit it through world.
    world = world * Matrix4x4::Scale(Vector3::One() * kPressedScale);
    shade *= kPressedShade;
  }
  for (const auto& c : o.components()) {
    if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
      if (ps->alive() && ps->enabled() && ps->ui) AppendParticles(*ps, out);  // already in screen pixels
      continue;
    }
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->alive() || !g->enabled()) continue;
    const std::vector<UIVertex>& mesh = g->mesh();
    if (mesh.empty()) continue;
    // The work below is on the copy from start onwards, so the graphic's own mesh keeps its local
    // positions and full colours for the next frame.
    size_t start = out.vertices.size();
    out.Append(mesh.data(), mesh.size());
    if (shade < 1) Shade(out.vertices.data() + start, out.vertices.size() - start, shade);
    // The matrix is indexed column first, with the translation in m[3]. p refers to the stored
    // vertex, so q must be complete before it overwrites p.
    const auto& m = world.m;
    for (size_t i = start; i < out.vertices.size(); ++i) {
      Vector3& p = out.vertices[i].position;
      Vector3 q{m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
      p = q;
    }
  }
  for (size_t i = 0; i < o.childCount(); ++i) Walk(*o.child(i), world, shade, out);
}

}  // namespace

void AppendTree(SceneObject& root, UIDrawList& out) {
  SceneObject* parent = root.parent();
  // Walk multiplies in the root's local transform itself; starting from the root's own world
  // matrix would apply it twice.
  Walk(root, parent ? parent->transform().localToWorldMatrix() : Matrix4x4::Identity(), 1, out);
}

void Build(const Scene& scene, UIDrawList& out) {
  out.Clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
    if (!c->enabled()) continue;
    // A canvas inside another is drawn as part of the outer one's tree.
    SceneObject* p = c->gameObject().parent();
    if (p && p->GetComponentInParent<Canvas>()) continue;
    canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) AppendTree(c->gameObject(), out);
}

}  // namespace UIBatcher
}  // namespace sp
