// The ring between the game thread and the audio callback: order kept, a full ring refuses at
// once, and two threads hand every value over exactly once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/audio/SpscQueue.h"

namespace sp {
namespace {

TEST(SpscQueue, KeepsOrderRefusesWhenFullAndWrapsAround) {
  SpscQueue<int, 4> q;
  int out = 0;
  EXPECT_FALSE(q.Pop(out));
  // Several laps of the ring, each filled to the brim, so the indices pass the capacity.
  for (int lap = 0; lap < 5; ++lap) {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.Push(lap * 10 + i)) << lap;
    EXPECT_FALSE(q.Push(99)) << "a full ring takes nothing more";
    EXPECT_EQ(q.Size(), 4u);
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(q.Pop(out));
      EXPECT_EQ(out, lap * 10 + i);
    }
    EXPECT_FALSE(q.Pop(out));
  }
}

TEST(SpscQueue, TwoThreadsHandOverEveryValueOnceInOrder) {
  SpscQueue<uint32_t, 64> q;
  constexpr uint32_t kCount = 200000;
  std::vector<uint32_t> received;
  received.reserve(kCount);
  std::thread consumer([&] {
    uint32_t v = 0;
    while (received.size() < kCount)
      if (q.Pop(v)) received.push_back(v);
  });
  for (uint32_t i = 0; i < kCount;)
    if (q.Push(i)) ++i;  // a full ring: try again, as the game would drop it instead
  consumer.join();
  ASSERT_EQ(received.size(), kCount);
  for (uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(received[i], i);
}

}  // namespace
}  // namespace sp
