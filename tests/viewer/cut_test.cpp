// The cut plane and the capping on real windows: the faces of the crossed elements per
// reference, the capping surface with its field (its area and colour read back from the
// picture), curved capping of P2 tetrahedra, the section centre of a plane, and the objects a
// plane move replaces.
#include <QQuaternion>
#include <QTest>
#include <array>
#include <cmath>
#include <set>
#include <sstream>

#include "tests/common/p2_grid_mesh.h"
#include "tests/common/p2_hollow_ball.h"
#include "viewer_fixture.h"

namespace {

int refOne(int, int, int, int) { return 1; }
int refByParity(int, int, int, int e) { return 1 + e % 2; }
int refByCellX(int i, int, int, int) { return 1 + i; }
double fieldZ(double, double, double z) { return z; }

struct RefRange {
  int ref, offset, count;
};

void expectGroup(ZubDrawObject* group, int kind, int faces, const std::vector<RefRange>& refs) {
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getTyp(), kind);
  EXPECT_EQ(group->getRef(), -1);
  EXPECT_EQ(group->getNbrEnt(), faces);
  ASSERT_EQ(group->getNbrObjects(), (int)refs.size());
  for (size_t i = 0; i < refs.size(); i++) {
    ZubDrawObject* o = group->getObjectsList()[i];
    EXPECT_EQ(o->getTyp(), kind);
    EXPECT_EQ(o->getRef(), refs[i].ref) << i;
    EXPECT_EQ(o->getOffset(), refs[i].offset) << i;
    EXPECT_EQ(o->getNbrEnt(), refs[i].count) << i;
  }
}

// Sum of the entities of the group objects (list group -1) of a cut list.
int groupFaces(const QMap<int, ZubDrawObject*>& table) {
  int n = 0;
  for (auto it = table.constBegin(); it != table.constEnd(); ++it)
    if (it.key() < 4 && it.value()->getRef() == -1) n += it.value()->getNbrEnt();
  return n;
}

}  // namespace

class CutTest : public ViewerTest {
 protected:
  std::string cut(double a, double b, double c, double d, bool capping) {
    viewer->setuseCutPlane(true);
    viewer->setCapping(capping);
    viewer->setClipPlane(a, b, c, d);
    testing::internal::CaptureStdout();
    if (capping)
      viewer->updateCappingPlaneEntities();
    else
      viewer->updateCutPlaneEntities();
    return testing::internal::GetCapturedStdout();
  }
  // Looks straight down the z axis at the scene (no rotation).
  void lookDown() {
    viewer->trackBallRef().setRotation(QQuaternion());
    viewer->setMatrices();
  }
};

