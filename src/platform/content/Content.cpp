/*
 * Turns the JSON text of templates and scenes into a tree of nodes, then makes scene objects from
 * that tree. Parsing is strict and comes first: a component's fields are tried on a throwaway
 * component, so a wrong field fails at load and not at build. Parsed files stay in one cache
 * shared by loading, lookup, validation and nested instances. Building counts the objects, makes
 * them parent first while setting references aside as paths, and resolves those paths once the
 * tree stands. Start-up code hands the same functions to the scene module.
 */
#include "platform/content/Content.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/Resources.h"
#include "platform/content/SettingsFile.h"
#include "platform/content/TemplateExpansion.h"
#include "platform/content/TemplateTree.h"
#include "platform/core/ContentError.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTemplates.h"

namespace sp {

using Json = nlohmann::json;

namespace {

// The place of an error deep in a node, in the settings reader's words ("where: place: what").
[[noreturn]] void Fail(const std::string& where, const std::string& place, const std::string& what) {
  throw ContentError(where + ": " + (place.empty() ? "" : place + ": ") + what);
}

// Reads a component's authored fields from its JSON object and refuses what it does not know.
class JsonFieldReader final : public Fields {
 public:
  // A reference field still to be filled. Exactly one of `single` and `list` is set, and it points
  // into the component being read, so that component must stay alive and in place until
  // ResolveRefs has run.
  struct PendingRef {
    Ref<SceneObject>* single = nullptr;
    std::vector<Ref<SceneObject>>* list = nullptr;
    std::vector<std::string> paths;
  };

  // Keeps a pointer to `fields` and makes no copy, so the JSON must outlive the reader.
  JsonFieldReader(const Json& fields, std::string where, std::string place, std::string type)
      : where_(std::move(where)), place_(std::move(place)), type_(std::move(type)) {
    stack_.push_back({&fields, {}});
  }

  // Every key must have been read by a field of the component.
  void CheckAllUsed() {
    // Looks at the top frame, so EndGroup uses it for a group and ParseNode for the whole
    // component. Keys are matched by their address in the JSON object, as noted by Read and
    // BeginGroup. "type" is passed over because it picks the component and is no field of it.
    const Frame& f = stack_.back();
    for (auto it = f.json->begin(); it != f.json->end(); ++it)
      if (it.key() != "type" && std::find(f.used.begin(), f.used.end(), &it.key()) == f.used.end())
        Fail(where_, place_, "unknown field '" + it.key() + "' of " + type_);
  }

  std::vector<PendingRef>& refs() { return refs_; }

