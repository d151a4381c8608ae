/*
 * Feeds made-up times to the pacer and compares the waits it returns, so no test really sleeps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FramePacer.h"

namespace sp {
namespace {

TEST(FramePacer, SpacesFramesByTheTargetRateOrLeavesItToVerticalSync) {
  struct Case {
    const char* label;
    int targetFrameRate, vSyncCount;
    int swapInterval;
    std::vector<double> workEnds;  // when each frame's work ended, seconds
    std::vector<double> delays;    // the wait before presenting it
  };
  // At 30 fps the slots are 1/30 s apart. Work ending at 0.01 waits about 0.0233 for the slot at
  // 0.0333. Work ending at 0.2 has missed its slot, so it waits 0 and the grid restarts there: the
  // next slot is 0.2333, and work ending at 0.21 waits 0.0233.
  const Case cases[] = {
      {"30 fps, quick frames keep a steady grid",
       30,
       0,
       0,
       {0.0, 0.01, 0.04, 0.07},
       {0, 1.0 / 30 - 0.01, 2.0 / 30 - 0.04, 0.1 - 0.07}},
      {"30 fps, a late frame is not rushed",
       30,
       0,
       0,
       {0.0, 0.03, 0.2, 0.21},
       {0, 1.0 / 30 - 0.03, 0, 0.2 + 1.0 / 30 - 0.21}},
      {"vertical sync waits in the swap", 30, 1, 1, {0.0, 0.001}, {0, 0}},
      {"every second refresh", -1, 2, 2, {0.0}, {0}},
      {"no target, no sync: as fast as made", -1, 0, 0, {0.0, 0.001}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FramePacer p;
    p.Configure(c.targetFrameRate, c.vSyncCount);
    EXPECT_EQ(p.swapInterval(), c.swapInterval);
    for (size_t i = 0; i < c.workEnds.size(); ++i)
      EXPECT_NEAR(p.DelayBeforePresent(c.workEnds[i]), c.delays[i], 1e-9);
  }
}

TEST(FramePacer, ReportsWhenTheSwapIntervalChanges) {
  FramePacer p;
  // The first call reports a change even for interval 0; after that, a new frame rate alone does
  // not.
  EXPECT_TRUE(p.Configure(30, 0));
  EXPECT_FALSE(p.Configure(60, 0));
  EXPECT_TRUE(p.Configure(60, 1));
}

}  // namespace
}  // namespace sp
