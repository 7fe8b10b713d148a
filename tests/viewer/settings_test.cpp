// Parameter and state files in a viewer: the file found for a mesh, what a load takes from it
// and keeps for later loads, refused palettes, state files written, read back and written again,
// scaling applied once per file, hidden objects restored, writes that fail.
#include <QDir>
#include <fstream>
#include <sstream>

#include "viewer_fixture.h"

namespace {

// Two triangles of references 1 and 2 over the unit square, a scalar field of 1, 2, 3, 4.
const char* const kTwoTriangles =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
    "Triangles\n2\n1 2 3 1\n1 3 4 2\nEnd\n";
// The values follow vertex order, so (0, 0) has 1, (1, 0) has 2, (1, 1) has 3 and (0, 1) has 4.
const char* const kTwoTrianglesField =
    "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n4\n1 1\n1\n2\n3\n4\nEnd\n";

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// need the file to exist must check that separately.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text after the header's date line.
std::string afterDate(const std::string& text) { return text.substr(text.find('\n') + 1); }

// Runs in the test's folder (the parameter file falls back to "default.zubel" there).
class SettingsTest : public ViewerTest {
 protected:
  // The working directory belongs to the whole process, so the old one is stored before the change
  // for TearDown to put back.
  void SetUp() override {
    ViewerTest::SetUp();
    old = QDir::currentPath();
    QDir::setCurrent(dir.path());
  }
  // The old directory comes back first, so the process no longer stands in the temporary folder
  // when `dir` is destroyed and removes it.
  void TearDown() override {
    QDir::setCurrent(old);
    ViewerTest::TearDown();
  }
  // Copies the viewer's current field. The array is read from index 1, so four values come from
  // v[1] to v[4]; a null array gives an empty vector, which fails a comparison instead of
  // crashing.
  std::vector<double> field() {
    int n = 0, kind = 0, ite = 0, deg = 0, nod = 0;
    double tim = 0;
    ZubInt_Status st = {};
    double* v = zub_GetSolutionsArray(viewer->getObj(), 100, 1, &n, &kind, &ite, &tim, &deg, &nod, &st);
    return v ? std::vector<double>(v + 1, v + 1 + n) : std::vector<double>{};
  }
  // Only one stdout capture can be open at a time, so this must not be called between another
  // CaptureStdout and its GetCapturedStdout.
  std::string loadState(const std::string& path) {
    testing::internal::CaptureStdout();
    viewer->loadState(path.c_str(), true);
    return testing::internal::GetCapturedStdout();
  }
  // Same capture rule as loadState. The cast drops const for the method's char* parameter.
  std::string writeState(const std::string& path) {
    testing::internal::CaptureStdout();
    viewer->writeState(const_cast<char*>(path.c_str()), true);
    return testing::internal::GetCapturedStdout();
  }
  QString old;
};

// Two loads in one viewer: the first takes its settings from the file named after the mesh, the
// second shows which of them remain when the next file is silent about them.
TEST_F(SettingsTest, MeshParameterFileIsReadAndItsSettingsButTheBoxOutliveTheLoad) {
  const std::string mesh = write("wing.mesh", kTwoTriangles);
  write("wing.zubel",
        "colormap Jet\nisolines 2 0.25 0.5\nrefcolor 1 10 20 30\nboundingbox -2 2 -3 3 0 0\n"
        "CutPlaneEquation 1 1 0 0 -0.5\n");
  // Present during the first load as a decoy: had it been read instead, the colormap would be 3
  // (magma) and not 7 (jet).
  write("default.zubel", "colormap magma\n");
  const std::string out = load(mesh, "");
  EXPECT_TRUE(inOrder(out, {"  % " + dir.path().toStdString() + "/wing.zubel OPENED\n",
                            "   Jet colormap used\n",
                            "   1 user cut planes:\n   1x - 0.5 = 0\n",
                            "   1 colors (references) defined\n"}))
      << out;
  EXPECT_EQ(viewer->getcm(), 7);
  EXPECT_STREQ(viewer->getcmName(), "jet");
  ASSERT_NE(viewer->getpal(), nullptr);
  EXPECT_EQ(viewer->getpal()->getNbrUsrIso(), 2);
  ASSERT_EQ(viewer->ren.RefColor.nbrCol, 1);
  EXPECT_EQ(viewer->ren.RefColor.rgb[2], 30);
  // The box is ordered xmin, xmax, ymin, ymax, so index 3 is the 3 of "-3 3"; the mesh's own ymax
  // is 1.
  EXPECT_EQ(viewer->getbbox()[3], 3.0);

  // A mesh without a file of its own reads "default.zubel" and keeps the rest, but for the
  // box, which served the mesh whose file gave it: the other mesh takes its own.
  const std::string other = write("other.mesh", kTwoTriangles);
  const std::string out2 = load(other, "");
  EXPECT_TRUE(inOrder(out2, {"  % default.zubel OPENED\n", "   Magma colormap used\n"})) << out2;
  EXPECT_EQ(viewer->getcm(), 3);
  // default.zubel names only a colormap, so the two isolines can only come from the first load.
  EXPECT_EQ(viewer->getpal()->getNbrUsrIso(), 2);
  // The mesh's own xmin; a box kept from wing.zubel would give -2 here.
  EXPECT_EQ(viewer->getbbox()[0], 0.0);
  EXPECT_EQ(out2.find("Use bounding box given"), std::string::npos) << out2;
}

// The test runs inside its own empty folder, so no stray default.zubel can be picked up. The box
// checked at the end is then the mesh's, with xmax 1.
TEST_F(SettingsTest, NoParameterFileChangesNothing) {
  const std::string mesh = write("a.mesh", kTwoTriangles);
  const std::string out = load(mesh, "");
  EXPECT_NE(out.find("  %% WARNING: NO PARAMETER FILE FOUND. USE DEFAULT VALUES\n"), std::string::npos);
  EXPECT_EQ(viewer->getcm(), 0);
  EXPECT_EQ(viewer->getbbox()[1], 1.0);
}

// A refused palette must neither stop the load nor leave the palette marked as forced. The null
// check is an ASSERT because the next line dereferences the pointer.
TEST_F(SettingsTest, DecreasingPaletteIsRefusedAndTheLoadGoesOn) {
  const std::string mesh = write("a.mesh", kTwoTriangles);
  const std::string sol = write("a.sol", kTwoTrianglesField);
  write("a.zubel", "palette 5 4 3 2 1\n");
  const std::string out = load(mesh, sol);
  EXPECT_NE(out.find("levels 5 4 3 2 1 do not increase, ignored"), std::string::npos) << out;
  ASSERT_NE(viewer->getpal(), nullptr);
  EXPECT_FALSE(viewer->getpal()->getIsForced());
}

// Writes a state, changes settings, loads the state and writes again. Comparing the two texts
// covers the settings in the file without one check per setting.
TEST_F(SettingsTest, StateWrittenReadAndWrittenAgainIsTheSame) {
  const std::string mesh = write("a.mesh", kTwoTriangles);
  const std::string sol = write("a.sol", kTwoTrianglesField);
  load(mesh, sol);
  ZubDrawObject* t2 = viewer->getSceneObject(kDrawTriangle, 2);
  ASSERT_NE(t2, nullptr);
  // Hiding takes two steps here, the entry in the hidden list and the object's own flag; both are
  // checked later, through the file's text and through getVisibility.
  viewer->getHiddenObjects().push(t2);
  t2->setVisible(false);
  viewer->setfov(21.5);
  viewer->ren.LineOn = false;
  viewer->ren.SolOn = 2;
  viewer->ren.IsoOn = 1;
  viewer->ren.TessLevel = 17;
  viewer->ren.CutoffAboveOn = true;
  viewer->ren.CutoffAboveVal = 0.1f;
  viewer->setuseCutPlane(true);
  // The plane 0x + 1y + 0z - 0.25 = 0, that is y = 0.25.
  viewer->trackBallRef().setCutPlane(QVector4D(0, 1, 0, -0.25f));
  // Scalar part first, then x, y, z. Four parts of size 0.5 give a squared length of 4 * 0.25 = 1,
  // so it is a unit quaternion and a true rotation.
  viewer->trackBallRef().setRotation(QQuaternion(0.5f, 0.5f, -0.5f, 0.5f));
  viewer->setcm(8);
  // The temporary array lives until the end of the statement, which covers the call that reads its
  // five floats.
  viewer->getpal()->forcePaletteFromArray(std::array<float, 5>{0, 1, 2, 3, 4}.data());
  const std::string first = dir.path().toStdString() + "/first.state";
  EXPECT_EQ(writeState(first), "  writing " + first + " file \n");
  const std::string written = readFile(first);

  // Everything changed back, then restored from the file.
  viewer->resetVisible();
  // The values differ from the written ones on purpose: if the load missed TessLevel, the second
  // file would say 4 where the first says 17, and the comparison would fail.
  viewer->setfov(30);
  viewer->ren.LineOn = true;
  viewer->ren.TessLevel = 4;
  viewer->setuseCutPlane(false);
  viewer->trackBallRef().setCutPlane(QVector4D(1, 0, 0, 0));
  viewer->trackBallRef().setRotation(QQuaternion());
  viewer->setcm(0);
  viewer->getpal()->forcePaletteFromArray(std::array<float, 5>{0, 0, 0, 0, 9}.data());
  const std::string out = loadState(first);
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  EXPECT_FALSE(t2->getVisibility());
  EXPECT_EQ(viewer->getcm(), 8);
  const std::string second = dir.path().toStdString() + "/second.state";
  writeState(second);
  // The first line carries the date of writing, which may differ between the two files, so it is
  // left out.
  EXPECT_EQ(afterDate(readFile(second)), afterDate(written));
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  // It also rules out an empty first file.
  EXPECT_EQ(written.rfind("#### Generated by Zubel 4 - ", 0), 0u);
  EXPECT_NE(written.find("NumberOfHiddenRefObjects\n1\nTriangle  2\n"), std::string::npos);
}

// Follows the field 1, 2, 3, 4 through four state loads in a row; the order matters, as each load
// meets the scaling left by the one before.
TEST_F(SettingsTest, ScalingAppliesOncePerFileThatNamesIt) {
  const std::string mesh = write("a.mesh", kTwoTriangles);
  const std::string sol = write("a.sol", kTwoTrianglesField);
  load(mesh, sol);
  const std::string scale = write("scale.state", "cursol 1 ithsol 1 scalesol 2\n");
  const std::string plain = write("plain.state", "fovy 25\n");
  loadState(scale);
  EXPECT_EQ(field(), (std::vector<double>{2, 4, 6, 8}));
  // A second doubling would give 4, 8, 12, 16; the load prints its message and leaves the values
  // alone.
  const std::string again = loadState(scale);
  EXPECT_NE(again.find("  A solution scaling has already done, reload the solution \n"), std::string::npos);
  EXPECT_EQ(field(), (std::vector<double>{2, 4, 6, 8}));
  loadState(plain);
  EXPECT_EQ(field(), (std::vector<double>{2, 4, 6, 8}));
  // Subtraction comes before scaling, and both start from the field as loaded: (1 - 1) * 10 = 0 up
  // to (4 - 1) * 10 = 30. Starting from the doubled values would give 10, 30, 50, 70.
  const std::string both = write("both.state", "subsol 1 scalesol 10\n");
  loadState(both);
  EXPECT_EQ(field(), (std::vector<double>{0, 10, 20, 30}));
}

TEST_F(SettingsTest, HiddenObjectsRestoredUntilAnUnknownName) {
  const std::string mesh = write("a.mesh", kTwoTriangles);
  load(mesh, "");
  ZubDrawObject* t1 = viewer->getSceneObject(kDrawTriangle, 1);
  ZubDrawObject* t2 = viewer->getSceneObject(kDrawTriangle, 2);
  ASSERT_TRUE(t1 && t2);
  // No triangle has reference 9. It stands first to show that a missing reference is skipped
  // without ending the list, so two of the three entries are hidden.
  loadState(write("h.state", "NumberOfHiddenRefObjects 3 Triangle 9 Triangle 2 Triangle 1\n"));
  EXPECT_FALSE(t1->getVisibility());
  EXPECT_FALSE(t2->getVisibility());
  EXPECT_EQ(viewer->getHiddenObjects().size(), 2);
  // The unknown name ends the list, so Triangle 1 after it stays visible. Triangle 2, hidden by
  // the previous state, is shown again, so hidden objects do not add up over loads.
  loadState(write("u.state", "NumberOfHiddenRefObjects 2 Unknown 5 Triangle 1\n"));
  EXPECT_TRUE(t1->getVisibility());
  EXPECT_TRUE(t2->getVisibility());
  // The position must equal the length of the "Opening" line, so the error follows it directly
  // with nothing in between; a missing message gives npos and fails too.
  EXPECT_EQ(loadState(dir.path().toStdString() + "/none.state").find("error while loading"),
            std::string("  Opening " + dir.path().toStdString() + "/none.state \n").size());
}

TEST_F(SettingsTest, StatePaletteNeedsFiveIncreasingLevels) {
  const std::string mesh = write("a.mesh", kTwoTriangles);
  const std::string sol = write("a.sol", kTwoTrianglesField);
  load(mesh, sol);
  const std::string out = loadState(write("p.state", "usepalette 1 palette 4 3 2 1 0\n"));
  EXPECT_NE(out.find("needs five increasing levels, the palette is kept"), std::string::npos) << out;
  // Four levels are one short of a palette. The checks below come after r.state, whose fifth
  // level, 4, sits at index 4.
  loadState(write("q.state", "usepalette 1 palette 0 1 2 3\n"));
  loadState(write("r.state", "usepalette 1 palette 0 1 2 3 4\n"));
  EXPECT_EQ(viewer->getpal()->getPal()[4], 4.f);
  EXPECT_TRUE(viewer->getpal()->getIsForced());
}

TEST_F(SettingsTest, FailedStateWriteLeavesNothingBehind) {
  const std::string mesh = write("a.mesh", kTwoTriangles);
  load(mesh, "");
  // A directory of that name cannot be replaced by the file.
  QDir(dir.path()).mkpath("busy.state/inside");
  const std::string busy = dir.path().toStdString() + "/busy.state";
  const std::string out = writeState(busy);
  EXPECT_NE(out.find("  ## ERROR: Zubel: cannot write the state file " + busy), std::string::npos);
  // The folder inside makes busy.state a non-empty directory, and it must survive the failed
  // write.
  EXPECT_TRUE(QDir(QString::fromStdString(busy + "/inside")).exists());
  // The pattern needs a dot and a suffix after the name, so it finds leftover files beside the
  // target but not the directory busy.state itself.
  EXPECT_EQ(QDir(dir.path()).entryList({"busy.state.*"}).size(), 0);
  // Here the parent folders do not exist, a second way for the write to fail.
  const std::string missing = dir.path().toStdString() + "/no/such/dir/x.state";
  EXPECT_NE(writeState(missing).find("cannot write the state file"), std::string::npos);
}

}  // namespace

