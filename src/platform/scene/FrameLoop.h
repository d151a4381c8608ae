#pragma once
// The order of one frame:
//   input snapshot → physics step (rigid bodies, trigger enter events) → Start → Update →
//   routines → LateUpdate → end-of-frame destruction → draw 3D → draw UI → GUI pass → present.
// The rooms of the engine hook their work into the phases; a headless run has no draw hooks
// (the GUI pass still runs and records what it would draw).

#include <functional>

namespace sp {

class Scene;

namespace FrameLoop {

enum class Phase { Input, Physics, Draw3D, DrawUI, GUI, Present, Count };

// Adds work to a phase; runs in the order added. Returns an id for Remove.
int On(Phase phase, std::function<void()> work);
void Remove(int id);

// One whole frame of `scene` that lasted `seconds` (unscaled).
void RunFrame(Scene& scene, float seconds);

}  // namespace FrameLoop
}  // namespace sp
