/*
 * Turns a scene and a camera into a DrawList, and canvas effects into screen triangles. Build
 * gathers the active components, culls meshes against the view frustum, collects the survivors in
 * scratch arrays, then sorts them into instanced batches. Particle systems follow, far to near,
 * and the shadow projection comes last because it needs the combined box of the visible meshes.
 * The member lists are working storage refilled by each run, and they hold plain pointers into the
 * scene, so they are valid only while those components live.
 */
#include "platform/render/ScenePass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Mathf.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/scene/Scene.h"

namespace sp {

namespace {

void Store(float* out, Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128. Clamping first keeps bright colours from
// wrapping around.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// Opaque draws sort by shader, then mesh, then whether they cast shadows: one batch each.
uint64_t OpaqueKey(const Shader* s, MeshKey m, bool shadows) {
  return static_cast<uint64_t>(s ? s->id() : 0) << 40 | static_cast<uint64_t>(m.Packed()) << 1 |
         (shadows ? 1 : 0);
}

// Transparent draws sort far to near (a larger key first), then by shader and mesh.
uint64_t TransparentKey(float depth, const Shader* s, MeshKey m) {
  // Inverting the bits gives greater depths smaller keys, so an ascending sort draws them first.
  // Depth 10 gives 640 and depth 2 gives 128, and ~640 is less than ~128. Anything behind the
  // camera counts as depth 0.
  uint32_t d = static_cast<uint32_t>(Mathf::Clamp(depth, 0, 65535) * 64);  // 1/64 unit steps
  return static_cast<uint64_t>(~d) << 32 | static_cast<uint64_t>(s ? s->id() & 0xffff : 0) << 16 |
         (m.Packed() & 0xffff);
}

}  // namespace

// Rebuilds the lists of components to draw from the objects active in the hierarchy. The first
// enabled Light in visiting order becomes the light of the frame; later ones are ignored.
void ScenePass::Gather(const Scene& scene) {
  renderers_.clear();
  systems_.clear();
  light_ = nullptr;
  scene.Visit([this](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      if (!c->alive() || !c->enabled()) continue;
      if (auto* r = dynamic_cast<const MeshRenderer*>(c.get()))
        renderers_.push_back(r);
      else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get()))
        systems_.push_back(p);
      else if (!light_)
        light_ = dynamic_cast<const Light*>(c.get());
    }
  });
}

// Culls one mesh and queues its instance for Batch. Build must have set frustum_ before this runs.
void ScenePass::AddMesh(const MeshRenderer& r, const DrawList& list, float time) {
  const MeshFilter* mf = r.gameObject().GetComponent<MeshFilter>();
  if (!mf) return;
  ++stats_.renderers;
  Matrix4x4 world = r.transform().localToWorldMatrix();
  Bounds b = TransformBounds(world, mf->localBounds());
  if (!frustum_->Intersects(b)) {
    ++stats_.culled;
    return;
  }
  // visible_ has no meaning until the first mesh passes the culling, hence the flag. FitShadows
  // later reads both.
  if (anyVisible_)
    visible_.Encapsulate(b);
  else
    visible_ = b, anyVisible_ = true;

  const Shader* s = r.ResolveShader(time);
  MeshKey key = mf->meshKey();
  // The mesh matrix sizes and centres the unit mesh first, then the object's matrix places it in
  // the world.
  Matrix4x4 model = world * mf->meshMatrix();
  MeshInstance inst;
  std::memcpy(inst.model, model.data(), sizeof inst.model);
  Store(inst.color, r.material().color);
  inst.params[0] = r.shaderSince();
  inst.params[1] = r.material().dissolve;
  inst.params[2] = inst.params[3] = 0;

  // The four scratch arrays grow together, so one index finds the instance, mesh, shader and
  // shadow flag of a draw. Sorting then moves small items instead of whole instances.
  uint32_t index = static_cast<uint32_t>(scratch_.size());
  bool shadows = r.castShadows && s && s->castShadows();
  scratch_.push_back(inst);
  scratchMesh_.push_back(key);
  scratchShader_.push_back(s);
  scratchShadow_.push_back(shadows);
  if (s && s->queue() == Shader::Queue::Transparent) {
    // Depth is measured along the view direction, not as the distance to the camera.
    float depth = Vector3::Dot(b.center - list.view.position, list.view.forward);
    transparentItems_.push_back({TransparentKey(depth, s, key), index});
  } else {
    opaqueItems_.push_back({OpaqueKey(s, key, shadows), index});
  }
}

