#include "play/PartyLook.h"

#include "data/Skins.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace sp {

namespace {

// The figure's head, depth-first; the character itself when its figure has none.
SceneObject& HeadOf(SceneObject& character) {
  if (character.name() == "Head") return character;
  for (size_t i = 0; i < character.childCount(); ++i) {
    SceneObject& head = HeadOf(*character.child(i));
    if (head.name() == "Head") return head;
  }
  return character;
}

}  // namespace

void PartyLook::DressPlayer(SceneObject& player, int skin) {
  // The old accessory goes first, so that only the figure takes the colour.
  SceneObject& head = HeadOf(player);
  if (SceneObject* old = head.Find(kAccessoryName)) DestroyImmediate(old);
  const Color color = Skins::At(skin).color;
  for (Renderer* r : player.GetComponentsInChildren<Renderer>(true)) r->material().color = color;
  PutOnAccessory(player, skin);
}

void PartyLook::DressFollower(SceneObject& follower, int skin) { PutOnAccessory(follower, skin); }

void PartyLook::PutOnAccessory(SceneObject& character, int skin) {
  const char* accessory = Skins::At(skin).accessory;
  if (!accessory) return;
  SceneObject& head = HeadOf(character);
  if (SceneObject* old = head.Find(kAccessoryName)) DestroyImmediate(old);
  SceneObject* worn = Instantiate(accessory, &head);
  worn->SetName(kAccessoryName);
}

}  // namespace sp
