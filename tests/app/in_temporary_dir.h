// A working directory of the test's own for the meshes, lists and images the window tests write:
// the current directory moves into a fresh temporary one for the life of the object and back.
#ifndef ZUB_TESTS_APP_IN_TEMPORARY_DIR_H
#define ZUB_TESTS_APP_IN_TEMPORARY_DIR_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <string>

struct InTemporaryDir {
  QTemporaryDir dir;
  std::string previous;
  InTemporaryDir() {
    char cwd[4096];
    previous = getcwd(cwd, sizeof cwd) ? cwd : ".";
    if (chdir(dir.path().toLocal8Bit().constData()) != 0) ADD_FAILURE() << "chdir";
  }
  ~InTemporaryDir() {
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }
};

#endif
