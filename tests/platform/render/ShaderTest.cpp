/*
 * Checks how a JSON description becomes a Shader, both from text given to Parse and by resource
 * path through Load and TryLoad. Parse and Load report a fault by throwing ContentError, while
 * TryLoad returns null and fills in a message. Loaded shaders are shared, so a path gives the same
 * object each time.
 */
#include <gtest/gtest.h>

#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/render/Shader.h"

namespace sp {
namespace {

TEST(Shader, ParsesItsDescription) {
  Shader s = Shader::Parse(R"({"source": "Shader/Source/Lit", "defines": ["DISSOLVE"], "queue": "Transparent",
      "blend": "Additive", "cull": "Off", "depthWrite": false, "castShadows": false,
      "properties": {"duration": 2.5, "edgeColor": [1, 0.5, 0]}})",
                           "Shader/Test", "Shader/Test.json");
  EXPECT_EQ(s.sourcePath(), "Shader/Source/Lit");
  EXPECT_EQ(s.defines(), std::vector<std::string>{"DISSOLVE"});
  EXPECT_EQ(s.queue(), Shader::Queue::Transparent);
  EXPECT_EQ(s.blend(), Shader::Blend::Additive);
  EXPECT_EQ(s.cull(), Shader::Cull::Off);
  EXPECT_FALSE(s.depthWrite());
  EXPECT_FALSE(s.castShadows());
  EXPECT_FLOAT_EQ(s.FloatProperty("duration", 0), 2.5f);
  // The second argument is what comes back when the property is absent.
  EXPECT_FLOAT_EQ(s.FloatProperty("missing", 7), 7);
  ASSERT_EQ(s.properties().size(), 2u);
  // Index 1 is edgeColor, whose array of three numbers gives three components.
  EXPECT_EQ(s.properties()[1].components, 3);
}

TEST(Shader, BrokenDescriptionsNameTheFileAndTheFault) {
  struct Case {
    const char* label;
    const char* json;
    const char* cue;
  };
  // Each cue is only a part of the message. 1e999 is valid JSON grammar but too large for a
  // double, so it is reported like a syntax error.
  const Case cases[] = {
      {"not JSON", "{ source: x", "malformed JSON"},
      {"number out of range", R"({"source": "S", "queue": 1e999})", "malformed JSON"},
      {"no source", R"({"queue": "Opaque"})", "'source' is missing"},
      {"unknown key", R"({"source": "S", "colour": 1})", "unknown key 'colour'"},
      {"unknown blend", R"({"source": "S", "blend": "Multiply"})",
       "'Multiply' is not a blend (Off, Alpha, Additive)"},
      {"wrong type", R"({"source": "S", "depthWrite": "yes"})", "'depthWrite' must be true or false"},
      {"bad property", R"({"source": "S", "properties": {"edge": [1, 2]}})", "property 'edge'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      Shader::Parse(c.json, "Shader/Bad", "Shader/Bad.json");
      // Without this a description that is wrongly accepted would pass the test.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with the file name.
      EXPECT_EQ(what.rfind("Shader/Bad.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.cue), std::string::npos) << what;
    }
  }
}

TEST(Shader, LoadsByResourcePathOnceAndReportsMissingOnes) {
  // The search path is static state, so folders set earlier are dropped first.
  Resources::SetSearchPath({});
  const Shader& a = Shader::Load("Shader/Dissolve");
  // Compares addresses: an equal copy would not do.
  EXPECT_EQ(&a, &Shader::Load("Shader/Dissolve")) << "kept for the process";
  EXPECT_NE(a.source().find("DISSOLVE"), std::string::npos);
  EXPECT_NE(a.id(), Shader::Load("Shader/Lit").id());
  std::string error;
  EXPECT_EQ(Shader::TryLoad("Shader/NoSuchShader", &error), nullptr);
  EXPECT_NE(error.find("Shader/NoSuchShader"), std::string::npos) << error;
  EXPECT_THROW(Shader::Load("../Shader/Lit"), ContentError);
}

}  // namespace
}  // namespace sp
