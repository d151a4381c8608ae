/*
 * Orders a scene node among its siblings, finds descendants by path and takes in components. The
 * siblings are the parent's children, or the scene's roots when there is no parent. Each change is
 * made here first and then reported to the scene, except reparenting, which the scene does itself.
 */
#include "platform/scene/SceneObject.h"

#include "platform/core/ContentError.h"
#include "platform/scene/Scene.h"

namespace sp {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Components and children go first; they may still look at their owner while they go.
  components_.clear();
  children_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.ActivationChanged(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  scene_.Reparent(this, parent, worldPositionStays);
}

void SceneObject::SetAsFirstSibling() {
  auto& list = parent_ ? parent_->children_ : scene_.roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) {
      // Moving the pointer out first keeps the object alive: erase then drops only an empty slot.
      // With A, B, C, calling this on C gives C, A, B.
      auto self = std::move(list[i]);
      list.erase(list.begin() + static_cast<long>(i));
      list.insert(list.begin(), std::move(self));
      scene_.ListsChanged();
      return;
    }
}

void SceneObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_.roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) {
      auto self = std::move(list[i]);
      list.erase(list.begin() + static_cast<long>(i));
      list.push_back(std::move(self));
      scene_.ListsChanged();
      return;
    }
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_.roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

// "Process/Gage" looks for "Process" among the direct children, then "Gage" among its children. An
// empty path returns this object. Among children of equal name the first not being destroyed wins,
// with no backtracking if the rest of the path fails below it.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& ch : at->children_)
      if (ch->name_ == part && !ch->destroying_) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

SceneObject& SceneObject::Child(std::string_view path) const {
  if (SceneObject* o = Find(path)) return *o;
  throw ContentError("'" + name_ + "' has no child '" + std::string(path) + "'");
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // Taken before the move empties `c`; the component itself stays at the same address.
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_.ComponentAttached(ref);
}

void SceneObject::ThrowMissing(const char* what) const {
  throw ContentError("'" + name_ + "' has no component " + what);
}

std::string ToText(const SceneObject* o) { return o ? o->name() : "null"; }
std::string ToText(const Ref<SceneObject>& o) { return ToText(o.get()); }

}  // namespace sp
