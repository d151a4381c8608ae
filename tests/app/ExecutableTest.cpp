// The executable's contract: its exit codes and its one-line errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/Command.h"
#include "../support/Files.h"
#include "../support/TempDir.h"

namespace sp {
namespace {

using RunResult = test::CommandRun;  // the output holds stdout and stderr together

RunResult RunGame(const std::string& args) {
  return test::RunCommand(std::string(SP_GAME_EXE) + " " + args + " 2>&1");
}

TEST(Executable, HeadlessRunExitsCleanlyAndWritesItsFiles) {
  test::TempDir dir;
  RunResult r =
      RunGame("--headless --frames 60 --data-dir " + dir.Path() + "/data --log " + dir.Path() + "/log.txt");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/log.txt"));
}

using test::WriteFile;

TEST(Executable, BadInputGivesItsExitCodeAndOneClearLine) {
  test::TempDir dir;
  const std::string d = dir.Path();
  // Each content folder overrides one file of the built-in assets.
  WriteFile(d + "/broken/Scene/Main.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
  WriteFile(d + "/malformed/Scene/Main.json", "{\"objects\": [");
  WriteFile(d + "/huge/Scene/Main.json", R"({"objects": [{"position": [1e999, 0, 0]}]})");
  WriteFile(d + "/services/Settings/Services.json", R"({"adSdkKey": "k", "trackerKey": )");
  WriteFile(d + "/physics/Settings/Physics.json", R"({"gravity": "down"})");
  WriteFile(d + "/store/Settings/Store.json", R"({"storeUrl": "https://example.com"})");
  WriteFile(d + "/notemplate/Scene/Main.json", R"({"objects": [{"template": "Object/Nowhere"}]})");
  WriteFile(d + "/stagenotemplate/Stage/Stage1.json",
            R"({"object": {"children": [{"template": "Prop/Nowhere"}]}})");
  WriteFile(d + "/dotdot/Scene/Main.json", R"({"objects": [{"template": "../../etc/passwd"}]})");
  WriteFile(d + "/absolute/Scene/Main.json", R"({"objects": [{"template": "/etc/passwd"}]})");
  WriteFile(
      d + "/tabledotdot/Scene/Main.json",
      R"({"objects": [{"components": [{"type": "LocalizeSetting", "keywordTextAsset": "../Secret"}]}]})");
  WriteFile(d + "/good/Text/Note.txt", "an asset folder with nothing to override\n");
  // Recipes without a sound the game plays: the start refuses them, as a missing template.
  {
    const std::vector<char> sounds =
        test::ReadBytes(std::string(SP_SOURCE_DIR) + "/assets/Audio/Sounds.json");
    nlohmann::json recipes = nlohmann::json::parse(sounds);
    recipes["sounds"].erase("Join");
    WriteFile(d + "/nojoin/Audio/Sounds.json", recipes.dump());
  }
  // Content that passes the start-up checks and fails in play: a stage without a player.
  WriteFile(d + "/noplayer/Stage/Stage1.json", R"({"object": {"name": "Stage1", "tag": "Stage"}})");
  // ... and one without a boss: every launch the built-in player tries out meets the enemy.
  WriteFile(d + "/noboss/Stage/Stage1.json",
            R"({"object": {"name": "Stage1", "tag": "Stage", "children": [{"template": "Prop/Arena"},)"
            R"( {"template": "Character/Player", "position": [0, 0, -7.5]},)"
            R"( {"template": "Character/Enemy", "position": [0, 0, 4]}]}})");
  WriteFile(d + "/loop/Object/Loop.json", R"({"object": {"children": [{"template": "Object/Loop"}]}})");
  WriteFile(d + "/loop2/Object/LoopA.json", R"({"object": {"children": [{"template": "Object/LoopB"}]}})");
  WriteFile(d + "/loop2/Object/LoopB.json", R"({"object": {"children": [{"template": "Object/LoopA"}]}})");
  // Nine small files, each holding the next eight times: 8^8 objects from the top one.
  for (int i = 0; i < 9; ++i) {
    std::string children;
    const int copies = i < 8 ? 8 : 0;  // the last holds nothing
    for (int k = 0; k < copies; ++k)
      children += std::string(k ? ", " : "") + R"({"template": "Bomb/B)" + std::to_string(i + 1) + "\"}";
    WriteFile(d + "/bomb/Bomb/B" + std::to_string(i) + ".json",
              R"({"object": {"children": [)" + children + "]}}");
  }
  ::mkfifo((d + "/fifo").c_str(), 0600);
  WriteFile(d + "/huge-input.txt", "");
  std::filesystem::resize_file(d + "/huge-input.txt", 17 * 1024 * 1024);  // sparse: no disk used
  // Writes that fail during the run: the device that is always full, behind a name of ours.
  std::filesystem::create_symlink("/dev/full", d + "/full.png");
  WriteFile(d + "/bad-input.txt", "1 down 540\n");
  WriteFile(d + "/a-file", "");
  // Asset folders whose walk would throw or never end: links to themselves, stage files that are
  // no files, a folder far too large to be the game's assets.
  std::filesystem::create_directories(d + "/selflink");
  std::filesystem::create_symlink("loop", d + "/selflink/loop");
  std::filesystem::create_directories(d + "/selflinkjson/Stage");
  std::filesystem::create_symlink("Loop.json", d + "/selflinkjson/Stage/Loop.json");
  std::filesystem::create_directories(d + "/stagefolder/Stage/Stage1.json");
  std::filesystem::create_directories(d + "/stagefifo/Stage");
  ::mkfifo((d + "/stagefifo/Stage/Stage1.json").c_str(), 0600);
  std::filesystem::create_directories(d + "/stagelink/Stage");
  std::filesystem::create_symlink("Nowhere.json", d + "/stagelink/Stage/Stage1.json");
  std::filesystem::create_directories(d + "/crowded");
  for (int i = 0; i <= 10000; ++i) WriteFile(d + "/crowded/" + std::to_string(i), "");
  const std::string data = " --data-dir " + d + "/data";
  const std::string run = "--headless --frames 1" + data;
  struct Case {
    const char* label;
    std::string args;
    int exitCode;
    std::string mentions;  // empty: a clean run that says nothing
    bool inPlay = false;   // an engine log line of the frame, not one of the program's own
  } cases[] = {
      // the command line
      {"unknown option", "--bogus", 2, "--bogus"},
      {"stray argument", "--headless stray", 2, "unexpected argument 'stray'"},
      {"missing value", "--frames", 2, "--frames"},
      {"value on a flag", "--headless=yes", 2, "--headless takes no value"},
      {"bad number", "--headless --frames ten", 2, "ten"},
      {"bad frame time", "--headless --dt 0", 2, "--dt"},
      {"bad screen", "--headless --screen 10by20", 2, "10by20"},
      {"bad platform", "--headless --platform amiga", 2, "needs android, ios, desktop or web, got 'amiga'"},
      {"bad language", "--headless --language klingon", 2, "klingon"},
      {"bad culture", run + " --culture xx-!!", 2, "xx-!!"},
      {"bad screenshot", "--screenshot shot.png", 2, "shot.png"},
      {"screenshot of a headless run", "--headless --screenshot shot.png@1", 2, "--headless draws none"},
      {"unwritable screenshot", "--frames 1 --screenshot " + d + "/no/such/shot.png@1" + data, 2,
       "cannot write the screenshot"},
      {"missing assets folder", run + " --assets /no/such/folder", 2, "'/no/such/folder' does not exist"},
      {"assets folder that is a file", run + " --assets " + d + "/a-file", 2, "a-file' is not a folder"},
      {"missing input file", run + " --input " + d + "/no-input.txt", 2, "no-input.txt:0: cannot be read"},
      {"malformed input file", run + " --input " + d + "/bad-input.txt", 2, "bad-input.txt:1: expected"},
      {"input file that is a folder", run + " --input " + d, 2, d + ":0: is not a regular file"},
      {"input file that is a device", run + " --input /dev/zero", 2, "/dev/zero:0: is not a regular file"},
      {"input file that is a FIFO", run + " --input " + d + "/fifo", 2, "fifo:0: is not a regular file"},
      {"log file that is a FIFO", run + " --log " + d + "/fifo", 2,
       "cannot write the log file '" + d + "/fifo': is not a regular file"},
      {"log file that is a folder", run + " --log " + d, 2, "cannot write the log file '" + d + "': "},
      {"record file that is a FIFO", run + " --record " + d + "/fifo", 2,
       "fifo: cannot be written: is not a regular file"},
      {"audio file that is a FIFO", run + " --audio-out " + d + "/fifo", 2, "cannot write the audio file"},
      {"audio record that is a FIFO", run + " --audio-log " + d + "/fifo", 2,
       "cannot write the audio record"},
      {"input file too large", run + " --input " + d + "/huge-input.txt", 2,
       "huge-input.txt:0: is larger than"},
      {"screenshot past the last frame", "--frames 5 --screenshot shot.png@6" + data, 2,
       "asks for frame 6, but --frames stops after 5"},
      {"screenshot of frame 0", "--frames 5 --screenshot shot.png@0" + data, 2, "frame number of 1 or more"},
      {"record file on a full disk", run + " --record /dev/full", 2, "/dev/full: cannot be written"},
      // writes that fail during the run
      {"log file on a full disk", run + " --log /dev/full", 2, "cannot write the log file '/dev/full'"},
      {"screenshot on a full disk", "--frames 2 --screenshot " + d + "/full.png@1" + data, 2,
       "cannot write the screenshot '" + d + "/full.png'"},
      {"unwritable record file", run + " --record " + d + "/no/such/record.txt", 2,
       "record.txt: cannot be written"},
      {"unwritable log file", run + " --log " + d + "/no/such/log.txt", 2, "cannot write the log file"},
      {"data folder under a file", "--headless --frames 1 --data-dir " + d + "/a-file/data", 2,
       "cannot use the data folder"},
      // ".." in a folder given on the command line is a folder like any other
      {"assets folder through ..", run + " --assets " + d + "/broken/../good", 0, ""},
      {"assets folder holding a link to itself", run + " --assets " + d + "/selflink", 0, ""},
      // broken content
      {"content file that is a link to itself", run + " --assets " + d + "/selflinkjson", 3,
       "Stage/Loop.json: is not a regular file"},
      {"stage file that is a folder", run + " --assets " + d + "/stagefolder", 3,
       "Stage/Stage1.json: is not a regular file"},
      {"stage file that is a FIFO", run + " --assets " + d + "/stagefifo", 3,
       "Stage/Stage1.json: is not a regular file"},
      {"stage file that is a dangling link", run + " --assets " + d + "/stagelink", 3,
       "Stage/Stage1.json: is not a regular file"},
      {"assets folder far too large", run + " --assets " + d + "/crowded", 3, "holds more than 10000 files"},
      {"assets folder of the whole machine", run + " --assets /", 3, "slingparty: "},
      {"unknown component", run + " --assets " + d + "/broken", 3, "unknown component 'Nope'"},
      {"malformed scene", run + " --assets " + d + "/malformed", 3, "malformed JSON"},
      {"number out of range", run + " --assets " + d + "/huge", 3, "Scene/Main.json: malformed JSON"},
      {"broken service settings", run + " --assets " + d + "/services", 3, "Settings/Services.json"},
      {"broken physics settings", run + " --assets " + d + "/physics", 3, "Settings/Physics.json"},
      {"broken store settings", run + " --assets " + d + "/store", 3, "Settings/Store.json"},
      {"missing template in the scene", run + " --assets " + d + "/notemplate", 3,
       "Scene/Main.json: /objects/0: missing template 'Object/Nowhere'"},
      {"missing template in a stage", run + " --assets " + d + "/stagenotemplate", 3,
       "Stage/Stage1.json: /object/children/0: missing template 'Prop/Nowhere'"},
      {"a sound the game plays missing", run + " --assets " + d + "/nojoin", 3,
       "Audio/Sounds.json: no sound 'Join', which the game plays"},
      {"template path with ..", run + " --assets " + d + "/dotdot", 3, "leaves its folder"},
      {"absolute template path", run + " --assets " + d + "/absolute", 3, "must be relative"},
      {"keyword table path with ..", run + " --assets " + d + "/tabledotdot", 3,
       "/objects/0/components/0: resource path '../Secret' leaves its folder"},
      {"template that includes itself", run + " --assets " + d + "/loop", 3,
       "Object/Loop.json: templates include each other in a loop: Object/Loop.json -> Object/Loop.json"},
      {"templates that include each other", run + " --assets " + d + "/loop2", 3,
       "loop: Object/LoopA.json -> Object/LoopB.json -> Object/LoopA.json"},
      {"template bomb", run + " --assets " + d + "/bomb", 3,
       "Bomb/B2.json: one instantiation would make more than 100000 objects"},
      // broken content found in play: the frame rides it out, the exit code tells
      {"stage without a player", run + " --assets " + d + "/noplayer", 3,
       "content error in a routine: stage 1 has no object tagged \"Player\"", true},
      {"stage without a boss", "--headless --autoplay --seed 3 --frames 40 --assets " + d + "/noboss" + data,
       3, "content error in PlayerController.OnTriggerEnter on 'Player': no active object tagged \"Boss\"",
       true},
  };
  for (const auto& c : cases) {
    RunResult r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.label << ": " << r.output;
    if (c.mentions.empty()) {
      EXPECT_EQ(r.output, "") << c.label;
      continue;
    }
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.label << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.label << ": " << r.output;
    if (!c.inPlay) {
      EXPECT_EQ(r.output.rfind("slingparty: ", 0), 0u) << c.label << ": " << r.output;
    }
  }
}

// A recording that the disk stops taking (here a limit on the size of the files the game may
// write) ends with one line and exit 2, while the game plays its frames to the end.
TEST(Executable, ARecordingThatCannotBeWrittenToTheEndSaysSoAndFailsTheRun) {
  test::TempDir dir;
  std::string script = "1 down 540 400\n";
  for (int frame = 2; frame < 200; ++frame)
    script += std::to_string(frame) + " move 540 " + std::to_string(400 + frame) + "\n";
  WriteFile(dir.File("drag.txt"), script + "200 up 540 600\n");
  // Ignored, a signal stays ignored in the game, which then sees its write fail instead of dying.
  const RunResult r =
      test::RunCommand("trap '' XFSZ; ulimit -f 2; exec " + std::string(SP_GAME_EXE) +
                       " --headless --frames 220 --data-dir " + dir.File("data") + " --input " +
                       dir.File("drag.txt") + " --record " + dir.File("record.txt") + " 2>&1");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_EQ(r.output.rfind("slingparty: cannot write the record file '" + dir.File("record.txt") + "'", 0),
            0u)
      << r.output;
  EXPECT_NE(r.output.find("the recording stops at frame"), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

// A screenshot that the disk stops taking, in its first kilobyte or part way (a limit on the size of
// the files the game may write): one line, exit 2, and no cut-off picture left at its name.
TEST(Executable, AScreenshotThatCannotBeWrittenToTheEndLeavesNoFileBehind) {
  for (const char* blocks : {"1", "12"}) {
    test::TempDir dir;
    const RunResult r = test::RunCommand(std::string("trap '' XFSZ; ulimit -f ") + blocks + "; exec " +
                                         SP_GAME_EXE + " --frames 2 --data-dir " + dir.File("data") +
                                         " --screenshot " + dir.File("shot.png") + "@1 2>&1");
    EXPECT_EQ(r.exitCode, 2) << blocks << ": " << r.output;
    EXPECT_EQ(r.output.rfind("slingparty: cannot write the screenshot '" + dir.File("shot.png") + "'", 0), 0u)
        << blocks << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << blocks << ": " << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("shot.png"))) << blocks << " KB";
  }
}

// Saves that the disk refuses (no file may grow): the game plays on with its progress in memory,
// says so once however often it saves, and the run exits 2.
TEST(Executable, SavesThatCannotBeWrittenSaySoOnceAndFailTheRun) {
  test::TempDir dir;
  const RunResult r = test::RunCommand("trap '' XFSZ; ulimit -f 0; exec " + std::string(SP_GAME_EXE) +
                                       " --headless --frames 30 --data-dir " + dir.File("data") + " 2>&1");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_EQ(r.output.rfind("Prefs: cannot write " + dir.File("data/prefs.json.tmp"), 0), 0u) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

// One game per data folder: a second game on the folder of a running one stops at its start,
// naming the folder and the first game's process; once the first has ended the folder is free.
TEST(Executable, ASecondGameOnTheSameDataFolderStopsNamingTheFirst) {
  test::TempDir dir;
  const std::string data = dir.File("data");
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    // Bounded, should this test die before it ends the game.
    ::execl(SP_GAME_EXE, SP_GAME_EXE, "--headless", "--frames", "200000", "--data-dir", data.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Under way once its start screen has saved.
  for (int i = 0; i < 600 && !std::filesystem::exists(data + "/prefs.json"); ++i) ::usleep(50 * 1000);
  const RunResult second = RunGame("--headless --frames 1 --data-dir " + data);
  ::kill(first, SIGKILL);
  int status = 0;
  ::waitpid(first, &status, 0);

  EXPECT_EQ(second.exitCode, 2) << second.output;
  EXPECT_NE(second.output.find("slingparty: the data folder '" + data +
                               "' is in use by another slingparty (process " + std::to_string(first) + ")"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;
  const RunResult after = RunGame("--headless --frames 1 --data-dir " + data);
  EXPECT_EQ(after.exitCode, 0) << after.output;
}

}  // namespace
}  // namespace sp
