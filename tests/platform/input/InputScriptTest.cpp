/*
 * Checks the text form of scripted input and its replay through the running frame loop. The
 * parsing tests turn text into events ordered by frame, hold each malformed line to its exact
 * error text, and take events through formatting and back. The last test writes a script to a
 * temporary file, runs eight frames with replay and recording both on, and compares what the input
 * state showed in each frame with the file recorded. Time and the input system are shared static
 * state, so that test resets the clock before Start and calls Stop before it loads the recording.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

TEST(InputScript, ReadsEventsInFrameOrderSkippingCommentsAndBlankLines) {
  // The frame 2 key stands last in the text but must come out first. The lines also mix a trailing
  // comment, a CRLF ending and a leading tab, none of which may reach the events.
  const char* text =
      "# a drag and a key\n"
      "\n"
      "3 down 270 480   # press\r\n"
      "4 move 270.5 420\n"
      "\t6 up 270 300\n"
      "2 key escape\n";
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(text, "drag.txt", events, error)) << error;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], (ScriptEvent{2, ScriptEvent::Kind::Key, {}, "escape"}));
  EXPECT_EQ(events[1], (ScriptEvent{3, ScriptEvent::Kind::Down, {270, 480}, ""}));
  EXPECT_EQ(events[2], (ScriptEvent{4, ScriptEvent::Kind::Move, {270.5f, 420}, ""}));
  EXPECT_EQ(events[3], (ScriptEvent{6, ScriptEvent::Kind::Up, {270, 300}, ""}));
}

TEST(InputScript, BadLinesGiveOneClearErrorLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 down 10 10\nx down 1 2\n", "in.txt:2: 'x' is not a frame number (a whole number, 0 or more)"},
      {"-1 down 1 2", "in.txt:1: '-1' is not a frame number (a whole number, 0 or more)"},
      {"5", "in.txt:1: a frame number must be followed by down, move, up or key"},
      {"5 tap 1 2", "in.txt:1: unknown event 'tap' (expected down, move, up or key)"},
      {"5 down 1", "in.txt:1: expected '<frame> down <x> <y>'"},
      {"5 move 1 2 3", "in.txt:1: expected '<frame> move <x> <y>'"},
      {"5 up 1 abc", "in.txt:1: '1 abc' is not a position in pixels"},
      {"5 up nan 1", "in.txt:1: 'nan 1' is not a position in pixels"},
      {"# ok\n5 key", "in.txt:2: expected '<frame> key <name>'"},
      {"5 key hyperspace", "in.txt:1: unknown key 'hyperspace'"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "in.txt", events, error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(events.empty());
  }
  std::vector<ScriptEvent> events;
  std::string error;
  // No line has been read when the file can't be opened, so the error carries line number 0.
  EXPECT_FALSE(InputScript::Load("/nonexistent/in.txt", events, error));
  EXPECT_EQ(error, "/nonexistent/in.txt:0: cannot be read");
}

TEST(InputScript, FormatsWhatItParses) {
  // The fraction 480.25 is exact in binary, so plain equality holds after the round trip. Frame 0
  // and a negative position are valid input.
  for (const ScriptEvent& e : {ScriptEvent{12, ScriptEvent::Kind::Down, {270, 480.25f}, ""},
                               ScriptEvent{13, ScriptEvent::Kind::Move, {-3, 0}, ""},
                               ScriptEvent{14, ScriptEvent::Kind::Up, {1079, 1919}, ""},
                               ScriptEvent{0, ScriptEvent::Kind::Key, {}, "escape"}}) {
    std::vector<ScriptEvent> back;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(InputScript::Format(e), "x", back, error)) << error;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], e) << InputScript::Format(e);
  }
  EXPECT_EQ(InputScript::Format({12, ScriptEvent::Kind::Down, {270, 480}, ""}), "12 down 270 480");
}

// The replay and the recording go through the live input state, as the frame loop runs it.
TEST(InputSystem, ReplaysAScriptThroughTheFramesAndRecordsWhatItTookIn) {
  std::string dir = testing::TempDir();
  std::string script = dir + "replay_in.txt", record = dir + "replay_out.txt";
  {
    std::ofstream out(script);
    out << "2 down 100 200\n2 up 100 150\n4 key escape\n5 down 10 10\n6 move 20 20\n7 up 30 30\n";
  }
  std::string error;
  Time::Reset();  // the script's frame numbers count from the first frame
  ASSERT_TRUE(InputSystem::Start({script, record}, error)) << error;
  Scene scene;
  std::vector<std::string> seen;
  for (int f = 1; f <= 8; ++f) {
    FrameLoop::RunFrame(scene, 1.0f / 30);
    // Each frame becomes one string: D pressed, H held, U released, E escape, then the pointer's y
    // cut to a whole number.
    std::string s = std::to_string(f) + ":";
    if (Input::GetPointerDown()) s += "D";
    if (Input::GetPointer()) s += "H";
    if (Input::GetPointerUp()) s += "U";
    if (Input::GetKeyDown("escape")) s += "E";
    s += std::to_string(static_cast<int>(Input::pointerPosition().y));
    seen.push_back(s);
  }
  InputSystem::Stop();
  // The script presses and releases in frame 2, but the release shows in frame 3, so the press is
  // held for one frame: "2:DH200", then "3:U150". The position waits with it, as y is still 200 in
  // frame 2. A release frame has no H, and the last position stays on in frames 4 and 8.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:0", "2:DH200", "3:U150", "4:E150", "5:DH10", "6:H20", "7:U30",
                                            "8:30"}));

  std::vector<ScriptEvent> recorded;
  ASSERT_TRUE(InputScript::Load(record, recorded, error)) << error;
  std::vector<std::string> lines;
  for (const ScriptEvent& e : recorded) lines.push_back(InputScript::Format(e));
  EXPECT_EQ(lines, (std::vector<std::string>{"2 down 100 200", "3 up 100 150", "4 key escape", "5 down 10 10",
                                             "6 move 20 20", "7 up 30 30"}))
      << "the recording holds the frames the events took effect in";

  // The system is already stopped here, so Stop must also bear a repeated call.
  InputSystem::Stop();
  EXPECT_FALSE(InputSystem::Start({"/nonexistent/in.txt", ""}, error));
  EXPECT_EQ(error, "/nonexistent/in.txt:0: cannot be read");
  std::remove(script.c_str());
  std::remove(record.c_str());
}

}  // namespace
}  // namespace sp
