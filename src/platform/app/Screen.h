#pragma once
// The screen (or window drawable) size in pixels and its orientation. The window updates it
// after every resize; headless runs take it from --screen.

namespace sp::Screen {

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

int width();
int height();
void SetSize(int width, int height);
Orientation orientation();
void SetOrientation(Orientation o);

}  // namespace sp::Screen
