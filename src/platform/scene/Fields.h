#pragma once
// The fields of a component that content files may author. A component lists them once, in
// order, and the content loader (or any other visitor) reads or writes them through this:
//
//   void AuthoredFields(Fields& f) override {
//     f.Group("Setting", [&] {
//       f.Field("moveType", Setting.moveType);
//       f.Field("moveSpeed", Setting.moveSpeed);
//     });
//   }

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"
#include "platform/scene/Object.h"

namespace sp {

class SceneObject;

class Fields {
 public:
  virtual ~Fields() = default;

  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, int& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, Vector2& v) = 0;
  virtual void Field(std::string_view name, Vector3& v) = 0;
  virtual void Field(std::string_view name, Color& v) = 0;
  virtual void Field(std::string_view name, std::vector<float>& v) = 0;
  virtual void Field(std::string_view name, std::vector<std::string>& v) = 0;
  virtual void Field(std::string_view name, std::vector<Vector3>& v) = 0;
  // A scene object named by its path from the root of the template ("Body/Head"); resolved
  // once the whole template is built.
  virtual void Field(std::string_view name, Ref<SceneObject>& v) = 0;
  virtual void Field(std::string_view name, std::vector<Ref<SceneObject>>& v) = 0;
  // An enumeration, authored by member name.
  virtual void EnumField(std::string_view name, int& v, const std::string_view* names, int count) = 0;

  template <NamedEnum E>
  void Field(std::string_view name, E& v) {
    int i = static_cast<int>(v);
    EnumField(name, i, EnumNames<E>::value, EnumNames<E>::count);
    v = static_cast<E>(i);
  }

  // A nested record, authored as a JSON object under `name`.
  template <typename F>
  void Group(std::string_view name, F&& body) {
    if (BeginGroup(name)) {
      body();
      EndGroup();
    }
  }

 protected:
  virtual bool BeginGroup(std::string_view name) = 0;
  virtual void EndGroup() = 0;
};

}  // namespace sp
