// A viewer of its own (the batch form: it shows itself and waits for its context) with an
// off-screen single-sample RGBA8 target of kSize x kSize pixels bound while it renders. Meshes
// and fields are written by the tests into a temporary folder, in the text form of the
// mesh-file format.
//
// The view of a two-dimensional mesh after a load: no rotation, the camera at (0, 0, 2)
// looking at the origin with 30 degrees of field; the mesh box (xmin..xmax, ymin..ymax) is
// centred on the origin and divided by its largest side L, so a mesh point (x, y) lands at
// window column ((x - xc) / L / (3 tan 15 deg) + 1) / 2 * kSize (rows from the bottom alike).
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLFunctions_4_0_Core>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "viewer/zubmeshviewer.h"
#include "tests/common/offscreen_target.h"

// Exposes what the tests look at.
class TestViewer : public ZubMeshViewer {
 public:
  using ZubMeshViewer::ZubMeshViewer;
  using ZubMeshViewer::makeObject;
  using ZubMeshViewer::makePalette;
  using ZubMeshViewer::pickKind;
  using ZubMeshViewer::cadSceneOn;
  using ZubMeshViewer::ren;
  using ZubMeshViewer::solLocation;
  using ZubMeshViewer::ithVerSol;
  using ZubMeshViewer::ithEltSol;
  using ZubMeshViewer::vecComp;
  using ZubMeshViewer::nbrVerSol;
  using ZubMeshViewer::nbrEltSol;
  using ZubMeshViewer::solExist;
  using ZubMeshViewer::surfaceObjects;
  using ZubMeshViewer::edgeObjects;
  using ZubMeshViewer::solutionObjects;
  using ZubMeshViewer::warpOn;
  using ZubMeshViewer::ownedObjects;
  using ZubMeshViewer::pickTargets;
  using ZubMeshViewer::highlightPickedEntity;
  using ZubMeshViewer::cutTriObjects;
  using ZubMeshViewer::cutQuaObjects;
  using ZubMeshViewer::usrCutTriObjects;
  using ZubMeshViewer::usrCutQuaObjects;
  using ZubMeshViewer::srfTriObjects;
  using ZubMeshViewer::srfQuaObjects;
  using ZubMeshViewer::customTriObjects;
  using ZubMeshViewer::customQuaObjects;
  using ZubMeshViewer::polygonObjects;
  using ZubMeshViewer::heldArrays;
  using ZubMeshViewer::hiddenObjects;
  using ZubMeshViewer::miniMeshOn;
  using ZubMeshViewer::pickArray;
  using ZubMeshViewer::jacMode;
  using ZubMeshViewer::pickedStack;
  using ZubMeshViewer::jacobianObjects;
  using ZubMeshViewer::valueObjects;
};

class ViewerTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 200;
  void SetUp() override;
  void TearDown() override;
  // Writes `text` to a file of the temporary folder; returns its path.
  std::string write(const std::string& name, const std::string& text);
  // Loads through displayMesh, capturing and returning the console output.
  std::string load(const std::string& mesh, const std::string& sol, zub_object** result = nullptr);
  void renderFrame();
  std::array<int, 4> pixel(int x, int y);
  // Pixel of mesh point (x, y) of a 2-D mesh whose box is `box` (xmin, xmax, ymin, ymax).
  std::array<int, 4> at(double x, double y, const double* box);
  void saveImage(const char* path);
  // The frame drawn now, written as `name` in the temporary folder and read back.
  QImage picture(const std::string& name);
  // Plain colours (no lighting, no mesh lines) and a grey-scale palette forced to [lo, hi]
  // (white at lo, black at hi).
  void greyField(float lo, float hi);
  // Every object the scene holds is one the viewer owns.
  bool everyRegisteredObjectOwned();

  QTemporaryDir dir;
  std::unique_ptr<TestViewer> viewer;
  QOpenGLFunctions_4_0_Core* gl = nullptr;
  OffscreenTarget target;
};

// Pixels of two pictures of one size that differ; those of `a` that are not grey.
int differingPixels(const QImage& a, const QImage& b);
int colouredPixels(const QImage& a);

// Console text with every "%5.2f s" time replaced by "T s".
std::string maskTimes(const std::string& text);
// True when the lines appear in `text` in this order (each a substring of the text, searched
// after the end of the previous one).
::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& lines);

// The test meshes, text form. A P2 triangle A(-1,-1) B(1,-1) C(-1,1) whose side AB bulges to
// (0,-1.25) through its mid-side node, the other mid-side nodes at the middles of BC and CA;
// reference 7. Box x [-1, 1], y [-1.25, 1].
extern const char* const kP2TriangleMesh;
extern const double kP2TriangleBox[4];
// A scalar field at its six vertices: 0 at the corners, 1 at the mid-side nodes.
extern const char* const kP2BubbleField;

// The unit cube split into nx x ny x nz cells, as hexahedra or as six tetrahedra a cell (the
// six monotone paths from the cell's corner (0,0,0) to (1,1,1)), text form. Vertex (i, j, k)
// is 1 + i + (nx + 1)(j + (ny + 1) k); every element takes the reference refOf(i, j, k, e),
// e the element's number within its cell (0 to 5, 0 for a hexahedron).
std::string cubeMesh(bool hexahedra, int nx, int ny, int nz,
                     int (*refOf)(int i, int j, int k, int e));
// The unit cube of n x n x n cells of six straight P2 tetrahedra (the cells of cubeMesh, the
// mid-edge nodes at the edges' middles), text form, reference 1. Its vertices are the points of
// the half-step grid: (i, j, k) at (i, j, k) / (2n), number 1 + i + (2n + 1)(j + (2n + 1) k);
// moveZ, when given, takes each vertex's number and z and returns the z written.
std::string cubeMeshP2(int n, double (*moveZ)(int v, double z) = nullptr);
// A vertex field of the cube mesh (same vertex numbering): f(x, y, z) at every vertex.
std::string cubeVertexField(int nx, int ny, int nz, double (*f)(double x, double y, double z));

// What lies over the tetrahedra of meetingKinds.
enum class TopKind { Nothing, P2Prisms, Q2Hexahedra };
// n x n cells of [0, 1]^2, scaled by `scale`, of straight Kuhn tetrahedra of degree tetDeg
// (reference 1) in z from 0 to h, and over them, from h to 2h, the top kind (reference 2): two
// P2 prisms a cell, on the triangles of the tetrahedra's top faces, or one Q2 hexahedron, or
// nothing (the same vertices all the same). The vertices are the points of the half-step grid,
// (i, j, k) at (i / 2n, j / 2n, k h / 2) scaled, number 1 + i + (2n + 1)(j + (2n + 1) k); the
// layer of vertices z = h is shared by the two kinds. Text form.
std::string meetingKinds(int n, int tetDeg, TopKind top, double scale, double h = 1);
