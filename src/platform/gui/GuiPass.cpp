/*
 * Ties the frame loop's GUI phase to one static renderer, which is made at the first draw that has
 * commands and is fed the recorded list.
 */
#include "platform/gui/GuiPass.h"

#include <memory>

#include "platform/app/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FrameLoop.h"

namespace sp::GuiPass {

namespace {
struct State {
  std::unique_ptr<GuiRenderer> renderer;
  int hook = 0;
  // At exit the backend is gone already; the font texture went with it.
  ~State() {
    // With its backend pointer cleared, the renderer's destructor skips DestroyTexture.
    if (renderer) renderer->Abandon();
  }
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Draw(RenderBackend& backend, int screenWidth, int screenHeight) {
  const auto& commands = Gui::Recorded();
  if (commands.empty()) return;
  State& s = S();
  if (!s.renderer) s.renderer = std::make_unique<GuiRenderer>();
  s.renderer->Draw(backend, commands, screenWidth, screenHeight);
}

int Install() {
  State& s = S();
  // Zero means no hook, so a repeated Install returns the same id instead of drawing twice.
  if (!s.hook)
    s.hook = FrameLoop::On(FrameLoop::Phase::GUI, [] {
      if (Graphics::drawing() && !Graphics::inBackground())
        Draw(Graphics::backend(), Screen::width(), Screen::height());
    });
  return s.hook;
}

void Uninstall() {
  State& s = S();
  if (s.hook) FrameLoop::Remove(s.hook);
  s.hook = 0;
  s.renderer.reset();
}

// The hook stays, so a later Draw with commands makes a new renderer.
void Shutdown() { S().renderer.reset(); }

}  // namespace sp::GuiPass
