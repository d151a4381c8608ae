/*
 * Ties the window, the GL backend, the scene pass and the frame pacer to the phases of the frame
 * loop. Start opens the window and hooks three functions in: Draw3D begins the frame and draws the
 * scene, DrawUiParticles adds to it, and Present finishes it, writes due screenshots, waits and
 * swaps. They share one State, whose drewFrame, set by Draw3D, tells the later two whether there
 * is a frame to work on. Headless runs have no window and no hooks, and backend() then gives the
 * null backend.
 */
#include "platform/render/Graphics.h"

#include <chrono>
#include <memory>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/RunFaults.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePacer.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContextLoss.h"
#include "platform/render/ScenePass.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace sp::Graphics {

namespace {

struct State {
  Options options;
  // Declared before `gl` because members are destroyed in reverse order: the backend has to go
  // while the window's context still exists.
  std::unique_ptr<Window> window;
  std::unique_ptr<GlBackend> gl;
  NullBackend null;
  ScenePass pass;
  DrawList list;
  std::vector<ScreenVertex> screen;
  FramePacer pacer;
  std::vector<int> hooks;
  std::vector<std::pair<uint64_t, std::string>> screenshots;  // frame, file
  bool drewFrame = false;  // the current frame was begun (not in the background)
  bool uiParticles = true;
};
State& S() {
  static State s;
  return s;
}

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The GL context came back after a loss: the backend makes its objects again, and the texture
// holders follow its new texture generation. A context that cannot be set up again leaves the
// game running undrawn, as in the background.
void RestoreContext(State& s) {
  std::string error;
  if (s.gl->Restore(error))
    Log::Write("Graphics: the GL context is back, its objects made again");
  else
    Log::Error("Graphics: the GL context is back but cannot be set up again: " + error);
}

void Draw3D() {
  State& s = S();
  // TakeRestored answers true once per return of the context, so the backend is rebuilt once. This
  // comes before inBackground, which asks whether the backend is ready.
  if (s.gl && GlContextLoss::TakeRestored()) RestoreContext(s);
  s.drewFrame = !inBackground();
  if (!s.drewFrame) return DebugDraw::Clear();
  Camera* camera = Camera::main();
  Color background = camera ? camera->backgroundColor : Color::Black();
  // Begun even without a camera or scene, so that the window shows a cleared picture and Present
  // has a frame to end.
  backend().BeginFrame(Screen::width(), Screen::height(), background);
  if (!camera || !Scene::HasCurrent()) {
    s.list.Clear();
    DebugDraw::Clear();
    return;
  }
  s.pass.Build(Scene::Current(), camera->view(), background, Time::TimeAsFloat(), s.list);
  DebugDraw::Clear();
  backend().DrawScene(s.list);
}

void DrawUiParticles() {
  State& s = S();
  if (!s.drewFrame || !s.uiParticles || !Scene::HasCurrent()) return;
  s.screen.clear();
  s.pass.BuildScreenParticles(Scene::Current(), s.screen);
  if (!s.screen.empty())
    backend().DrawScreen(s.screen.data(), s.screen.size(), backend().particleTexture(), ScreenBlend::Alpha,
                         ScreenClip::Whole());
}

// The last drawn frame to a PNG file; false with the reason when there is none or it cannot be
// written.
bool WriteScreenshot(const std::string& path, std::string& why) {
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!backend().ReadPixels(pixels, w, h)) {
    why = "nothing has been drawn (a window is needed; --headless draws nothing)";
    return false;
  }
  if (!Screenshot::WritePng(path, w, h, pixels)) {
    why = "the file cannot be written";
    return false;
  }
  return true;
}

