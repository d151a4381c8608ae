/*
 * Hands the standby routine to MotionHost on each enable, using the motion type that
 * AuthoredFields binds to authored data.
 */
#include "toolkit/UiIdle.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "toolkit/MotionHost.h"

namespace sp {

SP_REGISTER_COMPONENT(UiIdle);

void UiIdle::OnEnable() { MotionHost(*this).StartRoutine(SystemFunc::UiStandby(&gameObject(), standbyType)); }

void UiIdle::AuthoredFields(Fields& f) { f.Field("standbyType", standbyType); }

}  // namespace sp
