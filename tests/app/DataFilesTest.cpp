// What the executable leaves on disk: its data files readable by the user only, and the keys and
// identifiers of the ad and analytics services in none of them, nor in the log or on stderr.
// The game is played for 300 frames by the built-in player, on Android with its house ads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Command.h"
#include "../support/Files.h"
#include "../support/TempDir.h"

namespace sp {
namespace {

using test::ReadAll;

namespace fs = std::filesystem;

unsigned Mode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

struct Secret {
  const char* variable;
  const char* value;
  bool adUnit;  // the ad event handlers' log lines name the unit, as the design asks
};

// One distinct value per setting, none a part of another.
const Secret kSecrets[] = {
    {"SLINGPARTY_AD_SDK_KEY", "sk7f3a-ad-sdk-key", false},
    {"SLINGPARTY_IOS_INTERSTITIAL_AD", "u1c9d-ios-inter", true},
    {"SLINGPARTY_IOS_REWARDED_AD", "u2e4b-ios-reward", true},
    {"SLINGPARTY_IOS_BANNER_AD", "u3a8f-ios-banner", true},
    {"SLINGPARTY_ANDROID_INTERSTITIAL_AD", "u4d2c-and-inter", true},
    {"SLINGPARTY_ANDROID_REWARDED_AD", "u5b7e-and-reward", true},
    {"SLINGPARTY_ANDROID_BANNER_AD", "u6f1a-and-banner", true},
    {"SLINGPARTY_TRACKER_KEY", "tk9b2e-tracker-key", false},
    {"SLINGPARTY_IOS_APP_ID", "id4c6d-ios-app", false},
    {"SLINGPARTY_ANDROID_APP_ID", "id8e3f-android-app", false},
};

TEST(DataFiles, AreTheUsersOnlyAndHoldNoSecret) {
  test::TempDir dir;
  const std::string assets = dir.File("assets"), data = dir.File("made/data");
  const std::string log = dir.File("log.txt"), record = dir.File("record.txt");
  // The game's own scene, which carries the ad and analytics managers.
  std::string scene = ReadAll(std::string(SP_SOURCE_DIR) + "/assets/Scene/Main.json");
  ASSERT_NE(scene.find("\"AnalyticsManager\""), std::string::npos);
  ASSERT_NE(scene.find("\"AdManager\""), std::string::npos);
  fs::create_directories(assets + "/Scene");
  std::ofstream(assets + "/Scene/Main.json") << scene;

  std::string cmd = "umask 022 && env";
  for (const Secret& s : kSecrets) cmd += std::string(" ") + s.variable + "=" + s.value;
  cmd += std::string(" ") + SP_GAME_EXE + " --headless --autoplay --frames 300 --platform android --assets " +
         assets + " --data-dir " + data + " --log " + log + " --record " + record + " 2>&1";
  const test::CommandRun run = test::RunCommand(cmd);
  const std::string& output = run.output;
  ASSERT_EQ(run.exitCode, 0) << output;

  // Readable by the user only: the folders made for the data, and every file written.
  EXPECT_EQ(Mode(dir.File("made")), 0700u);
  EXPECT_EQ(Mode(data), 0700u);
  EXPECT_EQ(Mode(log), 0600u);
  EXPECT_EQ(Mode(record), 0600u);
  std::vector<std::string> written = {log, record};
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    EXPECT_EQ(Mode(e.path().string()), e.is_directory() ? 0700u : 0600u) << e.path();
    if (e.is_regular_file()) written.push_back(e.path().string());
  }
  EXPECT_TRUE(fs::exists(data + "/prefs.json"));

  const std::string logText = ReadAll(log);
  int handlerLines = 0;
  for (const Secret& s : kSecrets) {
    SCOPED_TRACE(s.variable);
    EXPECT_EQ(output.find(s.value), std::string::npos) << output;
    for (const std::string& file : written) {
      if (file == log && s.adUnit) continue;
      EXPECT_EQ(ReadAll(file).find(s.value), std::string::npos) << file;
    }
    if (!s.adUnit) continue;
    // A unit identifier appears only as the argument of an ad event handler's line.
    std::istringstream lines(logText);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(s.value) == std::string::npos) continue;
      ++handlerLines;
      EXPECT_TRUE(line.find("Event(" + std::string(s.value)) != std::string::npos) << line;
    }
  }
  // The environment's identifiers were the ones in use: the house ads loaded for them.
  EXPECT_GT(handlerLines, 0) << logText;
  // And the game was played: the player pressed, and the first stage began.
  EXPECT_NE(ReadAll(record).find(" down "), std::string::npos);
  EXPECT_NE(logText.find("StageInitialize(1)"), std::string::npos);
}

}  // namespace
}  // namespace sp
