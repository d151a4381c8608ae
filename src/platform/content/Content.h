#pragma once
// Templates and scenes: JSON files under the asset folders, validated when they are loaded.
//
// A template file holds one object:   { "object": { ...node... } }
// A scene file holds its roots:       { "objects": [ ...node... ] }
// A node:
//   { "name": "Player", "tag": "Player", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0] (Euler degrees), "scale": [1, 1, 1],
//     "components": [ { "type": "Rigidbody", ...authored fields... } ],
//     "children": [ ...nodes... ] }
// or an instance of another template, with the node keys above as overrides:
//   { "template": "Object/Wall", "name": "LeftWall", "position": [-5, 0, 0] }
//
// Errors (malformed JSON, an unknown component or field, a wrong type, a missing template) are
// ContentErrors naming the file and the place ("Object/Wall.json: /object/children/2/components/0:
// unknown field 'speed' of Rigidbody"). Templates that include each other in a loop, nest
// too deeply or would make too many objects are refused too (TemplateExpansion.h).
//
// Index of this room:
//   Content.*         this loader: templates and scenes parsed, validated and built
//   TemplateTree.h    the parsed form of a template, shared by the loader and the expansion check
//   TemplateExpansion.*  how much an instantiation makes, refused before anything is built
//   Resources.*       resource paths and the asset folders searched
//   SettingsFile.*    the one way a settings file is read (a JSON object, keys known, errors placed)
//   LayerNames.*      the game's layer names from Settings/Layers.json
//   TextAsset.*       a text file of the assets

#include <string>
#include <string_view>
#include <vector>

namespace sp {

class Scene;
class SceneObject;
class Template;

namespace Content {

// The parsed template at a resource path, cached after the first load.
const Template& LoadTemplate(std::string_view resourcePath);
// The same, or null when no file is at the path; a template already loaded is not looked for
// again (a stage names the same few templates hundreds of times).
const Template* FindTemplate(std::string_view resourcePath);
// Builds a template quietly (no callbacks) under `parent` and returns its root; the caller wakes it.
SceneObject* Build(const Template& t, Scene& scene, SceneObject* parent);
// Builds the roots of a scene file quietly.
std::vector<SceneObject*> BuildScene(const Template& t, Scene& scene);
// Loads every template and scene file under the search path; the first error is raised.
void ValidateAll();
// Parses a template from text (tests and fuzzing); `where` names it in errors.
void ParseText(std::string_view text, std::string_view where);
// Parses a template or a scene from text and builds it quietly in `scene`, as an instantiation
// would (fuzzing, tests); returns the roots it made. The caller wakes or destroys them.
std::vector<SceneObject*> BuildText(std::string_view text, std::string_view where, Scene& scene);
// Forgets the cache (tests that rewrite files).
void ClearCache();

}  // namespace Content
}  // namespace sp
