#pragma once
// The drawing side of the engine as the app starts it: the window, the backend and the frame's
// draw passes hooked into the frame loop.
//
//   Graphics::Start({...}, error);        // a window with GL, or headless: nothing drawn, no GL
//   while (Graphics::PumpEvents()) FrameLoop::RunFrame(scene, dt);
//   Graphics::Stop();
//
// Each frame: the 3D pass (Draw3D) draws every active mesh renderer and 3D particle effect seen
// by the main camera; the UI pass (DrawUI) begins with the UI particle effects, and the UI layer
// draws after them through backend().DrawScreen; the immediate-mode GUI pass (GUI) draws the
// overlay through backend().DrawScreen too; Present shows the frame, writes a screenshot that is
// due and paces the frame. Nothing is drawn while the app is in the background or its GL context
// is lost.
//
// Index of this room:
//   Graphics.*        this front: the window, the backend, the passes of the frame, screenshots
//   Window.*, WindowSwap.cpp, WindowSwap_web.cpp  the window and its GL context on SDL2
//   GlContextLoss.*, GlContextLoss_web.cpp  a GL context the browser takes away and gives back
//   RenderBackend.h, GlBackend.*, GlProgram.*  what draws: the GL backend (or none, headless)
//   DrawList.h, ScenePass.*, Frustum.*  the frame's draw list from the scene, culled
//   Camera.*, CameraView.*, Light.*  the camera and the light
//   Mesh.*, MeshFilter.*, Renderer.*  procedural meshes and what draws them
//   Shader.*          shader resources
//   ParticleSystem.*, ParticleSim.*  particle effects
//   DebugDraw.*       debug lines over the scene
//   FramePacer.*, FramePacerWait.cpp, FramePacerWait_web.cpp  when a frame is shown
//   Screenshot.*      PNG files
//   HeldStderr.*      standard error held back while a driver probes

#include <cstdint>
#include <string>

#include "platform/render/RenderBackend.h"

namespace sp {

struct DrawList;
class Window;

namespace Graphics {

struct Options {
  bool headless = false;          // no window, no GL, nothing drawn
  int width = 540, height = 960;  // window size (drawable pixels may be more on high-DPI screens)
  std::string title = "slingparty";
  bool hidden = false;  // keep the window off screen (tests)
  bool pace = true;     // hold frames to the target frame rate / vertical sync
  // The window is for the player to see, not only for drawing offscreen: Start fails when SDL
  // finds no display and falls back on a stand-in driver nobody chose (Window::Options).
  bool needsDisplay = false;
};

// Opens the window (unless headless) and hooks the passes into the frame loop. False with one
// line in `error` when no window or GL context can be made.
bool Start(const Options& options, std::string& error);
// Unhooks the passes and closes the window.
void Stop();
// A window with a GL context is open.
bool drawing();

// Handles the window's events, feeding the live input state. False once the user asked to quit.
// Headless: always true.
bool PumpEvents();
// Nothing is drawn: the app is in the background, or the browser has taken the GL context away
// (it may give it back later, and the frames are drawn again from then on).
bool inBackground();

// The backend in use: the GL backend with a window, the null backend otherwise.
RenderBackend& backend();
// The open window, or null (headless, not started).
Window* window();

// Writes the last drawn frame (3D, UI and GUI once the frame is presented) as a PNG file.
// False, with the reason logged, when nothing has been drawn or the file cannot be written.
bool SaveScreenshot(const std::string& path);
// Writes `path` when frame `frame` (the frame count, the first frame is 1) is presented; any
// number may be waiting. Stop forgets those not yet written.
void ScreenshotAt(const std::string& path, uint64_t frame);
// Whether a screenshot waits for frame `frame` (a frame that must then be drawn).
bool ScreenshotDue(uint64_t frame);

// Whether the UI pass begins by drawing every UI particle effect (on by default). A UI layer
// that draws the effects itself in hierarchy order (ScenePass::AppendScreenParticles) turns it off.
void SetDrawUiParticles(bool on);

// The draw list of the last 3D pass (tests and tools look at what was drawn).
const DrawList& lastDrawList();

}  // namespace Graphics
}  // namespace sp
