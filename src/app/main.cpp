// slingparty: everything happens in the engine's runner and the game's components.
#include "platform/app/Runner.h"

int main(int argc, char** argv) { return sp::Runner::Main(argc, argv); }
