// Element fields of volume elements on the faces the viewer's surface reconstruction takes from
// them (parameter file keyword Checksurf): every volume kind, degree-1 and degree-2 elements,
// fields of degrees 0 to 2. Each mesh holds two copies of one element, the second moved by 1.5
// along x, both of reference 1. Fields that vary over an element are a linear function of
// position, checked against its value at the points of the top faces computed from their
// coordinates, and against the batch reconstruction.
#include <QImage>
#include <QMatrix4x4>
#include <QQuaternion>
#include <QVector4D>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "meshlib/meshlib.h"
#include "viewer_fixture.h"

namespace {

// One volume kind as the mesh format numbers it: corners, then at degree 2 a node at the mean
// of each group of corners (the edges in the format's order, then the quadrilateral faces,
// then the centre of a hexahedron).
struct VolumeKind {
  const char* name;
  const char* keyword[3];    // element keyword by degree 1, 2
  const char* fieldWord[3];  // SolAt (degree-0 field on degree-1 elements), HOSolAt P1, P2
  std::vector<std::array<double, 3>> corners;
  std::vector<std::vector<int>> groups;
  int fieldNodes[3];  // nodes of a field of degree 0, 1, 2
  double centre[2];   // x, y of a point inside the element's outline seen from above
};

const VolumeKind kKinds[] = {
    {"tetrahedron",
     {"", "Tetrahedra", "TetrahedraP2"},
     {"SolAtTetrahedra", "HOSolAtTetrahedraP1", "HOSolAtTetrahedraP2"},
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
     {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
     {1, 4, 10},
     {0.25, 0.25}},
    {"pyramid",
     {"", "Pyramids", "PyramidsP2"},
     {"SolAtPyramids", "HOSolAtPyramidsP1", "HOSolAtPyramidsP2"},
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {0, 1, 2, 3}},
     {1, 5, 14},
     {0.5, 0.5}},
    {"prism",
     {"", "Prisms", "PrismsP2"},
     {"SolAtPrisms", "HOSolAtPrismsP1", "HOSolAtPrismsP2"},
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
     {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5},
      {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}},
     {1, 6, 18},
     {0.3, 0.3}},
    {"hexahedron",
     {"", "Hexahedra", "HexahedraQ2"},
     {"SolAtHexahedra", "HOSolAtHexahedraQ1", "HOSolAtHexahedraQ2"},
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6},
      {3, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7},
      {0, 1, 2, 3, 4, 5, 6, 7}},
     {1, 8, 27},
     {0.5, 0.5}},
};

constexpr double kShift = 1.5;

// Places of the nodes of degree q of copy e (1 or 2) of the kind; at degree 0 the element's
// centre, where a field of degree 0 has its value.
std::vector<std::array<double, 3>> nodePlaces(const VolumeKind& k, int q, int e) {
  std::vector<std::array<double, 3>> nodes = k.corners;
  if (q == 2)
    for (const auto& g : k.groups) {
      std::array<double, 3> p = {0, 0, 0};
      for (int c : g)
        for (int i = 0; i < 3; i++) p[i] += k.corners[c][i] / g.size();
      nodes.push_back(p);
    }
  if (q == 0) {
    std::array<double, 3> p = {0, 0, 0};
    for (const auto& c : k.corners)
      for (int i = 0; i < 3; i++) p[i] += c[i] / k.corners.size();
    nodes.assign(1, p);
  }
  for (auto& p : nodes) p[0] += (e - 1) * kShift;
  return nodes;
}

// The two copies of the kind at degree d (1 or 2).
std::string twoElements(const VolumeKind& k, int d) {
  const std::vector<std::array<double, 3>> nodes = nodePlaces(k, d, 1);
  const int n = (int)nodes.size();
  std::ostringstream out;
  out << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << 2 * n << "\n";
  for (double dx : {0.0, kShift})
    for (const auto& p : nodes) out << p[0] + dx << " " << p[1] << " " << p[2] << " 0\n";
  out << k.keyword[d] << "\n2\n";
  for (int e = 0; e < 2; e++) {
    for (int i = 1; i <= n; i++) out << e * n + i << " ";
    out << "1\n";
  }
  out << "End\n";
  return out.str();
}

// A field of degree q on the elements of degree d, node m of element e (1 or 2) holding
// value(e, m).
std::string elementField(const VolumeKind& k, int d, int q,
                         const std::function<double(int, int)>& value) {
  std::ostringstream out;
  out << "MeshVersionFormatted 2\nDimension 3\n";
  if (d == 1 && q == 0)
    out << k.fieldWord[0] << "\n2\n1 1\n";
  else
    out << k.fieldWord[d] << "\n2\n1 1\n" << q << " " << k.fieldNodes[q] << "\n";
  for (int e = 1; e <= 2; e++) {
    for (int m = 0; m < k.fieldNodes[q]; m++) out << value(e, m) << " ";
    out << "\n";
  }
  out << "End\n";
  return out.str();
}