TEST_F(CutTest, CutPlaneShowsEveryFaceOfTheCrossedElementsGroupedByReference) {
  struct Case {
    const char* name;
    bool hexahedra;
    int nx, ny, nz;
    int (*ref)(int, int, int, int);
    int kind, key, faces;
    std::vector<RefRange> refs;
  };
  const Case cases[] = {
      // The six tetrahedra of the cell all cross z = 0.5: 24 faces, shared ones twice.
      {"tetrahedra", false, 1, 1, 1, refByParity, kDrawCutTriangle, -16 + 4 + 0, 24,
       {{1, 0, 12}, {2, 12, 12}}},
      // Four hexahedra, six quadrilaterals each, two references along x.
      {"hexahedra", true, 2, 2, 1, refByCellX, kDrawCutQuadrilateral, -16 + 4 + 3, 24,
       {{1, 0, 12}, {2, 12, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(write("cube.mesh", cubeMesh(c.hexahedra, c.nx, c.ny, c.nz, c.ref)), "");
    cut(0, 0, 1, -0.5, false);
    const QMap<int, ZubDrawObject*>& table =
        c.kind == kDrawCutTriangle ? viewer->cutTriObjects : viewer->cutQuaObjects;
    const QMap<int, ZubDrawObject*>& other =
        c.kind == kDrawCutTriangle ? viewer->cutQuaObjects : viewer->cutTriObjects;
    expectGroup(table.value(c.key, nullptr), c.kind, c.faces, c.refs);
    EXPECT_TRUE(other.isEmpty());
    EXPECT_TRUE(viewer->getCutReady());
    // A plane beside the mesh leaves nothing.
    cut(0, 0, 1, -2, false);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(everyRegisteredObjectOwned());
  }
}

TEST_F(CutTest, CappingFillsTheSectionOfTheCubeWithTheDisplayedField) {
  struct Case {
    const char* name;
    bool hexahedra;
    int nx, ny, nz, k;
    int triangles;  // -1: not counted here
  };
  // Kuhn tetrahedra at z = 0.5: four triangular and two quadrilateral sections, each
  // quadrilateral as two triangles. Hexahedra are split into tetrahedra by the library.
  const Case cases[] = {{"tetrahedra", false, 1, 1, 1, 0, 8}, {"hexahedra", true, 2, 2, 1, 3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(write("cube.mesh", cubeMesh(c.hexahedra, c.nx, c.ny, c.nz, refByParity)),
         write("cube.sol", cubeVertexField(c.nx, c.ny, c.nz, fieldZ)));
    cut(0, 0, 1, -0.5, true);
    ZubDrawObject* group = viewer->cutTriObjects.value(-16 + 4 + c.k, nullptr);
    ASSERT_NE(group, nullptr);
    if (c.triangles >= 0) {
      EXPECT_EQ(group->getNbrEnt(), c.triangles);
    }
    EXPECT_TRUE(viewer->cutQuaObjects.isEmpty());
    EXPECT_NE(viewer->solutionObjects.value(group, nullptr), nullptr);
    int perRef = 0;
    for (int j = 0; j < group->getNbrObjects(); j++)
      perRef += group->getObjectsList()[j]->getNbrEnt();
    EXPECT_EQ(perRef, group->getNbrEnt());

    // The field is z: 0.5 on the whole cap, mid grey in a palette from 0 (white) to 1
    // (black).
    greyField(0, 1);
    lookDown();
    renderFrame();
    const double box[4] = {0, 1, 0, 1};
    for (auto p : {std::make_pair(0.5, 0.5), std::make_pair(0.2, 0.7), std::make_pair(0.9, 0.1)}) {
      const auto px = at(p.first, p.second, box);
      EXPECT_NEAR(px[0], 128, 6) << p.first << " " << p.second;
      EXPECT_EQ(px[0], px[1]);
    }
    // The unit square at the box centre seen from 2 units away with 30 degrees of field: a
    // square of kSize / (6 tan 15 deg) pixels a side.
    const double side = kSize / (6.0 * std::tan(15.0 * M_PI / 180.0));
    int covered = 0;
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++) {
        const auto px = pixel(x, y);
        covered += std::abs(px[0] - 128) <= 6 && px[0] == px[1] && px[1] == px[2];
      }
    EXPECT_NEAR(covered, side * side, 0.03 * side * side);
  }
}

TEST_F(CutTest, CappingOfP2TetrahedraIsCurved) {
  // One P2 tetrahedron (0,0,0) (1,0,0) (0,1,0) (0,0,1) whose edge 0-1 bulges to y = -0.4
  // through its mid-side node. At z = 0.5 the face 0-1-3 is met along
  // (x, y) = (0.5 - s, -1.6 s (0.5 - s)), 0 <= s <= 0.5: the cap's side reaches y = -0.1 at
  // x = 0.25, where a straight side stays at y = 0.
  const char* mesh =
      "MeshVersionFormatted 2\nDimension 3\nVertices\n10\n"
      "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
      "0.5 -0.4 0 0\n0.5 0.5 0 0\n0 0.5 0 0\n0 0 0.5 0\n0.5 0 0.5 0\n0 0.5 0.5 0\n"
      "TetrahedraP2\n1\n1 2 3 4 5 6 7 8 9 10 3\nEnd\n";
  load(write("p2.mesh", mesh), "");
  const std::string out = cut(0, 0, 1, -0.5, true);
  ZubDrawObject* group = viewer->cutTriObjects.value(-16 + 8 + 0, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getTyp(), kDrawCutTriangle + 1);
  EXPECT_EQ(group->getNbrEnt(), 1);
  ASSERT_EQ(group->getNbrObjects(), 1);
  EXPECT_EQ(group->getObjectsList()[0]->getRef(), 3);
  EXPECT_EQ(out.find("Capping not done"), std::string::npos);

  viewer->setRenSha(3);
  viewer->setRenLineOn(false);
  viewer->setRenTessel(16);
  lookDown();
  renderFrame();
  const double box[4] = {0, 1, -0.4, 1};
  const auto background = pixel(0, 0);
  EXPECT_NE(at(0.25, -0.06, box), background);  // inside the bulge
  EXPECT_EQ(at(0.25, -0.16, box), background);  // beyond it
  EXPECT_NE(at(0.15, 0.15, box), background);   // inside the cap
}

TEST_F(CutTest, HigherDegreeKindsOtherThanP2TetrahedraAreNotCapped) {
  // A P2 hexahedron: reported, no capping object.
  std::string mesh = "MeshVersionFormatted 2\nDimension 3\nVertices\n27\n";
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++)
        mesh += std::to_string(0.5 * i) + " " + std::to_string(0.5 * j) + " " +
                std::to_string(0.5 * k) + " 0\n";
  // Corners, then edge, face and interior nodes in the program's order.
  auto v = [](int i, int j, int k) { return 1 + i + 3 * j + 9 * k; };
  const int nodes[27] = {v(0, 0, 0), v(2, 0, 0), v(2, 2, 0), v(0, 2, 0), v(0, 0, 2), v(2, 0, 2),
                         v(2, 2, 2), v(0, 2, 2), v(1, 0, 0), v(2, 1, 0), v(1, 2, 0), v(0, 1, 0),
                         v(1, 0, 2), v(2, 1, 2), v(1, 2, 2), v(0, 1, 2), v(0, 0, 1), v(2, 0, 1),
                         v(2, 2, 1), v(0, 2, 1), v(1, 1, 0), v(1, 1, 2), v(1, 0, 1), v(2, 1, 1),
                         v(1, 2, 1), v(0, 1, 1), v(1, 1, 1)};
  mesh += "HexahedraQ2\n1\n";
  for (int n : nodes) mesh += std::to_string(n) + " ";
  mesh += "1\nEnd\n";
  load(write("q2.mesh", mesh), "");
  const std::string out = cut(0, 0, 1, -0.3, true);
  EXPECT_NE(out.find("Capping not done for element"), std::string::npos) << out;
  EXPECT_TRUE(viewer->cutTriObjects.isEmpty());
  EXPECT_TRUE(viewer->cutQuaObjects.isEmpty());
}

// Capping with edge lines off, seen along the plane's normal: inside the cap's outline every
// pixel is the cap's (its colour at a point well inside), none the background or the mesh's
// dark inside through a crack or a face turned over; outside it, only the background (these
// meshes have no boundary faces: the cap is all that is drawn). Pixels 3 pixels or more inside
// or outside the outline are checked.
enum CapShape { kSquare, kDisk, kHalfAnnulus, kAnnulus };
struct CapCase {
  std::string name;
  std::string mesh;
  double plane[4];
  CapShape shape;
  double side = 0;  // the largest side of the mesh's box in units of the shape, when not its own
};

class CapOutlineTest : public CutTest {
 protected:
  // Renders the cap of c and counts the pixels that break the rule above: inside the outline
  // and not the cap's colour (cracks), outside it and not the background. zoom > 1 narrows the
  // field of view about the box's middle: a pixel covers that much less of the mesh.
  void countDefects(const CapCase& c, int* cracks, int* outside, double zoom = 1) {
    load(c.mesh, "");
    cut(c.plane[0], c.plane[1], c.plane[2], c.plane[3], true);
    EXPECT_FALSE(viewer->cutTriObjects.isEmpty() && viewer->cutQuaObjects.isEmpty());
    viewer->setRenLineOn(false);
    viewer->setRenTextOn(false);  // the plane's equation, written below the cap
    viewer->setRenTessel(4);
    const bool alongY = c.shape == kDisk || c.shape == kAnnulus;
    viewer->trackBallRef().setRotation(alongY ? QQuaternion::fromAxisAndAngle(1, 0, 0, 90) : QQuaternion());
    // The background, from a corner of the whole view (a nearer one may hold none).
    viewer->setfov(30);
    viewer->setMatrices();
    renderFrame();
    const auto background = pixel(0, 0);
    const double halfFov = std::atan(std::tan(15.0 * M_PI / 180.0) / zoom);
    viewer->setfov(2 * halfFov * 180 / M_PI);
    viewer->setMatrices();
    renderFrame();
    // The view: the box's middle (xc, yc) at the centre, its largest side L filling ndc of
    // the half width at the middle's depth; the cap lies at depth h towards the eye (3 L away).
    const double ndc = 1.0 / (3.0 * std::tan(halfFov));
    const double d = -c.plane[3];
    const double L = c.side > 0 ? c.side : c.shape == kSquare ? 1 : 2, xc = c.shape == kSquare ? 0.5 : 0;
    const double yc = alongY ? 0 : 0.5;
    const double h = c.shape == kSquare ? 0 : d;
    const double pixelsPerUnit = ndc / L * 3 / (3 - h / L) * 0.5 * kSize;
    // The hollow ball's section: the annulus between its two spheres (a disk past the inner).
    const double inner = std::sqrt(std::max(0.0, 0.25 - d * d)), outer = std::sqrt(1 - d * d);
    // Signed distance (in units of the mesh, positive inside) from the outline.
    auto depthIn = [&](double x, double y) {
      switch (c.shape) {
        case kSquare:
          return std::min({x, 1 - x, y, 1 - y});
        case kDisk:
          return std::sqrt(1 - d * d) - std::hypot(x, y);
        case kHalfAnnulus:
          return std::min({std::hypot(x, y) - 0.5, 1 - std::hypot(x, y), y});
        case kAnnulus:
          return std::min(outer - std::hypot(x, y), inner > 0 ? std::hypot(x, y) - inner : 1.0);
      }
      return 0.0;
    };
    auto world = [&](int px) { return (px + 0.5 - 0.5 * kSize) / pixelsPerUnit; };
    // A point well inside: the middle of the square and of the disk, (0, 0.75) in the half
    // annulus, a little outside the inner sphere along x in the annulus (in the view however
    // near).
    const double well[2] = {c.shape == kAnnulus ? std::min(0.5 * (inner + outer), inner + 0.3 / zoom) : xc,
                            c.shape == kHalfAnnulus ? 0.75 : yc};
    const auto cap = pixel((int)(0.5 * kSize + (well[0] - xc) * pixelsPerUnit),
                           (int)(0.5 * kSize + (well[1] - yc) * pixelsPerUnit));
    ASSERT_NE(cap, background);
    auto differs = [](const std::array<int, 4>& p, const std::array<int, 4>& q) {
      return std::abs(p[0] - q[0]) > 8 || std::abs(p[1] - q[1]) > 8 || std::abs(p[2] - q[2]) > 8;
    };
    *cracks = *outside = 0;
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++) {
        const double in = depthIn(xc + world(x), yc + world(y)) * pixelsPerUnit;
        if (std::fabs(in) < 3) continue;
        const auto p = pixel(x, y);
        if (in > 0)
          *cracks += differs(p, cap);
        else
          *outside += p != background;
      }
  }
};

// The unit cube of 2 x 2 x 2 cells along its middle layer of vertices z = 0.5, by degree-1 and
// by P2 tetrahedra, the P2 layer also moved 1e-13 up and down in turn (as meshers leave symmetry
// planes): the outline is the square [0, 1]^2. Gmsh's P2 unit sphere, whose seam holds a layer
// of vertices on y = 0, cut by y = d and seen from +y: the disk of radius sqrt(1 - d^2). Half
// the hollow cylinder 0.5 <= r <= 1, 0 <= theta <= pi, -1 <= z <= 1 of 2 x 2 x 2 cells of P2
// tetrahedra, every node on the cylinder (the arcs along theta, of 90 degrees, curved), cut by
// z = d: the half annulus. Just off its layer z = 0 the elements along each arc cut the plane in
// thin strips that bend by more than their width (a face turned over there shows, dark, in the
// hole). For both, d = 0, +-1e-12 ... +-1e-1.
TEST_F(CapOutlineTest, CappingAlongOrNearALayerOfVerticesLeavesNoCrack) {
  std::vector<CapCase> cases = {
      {"degree 1", write("layer.mesh", cubeMesh(false, 2, 2, 2, refOne)), {0, 0, 1, -0.5}, kSquare},
      {"P2", write("layer.mesh", cubeMeshP2(2)), {0, 0, 1, -0.5}, kSquare},
      {"P2, layer 1e-13 off",
       write("layer.mesh",
             cubeMeshP2(2, [](int v, double z) { return z == 0.5 ? 0.5 + (v % 2 ? 1e-13 : -1e-13) : z; })),
       {0, 0, 1, -0.5},
       kSquare},
  };
  // The cylinder and its mirror image in z = 0: the grid's tetrahedra give their thin strips on
  // one side of the layer, the mirror's on the other.
  std::string cylinder[2];
  for (int mirror = 0; mirror < 2; mirror++)
    cylinder[mirror] = write(mirror ? "mirror.mesh" : "cylinder.mesh", p2GridMesh(2, [mirror](int, std::array<double, 3> p) {
      const double r = 0.5 + 0.5 * p[0], t = M_PI * p[1];
      return std::array<double, 3>{r * std::cos(t), r * std::sin(t), mirror ? 1 - 2 * p[2] : 2 * p[2] - 1};
    }));
  for (int e = -13; e <= -1; e++)
    for (double s : {-1.0, 1.0}) {
      const double d = e == -13 ? 0 : s * std::pow(10.0, e);
      if (e == -13 && s > 0) continue;
      char name[64];
      std::snprintf(name, sizeof name, "sphere, y = %g", d);
      cases.push_back({name, ZUB_TEST_DATA "/viewer/sphere_p2.mesh", {0, 1, 0, -d}, kDisk});
      for (int mirror = 0; mirror < 2; mirror++) {
        std::snprintf(name, sizeof name, "hollow cylinder%s, z = %g", mirror ? " mirrored" : "", d);
        cases.push_back({name, cylinder[mirror], {0, 0, 1, -d}, kHalfAnnulus});
      }
    }
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.name);
    int cracks = 0, outside = 0;
    countDefects(c, &cracks, &outside);
    EXPECT_EQ(cracks, 0);
    EXPECT_EQ(outside, 0);
  }
}

