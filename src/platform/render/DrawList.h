#pragma once
// What one frame draws, worked out on the CPU: the view, the light and the batches of instances
// (same shader and mesh, consecutive in `instances`). The scene pass fills it; a backend turns it
// into draw calls. Kept between frames so a steady frame does not allocate.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Mesh.h"

namespace sp {

class Shader;

// One drawn mesh: 24 floats, the layout of the per-instance vertex attributes.
struct MeshInstance {
  float model[16];  // object to world, column-major
  float color[4];   // the material colour
  float params[4];  // x: the time the shader was put on (seconds), y: the material's dissolve
};

struct MeshBatch {
  const Shader* shader = nullptr;
  MeshKey mesh;
  uint32_t first = 0, count = 0;  // a range of DrawList::instances
  bool castShadows = false;
};

// One camera-facing particle quad.
struct ParticleInstance {
  float position[3];  // world
  float size;         // world units, edge length
  float color[4];
  float rotation;  // radians, about the view axis
  float aspect;    // height over width
  float solid;     // 1: one flat colour (a flake); 0: the soft spot
  float pad;
};

struct ParticleBatch {
  const Shader* shader = nullptr;
  uint32_t first = 0, count = 0;  // a range of DrawList::particles
};

struct FrameView {
  Matrix4x4 view, projection, viewProjection;
  Vector3 position, right, up, forward;
  Color background = Color::Black();
  int width = 1, height = 1;  // pixels
  float time = 0;             // scaled game time, seconds
};

struct FrameLight {
  Vector3 direction{0, -1, 0};   // the way the light travels (world, unit)
  Color color = Color::White();  // times the intensity
  Color ambient{0.4f, 0.4f, 0.45f, 1};
  bool shadows = true;
  float shadowStrength = 0.6f;     // 0: no darkening, 1: black shadows
  Matrix4x4 shadowViewProjection;  // world → the shadow map's clip space
};

struct DrawList {
  FrameView view;
  FrameLight light;
  std::vector<MeshInstance> instances;
  std::vector<MeshBatch> opaque, transparent;  // transparent ones back to front
  std::vector<ParticleInstance> particles;
  std::vector<ParticleBatch> particleBatches;
  std::vector<LineVertex> lines;  // debug lines, two vertices each, drawn last over everything

  void Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    particles.clear();
    particleBatches.clear();
    lines.clear();
  }
  size_t drawCalls() const { return opaque.size() + transparent.size() + particleBatches.size(); }
};

}  // namespace sp
