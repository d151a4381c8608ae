/*
 * Feeds queued pointer and key events to InputState and checks what each frame shows. Events go in
 * through Queue or QueueKey and change nothing visible until BeginFrame takes them into the
 * frame's snapshot. Mouse and fingers share one pointer, held by whichever pressed first, and
 * events flagged synthetic are dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputState.h"

namespace sp {
namespace {

PointerEvent Mouse(PointerEvent::Kind k, float x, float y, bool synthetic = false) {
  return {k, PointerSource::Mouse, 0, {x, y}, synthetic};
}
PointerEvent Finger(PointerEvent::Kind k, int64_t id, float x, float y, bool synthetic = false) {
  return {k, PointerSource::Touch, id, {x, y}, synthetic};
}
constexpr auto Down = PointerEvent::Kind::Down;
constexpr auto Move = PointerEvent::Kind::Move;
constexpr auto Up = PointerEvent::Kind::Up;

// "D" went down, "H" held, "U" went up, "-" nothing; then the position.
std::string Frame(const InputState& s) {
  std::string f;
  if (s.pointerDown()) f += 'D';
  if (s.pointerHeld()) f += 'H';
  if (s.pointerUp()) f += 'U';
  if (f.empty()) f += '-';
  f += '@';
  f += std::to_string(static_cast<int>(s.pointerPosition().x));
  f += ',';
  f += std::to_string(static_cast<int>(s.pointerPosition().y));
  return f;
}

TEST(InputState, MouseAndTouchMakeOnePrimaryPointerWithNoDoubleCounting) {
  struct Case {
    const char* label;
    std::vector<std::vector<PointerEvent>> frames;  // the events that arrive before each frame
    std::vector<std::string> seen;
  };
  // A press and a release never share a frame here; the later event waits. With up at (2, 2) and
  // down at (8, 8) queued together, frame 2 shows the release and frame 3 the new press. A finger
  // that is not down has no say over the position, so its move to (70, 70) leaves the pointer at
  // (30, 40), where the mouse hovered.
  const Case cases[] = {
      {"a mouse click over three frames",
       {{Mouse(Down, 10, 20)}, {Mouse(Move, 15, 25)}, {Mouse(Up, 16, 26)}, {}},
       {"DH@10,20", "H@15,25", "U@16,26", "-@16,26"}},
      {"a finger, its mirrored mouse events dropped",
       {{Finger(Down, 7, 100, 200), Mouse(Down, 100, 200, true)},
        {Finger(Move, 7, 110, 190), Mouse(Move, 110, 190, true)},
        {Finger(Up, 7, 110, 190), Mouse(Up, 110, 190, true)}},
       {"DH@100,200", "H@110,190", "U@110,190"}},
      {"a mouse turned into a touch by the system is dropped",
       {{Mouse(Down, 5, 5), Finger(Down, -1, 5, 5, true)}, {Finger(Up, -1, 5, 5, true)}, {Mouse(Up, 5, 5)}},
       {"DH@5,5", "H@5,5", "U@5,5"}},
      {"a second finger is ignored while the first is down",
       {{Finger(Down, 1, 10, 10)},
        {Finger(Down, 2, 90, 90), Finger(Move, 2, 95, 95)},
        {Finger(Up, 2, 95, 95)},
        {Finger(Up, 1, 12, 12)}},
       {"DH@10,10", "H@10,10", "H@10,10", "U@12,12"}},
      {"the mouse is ignored while a finger is down",
       {{Finger(Down, 1, 10, 10)}, {Mouse(Down, 50, 50), Mouse(Up, 50, 50)}, {Finger(Up, 1, 10, 10)}},
       {"DH@10,10", "H@10,10", "U@10,10"}},
      {"a press and release between two frames are seen in two frames",
       {{Mouse(Down, 1, 2), Mouse(Up, 3, 4)}, {}, {}},
       {"DH@1,2", "U@3,4", "-@3,4"}},
      {"a release and a new press between two frames",
       {{Mouse(Down, 1, 1)}, {Mouse(Up, 2, 2), Mouse(Down, 8, 8)}, {}, {Mouse(Up, 9, 9)}},
       {"DH@1,1", "U@2,2", "DH@8,8", "U@9,9"}},
      {"the hovering mouse moves the position, fingers up do not",
       {{Mouse(Move, 30, 40)}, {Finger(Move, 3, 70, 70), Finger(Up, 3, 70, 70)}},
       {"-@30,40", "-@30,40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    InputState s;
    std::vector<std::string> seen;
    for (const auto& events : c.frames) {
      // A frame's events are all queued before BeginFrame, as if they had arrived since the last
      // one.
      for (const PointerEvent& e : events) s.Queue(e);
      s.BeginFrame();
      seen.push_back(Frame(s));
    }
    if (c.seen.size() > c.frames.size()) {
      s.BeginFrame();
      seen.push_back(Frame(s));
    }
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(InputState, KeysGoDownForOneFrame) {
  InputState s;
  s.QueueKey("escape");
  EXPECT_FALSE(s.KeyDown("escape")) << "not before the frame's snapshot";
  s.BeginFrame();
  EXPECT_TRUE(s.KeyDown("escape"));
  EXPECT_FALSE(s.KeyDown("space"));
  // The next snapshot clears the key although no release was queued.
  s.BeginFrame();
  EXPECT_FALSE(s.KeyDown("escape"));
}

TEST(InputState, ResetForgetsAHeldPointer) {
  InputState s;
  s.Queue(Mouse(Down, 1, 1));
  s.BeginFrame();
  // Still waiting in the queue when Reset runs; if it survived, the next frame would show (2, 2)
  // and not (0, 0).
  s.Queue(Mouse(Move, 2, 2));
  s.Reset();
  s.BeginFrame();
  EXPECT_FALSE(s.pointerHeld());
  EXPECT_TRUE(s.pointerPosition() == Vector2(0, 0)) << "a new run starts from the same state";
  // The finger's press counts at once, so Reset has also ended the mouse's hold on the pointer,
  // which would otherwise shut the finger out.
  s.Queue(Finger(Down, 4, 3, 3));
  s.BeginFrame();
  EXPECT_TRUE(s.pointerDown()) << "a new press after the reset counts";
}

}  // namespace
}  // namespace sp