void Present() {
  State& s = S();
  // The order matters: the frame is ended, screenshots are read from the backend's target, and
  // only then come the wait and the swap.
  if (s.drewFrame) backend().EndFrame();
  for (const auto& [frame, path] : s.screenshots)
    if (std::string why; frame == Time::FrameCount() && !WriteScreenshot(path, why))
      RunFaults::Output("slingparty: cannot write the screenshot '" + path + "': " + why);
  // Clears out shots for this frame and for earlier ones: at frame 10, a shot asked for frame 8 is
  // dropped without being written.
  std::erase_if(s.screenshots, [](const auto& shot) { return shot.first <= Time::FrameCount(); });
  if (!s.window) return;
  if (s.pacer.Configure(Time::TargetFrameRate(), Time::VSyncCount()))
    s.window->SetSwapInterval(s.pacer.swapInterval());
  double delay = s.options.pace ? s.pacer.DelayBeforePresent(Now()) : 0;
  // At least 50 ms a turn holds an undrawn game to about 20 turns a second where the wait really
  // sleeps. There is no swap then, so the last picture stays.
  if (!s.drewFrame) delay = std::max(delay, 0.05);  // in the background: idle, do not spin
  FramePacer::WaitBeforePresent(delay);
  if (s.drewFrame) s.window->Swap();
}

}  // namespace

bool Start(const Options& options, std::string& error) {
  // Makes Start repeatable: hooks, window and backend of an earlier start are gone before new ones
  // are made.
  Stop();
  State& s = S();
  s.options = options;
  if (options.headless) return true;
  auto window = std::make_unique<Window>();
  Window::Options wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.title = options.title;
  wo.hidden = options.hidden;
  wo.needsDisplay = options.needsDisplay;
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE))
  wo.fullscreen = true;
#endif
  if (!window->Open(wo, error)) return false;
  auto gl = std::make_unique<GlBackend>();
  if (!gl->Init(error)) return false;
  // Handed over only once both the window and the backend are set up, so a failed start leaves
  // drawing() false and no hooks behind.
  s.window = std::move(window);
  s.gl = std::move(gl);
  GlContextLoss::Watch();
  s.pacer = FramePacer();
  // The result is not needed here: a new window gets its swap interval in any case, whereas
  // Present sets it only when Configure answers true.
  s.pacer.Configure(Time::TargetFrameRate(), Time::VSyncCount());
  s.window->SetSwapInterval(s.pacer.swapInterval());
  DebugDraw::SetEnabled(true);
  s.hooks.push_back(FrameLoop::On(FrameLoop::Phase::Draw3D, Draw3D));
  s.hooks.push_back(FrameLoop::On(FrameLoop::Phase::DrawUI, DrawUiParticles));
  s.hooks.push_back(FrameLoop::On(FrameLoop::Phase::Present, Present));
  return true;
}

void Stop() {
  State& s = S();
  // The hooks go first, so no phase can call into a backend that is being taken down. The UI
  // particle switch and the options outlast a Stop.
  for (int id : s.hooks) FrameLoop::Remove(id);
  s.hooks.clear();
  DebugDraw::SetEnabled(false);
  GlContextLoss::Unwatch();
  s.gl.reset();  // GL objects go while the context is still current
  if (s.window) s.window->Close();
  s.window.reset();
  s.list.Clear();
  s.drewFrame = false;
  s.screenshots.clear();
}

bool drawing() { return S().gl != nullptr; }

bool PumpEvents() {
  State& s = S();
  if (!s.window) return true;
  return s.window->PumpEvents(InputSystem::Live());
}

bool inBackground() {
  // Start sets the window and `gl` together, so where there is a window `gl` may be used without a
  // check.
  return S().window && (S().window->inBackground() || GlContextLoss::lost() || !S().gl->ready());
}

// The reference holds until the next Start or Stop, so fetch it anew rather than keeping it.
RenderBackend& backend() {
  State& s = S();
  if (s.gl) return *s.gl;
  return s.null;
}

Window* window() { return S().window.get(); }

bool SaveScreenshot(const std::string& path) {
  std::string why;
  if (WriteScreenshot(path, why)) return true;
  Log::Error("screenshot " + path + ": " + why);
  return false;
}

// Only noted here; Present writes the file when the frame counter equals `frame`, so ask before
// that frame is presented.
void ScreenshotAt(const std::string& path, uint64_t frame) { S().screenshots.push_back({frame, path}); }

bool ScreenshotDue(uint64_t frame) {
  for (const auto& shot : S().screenshots)
    if (shot.first == frame) return true;
  return false;
}

void SetDrawUiParticles(bool on) { S().uiParticles = on; }

// This is the live list, not a copy: the next Draw3D that is not in the background rewrites it.
const DrawList& lastDrawList() { return S().list; }

}  // namespace sp::Graphics