// P2 (and degree-1) tetrahedra under P2 prisms or Q2 hexahedra, which the window does not cap,
// cut along the layer of vertices the two kinds share, on it and 1e-13 of its height either
// side, at scales 1e-8 to 1e6 and at a height single precision does not hold (0.3), the normal
// keeping the tetrahedra and the other kind: the cap fills the square [0, 1]^2 of the layer
// seen from above, each face of the layer given once (two curved triangles a cell), and is the
// picture of the tetrahedra alone (the same vertices) cut by the plane that keeps the side
// beyond them, which their cap has always filled. With the tetrahedra kept, the layer was left
// to the other kind, and nothing was drawn.
TEST_F(CapOutlineTest, CapWhereKindsMeetOnTheirLayerOfVertices) {
  const int n = 2;
  struct Kinds {
    const char* name;
    int tetDeg;
    TopKind top;
  };
  const Kinds kinds[] = {{"P2 tetrahedra under P2 prisms", 2, TopKind::P2Prisms},
                         {"P2 tetrahedra under Q2 hexahedra", 2, TopKind::Q2Hexahedra},
                         {"degree-1 tetrahedra under P2 prisms", 1, TopKind::P2Prisms}};
  struct Layer {
    double scale, h, off;
  };
  const Layer layers[] = {{1, 1, 0}, {1, 1, 1e-13}, {1, 1, -1e-13}, {1e-8, 1, 0}, {1e6, 1, 0}, {1, 0.3, 0}};
  for (const Kinds& k : kinds)
    for (const Layer& layer : layers)
      for (double sign : {1.0, -1.0}) {
        const double scale = layer.scale, h = layer.h, off = layer.off;
        char name[160];
        std::snprintf(name, sizeof name, "%s, scale %g, layer at %g, %g off it, normal %g", k.name, scale, h, off, sign);
        SCOPED_TRACE(name);
        const double d = -h * scale * (1 + off);
        QImage pictures[2];
        // Single precision puts the plane of a layer at 0.3 off it, inside the tetrahedra
        // whichever its sign, and a boundary face just inside is not capped: only the meeting
        // kinds are looked at there.
        for (int alone : {0, 1}) {
          if (alone && h != 1) continue;
          const CapCase c = {name, write(alone ? "alone.mesh" : "meeting.mesh",
                                        meetingKinds(n, k.tetDeg, alone ? TopKind::Nothing : k.top, scale, h)),
                             {0, 0, alone ? -1 : sign, (alone ? -1 : sign) * d}, kSquare, std::max(1.0, 2 * h)};
          int cracks = 0, outside = 0;
          countDefects(c, &cracks, &outside);
          EXPECT_EQ(cracks, 0) << (alone ? "alone" : "meeting");
          EXPECT_EQ(outside, 0) << (alone ? "alone" : "meeting");
          // The flat cap also lists the faces of no area of the tetrahedra that touch the
          // plane at an edge or a vertex.
          if (k.tetDeg == 2) {
            EXPECT_EQ(groupFaces(viewer->cutTriObjects), 2 * n * n) << (alone ? "alone" : "meeting");
            EXPECT_EQ(groupFaces(viewer->cutQuaObjects), 0) << (alone ? "alone" : "meeting");
          }
          pictures[alone] = picture("cap.png");
        }
        if (h == 1) {
          EXPECT_EQ(differingPixels(pictures[0], pictures[1]), 0);
        }
      }
}

