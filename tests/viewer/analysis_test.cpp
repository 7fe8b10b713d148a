// Jacobian and quality displays: console lines, extrema and palette ranges on meshes whose
// normalized jacobian and tetrahedron quality are computed by hand, the jacobian and quality
// lines of the picking report, and the jacobian colours of a curved P2 triangle.
//
// A P2 triangle with legs of length 2 along x and y whose mid-side node on the first side is
// moved by (0, t) maps (xi, eta) to (2 xi, 2 eta + 4 t xi (1 - xi - eta)) (plus its corner),
// so det J = 2 (2 - 4 t xi) = 4 - 8 t xi, linear in xi. The Bernstein coefficients of a
// polynomial on a triangle all have the same weight, so their mean is the mean of det J over
// the triangle, 4 - 8 t / 3 (the mean of xi is 1/3). At the six nodes of degree 2 (xi = 0, 1
// or 1/2) the normalized jacobian is therefore
//   t = 0      (straight):  1 everywhere;
//   t = -1/4   (curved):    det = 4 + 2 xi, mean 14/3: 6/7 at xi = 0 to 9/7 at xi = 1;
//   t = 3/4    (inverted):  det = 4 - 6 xi, mean 2:    2 at xi = 0 to -1 at xi = 1.
// Being linear, each is its own Bezier bound: the palette spans the same extrema.
#include <QImage>
#include <QQuaternion>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "viewer_fixture.h"

namespace {

// Triangles 1 (straight, ref 1), 2 (curved, ref 2), 3 (inverted, ref 3), side by side.
const char* const kThreeP2 =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n18\n"
    "0 0 0\n2 0 0\n0 2 0\n1 0 0\n1 1 0\n0 1 0\n"
    "3 0 0\n5 0 0\n3 2 0\n4 -0.25 0\n4 1 0\n3 1 0\n"
    "6 0 0\n8 0 0\n6 2 0\n7 0.75 0\n7 1 0\n6 1 0\n"
    "TrianglesP2\n3\n1 2 3 4 5 6 1\n7 8 9 10 11 12 2\n13 14 15 16 17 18 3\nEnd\n";

const char* const kTwoP1 =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
    "Triangles\n2\n1 2 3 1\n1 3 4 1\nEnd\n";

// Regular tetrahedron (quality 1), the corner tetrahedron (0,0,0), e_x, e_y, e_z (six squared
// edge lengths summing to 9, 6 V = 1: 9^(3/2) / (6 sqrt 12) = 3 sqrt 3 / 4) and a flat one
// (quality 0), with the three faces of the first as surface triangles.
std::string tetrahedra() {
  std::ostringstream s;
  s.precision(17);
  s << "MeshVersionFormatted 2\nDimension 3\nVertices\n11\n"
    << "0 0 0 0\n1 0 0 0\n0.5 " << std::sqrt(3.0) / 2 << " 0 0\n0.5 " << std::sqrt(3.0) / 6 << " "
    << std::sqrt(2.0 / 3.0) << " 0\n"
    << "10 0 0 0\n11 0 0 0\n10 1 0 0\n10 0 1 0\n"
    << "20 0 0 0\n21 0 0 0\n20 1 0 0\n"
    << "Tetrahedra\n3\n1 2 3 4 1\n5 6 7 8 2\n9 10 11 1 3\n"
    << "Triangles\n1\n1 3 2 4\nEnd\n";
  return s.str();
}

const double kCornerQuality = 3.0 * std::sqrt(3.0) / 4.0;

class AnalysisTest : public ViewerTest {
 protected:
  std::string run(void (ZubMeshViewer::*slot)()) {
    testing::internal::CaptureStdout();
    (viewer.get()->*slot)();
    return maskTimes(testing::internal::GetCapturedStdout());
  }
};

}  // namespace

