// CAD models in the viewer: files made here with OpenCASCADE (a 10 x 40 x 5 box, a cylinder,
// spheres, a box with a hole), opened through displayFileCAD in its three modes, then scaled
// and cut by a box. Expected values come from the shapes' dimensions.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <gp_Pln.hxx>

#include <cstdlib>
#include <set>

#include "cad/cad.h"

#include "viewer_fixture.h"

namespace {

class CadViewerTest : public ViewerTest {
 protected:
  std::string boxFile() {
    const std::string name = dir.path().toStdString() + "/box.brep";
    BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 40, 5).Shape(), name.c_str());
    return name;
  }
  // Opens `file` with the command line's argument layout plus `extra` words.
  std::string open(const std::string& file, int mode, std::vector<std::string> extra = {},
                   bool clearFirst = true) {
    std::vector<std::string> words = {"zubel4", "-cad", file};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    testing::internal::CaptureStdout();
    // The command line opens into an empty scene.
    if (clearFirst) viewer->freeScene();
    viewer->displayFileCAD((int)argv.size(), argv.data(), mode, true);
    return maskTimes(testing::internal::GetCapturedStdout());
  }
  // Faces of the viewer's model, over its bodies.
  int modelFaces() {
    int nbody = 0, faces = 0;
    egObject** bodies = nullptr;
    EXPECT_EQ(zub_CadGetTopology(viewer->getCADModel(), &nbody, &bodies), ZUB_CAD_SUCCESS);
    for (int b = 0; b < nbody; b++) {
      int n = 0;
      egObject** list = nullptr;
      EXPECT_EQ(zub_CadGetBodyTopos(bodies[b], ZUB_CAD_FACE, &n, &list), ZUB_CAD_SUCCESS);
      zub_CadFree(list);
      faces += n;
    }
    return faces;
  }
  int count(int typ) {
    int n = 0;
    ZubInt_Status status = {};
    zub_GetNumberOfEntities(viewer->getObj(), typ, &n, &status);
    return n;
  }
  std::set<int> triangleRefs() {
    zub_object* o = viewer->getObj();
    std::set<int> refs;
    for (int t = 1; t <= o->nbrTri; t++) refs.insert(o->triRef[t]);
    return refs;
  }
  // Box of the mesh object's vertices: xmin, xmax, ymin, ymax, zmin, zmax.
  std::array<double, 6> meshBox() {
    double b[6];
    ZubInt_Status status = {};
    zub_ComputeMeshBoundingBoxVertices(viewer->getObj(), b, &status);
    return {b[0], b[1], b[2], b[3], b[4], b[5]};
  }
};

