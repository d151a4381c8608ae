// Copies of the process: each task runs from the state of the moment it was copied, its results
// come back in order, nothing it does reaches the process, and a stop or a failure leaves the rest
// to the caller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/shell/ProcessCopies.h"

namespace sp {
namespace {

TEST(ProcessCopies, RunFromTheMomentTheyAreMadeAndHandBackInOrder) {
  if (!ProcessCopies::Available()) GTEST_SKIP() << "this process cannot be copied here";
  struct Case {
    const char* label;
    int count, parallel, stopAfter, failAt;  // stopAfter, failAt: -1 for none
    int handed;
  } cases[] = {
      {"one at a time", 4, 1, -1, -1, 4},
      {"side by side", 7, 3, -1, -1, 7},
      {"more at once than there are", 2, 8, -1, -1, 2},
      {"stopped by the taker", 6, 3, 2, -1, 3},
      {"a task that throws", 5, 2, -1, 3, 3},
      {"none", 0, 2, -1, -1, 0},
  };
  for (const Case& c : cases) {
    int counter = 100;  // each copy counts on from what the taker had counted when it was made
    std::vector<std::string> taken;
    const int handed = ProcessCopies::Run(
        c.count, c.parallel,
        [&](int i) {
          if (i == c.failAt) throw std::runtime_error("no");
          counter += 1000;  // in the copy only
          return std::to_string(i) + ":" + std::to_string(counter);
        },
        [&](int i, const std::string& bytes) {
          taken.push_back(bytes);
          ++counter;
          return i != c.stopAfter;
        });
    EXPECT_EQ(handed, c.handed) << c.label;
    ASSERT_EQ(static_cast<int>(taken.size()), c.handed) << c.label;
    EXPECT_EQ(counter, 100 + c.handed) << c.label << ": a copy's change reached the process";
    for (int i = 0; i < c.handed; ++i) {
      EXPECT_EQ(taken[static_cast<size_t>(i)].substr(0, taken[static_cast<size_t>(i)].find(':')),
                std::to_string(i))
          << c.label;
      // One at a time, every copy is made after the takes before it.
      if (c.parallel == 1) {
        EXPECT_EQ(taken[static_cast<size_t>(i)], std::to_string(i) + ":" + std::to_string(1100 + i));
      }
    }
  }
}

}  // namespace
}  // namespace sp
