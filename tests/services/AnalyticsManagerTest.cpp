/*
 * Checks what AnalyticsManager sends to the analytics service and what it logs. The fixture
 * installs a recording service, publishes settings with a key and two app ids, and pins the
 * culture to en-US, because numbers are turned into text by the current culture. Creating a
 * manager starts nothing yet: the tracker is set up in the first frame, which Frame steps by hand,
 * while purchase and clear events go out at once. The last test puts the file service in place of
 * the recorder and reads back the lines it wrote.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/FileAnalyticsService.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/text/Culture.h"
#include "services/AnalyticsManager.h"

namespace sp {
namespace {

using Parameters = AnalyticsService::Parameters;

class AnalyticsManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    App::Reset();
    App::SetPlatform(RuntimePlatform::Android);
    // The culture is shared by the whole process and one test switches it to German, so the name
    // found here is kept for TearDown to restore.
    savedCulture_ = Culture::Name();
    ASSERT_TRUE(Culture::Set("en-US"));
    Log::SetEnabled(true);
    auto service = std::make_unique<RecordingAnalyticsService>();
    tracker = service.get();
    AnalyticsService::Install(std::move(service));
    settings.trackerKey = "tracker-key-51c2";
    settings.iphoneID = "ios-app-88";
    settings.androidID = "android-app-77";
    ServiceSettings::SetCurrent(settings);
  }
  void TearDown() override {
    Log::SetEnabled(false);
    Culture::Set(savedCulture_);
    ServiceSettings::ResetCurrent();
    AnalyticsService::Install(nullptr);
    App::Reset();
  }
  AnalyticsManager* Create(const char* name = "Analytics") {
    return scene.CreateObject(name)->AddComponent<AnalyticsManager>();
  }
  // Begins the clock's frame before ticking the scene, so that components run with this frame's
  // time. A single call is enough for a new manager to start the tracker.
  void Frame() {
    Time::BeginFrame(1.0f / 30);
    scene.Tick();
  }

  ServiceSettings settings;
  RecordingAnalyticsService* tracker = nullptr;
  Log::Capture log;
  Scene scene;

 private:
  std::string savedCulture_;
};

// For each platform the recorder is overwritten in place with a fresh one, which empties its lists
// while the installed object and the tracker pointer stay the same. The desktop has no id of its
// own and gets the Android one.
TEST_F(AnalyticsManagerTest, TheTrackerStartsBeforeTheFirstFrameWithThePlatformsAppId) {
  struct Case {
    RuntimePlatform platform;
    const char* appId;
  };
  for (const Case& c :
       {Case{RuntimePlatform::Android, "android-app-77"}, Case{RuntimePlatform::IPhone, "ios-app-88"},
        Case{RuntimePlatform::Desktop, "android-app-77"}}) {
    SCOPED_TRACE(ToText(c.platform));
    App::SetPlatform(c.platform);
    *tracker = RecordingAnalyticsService{};
    log.Clear();
    AnalyticsManager* m = Create();
    EXPECT_TRUE(tracker->calls.empty()) << "nothing before the first frame";
    Frame();
    EXPECT_EQ(tracker->calls, (std::vector<std::string>{"SetKey", "SetAppId", "Initialize"}));
    EXPECT_EQ(tracker->appIds, std::vector<std::string>{c.appId});
    ASSERT_EQ(tracker->initializations.size(), 1u);
    EXPECT_EQ(tracker->initializations[0].key, "tracker-key-51c2");
    EXPECT_EQ(tracker->initializations[0].receiverName, AnalyticsManager::kReceiverName);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"InitializeTracker"});
    // Without this the next case's manager would be a second one, which is removed without
    // starting the tracker.
    scene.DestroyImmediate(&m->gameObject());
  }
}

TEST_F(AnalyticsManagerTest, NumbersAreSentAndLoggedInTheCurrentCulture) {
  struct Case {
    const char* culture;
    Parameters purchase;
    const char* purchaseLine;
    Parameters clear;
    const char* clearLine;
  };
  const Case cases[] = {
      {"en-US",
       {{"id", "gem_pack"}, {"currency", "JPY"}, {"revenue", "0.99"}, {"quantity", "1"}},
       "SendPurchaseEvent(gem_pack, 0.99, JPY, 1)",
       {{"level", "3"}, {"score", "-40"}, {"play_time", "12.5"}},
       "SendClearEvent(3, -40, 12.5)"},
      {"de-DE",
       {{"id", "gem_pack"}, {"currency", "JPY"}, {"revenue", "0,99"}, {"quantity", "1"}},
       "SendPurchaseEvent(gem_pack, 0,99, JPY, 1)",
       {{"level", "3"}, {"score", "-40"}, {"play_time", "12,5"}},
       "SendClearEvent(3, -40, 12,5)"},
  };
  AnalyticsManager* m = Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.culture);
    ASSERT_TRUE(Culture::Set(c.culture));
    tracker->events.clear();
    log.Clear();
    m->SendPurchaseEvent("gem_pack", "JPY", 0.99f, 1);
    m->SendClearEvent(3, -40, 12.5f);
    ASSERT_EQ(tracker->events.size(), 2u);
    EXPECT_EQ(tracker->events[0].name, "purchase");
    EXPECT_EQ(tracker->events[0].parameters, c.purchase);
    EXPECT_EQ(tracker->events[1].name, "clear");
    EXPECT_EQ(tracker->events[1].parameters, c.clear);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.purchaseLine, c.clearLine}));
  }
}

// Both managers exist before the first frame, so the surplus one takes part in that frame until
// its end. One initialization and one log line show that it did not start the tracker a second
// time.
TEST_F(AnalyticsManagerTest, ASecondManagerGoesAtTheEndOfTheFrameAndStartsNothing) {
  AnalyticsManager* first = Create("First");
  Ref<SceneObject> second = &Create("Second")->gameObject();
  Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(AnalyticsManager::Instance(), first);
  EXPECT_EQ(tracker->initializations.size(), 1u);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"InitializeTracker"});
}

TEST_F(AnalyticsManagerTest, EachEventIsOneLineOfAnalyticsJsonlAndNoSecretIsWritten) {
  test::TempDir dir;
  // Replaces the recorder, so tracker must not be used from here on.
  AnalyticsService::Install(std::make_unique<FileAnalyticsService>(dir.Path()));
  AnalyticsManager* m = Create();
  Frame();
  m->SendPurchaseEvent("gem_pack", "JPY", 0.99f, 1);
  m->SendClearEvent(2, 15, 12.5f);

  // Read while the service is still installed, so the test also needs each event to be in the file
  // by the time its send call returns.
  std::ifstream in(dir.File("analytics.jsonl"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Two events give two lines; starting the tracker in the frame above adds none.
  ASSERT_EQ(lines.size(), 2u);
  // Only the shape of the UTC time is matched, as its value depends on when the test runs.
  const std::string time = R"("time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")";
  // regex_match has to cover the entire line, so an additional field would fail. The parameters
  // are expected in alphabetical order of their names, with the numbers as quoted text.
  EXPECT_TRUE(std::regex_match(
      lines[0],
      std::regex(R"(\{"event":"purchase","parameters":\{"currency":"JPY","id":"gem_pack","quantity":"1",)"
                 R"("revenue":"0.99"\},)" +
                 time + R"(\})")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(
      lines[1],
      std::regex(R"(\{"event":"clear","parameters":\{"level":"2","play_time":"12.5","score":"15"\},)" + time +
                 R"(\})")))
      << lines[1];
  for (const std::string& line : lines)
    for (const char* secret : {"tracker-key-51c2", "android-app-77", "ios-app-88"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  // The log is searched as well as the file, since starting the tracker handles the key and the
  // app id and writes a log line of its own.
  for (const std::string& line : log.Lines())
    for (const char* secret : {"tracker-key-51c2", "android-app-77", "ios-app-88"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
}  // namespace sp
