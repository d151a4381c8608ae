#pragma once
// Where the scene's templates come from. The scene instantiates templates and loads scene files
// by resource path, but reading and building them is the content room's work (Content.h): the
// content room hands the scene its builder when the program starts, so that the scene, below
// it, names no file format.

#include <string_view>
#include <vector>

namespace sp {

class Scene;
class SceneObject;
class Template;

class SceneTemplates {
 public:
  virtual ~SceneTemplates() = default;
  // The parsed template or scene file at a resource path; a ContentError when it is missing or
  // broken.
  virtual const Template& Load(std::string_view resourcePath) = 0;
  // Builds a template quietly (no callbacks) under `parent` and returns its root.
  virtual SceneObject* Build(const Template& t, Scene& scene, SceneObject* parent) = 0;
  // Builds the roots of a scene file quietly.
  virtual std::vector<SceneObject*> BuildScene(const Template& t, Scene& scene) = 0;

  // The one builder every scene uses; null until the content room has handed it over.
  static SceneTemplates* Installed();
  static void Install(SceneTemplates* templates);
};

}  // namespace sp
