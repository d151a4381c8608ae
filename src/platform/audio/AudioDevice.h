#pragma once
// The system's sound output. It pulls stereo float frames from a callback on its own thread (the
// audio thread), which must never allocate, lock or wait. No device at all (a machine without
// sound hardware, a server) is not an error: Open says so with a rate of 0 and the game runs on
// without output.
//
// Browsers let a page make sound only once the player has touched it: the web build's twin of
// this room opens its output paused and starts it in Resume, which the audio room calls on a
// press of the pointer while the output is not pulling (the first touch, and again after the
// browser held it, as iOS does during a call). The desktop's output starts at Start and Resume
// does nothing more.

namespace sp::AudioDevice {

// Fills `frames` stereo frames (left, right, ...) at `out`; `user` is Open's.
using Pull = void (*)(void* user, float* out, int frames);

// Opens the default output, paused, asking for `preferredRate` frames a second. Returns the rate
// it runs at, or 0 when there is no device. `pull` is first called after Start.
int Open(int preferredRate, Pull pull, void* user);
// Begins pulling (where the platform lets it start without a touch).
void Start();
// The player touched the screen: the output may start now if it waited for that.
void Resume();
// Stops pulling and closes the output; after it returns `pull` is never called again.
void Close();
// Whether an output is open.
bool IsOpen();
// Whether it is pulling now: sounds handed to it are heard (not kept for a start that is still to
// come, which would bring them all at once on the first touch).
bool Pulling();

}  // namespace sp::AudioDevice
