#pragma once
// A world apart from the running game, for simulations that must leave the game exactly as it
// was (a look-ahead that tries moves before one is made). While a Sandbox lives
//   - its scene is the current one (Instantiate, FindWithTag and the main camera look there);
//   - physics goes to a fresh world with the game's settings (layers, collision matrix, steps);
//   - the game clock, the random sequence and the log are put aside: Step advances a clock of its
//     own from `startTime`, random numbers drawn inside follow `seed`, and no line reaches the
//     log (errors still do);
//   - no sound starts, and its scene is unseen (Scene::unseen: nothing of it is drawn);
// and when it goes, its scene is destroyed first (every collider leaves the fresh world), then
// all of the above is put back. Sandboxes nest; each puts back what it found.
//
//   Sandbox box(seed);
//   box.scene().Instantiate("Object/Wall");
//   for (int i = 0; i < 30; ++i) box.Step(1.0f / 30);

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Time.h"

namespace sp {

class Scene;

class Sandbox {
 public:
  explicit Sandbox(uint64_t seed = 1, double startTime = 0);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  Scene& scene() { return *scene_; }
  // One frame that lasted `seconds`: the clock, the physics step (bodies, trigger events), then
  // the scene's game phases. No input is read and nothing is drawn.
  void Step(float seconds);

 private:
  Time::Saved clock_;
  std::string random_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace sp
