#include "platform/gui/GuiPass.h"

#include <memory>

#include "platform/app/FrameLoop.h"
#include "platform/app/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiRenderer.h"

namespace sp::GuiPass {

namespace {
struct State {
  std::unique_ptr<GuiRenderer> renderer;
  // At exit the GL context is gone already; its objects went with it.
  ~State() {
    if (renderer) renderer->Abandon();
  }
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Draw(int screenWidth, int screenHeight) {
  const auto& commands = Gui::Recorded();
  if (commands.empty()) return;
  State& s = S();
  if (!s.renderer) s.renderer = std::make_unique<GuiRenderer>();
  s.renderer->Draw(commands, screenWidth, screenHeight);
}

int Install() {
  return FrameLoop::On(FrameLoop::Phase::GUI, [] { Draw(Screen::width(), Screen::height()); });
}

void Shutdown() { S().renderer.reset(); }

}  // namespace sp::GuiPass
