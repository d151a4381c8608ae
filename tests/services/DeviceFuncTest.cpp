/*
 * Checks that DeviceFunc::Vibrate logs the request first and then asks the device for a vibration
 * of the type's length, if it has a vibrator. App records the lengths asked for, so no real device
 * is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MasterData.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "services/DeviceFunc.h"

namespace sp {
namespace {

using VibrateType = DeviceFunc::VibrateType;

class DeviceFuncTest : public testing::Test {
 protected:
  void SetUp() override {
    App::Reset();
    Log::SetEnabled(true);
  }
  void TearDown() override {
    Log::SetEnabled(false);
    App::Reset();
    // The vibration switch is static data that the table test changes, so it is put back for the
    // tests that follow.
    MasterData::ResetToDefaults();
  }
  Log::Capture log;
};

TEST_F(DeviceFuncTest, LogsFirstThenVibratesForTheTypesLengthWhenTheDeviceCan) {
  struct Case {
    const char* label;
    bool supported;
    bool storedSetting;  // the player's switch, which Vibrate does not consult
    VibrateType type;
    const char* line;
    std::vector<int> vibrations;
  };
  const Case cases[] = {
      {"short", true, true, VibrateType::Short, "Vibrate(Short)", {50}},
      {"long", true, true, VibrateType::Long, "Vibrate(Long)", {500}},
      {"no vibrator", false, true, VibrateType::Long, "Vibrate(Long)", {}},
      {"not a type", true, true, static_cast<VibrateType>(7), "Vibrate(7)", {}},
      {"setting off", true, false, VibrateType::Short, "Vibrate(Short)", {50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Empties the recorded vibrations, so the second case sees {500} and not {50, 500}. It has to
    // precede the override, which it would otherwise undo.
    App::Reset();
    App::OverrideSupportsVibration(c.supported);
    MasterData::ConfigClass::vibration = c.storedSetting;
    log.Clear();
    DeviceFunc::Vibrate(c.type);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(App::Vibrations(), c.vibrations);
  }
}

TEST_F(DeviceFuncTest, TwoCallsInARowMakeTwoDeviceCallsEachWithItsOwnLength) {
  App::OverrideSupportsVibration(true);
  DeviceFunc::Vibrate(VibrateType::Short);
  DeviceFunc::Vibrate(VibrateType::Long);
  EXPECT_EQ(App::Vibrations(), (std::vector<int>{50, 500}));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Vibrate(Short)", "Vibrate(Long)"}));
}

}  // namespace
}  // namespace sp
