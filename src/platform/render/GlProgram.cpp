/*
 * Builds one GL program from a shader resource whose single source text holds both stages. Build
 * compiles that text twice, each time behind a prefix that defines the stage, links the results,
 * then looks up the uniform locations and stores the values that stay constant for the program's
 * life.
 */
#include "platform/render/GlProgram.h"

#include <GLES3/gl3.h>

#include "platform/render/Shader.h"

namespace sp {

namespace {

// The order must match the Uniform enum, since Build fills locations_[i] from entry i.
const char* const kUniformNames[GlProgram::kUniformCount] = {
    "u_ViewProjection", "u_CameraPosition", "u_CameraRight",  "u_CameraUp",   "u_LightDirection",
    "u_LightColor",     "u_Ambient",        "u_ShadowMatrix", "u_ShadowMap",  "u_ShadowStrength",
    "u_ShadowsOn",      "u_Time",           "u_Texture",      "u_ScreenSize", "u_AlphaTexture"};

GLuint Compile(GLenum stage, const std::string& text, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    error += std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The version line must come first in GLSL ES, and the closing #line makes the GL's messages count
// from the shader's own text.
std::string Prefix(const Shader& shader, const char* stage) {
  std::string p = "#version 300 es\n#define ";
  p += stage;
  p += "\n";
  for (const std::string& d : shader.defines()) p += "#define " + d + "\n";
  p += "precision highp float;\nprecision highp int;\n#line 1\n";
  return p;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const Shader& shader, std::string& error) {
  error.clear();
  // Both stages are compiled before either result is checked, so one failed build reports the
  // messages of both.
  GLuint vs = Compile(GL_VERTEX_SHADER, Prefix(shader, "VERTEX") + shader.source(), error);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, Prefix(shader, "FRAGMENT") + shader.source(), error);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // The attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  for (int i = 0; i < kUniformCount; ++i) locations_[i] = glGetUniformLocation(p, kUniformNames[i]);
  // glUniform calls act on the program in use, and their values stay in it. The program remains
  // bound when Build returns.
  glUseProgram(p);
  if (locations_[kTexture] >= 0) glUniform1i(locations_[kTexture], 0);
  if (locations_[kShadowMap] >= 0) glUniform1i(locations_[kShadowMap], 1);
  for (const Shader::Property& prop : shader.properties()) {
    GLint loc = glGetUniformLocation(p, ("u_" + prop.name).c_str());
    if (loc < 0) continue;  // declared but unused by this source: harmless
    const Vector4& v = prop.value;
    if (prop.components == 1)
      glUniform1f(loc, v.x);
    else if (prop.components == 3)
      glUniform3f(loc, v.x, v.y, v.z);
    else
      glUniform4f(loc, v.x, v.y, v.z, v.w);
  }
  return true;
}

}  // namespace sp
