#pragma once
// Keeps a 3D object in one of the toolkit's idle motions (SystemFunc::ObjectStandby) while it is
// active: the ring of stars that circles a stunned head.

#include "platform/scene/Component.h"
#include "toolkit/SystemFunc.h"

namespace sp {

class ObjectIdle : public Component {
  SP_COMPONENT(ObjectIdle)
 public:
  SystemFunc::ObjectStandbyType standbyType = SystemFunc::ObjectStandbyType::Spin;  // authored

  void OnEnable() override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
