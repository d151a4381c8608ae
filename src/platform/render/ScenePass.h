#pragma once
// Turns the scene into the frame's draw list, on the CPU: every active mesh renderer and 3D
// particle effect that the camera can see (culled by world bounds against the view frustum),
// sorted into batches of one shader and one mesh (opaque ones by shader and mesh, transparent
// ones back to front), the light of the scene and the box its shadow map covers. Also builds
// the screen-space triangles of the UI particle effects for the UI pass.
//
// The pass keeps its working arrays between frames, so a steady frame does not allocate.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

namespace sp {

class Scene;
class MeshRenderer;
class ParticleSystem;
class Light;
class Frustum;

class ScenePass {
 public:
  struct Stats {
    int renderers = 0;  // active mesh renderers looked at
    int culled = 0;     // of which outside the view
    int particles = 0;  // 3D particles drawn
  };

  // Fills `list` with what `camera` sees of `scene`. `time` is the scaled game time in seconds.
  void Build(const Scene& scene, const CameraView& camera, Color background, float time, DrawList& list);
  // Appends the triangles of every active UI particle effect, in hierarchy order, in pixels.
  void BuildScreenParticles(const Scene& scene, std::vector<ScreenVertex>& out);
  // Appends the triangles of one UI particle effect (a UI pass that draws in hierarchy order
  // calls this where it meets the effect), drawn with the backend's particle texture.
  static void AppendScreenParticles(const ParticleSystem& ps, std::vector<ScreenVertex>& out);
  const Stats& stats() const { return stats_; }

 private:
  struct Item {
    uint64_t key;
    uint32_t index;  // into scratch_
  };
  void Gather(const Scene& scene);
  void AddMesh(const MeshRenderer& r, const DrawList& list, float time);
  void AddParticles(const ParticleSystem& ps, DrawList& list, float time);
  void Batch(std::vector<Item>& items, std::vector<MeshBatch>& out, DrawList& list);
  void FitShadows(const CameraView& camera, const Light* light, DrawList& list);

  std::vector<const MeshRenderer*> renderers_;
  std::vector<const ParticleSystem*> systems_;
  const Light* light_ = nullptr;
  std::vector<Item> opaqueItems_, transparentItems_;
  std::vector<MeshInstance> scratch_;
  std::vector<MeshKey> scratchMesh_;
  std::vector<const Shader*> scratchShader_;
  std::vector<bool> scratchShadow_;
  struct SortedSystem {
    float depth;
    uint32_t order;  // in systems_: equal depths keep it, so every standard library sorts alike
    const ParticleSystem* system;
  };
  std::vector<SortedSystem> sortedSystems_;
  Bounds visible_;
  bool anyVisible_ = false;
  const Frustum* frustum_ = nullptr;
  Stats stats_;
};

}  // namespace sp