  void Field(std::string_view n, bool& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_boolean(), n, "true or false");
      v = j.get<bool>();
    });
  }
  void Field(std::string_view n, int& v) override {
    Read(n, [&](const Json& j) {
      // 3 passes and 3.0 does not: the parser stores a number written with a point as floating.
      Expect(j.is_number_integer(), n, "a whole number");
      v = j.get<int>();
    });
  }
  void Field(std::string_view n, float& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_number(), n, "a number");
      v = j.get<float>();
    });
  }
  void Field(std::string_view n, std::string& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_string(), n, "a text");
      v = j.get<std::string>();
    });
  }
  void Field(std::string_view n, Vector2& v) override {
    Read(n, [&](const Json& j) {
      float a[2];
      NumbersInto(j, n, a, 2);
      v = {a[0], a[1]};
    });
  }
  void Field(std::string_view n, Vector3& v) override {
    Read(n, [&](const Json& j) {
      float a[3];
      NumbersInto(j, n, a, 3);
      v = {a[0], a[1], a[2]};
    });
  }
  void Field(std::string_view n, Color& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_array() && (j.size() == 3 || j.size() == 4), n, "a colour [r, g, b] or [r, g, b, a]");
      // Alpha starts at 1 and is overwritten when a fourth number is given: [1, 0, 0] becomes 1,
      // 0, 0, 1.
      float a[4] = {0, 0, 0, 1};
      NumbersInto(j, n, a, j.size());
      v = {a[0], a[1], a[2], a[3]};
    });
  }
  void Field(std::string_view n, std::vector<float>& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_array(), n, "a list of numbers");
      v = Numbers(j, n, j.size());
    });
  }
  void Field(std::string_view n, std::vector<std::string>& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_array(), n, "a list of texts");
      v.clear();
      for (const auto& e : j) {
        Expect(e.is_string(), n, "a list of texts");
        v.push_back(e.get<std::string>());
      }
    });
  }
  void Field(std::string_view n, std::vector<Vector3>& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_array(), n, "a list of [x, y, z]");
      v.clear();
      for (const auto& e : j) {
        float a[3];
        NumbersInto(e, n, a, 3);
        v.push_back({a[0], a[1], a[2]});
      }
    });
  }
  void Field(std::string_view n, Ref<SceneObject>& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_string(), n, "a path of a scene object in this template");
      // The target may not be made yet, so the path is kept with the field's address and `v` is
      // left alone.
      refs_.push_back({&v, nullptr, {j.get<std::string>()}});
    });
  }
  void Field(std::string_view n, std::vector<Ref<SceneObject>>& v) override {
    Read(n, [&](const Json& j) {
      Expect(j.is_array(), n, "a list of paths of scene objects in this template");
      PendingRef r{nullptr, &v, {}};
      for (const auto& e : j) {
        Expect(e.is_string(), n, "a list of paths");
        r.paths.push_back(e.get<std::string>());
      }
      refs_.push_back(std::move(r));
    });
  }
  void EnumField(std::string_view n, int& v, const std::string_view* names, int count) override {
    Read(n, [&](const Json& j) {
      if (j.is_number_integer()) {
        v = j.get<int>();
        return;
      }
      Expect(j.is_string(), n, "a member name");
      std::string s = j.get<std::string>();
      for (int i = 0; i < count; ++i)
        if (names[i] == s) {
          v = i;
          return;
        }
      std::string all;
      for (int i = 0; i < count; ++i) all += (i ? ", " : "") + std::string(names[i]);
      Fail(where_, place_, "'" + s + "' is not a member of " + std::string(n) + " (" + all + ")");
    });
  }

 protected:
  // Opens the nested object `n`, so that the fields that follow are read from it until EndGroup.
  // An absent group pushes a frame too, which keeps the pop in EndGroup matched.
  bool BeginGroup(std::string_view n) override {
    const Frame& f = stack_.back();
    auto it = f.json->find(n);
    if (it == f.json->end()) {
      stack_.push_back({&Empty(), {}});
      return true;  // absent: defaults stay; fields read nothing
    }
    // Marked in the outer frame before the inner one is pushed; afterwards back() would be the
    // group itself, and the outer check would refuse the group's key.
    stack_.back().used.push_back(&it.key());
    if (!it->is_object()) Fail(where_, place_, std::string(n) + " of " + type_ + " must be an object");
    stack_.push_back({&*it, {}});
    return true;
  }
  void EndGroup() override {
    CheckAllUsed();
    stack_.pop_back();
  }

 private:
  struct Frame {
    const Json* json;
    std::vector<const std::string*> used;  // the keys read, as they stand in the object
  };
  static const Json& Empty() {
    static const Json e = Json::object();
    return e;
  }
  // Runs `f` on the value of `n` in the top frame and notes the key as used. With the key absent
  // nothing runs, which is how a field keeps the component's default.
  template <typename F>
  void Read(std::string_view n, F&& f) {
    Frame& fr = stack_.back();
    auto it = fr.json->find(n);
    if (it == fr.json->end()) return;
    fr.used.push_back(&it.key());
    f(*it);
  }
  void Expect(bool ok, std::string_view n, const char* what) {
    if (!ok) Fail(where_, place_, "field '" + std::string(n) + "' of " + type_ + " must be " + what);
  }
  // The `count` numbers of the array `j` into `out`.
  void NumbersInto(const Json& j, std::string_view n, float* out, size_t count) {
    Expect(j.is_array() && j.size() == count, n,
           count == 2   ? "[x, y]"
           : count == 3 ? "[x, y, z]"
                        : "a list of numbers");
    for (const auto& e : j) {
      Expect(e.is_number(), n, "a list of numbers");
      *out++ = e.get<float>();
    }
  }
  std::vector<float> Numbers(const Json& j, std::string_view n, size_t count) {
    std::vector<float> out(count);
    NumbersInto(j, n, out.data(), count);
    return out;
  }

  std::string where_, place_, type_;
  std::vector<Frame> stack_;
  std::vector<PendingRef> refs_;
};

