// The scene on the screen: meshes put in memory through attachData, drawn by the render loop,
// pixels read back at places computed by hand from the window's default view (see
// scenefixture.h). Mesh box (-1, 1, -1, 1, 0, 0): scene coordinates are half the mesh's.
#include <QTest>
#include <cstdlib>

#include "scenefixture.h"

namespace {

const double kBox[6] = {-1, 1, -1, 1, 0, 0};

class SceneRender : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene->setbbox(kBox);
    // Plain colours: no lighting, no mesh lines, a generous tessellation.
    scene->setRenSha(3);
    scene->setRenLineOn(false);
    scene->setRenTessel(16);
  }
  // Registers an object of `kind` holding the elements `idx` (1-based) over `xyz`.
  ZubDrawObject* add(int kind, const std::vector<double>& xyz, const std::vector<int>& idx) {
    objects.emplace_back(CreateZubDrawObjectPtrFromTyp(kind, 1));
    ZubDrawObject* o = objects.back().get();
    scene->addObject(o);
    scene->addDrawObject(o);
    const int npe = ZubDrawTyp2Siz(kind);
    scene->attachData(o, (int)xyz.size() / 3, (const double(*)[3])xyz.data(),
                      (int)idx.size() / npe, idx.data(), nullptr, kBox);
    return o;
  }
  // Pixel at mesh point (x, y).
  std::array<int, 4> at(double x, double y) { return pixel(px(0.5 * x), px(0.5 * y)); }
  static void expectGrey(const std::array<int, 4>& p, int v, int tol, const char* what) {
    for (int c = 0; c < 3; c++) EXPECT_NEAR(p[c], v, tol) << what << " channel " << c;
  }
  std::vector<std::unique_ptr<ZubDrawObject>> objects;
  std::vector<std::unique_ptr<ZubDrawPalette>> palettes;
};

// A, B, C and the mid-side nodes of AB (bulged to y = -1.25), BC and CA.
const std::vector<double> kP2Nodes = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 0, -1.25, 0, 0, 0, 0, -1, 0, 0};

TEST_F(SceneRender, FaceColourAtCentroidAndBackgroundOutside) {
  add(7, {-1, -1, 0, 1, -1, 0, -1, 1, 0}, {1, 2, 3});
  renderFrame();
  // Grey face mode: 0.85 of full intensity.
  expectGrey(at(-1.0 / 3, -1.0 / 3), 217, 1, "centroid");
  expectGrey(at(0.6, 0.6), 255, 0, "outside");
}

TEST_F(SceneRender, ProgramsCompileOnFirstUseAndAgainAfterReset) {
  renderFrame();
  EXPECT_EQ(scene->compiledProgramCount(), 0);  // nothing to draw, nothing compiled
  scene->setShowBbox(true);
  renderFrame();
  EXPECT_EQ(scene->compiledProgramCount(), 1);  // the wire program, even without a box object
  scene->setShowBbox(false);
  add(7, {-1, -1, 0, 1, -1, 0, -1, 1, 0}, {1, 2, 3});
  renderFrame();
  EXPECT_EQ(scene->compiledProgramCount(), 2);
  scene->resetShaderCompilation();
  EXPECT_EQ(scene->compiledProgramCount(), 0);
  renderFrame();
  EXPECT_EQ(scene->compiledProgramCount(), 1);  // only what this frame draws
  expectGrey(at(-1.0 / 3, -1.0 / 3), 217, 1, "after recompiling");
  GLSLProgram unused;
  bool compiled = false;
  testing::internal::CaptureStdout();
  scene->compileDrawPkTriangles(7, 5, unused, compiled);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "compileDrawPkTriangles case degree 5 not considered \n");
  EXPECT_FALSE(compiled);
}

TEST_F(SceneRender, BlackBackgroundClearsBlack) {
  scene->setBlackBackgroundOn(true);
  renderFrame();
  expectGrey(at(0.5, 0.5), 0, 0, "background");
}

TEST_F(SceneRender, CutPlaneRemovesFacesOnItsPositiveSideOnly) {
  // The square (-1, 1)^2 as two triangles; the plane x = 0 keeps x < 0 (clip distance -x).
  const std::vector<double> square = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
  add(7, square, {1, 2, 3, 2, 4, 3});
  scene->trackBall.setCutPlane(QVector4D(1, 0, 0, 0));
  scene->setCutReady(true);
  struct Case {
    bool useCutPlane;
    int right;
  } cases[] = {{false, 217}, {true, 255}};
  for (const Case& c : cases) {
    scene->setuseCutPlane(c.useCutPlane);
    renderFrame();
    expectGrey(at(-0.5, 0.2), 217, 1, "kept side");
    expectGrey(at(0.5, 0.2), c.right, 1, "cut side");
  }
}

