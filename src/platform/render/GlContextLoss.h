#pragma once
// Whether the window's GL context is there to draw with. A phone's browser may take a WebGL
// context away at any moment (iOS Safari does under memory pressure) and give it back later
// with every GL object gone; a desktop context is never lost. Graphics watches it: nothing is
// drawn while it is lost, and the backend and every texture holder make their objects again
// once it is back. Engine-internal; main thread.

namespace sp::GlContextLoss {

// Starts watching the context of the open window; Unwatch stops and forgets.
void Watch();
void Unwatch();

// The context is gone for now.
bool lost();
// True once after the context came back: every GL object made before the loss is gone.
bool TakeRestored();

}  // namespace sp::GlContextLoss
