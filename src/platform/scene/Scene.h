#pragma once
// The scene: it owns every scene object (the roots, and through them their children and
// components), the routine scheduler, and the order of a frame's callbacks. One scene is current
// at a time; game code reaches it through the free functions at the end of this file.
//
// Lifecycle rules:
// - Destroy marks an object and removes it at the end of the frame; DestroyImmediate removes it
//   now. Either way its OnDisable/OnDestroy run, its routines end and every Ref to it tests false
//   at once; its memory is freed at the next safe point (the end of the frame), so a routine or
//   callback that destroys its own object can still return safely.
// - Unloading (LoadScene) and quitting (the scene's end) destroy the objects they remove the
//   same way: each enabled component of an active object gets OnDisable before OnDestroy.
// - Callback lists are snapshots taken when a phase begins: objects created during a phase get
//   their Start and Update in the next frame; objects destroyed during it are skipped.
//
// Index of this room:
//   Scene.*           this class: the objects, the callbacks of a frame, destruction, instantiation
//   SceneObject.*, Transform.*  the nodes of the scene graph and their placement
//   Object.*          the base of what the scene owns, and the weak reference Ref
//   Component.*, ComponentRegistry.*, Fields.h  behaviours, their type names and authored fields
//   FrameLoop.*       the order of one frame and the rooms' hooks into its phases
//   SceneTemplates.h  where the scene's templates come from (the content room installs it)
//   Layers.*          named layers 0 to 31
//   SingleInstance.h  the one slot of a component kept single
//   HideFlags.h       flags of the authoring views

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/routine/Scheduler.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class Scene {
 public:
  // Becomes the current scene until it is destroyed (or another one is made current).
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene& Current();
  static bool HasCurrent();
  void MakeCurrent();

  // A scene that is never drawn (a Sandbox's): work that only shows may be left out in it, where
  // nothing else can depend on it.
  void SetUnseen(bool unseen) { unseen_ = unseen; }
  bool unseen() const { return unseen_; }

  // ---- objects ----
  // A new empty object, active, at the origin, under `parent` (null: a root).
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Instantiates the template at `resourcePath` ("Object/Wall"). With a parent the template's
  // own placement becomes local to it. A missing or broken template raises a ContentError.
  SceneObject* Instantiate(std::string_view resourcePath, SceneObject* parent = nullptr);
  SceneObject* Instantiate(std::string_view resourcePath, Vector3 position, Quaternion rotation,
                           SceneObject* parent = nullptr);
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);
  // Keeps a root object (and what is under it) across LoadScene.
  void DontDestroyOnLoad(SceneObject* object);
  // Replaces every root that is not kept with the roots of the scene file at `resourcePath`.
  void LoadScene(std::string_view resourcePath);

  // ---- queries ----
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t i) const { return roots_[i].get(); }
  // The first active object with this tag, in hierarchy order; null if none.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The first active object of this name anywhere; null if none.
  SceneObject* FindByName(std::string_view name) const;
  // Every loaded object, active or not, in hierarchy order (with its hide flags on it).
  std::vector<SceneObject*> AllObjects() const;
  template <typename T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    Visit([&](SceneObject& o) {
      if (found || !o.activeInHierarchy()) return;
      for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive() && c->enabled()) {
          found = t;
          return;
        }
    });
    return found;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    Visit([&](SceneObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return;
      for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
    });
    return out;
  }
  // Calls `f` for every live object in hierarchy order.
  void Visit(const std::function<void(SceneObject&)>& f) const;

  Scheduler& scheduler() { return scheduler_; }

  // ---- the frame ----
  // Phases, called by the frame loop in this order.
  void RunStarts();  // Start of every component that has not started yet
  void RunUpdates();
  void RunRoutines() { scheduler_.StepAll(); }
  void RunLateUpdates();
  void RunGUI();
  void EndFrame();  // end-of-frame destruction, then freeing of what was destroyed
  // All the game phases of one frame (without physics, input or drawing).
  void Tick();

  // Runs `f` for a callback of `c`, catching and logging the errors it raises, so that no
  // exception escapes a frame.
  template <typename F>
  static void Guard(Component* c, const char* callback, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportError(c, callback, e);
    }
  }
  static void ReportError(const Component* c, const char* callback, const std::exception& e);

  // ---- used by the engine layer ----
  // Template instantiation builds a tree quietly, then wakes it: Awake and OnEnable in order.
  SceneObject* CreateQuiet(std::string name, SceneObject* parent);
  void Wake(SceneObject* root);
  void ActivationChanged(SceneObject& o);
  void ComponentAttached(Component& c);
  void ComponentEnabledChanged(Component& c);
  // Hooks that the other rooms of the engine set (physics reacts to objects going away).
  std::function<void(Component&)> onComponentDestroyed;

 private:
  static constexpr int kTeardownRounds = 4;
  void Reparent(SceneObject* o, SceneObject* parent, bool worldPositionStays);
  std::unique_ptr<SceneObject> Detach(SceneObject* o);
  void DestroyTree(SceneObject* o);
  void DestroyComponent(Component* c);
  void Refresh(SceneObject& o, bool parentActive);
  void MarkActivation(SceneObject& o, bool parentActive, std::vector<Ref<SceneObject>>& changed);
  void NotifyEnable(Component& c);
  void NotifyDisable(Component& c);
  // The callback lists are rebuilt only when something they depend on has changed: the
  // hierarchy or its order, activation, a component added, enabled, disabled or destroyed.
  void Snapshot();
  void ListsChanged() { snapshotStale_ = true; }
  static bool StillRuns(const Component* c);
  template <typename F>
  void RunStarted(const std::vector<Ref<Component>>& list, const char* callback, F&& call);
  template <typename F>
  void VisitAll(SceneObject& o, F& f) const {
    f(o);
    for (size_t i = 0; i < o.children_.size(); ++i) VisitAll(*o.children_[i], f);
  }
  friend class SceneObject;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<Ref<Object>> pendingDestroy_;
  // Enabled components of active objects in hierarchy order: those not yet started, and those
  // with each per-frame callback. Reused between phases so that a frame does not allocate.
  struct CallbackLists {
    std::vector<Ref<Component>> starts, updates, lateUpdates, guis;
  };
  CallbackLists lists_;
  bool snapshotStale_ = true;
  bool unseen_ = false;
  Scheduler scheduler_;
  Scene* previous_ = nullptr;
};

// ---- the current scene, for game code ----
SceneObject* Instantiate(std::string_view resourcePath, SceneObject* parent = nullptr);
SceneObject* Instantiate(std::string_view resourcePath, Vector3 position, Quaternion rotation,
                         SceneObject* parent = nullptr);
SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
void Destroy(Object* object);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(SceneObject* object);
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
template <typename T>
T* FindObjectOfType() {
  return Scene::Current().FindObjectOfType<T>();
}

}  // namespace sp