TEST_F(SceneRender, CurvedTriangleCoversPixelsOutsideItsChord) {
  // Mesh point (0, -1.1) lies below the chord y = -1 and above the curved side, which passes
  // through its mid-side node (0, -1.25): only the curved drawing covers it.
  struct Case {
    int kind;
    std::vector<int> idx;
    int grey;
  } cases[] = {{7, {1, 2, 3}, 255}, {8, {1, 2, 3, 4, 5, 6}, 217}};
  for (const Case& c : cases) {
    SetUp();
    add(c.kind, kP2Nodes, c.idx);
    renderFrame();
    expectGrey(at(0.0, -1.1), c.grey, 1, c.kind == 7 ? "straight" : "curved");
    expectGrey(at(0.0, -1.4), 255, 0, "below the curve");
    TearDown();
  }
}

struct SceneField : SceneRender {
  // A straight triangle with a P2 field, 0 at the vertices and 1 at the mid-side nodes: the
  // Bezier polynomial 4 (l1 l2 + l2 l3 + l3 l1) is 4/3 at the centroid, where interpolating
  // the vertex values would give 0. Forced palette [0, 2] in quarters, grey scale from white
  // (low) to black (high): 4/3 lies 2/3 up the range, grey 1/3 -> 85.
  ZubDrawObject* fieldTriangle(int npe, const std::vector<double>& values) {
    ZubDrawObject* o = add(7, {-1, -1, 0, 1, -1, 0, -1, 1, 0}, {1, 2, 3});
    palettes.emplace_back(new ZubDrawPalette());
    ZubDrawPalette* pal = palettes.back().get();
    const float levels[5] = {0.f, 0.5f, 1.f, 1.5f, 2.f};
    pal->forcePaletteFromArray(levels);
    pal->setColormap(grayscale);
    fields.emplace_back(new ZubDrawSolution(1));
    scene->setSolLocation(1);
    scene->setRenSolOn(1);
    scene->attachData(fields.back().get(), o, pal, values.data(), 1, npe, true);
    return o;
  }
  std::vector<std::unique_ptr<ZubDrawSolution>> fields;
};

TEST_F(SceneField, P2FieldShowsBezierValueAtCentroid) {
  fieldTriangle(6, {0, 0, 0, 1, 1, 1});
  renderFrame();
  expectGrey(at(-1.0 / 3, -1.0 / 3), 85, 3, "value 4/3");
  EXPECT_GE(scene->getMaxDegSol(), 2);
}

TEST_F(SceneField, CutOffsHideValuesOutsideTheirRange) {
  // Cut-offs act on faces of volume elements; the centroid's value is 4/3.
  struct Case {
    bool below, above;
    double belowVal, aboveVal;
    int grey;
  } cases[] = {{false, false, 0, 0, 85},
               {false, true, 0, 1.0, 255},
               {true, false, 1.5, 0, 255},
               {false, true, 0, 1.5, 85},
               {true, false, 1.0, 0, 85}};
  for (const Case& c : cases) {
    SetUp();
    ZubDrawObject* o = fieldTriangle(6, {0, 0, 0, 1, 1, 1});
    o->setVolSurf(true);
    scene->setRenCutoffBelowOn(c.below);
    scene->setRenCutoffAboveOn(c.above);
    scene->setRenCutoffBelowVal(c.belowVal);
    scene->setRenCutoffAboveVal(c.aboveVal);
    renderFrame();
    expectGrey(at(-1.0 / 3, -1.0 / 3), c.grey, 3, "centroid");
    TearDown();
  }
}

TEST_F(SceneField, HigherDegreeFieldRecompilesThePrograms) {
  ZubDrawObject* quadratic = fieldTriangle(6, {0, 0, 0, 1, 1, 1});
  renderFrame();
  EXPECT_EQ(scene->getMaxDegSol(), 2);
  // A cubic bubble 27 l1 l2 l3: zero on the boundary nodes, 1 at the interior node and at the
  // centroid. Programs still compiled for degree 2 could not evaluate it.
  scene->removeObject(quadratic);
  std::vector<double> bubble(10, 0.0);
  bubble[9] = 1.0;
  fieldTriangle(10, bubble);
  EXPECT_EQ(scene->getMaxDegSol(), 3);
  renderFrame();
  // Value 1 is half the palette: grey 0.5.
  expectGrey(at(-1.0 / 3, -1.0 / 3), 128, 3, "cubic bubble");
}

