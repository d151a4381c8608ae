/*
 * Reads shader descriptions from JSON and keeps one Shader per path in a process-wide cache. Load
 * looks in the cache, then has Parse turn the text into a Shader, reads the GLSL source that it
 * names, and stores the result. Parse touches neither the cache nor the source file, so its result
 * has id 0 and an empty source. Errors travel as ContentError, which TryLoad turns into null and a
 * message.
 */
#include "platform/render/Shader.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/content/Resources.h"
#include "platform/content/SettingsFile.h"
#include "platform/core/ContentError.h"

namespace sp {

namespace {

using Json = SettingsFile::Json;

// The position of the text in EnumNames becomes the enum value, so the names must stand in the
// order of the enumerators: "Additive" is at index 2, which is Blend::Additive. The list for the
// error message grows during the search and is complete only when nothing matched.
template <typename E>
E ReadEnum(const Json& j, std::string_view key, const SettingsFile& file) {
  if (!j.is_string()) file.Fail("", "'" + std::string(key) + "' must be a text");
  std::string s = j.get<std::string>();
  std::string all;
  for (int i = 0; i < EnumNames<E>::count; ++i) {
    if (EnumNames<E>::value[i] == s) return static_cast<E>(i);
    all += (i ? ", " : "") + std::string(EnumNames<E>::value[i]);
  }
  file.Fail("", "'" + s + "' is not a " + std::string(key) + " (" + all + ")");
}

bool ReadBool(const Json& j, std::string_view key, const SettingsFile& file) {
  if (!j.is_boolean()) file.Fail("", "'" + std::string(key) + "' must be true or false");
  return j.get<bool>();
}

struct Cache {
  std::mutex lock;
  // std::less<> lets find take a string_view without building a string. Entries are not removed,
  // so the references Load gives out stay valid.
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
  int nextId = 1;
};
Cache& TheCache() {
  static Cache c;
  return c;
}

}  // namespace

Shader Shader::Parse(std::string_view text, std::string_view path, std::string_view where) {
  const SettingsFile file(text, std::string(where), "a shader file");
  Shader s;
  s.path_ = std::string(path);
  const std::initializer_list<std::string_view> keys = {
      "source", "kind", "queue", "blend", "cull", "depthWrite", "castShadows", "defines", "properties"};
  file.Keys(file.root(), "", keys, [&](const std::string& key, const Json& v) {
    if (key == "source") {
      if (!v.is_string()) file.Fail("", "'source' must be a resource path");
      s.sourcePath_ = v.get<std::string>();
    } else if (key == "kind") {
      s.kind_ = ReadEnum<Kind>(v, key, file);
    } else if (key == "queue") {
      s.queue_ = ReadEnum<Queue>(v, key, file);
    } else if (key == "blend") {
      s.blend_ = ReadEnum<Blend>(v, key, file);
    } else if (key == "cull") {
      s.cull_ = ReadEnum<Cull>(v, key, file);
    } else if (key == "depthWrite") {
      s.depthWrite_ = ReadBool(v, key, file);
    } else if (key == "castShadows") {
      s.castShadows_ = ReadBool(v, key, file);
    } else if (key == "defines") {
      if (!v.is_array()) file.Fail("", "'defines' must be a list of names");
      for (const Json& d : v) {
        if (!d.is_string() || d.get<std::string>().empty())
          file.Fail("", "'defines' must be a list of names");
        s.defines_.push_back(d.get<std::string>());
      }
    } else if (key == "properties") {
      if (!v.is_object()) file.Fail("", "'properties' must be an object of numbers and colours");
      for (auto p = v.begin(); p != v.end(); ++p) {
        Property prop;
        prop.name = p.key();
        const Json& pv = p.value();
        if (pv.is_number()) {
          // A plain number fills x only and leaves components at 1.
          prop.value.x = pv.get<float>();
        } else if (pv.is_array() && (pv.size() == 3 || pv.size() == 4)) {
          // Alpha starts at 1: [1, 0.6, 0.2] is stored as (1, 0.6, 0.2, 1) with components 3.
          float c[4] = {0, 0, 0, 1};
          for (size_t i = 0; i < pv.size(); ++i) {
            if (!pv[i].is_number()) file.Fail("", "property '" + prop.name + "' must hold numbers");
            c[i] = pv[i].get<float>();
          }
          prop.value = {c[0], c[1], c[2], c[3]};
          prop.components = static_cast<int>(pv.size());
        } else {
          file.Fail("", "property '" + prop.name + "' must be a number or a list of 3 or 4 numbers");
        }
        s.properties_.push_back(std::move(prop));
      }
    }
  });
  if (s.sourcePath_.empty()) file.Fail("", "'source' is missing");
  return s;
}

const Shader* Shader::TryLoad(std::string_view path, std::string* error) {
  try {
    return &Load(path);
  } catch (const ContentError& e) {
    // On success the caller's text is left as it was.
    if (error) *error = e.what();
    return nullptr;
  }
}

const Shader& Shader::Load(std::string_view path) {
  Cache& c = TheCache();
  {
    // The lock is not held while files are read, so two threads may both miss and load the same
    // path.
    std::lock_guard<std::mutex> guard(c.lock);
    if (auto it = c.shaders.find(path); it != c.shaders.end()) return *it->second;
  }
  Resources::CheckPath(path);
  auto file = Resources::Find(path, ".json");
  if (!file)
    throw ContentError("shader '" + std::string(path) + "' not found (no " + std::string(path) + ".json)");
  std::string where = std::string(path) + ".json";
  auto s = std::make_unique<Shader>(Parse(Resources::ReadText(path, ".json"), path, where));
  Resources::CheckPath(s->sourcePath_);
  if (!Resources::Find(s->sourcePath_, ".glsl"))
    throw ContentError(where + ": its source '" + s->sourcePath_ + "' not found (no " + s->sourcePath_ +
                       ".glsl)");
  s->source_ = Resources::ReadText(s->sourcePath_, ".glsl");

  std::lock_guard<std::mutex> guard(c.lock);
  // If another thread stored this path meanwhile, emplace keeps that entry and this copy is
  // dropped. Only an inserted shader takes an id, so ids run 1, 2, 3 without gaps.
  auto [it, inserted] = c.shaders.emplace(std::string(path), std::move(s));
  if (inserted) it->second->id_ = c.nextId++;
  return *it->second;
}

// For a colour this gives its first component.
float Shader::FloatProperty(std::string_view name, float fallback) const {
  for (const Property& p : properties_)
    if (p.name == name) return p.value.x;
  return fallback;
}

}  // namespace sp