TEST_F(AnalysisTest, JacobianOfStraightCurvedAndInvertedP2Triangles) {
  struct Case {
    void (ZubMeshViewer::*slot)();
    int mode;
    double max;  // the largest value: 2 over all nodes, 1 over the element minima
    const char* extrema;
  } cases[] = {
      {&ZubMeshViewer::performJacobianComputation, 1, 2.0,
       "  Jacobian extrema: [ -1.0000000e+00   2.0000000e+00] \n"},
      {&ZubMeshViewer::performJacobianMinMax, 2, 1.0,
       "  Jacobian extrema: [ -1.0000000e+00   1.0000000e+00] \n"},
  };
  for (const Case& c : cases) {
    load(write("three.mesh", kThreeP2), "");
    viewer->resetJacobian(viewer->getObj());
    viewer->jacMode = 0;
    const std::string out = run(c.slot);
    EXPECT_EQ(out, std::string(c.extrema) +
                       "  Jacobian minimal computed on TriangleP2 : 3 \n");
    EXPECT_EQ(viewer->getJacDim(), 2);
    EXPECT_EQ(viewer->getJacMode(), c.mode);
    EXPECT_DOUBLE_EQ(viewer->getJacMin(), -1.0);
    EXPECT_NEAR(viewer->getJacMax(), c.max, 1e-12);
    const float* pal = viewer->getJacPal()->getPal();
    ASSERT_NE(pal, nullptr);
    EXPECT_NEAR(pal[0], -1.0, 1e-5);
    EXPECT_NEAR(pal[4], c.max, 1e-5);
    // A second run has every field already: nothing is made, nothing printed, mode kept.
    EXPECT_EQ(run(&ZubMeshViewer::performJacobianComputation), "");
    EXPECT_EQ(viewer->getJacMode(), c.mode);
  }
}

TEST_F(AnalysisTest, PickedElementReportsItsJacobianBounds) {
  load(write("three.mesh", kThreeP2), "");
  viewer->resetJacobian(viewer->getObj());
  run(&ZubMeshViewer::performJacobianComputation);
  viewer->setRenJacOn(1);
  struct Case {
    int ref;
    const char* line;
  } cases[] = {{1, " Jacobian (Elt 1) [1.000000 1.000000] \n"},
               {2, " Jacobian (Elt 2) [0.857143 1.285714] \n"},
               {3, " Jacobian (Elt 3) [-1.000000 2.000000] \n"}};
  for (const Case& c : cases) {
    ZubDrawObject* o = viewer->getSceneObject(kDrawP2Triangle, c.ref);
    ASSERT_NE(o, nullptr);
    o->recordPicked(0, 0, 0);
    testing::internal::CaptureStdout();
    viewer->reportPicking(o);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
  }
}

TEST_F(AnalysisTest, DegreeOneTrianglesHaveJacobianOne) {
  load(write("two.mesh", kTwoP1), "");
  viewer->resetJacobian(viewer->getObj());
  EXPECT_EQ(run(&ZubMeshViewer::performJacobianComputation),
            "  Jacobian extrema: [  1.0000000e+00   1.0000000e+00] \n"
            "  Jacobian minimal computed on Triangle : 1 \n");
  EXPECT_EQ(viewer->getJacMode(), 1);
}

