/*
 * Checks the table of shader programs and the preamble of #version and #define lines built for
 * fragment shaders. The options of a window are first combined with the switches of a program's
 * table row by zubProgramOptions, and zubFragmentPreamble then turns the result and the program
 * name into text. The tests compare that text exactly, so the order of the lines counts as much as
 * their presence. The last test runs the Python generator to compare the generated stages with its
 * rules.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "render/render.h"

namespace {

// Takes each switch as a positional argument, so a table row has to state them all and none is
// left at a default by accident.
ZubCompilationOption options(int sol, int jac, int val, int deg, int jacDeg, int stl, bool apple,
                             bool sphere) {
  ZubCompilationOption o;
  o.sol = sol;
  o.jac = jac;
  o.val = val;
  o.deg = deg;
  o.jacDeg = jacDeg;
  o.stl = stl;
  o.appleRenderer = apple;
  o.pntSphere = sphere;
  return o;
}

struct PreambleCase {
  const char* what;
  ZubCompilationOption opt;
  const char* name;
  const char* expected;
};

// #version comes first because GLSL accepts nothing but comments and white space before it. Degree
// lines run from Deg2 up to the degree, with the jacobian's before the solution's: jacDeg 2 and
// deg 3 give Deg2, Deg2, Deg3. The repeated line is harmless, since the preprocessor accepts an
// identical redefinition. POLYGON needs both stl equal to 1 and one of the two polygon names.
TEST(FragmentPreamble, LinesFollowTheOptionsInOrder) {
  const PreambleCase cases[] = {
      {"nothing", options(0, 0, 0, 0, 0, 0, false, false), "P1TriSha", "#version 410\n"},
      {"solution and jacobian", options(1, 1, 0, 3, 2, 0, false, false), "P2TriSha",
       "#version 410\n#define SOL\n#define JAC\n#define HO\n#define Deg2\n#define Deg2\n#define Deg3\n"},
      {"polygon", options(0, 0, 0, 0, 0, 1, false, false), "PolygonSha",
       "#version 410\n#define STL\n#define POLYGON\n"},
      {"polyhedra", options(0, 0, 0, 0, 0, 1, false, false), "PolyhedraSha",
       "#version 410\n#define STL\n#define POLYGON\n"},
      {"straight triangles", options(0, 0, 0, 0, 0, 1, false, false), "P1TriSha",
       "#version 410\n#define STL\n"},
      {"polygon name without stl", options(0, 0, 0, 0, 0, 0, false, false), "PolygonSha",
       "#version 410\n"},
      {"degree 1 gives no HO", options(1, 0, 0, 1, 0, 0, false, false), "x",
       "#version 410\n#define SOL\n"},
      {"jacobian alone gives HO", options(0, 1, 0, 0, 0, 0, false, false), "x",
       "#version 410\n#define JAC\n#define HO\n"},
      {"switches count only at 1", options(2, 2, 2, 0, 0, 2, false, false), "PolygonSha",
       "#version 410\n"},
      {"jacobian degree ignored without jac", options(0, 0, 0, 0, 5, 0, false, false), "x",
       "#version 410\n"},
      {"value, apple and sphere", options(0, 0, 1, 0, 0, 0, true, true), "x",
       "#version 410\n#define VAL\n#define AppleRenderer\n#define PntSphere\n"},
      {"degree capped at 10", options(1, 0, 0, 12, 0, 0, false, false), "x",
       "#version 410\n#define SOL\n#define HO\n#define Deg2\n#define Deg3\n#define Deg4\n#define Deg5\n"
       "#define Deg6\n#define Deg7\n#define Deg8\n#define Deg9\n#define Deg10\n"},
  };
  for (const PreambleCase& c : cases)
    EXPECT_EQ(zubFragmentPreamble(c.opt, c.name), c.expected) << c.what;
}

TEST(FragmentPreamble, LongestPreambleFitsItsBuffer) {
  ZubCompilationOption all = options(1, 1, 1, 10, 10, 1, true, true);
  const std::string p = zubFragmentPreamble(all, "PolygonSha");
  // Each of the two degree runs takes 8 * 13 + 14 = 118 characters. With 88 for #version, STL,
  // POLYGON, SOL, JAC, VAL and HO and 40 for the last two lines, the sum is 88 + 236 + 40 = 364. A
  // new option or a higher degree cap changes this number.
  EXPECT_EQ(p.size(), 364u);
}

// The window has stl 0 and sphere off, so an STL or PntSphere line in the expected text comes from
// the table row. A row can also switch the window's options off, as TextSha does, leaving the
// version line alone.
TEST(ProgramCatalogue, ProgramOptionsTakeTheRowSwitches) {
  const ZubCompilationOption window = options(1, 0, 0, 3, 0, 0, true, false);
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"TextSha", "#version 410\n"},
      {"ScnSha", "#version 410\n#define SOL\n#define HO\n#define Deg2\n#define Deg3\n"
                 "#define AppleRenderer\n#define PntSphere\n"},
      {"CrnSha", "#version 410\n#define SOL\n#define HO\n#define Deg2\n#define Deg3\n"
                 "#define AppleRenderer\n#define PntSphere\n"},
      {"PntPickSha", "#version 410\n#define SOL\n#define HO\n#define Deg2\n#define Deg3\n"
                     "#define AppleRenderer\n#define PntSphere\n"},
      {"PntSha", "#version 410\n#define SOL\n#define HO\n#define Deg2\n#define Deg3\n"
                 "#define AppleRenderer\n"},
      {"PntCustomSha", "#version 410\n#define SOL\n#define HO\n#define Deg2\n#define Deg3\n"
                       "#define AppleRenderer\n"},
      {"PolygonSha", "#version 410\n#define STL\n#define POLYGON\n#define SOL\n#define HO\n"
                     "#define Deg2\n#define Deg3\n#define AppleRenderer\n"},
      {"P1TriSha", "#version 410\n#define STL\n#define SOL\n#define HO\n#define Deg2\n"
                   "#define Deg3\n#define AppleRenderer\n"},
  };
  for (const auto& c : cases) {
    const ZubShaderProgramDesc* desc = zubFindShaderProgram(c.name);
    ASSERT_NE(desc, nullptr) << c.name;
    EXPECT_EQ(zubFragmentPreamble(zubProgramOptions(*desc, window), desc->name), c.expected)
        << c.name;
  }
}

TEST(ProgramCatalogue, CurvedProgramsHaveAnAppleEvaluationStageAndStraightOnesDoNot) {
  const char* curved[] = {"P2TriSha", "P3TriSha", "P4TriSha", "Q1QuaSha", "Q2QuaSha",
                          "Q3QuaSha", "Q4QuaSha", "P2EdgSha", "P3EdgSha", "P4EdgSha"};
  for (const char* name : curved) {
    const ZubShaderProgramDesc* desc = zubFindShaderProgram(name);
    ASSERT_NE(desc, nullptr) << name;
    ASSERT_NE(desc->appleTes, nullptr) << name;
    ASSERT_NE(desc->gs, nullptr) << name;
    // The geometry-fed evaluation stage is the Apple one with "_gs" before ".tes".
    std::string apple = desc->appleTes;
    // Removing the four characters of ".tes" and adding "_gs.tes" turns a name such as "x.tes"
    // into "x_gs.tes". Renaming one of the two stages without the other fails here.
    EXPECT_EQ(std::string(desc->tes), apple.substr(0, apple.size() - 4) + "_gs.tes") << name;
  }
  for (const char* name : {"EdgSha", "ClipSha", "P1TriSha", "PalSha"}) {
    const ZubShaderProgramDesc* desc = zubFindShaderProgram(name);
    ASSERT_NE(desc, nullptr) << name;
    EXPECT_EQ(desc->appleTes, nullptr) << name;
    EXPECT_EQ(desc->tcs, nullptr) << name;
  }
  // A straight program may still have a geometry stage. An unknown name and a null name both give
  // null, so callers must test the result before using it.
  EXPECT_STREQ(zubFindShaderProgram("EdgSha")->gs, "edg.gs");
  EXPECT_EQ(zubFindShaderProgram("TetSha"), nullptr);
  EXPECT_EQ(zubFindShaderProgram(nullptr), nullptr);
}

// The degree-specific stages and the face fragment stages are generated: the committed files
// must be what the generator writes from its rules and from tools/glsl/face.fs.in now.
TEST(ProgramCatalogue, CommittedGeneratedStagesMatchTheGenerator) {
  // The quotes around the path keep a source directory with blanks in one shell argument.
  const std::string cmd = std::string("python3 \"") + ZUB_SOURCE_DIR + "/tools/gen_glsl.py\" --check";
  const int status = std::system(cmd.c_str());
  // -1 means that no shell could be started. If python3 is not found, the shell itself exits with
  // a nonzero code, which fails the next check instead.
  ASSERT_NE(status, -1) << "could not run " << cmd;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << cmd << " reports stale generated stages; run python3 tools/gen_glsl.py";
}

}  // namespace
