#pragma once
// SDL's default audio output pulling stereo float frames through a callback: what the desktop's
// and the browser's AudioDevice both stand on. Each keeps only its own ways around it (how SDL's
// audio is started, when the output may begin, how large a buffer suits). Engine-internal.
// Main thread only, but for the callback, which runs on the audio thread.

#include "platform/audio/AudioDevice.h"

namespace sp::SdlAudioOutput {

// Opens the default output, paused, asking for `preferredRate` frames a second and `samples`
// frames a callback; returns the rate it runs at, or 0 when nothing could be opened. When SDL's
// audio is not yet started, `startAudio` starts it (true when it did), and Close quits it again.
int Open(int preferredRate, int samples, AudioDevice::Pull pull, void* user, bool (*startAudio)());
// Lets SDL call `pull`, when an output is open.
void Unpause();
// Closes the output; after it returns `pull` is never called again.
void Close();
bool IsOpen();

}  // namespace sp::SdlAudioOutput