TEST_F(AnalysisTest, VolumeJacobianAndTheDimensionWarning) {
  load(write("tets.mesh", tetrahedra()), "");
  viewer->resetJacobian(viewer->getObj());
  const std::string out = run(&ZubMeshViewer::performJacobianComputation);
  EXPECT_TRUE(inOrder(out, {"  Computation Jacobian of the elements. This may take a while in 3D ....\n",
                            "  Computation Jacobian done in T s \n",
                            "  Jacobian extrema: [  1.0000000e+00   1.0000000e+00] \n",
                            "  Jacobian minimal computed on Tetrahedron : 1 \n"}));
  EXPECT_EQ(viewer->getJacDim(), 3);
  // A new mesh frees the scene that carried the jacobian: nothing of it is left.
  load(write("two.mesh", kTwoP1), "");
  EXPECT_EQ(viewer->getJacDim(), -1);
  EXPECT_EQ(viewer->getJacMode(), 0);
  EXPECT_EQ(viewer->getJacMin(), std::numeric_limits<double>::infinity());
  // A 3-D jacobian stored while the scene records dimension 2: nothing computed, the warning
  // only.
  load(write("tets.mesh", tetrahedra()), "");
  run(&ZubMeshViewer::performJacobianMinMax);
  EXPECT_EQ(viewer->getJacDim(), 3);
  viewer->unsetDim();
  viewer->setDim(2);
  EXPECT_EQ(run(&ZubMeshViewer::performJacobianMinMax),
            "WARNING in normalized jacobian display\nIncompatiblity between the view dimension "
            "and object dimension\nSwitch to 3D view by pressing 'k'\n");
  EXPECT_EQ(viewer->getJacDim(), 3);
}

TEST_F(AnalysisTest, QualityOfRegularCornerAndFlatTetrahedra) {
  load(write("tets.mesh", tetrahedra()), "");
  viewer->resetValues(viewer->getObj());
  const std::string out = run(&ZubMeshViewer::performQuality);
  EXPECT_TRUE(inOrder(out, {"  Time to compute quality for tetrahedra T s \n",
                            "  Quality extrema: [  0.0000000e+00   1.2990381e+00] \n"}))
      << out;
  EXPECT_EQ(viewer->getQualDim(), 3);
  EXPECT_EQ(viewer->getValMode(), 1);
  const double* q = viewer->getQualValues();
  ASSERT_NE(q, nullptr);
  EXPECT_NEAR(q[1], 1.0, 1e-12);
  EXPECT_NEAR(q[2], kCornerQuality, 1e-12);
  EXPECT_EQ(q[3], 0.0);
  EXPECT_EQ(viewer->getQualMin(), 0.0);
  EXPECT_NEAR(viewer->getQualMax(), kCornerQuality, 1e-12);
  EXPECT_NEAR(viewer->getQualMean(), (1.0 + kCornerQuality) / 3.0, 1e-12);

  // The report of a face of the regular tetrahedron gives its quality.
  viewer->setRenValOn(true);
  std::unique_ptr<ZubDrawObject> face(CreateZubDrawObjectPtrFromTyp(kDrawCutTriangle, 0));
  const int triple[1][3] = {{EntTyp::Tetrahedron, 1, 0}};
  face->setNbrEnt(1);
  face->setSurfaceToVolumeArrays(triple);
  face->recordPicked(0, 0, 0);
  testing::internal::CaptureStdout();
  viewer->reportPicking(face.get());
  EXPECT_NE(testing::internal::GetCapturedStdout().find(" Quality  (Elt 1) : 1.000000 \n"),
            std::string::npos);
}

// No tetrahedra: no 0/0 mean and no infinite extrema on the console.
TEST_F(AnalysisTest, QualityWithoutTetrahedraSaysSo) {
  load(write("two.mesh", kTwoP1), "");
  viewer->resetValues(viewer->getObj());
  const std::string out = run(&ZubMeshViewer::performQuality);
  EXPECT_TRUE(inOrder(out, {"  Time to compute quality for tetrahedra T s \n",
                            "  Quality extrema: no tetrahedra \n"}))
      << out;
  EXPECT_EQ(out.find("inf"), std::string::npos);
  EXPECT_FALSE(std::isnan(viewer->getQualMean()));
  EXPECT_EQ(viewer->getQualDim(), -1);
}

