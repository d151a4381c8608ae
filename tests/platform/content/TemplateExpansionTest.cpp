// Templates that include templates: loops and runaway expansions are found from the files, at
// start-up and before a build, never by building; sound inclusions (the same template many times,
// a diamond) are no loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/TempDir.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateExpansion.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

// "B3": a literal before a temporary string trips a false warning of GCC 12, so it is appended.
std::string Numbered(const char* prefix, int i) { return std::string(prefix).append(std::to_string(i)); }

class TemplateExpansionTest : public testing::Test {
 protected:
  void SetUp() override {
    Resources::SetSearchPath({dir.Path()});
    Content::ClearCache();
  }
  void TearDown() override {
    Resources::SetSearchPath({});
    Content::ClearCache();
  }
  // Writes <dir>/T/<name>.json: one object with `copies` instances of each included template.
  void Write(const std::string& name, const std::vector<std::string>& includes, int copies = 1) {
    std::string children;
    for (const auto& inner : includes)
      for (int i = 0; i < copies; ++i)
        children.append(children.empty() ? "" : ", ")
            .append(R"({"template": "T/)")
            .append(inner)
            .append("\"}");
    std::filesystem::create_directories(dir.Path() + "/T");
    std::ofstream(dir.Path() + "/T/" + name + ".json")
        << R"({"object": {"name": ")" << name << R"(", "children": [)" << children << "]}}";
  }
  // The message of the content error that validating every file raises, or "" when none.
  std::string ValidationError() {
    try {
      Content::ValidateAll();
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
  std::string InstantiationError(const std::string& path) {
    Scene scene;
    try {
      scene.Instantiate(path);
    } catch (const ContentError& e) {
      EXPECT_EQ(scene.rootCount(), 0u) << "something was built before the error";
      return e.what();
    }
    return "";
  }

  test::TempDir dir;
};

TEST_F(TemplateExpansionTest, LoopsAreFoundAtStartUpAndBeforeABuildNamingTheFilesInTheLoop) {
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    const char* start;  // the template instantiated
    const char* loop;   // the chain that the error names
  };
  const Case cases[] = {
      {"itself", {{"A", {"A"}}}, "T/A", "T/A.json -> T/A.json"},
      {"through another", {{"A", {"B"}}, {"B", {"A"}}}, "T/A", "T/A.json -> T/B.json -> T/A.json"},
      {"further down", {{"A", {"B"}}, {"B", {"C"}}, {"C", {"B"}}}, "T/A", "T/B.json -> T/C.json -> T/B.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(dir.Path() + "/T");
    Content::ClearCache();
    for (const auto& [name, includes] : c.files) Write(name, includes);
    const std::string atStart = ValidationError();
    EXPECT_NE(atStart.find("include each other in a loop: "), std::string::npos) << atStart;
    EXPECT_NE(atStart.find(c.loop), std::string::npos) << atStart;
    const std::string atBuild = InstantiationError(c.start);
    EXPECT_NE(atBuild.find(std::string(c.start) + ".json: templates include each other in a loop"),
              std::string::npos)
        << atBuild;
    EXPECT_NE(atBuild.find(c.loop), std::string::npos) << atBuild;
  }
}

TEST_F(TemplateExpansionTest, TheSameTemplateManyTimesOrByTwoWaysIsNoLoop) {
  Write("Leaf", {});
  Write("Left", {"Leaf"}, 3);
  Write("Right", {"Leaf"});
  Write("Top", {"Left", "Right", "Leaf"});
  EXPECT_EQ(ValidationError(), "");
  // Top, Left with its three leaves, Right with its leaf, and one more leaf.
  EXPECT_EQ(TemplateExpansion::CountObjects(Content::LoadTemplate("T/Top")), 1 + 4 + 2 + 1);
  Scene scene;
  SceneObject* top = scene.Instantiate("T/Top");
  int made = 0;
  scene.Visit([&](SceneObject&) { ++made; });
  EXPECT_EQ(made, 8);
  EXPECT_EQ(top->childCount(), 3u);
}

TEST_F(TemplateExpansionTest, ARunawayExpansionFailsOnTheFirstFileThatMakesTooMany) {
  // Each includes the next eight times: nine files, over 8^8 objects from "T/B0". Counted from the
  // bottom: "T/B3" makes 37,449, "T/B2" 299,593, the first past the limit.
  for (int i = 8; i >= 0; --i) {
    if (i == 8)
      Write("B8", {});
    else
      Write(Numbered("B", i), {Numbered("B", i + 1)}, 8);
  }
  EXPECT_LT(TemplateExpansion::CountObjects(Content::LoadTemplate("T/B3")), TemplateExpansion::kMaxObjects);
  const std::string atStart = ValidationError();
  EXPECT_NE(atStart.find("T/B2.json: one instantiation would make more than 100000 objects"),
            std::string::npos)
      << atStart;
  const std::string atBuild = InstantiationError("T/B0");
  EXPECT_NE(atBuild.find("T/B2.json: one instantiation would make more than 100000 objects"),
            std::string::npos)
      << atBuild;
}

TEST_F(TemplateExpansionTest, NestingPastTheLimitIsFoundAtStartUp) {
  const int deepest = TemplateExpansion::kMaxNesting + 1;
  for (int i = 0; i <= deepest; ++i)
    Write(Numbered("N", i), i == deepest ? std::vector<std::string>{} : std::vector{Numbered("N", i + 1)});
  const std::string atStart = ValidationError();
  EXPECT_NE(atStart.find("templates nest too deeply"), std::string::npos) << atStart;
  // One level less is fine.
  EXPECT_EQ(InstantiationError("T/N1"), "");
}

}  // namespace
}  // namespace sp
