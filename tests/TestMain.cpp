// Test entry point: tests run with the engine log off unless a test captures it.
#include <gtest/gtest.h>

#include "platform/core/RunFaults.h"

namespace {

// Each test starts a run of its own: no fault counted, and no content error already written (the
// same error is written once a run), whichever tests ran before it in this process.
class FreshRun : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { sp::RunFaults::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
  return RUN_ALL_TESTS();
}