// The linear field of the tests, between 0.05 and 0.925 over both copies.
double linearField(const std::array<double, 3>& p) { return 0.05 + 0.25 * p[0] + 0.1 * p[1] + 0.15 * p[2]; }

// Points of the first copy's faces seen from above (x, y, then z on the face there), inside
// the faces: the slanted face of the tetrahedron, the four faces of the pyramid, the tops of
// the prism and the hexahedron.
std::vector<std::array<double, 3>> topPoints(const VolumeKind& k) {
  const std::string name = k.name;
  if (name == "tetrahedron") return {{0.2, 0.2, 0.6}, {0.5, 0.2, 0.3}, {0.2, 0.5, 0.3}, {0.3, 0.3, 0.4}};
  if (name == "pyramid") return {{0.5, 0.25, 0.5}, {0.75, 0.5, 0.5}, {0.5, 0.75, 0.5}, {0.25, 0.5, 0.5}};
  if (name == "prism") return {{0.2, 0.2, 1}, {0.6, 0.2, 1}, {0.2, 0.6, 1}};
  return {{0.25, 0.25, 1}, {0.75, 0.25, 1}, {0.5, 0.75, 1}, {0.3, 0.6, 1}};
}

std::string caseName(const VolumeKind& k, int d, int q) {
  return std::string(k.name) + " of degree " + std::to_string(d) + ", field of degree " +
         std::to_string(q);
}

}  // namespace