// The length test stands before the indexing, since the library does not check a read past the end
// of a const JSON array.
Vector3 ReadVector(const Json& j, const std::string& where, const std::string& place, const char* key) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    Fail(where, place, std::string("'") + key + "' must be [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Deeper than any real hierarchy; a file nested past it would run the parser out of stack.
constexpr int kMaxNodeDepth = 100;

// Parses one node and, by recursion, its children, extending `place` as it goes: the root's second
// child is at "/object/children/1". The has... flags record which keys were written, which an
// instance needs to tell an override from a default.
TemplateNode ParseNode(const Json& j, const std::string& where, const std::string& place, int depth = 1) {
  if (!j.is_object()) Fail(where, place, "an object node must be a JSON object");
  // The root is level 1, so level 100 is accepted and 101 refused before its own children are
  // looked at.
  if (depth > kMaxNodeDepth)
    Fail(where, place, "objects nest too deeply (more than " + std::to_string(kMaxNodeDepth) + " levels)");
  TemplateNode n;
  n.place = place;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    auto str = [&]() {
      if (!v.is_string()) Fail(where, place, "'" + k + "' must be a text");
      return v.get<std::string>();
    };
    if (k == "name") {
      n.name = str();
      n.hasName = true;
    } else if (k == "tag") {
      n.tag = str();
      n.hasTag = true;
    } else if (k == "layer") {
      std::string l = str();
      n.layer = Layers::NameToLayer(l);
      if (n.layer < 0) Fail(where, place, "unknown layer '" + l + "'");
      n.hasLayer = true;
    } else if (k == "active") {
      if (!v.is_boolean()) Fail(where, place, "'active' must be true or false");
      n.active = v.get<bool>();
      n.hasActive = true;
    } else if (k == "position") {
      n.position = ReadVector(v, where, place, "position");
      n.hasPosition = true;
    } else if (k == "rotation") {
      n.euler = ReadVector(v, where, place, "rotation");
      n.hasRotation = true;
    } else if (k == "scale") {
      n.scale = ReadVector(v, where, place, "scale");
      n.hasScale = true;
    } else if (k == "template") {
      n.templatePath = str();
      try {
        // Checks the form of the path alone; whether the file exists is left to
        // CheckTemplatesExist and BuildNode. The error is thrown again with the file and place,
        // which CheckPath does not know.
        Resources::CheckPath(n.templatePath);
      } catch (const ContentError& e) {
        Fail(where, place, e.what());
      }
    } else if (k == "components") {
      if (!v.is_array()) Fail(where, place, "'components' must be a list");
      for (size_t i = 0; i < v.size(); ++i) {
        std::string cplace = place + "/components/" + std::to_string(i);
        const Json& c = v[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          Fail(where, cplace, "a component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        // Made just to try the fields on, and dropped at the end of the pass along with the
        // references its reader gathered. BuildNode makes the real component from the stored
        // definition.
        auto probe = ComponentRegistry::Create(type);
        if (!probe) Fail(where, cplace, "unknown component '" + type + "'");
        JsonFieldReader reader(c, where, cplace, type);
        try {
          probe->AuthoredFields(reader);
        } catch (const ContentError& e) {
          // A component's own check of a field (a resource path, say) does not know the file.
          if (std::string_view(e.what()).starts_with(where + ": ")) throw;
          Fail(where, cplace, e.what());
        }
        reader.CheckAllUsed();
        n.components.push_back({type, c, cplace});
      }
    } else if (k == "children") {
      if (!v.is_array()) Fail(where, place, "'children' must be a list");
      for (size_t i = 0; i < v.size(); ++i)
        n.children.push_back(ParseNode(v[i], where, place + "/children/" + std::to_string(i), depth + 1));
    } else if (k == "comment") {
      // free text for designers
    } else {
      Fail(where, place, "unknown key '" + k + "'");
    }
  }
  // Tested after the loop because either key may come first. An empty "components" list is let
  // through.
  if (!n.templatePath.empty() && !n.components.empty())
    Fail(where, place, "a template instance cannot add components");
  return n;
}

// The roots come from one "object" or from a list of "objects"; `isScene` tells BuildText which it
// was. An empty "objects" list is a scene with no roots.
std::unique_ptr<Template> ParseTemplate(std::string_view text, const std::string& where) {
  const SettingsFile file(text, where, "a template");
  const Json& j = file.root();
  auto t = std::make_unique<Template>();
  t->where = where;
  if (j.contains("object")) {
    t->roots.push_back(ParseNode(j["object"], where, "/object"));
  } else if (j.contains("objects")) {
    t->isScene = true;
    const Json& list = j["objects"];
    if (!list.is_array()) Fail(where, "", "'objects' must be a list");
    for (size_t i = 0; i < list.size(); ++i)
      t->roots.push_back(ParseNode(list[i], where, "/objects/" + std::to_string(i)));
  } else {
    Fail(where, "", "a template holds \"object\" and a scene \"objects\"");
  }
  file.Keys(j, "", {"comment", "object", "objects"});
  return t;
}

// Made on first use, so it is ready even for a call during start-up. std::less<> lets a
// string_view be looked up without making a string. Keys are resource paths without ".json". The
// templates sit behind pointers, so references to them survive later insertions.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<Template>, std::less<>> c;
  return c;
}

struct BuildState {
  const Template* t;
  std::vector<std::pair<SceneObject*, std::vector<JsonFieldReader::PendingRef>>> refs;
  int depth = 0;
};

SceneObject* BuildNode(const TemplateNode& n, Scene& scene, SceneObject* parent, BuildState& st);

// With `overridesOnly` false each property is set, defaults included, for a new object. With it
// true just the keys written on the instance are applied: one that gives only "position" keeps the
// name, layer and scale of its template.
void ApplyPlacement(const TemplateNode& n, SceneObject* o, bool overridesOnly) {
  if (!overridesOnly || n.hasName) o->SetName(n.name);
  if (!overridesOnly || n.hasTag) o->SetTag(n.tag);
  if (!overridesOnly || n.hasLayer) o->SetLayer(n.layer);
  if (!overridesOnly || n.hasPosition) o->transform().SetLocalPosition(n.position);
  if (!overridesOnly || n.hasRotation) o->transform().SetLocalRotation(Quaternion::Euler(n.euler));
  if (!overridesOnly || n.hasScale) o->transform().SetLocalScale(n.scale);
  if (!overridesOnly || n.hasActive) o->SetActive(n.active);
}

// Every template that the nodes name is there, so that a stage loaded late cannot fail on one.
void CheckTemplatesExist(const std::vector<TemplateNode>& nodes, const std::string& where) {
  // FindTemplate parses a file it has not met, so a malformed one raises its own error here. The
  // nodes inside the named template are not walked; ValidateAll comes to them through that
  // template's own file.
  for (const TemplateNode& n : nodes) {
    if (!n.templatePath.empty() && !Content::FindTemplate(n.templatePath))
      Fail(where, n.place, "missing template '" + n.templatePath + "'");
    CheckTemplatesExist(n.children, where);
  }
}

// Makes the object for `n` and those below it. An instance builds the other template's root in its
// place, lays the overrides on top and hangs its own children under it; a plain node gets its
// components first and its children after.
SceneObject* BuildNode(const TemplateNode& n, Scene& scene, SceneObject* parent, BuildState& st) {
  if (!n.templatePath.empty()) {
    // Raised on the way into an instance and lowered on the way out, so it measures nesting and
    // not the number of instances: two walls side by side at the top both build at depth 1.
    if (++st.depth > TemplateExpansion::kMaxNesting)
      Fail(st.t->where, n.place, "templates nest too deeply (a template includes itself?)");
    const Template* found = Content::FindTemplate(n.templatePath);
    if (!found) Fail(st.t->where, n.place, "missing template '" + n.templatePath + "'");
    const Template& inner = *found;
    if (inner.roots.size() != 1)
      Fail(st.t->where, n.place, "'" + n.templatePath + "' is a scene, not a template");
    BuildState innerState{&inner, {}, st.depth};
    SceneObject* o = BuildNode(inner.roots[0], scene, parent, innerState);
    for (auto& r : innerState.refs) st.refs.push_back(std::move(r));
    // Has to follow the inner build, which sets the template's own values and would otherwise
    // overwrite the overrides.
    ApplyPlacement(n, o, true);
    for (const auto& c : n.children) BuildNode(c, scene, o, st);
    --st.depth;
    return o;
  }
  SceneObject* o = scene.CreateQuiet(n.name, parent);
  ApplyPlacement(n, o, false);
  std::vector<JsonFieldReader::PendingRef> pending;
  for (const auto& def : n.components) {
    auto c = ComponentRegistry::Create(def.type);
    JsonFieldReader reader(def.fields, st.t->where, def.place, def.type);
    c->AuthoredFields(reader);
    // The entries point into the component, not the reader. Moving `c` into the object below hands
    // over the pointer and leaves the component at its address.
    for (auto& r : reader.refs()) pending.push_back(std::move(r));
    o->AddComponent(std::move(c));
  }
  if (!pending.empty()) st.refs.push_back({o, std::move(pending)});
  for (const auto& ch : n.children) BuildNode(ch, scene, o, st);
  return o;
}

// Runs after the tree is made, since a path may name an object that comes later than the one
// referring to it. An empty path means `root`; a path that finds nothing is an error, so the
// reference is not left silently unset.
void ResolveRefs(SceneObject* root, BuildState& st) {
  for (auto& [ownerObject, list] : st.refs)
    for (auto& r : list) {
      SceneObject* owner = ownerObject;  // clang 14 lambdas cannot capture a structured binding
      auto resolve = [&](const std::string& path) -> SceneObject* {
        SceneObject* found = path.empty() ? root : root->Find(path);
        if (!found)
          Fail(st.t->where, "", "no object at '" + path + "' for a reference on '" + owner->name() + "'");
        return found;
      };
      if (r.single) *r.single = resolve(r.paths.at(0));
      if (r.list)
        for (const auto& p : r.paths) r.list->push_back(resolve(p));
    }
}

}  // namespace