// A face of the mesh's boundary on the plane, the side of its element kept, the mesh wholly on
// that side: the block cut along its bottom keeping the block above (P2 or degree-1 tetrahedra,
// alone or under P2 prisms, Q2 hexahedra or hexahedra), or along its top keeping the block
// (hexahedra over tetrahedra), on the face and 1e-13 of the mesh's size either side, at scales
// 1e-8 to 1e6, seen from above: the picture of the same face capped from the side beyond, where
// the elements lie above the plane and have always given it. Before, the block kept showed
// nothing there. The layer the tetrahedra share with hexahedra over them, the tetrahedra kept,
// is no boundary: it is given once, as before. Each section comes from one kind.
TEST_F(CutTest, ABoundaryFaceOnThePlaneIsCappedOnTheSideKept) {
  const int n = 2;
  struct Case {
    const char* name;
    int tetDeg;
    TopKind top;
    double level;  // the plane's height in layers of the block (each 1 high)
    double keep;   // the normal's z that keeps the block: 1 keeps below the plane
    bool given;    // every face is given whole, 2 n^2 triangles (P2 tetrahedra at every offset)
  };
  const Case cases[] = {
      {"P2 tetrahedra along their bottom", 2, TopKind::Nothing, 0, -1, true},
      {"tetrahedra along their bottom", 1, TopKind::Nothing, 0, -1, true},
      {"P2 tetrahedra under P2 prisms along their bottom", 2, TopKind::P2Prisms, 0, -1, true},
      {"P2 tetrahedra under Q2 hexahedra along their bottom", 2, TopKind::Q2Hexahedra, 0, -1, true},
      {"hexahedra over tetrahedra along their top", 1, TopKind::Hexahedra, 2, 1, true},
      {"tetrahedra under hexahedra along their bottom", 1, TopKind::Hexahedra, 0, -1, true},
      {"tetrahedra under hexahedra along their layer, the tetrahedra kept", 1, TopKind::Hexahedra, 1, 1, false},
  };
  auto shot = [&](const double* plane, const char* name) {
    cut(plane[0], plane[1], plane[2], plane[3], true);
    viewer->setRenLineOn(false);
    viewer->setRenTextOn(false);
    viewer->setRenTessel(4);
    viewer->setfov(30);
    lookDown();
    return picture(name);
  };
  for (const Case& c : cases)
    for (double scale : {1.0, 1e-8, 1e6})
      for (double off : {0.0, 1e-13, -1e-13}) {
        char name[200];
        std::snprintf(name, sizeof name, "%s, scale %g, %g off it", c.name, scale, off);
        SCOPED_TRACE(name);
        load(write("block.mesh", meetingKinds(n, c.tetDeg, c.top, scale)), "");
        // The side beyond: the face exactly on the plane, the elements above it.
        const double beyond[4] = {0, 0, -c.keep, c.keep * c.level * scale};
        const QImage expected = shot(beyond, "beyond.png");
        // Off it by 1e-13 of the block's height (2), upwards with off > 0.
        const double z = (c.level + 2 * off) * scale, kept[4] = {0, 0, c.keep, -c.keep * z};
        const QImage shown = shot(kept, "kept.png");
        EXPECT_EQ(differingPixels(shown, expected), 0);
        int drawn = 0;
        for (int y = 0; y < kSize; y++)
          for (int x = 0; x < kSize; x++) drawn += shown.pixel(x, y) != shown.pixel(0, 0);
        EXPECT_GT(drawn, kSize * kSize / 20);
        // Degree-1 elements below a face above the plane by the exact sign of the window's plane
        // (kept in single precision) lie across it: their own cap gives the face, with sections
        // of no area where they touch the plane at an edge.
        double p[4];
        viewer->getClipPlane(p);
        const double atFace = p[2] * (c.level * scale) + p[3];
        if (c.given && (c.tetDeg == 2 || atFace <= 0)) {
          EXPECT_EQ(groupFaces(viewer->cutTriObjects), 2 * n * n);
        }
        int kinds = 0;
        for (auto it = viewer->cutTriObjects.constBegin(); it != viewer->cutTriObjects.constEnd(); ++it)
          kinds += it.key() < 4 && it.value()->getRef() == -1 && it.value()->getNbrEnt() > 0;
        EXPECT_EQ(kinds, 1);
        EXPECT_TRUE(viewer->cutQuaObjects.isEmpty());
      }
}

