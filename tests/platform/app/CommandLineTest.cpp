/*
 * Runs command lines, kept as plain strings in tables, through CommandLine::Parse and checks what
 * comes back: the parsed options for good input, an error text for bad input. Split cuts each
 * string into the argument list that Parse takes, with no program name in front. The argc/argv
 * form of Parse gets a test of its own, since it has that extra first entry to skip.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/shell/CommandLine.h"

namespace sp {
namespace {

// Cuts at spaces only and knows no quotes, so an argument in the tables can't hold a space or be
// empty; an empty line gives an empty list. For "--dt 0.02" the first pass takes 0 to 4, "--dt";
// the next skips the space to 5, finds no further space and takes 5 to 9, "0.02".
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    // Only trailing spaces were left. Going on would push an empty argument.
    if (i >= line.size()) break;
    size_t end = line.find(' ', i);
    if (end == std::string::npos) end = line.size();
    args.push_back(line.substr(i, end - i));
    i = end;
  }
  return args;
}

TEST(CommandLine, GoodArguments) {
  struct Case {
    const char* line;
    std::function<bool(const Options&)> check;
  };
  const Case cases[] = {
      {"",
       [](const Options& o) {
         // Compared exactly, so the default step must be the same double as 1.0 / 30 and not a
         // rounded decimal.
         return !o.headless && o.dt == 1.0 / 30 && !o.frames && o.screenshots.empty();
       }},
      {"--headless --frames 300", [](const Options& o) { return o.headless && o.frames == 300; }},
      {"--frames 0", [](const Options& o) { return o.frames == 0; }},
      {"--dt 0.02", [](const Options& o) { return o.dt == 0.02; }},
      {"--dt=1", [](const Options& o) { return o.dt == 1.0; }},
      {"--seed 18446744073709551615", [](const Options& o) { return o.seed == 18446744073709551615ull; }},
      {"--input replay.txt --autoplay",
       [](const Options& o) { return o.inputFile == "replay.txt" && o.autoplay; }},
      {"--record out/events.txt", [](const Options& o) { return o.recordFile == "out/events.txt"; }},
      {"--assets mods --data-dir /tmp/d --log run.log",
       [](const Options& o) {
         return o.assetsDir == "mods" && o.dataDir == "/tmp/d" && o.logFile == "run.log";
       }},
      {"--platform android", [](const Options& o) { return o.platform == RuntimePlatform::Android; }},
      {"--platform ios", [](const Options& o) { return o.platform == RuntimePlatform::IPhone; }},
      {"--language chinese-simplified",
       [](const Options& o) { return o.language == SystemLanguage::ChineseSimplified; }},
      {"--language japanese", [](const Options& o) { return o.language == SystemLanguage::Japanese; }},
      {"--culture de-DE", [](const Options& o) { return o.culture == "de-DE"; }},
      {"--screen 720x1280",
       [](const Options& o) { return o.screen && o.screen->width == 720 && o.screen->height == 1280; }},
      {"--screenshot shot.png@30 --screenshot a@b.png@1",
       [](const Options& o) {
         return o.screenshots.size() == 2 && o.screenshots[0].file == "shot.png" &&
                o.screenshots[0].frame == 30 && o.screenshots[1].file == "a@b.png" &&
                o.screenshots[1].frame == 1;
       }},
      {"--frames 30 --screenshot last.png@30",
       [](const Options& o) { return o.frames == 30 && o.screenshots.at(0).frame == 30; }},
      {"--debug-physics", [](const Options& o) { return o.debugPhysics; }},
      {"", [](const Options& o) { return !o.noFastForward; }},
      {"--no-fast-forward", [](const Options& o) { return o.noFastForward; }},
      {"", [](const Options& o) { return !o.mute && o.audioOutFile.empty() && o.audioLogFile.empty(); }},
      {"--mute --audio-out mix.wav --audio-log=sounds.txt",
       [](const Options& o) {
         // A value may follow as the next argument or after an equals sign, and both forms may be
         // mixed on one line.
         return o.mute && o.audioOutFile == "mix.wav" && o.audioLogFile == "sounds.txt";
       }},
      {"--help", [](const Options& o) { return o.help; }},
      {"--frames 5 --frames 9", [](const Options& o) { return o.frames == 9; }},  // the last one counts
  };
  for (const auto& c : cases) {
    auto r = CommandLine::Parse(Split(c.line));
    EXPECT_TRUE(r.Ok()) << c.line << ": " << r.error;
    // Runs even if the parse failed, because EXPECT_TRUE doesn't end the test. A check must
    // therefore guard what it dereferences, as the --screen row does by testing o.screen first.
    EXPECT_TRUE(c.check(r.options)) << c.line;
  }
}

TEST(CommandLine, BadArgumentsGiveOneLineNamingTheOption) {
  struct Case {
    const char* line;
    // Matched as a substring of the error, so "--screen" would also be found in a message about
    // --screenshot. Rows where the reason matters look for part of the sentence instead.
    const char* mentions;
  };
  // Several rows sit one step past a limit: the seed 18446744073709551616 is 2^64, one more than
  // the largest seed accepted above. Frame 31 against a run of 30 fails with the two options in
  // either order, so that rule can't depend on which is read first. In "--input --autoplay" the
  // second option must not be swallowed as a file name.
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"stray", "stray"},
      {"--frames", "--frames"},
      {"--frames -1", "--frames"},
      {"--frames ten", "--frames"},
      {"--frames 10x", "--frames"},
      {"--dt 0", "--dt"},
      {"--dt -0.1", "--dt"},
      {"--dt nan", "--dt"},
      {"--dt inf", "--dt"},
      {"--dt 2", "--dt"},
      {"--seed -1", "--seed"},
      {"--seed 18446744073709551616", "--seed"},
      {"--platform windows", "--platform"},
      {"--language klingon", "--language"},
      {"--culture xx-YY", "--culture"},
      {"--culture", "--culture"},
      {"--screen 720", "--screen"},
      {"--screen 0x100", "--screen"},
      {"--screen 720x", "--screen"},
      {"--screen 99999x100", "--screen"},
      {"--screen -5x100", "--screen"},
      {"--screenshot shot.png", "--screenshot"},
      {"--screenshot @5", "--screenshot"},
      {"--screenshot a.png@-1", "--screenshot"},
      {"--screenshot a.png@0", "frame number of 1 or more"},  // the first frame is 1
      {"--frames 30 --screenshot a.png@31", "asks for frame 31, but --frames stops after 30"},
      {"--screenshot a.png@31 --frames 30", "asks for frame 31"},
      {"--headless --screenshot a.png@3", "--headless draws none"},
      {"--input --autoplay", "--input"},
      {"--log=", "--log"},
      {"--headless=yes", "--headless"},
      {"--audio-out", "--audio-out"},
      {"--audio-log --mute", "--audio-log"},
      {"--mute=1", "--mute"},
  };
  for (const auto& c : cases) {
    auto r = CommandLine::Parse(Split(c.line));
    EXPECT_FALSE(r.Ok()) << c.line;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.line << ": " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.line << ": " << r.error;
  }
  EXPECT_EQ(CommandLine::kBadArgumentsExitCode, 2);
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
  // The array has no closing null, so the count passed to Parse must match its four entries. Were
  // the first entry read as an argument, it would be refused like "stray" above.
  const char* argv[] = {"slingparty", "--headless", "--screen", "1080x1920"};
  auto r = CommandLine::Parse(4, argv);
  // ASSERT rather than EXPECT, as the screen size is dereferenced below.
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.screen->height, 1920);
  for (const char* option : {"--screenshot FILE@N", "--mute", "--audio-out FILE", "--audio-log FILE"})
    EXPECT_NE(CommandLine::Usage().find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace sp
