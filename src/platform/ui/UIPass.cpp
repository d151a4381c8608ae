#include "platform/ui/UIPass.h"

#include <memory>

#include "platform/app/FrameLoop.h"
#include "platform/app/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIBatcher.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIRenderer.h"

namespace sp::UIPass {

namespace {
struct State {
  UIDrawList list;
  std::unique_ptr<UIRenderer> renderer;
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
  State& s = S();
  if (!Scene::HasCurrent()) {
    s.list.Clear();
    return;
  }
  UIBatcher::Build(Scene::Current(), s.list);
  if (!s.renderer) s.renderer = std::make_unique<UIRenderer>();
  s.renderer->Draw(s.list, screenWidth, screenHeight);
}

int Install() {
  return FrameLoop::On(FrameLoop::Phase::DrawUI, [] { Draw(Screen::width(), Screen::height()); });
}

void Shutdown() { S().renderer.reset(); }

const UIDrawList& lastDrawList() { return S().list; }

}  // namespace sp::UIPass
