#pragma once
// A shader resource: "Shader/Lit" names assets/Shader/Lit.json, which says which GLSL source to
// compile, with which switches, how the result blends, and the values of its own properties:
//
//   { "source": "Shader/Source/Lit",        // assets/Shader/Source/Lit.glsl
//     "kind": "Mesh",                       // Mesh | Particle | Screen | Line: the vertex layout it takes
//     "defines": ["DISSOLVE"],              // #define lines put before the source
//     "queue": "Opaque",                    // Opaque | Transparent (drawn after, back to front)
//     "blend": "Off",                       // Off | Alpha | Additive
//     "cull": "Back",                       // Back | Off
//     "depthWrite": true,
//     "castShadows": true,
//     "properties": { "duration": 1.5, "edgeColor": [1, 0.6, 0.2, 1] } }   // uniforms u_<name>
//
// The source is one file compiled twice, once with VERTEX and once with FRAGMENT defined.
// Loading reads and checks the files only; compiling is the GL backend's, so headless runs load
// shaders too. Shaders are loaded once and kept for the process.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"

namespace sp {

class Shader {
 public:
  enum class Kind { Mesh, Particle, Screen, Line };
  enum class Queue { Opaque, Transparent };
  enum class Blend { Off, Alpha, Additive };
  enum class Cull { Back, Off };

  struct Property {
    std::string name;  // the uniform is u_<name>
    Vector4 value;
    int components = 1;  // 1 (float), 3 (vec3) or 4 (vec4)
  };

  // The shader at `path` ("Shader/Dissolve"). A missing or broken file raises a ContentError
  // naming the file and what is wrong; a failed load is not cached, so a fixed file loads later.
  static const Shader& Load(std::string_view path);
  // As Load, but null (with the reason in `error`) instead of raising.
  static const Shader* TryLoad(std::string_view path, std::string* error = nullptr);
  // Parses a shader description (tests); `where` names it in errors. Raises ContentError.
  static Shader Parse(std::string_view json, std::string_view path, std::string_view where);

  const std::string& path() const { return path_; }
  // A small number, the same for the life of the process, to sort draws by.
  int id() const { return id_; }
  const std::string& sourcePath() const { return sourcePath_; }
  const std::string& source() const { return source_; }
  const std::vector<std::string>& defines() const { return defines_; }
  Kind kind() const { return kind_; }
  Queue queue() const { return queue_; }
  Blend blend() const { return blend_; }
  Cull cull() const { return cull_; }
  bool depthWrite() const { return depthWrite_; }
  bool castShadows() const { return castShadows_; }
  const std::vector<Property>& properties() const { return properties_; }
  // The value of a property, or `fallback` when the shader has none of that name.
  float FloatProperty(std::string_view name, float fallback) const;

 private:
  std::string path_, sourcePath_, source_;
  std::vector<std::string> defines_;
  Kind kind_ = Kind::Mesh;
  Queue queue_ = Queue::Opaque;
  Blend blend_ = Blend::Off;
  Cull cull_ = Cull::Back;
  bool depthWrite_ = true;
  bool castShadows_ = true;
  std::vector<Property> properties_;
  int id_ = 0;
};

}  // namespace sp

SP_ENUM_NAMES(sp::Shader::Kind, "Mesh", "Particle", "Screen", "Line");
SP_ENUM_NAMES(sp::Shader::Queue, "Opaque", "Transparent");
SP_ENUM_NAMES(sp::Shader::Blend, "Off", "Alpha", "Additive");
SP_ENUM_NAMES(sp::Shader::Cull, "Back", "Off");
