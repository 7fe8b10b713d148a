// The committed double-precision kernels and dispatcher weight tables are what their generator
// produces now: it re-runs its exact W.A = I check and its hand-checked rows, and compares what
// it would write with the files in the tree, writing nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

TEST(DoubleFamilyGenerator, CommittedFilesMatchTheGenerator) {
  const std::string cmd = std::string("python3 -B \"") + ZUB_SOURCE_DIR + "/tools/bezier/double_family.py\" --check";
  const int status = std::system(cmd.c_str());
  ASSERT_NE(status, -1) << "could not run " << cmd;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << cmd << " reports stale files; run python3 tools/bezier/double_family.py";
}
