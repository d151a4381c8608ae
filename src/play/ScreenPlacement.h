#pragma once
// Screen points of world positions through the main camera, as the gauges and pop-ups use them.
// Pixels from the bottom-left; z is the depth along the camera's forward axis.

#include "platform/core/Vector.h"

namespace sp {

class SceneObject;

namespace ScreenPlacement {

// The main camera's projection of `world`. No main camera is a fault of the content.
Vector3 WorldToScreen(Vector3 world);
// Puts a gauge (a UI object under the canvas) at the screen point, with z 0, of the spot
// `MasterData::SettingClass::hitPointOffset` above `world` along the main camera's up direction.
void PlaceGauge(SceneObject& gauge, Vector3 world);

}  // namespace ScreenPlacement
}  // namespace sp
