#pragma once
// A node of the scene graph: a name, a tag, a layer, its own active flag, a transform, ordered
// children and components. The scene owns it; everything else holds a Ref<SceneObject>.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/HideFlags.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace sp {

class Scene;

class SceneObject final : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  HideFlags hideFlags() const { return hideFlags_; }
  void SetHideFlags(HideFlags f) { hideFlags_ = f; }

  // Its own flag, and whether it and every ancestor are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Enables or disables the components below accordingly; deactivation ends their routines.
  void SetActive(bool active);

  // ---- hierarchy ----
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return children_[i].get(); }
  // Moves the object under `parent` (null: the scene root). With `worldPositionStays` the world
  // placement is kept, otherwise the local values are.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  int siblingIndex() const;
  // The descendant at a name path such as "Process/Gage" (inactive ones included); null if none.
  SceneObject* Find(std::string_view path) const;
  // As Find, but a missing object is a fault of the content: raises a ContentError naming it.
  SceneObject& Child(std::string_view path) const;
  // Text form for log lines: the name.
  std::string ToString() const { return name_; }

  // ---- components ----
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds a component made elsewhere (content loading); the object takes ownership.
  Component* AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // The first component of type T on this object; null if none.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
    return out;
  }
  // The first T on this object or its descendants, depth-first pre-order, the object first;
  // inactive objects are skipped unless `includeInactive`.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // The first T on this object or its nearest ancestor that has one.
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // As GetComponent, but a missing component is a fault of the content (ContentError).
  template <typename T>
  T& Require() const {
    if (T* t = GetComponent<T>()) return *t;
    ThrowMissing(typeid(T).name());
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  [[noreturn]] void ThrowMissing(const char* what) const;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
    for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
  }

  Scene& scene_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  HideFlags hideFlags_ = HideFlags::None;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when it joins the scene
  bool building_ = false;           // inside template instantiation: no callbacks yet
  bool destroying_ = false;         // destruction under way or done
  bool pendingDestroy_ = false;     // destroy at the end of the frame
  bool persistent_ = false;         // survives scene loads (roots only)
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

std::string ToText(const SceneObject* o);
inline std::string ToText(const SceneObject& o) { return o.name(); }
std::string ToText(const Ref<SceneObject>& o);

}  // namespace sp
