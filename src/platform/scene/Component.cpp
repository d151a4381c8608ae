/*
 * Passes a component's requests on to its owner object, that object's scene and the scene's
 * scheduler.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace sp {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored first because the scene reads it to choose between OnEnable and OnDisable.
  if (owner_) owner_->scene().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && alive();
}

// Needs an owner, so a constructor is too early: owner_ is still null there.
RoutineHandle Component::StartRoutine(Routine routine) {
  return owner_->scene().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { owner_->scene().scheduler().Stop(handle); }

void Component::StopAllRoutines() { owner_->scene().scheduler().StopAll(this); }

std::string Component::ToString() const { return owner_ ? owner_->name() : "null"; }

std::string ToText(const Component* c) { return c ? c->ToString() : "null"; }

}  // namespace sp
