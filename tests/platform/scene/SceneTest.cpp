/*
 * Drives a Scene frame by frame and checks which callbacks components get and in what order, and
 * how objects are found, placed, built from content and destroyed. Recorder writes each of its
 * callbacks to the shared gEvents list, which a test clears before the part it wants to compare.
 * The content tests feed broken text and paths to the loaders and expect a ContentError that names
 * the place. The last tests cover a callback that throws and a tree that is woken only when it is
 * complete.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/RunFaults.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

// Kept outside the scene so that events written while a scene is being destroyed can still be read
// afterwards.
std::vector<std::string> gEvents;

// Reads its label at the moment of each callback, so a label set after AddComponent shows only in
// later events. Awake and OnEnable of an active object have by then been written with the default
// "r".
class Recorder : public Component {
  SP_COMPONENT(Recorder)
 public:
  std::string label = "r";
  float speed = 1;
  // Ties the JSON keys to the members. The template test reads both fields through it, and the
  // error table relies on "speed" being a number and "speedy" not being a field.
  void AuthoredFields(Fields& f) override {
    f.Field("label", label);
    f.Field("speed", speed);
  }
  void Awake() override { gEvents.push_back(label + ".Awake"); }
  void OnEnable() override { gEvents.push_back(label + ".OnEnable"); }
  void Start() override { gEvents.push_back(label + ".Start"); }
  void Update() override { gEvents.push_back(label + ".Update"); }
  void LateUpdate() override { gEvents.push_back(label + ".LateUpdate"); }
  void OnDisable() override { gEvents.push_back(label + ".OnDisable"); }
  void OnDestroy() override { gEvents.push_back(label + ".OnDestroy"); }
};
// Makes the type known to content by its name. Without it the "type": "Recorder" entries would be
// reported as an unknown component.
SP_REGISTER_COMPONENT(Recorder);

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    Time::Reset();
    // The test assets are searched from here on, and the cache is emptied so that no content
    // parsed earlier is used in their place.
    Resources::SetSearchPath({SP_TEST_ASSETS});
    Content::ClearCache();
  }
  // The clock moves before the tick, so that the components see this frame's time.
  void Frame() {
    Time::BeginFrame(1.0f / 30);
    scene.Tick();
  }
  Scene scene;
};

TEST_F(SceneTest, LifecycleRunsInItsWrittenOrder) {
  SceneObject* o = scene.CreateObject("A");
  auto* r = o->AddComponent<Recorder>();
  r->label = "a";  // Awake already ran with the default label
  Frame();
  Frame();
  // Switched off before it is destroyed: the third frame brings no Update, and the destruction
  // does not call OnDisable a second time.
  o->SetActive(false);
  scene.Destroy(o);
  Frame();
  // Start comes once, ahead of the first Update, and is not repeated in the second frame.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

// Unloading a scene and quitting tear objects down alike: an enabled component of an active
// object gets OnDisable and then OnDestroy, a disabled one only OnDestroy, one that never woke
// (its object was never active) neither. A kept object outlives the unload and goes at the quit.
TEST(SceneTeardown, UnloadingAndQuittingDisableBeforeTheyDestroy) {
  Resources::SetSearchPath({SP_TEST_ASSETS});
  Content::ClearCache();
  struct Case {
    const char* label;
    bool quit;
    std::vector<std::string> events;
  } cases[] = {
      {"unload", false, {"on.OnDisable", "on.OnDestroy", "off.OnDestroy"}},
      {"quit", true, {"on.OnDisable", "on.OnDestroy", "off.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}},
  };
  for (const Case& c : cases) {
    // Held by pointer so that the quit case can destroy the scene before the events are compared.
    auto scene = std::make_unique<Scene>();
    auto add = [&](const char* label) {
      SceneObject* o = scene->CreateObject(label);
      o->AddComponent<Recorder>()->label = label;
      return o;
    };
    add("on");
    add("off")->GetComponent<Recorder>()->SetEnabled(false);
    SceneObject* asleep = scene->CreateObject("asleep");
    // Must come before AddComponent: on an active object the Recorder would wake at once and later
    // get its OnDestroy.
    asleep->SetActive(false);
    asleep->AddComponent<Recorder>()->label = "asleep";
    scene->DontDestroyOnLoad(add("kept"));
    Time::BeginFrame(1.0f / 30);
    scene->Tick();
    // Drops the events of waking and of the first frame, and also those the previous case wrote
    // when its scene went out of scope, such as the kept object's.
    gEvents.clear();
    if (c.quit)
      scene.reset();
    else
      scene->LoadScene("Test/Sample");
    // Loading the next scene may wake Recorders of its own, so only the teardown events are
    // compared.
    std::vector<std::string> mine;
    for (const std::string& e : gEvents)
      if (e.find(".OnDisable") != std::string::npos || e.find(".OnDestroy") != std::string::npos)
        mine.push_back(e);
    EXPECT_EQ(mine, c.events) << c.label;
  }
}

TEST_F(SceneTest, DestroyedObjectsTestFalseAtOnceAndAreGoneAtFrameEnd) {
  SceneObject* o = scene.CreateObject("A");
  Ref<SceneObject> ref = o;
  Ref<Recorder> comp = o->AddComponent<Recorder>();
  scene.Destroy(o);
  EXPECT_TRUE(ref);  // deferred: still there during the frame
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  // A dead Ref throws when it is used, so a stale reference gives an error and not a read of freed
  // memory.
  EXPECT_THROW(ref->name(), ContentError);

  SceneObject* b = scene.CreateObject("B");
  Ref<SceneObject> bref = b;
  // Takes effect within the call: the Ref is empty and the name no longer found without a frame in
  // between.
  scene.DestroyImmediate(b);
  EXPECT_FALSE(bref);
  EXPECT_EQ(scene.FindByName("B"), nullptr);
}

TEST_F(SceneTest, FindByPathTagAndComponentsInChildren) {
  SceneObject* root = scene.CreateObject("Basis");
  SceneObject* process = scene.CreateObject("Process", root);
  SceneObject* gage = scene.CreateObject("Gage", process);
  gage->SetTag("Gauge");
  gage->AddComponent<Recorder>();
  EXPECT_EQ(root->Find("Process/Gage"), gage);
  EXPECT_EQ(root->Find("Process/Nope"), nullptr);
  // Find returns null for a missing path, while Child treats a missing name as a content error.
  EXPECT_THROW(root->Child("Nope"), ContentError);
  EXPECT_EQ(scene.FindWithTag("Gauge"), gage);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  // Gage itself is not switched off; it counts as inactive because its parent is.
  process->SetActive(false);
  EXPECT_EQ(scene.FindWithTag("Gauge"), nullptr);  // only active objects are found by tag
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  // The argument includes inactive objects in the search.
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(root->Find("Process/Gage"), gage);  // paths find inactive objects too
}

TEST_F(SceneTest, WorldPlacementFollowsParents) {
  SceneObject* parent = scene.CreateObject("P");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent->transform().SetLocalScale({2, 2, 2});
  SceneObject* child = scene.CreateObject("C", parent);
  child->transform().SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and
  // moves by 10 to (12, 0, 0).
  EXPECT_TRUE(child->transform().position() == Vector3(12, 0, 0));
  EXPECT_TRUE(child->transform().lossyScale() == Vector3(2, 2, 2));
  // This is the parent's own origin, so the local position has to come out as zero.
  child->transform().SetPosition({10, 0, 0});
  EXPECT_TRUE(child->transform().localPosition() == Vector3(0, 0, 0));
  // By default the object keeps its world placement when it changes parent, so the inherited scale
  // of 2 becomes its own.
  child->SetParent(nullptr);
  EXPECT_TRUE(child->transform().position() == Vector3(10, 0, 0));
  EXPECT_TRUE(child->transform().localScale() == Vector3(2, 2, 2));
}

// World values are kept between reads; every change above an object must still reach it.
TEST_F(SceneTest, WorldPlacementIsComposedAgainWhenAnythingAboveChanges) {
  SceneObject* top = scene.CreateObject("Top");
  SceneObject* middle = scene.CreateObject("Middle", top);
  SceneObject* leaf = scene.CreateObject("Leaf", middle);
  SceneObject* other = scene.CreateObject("Other");
  other->transform().SetLocalPosition({0, 5, 0});
  leaf->transform().SetLocalPosition({0, 0, 1});
  // Composed rotations leave small rounding errors, so an exact comparison could fail.
  auto near = [](Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-5f; };
  // This first read makes the leaf work out its world values; each check below would fail if they
  // were kept after a change.
  EXPECT_TRUE(near(leaf->transform().position(), {0, 0, 1}));

  top->transform().SetLocalPosition({3, 0, 0});
  EXPECT_TRUE(near(leaf->transform().position(), {3, 0, 1}));
  top->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  // The leaf's offset (0, 0, 1) turns to (1, 0, 0) and is added to the top's (3, 0, 0).
  EXPECT_TRUE(near(leaf->transform().position(), {4, 0, 0}));
  EXPECT_TRUE(near(leaf->transform().forward(), {1, 0, 0}));
  middle->transform().SetLocalScale({1, 1, 3});
  // The middle's scale stretches the offset to 3 before the top turns it, so 3 + 3 = 6.
  EXPECT_TRUE(near(leaf->transform().position(), {6, 0, 0}));
  top->transform().SetPosition({0, 0, 0});
  EXPECT_TRUE(near(leaf->transform().position(), {3, 0, 0}));

  middle->SetParent(other, false);  // local values kept, so the world ones move
  // The new parent has no rotation, so the stretched offset points along z again, on top of the
  // parent's height of 5.
  EXPECT_TRUE(near(leaf->transform().position(), {0, 5, 3}));
  EXPECT_TRUE(near(leaf->transform().forward(), {0, 0, 1}));
  other->transform().SetLocalPosition({0, 0, 0});
  // The point is (0, 1, 1) as seen from the middle object, whose z scale of 3 makes it (0, 1, 3).
  EXPECT_TRUE(near(leaf->transform().TransformPoint({0, 1, 0}), {0, 1, 3}));
}

// The lists of components a phase calls are kept between frames; every kind of change to the
// scene must still show in the next frame's calls.
TEST_F(SceneTest, EachFrameCallsWhatTheSceneHoldsNow) {
  SceneObject* a = scene.CreateObject("A");
  SceneObject* b = scene.CreateObject("B");
  auto* ra = a->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  ra->label = "a";
  rb->label = "b";
  // Runs one frame and returns the labels of the components updated, in call order: "ab" means a
  // before b. The dot in ".Update" keeps the LateUpdate events out.
  auto updates = [&] {
    gEvents.clear();
    Frame();
    std::string out;
    for (const std::string& e : gEvents)
      if (e.ends_with(".Update")) out += e.substr(0, e.find('.'));
    return out;
  };
  EXPECT_EQ(updates(), "ab");
  // Nothing has changed since the last frame, so the kept lists must give the same calls again.
  EXPECT_EQ(updates(), "ab");

  rb->SetEnabled(false);
  EXPECT_EQ(updates(), "a");
  rb->SetEnabled(true);
  EXPECT_EQ(updates(), "ab");

  // Sibling order decides the call order between objects.
  b->SetAsFirstSibling();
  EXPECT_EQ(updates(), "ba");
  b->SetAsLastSibling();
  EXPECT_EQ(updates(), "ab");

  auto* rc = a->AddComponent<Recorder>();  // a second one on a live object
  rc->label = "c";
  gEvents.clear();
  Frame();
  // The new component starts before anything is updated. Each phase then runs through the whole
  // scene before the next begins, and within an object components go in the order they were added.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"c.Start", "a.Update", "c.Update", "b.Update", "a.LateUpdate",
                                               "c.LateUpdate", "b.LateUpdate"}));

  a->SetActive(false);
  EXPECT_EQ(updates(), "b");
  b->SetParent(a);  // under an inactive object
  EXPECT_EQ(updates(), "");
  a->SetActive(true);
  // An object's own components come before those of its children, so c is called ahead of b.
  EXPECT_EQ(updates(), "acb");

  // Removes only the component; its object and the other Recorder on it stay.
  scene.DestroyImmediate(rc);
  EXPECT_EQ(updates(), "ab");
  scene.DestroyImmediate(b);
  EXPECT_EQ(updates(), "a");
}

TEST_F(SceneTest, TemplatesInstantiateWithAuthoredFields) {
  SceneObject* o = scene.Instantiate("Test/Sample");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag(), "Stage");
  auto* r = o->Find("Child")->GetComponent<Recorder>();
  ASSERT_NE(r, nullptr);
  // The label and the speed both differ from Recorder's defaults, so they can only have come from
  // the template.
  EXPECT_EQ(r->label, "child");
  EXPECT_FLOAT_EQ(r->speed, 2.5f);
  EXPECT_TRUE(o->Find("Child")->transform().position() == Vector3(1, 2, 3));
}

TEST(ContentErrors, NameTheFileAndThePlace) {
  struct Case {
    const char* label;
    const char* text;
    const char* expected;
  };
  // 5000 objects, one inside the other, with every bracket closed: only the depth is wrong. The
  // parser has to refuse it with an error and not run out of stack. The string is declared before
  // the table because the table keeps a pointer into it.
  std::string deep = R"({"object": )";
  for (int i = 0; i < 5000; ++i) deep += R"({"children": [)";
  deep += "{}";
  for (int i = 0; i < 5000; ++i) deep += "]}";
  deep += "}";
  const Case cases[] = {
      {"malformed", "{\"object\": {", "malformed JSON"},
      {"nested past the stack", deep.c_str(), "objects nest too deeply"},
      {"number out of range", R"({"object": {"position": [1e999, 0, 0]}})", "malformed JSON"},
      {"unknown component", R"({"object": {"components": [{"type": "Nope"}]}})",
       "/object/components/0: unknown component 'Nope'"},
      {"unknown field", R"({"object": {"components": [{"type": "Recorder", "speedy": 1}]}})",
       "unknown field 'speedy' of Recorder"},
      {"wrong type", R"({"object": {"components": [{"type": "Recorder", "speed": "fast"}]}})",
       "field 'speed' of Recorder must be a number"},
      {"unknown key", R"({"object": {"nmae": "x"}})", "unknown key 'nmae'"},
      {"bad layer", R"({"object": {"layer": "Nope"}})", "unknown layer 'Nope'"},
      {"escaping template path", R"({"object": {"template": "../secret"}})", "leaves its folder"},
  };
  for (const auto& c : cases) {
    try {
      Content::ParseText(c.text, "Test/Bad.json");
      ADD_FAILURE() << c.label << ": no error";
    } catch (const ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Test/Bad.json"), std::string::npos) << c.label << ": " << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << c.label << ": " << what;
    }
  }
}

TEST(ResourcePaths, NeverLeaveTheirFolder) {
  // Besides paths that climb out, also in the middle, this covers absolute paths, backslashes,
  // drive letters, the empty path and empty segments.
  for (const char* bad : {"../x", "/etc/passwd", "Stage/../../x", "a\\b", "C:/x", "", "a//b"})
    EXPECT_THROW(Resources::CheckPath(bad), ContentError) << bad;
  EXPECT_NO_THROW(Resources::CheckPath("Stage/Stage3"));
}

// Counts the call before it throws, so the count shows that Update was reached even though it
// never finishes.
class Faulty : public Component {
  SP_COMPONENT(Faulty)
 public:
  int updates = 0;
  void Update() override {
    ++updates;
    gameObject().Child("Missing");
  }
};

TEST_F(SceneTest, ContentErrorInACallbackIsLoggedAndContained) {
  SceneObject* o = scene.CreateObject("F");
  auto* f = o->AddComponent<Faulty>();
  // Has to exist before the frames run, or their log lines would not be collected.
  Log::Capture cap;
  Frame();
  Frame();
  // The component is called again in the second frame: an error ends that one call, not the
  // component's updates.
  EXPECT_EQ(f->updates, 2);
  // Written once however often it happens (a callback that fails every frame), counted each time.
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0], "content error in Faulty.Update on 'F': 'F' has no child 'Missing'");
  EXPECT_EQ(RunFaults::ContentCount(), 2);
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

// Looks for the child in Awake and keeps the answer. The search skips inactive objects, so it
// succeeds only if the child is already active when the parent's Awake runs.
class FindsChildOnAwake : public Component {
  SP_COMPONENT(FindsChildOnAwake)
 public:
  bool found = false;
  void Awake() override { found = gameObject().GetComponentInChildren<Recorder>() != nullptr; }
};
SP_REGISTER_COMPONENT(FindsChildOnAwake);

TEST_F(SceneTest, AwakeSeesItsChildrenActive) {
  // CreateQuiet holds the callbacks back until Wake, which allows the tree to be built first. With
  // CreateObject, Awake would run inside AddComponent, before there is a child.
  SceneObject* root = scene.CreateQuiet("Root", nullptr);
  auto* finder = root->AddComponent<FindsChildOnAwake>();
  SceneObject* child = scene.CreateQuiet("Child", root);
  child->AddComponent<Recorder>();
  scene.Wake(root);
  EXPECT_TRUE(finder->found);
}

}  // namespace
}  // namespace sp