// Sorts the items, appends their instances to the shared list, and joins neighbours that can be
// drawn together. Three draws keyed A, A, B become two batches with counts 2 and 1.
void ScenePass::Batch(std::vector<Item>& items, std::vector<MeshBatch>& out, DrawList& list) {
  // Equal keys keep the order they came in: std::sort is not stable, and the standard libraries
  // would each put them their own way (another picture in the browser than on the desktop).
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
  for (const Item& it : items) {
    // Opaque and transparent instances share one array, so after three opaque instances the first
    // transparent batch starts at 3.
    uint32_t at = static_cast<uint32_t>(list.instances.size());
    list.instances.push_back(scratch_[it.index]);
    const Shader* s = scratchShader_[it.index];
    MeshKey m = scratchMesh_[it.index];
    bool shadows = scratchShadow_[it.index];
    // The real shader and mesh are compared, not the keys: a transparent key holds only 16 bits of
    // each, so different ones may share a key.
    if (!out.empty() && out.back().shader == s && out.back().mesh == m && out.back().castShadows == shadows &&
        out.back().first + out.back().count == at) {
      ++out.back().count;
    } else {
      out.push_back({s, m, at, 1, shadows});
    }
  }
}

// Appends one system's living particles in world space and extends the last batch if the shader is
// the same. The caller's order of systems must be kept, as it is their blending order.
void ScenePass::AddParticles(const ParticleSystem& ps, DrawList& list, float time) {
  const Shader* s = ps.ResolveShader(time);
  if (!s) return;
  Matrix4x4 m = ps.transform().localToWorldMatrix();
  Color tint = ps.material().color;
  uint32_t first = static_cast<uint32_t>(list.particles.size());
  for (const ParticleSim::Particle& p : ps.particles()) {
    ParticleInstance q{};
    Vector3 at = ps.worldSpace ? p.position : m.MultiplyPoint(p.position);
    q.position[0] = at.x;
    q.position[1] = at.y;
    q.position[2] = at.z;
    q.size = ParticleSim::SizeOf(ps, p);
    Store(q.color, ParticleSim::ColorOf(ps, p) * tint);
    q.rotation = p.rotation;
    q.aspect = ParticleSim::AspectOf(ps, p);
    q.solid = ps.shape == ParticleShape::Flake ? 1.0f : 0.0f;
    list.particles.push_back(q);
  }
  uint32_t count = static_cast<uint32_t>(list.particles.size()) - first;
  stats_.particles += static_cast<int>(count);
  // Particles are only ever appended, so the previous batch ends exactly where this system begins
  // and raising its count is enough.
  if (!list.particleBatches.empty() && list.particleBatches.back().shader == s)
    list.particleBatches.back().count += count;
  else
    list.particleBatches.push_back({s, first, count});
}