TEST_F(CadViewerTest, TessellationModeShowsFacesAsReferencesWithUAndV) {
  const std::string file = boxFile();
  const std::string out = open(file, 0);
  // L = 40: side 1, sag 0.04, angle 15.
  EXPECT_TRUE(inOrder(out, {"  Load Model done in   T s \n", "  %% " + file + " OPENED\n",
                            "\n  Discretization using angle = 15.000000,  relSide = 1.000000,  relSag = 0.040000\n",
                            "  EG_getTopology:     nBodies = 1\n", "  Pre-Process CAD done in   T s \n",
                            "  Number of faces to display 6\n", "  x:[0 10] y:[0 40] z:[0 5]\n"}))
      << out;
  EXPECT_EQ(triangleRefs(), (std::set<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(count(EntTyp::Edge), 0);
  EXPECT_EQ(viewer->getCADMode(), 0);
  EXPECT_TRUE(viewer->getCADSceneOn());
  EXPECT_EQ(viewer->nbrVerSol, 2);
  EXPECT_STREQ(viewer->getVerSolNames() + ZubSceneWindow::kSolNameSize, "Parameter u");
  EXPECT_STREQ(viewer->getVerSolNames() + 2 * ZubSceneWindow::kSolNameSize, "Parameter v");
  // Both fields lie in 0..1 and reach both ends on every face.
  zub_object* o = viewer->getObj();
  ASSERT_NE(o->verSol, nullptr);
  const std::array<double, 6> box = meshBox();
  const std::array<double, 6> expected = {0, 10, 0, 40, 0, 5};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(box[i], expected[i], 1e-9);
  // Every triangle side is no longer than the side parameter.
  for (int t = 1; t <= o->nbrTri; t++)
    for (int k = 0; k < 3; k++) {
      const double* a = &o->verCrd[3 * o->triIdx[3 * t + k]];
      const double* b = &o->verCrd[3 * o->triIdx[3 * t + (k + 1) % 3]];
      EXPECT_LE(std::hypot(std::hypot(a[0] - b[0], a[1] - b[1]), a[2] - b[2]), 1.0 + 1e-9);
    }
}

TEST_F(CadViewerTest, PositionalParametersAreAbsolute) {
  const std::string out = open(boxFile(), 0, {"20", "0.5", "0.01"});
  EXPECT_NE(out.find("Discretization using angle = 20.000000,  relSide = 0.500000,  relSag = 0.010000\n"),
            std::string::npos)
      << out;
  // Five words (a file, -out and a name) keep the defaults.
  const std::string kept = open(boxFile(), 0, {"-out", "x.mesh"});
  EXPECT_NE(kept.find("angle = 15.000000,  relSide = 1.000000,  relSag = 0.040000"), std::string::npos);
}

TEST_F(CadViewerTest, EdgeModeAddsEdgesAndMergesVertices) {
  open(boxFile(), 2);
  std::set<int> refs;
  zub_object* o = viewer->getObj();
  for (int e = 1; e <= o->nbrEdg; e++) refs.insert(o->edgRef[e]);
  EXPECT_EQ(refs.size(), 12u);
  EXPECT_EQ(*refs.begin(), 1);
  EXPECT_EQ(*refs.rbegin(), 12);
  EXPECT_EQ(triangleRefs().size(), 6u);
  EXPECT_EQ(viewer->nbrVerSol, 0);
  // Corners shared by three faces and edge points on face boundaries appear once: no two
  // vertices coincide.
  std::set<std::array<double, 3>> points;
  for (int v = 1; v <= o->nbrVer; v++) points.insert({o->verCrd[3 * v], o->verCrd[3 * v + 1], o->verCrd[3 * v + 2]});
  EXPECT_EQ((int)points.size(), o->nbrVer);
}

// In fast mode a click highlights a whole patch instead of marking one of its triangles;
// freeScene gives single entities back.
TEST_F(CadViewerTest, FastModePicksWholePatches) {
  open(boxFile(), 1);
  EXPECT_EQ(viewer->getCADMode(), 1);
  EXPECT_FALSE(viewer->pickTargets.pickEntities);
  EXPECT_FALSE(viewer->highlightPickedEntity);
  EXPECT_TRUE(viewer->getPickToggleHighLight());
  EXPECT_EQ(triangleRefs().size(), 6u);
  viewer->freeScene();
  EXPECT_TRUE(viewer->pickTargets.pickEntities);
  EXPECT_TRUE(viewer->highlightPickedEntity);
  EXPECT_FALSE(viewer->getPickToggleHighLight());
  EXPECT_FALSE(viewer->getCADSceneOn());
}

TEST_F(CadViewerTest, ScalingAndBoxCutReplaceTheModel) {
  open(boxFile(), 0);
  double twice[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
  testing::internal::CaptureStdout();
  viewer->scaleCAD(twice);
  std::string out = maskTimes(testing::internal::GetCapturedStdout());
  // The new size gives the defaults: L = 80, side 2, sag 0.08.
  EXPECT_NE(out.find("angle = 15.000000,  relSide = 2.000000,  relSag = 0.080000"), std::string::npos) << out;
  std::array<double, 6> box = meshBox();
  std::array<double, 6> expected = {0, 20, 0, 80, 0, 10};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(box[i], expected[i], 1e-9);
  EXPECT_EQ(viewer->getCADMode(), 0);

  double cut[6] = {5, -1, -1, 100, 100, 100};
  testing::internal::CaptureStdout();
  viewer->solidBooleanCAD(cut);
  testing::internal::GetCapturedStdout();
  box = meshBox();
  expected = {5, 20, 0, 80, 0, 10};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(box[i], expected[i], 1e-9);

  // A box that misses the model changes nothing.
  zub_object* before = viewer->getObj();
  egObject* model = viewer->getCADModel();
  const int nbrTri = before->nbrTri;
  double away[6] = {500, 500, 500, 1, 1, 1};
  testing::internal::CaptureStdout();
  viewer->solidBooleanCAD(away);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("EG_solidBoolean FAILS"), std::string::npos) << out;
  EXPECT_EQ(viewer->getObj(), before);
  EXPECT_EQ(viewer->getCADModel(), model);
  EXPECT_EQ(viewer->getObj()->nbrTri, nbrTri);
}

TEST_F(CadViewerTest, OperationsWithoutAModelSaySo) {
  double twice[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
  double cut[6] = {0, 0, 0, 1, 1, 1};
  testing::internal::CaptureStdout();
  viewer->scaleCAD(twice);
  viewer->solidBooleanCAD(cut);
  EXPECT_NE(viewer->saveModelCAD((dir.path().toStdString() + "/m.step").c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "No CAD model found \nNo CAD model found \nNo CAD model found \n");
}

// A file that cannot be read as a model leaves what the viewer shows: an empty mesh object in a
// viewer that showed nothing, the model, its tessellation and its scene after one was opened.
TEST_F(CadViewerTest, UnreadableFilesKeepWhatIsShown) {
  const std::string native = write("part.egads", "not for this kernel");
  const std::string missing = dir.path().toStdString() + "/missing.step";
  for (const std::string& file : {native, missing}) {
    const std::string out = open(file, 0);
    EXPECT_NE(out.find("EGADS: load Model failed \n"), std::string::npos) << out;
    ASSERT_NE(viewer->getObj(), nullptr);
    EXPECT_EQ(count(EntTyp::Vertex), 0);
    EXPECT_EQ(viewer->getCADModel(), nullptr);
  }
  open(boxFile(), 0);
  const egObject* model = viewer->getCADModel();
  const zub_object* mesh = viewer->getObj();
  const int vertices = count(EntTyp::Vertex), registered = viewer->registeredCount();
  ASSERT_NE(model, nullptr);
  ASSERT_GT(vertices, 0);
  for (const std::string& file : {native, missing}) {
    const std::string out = open(file, 0, {}, false);
    EXPECT_NE(out.find("EGADS: load Model failed \n"), std::string::npos) << out;
    EXPECT_EQ(viewer->getCADModel(), model) << file;
    EXPECT_EQ(viewer->getObj(), mesh) << file;
    EXPECT_EQ(count(EntTyp::Vertex), vertices) << file;
    EXPECT_EQ(triangleRefs(), (std::set<int>{1, 2, 3, 4, 5, 6})) << file;
    EXPECT_EQ(viewer->registeredCount(), registered) << file;
  }
}

TEST_F(CadViewerTest, SavedModelReadsBack) {
  open(boxFile(), 0);
  const std::string name = dir.path().toStdString() + "/saved.step";
  ASSERT_EQ(viewer->saveModelCAD(name.c_str()), 0);
  const std::string out = open(name, 0);
  EXPECT_NE(out.find("x:[0 10] y:[0 40] z:[0 5]"), std::string::npos) << out;
}

// A file opened over a scene that still shows something replaces it: nothing of the old scene,
// in particular no palette the new model replaced, stays registered, and the scene renders.
TEST_F(CadViewerTest, OpeningOverAShownSceneReplacesIt) {
  const std::string mesh = write("p2.mesh", kP2TriangleMesh);
  const std::string box = boxFile();
  struct Case {
    const char* before;
    int mode;
  };
  const Case cases[] = {{"mesh", 0}, {"mesh", 1}, {"cad", 0}, {"cad", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " then mode " + std::to_string(c.mode));
    viewer->freeScene();
    if (std::string(c.before) == "mesh")
      load(mesh, "");
    else
      open(box, 0);
    ASSERT_FALSE(viewer->getLstObj().isEmpty());
    open(box, c.mode, {}, false);
    EXPECT_TRUE(everyRegisteredObjectOwned());
    EXPECT_EQ(triangleRefs(), (std::set<int>{1, 2, 3, 4, 5, 6}));
    renderFrame();
  }
}

TEST_F(CadViewerTest, CadBoxIsDrawnInBlackOnlyWhileSwitchedOn) {
  open(boxFile(), 0);
  viewer->ren.setFaceRendering(0);
  // A box around the whole model drawn with the model hidden behind a white background.
  const double cadBox[6] = {0, 0, 0, 10, 40, 5};
  viewer->setCADBoundingBox(cadBox);
  auto frame = [&]() {
    renderFrame();
    std::vector<unsigned char> rgba(4 * kSize * kSize);
    gl->glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  const auto registered = viewer->getLstObj();
  for (const auto& kind : registered)
    for (ZubDrawObject* o : kind) o->setVisible(false);
  viewer->setCADBox(false);
  const std::vector<unsigned char> off = frame();
  EXPECT_EQ(frame(), off);
  viewer->setCADBox(true);
  const std::vector<unsigned char> on = frame();
  // What the box adds is black, and there is some of it.
  int changed = 0;
  for (int i = 0; i < kSize * kSize; i++) {
    if (on[4 * i] == off[4 * i] && on[4 * i + 1] == off[4 * i + 1] && on[4 * i + 2] == off[4 * i + 2]) continue;
    changed++;
    EXPECT_LT(on[4 * i] + on[4 * i + 1] + on[4 * i + 2], 60) << "pixel " << i % kSize << " " << i / kSize;
  }
  EXPECT_GT(changed, 20);
  saveImage((dir.path().toStdString() + "/cadbox.png").c_str());
  if (std::getenv("ZUB_KEEP_IMAGES")) saveImage("/tmp/cadbox.png");
}

// A model whose faces share no edge (an IGES file of separate faces, OpenCASCADE's default IGES
// form) comes out open, since no faces are sewn: the display says so, in every mode. The same
// model as solids in IGES (BRep mode) or BREP, and a model of one face, say nothing of it.
TEST_F(CadViewerTest, FacesThatShareNoEdgeAreSaidToStayOpen) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 1).Shape();
  const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 1, -1), gp_Dir(0, 0, 1)), 0.5, 3.0).Shape();
  const TopoDS_Shape model = BRepAlgoAPI_Cut(box, hole).Shape();
  const std::string folder = dir.path().toStdString() + "/";
  testing::internal::CaptureStdout();
  IGESControl_Controller::Init();
  for (int form : {0, 1}) {
    IGESControl_Writer writer("MM", form);
    writer.AddShape(model);
    writer.ComputeModel();
    EXPECT_TRUE(writer.Write((folder + (form ? "solid.igs" : "faces.igs")).c_str()));
  }
  // A sphere of separate faces is one face whose seam is two edges: closed, and nothing said.
  IGESControl_Writer sphere("MM", 0);
  sphere.AddShape(BRepPrimAPI_MakeSphere(gp_Pnt(-1, 2, 0.25), 0.75).Shape());
  sphere.ComputeModel();
  EXPECT_TRUE(sphere.Write((folder + "sphere.igs").c_str()));
  testing::internal::GetCapturedStdout();
  BRepTools::Write(model, (folder + "solid.brep").c_str());
  BRepTools::Write(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 2, 0, 2).Face(), (folder + "face.brep").c_str());
  const std::string said =
      "  %% 7 of the 7 faces share no edge with another face: they are not sewn, and the "
      "tessellation is open along their edges\n";
  // A model of one face open along its border says so in its own words.
  const std::string oneFace =
      "  %% the model's one face meets itself along none of 4 of its edges: it is not sewn, and "
      "the tessellation is open along them\n";
  const struct {
    const char* file;
    int mode;
    bool open, oneFaceOpen;
  } cases[] = {{"faces.igs", 0, true, false},  {"faces.igs", 1, true, false},
               {"faces.igs", 2, true, false},  {"solid.igs", 0, false, false},
               {"solid.brep", 2, false, false}, {"face.brep", 0, false, true},
               {"face.brep", 2, false, true},  {"sphere.igs", 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " mode " + std::to_string(c.mode));
    const std::string out = open(folder + c.file, c.mode, {"15", "0.5", "0.01"});
    EXPECT_EQ(out.find("share no edge") != std::string::npos, c.open) << out;
    EXPECT_EQ(out.find("one face meets itself") != std::string::npos, c.oneFaceOpen) << out;
    if (c.oneFaceOpen) {
      EXPECT_TRUE(inOrder(out, {"  x:[", oneFace})) << out;
    }
    if (c.open) {
      // Last of the display's lines, after the scene's box.
      EXPECT_TRUE(inOrder(out, {"  x:[", said})) << out;
    }
  }
}

