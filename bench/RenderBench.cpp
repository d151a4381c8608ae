// The cost of drawing a stage: 100 characters of six parts, 50 props and 200 particles.
//   BM_Render_StageFrame: the CPU side of one frame (gathering, culling, batching and the
//     instance data that is uploaded), against the null backend. Target: at most 1 ms.
//   BM_Render_StageFrameSoftwareGL: the whole frame with Mesa's software GL at 540×960, until
//     the picture is finished (offscreen; skipped where no GL context can be made).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/Screen.h"
#include "platform/content/Resources.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePass.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

// Adds one drawable object and returns it so that further parts can hang from it. The size goes
// into the mesh filter and not into the transform, so a body's size does not stretch the head and
// arms attached to it.
SceneObject* Part(Scene& s, const char* name, SceneObject* parent, MeshShape shape, Vector3 at, Vector3 size,
                  Color c) {
  SceneObject* o = s.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  auto* f = o->AddComponent<MeshFilter>();
  f->shape = shape;
  f->size = size;
  o->AddComponent<MeshRenderer>()->material().color = c;
  return o;
}

// Fills an empty scene with the stage both benchmarks draw. The fixed seed comes first, so random
// draws made while building repeat from run to run and the timings stay comparable.
void BuildStage(Scene& s) {
  Random::Seed(1);
  SceneObject* cam = s.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 16, -14});
  cam->transform().SetRotation(Quaternion::Euler(48, 0, 0));
  cam->AddComponent<Camera>();
  s.CreateObject("Sun")->AddComponent<Light>()->transform().SetRotation(Quaternion::Euler(50, -30, 0));
  Part(s, "Ground", nullptr, MeshShape::Plane, {0, 0, 0}, {24, 1, 36}, Color(0.8f, 0.85f, 0.8f, 1));
  for (int i = 0; i < 100; ++i) {
    SceneObject* root = s.CreateObject("Character");
    // Ten characters to a row, 1.6 apart; the integer division picks the row. For i = 37 the
    // column is 7 and the row 3, which gives x = -7.5 + 11.2 = 3.7 and z = -6 + 4.8 = -1.2.
    root->transform().SetPosition({-7.5f + (i % 10) * 1.6f, 0, -6 + (i / 10) * 1.6f});
    SceneObject* model = s.CreateObject("Model", root);
    Color c = i < 50 ? Color(0.2f, 0.5f, 0.9f, 1) : Color(0.9f, 0.3f, 0.3f, 1);
    SceneObject* body = Part(s, "Body", model, MeshShape::Capsule, {0, 0.9f, 0}, {0.5f, 0.8f, 0.4f}, c);
    // Head and arms are children of the body, so their offsets add to its height of 0.9: the head
    // sits at 1.5. The legs hang from the model and count from the ground.
    Part(s, "Head", body, MeshShape::Sphere, {0, 0.6f, 0}, {0.45f, 0.45f, 0.45f}, c);
    Part(s, "ArmL", body, MeshShape::Capsule, {-0.35f, 0.1f, 0}, {0.15f, 0.5f, 0.15f}, c);
    Part(s, "ArmR", body, MeshShape::Capsule, {0.35f, 0.1f, 0}, {0.15f, 0.5f, 0.15f}, c);
    Part(s, "LegL", model, MeshShape::Capsule, {-0.12f, 0.3f, 0}, {0.18f, 0.55f, 0.18f}, c);
    Part(s, "LegR", model, MeshShape::Capsule, {0.12f, 0.3f, 0}, {0.18f, 0.55f, 0.18f}, c);
  }
  for (int i = 0; i < 50; ++i) {
    MeshShape shape = i % 2 ? MeshShape::Box : MeshShape::Cylinder;
    // Two rows of 25, one on each side of the crowd at z = -10 and z = 12. x runs from -11 to -11
    // + 24 * 0.9 = 10.6, which stays on the 24 wide ground.
    Part(s, "Prop", nullptr, shape, {-11 + (i % 25) * 0.9f, 0.5f, i < 25 ? -10.0f : 12.0f}, {0.8f, 1, 0.8f},
         Color(0.6f, 0.6f, 0.55f, 1));
  }
  // Four bursts of 50 make the 200 particles, at x = -6, -2, 2 and 6. The burst and lifetime are
  // set before Play starts the effect.
  for (int i = 0; i < 4; ++i) {
    SceneObject* fx = s.CreateObject("Effect");
    fx->transform().SetPosition({-6 + i * 4.0f, 1, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->Clear();
    ps->burst = 50;
    ps->lifetime = 1000;
    ps->Play();
  }
}

void BM_Render_StageFrame(benchmark::State& state) {
  Resources::SetSearchPath({});
  Time::Reset();
  Screen::SetSize(540, 960);
  Scene scene;
  BuildStage(scene);
  ScenePass pass;
  DrawList list;
  NullBackend null;
  // The camera stands still, so one view serves every iteration and the loop times only the build
  // and the null draw.
  CameraView view = Camera::main()->view();
  for (auto _ : state) {
    pass.Build(scene, view, Color::Black(), 1, list);
    null.DrawScene(list);
    // Keeps the compiler from dropping the instance data as unused.
    benchmark::DoNotOptimize(list.instances.data());
  }
  // Read from the last build. The stage has 651 mesh renderers (1 ground, 600 body parts, 50
  // props) before culling.
  state.counters["instances"] = static_cast<double>(list.instances.size());
  state.counters["particles"] = static_cast<double>(list.particles.size());
  state.counters["drawCalls"] = static_cast<double>(list.drawCalls());
}
BENCHMARK(BM_Render_StageFrame)->Unit(benchmark::kMicrosecond);

void BM_Render_StageFrameSoftwareGL(benchmark::State& state) {
  Resources::SetSearchPath({});
  Time::Reset();
  Graphics::Options o;
  o.hidden = true;
  o.pace = false;
  std::string error;
  if (!Graphics::Start(o, error)) {
    // SkipWithError does not leave the function, so the return is needed; Stop is called only
    // after a successful start.
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  Screen::SetSize(540, 960);
  {
    // The inner block destroys the scene before Graphics::Stop, while the graphics its components
    // may use are still up.
    Scene scene;
    BuildStage(scene);
    for (auto _ : state) {
      FrameLoop::RunFrame(scene, 0);  // a still frame: the particles stay where they are
      // Drawing commands may only be queued when RunFrame returns; waiting here puts the
      // rasterising inside the measured time.
      Graphics::backend().Finish();
    }
    state.counters["drawCalls"] = static_cast<double>(Graphics::lastDrawList().drawCalls());
  }
  Graphics::Stop();
}
// Wall time is used because a software rasteriser can work on other threads, which the main
// thread's CPU time would miss.
BENCHMARK(BM_Render_StageFrameSoftwareGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sp