// A plane from a state file, the capping switched on by the C key, against the picture of the
// capping a state file switches on: a block of P2 tetrahedra cut along its bottom, the block
// kept (against the capping of the side beyond), and P2 tetrahedra under P2 prisms, the plane on
// their layer keeping the tetrahedra; two curved triangles a cell either way.
TEST_F(CutTest, TheCKeyCapsAsTheStateFileDoes) {
  struct Case {
    const char *what;
    TopKind top;
    const char *statePlane, *keyPlane;
    int drawnPart;  // the cap covers more than this part of the picture
  };
  const Case cases[] = {
      {"the end of a block kept", TopKind::Nothing, "0 0 1 0", "0 0 -1 0", 40},
      {"the layer where kinds meet", TopKind::P2Prisms, "0 0 1 -1", "0 0 1 -1", 25},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string mesh = write("block.mesh", meetingKinds(2, 2, c.top, 1));
    auto show = [&](const char *plane, const char *capping) {
      load(mesh, "");
      const std::string state = write("block.state", std::string("UseCutPlane\n1\nCutPlaneEquation\n") + plane +
                                                         "\nCapping\n" + capping + "\nTextOn\n0\n");
      testing::internal::CaptureStdout();
      viewer->loadState(state.c_str(), true);
      testing::internal::GetCapturedStdout();
    };
    show(c.statePlane, "1");
    const QImage expected = picture("state.png");
    EXPECT_EQ(groupFaces(viewer->cutTriObjects), 8);
    show(c.keyPlane, "0");
    testing::internal::CaptureStdout();
    QTest::keyClick(viewer.get(), 'C');
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(viewer->getCapping());
    EXPECT_EQ(groupFaces(viewer->cutTriObjects), 8);
    EXPECT_EQ(differingPixels(picture("key.png"), expected), 0);
    int drawn = 0;
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++) drawn += expected.pixel(x, y) != expected.pixel(0, 0);
    EXPECT_GT(drawn, kSize * kSize / c.drawnPart);
  }
}