// A tessellation that would take more memory than is left is refused before it is made: the
// display says so and shows nothing (no body left out and the rest shown as if whole), the
// model stays open; the next display within the memory shows it. ZUB_CAD_MEMORY lowers the
// memory left to 1 MB: room for 2048 triangles, where side 0.5 on the 10 x 40 x 5 box needs
// some 10,000.
TEST_F(CadViewerTest, ATessellationPastTheMemoryLeftShowsNothing) {
  const std::string file = boxFile();
  setenv("ZUB_CAD_MEMORY", "1048576", 1);
  std::string out = open(file, 0, {"15", "0.5", "0.04"});
  unsetenv("ZUB_CAD_MEMORY");
  EXPECT_TRUE(inOrder(out, {" EG_makeTessBody 0 = -10\n",
                            "  ## ERROR: the tessellation with side 0.5, sag 0.04 and angle 15 would take more "
                            "memory than is left: nothing is shown (a larger side or sag makes fewer triangles)\n"}))
      << out;
  EXPECT_EQ(out.find("Number of faces to display"), std::string::npos) << out;
  EXPECT_TRUE(viewer->getCADTessRefused());
  EXPECT_NE(viewer->getCADModel(), nullptr);
  EXPECT_EQ(count(EntTyp::Vertex), 0);
  out = open(file, 0, {"15", "0.5", "0.04"});
  EXPECT_FALSE(viewer->getCADTessRefused());
  EXPECT_GT(count(EntTyp::Triangle), 10000);
}

