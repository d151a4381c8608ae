/*
 * Starts the object's idle motion each time it is enabled.
 */
#include "toolkit/ObjectIdle.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "toolkit/MotionHost.h"

namespace sp {

SP_REGISTER_COMPONENT(ObjectIdle);

void ObjectIdle::OnEnable() {
  // Without a component-bearing ancestor, the host is this component itself.
  MotionHost(*this).StartRoutine(SystemFunc::ObjectStandby(&gameObject(), standbyType));
}

void ObjectIdle::AuthoredFields(Fields& f) { f.Field("standbyType", standbyType); }

}  // namespace sp