// The faces of the layer that degree-1 tetrahedra give whole under P2 prisms (the tetrahedra
// kept) carry the field shown as the faces the same tetrahedra's cap marches when the other
// side is kept: a field at the vertices, x + 2 y, and one value per tetrahedron, its number,
// in plain grey, seen from above.
TEST_F(CutTest, FacesOfTheLayerGivenWholeCarryTheFieldAsMarchedFacesDo) {
  const int n = 2;
  std::ostringstream atVertices, atElements;
  const int w = 2 * n + 1;
  atVertices << "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n" << w * w * 5 << "\n1 1\n";
  for (int k = 0; k < 5; k++)
    for (int j = 0; j < w; j++)
      for (int i = 0; i < w; i++) atVertices << (i + 2.0 * j) / (6.0 * n) << "\n";
  atElements << "MeshVersionFormatted 2\nDimension 3\nSolAtTetrahedra\n" << 6 * n * n << "\n1 1\n";
  for (int e = 1; e <= 6 * n * n; e++) atElements << (double)e / (6 * n * n) << "\n";
  const std::string mesh = write("meeting.mesh", meetingKinds(n, 1, TopKind::P2Prisms, 1));
  for (const std::string& field : {atVertices.str() + "End\n", atElements.str() + "End\n"}) {
    SCOPED_TRACE(field.find("Vertices") != std::string::npos ? "field at the vertices" : "field at the elements");
    load(mesh, write("meeting.sol", field));
    viewer->setSolLocation(field.find("Vertices") != std::string::npos ? 1 : 2);
    viewer->setRenSolOn(true);
    greyField(0, 1);
    viewer->setRenTextOn(false);
    lookDown();
    QImage pictures[2];
    for (int kept : {0, 1}) {
      const double sign = kept ? 1 : -1;
      cut(0, 0, sign, -sign, true);
      pictures[kept] = picture("cap.png");
    }
    EXPECT_EQ(differingPixels(pictures[0], pictures[1]), 0);
    // The cap is drawn, in several greys.
    const QRgb background = pictures[1].pixel(0, 0);
    std::set<QRgb> greys;
    int drawn = 0;
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++)
        if (pictures[1].pixel(x, y) != background) drawn++, greys.insert(pictures[1].pixel(x, y));
    // The unit square at the middle of a box of largest side 2, seen from 3 box sides away with
    // 30 degrees of field: kSize / (12 tan 15 deg) pixels a side.
    const double side = kSize / (12.0 * std::tan(15.0 * M_PI / 180.0));
    EXPECT_NEAR(drawn, side * side, 0.03 * side * side);
    EXPECT_GE(greys.size(), 4u);
  }
}

