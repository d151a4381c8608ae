#pragma once
// The order of one frame:
//   input snapshot → physics step (rigid bodies, trigger enter events) → Start → Update →
//   routines → LateUpdate → end-of-frame destruction → draw 3D → draw UI → GUI pass → present →
//   frame end.
// The rooms of the engine hook their work into the phases; a headless run has no draw hooks
// (the GUI pass still runs and records what it would draw). A frame that is not drawn (one of
// the frames a fast-forward runs between two drawn ones) skips the draw phases and Present and
// runs everything else, the frame end included.

#include <functional>

namespace sp {

class Scene;

namespace FrameLoop {

enum class Phase { Input, Physics, Draw3D, DrawUI, GUI, Present, FrameEnd, Count };

// Adds work to a phase; runs in the order added. Returns an id for Remove.
int On(Phase phase, std::function<void()> work);
void Remove(int id);

// One whole frame of `scene` that lasted `seconds` (unscaled), drawn.
void RunFrame(Scene& scene, float seconds);
// One frame that is drawn only if `draw` says so, asked once the scene's callbacks and routines
// have run (so that what they asked for this frame counts). Returns whether it was drawn.
bool RunFrame(Scene& scene, float seconds, const std::function<bool()>& draw);

}  // namespace FrameLoop
}  // namespace sp
