// The committed generated sources are what the generator produces now: it regenerates every
// file into a temporary directory (re-running its exact W.A = I check of every kernel) and
// compares them with the files in the tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(GeneratedKernels, CommittedFilesMatchTheGenerator)
{
  const std::string cmd = std::string("python3 \"") + ZUB_SOURCE_DIR + "/tools/bezier/generate.py\" --check";
  const int status = std::system(cmd.c_str());
  ASSERT_NE(status, -1) << "could not run " << cmd;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << cmd << " reports stale generated files; run python3 tools/bezier/generate.py";
}