namespace Content {

namespace {
// The template at `resourcePath` from its file's text, kept in the cache.
const Template& Parsed(std::string_view resourcePath, const std::string& text) {
  auto t = ParseTemplate(text, std::string(resourcePath) + ".json");
  // Taken before the move, which leaves `t` empty.
  const Template& ref = *t;
  Cache()[std::string(resourcePath)] = std::move(t);
  return ref;
}
}  // namespace

const Template& LoadTemplate(std::string_view resourcePath) {
  auto it = Cache().find(resourcePath);
  if (it != Cache().end()) return *it->second;
  return Parsed(resourcePath, Resources::ReadText(resourcePath, ".json"));
}

const Template* FindTemplate(std::string_view resourcePath) {
  auto it = Cache().find(resourcePath);
  if (it != Cache().end()) return it->second.get();
  // Null means just that no file is there; an ill-formed path or a file that does not parse still
  // throws.
  if (!Resources::Find(resourcePath, ".json")) return nullptr;
  return &LoadTemplate(resourcePath);
}

SceneObject* Build(const Template& t, Scene& scene, SceneObject* parent) {
  if (t.roots.size() != 1)
    throw ContentError(t.where + ": a scene file cannot be instantiated as a template");
  TemplateExpansion::CountObjects(t);  // a loop or a bomb fails here, before anything is made
  BuildState st{&t, {}, 0};
  SceneObject* root = BuildNode(t.roots[0], scene, parent, st);
  ResolveRefs(root, st);
  return root;
}

std::vector<SceneObject*> BuildScene(const Template& t, Scene& scene) {
  TemplateExpansion::CountObjects(t);
  std::vector<SceneObject*> out;
  for (const auto& n : t.roots) {
    // A fresh state for each root, so its references are looked up from that root and not from its
    // neighbours.
    BuildState st{&t, {}, 0};
    SceneObject* root = BuildNode(n, scene, nullptr, st);
    ResolveRefs(root, st);
    out.push_back(root);
  }
  return out;
}

namespace {

// More than the game's assets will ever hold: a folder past it is not an asset folder ("--assets /").
constexpr size_t kMaxFolderEntries = 10000;

// Every template or settings file under `folder` (relative, without ".json"), in name order, so
// that the same content always fails with the same message. The walk never follows a link to a
// folder, so it cannot loop. A folder it cannot read, a ".json" that is not a regular file (a
// folder, a FIFO, a dangling or looping link) and a folder past kMaxFolderEntries are content
// errors naming the place, never an exception of the file system.
std::vector<std::string> JsonFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  // A folder that cannot be opened sets `ec` and gives the end iterator: the loop is skipped, and
  // the error below names `folder`, the first value of `last`.
  fs::recursive_directory_iterator it(folder, ec);
  fs::path last = folder;
  size_t entries = 0;
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    last = it->path();
    if (++entries > kMaxFolderEntries)
      throw ContentError("the asset folder '" + folder + "' holds more than " +
                         std::to_string(kMaxFolderEntries) + " files and folders");
    if (last.extension() != ".json") continue;
    // Separate from `ec`, which the loop condition and the check after the loop read.
    std::error_code kind;
    if (!it->is_regular_file(kind))
      throw ContentError(last.string() + ": is not a regular file" +
                         (kind ? " (" + kind.message() + ")" : ""));
    // "assets/Object/Wall.json" under "assets" becomes "Object/Wall", the form used for resource
    // paths and cache keys.
    files.push_back(last.lexically_relative(folder).replace_extension("").generic_string());
  }
  if (ec) throw ContentError(last.string() + ": cannot be read (" + ec.message() + ")");
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void ValidateAll() {
  namespace fs = std::filesystem;
  for (const auto& folder : Resources::SearchPath()) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    for (const std::string& rel : JsonFiles(folder)) {
      // Only templates and scenes are validated here; settings files have their own readers.
      // A file already loaded as a template is one; any other is read once and parsed from that.
      auto cached = Cache().find(rel);
      const Template* t = cached != Cache().end() ? cached->second.get() : nullptr;
      if (!t) {
        // The name goes back through the search path, so when two folders hold it the file of the
        // earlier folder is the one read.
        const std::string text = Resources::ReadText(rel, ".json");
        // With no closing quote the text matches both "object" and "objects"; a file with neither
        // is skipped before its JSON is parsed.
        if (text.find("\"object") == std::string::npos) continue;
        t = &Parsed(rel, text);
      }
      // May add templates to the cache; `t` stays good, as inserting into the map moves no
      // template.
      CheckTemplatesExist(t->roots, t->where);
      TemplateExpansion::CountObjects(*t);
    }
  }
}

