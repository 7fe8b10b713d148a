// On a machine without a display, every mode that needs a window ends at once with status 1
// and says why, instead of aborting or waiting for a window that never shows.
#include "tests/app/app_fixture.h"

using namespace apptest;

TEST(WithoutDisplay, WindowModesEndAtOnceWithStatusOne) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"-in", "cube.mesh"},
      {"-in", "cube.mesh", "-0"},
      {"-movie"},
      {"-movie", "-state", "view"},
      {"-seq", "-in", "cube.mesh"},
      {"-images", "list.txt"},
      {"-demo"},
      {"-demofull"},
      {"-poly"},
      {"-cad", "model.step", "-0"},
      {"-cadedges", "model.step"},
  };
  WorkDir dir;
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("zubel.movie", "cube.mesh cube.mesh frame.png\n");
  dir.write("list.txt", "cube.mesh cube.mesh v.state frame.png\n");
  RunOptions opt;
  opt.timeoutSeconds = 60;
  for (const auto &args : cases) {
    std::string line;
    for (const std::string &a : args) line += a + " ";
    Outcome r = zubel4(dir.path, args, opt);
    EXPECT_EQ(r.status, 1) << line << "\n" << r.out;
    EXPECT_NE(r.out.find("  ## ERROR: no OpenGL context"), std::string::npos) << line << "\n" << r.out;
    EXPECT_FALSE(dir.has("frame.png")) << line;
  }
}