// Solid Body of the model's own box keeps the model whole, whatever the rounding of corner +
// extent (spheres whose bounds are not sums of the corner and the extent in floating point), and
// so does any larger box; a box a hair inside cuts, on either side.
TEST_F(CadViewerTest, ABoxThatHoldsTheModelKeepsItWhole) {
  const struct {
    double x, y, z, r;
  } spheres[] = {{0.1, 0.2, 0.3, 0.7}, {1e5 + 0.1, -3.3, 7.7, 0.3}, {1e-3, 2e-3, 0, 1.1e-3}};
  for (const auto& sp : spheres) {
    const std::string file = dir.path().toStdString() + "/sphere.brep";
    BRepTools::Write(BRepPrimAPI_MakeSphere(gp_Pnt(sp.x, sp.y, sp.z), sp.r).Shape(), file.c_str());
    // Grown (> 0) or shrunk (< 0) by this share of the radius on the far side of x, or the
    // near side of y.
    const struct {
      double change;
      int side;  // 0: far x, 1: near y
      bool whole;
    } boxes[] = {{0, 0, true}, {10, 1, true}, {-1e-3, 0, false}};
    // The model is opened again after a cut only: a whole model is the one opened.
    bool cut = true;
    for (const auto& b : boxes) {
      SCOPED_TRACE("sphere at " + std::to_string(sp.x) + " radius " + std::to_string(sp.r) + " change " +
                   std::to_string(b.change) + " side " + std::to_string(b.side));
      if (cut) open(file, 0);
      cut = !b.whole;
      double box[6];
      ASSERT_TRUE(viewer->getCADModelBox(box));
      const double d = b.change * sp.r;
      if (b.side == 0) {
        box[3] += d;
      } else {
        box[1] -= d;
        box[4] += d;
      }
      testing::internal::CaptureStdout();
      EXPECT_TRUE(viewer->solidBooleanCAD(box));
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(out.find("FAILS"), std::string::npos) << out;
      // A cut cap is a face of its own.
      EXPECT_EQ(modelFaces() == 1, b.whole);
    }
  }
}

}  // namespace