// The result is dropped: the call matters for the ContentError it throws. Templates the text names
// are not looked up.
void ParseText(std::string_view text, std::string_view where) { ParseTemplate(text, std::string(where)); }

std::vector<SceneObject*> BuildText(std::string_view text, std::string_view where, Scene& scene) {
  std::unique_ptr<Template> t = ParseTemplate(text, std::string(where));
  if (t->isScene) return BuildScene(*t, scene);
  return {Build(*t, scene, nullptr)};
}

// Destroys the templates, so references and pointers from LoadTemplate and FindTemplate must not
// be used after it.
void ClearCache() { Cache().clear(); }

namespace {
// The scene instantiates through this: the content room hands it over as the program starts.
class ContentTemplates final : public SceneTemplates {
 public:
  const Template& Load(std::string_view resourcePath) override { return LoadTemplate(resourcePath); }
  SceneObject* Build(const Template& t, Scene& scene, SceneObject* parent) override {
    // Without Content:: the name would find this member, which would call itself for ever.
    return Content::Build(t, scene, parent);
  }
  std::vector<SceneObject*> BuildScene(const Template& t, Scene& scene) override {
    return Content::BuildScene(t, scene);
  }
};
// Initialising it runs Install at start-up; the value itself is not read. `templates` is static so
// that the pointer handed over stays good.
[[maybe_unused]] const bool kInstalled = [] {
  static ContentTemplates templates;
  SceneTemplates::Install(&templates);
  return true;
}();
}  // namespace

}  // namespace Content
}  // namespace sp
