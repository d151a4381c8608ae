#pragma once
// The build and test switches of the game: whether the engine log is written, a fixed frame
// rate, and four test aids (a game-speed override, wiping the stored progress, an outline on
// the selected UI element, and a debug overlay with the stored values). All switches are
// authored in the scene; nothing else in the game reads or changes them.

#include <string>
#include <vector>

#include "platform/core/TextForm.h"
#include "platform/scene/Component.h"

namespace sp {

class Outline;

class GameSetting : public Component {
  SP_COMPONENT(GameSetting)
 public:
  enum class DrawBounds { None = 0, Mesh = 1, Renderer = 2 };

  struct BuildClass {
    bool hideDebug = true;  // the engine log is off for the whole app
    bool fixFrame = true;   // vertical sync off, frame rate fixed at frameRate
    int frameRate = 30;     // frames per second
  };
  struct TestClass {
    bool visuableSelect = false;  // outline the selected UI element
    bool cleanData = false;       // wipe the preferences store when enabled and when disabled
    bool logWindow = false;       // the debug overlay
    bool speedChange = false;     // run the game at gameSpeed
    float gameSpeed = 1;          // time scale while speedChange is on
  };
  // Options of an authoring view; nothing in the running game reads them.
  struct EditorClass {
    bool displayViewport = false;
    DrawBounds drawBounds = DrawBounds::None;
  };

  BuildClass Build;
  TestClass Test;
  EditorClass Editor;

  // The debug overlay: 32 pixels from the top-left, half the screen wide, 36 pixels a line.
  static constexpr float kOverlayMargin = 32;
  static constexpr float kOverlayLineHeight = 36;
  static constexpr int kOverlayFontSize = 32;

  // The registered instance; when none is (or it was destroyed), the first active
  // GameSetting in the loaded scenes, which is then registered. Null when there is none.
  static GameSetting* Instance();

  // The overlay's lines, from the stored records: "Vibration:True", "AdHide:False",
  // "Level:1", "Money:0", "PlayNum:0" and "StartDateTime:" with the date in the current
  // culture's general date-and-time form.
  static std::vector<std::string> OverlayLines();

  void AuthoredFields(Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnGUI() override;

 private:
  void CleanData();

  // The outline most recently added by the selection marker, or none.
  Ref<Outline> outline;
};

}  // namespace sp

SP_ENUM_NAMES(sp::GameSetting::DrawBounds, "None", "Mesh", "Renderer");
