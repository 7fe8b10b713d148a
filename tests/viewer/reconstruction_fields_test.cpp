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
#include <map>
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
  // The mesh completed by the batch reconstruction (the mesh library's zub_CheckSurfMesh), with
  // the fields it gives the faces, as the text of the files it writes.
  void completeByBatch(const std::string& mesh, const std::string& field, std::string* completed,
                       std::string* completedSol) {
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
    completed->assign((std::istreambuf_iterator<char>(batchMesh)), {});
    completedSol->assign((std::istreambuf_iterator<char>(batchSol)), {});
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
        std::string completed, completedSol;
        ASSERT_NO_FATAL_FAILURE(completeByBatch(mesh, field, &completed, &completedSol));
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

// --- element fields on the boundary faces the mesh holds -------------------------------------

namespace {

// The faces of each kind, by corners, in the order a surface element lists them.
const std::vector<std::vector<int>>& facesOf(const VolumeKind& k) {
  static const std::vector<std::vector<int>> tet = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
  static const std::vector<std::vector<int>> pyr = {{0, 3, 2, 1}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
  static const std::vector<std::vector<int>> pri = {{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
  static const std::vector<std::vector<int>> hex = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  const std::string name = k.name;
  return name == "tetrahedron" ? tet : name == "pyramid" ? pyr : name == "prism" ? pri : hex;
}

// One element of a mesh: its kind and degree, the degree of its faces (0: its own) and of its
// field (-1: the case's); copy e (from 1) lies at x + (e - 1) * kShift.
struct Copy {
  const VolumeKind* kind;
  int d;
  int faceDeg = 0;
  int fieldDeg = -1;
  int faces() const { return faceDeg ? faceDeg : d; }
  int field(int q) const { return fieldDeg >= 0 ? fieldDeg : q; }
};

std::string copyName(const std::vector<Copy>& copies) {
  std::string s;
  for (const Copy& c : copies) {
    s += std::string(s.empty() ? "" : " and ") + c.kind->name + " P" + std::to_string(c.d);
    if (c.faceDeg) s += " with P" + std::to_string(c.faceDeg) + " faces";
    if (c.fieldDeg >= 0) s += " with a field of degree " + std::to_string(c.fieldDeg);
  }
  return s;
}

// The mean of a group of points.
std::array<double, 3> meanOf(const std::vector<std::array<double, 3>>& points) {
  std::array<double, 3> p = {0, 0, 0};
  for (const auto& q : points)
    for (int i = 0; i < 3; i++) p[i] += q[i] / points.size();
  return p;
}

bool samePlace(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 1e-12;
}

// The places of the nodes of a face of degree g with these corners: the corners, then at
// degree 2 the middles of its sides and, for a quadrilateral, its centre; at degree 0 its
// centre alone (the place is not read then).
std::vector<std::array<double, 3>> facePlaces(const std::vector<std::array<double, 3>>& corners, int g) {
  if (g == 0) return {meanOf(corners)};
  std::vector<std::array<double, 3>> p = corners;
  if (g == 2) {
    for (size_t c = 0; c < corners.size(); c++) p.push_back(meanOf({corners[c], corners[(c + 1) % corners.size()]}));
    if (corners.size() == 4) p.push_back(meanOf(corners));
  }
  return p;
}

// The face blocks of a mesh of copies, by keyword, each face as its copy, its place in
// facesOf and its corners' places; copies in order, faces in facesOf's order.
struct Face {
  int copy;
  std::vector<std::array<double, 3>> corners;
};
std::map<std::string, std::vector<Face>> faceBlocks(const std::vector<Copy>& copies) {
  std::map<std::string, std::vector<Face>> blocks;
  for (size_t e = 0; e < copies.size(); e++) {
    const std::vector<std::array<double, 3>> places = nodePlaces(*copies[e].kind, 1, (int)e + 1);
    for (const auto& f : facesOf(*copies[e].kind)) {
      Face face = {(int)e, {}};
      for (int c : f) face.corners.push_back(places[c]);
      const bool one = copies[e].faces() == 1;
      blocks[f.size() == 3 ? (one ? "Triangles" : "TrianglesP2") : (one ? "Quadrilaterals" : "QuadrilateralsQ2")]
          .push_back(face);
    }
  }
  return blocks;
}

// The copies with every face of each as a surface element of its face degree, reference 2:
// corners, then at degree 2 the nodes at the middles of the sides and, for a quadrilateral, at
// its centre, the element's own node at that place or, where it has none (faces of degree 2 on
// elements of degree 1), a vertex of the face alone.
std::string withFaces(const std::vector<Copy>& copies) {
  std::vector<std::array<double, 3>> vertices;
  std::map<std::string, std::vector<std::vector<int>>> blocks;
  std::vector<int> first;
  for (size_t e = 0; e < copies.size(); e++) {
    first.push_back((int)vertices.size() + 1);
    const std::vector<std::array<double, 3>> nodes = nodePlaces(*copies[e].kind, copies[e].d, (int)e + 1);
    std::vector<int> all;
    for (const auto& p : nodes) {
      vertices.push_back(p);
      all.push_back((int)vertices.size());
    }
    blocks[copies[e].kind->keyword[copies[e].d]].push_back(all);
  }
  for (const auto& b : faceBlocks(copies))
    for (const Face& f : b.second) {
      const Copy& c = copies[f.copy];
      const int own = (int)nodePlaces(*c.kind, c.d, f.copy + 1).size();
      std::vector<int> face;
      for (const auto& p : facePlaces(f.corners, c.faces())) {
        int at = 0;
        for (int i = 0; i < own && !at; i++)
          if (samePlace(vertices[first[f.copy] - 1 + i], p)) at = first[f.copy] + i;
        if (!at) {
          vertices.push_back(p);
          at = (int)vertices.size();
        }
        face.push_back(at);
      }
      blocks[b.first].push_back(face);
    }
  std::ostringstream out;
  out.precision(17);
  out << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << vertices.size() << "\n";
  for (const auto& p : vertices) out << p[0] << " " << p[1] << " " << p[2] << " 0\n";
  for (const auto& b : blocks) {
    const bool element = b.first.find("Tri") != 0 && b.first.find("Quad") != 0;
    out << b.first << "\n" << b.second.size() << "\n";
    for (const auto& row : b.second) {
      for (int v : row) out << v << " ";
      out << (element ? 1 : 2) << "\n";
    }
  }
  out << "End\n";
  return out.str();
}

// The keyword of a field of degree q on entities whose keyword word is `kind` (Tetrahedra,
// Triangles, ...) at degree d, and its degree line: plain for one value on degree-1 entities.
std::string fieldHeader(const std::string& plain, const std::string& high, int d, int q, int nodes, size_t count) {
  std::ostringstream out;
  if (d == 1 && q == 0)
    out << plain << "\n" << count << "\n1 1\n";
  else
    out << high << "\n" << count << "\n1 1\n" << q << " " << nodes << "\n";
  return out.str();
}

// A field of degree q on every copy (or the copy's own degree), node m of copy e holding
// value(e, m); copies of one kind and degree share one block, in copy order. The text between
// the header and End.
std::string volumeFields(const std::vector<Copy>& copies, int q, const std::function<double(int, int)>& value) {
  std::ostringstream out;
  out.precision(17);
  std::vector<bool> done(copies.size(), false);
  for (size_t a = 0; a < copies.size(); a++) {
    if (done[a]) continue;
    std::vector<int> members;
    for (size_t b = a; b < copies.size(); b++)
      if (copies[b].kind == copies[a].kind && copies[b].d == copies[a].d) {
        members.push_back((int)b + 1);
        done[b] = true;
      }
    const VolumeKind& k = *copies[a].kind;
    const int d = copies[a].d, g = copies[a].field(q);
    out << fieldHeader(k.fieldWord[0], k.fieldWord[d], d, g, k.fieldNodes[g], members.size());
    for (int e : members) {
      for (int m = 0; m < k.fieldNodes[g]; m++) out << value(e, m) << " ";
      out << "\n";
    }
  }
  return out.str();
}

std::string fieldOfCopies(const std::vector<Copy>& copies, int q, const std::function<double(int, int)>& value) {
  return "MeshVersionFormatted 2\nDimension 3\n" + volumeFields(copies, q, value) + "End\n";
}

// The same fields, and on each face of withFaces a field of its own holding at each of its
// nodes the value of its element's field node at that place (one value per element on all
// the nodes of its faces): the picture of the element field on the faces, made without the
// program. A block of faces takes the largest field degree of their elements.
std::string faceCarriedFields(const std::vector<Copy>& copies, int q, const std::function<double(int, int)>& value) {
  std::ostringstream out;
  out.precision(17);
  out << "MeshVersionFormatted 2\nDimension 3\n" << volumeFields(copies, q, value);
  for (const auto& b : faceBlocks(copies)) {
    const bool triangles = b.first.find("Tri") == 0;
    const int d = b.first.back() == '2' ? 2 : 1;
    int g = 0;
    for (const Face& f : b.second) g = std::max(g, copies[f.copy].field(q));
    const int nodes = triangles ? (g + 1) * (g + 2) / 2 : (g + 1) * (g + 1);
    const std::string plain = triangles ? "SolAtTriangles" : "SolAtQuadrilaterals";
    const std::string high = triangles ? "HOSolAtTrianglesP" + std::to_string(d) : "HOSolAtQuadrilateralsQ" + std::to_string(d);
    out << fieldHeader(plain, high, d, g, nodes, b.second.size());
    for (const Face& f : b.second) {
      const Copy& c = copies[f.copy];
      const std::vector<std::array<double, 3>> places = nodePlaces(*c.kind, c.field(q), f.copy + 1);
      for (const auto& p : facePlaces(f.corners, g)) {
        int m = -1;
        for (size_t i = 0; i < places.size() && m < 0; i++)
          if (c.field(q) == 0 || samePlace(places[i], p)) m = (int)i;
        EXPECT_GE(m, 0) << "no field node at a node of the face";
        out << value(f.copy + 1, std::max(m, 0)) << " ";
      }
      out << "\n";
    }
  }
  out << "End\n";
  return out.str();
}

// Every kind twice at degrees 1 and 2, and meshes of two kinds, of two degrees, of both; the
// kinds of degree 2 bounded by faces of degree 1 and the reverse; two kinds whose fields have
// two degrees.
std::vector<std::vector<Copy>> boundaryCases() {
  std::vector<std::vector<Copy>> cases;
  for (const VolumeKind& k : kKinds)
    for (int d : {1, 2}) cases.push_back({{&k, d}, {&k, d}});
  cases.push_back({{&kKinds[0], 1}, {&kKinds[2], 1}});
  cases.push_back({{&kKinds[1], 2}, {&kKinds[3], 2}});
  cases.push_back({{&kKinds[0], 1}, {&kKinds[0], 2}});
  cases.push_back({{&kKinds[2], 1}, {&kKinds[3], 2}});
  for (const VolumeKind& k : kKinds) cases.push_back({{&k, 2, 1}, {&k, 2, 1}});
  cases.push_back({{&kKinds[0], 1, 2}, {&kKinds[3], 1, 2}});
  cases.push_back({{&kKinds[0], 1}, {&kKinds[0], 2, 1}});
  cases.push_back({{&kKinds[0], 1, 0, 0}, {&kKinds[2], 1}});
  cases.push_back({{&kKinds[0], 1, 0, 0}, {&kKinds[2], 2, 1}});
  return cases;
}

}  // namespace

// A mesh with its boundary faces and a field at its volume elements, shown without the surface
// reconstruction: each face shows the value of its element, 0.25 and 0.75, grey 191 and 64 on
// a grey palette from 0 to 1, whatever the degrees of the faces and elements; the palette the
// field made spans those values.
TEST_F(ReconstructionFieldsTest, ElementFieldsColourTheBoundaryFacesTheMeshHolds) {
  const double box[4] = {0, 1 + kShift, 0, 1};
  for (const auto& copies : boundaryCases())
    for (int q : {0, 1}) {
      SCOPED_TRACE(copyName(copies) + ", field of degree " + std::to_string(q));
      if (viewer->getpal()) viewer->getpal()->setIsForced(false);  // the grey palette of the case before
      testing::internal::CaptureStderr();
      const std::string out = loadWithState("f", withFaces(copies),
                                            fieldOfCopies(copies, q, [](int e, int) { return e == 1 ? 0.25 : 0.75; }),
                                            false, "SolOn\n1\n");
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(out.find("not applied"), std::string::npos) << out;
      const float* levels = viewer->getpal()->getPal();
      EXPECT_FLOAT_EQ(levels[0], 0.25f);
      EXPECT_FLOAT_EQ(levels[2], 0.5f);
      EXPECT_FLOAT_EQ(levels[4], 0.75f);
      greyField(0, 1);
      viewer->trackBallRef().setRotation(QQuaternion());
      renderFrame();
      for (int e = 1; e <= 2; e++) {
        const VolumeKind& k = *copies[e - 1].kind;
        const auto p = at(k.centre[0] + (e - 1) * kShift, k.centre[1], box);
        EXPECT_NEAR(p[0], e == 1 ? 191 : 64, 4) << "element " << e;
        EXPECT_EQ(p[0], p[1]);
      }
    }
}

// Values that change from node to node, on the faces the mesh holds: the picture is the one of
// the same mesh whose faces carry, as fields of their own written here, the values of the
// elements they bound at their nodes, pixel for pixel, whole and cut.
TEST_F(ReconstructionFieldsTest, BoundaryFacesShowTheElementFieldAsTheirOwnFieldDoes) {
  const char* states[] = {"Rotation\n0.9 0.3 0.3 0.1\nSolOn\n1\nCurSol\n2\n",
                          "Rotation\n0.9 0.3 0.3 0.1\nSolOn\n1\nCurSol\n2\nUseCutPlane\n1\n"
                          "CutPlaneEquation\n1 0 0 -0.4\n"};
  for (const auto& copies : boundaryCases())
    for (int q : {2}) {
      SCOPED_TRACE(copyName(copies) + ", field of degree " + std::to_string(q));
      const std::string mesh = withFaces(copies);
      const auto value = [&copies, q](int e, int m) {
        const int n = copies[e - 1].kind->fieldNodes[copies[e - 1].field(q)];
        return 0.3 * e + 0.4 * (7 * m % n) / n;
      };
      const std::string field = fieldOfCopies(copies, q, value), carried = faceCarriedFields(copies, q, value);
      for (const char* state : states) {
        QImage pictures[2];
        for (int own : {0, 1}) {
          const std::string out = own ? loadWithState("c", mesh, carried, false, state)
                                      : loadWithState("w", mesh, field, false, state);
          EXPECT_EQ(out.find("not applied"), std::string::npos) << out;
          EXPECT_EQ(out.find("no volume found"), std::string::npos) << out;
          pictures[own] = picture("shot.png");
          ASSERT_FALSE(pictures[own].isNull());
        }
        EXPECT_EQ(differingPixels(pictures[1], pictures[0]), 0) << state;
        EXPECT_GT(colouredPixels(pictures[1]), 1000) << state;  // the field is shown, not grey
      }
    }
}
