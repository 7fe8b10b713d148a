// Series of field files: the list file, the order in which the player's steps load the
// files, and the coordinate warp.
#include <QDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "viewer_fixture.h"

namespace {

// The field files a run of console text opened, by their slot (file names "s<i>.sol").
std::vector<int> openedSlots(const std::string& text) {
  std::vector<int> loaded;
  static const std::regex opened("/s([0-9])\\.sol OPENED");
  for (std::sregex_iterator it(text.begin(), text.end(), opened), end; it != end; ++it)
    loaded.push_back(std::stoi((*it)[1]));
  return loaded;
}

TEST_F(ViewerTest, ListFileNamesAreFirstWordsOfWholeLines) {
  const std::string longName(600, 'n');
  const std::string list = write("list", "a.sol 12\n\n   \n\t" + longName + " \r\nb.sol\n");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(viewer->readSolutionsFilesNames(list.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Successfully open " + list + " and 3 files will be used \n");
  EXPECT_EQ(viewer->getSolFileNames(), (std::vector<std::string>{"a.sol", longName, "b.sol"}));
  EXPECT_EQ(viewer->getNbrSolFiles(), 3);
  EXPECT_EQ(viewer->getISolFile(), 0);
  // A missing list, a folder and a list without names leave the series as it was.
  const std::string missing = dir.path().toStdString() + "/none";
  const std::string folder = dir.path().toStdString();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(viewer->readSolutionsFilesNames(missing.c_str()));
  EXPECT_FALSE(viewer->readSolutionsFilesNames(folder.c_str()));
  EXPECT_TRUE(viewer->readSolutionsFilesNames(write("empty", "\n  \n").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  no file " + missing + " found \n  no file " + folder + " found \n");
  EXPECT_EQ(viewer->getNbrSolFiles(), 3);
}

// A line names its first word, what solvers write after it (a time, a step) left aside; a name
// holding blanks is read whole only where its first word names no file and the whole line
// (without the blanks around it) names one. Names stand as written: here they start with the
// test's folder, which holds the files b1.sol, b2.sol, "my field.sol", "two" and "two
// words.sol", and the folder "sub dir".
TEST_F(ViewerTest, ListLineNamesItsFirstWordOrAWholeNameWithBlanks) {
  const std::string d = dir.path().toStdString() + "/";
  for (const char* name : {"b1.sol", "b2.sol", "my field.sol", "two", "two words.sol"}) write(name, "");
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub dir"));
  const struct {
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {d + "b1.sol 0.0\n" + d + "b2.sol 0.5\n", {d + "b1.sol", d + "b2.sol"}},
      {d + "b1.sol\t0.0  step 12\r\n\n   \n" + d + "b2.sol 1e-3\n", {d + "b1.sol", d + "b2.sol"}},
      // Neither the word nor the line names a file: the word, which fails when it is shown.
      {d + "ghost.sol 0.5\n", {d + "ghost.sol"}},
      {d + "my field.sol\n", {d + "my field.sol"}},
      {" \t" + d + "my field.sol \r\n" + d + "b1.sol 0.5\n", {d + "my field.sol", d + "b1.sol"}},
      // Blanks inside a name stay as written: "my  field.sol" names no file.
      {d + "my  field.sol\n", {d + "my"}},
      // A first word that names a file is the name, whatever the whole line names.
      {d + "two words.sol\n", {d + "two"}},
      // A folder is no file.
      {d + "sub dir\n", {d + "sub"}},
  };
  for (const auto& c : cases) {
    const std::string list = write("list", c.text);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(viewer->readSolutionsFilesNames(list.c_str())) << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  Successfully open " + list + " and " + std::to_string(c.names.size()) + " files will be used \n")
        << c.text;
    EXPECT_EQ(viewer->getSolFileNames(), c.names) << c.text;
  }
}

TEST_F(ViewerTest, PlayerStepsLoadTheFilesInTheirOrder) {
  load(write("tri.mesh", kP2TriangleMesh), "");
  // Slot i holds the constant field i: grey 255 - 127.5 i with the palette [0, 2].
  std::string names;
  for (int i = 0; i < 3; i++) {
    const std::string v = std::to_string(i) + "\n";
    names += write("s" + std::to_string(i) + ".sol", "MeshVersionFormatted 2\nDimension 2\n"
                                                      "SolAtVertices\n6\n1 1\n" + v + v + v + v + v + v +
                                                      "End\n") + "\n";
  }
  testing::internal::CaptureStdout();
  viewer->readSolutionsFilesNames(write("list", names).c_str());
  testing::internal::GetCapturedStdout();
  greyField(0.f, 2.f);
  struct Case {
    const char* step;
    int from;
    std::vector<int> loaded;
    int after;
  } cases[] = {{"next", 0, {1}, 1},        {"next", 1, {2}, 2},     {"next", 2, {}, 2},
               {"prev", 2, {1}, 1},        {"prev", 0, {}, 0},      {"play all", 1, {1, 2}, 2},
               {"play all", 2, {0, 1, 2}, 2}, {"tick", 2, {0}, 0},  {"tick", 0, {1}, 1}};
  for (const Case& c : cases) {
    viewer->setISolFile(c.from);
    testing::internal::CaptureStdout();
    const std::string step = c.step;
    if (step == "next") viewer->allSolsNext();
    if (step == "prev") viewer->allSolsPrev();
    if (step == "play all") viewer->allSolPlayAll();
    if (step == "tick") viewer->animateSolPlayAll();
    EXPECT_EQ(openedSlots(testing::internal::GetCapturedStdout()), c.loaded) << c.step << " from " << c.from;
    EXPECT_EQ(viewer->getISolFile(), c.after) << c.step << " from " << c.from;
    if (!c.loaded.empty()) {
      renderFrame();
      const int grey = (int)(255 - 127.5 * c.loaded.back() + 0.5);
      const auto p = at(-1.0 / 3, -4.0 / 9, kP2TriangleBox);
      EXPECT_NEAR(p[0], grey, 4) << c.step << " from " << c.from;
    }
  }
}

TEST_F(ViewerTest, PlayerWithoutSeriesLoadsNothing) {
  load(write("tri.mesh", kP2TriangleMesh), "");
  testing::internal::CaptureStdout();
  viewer->allSolsNext();
  viewer->allSolsPrev();
  viewer->allSolPlayAll();
  viewer->animateSolPlayAll();
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("OPENED"), std::string::npos);
}

// The triangle A(-1,-1) B(1,-1) C(-1,1) and a vector field moving only C, by (2, 0): warped,
// the triangle is A B C'(1,1). The box stays [-1, 1] x [-1, 1].
TEST_F(ViewerTest, WarpMovesTheVerticesAlongTheVectorFieldAndBack) {
  const double box[4] = {-1, 1, -1, 1};
  zub_object* o = nullptr;
  load(write("w.mesh", "MeshVersionFormatted 2\nDimension 2\nVertices\n3\n-1 -1 0\n1 -1 0\n-1 1 0\n"
                       "Triangles\n1\n1 2 3 1\nEnd\n"),
       write("w.sol", "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n3\n1 2\n0 0\n0 0\n2 0\nEnd\n"),
       &o);
  ASSERT_NE(o, nullptr);
  viewer->setRenSha(3);
  viewer->setRenLineOn(false);
  viewer->setRenSolOn(0);
  // Without a main window, the viewer's warp request does nothing.
  viewer->setWarpField(1);
  viewer->applyCrdWarp();
  EXPECT_FALSE(viewer->getWarpOn());
  testing::internal::CaptureStdout();
  EXPECT_TRUE(viewer->warpCoordinates(1, 1.0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Warp with vector field 1 with scaling 1.000000 \n");
  EXPECT_TRUE(viewer->getWarpOn());
  EXPECT_EQ(viewer->getObj()->verCrd[3 * 3 + 0], 1.0);
  EXPECT_EQ(viewer->getObj()->verCrd[3 * 3 + 1], 1.0);
  renderFrame();
  EXPECT_NEAR(at(0.6, 0.3, box)[0], 217, 1) << "inside the warped triangle";
  EXPECT_EQ(at(-0.6, 0.3, box)[0], 255) << "left by the warp";
  viewer->applyCrdWarp();  // already applied: nothing
  EXPECT_TRUE(viewer->restoreCoordinates());
  EXPECT_FALSE(viewer->getWarpOn());
  EXPECT_EQ(viewer->getObj()->verCrd[3 * 3 + 0], -1.0);
  renderFrame();
  EXPECT_EQ(at(0.6, 0.3, box)[0], 255);
  EXPECT_NEAR(at(-0.6, 0.3, box)[0], 217, 1);
}

// The warp line gives the factor with the digits that read back as it: "%f" where its six
// decimals do, else the shortest form (not 0.000000 for 1e-7, not 301 digits for 1e300).
TEST_F(ViewerTest, WarpLineGivesTheFactorAsItReadsBack) {
  load(write("w.mesh", "MeshVersionFormatted 2\nDimension 2\nVertices\n3\n-1 -1 0\n1 -1 0\n-1 1 0\n"
                       "Triangles\n1\n1 2 3 1\nEnd\n"),
       write("w.sol", "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n3\n1 2\n0 0\n0 0\n2 0\nEnd\n"));
  const struct {
    double factor;
    const char* text;
  } cases[] = {{1, "1.000000"},         {-0.25, "-0.250000"},  {1e-7, "1e-07"},  {1.0 / 3, "0.3333333333333333"},
               {123456.5, "123456.500000"}, {1e20, "1e+20"}, {1e300, "1e+300"}};
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    viewer->warpCoordinates(1, c.factor);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "  Warp with vector field 1 with scaling " + std::string(c.text) + " \n");
    EXPECT_EQ(std::strtod(c.text, nullptr), c.factor) << c.text;
  }
}

// A warp factor is refused where the warped mesh's box reaches 2^120 in its largest side or its
// farthest coordinate: the view places the box by the reciprocal of that side and its middle in
// single precision, and from a side of 2^126 (1/side no longer a normal float) it draws nothing.
// A square of side a at (3a, -2a), its corners pushed out along the diagonals by 2.3 a (a
// homothety about its middle, so the warped picture is the unwarped one), at a = 1e-8, 1 and
// 1e6: factors on both sides of the bound, and at boxes of 1.5e38 and 1e300, are taken (the
// vertices moved) or refused (the line, the vertices where they were), and the picture is the
// square's in both cases.
TEST_F(ViewerTest, WarpIsRefusedFromTheLargestBoxTheViewDraws) {
  const double kBound = std::ldexp(1.0, 120), push = 2.3 / std::sqrt(2.0);
  for (double a : {1e-8, 1.0, 1e6}) {
    SCOPED_TRACE("side " + std::to_string(a));
    const double corners[4][2] = {{3 * a, -2 * a}, {4 * a, -2 * a}, {4 * a, -a}, {3 * a, -a}};
    const double out[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::string mesh = "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n", sol;
    char row[128];
    for (const auto& c : corners) {
      std::snprintf(row, sizeof row, "%.17g %.17g 0\n", c[0], c[1]);
      mesh += row;
    }
    sol = "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n4\n1 2\n";
    for (const auto& o : out) {
      std::snprintf(row, sizeof row, "%.17g %.17g\n", push * a * o[0], push * a * o[1]);
      sol += row;
    }
    load(write("s.mesh", mesh + "Triangles\n2\n1 2 3 1\n1 3 4 1\nEnd\n"), write("s.sol", sol + "End\n"));
    viewer->setRenLineOn(false);
    viewer->setRenSolOn(0);
    const QImage square = picture("square.png");
    ASSERT_NE(square.pixel(kSize / 2, kSize / 2), square.pixel(0, 0)) << "the square is drawn in the middle";
    // The warped vertices and their box's extent, worked here from the file's numbers.
    auto warped = [&](double s, int v, int k) { return corners[v][k] + s * (push * a * out[v][k]); };
    auto extent = [&](double s) {
      double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY}, e = 0;
      for (int v = 0; v < 4; v++)
        for (int k = 0; k < 2; k++) {
          const double x = warped(s, v, k);
          lo[k] = std::fmin(lo[k], x), hi[k] = std::fmax(hi[k], x), e = std::fmax(e, std::fabs(x));
        }
      return std::fmax(e, std::fmax(hi[0] - lo[0], hi[1] - lo[1]));
    };
    // The side is a (1 + 2 push s): the factor whose side is the bound.
    const double atBound = (kBound / a - 1) / (2 * push);
    for (double s : {atBound * 0.9, atBound * (1 - 1e-6), atBound * (1 + 1e-6), atBound * 1.1,
                     (1.5e38 / a - 1) / (2 * push), (1e300 / a - 1) / (2 * push)}) {
      SCOPED_TRACE("factor " + zubNumberText(s));
      const bool drawn = extent(s) < kBound;
      testing::internal::CaptureStdout();
      EXPECT_EQ(viewer->warpCoordinates(1, s), drawn);
      const std::string said = testing::internal::GetCapturedStdout();
      char line[256];
      std::snprintf(line, sizeof line,
                    "  Warp: the factor %s takes the mesh's box to %.4g (its largest side or farthest coordinate), "
                    "beyond the 1.329e+36 (2^120) the view draws: the mesh is not warped\n",
                    zubNumberText(s).c_str(), extent(s));
      EXPECT_EQ(said.find(line) != std::string::npos, !drawn) << said;
      for (int v = 0; v < 4; v++)
        for (int k = 0; k < 2; k++)
          EXPECT_EQ(viewer->getObj()->verCrd[3 * (v + 1) + k], drawn ? warped(s, v, k) : corners[v][k]);
      EXPECT_EQ(differingPixels(picture("warped.png"), square), 0);
      if (drawn) viewer->restoreCoordinates();
    }
  }
}

}  // namespace