// An unstructured P2 hollow ball (no vertex layer anywhere) cut by planes y = d: the annulus
// between its spheres, or the disk past the inner one. Its sections run along the spheres in
// thin bent faces, whose tessellation turns slivers over; lit as the faces' backs they were
// dark pinholes of a pixel or two inside the cap. (Planes that nearly touch the inner sphere,
// |d| a little under 0.5, cross some of its edges twice, which a curved cap face cannot follow.)
TEST_F(CapOutlineTest, CappingOfAnUnstructuredHollowBallHasNoPinholes) {
  const std::string ball = write("ball.mesh", p2HollowBallMesh(4, 3));
  // Seen whole, and twice as near about the inner sphere, where the thin faces lie: the planes
  // of the report, and planes that showed pinholes in one view or the other.
  const struct {
    double zoom;
    std::vector<double> planes;
  } views[] = {{1, {-0.2118, 0.2118, -0.1563, 0.1937, 0.2237, 0.61}},
               {2, {-0.1963, 0.1737, 0.2037, 0.3337, -0.75}}};
  for (const auto& view : views)
    for (double d : view.planes) {
      const double zoom = view.zoom;
      char name[64];
      std::snprintf(name, sizeof name, "hollow ball, y = %g, zoom %g", d, zoom);
      SCOPED_TRACE(name);
      int cracks = 0, outside = 0;
      countDefects({name, ball, {0, 1, 0, -d}, kAnnulus}, &cracks, &outside, zoom);
      EXPECT_EQ(cracks, 0);
      EXPECT_EQ(outside, 0);
    }
}