// Fits the light's orthographic projection around the visible meshes within shadow range. When
// there is nothing to shade, it turns shadows off for the frame.
void ScenePass::FitShadows(const CameraView& camera, const Light* light, DrawList& list) {
  float distance = light ? light->shadowDistance : 40;
  if (!list.light.shadows || !anyVisible_ || distance <= 0) {
    list.light.shadows = false;
    return;
  }
  // The part of the view frustum within the shadow distance, as a world box.
  CameraView near = camera;
  // A far clip of 1000 with a shadow distance of 40 gives 40, so shadow detail is not spent on the
  // far scene.
  float far = std::fmin(camera.farClip, distance);
  Bounds reach(camera.position, Vector3::Zero());
  for (float z : {camera.nearClip, far})
    for (float x : {0.0f, camera.width})
      for (float y : {0.0f, camera.height}) reach.Encapsulate(near.ScreenToWorldPoint({x, y, z}));
  // The overlap of the two boxes is all that needs shadows. A minimum above its maximum on some
  // axis means they do not meet.
  Vector3 mn = Vector3::Max(visible_.Min(), reach.Min()), mx = Vector3::Min(visible_.Max(), reach.Max());
  if (mn.x > mx.x || mn.y > mx.y || mn.z > mx.z) {
    list.light.shadows = false;
    return;
  }
  // A look rotation needs an up vector that is not parallel to the direction, so a nearly vertical
  // light uses Forward instead.
  Quaternion rot = Quaternion::LookRotation(
      list.light.direction, std::fabs(list.light.direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
  Matrix4x4 view = Matrix4x4::View(Vector3::Zero(), rot);
  Bounds box(view.MultiplyPoint(mn), Vector3::Zero());
  // The bits of i choose the corner: 5 takes the maximum x, minimum y and maximum z. Corner 0 is
  // mn, which already started the box.
  for (int i = 1; i < 8; ++i)
    box.Encapsulate(
        view.MultiplyPoint({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z}));
  // Snap the box to whole texels so that shadow edges do not crawl as the camera moves.
  Vector3 lo = box.Min(), hi = box.Max();
  // The box is made square. The extra 0.5 leaves a margin for the snapping below, which moves the
  // centre by less than one texel: a side of 20.48 has texels of 0.02.
  float side = std::fmax(hi.x - lo.x, hi.y - lo.y) + 0.5f;
  float texel = side / 1024.0f;
  float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel,
        cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
  Matrix4x4 ortho =
      Matrix4x4::Orthographic(cx - side * 0.5f, cx + side * 0.5f, cy - side * 0.5f, cy + side * 0.5f,
                              lo.z - 50, hi.z + 1);  // casters up to 50 units towards the light
  list.light.shadowViewProjection = ortho * view;
}

// Fills the list for one frame. The view must be set before the meshes are added, since culling
// and depth read it, and FitShadows must run after them.
void ScenePass::Build(const Scene& scene, const CameraView& camera, Color background, float time,
                      DrawList& list) {
  list.Clear();
  stats_ = {};
  opaqueItems_.clear();
  transparentItems_.clear();
  scratch_.clear();
  scratchMesh_.clear();
  scratchShader_.clear();
  scratchShadow_.clear();
  anyVisible_ = false;

  FrameView& v = list.view;
  v.view = camera.ViewMatrix();
  v.projection = camera.ProjectionMatrix();
  v.viewProjection = v.projection * v.view;
  v.position = camera.position;
  v.right = camera.rotation * Vector3::Right();
  v.up = camera.rotation * Vector3::Up();
  v.forward = camera.rotation * Vector3::Forward();
  v.background = background;
  v.width = static_cast<int>(camera.width);
  v.height = static_cast<int>(camera.height);
  v.time = time;

  Gather(scene);
  FrameLight& l = list.light;
  l = FrameLight{};
  if (light_) {
    l.direction = (light_->transform().rotation() * Vector3::Forward()).Normalized();
    l.color = light_->color * light_->intensity;
    l.color.a = 1;
    l.ambient = light_->ambientColor;
    l.shadows = light_->shadows;
    l.shadowStrength = Mathf::Clamp01(light_->shadowStrength);
  } else {
    // A scene without a light still gets a fixed slanting direction.
    l.direction = (Quaternion::Euler(50, -30, 0) * Vector3::Forward()).Normalized();
  }

  Frustum frustum(v.viewProjection);
  // The frustum is a local of this call, so the pointer is reset to null before returning.
  frustum_ = &frustum;
  for (const MeshRenderer* r : renderers_) AddMesh(*r, list, time);
  Batch(opaqueItems_, list.opaque, list);
  Batch(transparentItems_, list.transparent, list);

  sortedSystems_.clear();
  for (const ParticleSystem* ps : systems_) {
    // Canvas effects are left to BuildScreenParticles.
    if (ps->ui || ps->particles().empty()) continue;
    Bounds b = ps->bounds();
    if (!frustum.Intersects(b)) continue;
    // The order number settles equal depths, so the result does not depend on how std::sort treats
    // ties.
    sortedSystems_.push_back(
        {Vector3::Dot(b.center - v.position, v.forward), static_cast<uint32_t>(sortedSystems_.size()), ps});
  }
  std::sort(sortedSystems_.begin(), sortedSystems_.end(), [](const SortedSystem& a, const SortedSystem& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const SortedSystem& sorted : sortedSystems_) AddParticles(*sorted.system, list, time);

  FitShadows(camera, light_, list);
  frustum_ = nullptr;
  list.lines.assign(DebugDraw::Lines().begin(), DebugDraw::Lines().end());
}

// Gathers afresh, replacing the lists of an earlier Build, and appends to out without clearing it.
// Systems are drawn in visiting order, with no culling.
void ScenePass::BuildScreenParticles(const Scene& scene, std::vector<ScreenVertex>& out) {
  Gather(scene);
  for (const ParticleSystem* ps : systems_)
    if (ps->ui) AppendScreenParticles(*ps, out);
}

// Writes six vertices per particle, in the same units as the particle positions.
void ScenePass::AppendScreenParticles(const ParticleSystem& ps, std::vector<ScreenVertex>& out) {
  Color tint = ps.material().color;
  Matrix4x4 m = ps.transform().localToWorldMatrix();
  for (const ParticleSim::Particle& p : ps.particles()) {
    Vector3 c = ps.worldSpace ? p.position : m.MultiplyPoint(p.position);
    float half = ParticleSim::SizeOf(ps, p) * 0.5f;
    float aspect = ParticleSim::AspectOf(ps, p);
    // A flake samples the spot's solid middle only: one flat colour with hard edges.
    bool solid = ps.shape == ParticleShape::Flake;
    Color col = ParticleSim::ColorOf(ps, p) * tint;
    uint8_t r = Byte(col.r), g = Byte(col.g), b = Byte(col.b), a = Byte(col.a);
    float cs = std::cos(p.rotation) * half, sn = std::sin(p.rotation) * half;
    // Corners (−1,−1) (1,−1) (1,1) (−1,1), the height times the aspect, turned by the rotation.
    auto corner = [&](float x, float y, float u, float w) {
      // The height shrinks before the turn, so the flake narrows along its own axis. With size 10,
      // rotation 0 and aspect 0.55, corner (1, 1) lies 5 right and 2.75 up from the centre.
      y *= aspect;
      if (solid) u = w = 0.5f;
      return ScreenVertex{c.x + x * cs - y * sn, c.y + x * sn + y * cs, u, w, r, g, b, a};
    };
    ScreenVertex q0 = corner(-1, -1, 0, 0), q1 = corner(1, -1, 1, 0), q2 = corner(1, 1, 1, 1),
                 q3 = corner(-1, 1, 0, 1);
    // Two triangles share the diagonal from q0 to q2, as the screen pass takes plain triangles
    // without indices.
    out.insert(out.end(), {q0, q1, q2, q0, q2, q3});
  }
}

}  // namespace sp
