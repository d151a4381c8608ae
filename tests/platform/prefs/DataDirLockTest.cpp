// One game per data folder: the lock is held until released, the second taker is told the folder
// and the holder's process, and a link planted at the lock file is not followed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../support/TempDir.h"
#include "platform/prefs/DataDirLock.h"

namespace sp {
namespace {

TEST(DataDirLock, ASecondTakerIsToldTheFolderAndTheHolderUntilItIsReleased) {
  test::TempDir dir;
  DataDirLock first, second;
  std::string error;
  ASSERT_TRUE(first.Acquire(dir.Path(), error)) << error;
  EXPECT_FALSE(second.Acquire(dir.Path(), error));
  EXPECT_FALSE(second.held());
  EXPECT_NE(error.find("'" + dir.Path() + "' is in use by another slingparty"), std::string::npos) << error;
  EXPECT_NE(error.find("(process " + std::to_string(getpid()) + ")"), std::string::npos) << error;

  first.Release();
  EXPECT_TRUE(second.Acquire(dir.Path(), error)) << error;
  // Another folder is another lock.
  test::TempDir other;
  DataDirLock third;
  EXPECT_TRUE(third.Acquire(other.Path(), error)) << error;
}

TEST(DataDirLock, ALinkAtTheLockFileIsNotFollowed) {
  test::TempDir dir, elsewhere;
  const std::string target = elsewhere.File("precious");
  std::ofstream(target) << "keep me\n";
  ASSERT_EQ(::symlink(target.c_str(), dir.File(DataDirLock::kFileName).c_str()), 0);
  DataDirLock lock;
  std::string error;
  EXPECT_FALSE(lock.Acquire(dir.Path(), error));
  EXPECT_NE(error.find("cannot use the data folder '" + dir.Path() + "'"), std::string::npos) << error;
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep me\n");
}

}  // namespace
}  // namespace sp
