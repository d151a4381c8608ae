#pragma once
// The culture tests' fixture: each test may make any culture current, and the one the process
// had comes back when it ends, so tests do not leak into each other.

#include <gtest/gtest.h>

#include <string>

#include "platform/text/Culture.h"

namespace sp::test {

class CultureTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = Culture::Name(); }
  void TearDown() override { Culture::Set(saved_); }
  void Use(const char* tag) { ASSERT_TRUE(Culture::Set(tag)) << tag; }

 private:
  std::string saved_;
};

}  // namespace sp::test
