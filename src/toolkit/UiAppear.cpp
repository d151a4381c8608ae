/*
 * Starts the authored appear motion through MotionHost as a routine, so OnEnable only launches it
 * and does not wait for its end.
 */
#include "toolkit/UiAppear.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "toolkit/MotionHost.h"

namespace sp {

SP_REGISTER_COMPONENT(UiAppear);

void UiAppear::OnEnable() {
  MotionHost(*this).StartRoutine(SystemFunc::UiActivate(&gameObject(), true, activateType));
}

void UiAppear::AuthoredFields(Fields& f) { f.Field("activateType", activateType); }

}  // namespace sp
