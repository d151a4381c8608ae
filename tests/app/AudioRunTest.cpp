// The game's sounds through the executable, as a user or a test harness runs it: the record of
// started sounds (--audio-log) follows a replayed stage event by event and frame by frame, the
// engine log does not change for it, renders of the mix (--audio-out) repeat to the byte, silent
// runs render silence, a run nobody hears makes no sound, and broken recipes or unwritable files
// stop the start like other faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Command.h"
#include "../support/Files.h"
#include "../support/TempDir.h"

namespace sp {
namespace {

using GameRun = test::CommandRun;  // stdout and stderr together

// The arguments are the test's own; paths come from its temporary folder.
GameRun Game(const std::string& args, const std::string& env = "") { return test::RunGame(args, env); }

using test::ReadBytes;
using test::WriteFile;
constexpr auto Lines = test::ReadLines;

struct Started {
  int frame = 0;
  std::string sound;  // after "Audio/"
  float gain = 1, pitch = 1, pan = 0;
};

std::vector<Started> Record(const std::string& path) {
  std::vector<Started> out;
  for (const std::string& line : Lines(path)) {
    std::istringstream in(line);
    Started s;
    std::string path, gain, pitch, pan;
    in >> s.frame >> path >> gain >> pitch >> pan;
    s.sound = path.substr(path.find('/') + 1);
    s.gain = std::stof(gain.substr(5));
    s.pitch = std::stof(pitch.substr(6));
    s.pan = std::stof(pan.substr(4));
    out.push_back(s);
  }
  return out;
}

int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Stage 1 at 1080x1920: the vibration button, then a pull straight down from the player, so the
// launch runs up through the three allies into the boss and wins.
constexpr const char* kStageOne =
    "5 down 840 260\n6 up 840 260\n"
    "20 down 540 370\n22 move 540 330\n24 move 540 290\n26 move 540 250\n28 move 540 200\n"
    "30 move 540 150\n32 up 540 150\n";
constexpr int kPressFrame = 5, kReleaseFrame = 32, kFrames = 200;

class AudioRun : public testing::Test {
 protected:
  void SetUp() override { WriteFile(dir.File("stage1.txt"), kStageOne); }
  std::string Replay(const std::string& data) const {
    return "--headless --seed 3 --culture en-US --frames " + std::to_string(kFrames) + " --input " +
           dir.File("stage1.txt") + " --data-dir " + dir.File(data);
  }
  test::TempDir dir;
};

TEST_F(AudioRun, AReplayedStageSoundsEachEventInOrderInItsFrame) {
  GameRun r = Game(Replay("a") + " --audio-log " + dir.File("sounds.txt") + " --log " + dir.File("a.log"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
  const std::vector<Started> sounds = Record(dir.File("sounds.txt"));
  const std::vector<std::string> log = Lines(dir.File("a.log"));

  // The order of what happened, each pull creak aside.
  std::vector<std::string> order;
  std::vector<Started> pulls, joins, coins;
  for (const Started& s : sounds) {
    if (s.sound == "Pull") pulls.push_back(s);
    if (s.sound == "Join") joins.push_back(s);
    if (s.sound == "Coin") coins.push_back(s);
    // The coins land while the slide goes on, before or after the match: they are checked below.
    if (s.sound != "Pull" && s.sound != "Coin") order.push_back(s.sound);
  }
  ASSERT_EQ(CountPrefix(log, "ChangeFollower("), 3) << "the replay should still gather the three allies";
  EXPECT_EQ(order, (std::vector<std::string>{"Click", "Launch", "Join", "Join", "Join", "Match", "Win"}));
  ASSERT_EQ(sounds.front().sound, "Click");
  EXPECT_EQ(sounds.front().frame, kPressFrame);

  // The band creaks while it is pulled, a step higher each time; the whoosh comes with the release.
  ASSERT_GE(pulls.size(), 2u);
  for (size_t i = 0; i < pulls.size(); ++i) {
    EXPECT_GE(pulls[i].frame, 20);  // the press that begins the pull is frame 20
    EXPECT_LT(pulls[i].frame, kReleaseFrame);
    if (i > 0) {
      EXPECT_GT(pulls[i].pitch, pulls[i - 1].pitch);
    }
  }
  const auto launch =
      std::find_if(sounds.begin(), sounds.end(), [](const Started& s) { return s.sound == "Launch"; });
  EXPECT_EQ(launch->frame, kReleaseFrame);

  // Each ally pops a step higher than the one before; its coins land half a second later, in the
  // key of the party that earned them (two allies that join together ring their coins alike).
  ASSERT_EQ(joins.size(), 3u);
  ASSERT_EQ(coins.size(), 3u);
  EXPECT_EQ(CountPrefix(log, "GetMoney("), 3);
  for (size_t i = 0; i < joins.size(); ++i) {
    EXPECT_GT(joins[i].frame, kReleaseFrame);
    if (i > 0) {
      EXPECT_GE(joins[i].pitch, joins[i - 1].pitch);
      EXPECT_GE(coins[i].pitch, coins[i - 1].pitch);
    }
    EXPECT_NEAR(coins[i].frame - joins[i].frame, 16, 2) << i;
    EXPECT_TRUE(
        std::any_of(joins.begin(), joins.end(), [&](const Started& j) { return j.pitch == coins[i].pitch; }))
        << "coin " << i << " rings in no join's key";
  }
  EXPECT_GT(joins.back().pitch, joins.front().pitch);
  // The match and the won match's fanfare come together, after the last ally.
  const auto match =
      std::find_if(sounds.begin(), sounds.end(), [](const Started& s) { return s.sound == "Match"; });
  const auto win =
      std::find_if(sounds.begin(), sounds.end(), [](const Started& s) { return s.sound == "Win"; });
  EXPECT_GT(match->frame, joins.back().frame);
  EXPECT_EQ(win->frame, match->frame);

  // The engine log is the same line for line with or without the sounds' record.
  GameRun quiet = Game(Replay("b") + " --log " + dir.File("b.log"));
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_EQ(Lines(dir.File("b.log")), log);
}

TEST_F(AudioRun, TwoRendersOfOneReplayAreTheSameToTheByte) {
  for (const char* run : {"a", "b"}) {
    GameRun r = Game(Replay(run) + " --audio-out " + dir.File(std::string(run) + ".wav"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  const std::vector<char> a = ReadBytes(dir.File("a.wav")), b = ReadBytes(dir.File("b.wav"));
  ASSERT_EQ(a.size(), 44u + kFrames * 1600 * 4) << "48 kHz stereo, 16 bits, for 200 frames of 1/30 s";
  EXPECT_TRUE(a == b) << "the two renders differ";
  EXPECT_TRUE(std::any_of(a.begin() + 44, a.end(), [](char c) { return c != 0; })) << "the render is silent";
}

// Sound and music each have their switch; --mute silences both for the run and leaves the stored
// switches alone.
TEST_F(AudioRun, MuteAndTheSwitchesSilenceWhatTheyShouldAndMuteLeavesTheStoreAlone) {
  const std::string saved = R"({"vibration": 1, "startDateTime": "2026/12/22 21:05:09")";
  WriteFile(dir.File("off/prefs.json"), saved + R"(, "sound": 0, "music": 0})");
  WriteFile(dir.File("soundoff/prefs.json"), saved + R"(, "sound": 0})");
  WriteFile(dir.File("musicoff/prefs.json"), saved + R"(, "music": 0})");
  struct Case {
    const char* label;
    std::string args;
    bool silent;       // the whole mix
    bool sounds;       // anything in the sounds' record
    int sound, music;  // the switches in the store after the run
  } cases[] = {
      {"nothing happens: the music plays", "--headless --frames 90 --data-dir " + dir.File("idle"), false,
       false, 1, 1},
      {"--mute", Replay("muted") + " --mute", true, false, 1, 1},
      {"both switched off", Replay("off"), true, false, 0, 0},
      {"sound off: the music plays", Replay("soundoff"), false, false, 0, 1},
      {"music off: the sounds play", Replay("musicoff"), false, true, 1, 0},
  };
  for (const Case& c : cases) {
    const std::string wav = dir.File("run.wav"), record = dir.File("run.txt");
    GameRun r = Game(c.args + " --audio-out " + wav + " --audio-log " + record);
    ASSERT_EQ(r.exitCode, 0) << c.label << ": " << r.output;
    const std::vector<char> bytes = ReadBytes(wav);
    ASSERT_GT(bytes.size(), 44u + 80 * 1600 * 4) << c.label;
    EXPECT_EQ(std::all_of(bytes.begin() + 44, bytes.end(), [](char b) { return b == 0; }), c.silent)
        << c.label;
    EXPECT_EQ(!Lines(record).empty(), c.sounds) << c.label;
    const std::string data = c.args.substr(c.args.find("--data-dir ") + 11);
    std::ifstream prefs(data.substr(0, data.find(' ')) + "/prefs.json");
    const std::string stored{std::istreambuf_iterator<char>(prefs), std::istreambuf_iterator<char>()};
    EXPECT_NE(stored.find("\"sound\": " + std::to_string(c.sound)), std::string::npos)
        << c.label << ": " << stored;
    EXPECT_NE(stored.find("\"music\": " + std::to_string(c.music)), std::string::npos)
        << c.label << ": " << stored;
  }
}

// The recipes are read and checked at the start of every run, heard or not: --mute and a
// headless run make no sound, yet a broken file stops them as it stops any other.
TEST_F(AudioRun, BrokenRecipesAndUnwritableFilesStopTheStartWithOneLine) {
  WriteFile(dir.File("broken/Audio/Sounds.json"),
            R"({ "sounds": { "Join": { "layers": [ { "wave": "sine", "note": "X9" } ] } } })");
  const std::string tone = R"({ "layers": [ { "wave": "sine", "note": "C5", "decay": 0.1 } ] })";
  WriteFile(dir.File("lacking/Audio/Sounds.json"), R"({ "sounds": { "Click": )" + tone + "} }");
  std::string many;
  for (int i = 0; i <= 100; ++i) many += (i ? ", \"S" : "\"S") + std::to_string(i) + "\": " + tone;
  WriteFile(dir.File("many/Audio/Sounds.json"), "{ \"sounds\": { " + many + " } }");
  std::string longOnes;
  for (int i = 0; i < 8; ++i)
    longOnes += (i ? ", \"L" : "\"L") + std::to_string(i) +
                R"(": { "layers": [ { "wave": "sine", "note": "C4", "attack": 4, "decay": 4 } ] })";
  WriteFile(dir.File("long/Audio/Sounds.json"), "{ \"sounds\": { " + longOnes + " } }");
  const std::string run = "--headless --frames 1 --data-dir " + dir.File("data");
  struct Case {
    const char* label;
    std::string args;
    int exitCode;
    const char* mentions;
  } cases[] = {
      {"broken recipe", run + " --assets " + dir.File("broken"), 3,
       "Audio/Sounds.json: /sounds/Join/layers/0/note: 'X9' is not a note"},
      {"broken recipe, muted", run + " --mute --assets " + dir.File("broken"), 3,
       "Audio/Sounds.json: /sounds/Join/layers/0/note: 'X9' is not a note"},
      {"a sound the game plays missing, muted", run + " --mute --assets " + dir.File("lacking"), 3,
       "Audio/Sounds.json: no sound 'Clear', which the game plays"},
      {"more than 100 sounds, muted", run + " --mute --assets " + dir.File("many"), 3,
       "Audio/Sounds.json: /sounds: 101 sounds, more than 100"},
      {"more than a minute of sound, muted", run + " --mute --assets " + dir.File("long"), 3,
       "Audio/Sounds.json: /sounds/L7: the sounds up to here last 64 s together, longer than 60 s"},
      {"unwritable mix", run + " --audio-out " + dir.File("no/such/mix.wav"), 2,
       "cannot write the audio file"},
      {"unwritable record", run + " --audio-log " + dir.File("no/such/sounds.txt"), 2,
       "cannot write the audio record"},
      {"mix without a file", run + " --audio-out", 2, "--audio-out needs a value"},
  };
  for (const Case& c : cases) {
    GameRun r = Game(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.label << ": " << r.output;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.label << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.label << ": " << r.output;
  }
}

// A sound's samples are made only when something will play them: the output, or the mix file.
// The launch's recipe here reads well but would pass full scale once made, which is a content
// fault of the run (exit 3) wherever it is made; so a run that ends well never made it. The
// replay launches at frame 32; a window's output (SDL's file-writing driver here, no sound card
// needed) also makes the sounds not played yet, one a frame.
TEST_F(AudioRun, TheSoundsAreMadeOnlyForARunThatIsHeard) {
  nlohmann::json recipes =
      nlohmann::json::parse(test::ReadBytes(std::string(SP_SOURCE_DIR) + "/assets/Audio/Sounds.json"));
  recipes["sounds"]["Launch"]["gain"] = 4;
  WriteFile(dir.File("loud/Audio/Sounds.json"), recipes.dump());
  WriteFile(dir.File("soundoff/prefs.json"),
            R"({"vibration": 1, "startDateTime": "2026/12/22 21:05:09", "sound": 0})");
  const std::string loud = " --assets " + dir.File("loud");
  const std::string window = "--seed 3 --culture en-US --frames 40 --screen 1080x1920 --input " +
                             dir.File("stage1.txt") + loud + " --data-dir " + dir.File("window");
  const std::string output = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + dir.File("output.raw");
  const std::string refused = "Audio/Sounds.json: /sounds/Launch: the sound peaks at";
  struct Case {
    const char* label;
    std::string args, env;
    bool made;
  } cases[] = {
      {"headless, only the record of sounds", Replay("a") + loud + " --audio-log " + dir.File("a.txt"), "",
       false},
      {"--mute with a mix file", Replay("b") + loud + " --mute --audio-out " + dir.File("b.wav"), "", false},
      {"the sound switched off, with a mix file",
       Replay("soundoff") + loud + " --audio-out " + dir.File("c.wav"), "", false},
      {"a window's output, muted", window + " --mute", output, false},
      {"a mix file", Replay("d") + loud + " --audio-out " + dir.File("d.wav"), "", true},
      {"a window's output", window, output, true},
      {"a window's output, nothing played: made ahead in its first frames",
       "--frames 20" + loud + " --data-dir " + dir.File("idle"), output, true},
  };
  for (const Case& c : cases) {
    GameRun r = Game(c.args, c.env);
    if (!c.made) {
      EXPECT_EQ(r.exitCode, 0) << c.label << ": " << r.output;
      EXPECT_EQ(r.output.find(refused), std::string::npos) << c.label << ": " << r.output;
      continue;
    }
    EXPECT_EQ(r.exitCode, 3) << c.label << ": " << r.output;
    EXPECT_EQ(r.output.rfind(refused, 0), 0u) << c.label << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.label << ": " << r.output;
  }
  // The record says what the game started, made or not.
  std::vector<std::string> started;
  for (const Started& s : Record(dir.File("a.txt"))) started.push_back(s.sound);
  EXPECT_NE(std::find(started.begin(), started.end(), "Launch"), started.end());
}

// A mix or a record that the disk stops taking (the device that is always full) during the run,
// or only when the mix is completed at the end: one line naming the file, and exit 2, as for the
// log and the input record.
TEST_F(AudioRun, AMixOrRecordThatTheDiskStopsTakingSaysSoOnceAndFailsTheRun) {
  struct Case {
    const char* label;
    std::string args;
    const char* mentions;
  } cases[] = {
      {"mix during the run", Replay("a") + " --audio-out /dev/full",
       "cannot write the audio file '/dev/full'"},
      {"mix at its end", "--headless --frames 1 --data-dir " + dir.File("b") + " --audio-out /dev/full",
       "cannot write the audio file '/dev/full'"},
      {"record during the run", Replay("c") + " --audio-log /dev/full",
       "cannot write the audio record '/dev/full'"},
  };
  for (const Case& c : cases) {
    GameRun r = Game(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.label << ": " << r.output;
    EXPECT_EQ(r.output.rfind(std::string("slingparty: ") + c.mentions, 0), 0u) << c.label << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.label << ": " << r.output;
  }
}

// A window on a machine without sound hardware: no output is no error, and the system's sound
// libraries say nothing on the game's stderr.
TEST_F(AudioRun, NoSoundDeviceIsNoError) {
  GameRun r = Game("--frames 3 --data-dir " + dir.File("data") + " --audio-log " + dir.File("s.txt"),
                   "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
}

}  // namespace
}  // namespace sp