TEST_F(CutTest, SectionCentreOfThePlaneInTheBox) {
  load(write("cube.mesh", cubeMesh(false, 1, 1, 1, refOne)), "");
  struct Case {
    const char* name;
    double plane[4];
    double centre[3];
  };
  // Box [0,1]^3. x = 0.5 meets the four edges along x at their middles; a plane past the box
  // meets none (the origin is handed on); x + y + z = 3 touches corner (1,1,1) on its three
  // edges only.
  const Case cases[] = {{"middle", {1, 0, 0, -0.5}, {0.5, 0.5, 0.5}},
                        {"outside", {1, 0, 0, -3}, {0, 0, 0}},
                        {"corner", {1, 1, 1, -3}, {1, 1, 1}},
                        {"diagonal", {1, 1, 0, -1}, {0.5, 0.5, 0.5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer->updateClipPlane(c.plane[0], c.plane[1], c.plane[2], c.plane[3]);
    const double* p = viewer->getPlaneCenter();
    for (int k = 0; k < 3; k++) EXPECT_NEAR(p[k], c.centre[k], 1e-6);
    double stored[4];
    viewer->getClipPlane(stored);
    for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ((float)stored[k], (float)c.plane[k]);
  }
}

TEST_F(CutTest, APlaneOfExtremeCoefficientsCutsAsTheSamePlaneWrittenSmall) {
  // x = 0.5 written with coefficients 1e-300 ... 1e300: single precision, in which the window
  // keeps its plane, holds none of them, so it keeps the plane scaled by a power of two; it caps
  // the cube with as many faces as 1 0 0 -0.5 does, degree-1 and P2 alike, and centres the
  // plane's marker on the section. A plane single precision holds is kept as written.
  for (bool p2 : {false, true}) {
    SCOPED_TRACE(p2 ? "P2 tetrahedra" : "degree-1 tetrahedra");
    load(write("cube.mesh", p2 ? cubeMeshP2(2) : cubeMesh(false, 2, 2, 2, refOne)), "");
    cut(1, 0, 0, -0.5, true);
    const int faces = groupFaces(viewer->cutTriObjects) + groupFaces(viewer->cutQuaObjects);
    ASSERT_GT(faces, 0);
    for (double k : {1e-300, 1e-170, 1e-45, 1e45, 1e200, 1e300, -1e200}) {
      SCOPED_TRACE(k);
      cut(k, 0, 0, -0.5 * k, true);
      EXPECT_EQ(groupFaces(viewer->cutTriObjects) + groupFaces(viewer->cutQuaObjects), faces);
      double kept[4];
      viewer->getClipPlane(kept);
      EXPECT_TRUE(std::fabs(kept[0]) >= 1 && std::fabs(kept[0]) < 2) << kept[0];
      EXPECT_EQ(kept[1], 0);
      EXPECT_EQ(kept[2], 0);
      EXPECT_FLOAT_EQ((float)(-kept[3] / kept[0]), 0.5f);
      viewer->updateClipPlane(k, 0, 0, -0.5 * k);
      for (int c = 0; c < 3; c++) EXPECT_NEAR(viewer->getPlaneCenter()[c], 0.5, 1e-6) << c;
    }
  }
  viewer->setClipPlane(2, 0, 0, -1);
  double kept[4];
  viewer->getClipPlane(kept);
  EXPECT_EQ(kept[0], 2);
  EXPECT_EQ(kept[3], -1);
}

TEST_F(CutTest, HundredPlaneMovesLeaveTheSceneAsTheFirst) {
  load(write("cube.mesh", cubeMesh(false, 3, 3, 3, refByCellX)),
       write("cube.sol", cubeVertexField(3, 3, 3, fieldZ)));
  cut(0, 0, 1, -0.5, false);
  const int owned = viewer->ownedObjectCount();
  const int registered = viewer->registeredCount();
  const size_t held = viewer->heldArrays.size();
  const int faces = groupFaces(viewer->cutTriObjects);
  EXPECT_GT(faces, 0);
  for (int i = 0; i < 100; i++) {
    const double z = 0.1 + 0.008 * i;
    cut(0, 0, 1, -z, i % 2 == 1);
    ASSERT_TRUE(everyRegisteredObjectOwned()) << i;
  }
  cut(0, 0, 1, -0.5, false);
  EXPECT_EQ(viewer->ownedObjectCount(), owned);
  EXPECT_EQ(viewer->registeredCount(), registered);
  EXPECT_EQ(viewer->heldArrays.size(), held);
  EXPECT_EQ(groupFaces(viewer->cutTriObjects), faces);
}

TEST_F(CutTest, CappedP2CubeGivesCurvedTrianglesAndQuadrilaterals) {
  // The six Kuhn tetrahedra of the unit cube as P2 elements on the 3 x 3 x 3 grid of nodes,
  // every node moved to (x + 0.15 sin(pi z), y, z + 0.1 sin(pi x)): curved elements. At
  // z = 0.5 the four tetrahedra that meet the plane in a triangle give 6-node triangles, the
  // two that meet it in a quadrilateral 9-node quadrilaterals.
  std::string mesh = "MeshVersionFormatted 2\nDimension 3\nVertices\n27\n";
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) {
        const double x = 0.5 * i, y = 0.5 * j, z = 0.5 * k;
        mesh += std::to_string(x + 0.15 * std::sin(M_PI * z)) + " " + std::to_string(y) + " " +
                std::to_string(z + 0.1 * std::sin(M_PI * x)) + " 0\n";
      }
  auto node = [](const int* a, const int* b) {
    return 1 + (a[0] + b[0]) / 2 + 3 * ((a[1] + b[1]) / 2) + 9 * ((a[2] + b[2]) / 2);
  };
  static const int corner[8][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0},
                                   {0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2}};
  static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
  static const int edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  mesh += "TetrahedraP2\n6\n";
  for (int e = 0; e < 6; e++) {
    const int* v[4] = {corner[0], corner[path[e][0]], corner[path[e][1]], corner[7]};
    for (int c = 0; c < 4; c++) mesh += std::to_string(node(v[c], v[c])) + " ";
    for (const auto& ed : edges) mesh += std::to_string(node(v[ed[0]], v[ed[1]])) + " ";
    mesh += std::to_string(1 + e % 2) + "\n";
  }
  mesh += "End\n";
  load(write("p2cube.mesh", mesh), "");
  cut(0, 0, 1, -0.5, true);
  ZubDrawObject* tri = viewer->cutTriObjects.value(-16 + 8 + 0, nullptr);
  ZubDrawObject* quad = viewer->cutQuaObjects.value(-16 + 8 + 0, nullptr);
  ASSERT_NE(tri, nullptr);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(tri->getTyp(), kDrawCutTriangle + 1);
  EXPECT_EQ(quad->getTyp(), kDrawCutQuadrilateral + 1);
  EXPECT_EQ(tri->getNbrEnt(), 4);
  EXPECT_EQ(quad->getNbrEnt(), 2);
  // Tetrahedra 0, 1, 3, 5 (references 1, 2, 2, 2) give the triangles, 2 and 4 (both 1) the
  // quadrilaterals.
  ASSERT_EQ(tri->getNbrObjects(), 2);
  EXPECT_EQ(tri->getObjectsList()[0]->getNbrEnt(), 1);
  EXPECT_EQ(tri->getObjectsList()[1]->getNbrEnt(), 3);
  ASSERT_EQ(quad->getNbrObjects(), 1);
  EXPECT_EQ(quad->getObjectsList()[0]->getRef(), 1);
  viewer->setRenTessel(16);
  renderFrame();
}

