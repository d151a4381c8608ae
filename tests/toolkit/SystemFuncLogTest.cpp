// The one line each toolkit routine writes to the engine log, on its first step only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ToolkitTestScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sp::testing_toolkit {
namespace {

// Holds the toolkit's routines to a single log line with their name and arguments, written when
// they first run. A row turns a fresh set of named objects into one routine; the test starts it,
// lets two more frames pass and compares the whole log with the expected line. The object names
// appear in those lines, so they have to match the names given when the widgets are made. A last
// test shows that the routine which runs others adds no line.
struct Widgets {
  SceneObject* box;
  Slider* gage;
  Image* bar;
  Text* label;
  SystemFunc* system;
};

using E = SystemFunc::EaseType;
using B = SystemFunc::BenchMark;

TEST_F(ToolkitTest, EachRoutineLogsItsNameAndArgumentsOnItsFirstStepOnly) {
  // SwingCamera is given no object to act on, so the scene holds a camera tagged as the main one.
  SceneObject* cam = Make("MainCam");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();

  struct Case {
    // A function rather than a finished routine, because the table is built before any row's
    // widgets exist.
    std::function<Routine(const Widgets&)> make;
    std::string line;
  } cases[] = {
      {[](const Widgets& w) { return SystemFunc::ParticleDestroy(w.box); }, "ParticleDestroy(Box)"},
      {[](const Widgets& w) { return SystemFunc::ParticleActivate(w.box, true); },
       "ParticleActivate(Box, True)"},
      {[](const Widgets&) { return SystemFunc::SwingCamera(1, 0.5f); }, "SwingCamera(1, 0.5)"},
      {[](const Widgets& w) {
         return SystemFunc::MovePosition(w.box, B::Time, 1, E::EaseIn, {{0, 40, 0}});
       },
       "MovePosition(Box, Time, 1, EaseIn, [(0, 40, 0)])"},
      {[](const Widgets& w) {
         return SystemFunc::MovePosition(w.box, B::Speed, 0.5f, E::Linear, {{1, 2, 3}, {4.5f, 5, -6}});
       },
       "MovePosition(Box, Speed, 0.5, Linear, [(1, 2, 3), (4.5, 5, -6)])"},
      {[](const Widgets& w) {
         // Values outside the enumerations have no name to print and appear as their numbers, here
         // 7 and 9.
         return SystemFunc::MovePosition(w.box, static_cast<B>(7), 1, static_cast<E>(9), {{0, 1, 0}});
       },
       "MovePosition(Box, 7, 1, 9, [(0, 1, 0)])"},
      {[](const Widgets& w) {
         return SystemFunc::RotateDirection(w.box, B::Speed, 2, E::EaseOut, {0, 0, 5});
       },
       "RotateDirection(Box, Speed, 2, EaseOut, (0, 0, 5))"},
      {[](const Widgets& w) { return SystemFunc::GageChange(w.gage, 0.25f, 2); },
       "GageChange(Gage, 0.25, 2)"},
      {[](const Widgets& w) { return SystemFunc::BarChange(w.bar, -0.2f, 0.5f); },
       "BarChange(Bar, -0.2, 0.5)"},
      {[](const Widgets& w) { return SystemFunc::TextColoring(w.label, Color(1, 1, 1, 0), 1); },
       "TextColoring(Label, RGBA(1, 1, 1, 0), 1)"},
      {[](const Widgets& w) { return SystemFunc::ImageColoring(w.bar, Color(0.5f, 0.25f, 0, 1), 2); },
       "ImageColoring(Bar, RGBA(0.5, 0.25, 0, 1), 2)"},
      {[](const Widgets& w) {
         return SystemFunc::ObjectStandby(w.box, SystemFunc::ObjectStandbyType::Fluid);
       },
       "ObjectStandby(Box, Fluid)"},
      {[](const Widgets& w) {
         return SystemFunc::ObjectStandby(w.box, static_cast<SystemFunc::ObjectStandbyType>(6));
       },
       "ObjectStandby(Box, 6)"},
      {[](const Widgets& w) {
         // The only row that needs an instance; the other routines are called as statics.
         return w.system->ObjectActivate(w.box, false, SystemFunc::ObjectActivateType::ScaleY);
       },
       "ObjectActivate(Box, False, ScaleY)"},
      {[](const Widgets& w) {
         return SystemFunc::UiActivate(w.box, true, SystemFunc::UiActivateType::Transparent);
       },
       "UiActivate(Box, True, Transparent)"},
      {[](const Widgets& w) { return SystemFunc::UiStandby(w.box, SystemFunc::UiStandbyType::Scroll); },
       "UiStandby(Box, Scroll)"},
  };
  for (const Case& c : cases) {
    // Made anew for each row, since the routines move, recolour or even destroy what they are
    // given.
    Widgets w{Make("Box"), Make("Gage")->AddComponent<Slider>(), Make("Bar")->AddComponent<Image>(),
              Make("Label")->AddComponent<Text>(), system};
    log.Clear();
    StartInFrame(c.make(w), 0.1f);
    // A routine that logged on every step would add lines in these two frames and fail the
    // comparison.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    // Stopped before the widgets go, so that a routine still under way cannot write into the next
    // row's log.
    host->StopAllRoutines();
    // Looked up by name instead of through w, whose pointers may no longer be valid if the routine
    // has already destroyed its target.
    for (const char* name : {"Box", "Gage", "Bar", "Label"})
      if (SceneObject* o = scene.FindByName(name)) scene.DestroyImmediate(o);
  }
}

TEST_F(ToolkitTest, MultiCoroutineWritesNothingOfItsOwn) {
  std::vector<Routine> inner;
  inner.push_back(SystemFunc::BarChange(Make("Bar")->AddComponent<Image>(), 0.1f, 0.2f));
  // Emptied after the inner routine is made, yet its line is still expected below: making a
  // routine writes nothing, only running it does.
  log.Clear();
  StartInFrame(SystemFunc::MultiCoroutine(std::move(inner)), 0.1f);
  Frame(0.1f);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"BarChange(Bar, 0.1, 0.2)"});
}

}  // namespace
}  // namespace sp::testing_toolkit
