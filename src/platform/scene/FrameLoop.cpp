#include "platform/scene/FrameLoop.h"

#include <map>
#include <vector>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"

namespace sp::FrameLoop {

namespace {
struct Hook {
  int id;
  std::function<void()> work;
};
std::vector<Hook>& Hooks(Phase p) {
  static std::vector<Hook> hooks[static_cast<int>(Phase::Count)];
  return hooks[static_cast<int>(p)];
}
int gNextId = 1;

void Run(Phase p) {
  auto& list = Hooks(p);
  for (size_t i = 0; i < list.size(); ++i) list[i].work();
}
}  // namespace

int On(Phase phase, std::function<void()> work) {
  int id = gNextId++;
  Hooks(phase).push_back({id, std::move(work)});
  return id;
}

void Remove(int id) {
  for (int p = 0; p < static_cast<int>(Phase::Count); ++p)
    std::erase_if(Hooks(static_cast<Phase>(p)), [id](const Hook& h) { return h.id == id; });
}

void RunFrame(Scene& scene, float seconds) {
  Time::BeginFrame(seconds);
  Run(Phase::Input);
  Run(Phase::Physics);
  scene.Tick();
  Run(Phase::Draw3D);
  Run(Phase::DrawUI);
  scene.RunGUI();
  Run(Phase::GUI);
  Run(Phase::Present);
}

}  // namespace sp::FrameLoop