TEST_F(SceneField, PaletteBarIsDrawnOnlyWithTheShownFieldsPalette) {
  // The default bar spans x in (-0.9, 0.9), y in (0.85, 0.95) of the view; its middle shows the
  // middle of the grey scale.
  fieldTriangle(6, {0, 0, 0, 1, 1, 1});
  ZubDrawPalette bar;
  bar.setColormap(grayscale);
  scene->initcrdPal();
  double corners[4][3];
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 3; k++) corners[i][k] = scene->getcrdPal()[i][k];
  struct Case {
    bool registered, palOn;
    int grey;
  } cases[] = {{false, true, 255}, {true, false, 255}, {true, true, 128}};
  for (const Case& c : cases) {
    if (c.registered && !scene->isRegistered(&bar)) {
      scene->addPalette(&bar);
      scene->attachData(&bar, 4, corners, 1, scene->getidxPal(), nullptr, nullptr);
    }
    scene->setRenPalOn(c.palOn);
    renderFrame();
    expectGrey(pixel(kSize / 2, (int)(0.95 * kSize)), c.grey, 12, "bar middle");
  }
  scene->removeObject(&bar);
}

TEST_F(SceneRender, EdgesAreDrawnWhenShownStraightAndCurved) {
  // Edge colour in the "back" mode: the opposite of the white background. A straight edge
  // along y = 0 and a P2 edge from (-1, -0.5) to (1, -0.5) whose mid node sits at (0, -1):
  // its apex, not its chord, is covered.
  scene->setEdgeRendering(1);
  scene->setWireSiz(1.0f);
  add(3, {-1, 0, 0, 1, 0, 0}, {1, 2});
  add(4, {-1, -0.5, 0, 1, -0.5, 0, 0, -1, 0}, {1, 2, 3});
  struct Case {
    bool edgeOn;
    int straight, apex, chord;
  } cases[] = {{false, 255, 255, 255}, {true, 0, 0, 255}};
  for (const Case& c : cases) {
    scene->setRenEdgeOn(c.edgeOn);
    renderFrame();
    EXPECT_NEAR(at(0.3, 0)[0], c.straight, 60) << c.edgeOn;
    EXPECT_NEAR(at(0.0, -1.0)[0], c.apex, 60) << c.edgeOn;
    EXPECT_NEAR(at(0.0, -0.5)[0], c.chord, 0) << c.edgeOn;
  }
}

TEST_F(SceneRender, HiddenVerticesStillGetTheirIdentifierRange) {
  std::unique_ptr<ZubDrawObject> vertices(CreateZubDrawObjectPtrFromTyp(0, 1));
  scene->addObject(vertices.get());
  scene->setDisPnt(false);
  renderFrame();
  ASSERT_EQ(scene->getPickArray().size(), 1);
  EXPECT_EQ(scene->getPickArray()[0].first, 1);
  EXPECT_EQ(scene->getPickArray()[0].second, vertices.get());
  // The programs of the vertex overlays (numbers, metrics, picked vertex) are prepared for
  // their hooks; the vertex program itself is not compiled.
  EXPECT_EQ(scene->compiledProgramCount(), 3);
  scene->removeObject(vertices.get());
}

TEST_F(SceneRender, IdentifierRenderGivesEntityIdAtItsPixel) {
  scene->setHighlightPickedEntity(true);
  ZubDrawObject* o = add(7, {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0}, {1, 2, 3, 2, 4, 3});
  // Window coordinates count rows from the top.
  auto window = [](double x, double y) {
    return std::make_pair(px(0.5 * x), kSize - 1 - px(0.5 * y));
  };
  struct Case {
    double x, y;
    int id;
  } cases[] = {{-0.5, -0.5, 1}, {0.5, 0.5, 2}, {1.5, 1.5, 0}};
  for (const Case& c : cases) {
    int id = -1;
    const auto w = window(c.x, c.y);
    scene->performPicking(w.first, w.second, id, 1);
    EXPECT_EQ(id, c.id) << "at mesh point " << c.x << ", " << c.y;
  }
  int id = 0;
  const auto w = window(0.5, 0.5);
  scene->performPicking(w.first, w.second, id, 1);
  EXPECT_EQ(scene->setPickedItem(w.first, w.second, id), o);
  EXPECT_TRUE(o->isPicked(1));
}

TEST_F(SceneRender, WindowReleasesWhatItOwnsWhenClosed) {
  // Under the address sanitizer a buffer object or palette left behind is reported as a leak.
  ZubDrawObject* o = add(7, {-1, -1, 0, 1, -1, 0, -1, 1, 0}, {1, 2, 3});
  ZubDrawSolution field(1);
  scene->setSolLocation(1);
  const double values[3] = {0, 1, 2};
  scene->attachData(&field, o, nullptr, values, 1, 3, true);
  ASSERT_NE(o->getPalette(), nullptr);
  renderFrame();
  scene.reset();
}

}  // namespace
