/*
 * Makes the object the first sibling once, in Awake; later reordering is not countered.
 */
#include "toolkit/UiSendToBack.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(UiSendToBack);

void UiSendToBack::Awake() { gameObject().SetAsFirstSibling(); }

}  // namespace sp
