// The themes of the ten-stage runs: each run's arena, walls and boss look their own, and only
// look: the colliders, controllers, triggers, tags and layers are those of the plain templates,
// so that a stage plays the same whichever theme it wears.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "../support/Files.h"
#include "../support/TempDir.h"
#include "../support/ToolRun.h"
#include "SolverTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkyColor.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "qa/StageSolver.h"

namespace sp {
namespace {

// Writes every authored field of a component as text.
class FieldText : public Fields {
 public:
  // Collects the text of one component, so Signature uses a fresh FieldText for each. Every entry
  // ends in a space, which keeps neighbouring values apart.
  std::ostringstream out;
  void Field(std::string_view n, bool& v) override { out << n << '=' << v << ' '; }
  void Field(std::string_view n, int& v) override { out << n << '=' << v << ' '; }
  // Floats go through Round, so values that agree to four decimals compare equal: 0.12341 and
  // 0.12344 both read 0.1234.
  void Field(std::string_view n, float& v) override { out << n << '=' << Round(v) << ' '; }
  void Field(std::string_view n, std::string& v) override { out << n << '=' << v << ' '; }
  void Field(std::string_view n, Vector2& v) override {
    out << n << '=' << Round(v.x) << ',' << Round(v.y) << ' ';
  }
  void Field(std::string_view n, Vector3& v) override { out << n << '=' << Text(v) << ' '; }
  // Alpha is left out, and the channels are written without Round.
  void Field(std::string_view n, Color& v) override {
    out << n << '=' << v.r << ',' << v.g << ',' << v.b << ' ';
  }
  // A list is written as its length after a hash sign: three floats in a field n read n#3. The
  // signature thus compares how many elements there are, not their values.
  void Field(std::string_view n, std::vector<float>& v) override { out << n << '#' << v.size() << ' '; }
  void Field(std::string_view n, std::vector<std::string>& v) override { out << n << '#' << v.size() << ' '; }
  void Field(std::string_view n, std::vector<Vector3>& v) override { out << n << '#' << v.size() << ' '; }
  // The name stands for the object, because a pointer would differ between two sandboxes even for
  // equal templates. An unset reference reads as a dash.
  void Field(std::string_view n, Ref<SceneObject>& v) override {
    out << n << '=' << (v ? v->name() : "-") << ' ';
  }
  void Field(std::string_view n, std::vector<Ref<SceneObject>>& v) override {
    out << n << '#' << v.size() << ' ';
  }
  void EnumField(std::string_view n, int& v, const std::string_view*, int) override {
    out << n << '=' << v << ' ';
  }
  // The braces keep a field inside a group apart from one of the same name outside it.
  bool BeginGroup(std::string_view n) override {
    out << n << '{';
    return true;
  }
  void EndGroup() override { out << "} "; }
  // Four fixed decimals; snprintf cuts a text that would not fit the buffer instead of writing
  // past it.
  static std::string Round(float v) {
    char t[24];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
  }
  static std::string Text(Vector3 v) { return Round(v.x) + "," + Round(v.y) + "," + Round(v.z); }
};

// The casts also accept derived classes, so a MeshRenderer counts as a Renderer, while Animator is
// matched by its exact type name. Whatever is listed here is free to differ between themes; any
// other component type is compared.
bool IsLook(const Component& c) {
  return dynamic_cast<const MeshFilter*>(&c) || dynamic_cast<const Renderer*>(&c) ||
         dynamic_cast<const SkyColor*>(&c) || std::string_view(c.TypeName()) == "Animator";
}

// Every object of the tree that plays a part (anything but the look), with its placement in the
// world, its tag and layer and every field of those components.
void Signature(SceneObject& o, const std::string& path, std::string& out) {
  std::string parts;
  for (const auto& c : o.components()) {
    if (IsLook(*c)) continue;
    FieldText f;
    c->AuthoredFields(f);
    parts += std::string(c->TypeName()) + "(" + f.out.str() + ") ";
  }
  // An untagged object with nothing but look components adds no line, so a theme may add pure
  // decoration without changing the signature. A tag alone is enough to be listed.
  if (!parts.empty() || o.tag() != "Untagged")
    out += path + " tag=" + o.tag() + " layer=" + Layers::LayerToName(o.layer()) +
           " at=" + FieldText::Text(o.transform().position()) +
           " scale=" + FieldText::Text(o.transform().lossyScale()) + " " + parts + "\n";
  // Children are visited even when their parent added no line. Their names and order enter the
  // text, so renaming or reordering objects that play a part changes the signature.
  for (size_t i = 0; i < o.childCount(); ++i) Signature(*o.child(i), path + "/" + o.child(i)->name(), out);
}

class StageThemes : public test::Solver {
 protected:
  // The root's own name starts every path, so a themed template matches the plain one only if both
  // roots bear the same name. The sandbox lasts just for this call; only the text leaves it.
  std::string SignatureOf(const std::string& path) {
    Sandbox box;
    SceneObject* o = box.scene().Instantiate(path);
    std::string out;
    Signature(*o, o->name(), out);
    return out;
  }
};

TEST_F(StageThemes, ThemeTemplatesPlayExactlyAsThePlainOnes) {
  for (const char* plain : {"Prop/Arena", "Prop/Floor", "Prop/Wall", "Character/Boss"}) {
    const std::string expected = SignatureOf(plain);
    // Guards against an empty comparison: two signatures with nothing in them would also be equal.
    ASSERT_NE(expected.find("Collider"), std::string::npos) << plain;
    // The plain templates are the first theme and carry no number, so the suffixes start at 2.
    for (int theme = 2; theme <= 6; ++theme) {
      const std::string path = plain + std::to_string(theme);
      EXPECT_EQ(SignatureOf(path), expected) << path;
    }
  }
}

TEST_F(StageThemes, EveryRunOfTenWearsItsOwnThemeAndItsOwnBoss) {
  for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n) {
    // Integer division groups the tens: stages 11 and 20 both give 2, stage 21 gives 3 and stage
    // 60 gives 6.
    const std::string theme = n <= 10 ? "" : std::to_string((n - 1) / 10 + 1);
    const std::string text =
        test::ReadAll(Resources::BuiltinFolder() + "/Stage/Stage" + std::to_string(n) + ".json");
    // The closing quote belongs to the search, otherwise the plain Prop/Arena would also be found
    // inside Prop/Arena2.
    EXPECT_NE(text.find("\"Prop/Arena" + theme + "\""), std::string::npos) << "stage " << n;
    // The boss stands still or paces (Character/BossPacing), in its ten's look either way.
    const bool boss = text.find("\"Character/Boss" + theme + "\"") != std::string::npos ||
                      text.find("\"Character/BossPacing" + theme + "\"") != std::string::npos;
    EXPECT_TRUE(boss) << "stage " << n;
  }
}

// The look differs: the boss's body colour, the lawn's, and the sky.
TEST_F(StageThemes, TheThemesLookApart) {
  std::set<std::string> bosses, lawns, skies;
  for (int theme = 1; theme <= 6; ++theme) {
    const std::string suffix = theme == 1 ? "" : std::to_string(theme);
    Sandbox box;
    // The camera has to exist before the templates are instantiated, since the sky colour is read
    // back from its background afterwards.
    SceneObject* camera = box.scene().CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    Camera* view = camera->AddComponent<Camera>();
    SceneObject* boss = box.scene().Instantiate("Character/Boss" + suffix);
    SceneObject* arena = box.scene().Instantiate("Prop/Arena" + suffix);
    auto colour = [](SceneObject& o) {
      const Color c = o.Require<MeshRenderer>().material().color;
      return FieldText::Round(c.r) + FieldText::Round(c.g) + FieldText::Round(c.b);
    };
    bosses.insert(colour(boss->GetComponentInChildren<Animator>()->gameObject().Child("Body")));
    lawns.insert(colour(arena->Child("Floor/Stripe0")));
    const Color sky = view->backgroundColor;
    skies.insert(FieldText::Round(sky.r) + FieldText::Round(sky.g) + FieldText::Round(sky.b));
  }
  // A set keeps equal texts once, so six entries mean that all six themes differ; two alike would
  // leave five.
  EXPECT_EQ(bosses.size(), 6u);
  EXPECT_EQ(lawns.size(), 6u);
  EXPECT_EQ(skies.size(), 6u);
}

// Stage 11 with the plain arena and boss in place of its theme's plays every aim the same.
TEST_F(StageThemes, SwappingTheThemeChangesNoOutcome) {
  std::string text = test::ReadAll(Resources::BuiltinFolder() + "/Stage/Stage11.json");
  // Drops the last character of each quoted path, so "Prop/Arena2" becomes "Prop/Arena". Searching
  // with both quotes makes the inner loop end, because a replaced path no longer matches; at + 1
  // steps over the opening quote.
  for (const char* from : {"Prop/Arena2", "Character/Boss2", "Prop/Wall2"})
    for (size_t at; (at = text.find(std::string("\"") + from + "\"")) != std::string::npos;)
      text.replace(at + 1, std::string(from).size(),
                   std::string(from).substr(0, std::string(from).size() - 1));
  test::TempDir dir;
  test::WriteFile(dir.File("Stage/Plain11.json"), text);
  Resources::SetSearchPath({dir.Path()});
  StageSolver::Options options;
  // 48 aims are 7.5 degrees apart, a coarse turn that keeps two full solves short.
  options.directions = 48;
  const std::vector<StageSolver::Launch> themed = StageSolver::Solve("Stage/Stage11", options);
  const std::vector<StageSolver::Launch> plain = StageSolver::Solve("Stage/Plain11", options);
  ASSERT_EQ(themed.size(), plain.size());
  for (size_t i = 0; i < themed.size(); ++i) {
    EXPECT_EQ(themed[i].outcome, plain[i].outcome) << "aim " << i;
    // Compared exactly, without a tolerance: the same physics must give the same time to the last
    // bit.
    EXPECT_EQ(themed[i].seconds, plain[i].seconds) << "aim " << i;
  }
}

// The sky holds while its object is active and goes back when it stops.
TEST_F(StageThemes, ASkySetsTheMainCamerasBackgroundWhileItIsActive) {
  Sandbox box;
  SceneObject* camera = box.scene().CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  Camera* view = camera->AddComponent<Camera>();
  const Color before = view->backgroundColor;
  SceneObject* sky = box.scene().CreateObject("Sky");
  sky->AddComponent<SkyColor>()->color = Color(0.1f, 0.2f, 0.3f, 1);
  // The colour was assigned after the component joined an active object, so switching the object
  // off and on makes the sky start again with the new colour.
  sky->SetActive(false);
  sky->SetActive(true);
  EXPECT_EQ(view->backgroundColor.b, 0.3f);
  sky->SetActive(false);
  EXPECT_EQ(view->backgroundColor.b, before.b);
  EXPECT_EQ(view->backgroundColor.r, before.r);
}

}  // namespace
}  // namespace sp
