/*
 * Owns the tree of scene objects and drives their callbacks from creation to destruction. Objects
 * are built with callbacks held back, then Wake lets Refresh spread activation and call Awake and
 * OnEnable. Tick runs Start, Update, routines and LateUpdate from lists that Snapshot rebuilds
 * only when they are marked stale. Destruction runs the closing callbacks, invalidates references
 * and moves ownership to graveyard lists that EndFrame empties. The component flags awoken_,
 * enableNotified_ and started_ keep callbacks from repeating, and the free functions at the end
 * forward to the current scene.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/RunFaults.h"
#include "platform/scene/SceneTemplates.h"

namespace sp {

namespace {
Scene* gCurrent = nullptr;
SceneTemplates* gTemplates = nullptr;  // constant-initialised: the content room may set it first

SceneTemplates& Templates() {
  if (!gTemplates) throw ContentError("this program reads no templates");
  return *gTemplates;
}
}  // namespace

SceneTemplates* SceneTemplates::Installed() { return gTemplates; }
void SceneTemplates::Install(SceneTemplates* templates) { gTemplates = templates; }

// Scenes nest: the new one remembers which scene was current, and its destructor puts that one
// back if it is still current itself.
Scene::Scene() : previous_(gCurrent) { gCurrent = this; }

Scene::~Scene() {
  // Quitting unloads everything, the kept objects too, the way a scene load unloads the rest:
  // every enabled component of an active object gets OnDisable, then OnDestroy. What those
  // callbacks make goes the same way in the next round; a few rounds end even a stubborn one.
  for (int round = 0; round < kTeardownRounds && !roots_.empty(); ++round) {
    // Held as Refs because an OnDestroy may destroy another root of this list; its Ref then gives
    // null and DestroyImmediate returns at once.
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : roots_) roots.emplace_back(r.get());
    for (const Ref<SceneObject>& r : roots) DestroyImmediate(r.get());
    pendingDestroy_.clear();
    graveyardComponents_.clear();
    graveyardObjects_.clear();
  }
  // Objects left after the last round are freed below without callbacks. Routines are stopped
  // first, while what is left in roots_ still exists.
  scheduler_.StopEverything();
  roots_.clear();
  graveyardObjects_.clear();
  graveyardComponents_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Scene& Scene::Current() {
  if (!gCurrent) throw ContentError("no scene is loaded");
  return *gCurrent;
}
bool Scene::HasCurrent() { return gCurrent != nullptr; }
void Scene::MakeCurrent() { gCurrent = this; }

// ---------------------------------------------------------------------------------------------
// Creation

SceneObject* Scene::CreateQuiet(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  // While this is set, activation and component changes bring no callbacks and Snapshot leaves the
  // object out; Wake clears it.
  obj->building_ = true;
  ListsChanged();
  SceneObject* raw = obj.get();
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(obj));
  else
    roots_.push_back(std::move(obj));
  return raw;
}

void Scene::Wake(SceneObject* root) {
  auto clear = [](SceneObject& o) { o.building_ = false; };
  // The whole subtree leaves the building state before the first callback, because
  // ActivationChanged and the component handlers ignore objects still being built.
  VisitAll(*root, clear);
  ListsChanged();
  Refresh(*root, root->parent_ ? root->parent_->activeInHierarchy_ : true);
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  SceneObject* o = CreateQuiet(std::move(name), parent);
  Wake(o);
  return o;
}

SceneObject* Scene::Instantiate(std::string_view resourcePath, SceneObject* parent) {
  SceneTemplates& templates = Templates();
  const Template& t = templates.Load(resourcePath);
  SceneObject* root = templates.Build(t, *this, parent);
  Wake(root);
  return root;
}

SceneObject* Scene::Instantiate(std::string_view resourcePath, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
  SceneTemplates& templates = Templates();
  const Template& t = templates.Load(resourcePath);
  SceneObject* root = templates.Build(t, *this, parent);
  // Placed before Wake, so Awake and OnEnable already see the requested position and rotation.
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  Wake(root);
  return root;
}

void Scene::ComponentAttached(Component& c) {
  ListsChanged();
  SceneObject& o = *c.owner_;
  // Nothing runs yet on a building or inactive object; Refresh gives the component its Awake and
  // OnEnable once the object becomes active.
  if (o.building_ || !o.activeInHierarchy_) return;
  // Set before the call, so that enabling or disabling the component inside its own Awake cannot
  // bring a second Awake.
  c.awoken_ = true;
  Guard(&c, "Awake", [&] { c.Awake(); });
  if (c.alive() && c.enabled_) NotifyEnable(c);
}

void Scene::ComponentEnabledChanged(Component& c) {
  ListsChanged();
  SceneObject& o = *c.owner_;
  if (o.building_ || !o.activeInHierarchy_ || o.destroying_) return;
  if (c.enabled_) {
    // Refresh marks a whole subtree active before it calls anything, so an earlier callback can
    // enable a component that has not been woken yet. It is woken here, and the flags make Refresh
    // pass over it later.
    if (!c.awoken_) {
      c.awoken_ = true;
      Guard(&c, "Awake", [&] { c.Awake(); });
    }
    NotifyEnable(c);
  } else {
    NotifyDisable(c);
  }
}

void Scene::NotifyEnable(Component& c) {
  // enableNotified_ pairs the two callbacks: OnEnable is not repeated without an OnDisable
  // between, and NotifyDisable does nothing for a component that never got OnEnable.
  if (c.enableNotified_ || !c.alive()) return;
  c.enableNotified_ = true;
  Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::NotifyDisable(Component& c) {
  if (!c.enableNotified_) return;
  c.enableNotified_ = false;
  Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

// ---------------------------------------------------------------------------------------------
// Activation

void Scene::ActivationChanged(SceneObject& o) {
  if (o.building_ || o.destroying_) return;
  Refresh(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

// Records an object only when its state flips, parents before children, so an unchanged subtree
// brings no callbacks. If a parent turns on, a child whose own activeSelf_ is false stays inactive
// and is not recorded.
void Scene::MarkActivation(SceneObject& o, bool parentActive, std::vector<Ref<SceneObject>>& changed) {
  bool now = parentActive && o.activeSelf_;
  if (now != o.activeInHierarchy_) {
    o.activeInHierarchy_ = now;
    changed.emplace_back(&o);
    ListsChanged();
  }
  for (size_t i = 0; i < o.children_.size(); ++i) MarkActivation(*o.children_[i], now, changed);
}

void Scene::Refresh(SceneObject& o, bool parentActive) {
  // First the whole subtree takes its new state, so that an Awake or OnEnable already sees its
  // children active (a character finds its animator below it); then the callbacks run in
  // hierarchy order. Index loops and Refs: a callback may add or destroy what we walk.
  std::vector<Ref<SceneObject>> changed;
  MarkActivation(o, parentActive, changed);
  for (const Ref<SceneObject>& ref : changed) {
    SceneObject* obj = ref.get();
    if (!obj || obj->destroying_) continue;
    for (size_t i = 0; i < obj->components_.size(); ++i) {
      Component& c = *obj->components_[i];
      if (!c.alive()) continue;
      // Read again for each component, because an earlier callback may have switched the object
      // off. The remaining components then take the disable path, where those never enabled get no
      // OnDisable.
      if (obj->activeInHierarchy_) {
        if (!c.awoken_) {
          c.awoken_ = true;
          Guard(&c, "Awake", [&] { c.Awake(); });
        }
        if (c.alive() && c.enabled_ && obj->activeInHierarchy_) NotifyEnable(c);
      } else {
        NotifyDisable(c);
        scheduler_.StopAll(&c);  // deactivation ends the object's routines
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

std::unique_ptr<SceneObject> Scene::Detach(SceneObject* o) {
  ListsChanged();
  // Ownership passes to the caller and the siblings keep their order. The object's parent_ still
  // holds the old value afterwards; Reparent overwrites it.
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == o) {
      auto owned = std::move(list[i]);
      list.erase(list.begin() + static_cast<long>(i));
      return owned;
    }
  return nullptr;
}

void Scene::Reparent(SceneObject* o, SceneObject* parent, bool worldPositionStays) {
  if (o->parent_ == parent) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == o) return;  // cannot move under itself
  // World placement is read before the move, while the old parent still determines it.
  Vector3 pos = o->transform_.position();
  Quaternion rot = o->transform_.rotation();
  Vector3 scale = o->transform_.lossyScale();
  auto owned = Detach(o);
  if (!owned) return;
  o->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    roots_.push_back(std::move(owned));
  o->transform_.ParentChanged();
  if (worldPositionStays) {
    o->transform_.SetPosition(pos);
    o->transform_.SetRotation(rot);
    Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3::One();
    // Local scale is world scale over the parent's, axis by axis: 6 under a parent of 2 becomes 3.
    // Where the parent's scale is 0 the axis keeps the world value, which avoids dividing by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    o->transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  // Moving between an active and an inactive parent brings OnEnable or OnDisable here; an object
  // still being built waits for Wake.
  if (!o->building_) Refresh(*o, parent ? parent->activeInHierarchy_ : true);
}

void Scene::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // LoadScene looks at the persistent flag of roots only, so a child is first moved to the top
  // level, keeping its world placement.
  if (object->parent_) Reparent(object, nullptr, true);
  object->persistent_ = true;
}

void Scene::LoadScene(std::string_view resourcePath) {
  SceneTemplates& templates = Templates();
  // Loaded before anything is destroyed, so an error raised here leaves the present objects in
  // place.
  const Template& t = templates.Load(resourcePath);
  // Collected first, because DestroyImmediate erases from roots_ during the walk. A root that
  // another's OnDestroy already removed stays in the graveyard until the frame ends, so its
  // pointer can still be tested and is skipped as no longer alive.
  std::vector<SceneObject*> old;
  for (auto& r : roots_)
    if (!r->persistent_) old.push_back(r.get());
  for (SceneObject* o : old) DestroyImmediate(o);
  std::vector<SceneObject*> built = templates.BuildScene(t, *this);
  // Every root is built before the first one is woken, so no Awake runs while the new scene is
  // only partly there.
  for (SceneObject* o : built) Wake(o);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Scene::Destroy(Object* object) {
  if (!object || !object->alive()) return;
  // Only queued here: the closing callbacks run in EndFrame. An object queued twice is destroyed
  // once, since its second Ref is null by then.
  pendingDestroy_.emplace_back(object);
  if (auto* o = dynamic_cast<SceneObject*>(object)) o->pendingDestroy_ = true;
}

void Scene::DestroyImmediate(Object* object) {
  if (!object || !object->alive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    // Stops a callback from starting a second teardown of its own object, or of a parent that is
    // already being torn down.
    if (o->destroying_) return;
    DestroyTree(o);
    // Only the top object moves to the graveyard; its children and components stay owned by it and
    // are freed along with it.
    if (auto owned = Detach(o)) graveyardObjects_.push_back(std::move(owned));
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponent(c);
    auto& list = c->owner_->components_;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == c) {
        graveyardComponents_.push_back(std::move(list[i]));
        list.erase(list.begin() + static_cast<long>(i));
        break;
      }
  }
}

void Scene::DestroyComponent(Component* c) {
  if (!c->alive()) return;
  ListsChanged();
  NotifyDisable(*c);
  scheduler_.StopAll(c);
  // A component that never had Awake gets no OnDestroy either, for example one on an object that
  // was never active.
  if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  if (onComponentDestroyed) onComponentDestroyed(*c);
  // Comes last, so that OnDisable, OnDestroy and the hook still find the component alive and can
  // reach it through a Ref.
  c->Invalidate();
}

void Scene::DestroyTree(SceneObject* o) {
  o->destroying_ = true;
  ListsChanged();
  // An object's own components go before its children, so a parent's OnDestroy can still reach the
  // living objects below it. The size is read on each pass because a callback may add more.
  for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponent(o->components_[i].get());
  for (size_t i = 0; i < o->children_.size(); ++i) DestroyTree(o->children_[i].get());
  o->activeInHierarchy_ = false;
  o->Invalidate();
}

void Scene::EndFrame() {
  // The index loop also takes in what an OnDestroy queues during the pass, so those objects go in
  // this same frame.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i)
    if (Object* o = pendingDestroy_[i].get()) DestroyImmediate(o);
  pendingDestroy_.clear();
  // Safe point: nothing of the scene is executing now.
  graveyardComponents_.clear();
  graveyardObjects_.clear();
}

// ---------------------------------------------------------------------------------------------
// Queries

void Scene::Visit(const std::function<void(SceneObject&)>& f) const {
  auto g = [&](SceneObject& o) {
    // An object being torn down stays linked in the tree while its callbacks run, so it is
    // filtered out here for all the queries built on Visit.
    if (!o.destroying_) f(o);
  };
  for (size_t i = 0; i < roots_.size(); ++i) VisitAll(*roots_[i], g);
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  Visit([&](SceneObject& o) {
    // Visit cannot stop early, so the test on found keeps the first match while the walk goes on
    // to the end.
    if (!found && o.activeInHierarchy_ && o.tag_ == tag) found = &o;
  });
  return found;
}

std::vector<SceneObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  Visit([&](SceneObject& o) {
    if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
  });
  return out;
}

SceneObject* Scene::FindByName(std::string_view name) const {
  SceneObject* found = nullptr;
  Visit([&](SceneObject& o) {
    if (!found && o.activeInHierarchy_ && o.name_ == name) found = &o;
  });
  return found;
}

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  Visit([&](SceneObject& o) { out.push_back(&o); });
  return out;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Scene::Snapshot() {
  // Changes made during a phase only set the flag. The list being walked is therefore not altered
  // under the loop, and the next phase rebuilds it.
  if (!snapshotStale_) return;
  snapshotStale_ = false;
  lists_.starts.clear();
  lists_.updates.clear();
  lists_.lateUpdates.clear();
  lists_.guis.clear();
  auto take = [this](SceneObject& o) {
    if (o.destroying_ || o.building_ || !o.activeInHierarchy_) return;
    for (const auto& c : o.components_) {
      if (!c->enabled_ || !c->alive()) continue;
      if (!c->started_) lists_.starts.emplace_back(c.get());
      uint8_t has = c->frameCallbacks();
      if (has & Component::kUpdate) lists_.updates.emplace_back(c.get());
      if (has & Component::kLateUpdate) lists_.lateUpdates.emplace_back(c.get());
      if (has & Component::kOnGUI) lists_.guis.emplace_back(c.get());
    }
  };
  for (size_t i = 0; i < roots_.size(); ++i) VisitAll(*roots_[i], take);
}

// A component in a callback list still runs when it is alive (the Ref), enabled and on an
// active object: a callback earlier in the phase may have changed any of them.
bool Scene::StillRuns(const Component* c) { return c && c->enabled_ && c->owner_->activeInHierarchy_; }

void Scene::RunStarts() {
  Snapshot();
  std::vector<Ref<Component>>& starts = lists_.starts;
  for (size_t i = 0; i < starts.size(); ++i) {
    Component* c = starts[i].get();
    if (!StillRuns(c) || c->started_) continue;
    // Set before the call, so a Start that raises an error is reported once and not run again in
    // the next frame.
    c->started_ = true;
    Guard(c, "Start", [&] { c->Start(); });
  }
  // What is left waits for its object or itself to be enabled (which rebuilds the lists).
  std::erase_if(starts, [](const Ref<Component>& r) {
    Component* c = r.get();
    return !c || c->started_;
  });
}

template <typename F>
void Scene::RunStarted(const std::vector<Ref<Component>>& list, const char* callback, F&& call) {
  // The list parameter refers to a member of lists_, so this call brings it up to date before the
  // loop.
  Snapshot();
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    // An object created during Start can already be in the rebuilt update list. The started_ test
    // holds it back until its own Start has run in the next frame.
    if (StillRuns(c) && c->started_) Guard(c, callback, [&] { call(*c); });
  }
}

void Scene::RunUpdates() {
  RunStarted(lists_.updates, "Update", [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdates() {
  RunStarted(lists_.lateUpdates, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void Scene::RunGUI() {
  RunStarted(lists_.guis, "OnGUI", [](Component& c) { c.OnGUI(); });
}

// The GUI pass is separate and the frame loop runs it after this. What an OnGUI passes to Destroy
// therefore waits for the EndFrame of the next Tick.
void Scene::Tick() {
  RunStarts();
  RunUpdates();
  RunRoutines();
  RunLateUpdates();
  EndFrame();
}

void Scene::ReportError(const Component* c, const char* callback, const std::exception& e) {
  std::string where =
      c ? std::string(c->TypeName()) + "." + callback + " on '" + c->ToString() + "'" : std::string(callback);
  // Content errors go to RunFaults and other exceptions to the log, both with the component's
  // type, callback and object. With a null component only the callback name is given.
  if (dynamic_cast<const ContentError*>(&e))
    RunFaults::Content("content error in " + where + ": " + e.what());
  else
    Log::Error("error in " + where + ": " + e.what());
}

// ---------------------------------------------------------------------------------------------
// Free functions on the current scene

SceneObject* Instantiate(std::string_view p, SceneObject* parent) {
  return Scene::Current().Instantiate(p, parent);
}
SceneObject* Instantiate(std::string_view p, Vector3 pos, Quaternion rot, SceneObject* parent) {
  return Scene::Current().Instantiate(p, pos, rot, parent);
}
SceneObject* CreateObject(std::string name, SceneObject* parent) {
  return Scene::Current().CreateObject(std::move(name), parent);
}
void Destroy(Object* object) { Scene::Current().Destroy(object); }
void DestroyImmediate(Object* object) { Scene::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(SceneObject* object) { Scene::Current().DontDestroyOnLoad(object); }
SceneObject* FindWithTag(std::string_view tag) { return Scene::Current().FindWithTag(tag); }
std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) {
  return Scene::Current().FindGameObjectsWithTag(tag);
}

}  // namespace sp
