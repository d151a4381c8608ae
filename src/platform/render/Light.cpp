/*
 * Registers the light as a component and hands its settings, each under its own name, to the field
 * list.
 */
#include "platform/render/Light.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace sp {

SP_REGISTER_COMPONENT(Light);

void Light::AuthoredFields(Fields& f) {
  f.Field("color", color);
  f.Field("intensity", intensity);
  f.Field("ambientColor", ambientColor);
  f.Field("shadows", shadows);
  f.Field("shadowStrength", shadowStrength);
  f.Field("shadowDistance", shadowDistance);
}

}  // namespace sp