class ReconstructionFieldsTest : public ViewerTest {
 protected:
  // Loads mesh and field as a user does, with the parameter file beside the mesh switching the
  // reconstruction on or off and a state file switching the field display on; the console.
  std::string loadWithState(const std::string& base, const std::string& mesh,
                            const std::string& field, bool reconstruction,
                            const std::string& state) {
    const std::string m = write(base + ".mesh", mesh);
    write(base + ".zubel", reconstruction ? "Checksurf 1\n" : "Checksurf 0\n");
    const std::string s = write(base + ".state", state);
    std::string out = load(m, write(base + ".sol", field));
    testing::internal::CaptureStdout();
    viewer->loadState(s.c_str(), true);
    return out + testing::internal::GetCapturedStdout();
  }
  // Loads mesh and field with the reconstruction and the field display on (nothing on the error
  // stream, the reconstruction done) and draws them seen from above, on a grey palette from 0
  // (white) to 1 (black), without lighting.
  void showFromAbove(const std::string& mesh, const std::string& field) {
    testing::internal::CaptureStderr();
    const std::string out = loadWithState("v", mesh, field, true, "SolOn\n1\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(out.find("not applied"), std::string::npos) << out;
    EXPECT_NE(out.find("Surface reconstruction done"), std::string::npos) << out;
    greyField(0, 1);
    viewer->trackBallRef().setRotation(QQuaternion());
    renderFrame();
  }
  // Pixel where the viewer draws mesh point p, through its own scaling and matrices.
  std::array<int, 4> drawnAt(const std::array<double, 3>& p) {
    const double* c = viewer->getScaling();
    const ZubRenderOption ren = viewer->getRen();
    const QVector4D q((float)(c[3] * (p[0] - c[0])), (float)(c[3] * (p[1] - c[1])),
                      (float)(c[3] * (p[2] - c[2])), 1.f);
    const QVector4D clip = ren.ProjectionMatrix * ren.ModelViewMatrix * q;
    auto px = [](double v) { return (int)std::floor((v + 1.0) * 0.5 * kSize); };
    return pixel(px(clip.x() / clip.w()), px(clip.y() / clip.w()));
  }
};

// Each element carries one value at all its nodes, 0.25 and 0.75: on a grey palette from 0
// (white) to 1 (black), seen from above, each element's faces are grey 191 and 64.
TEST_F(ReconstructionFieldsTest, ElementFieldsOfEveryVolumeKindColourTheReconstructedFaces) {
  const double box[4] = {0, 1 + kShift, 0, 1};
  for (const VolumeKind& k : kKinds)
    for (int d : {1, 2})
      for (int q : {0, 1, 2}) {
        SCOPED_TRACE(caseName(k, d, q));
        showFromAbove(twoElements(k, d), elementField(k, d, q, [](int e, int) { return e == 1 ? 0.25 : 0.75; }));
        for (int e = 1; e <= 2; e++) {
          const auto p = at(k.centre[0] + (e - 1) * kShift, k.centre[1], box);
          EXPECT_NEAR(p[0], e == 1 ? 191 : 64, 4) << "element " << e;
          EXPECT_EQ(p[0], p[1]);
        }
      }
}

// A field equal to a linear function of position at its nodes: seen from above on a grey
// palette from 0 (white) to 1 (black), the reconstructed faces show at each point the value
// of the function there, on both copies, whatever the degrees of the elements and the field
// (a node of the field taken for another shows as a step of some ten grey levels).
TEST_F(ReconstructionFieldsTest, LinearFieldsShowTheirValueAtEveryPointOfTheFaces) {
  for (const VolumeKind& k : kKinds)
    for (int d : {1, 2})
      for (int q : {0, 1, 2}) {
        SCOPED_TRACE(caseName(k, d, q));
        showFromAbove(twoElements(k, d),
                      elementField(k, d, q, [&k, q](int e, int m) { return linearField(nodePlaces(k, q, e)[m]); }));
        for (int e = 1; e <= 2; e++)
          for (std::array<double, 3> p : topPoints(k)) {
            p[0] += (e - 1) * kShift;
            // A field of degree 0 is the function at the element's centre, all over the element.
            const double v = linearField(q == 0 ? nodePlaces(k, 0, e)[0] : p);
            const auto seen = drawnAt(p);
            EXPECT_NEAR(seen[0], 255 * (1 - v), 3) << "copy " << e << " at " << p[0] << " " << p[1] << " " << p[2];
            EXPECT_EQ(seen[0], seen[1]);
          }
      }
}

// Values that change from node to node: the reconstructed faces show them as the surface that
// the batch reconstruction adds and fills does (the mesh library's zub_CheckSurfMesh, written
// and loaded again without the window's reconstruction), pixel for pixel, whole and cut.
TEST_F(ReconstructionFieldsTest, ReconstructedFacesShowTheFieldAsTheAddedSurfaceDoes) {
  const char* states[] = {"Rotation\n0.9 0.3 0.3 0.1\nSolOn\n1\n",
                          "Rotation\n0.9 0.3 0.3 0.1\nSolOn\n1\nUseCutPlane\n1\n"
                          "CutPlaneEquation\n1 0 0 -0.4\n"};
  for (const VolumeKind& k : kKinds)
    for (int d : {1, 2})
      for (int q : {0, 1, 2}) {
        SCOPED_TRACE(caseName(k, d, q));
        const int n = k.fieldNodes[q];
        const std::string mesh = twoElements(k, d);
        const std::string field =
            elementField(k, d, q, [n](int e, int m) { return 0.3 * e + 0.4 * (7 * m % n) / n; });
        // The batch road: the faces added to the mesh with their fields.
        const std::string in = write("b_in.mesh", mesh), inSol = write("b_in.sol", field);
        const std::string done = dir.path().toStdString() + "/b.mesh";
        const std::string doneSol = dir.path().toStdString() + "/b.sol";
        zub_object* obj = nullptr;
        zub_NewInterface(&obj);
        ZubInt_Status status = {};
        ASSERT_EQ(zub_OpenMesh(obj, in.c_str(), &status), 0) << status.msg;
        ASSERT_EQ(zub_OpenSolution(obj, inSol.c_str(), &status), 0) << status.msg;
        testing::internal::CaptureStdout();
        const int rc = zub_CheckSurfMesh(obj, done.c_str(), doneSol.c_str(), 1, 0);
        testing::internal::GetCapturedStdout();
        zub_FreeInterface(&obj);
        ASSERT_EQ(rc, 0);
        std::ifstream batchMesh(done), batchSol(doneSol);
        const std::string completed((std::istreambuf_iterator<char>(batchMesh)), {});
        const std::string completedSol((std::istreambuf_iterator<char>(batchSol)), {});
        for (const char* state : states) {
          std::string pictures[2];
          for (int reconstruction : {1, 0}) {
            const std::string out =
                reconstruction ? loadWithState("w", mesh, field, true, state)
                               : loadWithState("c", completed, completedSol, false, state);
            EXPECT_EQ(out.find("not applied"), std::string::npos) << out;
            renderFrame();
            pictures[reconstruction] = dir.path().toStdString() + "/shot" +
                                       std::to_string(reconstruction) + ".png";
            saveImage(pictures[reconstruction].c_str());
          }
          const QImage a(QString::fromStdString(pictures[1])), b(QString::fromStdString(pictures[0]));
          ASSERT_FALSE(a.isNull());
          int differ = 0, coloured = 0;
          for (int y = 0; y < a.height(); y++)
            for (int x = 0; x < a.width(); x++) {
              differ += a.pixel(x, y) != b.pixel(x, y);
              coloured += qRed(a.pixel(x, y)) != qGreen(a.pixel(x, y)) ||
                          qGreen(a.pixel(x, y)) != qBlue(a.pixel(x, y));
            }
          EXPECT_EQ(differ, 0) << state;
          EXPECT_GT(coloured, 1000) << state;  // the field is shown, not grey
        }
      }
}
