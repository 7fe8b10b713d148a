// A test that runs in a fresh directory of its own: SetUp makes it under /tmp and moves into it,
// TearDown moves back and removes it with everything the test wrote there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zub_scratch_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    ASSERT_EQ(getcwd(old, sizeof old), old);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old), 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string dir;  // the directory the test runs in
  char old[4096];   // where it was started
};
