/*
 * Holds a list of work hooks for each phase and runs a frame as a fixed sequence of hooks and
 * scene calls. On adds hooks and Remove drops them by id; RunFrame places the scene's Tick and GUI
 * pass between the phases. The lists are process-wide, shared by whatever scene is passed in.
 */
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
  // Ids are unique across phases, so each list is searched without knowing which one holds the
  // hook; an unknown id removes nothing.
  for (int p = 0; p < static_cast<int>(Phase::Count); ++p)
    std::erase_if(Hooks(static_cast<Phase>(p)), [id](const Hook& h) { return h.id == id; });
}

void RunFrame(Scene& scene, float seconds) {
  RunFrame(scene, seconds, [] { return true; });
}

bool RunFrame(Scene& scene, float seconds, const std::function<bool()>& draw) {
  Time::BeginFrame(seconds);
  Run(Phase::Input);
  Run(Phase::Physics);
  scene.Tick();
  const bool drawn = draw();
  if (drawn) {
    Run(Phase::Draw3D);
    Run(Phase::DrawUI);
  }
  scene.RunGUI();  // records what it would draw, as a headless frame does
  if (drawn) {
    Run(Phase::GUI);
    Run(Phase::Present);
  }
  Run(Phase::FrameEnd);
  return drawn;
}

}  // namespace sp::FrameLoop
