// slingparty: everything happens in the engine's runner and the game's components. The game's
// start-up adds what no scene file holds: the built-in player when --autoplay asks for it.
#include "platform/shell/Runner.h"
#include "qa/Autoplay.h"

int main(int argc, char** argv) {
  return sp::Runner::Main(argc, argv, [](sp::Scene& scene, int autoplayLevels) {
    if (autoplayLevels >= 0) sp::Autoplay::AddTo(scene, autoplayLevels);
  });
}