// The curved triangle of the fixture (its first side bulging to (0, -1.25), t = -1/4 with
// legs of 2): normalized jacobian 6/7 along the side x = -1 (xi = 0) growing linearly to 9/7
// at the corner (1, -1). With the grey-scale colormap over exactly that range, a point at
// parameter xi is grey 255 (1 - xi) (white at the low end).
TEST_F(AnalysisTest, CurvedP2TriangleColouredByItsJacobian) {
  load(write("tri.mesh", kP2TriangleMesh), "");
  viewer->resetJacobian(viewer->getObj());
  run(&ZubMeshViewer::performJacobianComputation);
  viewer->setRenSha(3);
  viewer->setRenLineOn(false);
  viewer->setRenJacOn(1);
  viewer->setRenPalOn(false);
  const float levels[5] = {6.f / 7, 6.75f / 7, 7.5f / 7, 8.25f / 7, 9.f / 7};
  viewer->getJacPal()->forcePaletteFromArray(levels);
  viewer->getJacPal()->setColormap(grayscale);
  viewer->resetColmap();
  renderFrame();
  if (std::getenv("ZUB_VIEWER_SHOTS"))
    saveImage((std::string(std::getenv("ZUB_VIEWER_SHOTS")) + "/jacobian.png").c_str());
  // Points inside the straight part of the triangle, where x = -1 + 2 xi.
  for (double xi : {0.1, 0.3, 0.5, 0.7, 0.8}) {
    const auto p = at(-1 + 2 * xi, -0.8, kP2TriangleBox);
    EXPECT_NEAR(p[0], 255 * (1 - xi), 6) << xi;
  }
}

// The P2 tetrahedron (0,0,0), e_x, e_y, e_z whose mid-edge node on the first edge is moved by
// (0, 0, t) maps (xi, eta, zeta) to z = zeta + 4 t xi (1 - xi - eta - zeta), so det J = 1 - 4 t
// xi, whose mean over the tetrahedron is 1 - t (the mean of xi is 1/4). With t = -1/4 the
// normalized jacobian runs from 1 / 1.25 = 0.8 (xi = 0) to 2 / 1.25 = 1.6 (xi = 1). Its face
// 1-2-3 is also given as a surface triangle.
const char* const kCurvedP2Tet =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n10\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
    "0.5 0 -0.25 0\n0.5 0.5 0 0\n0 0.5 0 0\n0 0 0.5 0\n0.5 0 0.5 0\n0 0.5 0.5 0\n"
    "TetrahedraP2\n1\n1 2 3 4 5 6 7 8 9 10 1\n"
    "TrianglesP2\n1\n1 2 3 5 6 7 2\nEnd\n";

// The values reach the surface triangle (through the volume element under it), the boundary
// faces of the tetrahedron and, once the plane cuts it, the cut faces.
TEST_F(AnalysisTest, VolumeJacobianReachesSurfacesBoundaryAndCutFaces) {
  load(write("p2tet.mesh", kCurvedP2Tet), "");
  viewer->resetJacobian(viewer->getObj());
  const std::string out = run(&ZubMeshViewer::performJacobianComputation);
  EXPECT_NE(out.find("  Jacobian extrema: [  8.0000000e-01   1.6000000e+00] \n"), std::string::npos)
      << out;
  EXPECT_NEAR(viewer->getJacMin(), 0.8, 1e-12);
  EXPECT_NEAR(viewer->getJacMax(), 1.6, 1e-12);
  ZubDrawObject* surface = viewer->surfaceObjects.value(-340 + 2 * 85 + EntTyp::P2Triangle, nullptr);
  ZubDrawObject* boundary = viewer->srfTriObjects.value(-16 + 4 * 2 + 0, nullptr);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(boundary, nullptr);
  EXPECT_TRUE(viewer->jacobianObjects.contains(surface));
  EXPECT_TRUE(viewer->jacobianObjects.contains(boundary));

  viewer->setuseCutPlane(true);
  viewer->setClipPlane(0, 0, 1, -0.2);
  testing::internal::CaptureStdout();
  viewer->updateCutPlaneEntities();
  testing::internal::GetCapturedStdout();
  ZubDrawObject* cut = viewer->cutTriObjects.value(-16 + 4 * 2 + 0, nullptr);
  ASSERT_NE(cut, nullptr);
  EXPECT_TRUE(viewer->jacobianObjects.contains(cut));

  // The surface triangle's report names the volume element under it and its bounds.
  viewer->setRenJacOn(1);
  ZubDrawObject* tri = viewer->getSceneObject(kDrawP2Triangle, 2);
  ASSERT_NE(tri, nullptr);
  tri->recordPicked(0, 0, 0);
  testing::internal::CaptureStdout();
  viewer->reportPicking(tri);
  const std::string text = testing::internal::GetCapturedStdout();
  EXPECT_NE(text.find(" Jacobian (Volume element TetrahedronP2          1) [  8.0000001e-01   "
                      "1.6000000e+00] \n"),
            std::string::npos)
      << text;
}

