#pragma once
// The play controller on the UI root tagged "GameController", as the screens' guides and banners
// read it; null when the scene has none (a bare test scene).

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "play/PlayManager.h"

namespace sp {

inline PlayManager* CurrentPlayManager() {
  SceneObject* root = FindWithTag("GameController");
  return root ? root->GetComponent<PlayManager>() : nullptr;
}

}  // namespace sp
