#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

std::vector<std::string> gEvents;

class Recorder : public Component {
  SP_COMPONENT(Recorder)
 public:
  std::string label = "r";
  float speed = 1;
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
SP_REGISTER_COMPONENT(Recorder);

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    Time::Reset();
    Resources::SetSearchPath({SP_TEST_ASSETS});
    Content::ClearCache();
  }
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
  o->SetActive(false);
  scene.Destroy(o);
  Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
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
  EXPECT_THROW(ref->name(), ContentError);

  SceneObject* b = scene.CreateObject("B");
  Ref<SceneObject> bref = b;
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
  EXPECT_THROW(root->Child("Nope"), ContentError);
  EXPECT_EQ(scene.FindWithTag("Gauge"), gage);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  process->SetActive(false);
  EXPECT_EQ(scene.FindWithTag("Gauge"), nullptr);  // only active objects are found by tag
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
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
  EXPECT_TRUE(child->transform().position() == Vector3(12, 0, 0));
  EXPECT_TRUE(child->transform().lossyScale() == Vector3(2, 2, 2));
  child->transform().SetPosition({10, 0, 0});
  EXPECT_TRUE(child->transform().localPosition() == Vector3(0, 0, 0));
  child->SetParent(nullptr);
  EXPECT_TRUE(child->transform().position() == Vector3(10, 0, 0));
  EXPECT_TRUE(child->transform().localScale() == Vector3(2, 2, 2));
}

TEST_F(SceneTest, TemplatesInstantiateWithAuthoredFields) {
  SceneObject* o = scene.Instantiate("Test/Sample");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag(), "Stage");
  auto* r = o->Find("Child")->GetComponent<Recorder>();
  ASSERT_NE(r, nullptr);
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
  for (const char* bad : {"../x", "/etc/passwd", "Stage/../../x", "a\\b", "C:/x", "", "a//b"})
    EXPECT_THROW(Resources::CheckPath(bad), ContentError) << bad;
  EXPECT_NO_THROW(Resources::CheckPath("Stage/Stage3"));
}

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
  Log::Capture cap;
  Frame();
  Frame();
  EXPECT_EQ(f->updates, 2);
  ASSERT_EQ(cap.Lines().size(), 2u);
  EXPECT_EQ(cap.Lines()[0], "content error in Faulty.Update on 'F': 'F' has no child 'Missing'");
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

class FindsChildOnAwake : public Component {
  SP_COMPONENT(FindsChildOnAwake)
 public:
  bool found = false;
  void Awake() override { found = gameObject().GetComponentInChildren<Recorder>() != nullptr; }
};
SP_REGISTER_COMPONENT(FindsChildOnAwake);

TEST_F(SceneTest, AwakeSeesItsChildrenActive) {
  SceneObject* root = scene.CreateQuiet("Root", nullptr);
  auto* finder = root->AddComponent<FindsChildOnAwake>();
  SceneObject* child = scene.CreateQuiet("Child", root);
  child->AddComponent<Recorder>();
  scene.Wake(root);
  EXPECT_TRUE(finder->found);
}

}  // namespace
}  // namespace sp