// Quality on the surface triangle lying on the regular tetrahedron and on the tetrahedra's
// boundary faces.
TEST_F(AnalysisTest, QualityReachesSurfacesAndBoundaryFaces) {
  load(write("tets.mesh", tetrahedra()), "");
  viewer->resetValues(viewer->getObj());
  run(&ZubMeshViewer::performQuality);
  ZubDrawObject* surface = viewer->surfaceObjects.value(-340 + 85 + EntTyp::Triangle, nullptr);
  ZubDrawObject* boundary = viewer->srfTriObjects.value(-16 + 4 + 0, nullptr);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(boundary, nullptr);
  EXPECT_TRUE(viewer->valueObjects.contains(surface));
  EXPECT_TRUE(viewer->valueObjects.contains(boundary));
  const float* pal = viewer->getValPal()->getPal();
  ASSERT_NE(pal, nullptr);
  EXPECT_NEAR(pal[0], 0.0, 1e-6);
  EXPECT_NEAR(pal[4], kCornerQuality, 1e-6);
}

namespace {

// A disk of radius `scale` made of six curved P2 triangles around its centre: the mid-side
// nodes of the outer sides lie on the circle, so the normalized jacobian varies over each
// triangle. With `dimension` 3 every vertex is written with the same z, as Gmsh writes a
// planar mesh; with 2, without z.
std::string p2Disk(int dimension, double scale, double z) {
  std::ostringstream s;
  s.precision(17);
  std::vector<std::array<double, 2>> p = {{0, 0}};
  for (int k = 0; k < 6; k++) p.push_back({std::cos(k * M_PI / 3), std::sin(k * M_PI / 3)});
  for (int k = 0; k < 6; k++) p.push_back({0.5 * std::cos(k * M_PI / 3), 0.5 * std::sin(k * M_PI / 3)});
  for (int k = 0; k < 6; k++) p.push_back({std::cos((k + 0.5) * M_PI / 3), std::sin((k + 0.5) * M_PI / 3)});
  s << "MeshVersionFormatted 2\nDimension " << dimension << "\nVertices\n" << p.size() << "\n";
  for (const auto& q : p) {
    s << scale * q[0] << " " << scale * q[1] << " ";
    if (dimension == 3) s << z << " ";
    s << "0\n";
  }
  // Triangle k: centre, outer corners k and k + 1; mid-side nodes on (c, k), (k, k + 1), (k + 1, c).
  s << "TrianglesP2\n6\n";
  for (int k = 0; k < 6; k++) {
    const int a = 2 + k, b = 2 + (k + 1) % 6;
    s << "1 " << a << " " << b << " " << 8 + k << " " << 14 + k << " " << 8 + (k + 1) % 6 << " 1\n";
  }
  s << "End\n";
  return s.str();
}

}  // namespace

