// Series of field files: the list file, the order in which the player's steps load the
// files, and the coordinate warp.
#include <QDir>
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

}  // namespace
