#include "platform/gui/GuiPass.h"

#include <memory>

#include "platform/app/FrameLoop.h"
#include "platform/app/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiRenderer.h"

namespace sp::GuiPass {

namespace {
struct State {
  std::vector<GuiCommand> commands;
  uint64_t frame = 0;  // the frame the commands belong to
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

const std::vector<GuiCommand>& Commands() {
  State& s = S();
  if (s.frame != Time::FrameCount()) {
    s.commands.clear();
    s.frame = Time::FrameCount();
  }
  return s.commands;
}

void BeginFrame() {
  State& s = S();
  s.commands.clear();
  s.frame = Time::FrameCount();
}

void Record(GuiCommand command) {
  Commands();  // drops the last frame's list first
  S().commands.push_back(std::move(command));
}

void Draw(int screenWidth, int screenHeight) {
  State& s = S();
  const auto& commands = Commands();
  if (commands.empty()) return;
  if (!s.renderer) s.renderer = std::make_unique<GuiRenderer>();
  s.renderer->Draw(commands, screenWidth, screenHeight);
}

int Install() {
  return FrameLoop::On(FrameLoop::Phase::GUI, [] { Draw(Screen::width(), Screen::height()); });
}

void Shutdown() { S().renderer.reset(); }

}  // namespace sp::GuiPass