class JacobianKeysTest : public AnalysisTest {
 protected:
  // Loads the mesh, presses the keys on the window, draws with plain colours; the picture and
  // the console.
  QImage pressed(const std::string& mesh, const char* keys, std::string* out = nullptr) {
    load(write("k.mesh", mesh), "");
    viewer->setRenSha(3);
    viewer->setRenLineOn(false);
    testing::internal::CaptureStdout();
    for (const char* k = keys; *k; k++) QTest::keyClick(viewer.get(), *k);
    const std::string text = testing::internal::GetCapturedStdout();
    if (out) *out = text;
    // A mesh recorded in 3-D is first seen from an angle: both are seen from above.
    viewer->trackBallRef().setRotation(QQuaternion());
    return picture("keys.png");
  }
};

// A planar mesh written with Dimension 3 takes the 2-D jacobian: J and j show it as the same
// file written with Dimension 2 does, pixel for pixel, at every scale and height of its plane.
TEST_F(JacobianKeysTest, PlanarMeshRecordedIn3DShowsTheJacobianOfTheSameMeshIn2D) {
  const double scales[] = {1e-8, 1, 1e6};
  for (double scale : scales)
    for (double z : {0.0, 0.75 * scale})
      for (const char* key : {"J", "j"}) {
        SCOPED_TRACE(std::string(key) + " at scale " + std::to_string(scale) + ", z " + std::to_string(z));
        std::string out;
        const QImage flat = pressed(p2Disk(2, scale, 0), key);
        const double lo = viewer->getJacMin(), hi = viewer->getJacMax();
        const QImage planar = pressed(p2Disk(3, scale, z), key, &out);
        EXPECT_EQ(viewer->getJacDim(), 2);
        EXPECT_EQ(viewer->getJacMode(), key[0] == 'J' ? 1 : 2);
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
        EXPECT_DOUBLE_EQ(viewer->getJacMin(), lo);
        EXPECT_DOUBLE_EQ(viewer->getJacMax(), hi);
        EXPECT_LT(lo, hi);  // curved: the jacobian varies
        EXPECT_EQ(differingPixels(planar, flat), 0);
        EXPECT_GT(colouredPixels(planar), 2000);
      }
}

// A curved surface in 3-D has no jacobian of its own: the key says so in one line.
TEST_F(JacobianKeysTest, CurvedSurfaceIn3DSaysTheJacobianNeedsVolumeElements) {
  std::string disk = p2Disk(3, 1, 0);
  // The centre lifted: the triangles no longer lie in one plane.
  disk.replace(disk.find("0 0 0 0\n"), 8, "0 0 0.3 0\n");
  std::string out;
  pressed(disk, "J", &out);
  EXPECT_EQ(out, "  %% The jacobian of a 3-D mesh is computed on volume elements: this mesh has none\n");
  EXPECT_EQ(viewer->getJacDim(), -1);
}

// One kind after the other, straight or with the first key pressed twice to switch it off: the
// picture of the second kind, as a fresh scene pressing only the second key shows it, on a 2-D disk and on a
// curved 3-D block of P2 tetrahedra.
TEST_F(JacobianKeysTest, SecondKindOfJacobianIsTheOneShown) {
  const std::string meshes[] = {
      p2Disk(2, 1, 0), cubeMeshP2(2, [](int, double z) { return z + 0.15 * z * (1 - z) * (1 + z); })};
  const struct {
    const char *sequence, *alone;
    int mode;
  } cases[] = {{"Jj", "j", 2}, {"jJ", "J", 1}, {"JJj", "j", 2}, {"jjJ", "J", 1}};
  for (const std::string& mesh : meshes)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.sequence) + (mesh.find("Dimension 2") != std::string::npos ? " in 2-D" : " in 3-D"));
      const QImage fresh = pressed(mesh, c.alone);
      const QImage other = pressed(mesh, c.sequence[0] == 'J' ? "J" : "j");
      const QImage after = pressed(mesh, c.sequence);
      EXPECT_EQ(viewer->getJacMode(), c.mode);
      EXPECT_EQ(differingPixels(after, fresh), 0);
      EXPECT_GT(differingPixels(other, fresh), 500);  // the two kinds look different
      EXPECT_GT(colouredPixels(after), 2000);
    }
}