// A state written over a field (field shown, palette forced), loaded onto a mesh without one:
// the faces stay lit grey, not black, the console says once what was not applied, and a later
// mesh with a field shows its field under the same state (blue at the low corner, red at the
// high one with the jet colormap).
TEST_F(SettingsTest, FieldSettingsOfAStateNeedAField) {
  const double box[4] = {0, 1, 0, 1};
  // The palette runs from 1 to 4 in steps of 0.75, the range of kTwoTrianglesField, so the same
  // state suits the field loaded at the end.
  const std::string state = write(
      "field.state", "SolOn 1\nIsoOn 1\nCurSol 1\nIthSol 1\nUsePalette 1\nPalette 1 1.75 2.5 3.25 4\n"
                     "Colormap jet\n");
  const std::string mesh = write("bare.mesh", kTwoTriangles);
  auto black = [](const std::array<int, 4>& p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; };
  // The second round loads the mesh anew, so the message must appear once per state load and not
  // once per viewer.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round == 0 ? "first load" : "mesh loaded again");
    load(mesh, "");
    const std::string out = loadState(state);
    const std::string line = "  %% " + state + ": no field to show, not applied: SolOn IsoOn\n";
    const size_t first = out.find(line);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "once";
    EXPECT_EQ(viewer->ren.SolOn, 0);
    EXPECT_EQ(viewer->ren.IsoOn, 0);
    renderFrame();
    // One point in each triangle and one near the low corner, all away from the shared diagonal y
    // = x.
    for (const auto& p : {std::array<double, 2>{0.7, 0.3}, {0.3, 0.7}, {0.15, 0.05}})
      EXPECT_FALSE(black(at(p[0], p[1], box))) << p[0] << " " << p[1];
  }
  load(write("field.mesh", kTwoTriangles), write("field.sol", kTwoTrianglesField));
  const std::string out = loadState(state);
  EXPECT_EQ(out.find("not applied"), std::string::npos) << out;
  EXPECT_EQ(viewer->ren.SolOn, 1);
  renderFrame();
  // The low point lies in the first triangle with weights 0.85, 0.10 and 0.05, so its value is
  // 0.85 + 0.20 + 0.15 = 1.2, close to the palette's lower end.
  const std::array<int, 4> low = at(0.15, 0.05, box), high = at(0.85, 0.95, box);
  EXPECT_GT(low[2], low[0] + 60) << "blue near the value 1";
  EXPECT_GT(high[0], high[2] + 60) << "red near the value 4";
}
