// A launch played fast is the same game: a paced, drawn replay of a stage whose launch is
// watched with a finger held (and so plays at five game frames a drawn frame) writes the same
// engine log, the same record of sounds and the same mix to the byte as the same replay drawn
// frame by frame (--no-fast-forward). (How much wall time it saves is a figure of the stage
// solver's, not a timed test: the rule itself is LaunchPaceTest's, the batching FrameBatchTest's.)
#include <gtest/gtest.h>

#include <string>

#include "../support/Command.h"
#include "../support/Files.h"
#include "../support/TempDir.h"

namespace sp {
namespace {

// Stage 1 at 540x960: a pull to the left launches the character to the right, off the walls
// and up through the allies; a finger goes down during the launch and stays down.
constexpr const char* kHeldLaunch =
    "8 down 260 250\n9 move 200 250\n10 move 150 250\n12 up 150 250\n"
    "20 down 400 500\n290 up 400 500\n";
constexpr int kFrames = 300;

TEST(FastForwardRun, APacedReplayPlaysTheSameGame) {
  test::TempDir dir;
  test::WriteFile(dir.File("held.txt"), kHeldLaunch);
  auto play = [&](const std::string& name, const std::string& extra) {
    const std::string args = "--screen 540x960 --seed 3 --culture en-US --frames " + std::to_string(kFrames) +
                             " --input " + dir.File("held.txt") + " --data-dir " + dir.File(name) +
                             " --log " + dir.File(name + ".log") + " --audio-out " + dir.File(name + ".wav") +
                             " --audio-log " + dir.File(name + ".sounds") + extra;
    return test::RunGame(args, "SDL_VIDEODRIVER=offscreen");
  };
  const test::CommandRun fast = play("fast", "");
  const test::CommandRun every = play("every", " --no-fast-forward");
  ASSERT_EQ(fast.exitCode, 0) << fast.output;
  ASSERT_EQ(every.exitCode, 0) << every.output;

  const std::string log = test::ReadAll(dir.File("fast.log"));
  EXPECT_NE(log.find("ShotPlayer("), std::string::npos) << "the replay launches";
  EXPECT_NE(log.find("ChangeFollower("), std::string::npos) << "and the launch gathers allies";
  EXPECT_EQ(log, test::ReadAll(dir.File("every.log")));
  EXPECT_EQ(test::ReadAll(dir.File("fast.sounds")), test::ReadAll(dir.File("every.sounds")));
  EXPECT_EQ(test::ReadBytes(dir.File("fast.wav")), test::ReadBytes(dir.File("every.wav")));
}

}  // namespace
}  // namespace sp
