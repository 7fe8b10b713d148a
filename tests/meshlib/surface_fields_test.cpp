// Volume fields placed on faces. Expected rows worked out by hand from the face lists and the
// corner correspondences (which element node sits at each surface node).
#include "meshlib/meshlib.h"
#include "tests/meshlib/surf_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using D = std::vector<double>;

// Element e's node m holds 100*e + m.
std::vector<double> volumeField(int nbrElt, int nbrNod) {
  std::vector<double> v(size_t((nbrElt + 1) * nbrNod), 0.0);
  for (int e = 1; e <= nbrElt; e++)
    for (int m = 0; m < nbrNod; m++) v[size_t(e * nbrNod + m)] = 100 * e + m;
  return v;
}

D row(const double *a, int r, int n) { return D(a + r * n, a + (r + 1) * n); }

D plus(double base, std::vector<int> nodes) {
  D out;
  for (int n : nodes) out.push_back(base + n);
  return out;
}

TEST(CreatedFaces, TakeTheFaceListOfTheirParent) {
  ZubInt_Status status{};
  std::vector<double> field = volumeField(2, 10);  // P2 field on tetrahedra (SolTyp 105, degree 2)
  const int parent[2][3] = {{15, 2, 0}, {15, 1, 3}};
  double *out = zub_GetCreatedSurfaceSolutionFromVolumeSolution(2, 105, field.data(), 13, 2, parent, &status);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(row(out, 1, 6), plus(200, {1, 2, 3, 5, 9, 8}));
  EXPECT_EQ(row(out, 2, 6), plus(100, {1, 0, 2, 4, 6, 5}));
  free(out);
  // Two components per node.
  std::vector<double> vec(3 * 10 * 2);
  for (size_t i = 0; i < vec.size(); i++) vec[i] = double(i);
  out = zub_GetCreatedSurfaceSolutionFromVolumeSolutionVec(2, 105, 2, vec.data(), 13, 1, parent + 1, &status);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(row(out, 1, 12)[2], double((1 * 10 + 0) * 2));  // node 1 of the face is element node 0
  EXPECT_EQ(row(out, 1, 12)[3], double((1 * 10 + 0) * 2 + 1));
  free(out);
  // A degree-1 triangle face cannot take a degree-2 field's six values.
  testing::internal::CaptureStderr();
  EXPECT_EQ(zub_GetCreatedSurfaceSolutionFromVolumeSolution(2, 105, field.data(), 7, 2, parent, &status), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zub_GetCreatedSurfaceSolutionFromVolumeSolution : incompatibility between surface (sizFac = 6) and "
            "volume entities (nbrNod = 9)\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(zub_GetCreatedSurfaceSolutionFromVolumeSolution(11, 105, field.data(), 13, 2, parent, &status), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "wrong degree in input\n");
  double *zeros = zub_GetCreatedSurfaceSolutionFromVolumeSolutionMultiDeg(0, 3, 0, nullptr, 21, 2, nullptr, nullptr);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(row(zeros, 2, 16), D(16, 0.0));
  free(zeros);
}

// The volume kinds as the mesh format defines them, written out here so that the expected values
// owe nothing to the library's face lists: the corner places of a reference element, the
// groups of corners at whose means the degree-2 nodes lie (after the corners, in the format's
// order), and the corner frame of each local face.
struct VolumeKind {
  const char *name;
  int solTyp[3];  // field type of the kind's elements of degree 1 and 2
  std::vector<std::array<double, 3>> corners;
  std::vector<std::vector<int>> groups;
  std::vector<std::vector<int>> frames;
};

const VolumeKind kVolumeKinds[] = {
    {"tetrahedron",
     {0, 105, 112},
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
     {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
     {{1, 2, 3}, {3, 2, 0}, {3, 0, 1}, {1, 0, 2}}},
    {"pyramid",
     {0, 106, 113},
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {0, 1, 2, 3}},
     {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {0, 4, 3}, {0, 3, 2, 1}}},
    {"prism",
     {0, 107, 114},
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
     {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}},
     {{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {0, 3, 5, 2}}},
    {"hexahedron",
     {0, 108, 115},
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
     {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
      {0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
     {{0, 3, 2, 1}, {0, 1, 5, 4}, {0, 4, 7, 3}, {6, 2, 3, 7}, {6, 5, 1, 2}, {6, 7, 4, 5}}},
};

using Place = std::array<double, 3>;

Place mean(const std::vector<Place> &p) {
  Place m{0, 0, 0};
  for (const Place &q : p)
    for (int c = 0; c < 3; c++) m[size_t(c)] += q[size_t(c)];
  for (double &c : m) c /= double(p.size());
  return m;
}

// Places of the nodes of an element of degree 1 or 2 moved by dx along x.
std::vector<Place> elementNodes(const VolumeKind &k, int q, double dx) {
  std::vector<Place> out = k.corners;
  if (q == 2)
    for (const auto &g : k.groups) {
      std::vector<Place> at;
      for (int c : g) at.push_back(k.corners[size_t(c)]);
      out.push_back(mean(at));
    }
  for (Place &p : out) p[0] += dx;
  return out;
}

// Places of the nodes of a face of degree 1 or 2 on its frame: the corners, then the middles of
// its edges from corner to corner, then a quadrilateral's centre.
std::vector<Place> faceNodes(const std::vector<Place> &frame, int q) {
  std::vector<Place> out = frame;
  const size_t n = frame.size();
  if (q == 2) {
    for (size_t e = 0; e < n; e++) out.push_back(mean({frame[e], frame[(e + 1) % n]}));
    if (n == 4) out.push_back(mean(frame));
  }
  return out;
}

double linearAt(const Place &p) { return 1 + 2 * p[0] - 3 * p[1] + 5 * p[2]; }

// Every face of every kind, two elements (the second moved by 10 along x), fields of degree 0
// (the values 7 and 9), 1 and 2 equal to a linear function at their nodes: each face node must
// carry the function at its place on the face's frame, whatever the degree of the elements.
TEST(CreatedFaces, EveryVolumeKindGivesTheValuesAtTheFacePlaces) {
  for (const VolumeKind &k : kVolumeKinds)
    for (int d : {1, 2})
      for (int q : {0, 1, 2}) {
        SCOPED_TRACE(std::string(k.name) + " of degree " + std::to_string(d) + ", field of degree " +
                     std::to_string(q));
        const int perElement = q == 0 ? 1 : int(elementNodes(k, q, 0).size());
        std::vector<double> field(size_t(3 * perElement), 0.0);
        for (int e = 1; e <= 2; e++) {
          const std::vector<Place> nodes = elementNodes(k, q, e == 2 ? 10 : 0);
          for (int m = 0; m < perElement; m++)
            field[size_t(e * perElement + m)] = q == 0 ? (e == 1 ? 7 : 9) : linearAt(nodes[size_t(m)]);
        }
        for (int s = 0; s < 2; s++) {
          // The faces of the shape, element 2's first, then element 1's.
          std::vector<std::array<int, 3>> parents;
          for (int e : {2, 1})
            for (int f = 0; f < int(k.frames.size()); f++)
              if ((k.frames[size_t(f)].size() == 4) == (s == 1)) parents.push_back({0, e, f});
          if (parents.empty()) continue;
          const int srfTyp = s == 0 ? (d == 1 ? 5 : 13) : (d == 1 ? 7 : 14);
          ZubInt_Status status{};
          testing::internal::CaptureStderr();
          double *out = zub_GetCreatedSurfaceSolutionFromVolumeSolution(
              q, k.solTyp[d], field.data(), srfTyp, int(parents.size()),
              reinterpret_cast<const int(*)[3]>(parents.data()), &status);
          EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
          ASSERT_NE(out, nullptr) << srfTyp;
          const int perFace = q == 0 ? 1 : s == 0 ? (q + 1) * (q + 2) / 2 : (q + 1) * (q + 1);
          for (size_t i = 0; i < parents.size(); i++) {
            const int e = parents[i][1], f = parents[i][2];
            D want;
            if (q == 0) {
              want.push_back(e == 1 ? 7 : 9);
            } else {
              const std::vector<Place> corners = elementNodes(k, 1, e == 2 ? 10 : 0);
              std::vector<Place> frame;
              for (int c : k.frames[size_t(f)]) frame.push_back(corners[size_t(c)]);
              for (const Place &p : faceNodes(frame, q)) want.push_back(linearAt(p));
            }
            EXPECT_EQ(row(out, int(i) + 1, perFace), want) << "element " << e << " face " << f;
          }
          free(out);
        }
      }
  // The faces' shape is a surface kind: the viewer's draw codes of the faces it takes from
  // volumes (92 for degree-1 triangles) are no face of the mesh library.
  std::vector<double> one = {0, 7};
  const int parent[1][3] = {{8, 1, 0}};
  ZubInt_Status status{};
  testing::internal::CaptureStderr();
  EXPECT_EQ(zub_GetCreatedSurfaceSolutionFromVolumeSolution(0, 105, one.data(), 92, 1, parent, &status), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

// One surface row per case: type, element, face, then the correspondence entries.
struct Boundary {
  std::vector<std::array<int, 6>> rows{{0, 0, 0, 0, 0, 0}};
  void add(std::array<int, 6> r) { rows.push_back(r); }
  const int (*data() const)[6] { return reinterpret_cast<const int (*)[6]>(rows.data()); }
  int size() const { return int(rows.size()) - 1; }
};

TEST(BoundaryFaces, TrianglesFollowTheCornerPermutation) {
  ZubInt_Status status{};
  std::vector<double> field = volumeField(1, 10);
  double *sol[1] = {field.data()};
  const int solTyp[1] = {105}, volTyp[1] = {15};
  Boundary b;
  b.add({15, 1, 0, 0, 1, 2});
  // Surface corner 0 is volume face corner 1 (element vertex 2), corner 1 is face corner 2
  // (vertex 3), corner 2 is face corner 0 (vertex 1): the mid-edge nodes follow.
  b.add({15, 1, 0, 2, 0, 1});
  double *out = zub_GetSurfaceSolutionFromVolumeSolution(2, solTyp, sol, volTyp, 1, 13, b.size(), b.data(), &status);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(row(out, 1, 6), plus(100, {1, 2, 3, 5, 9, 8}));
  EXPECT_EQ(row(out, 2, 6), plus(100, {2, 3, 1, 9, 8, 5}));
  free(out);
  // A degree-0 field: one value per face, the element's, whatever the permutation.
  std::vector<double> perElement = {0, 7.5};
  double *one[1] = {perElement.data()};
  out = zub_GetSurfaceSolutionFromVolumeSolution(0, solTyp, one, volTyp, 1, 5, b.size(), b.data(), &status);
  EXPECT_EQ(out[1], 7.5);
  EXPECT_EQ(out[2], 7.5);
  free(out);
}

TEST(BoundaryFaces, QuadrilateralOrientationRows) {
  // Face 0 of a Q2 hexahedron is 0 3 2 1 11 10 9 8 20.
  const struct { std::array<int, 3> abr; std::vector<int> nodes; } cases[] = {
      {{0, 1, 0}, {0, 3, 2, 1, 11, 10, 9, 8, 20}},
      {{1, 0, 0}, {0, 1, 2, 3, 8, 9, 10, 11, 20}},   // i and j swap roles
      {{0, 1, 1}, {3, 2, 1, 0, 10, 9, 8, 11, 20}},   // surface corner 0 on face corner 1
  };
  ZubInt_Status status{};
  std::vector<double> field = volumeField(1, 27);
  double *sol[1] = {field.data()};
  const int solTyp[1] = {108}, volTyp[1] = {16};
  for (const auto &c : cases) {
    Boundary b;
    b.add({16, 1, 0, c.abr[0], c.abr[1], c.abr[2]});
    double *out = zub_GetSurfaceSolutionFromVolumeSolution(2, solTyp, sol, volTyp, 1, 14, 1, b.data(), &status);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(row(out, 1, 9), plus(100, c.nodes)) << c.abr[0] << c.abr[1] << c.abr[2];
    free(out);
  }
  Boundary bad;
  bad.add({16, 1, 0, 1, 1, 0});
  testing::internal::CaptureStdout();
  double *out = zub_GetSurfaceSolutionFromVolumeSolution(1, solTyp, sol, volTyp, 1, 7, 1, bad.data(), &status);
  std::string printed = testing::internal::GetCapturedStdout();
  std::string expected;
  for (int i = 0; i < 4; i++) expected += "Srf2Vol[iSrf] 1 1 0  \n";
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(row(out, 1, 4), D(4, 0.0));
  free(out);
  EXPECT_EQ(posQuaSrf2Vol(0, 2, bad.rows[1].data()), -1);
}

TEST(BoundaryFaces, LaterFieldsWinAndUncoveredFacesAreZero) {
  ZubInt_Status status{};
  std::vector<double> a = {0, 1}, c = {0, 2}, h = {0, 5};
  double *sol[3] = {a.data(), c.data(), h.data()};
  const int solTyp[3] = {105, 105, 108}, volTyp[3] = {8, 8, 11};
  Boundary b;
  b.add({8, 1, 2, 0, 1, 2});
  b.add({10, 1, 0, 0, 1, 2});  // a prism face: no field on prisms
  b.add({10, 1, 1, 0, 1, 2});
  testing::internal::CaptureStdout();
  double *out = zub_GetSurfaceSolutionFromVolumeSolution(0, solTyp, sol, volTyp, 3, 5, b.size(), b.data(), &status);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n%% Warning: For 2 surfaces, no volume found, values set to zero \n \n");
  EXPECT_EQ(out[1], 2.0);
  EXPECT_EQ(out[2], 0.0);
  EXPECT_EQ(out[3], 0.0);
  free(out);
  testing::internal::CaptureStderr();
  EXPECT_EQ(zub_GetSurfaceSolutionFromVolumeSolution(11, solTyp, sol, volTyp, 3, 5, 1, b.data(), &status), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "wrong degree in input\n");
}

TEST(BoundaryFaces, FieldsOfTheirOwnDegreeAreRaisedToTheSurfaceDegree) {
  ZubInt_Status status{};
  // A P1 tetrahedron field (nodes 100..103) shown on a P2 surface triangle, and a missing array.
  std::vector<double> p1 = volumeField(1, 4);
  double *sol[2] = {p1.data(), nullptr};
  const int solDeg[2] = {1, 2}, solTyp[2] = {105, 105}, volTyp[2] = {8, 15};
  Boundary b;
  b.add({8, 1, 3, 0, 1, 2});  // face 3 = (1, 0, 2)
  b.add({15, 1, 0, 0, 1, 2});
  double *out = zub_GetSurfaceSolutionFromVolumeSolutionMultiDeg(solDeg, 2, 2, solTyp, sol, volTyp, 2, 13,
                                                                 b.size(), b.data(), &status);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(row(out, 1, 6), (D{101, 100, 102, 100.5, 101, 101.5}));
  EXPECT_EQ(row(out, 2, 6), D(6, 0.0));
  free(out);
}

TEST(DegreeElevation, TrianglesAndQuadrilaterals) {
  double t[6] = {1, 2, 4};
  zub_ElevateSolutionAtTriangleDegree(1, 2, t);
  EXPECT_EQ(D(t, t + 6), (D{1, 2, 4, 1.5, 3, 2.5}));
  double q[9] = {1, 2, 4, 8};
  zub_ElevateSolutionAtQuadrilateralDegree(1, 2, q);
  EXPECT_DOUBLE_EQ(q[8], 15.0 / 4);
  EXPECT_DOUBLE_EQ(q[4], 1.5);
  double z[121] = {3};
  zub_ElevateSolutionAtSurfaceElementDegree(28, 0, 4, z);
  EXPECT_EQ(D(z, z + 25), D(25, 3.0));
  double keep[3] = {1, 2, 3};
  zub_ElevateSolutionAtSurfaceElementDegree(3, 1, 2, keep);  // not a surface type
  zub_ElevateSolutionAtSurfaceElementDegree(5, 2, 1, keep);  // nothing to raise
  EXPECT_EQ(D(keep, keep + 3), (D{1, 2, 3}));
}

TEST(DegreeElevation, LinearDataStayLinear) {
  // f = 3 + 2x - 5y on the reference triangle (vertex weights a0, a1, a2; x = a1/d, y = a2/d)
  // and on the unit square (x = i/d, y = j/d).
  for (int from = 1; from < 10; from++)
    for (int to = from + 1; to <= 10; to++) {
      double t[66], q[121];
      const int *tri = zubTriLattice[from], *qua = zubQuaLattice[from];
      for (int n = 0; n < (from + 1) * (from + 2) / 2; n++)
        t[n] = 3 + 2.0 * tri[3 * n + 1] / from - 5.0 * tri[3 * n + 2] / from;
      for (int n = 0; n < (from + 1) * (from + 1); n++) q[n] = 3 + 2.0 * qua[2 * n] / from - 5.0 * qua[2 * n + 1] / from;
      zub_ElevateSolutionAtTriangleDegree(from, to, t);
      zub_ElevateSolutionAtQuadrilateralDegree(from, to, q);
      tri = zubTriLattice[to], qua = zubQuaLattice[to];
      for (int n = 0; n < (to + 1) * (to + 2) / 2; n++)
        ASSERT_NEAR(t[n], 3 + 2.0 * tri[3 * n + 1] / to - 5.0 * tri[3 * n + 2] / to, 1e-12) << from << "->" << to;
      for (int n = 0; n < (to + 1) * (to + 1); n++)
        ASSERT_NEAR(q[n], 3 + 2.0 * qua[2 * n] / to - 5.0 * qua[2 * n + 1] / to, 1e-12) << from << "->" << to;
    }
}

}  // namespace

// ---- surface fields of a mesh rebuilt from its volume fields ----
//
// One degree-2 element whose nodes are vertices at their lattice places, every face given as
// surface faces in every rotation and orientation, and a volume field equal to a linear
// function at the nodes of its own degree: each surface node must then carry the function's
// value at that node's place, computed from the surface face's own corners.
namespace {

double linear(const double *p) { return 1 + 2 * p[0] - 3 * p[1] + 5 * p[2]; }

struct Placed {
  std::array<double, 3> at;
  bool operator<(const Placed &o) const { return at < o.at; }
};

// Vertex at a place (the mesh's vertices are the element's nodes).
int vertexAt(SurfMesh &m, std::array<double, 3> p) {
  for (int v = 1; v <= m.obj->nbrVer; v++)
    if (std::fabs(m.crd(v)[0] - p[0]) + std::fabs(m.crd(v)[1] - p[1]) + std::fabs(m.crd(v)[2] - p[2]) < 1e-12)
      return v;
  return 0;
}

// A volume field of degree d (0: one value per element) and ncomp components (linear, twice
// it, minus it) on element 1 of a kind whose lattice is latKind and corner places crd.
void addLinearField(SurfMesh &m, int solTyp, int latKind, int d, int ncomp, const std::vector<std::array<double, 3>> &corners) {
  const int nodes = d == 0 ? 1 : zub_LatticeSize(latKind, d);
  zub_solution *rec = zub_addsol(nullptr);
  rec->own = 1, rec->dim = 3, rec->nbrEnt = 1, rec->kind = ncomp == 1 ? 1 : 2, rec->deg = d, rec->nbrNod = nodes;
  rec->sol = static_cast<double *>(calloc(size_t(2 * nodes * ncomp), sizeof(double)));
  for (int k = 0; k < nodes; k++) {
    double p[3] = {0, 0, 0};
    if (d == 0) {
      p[0] = 0.25, p[1] = 0.5, p[2] = 0.125;
    } else {
      const int *l = zub_LatticeRows(latKind, d) + zub_LatticeWidth(latKind) * k;
      for (int c = 0; c < 3; c++) {
        if (latKind == ZUB_LAT_HEX) p[c] = double(l[c]) / d;
        else
          for (int v = 0; v < 4; v++) p[c] += double(l[v]) / d * corners[size_t(v)][size_t(c)];
      }
    }
    const double f = linear(p), comp[3] = {f, 2 * f, -f};
    for (int c = 0; c < ncomp; c++) rec->sol[(nodes + k) * ncomp + c] = comp[c];
  }
  m.obj->*zubSolutionList(solTyp) = rec;
}

// Place of node k of a degree-d surface face from its corner places (triangle: weights per
// corner; quadrilateral: bilinear in the lattice pair).
std::array<double, 3> surfaceNode(bool quad, int d, int k, const std::vector<std::array<double, 3>> &s) {
  std::array<double, 3> p{0, 0, 0};
  if (d == 0) return p;
  if (quad) {
    const int *l = zubQuaLattice[d] + 2 * k;
    const double a = double(l[0]) / d, b = double(l[1]) / d;
    const double w[4] = {(1 - a) * (1 - b), a * (1 - b), a * b, (1 - a) * b};
    for (int v = 0; v < 4; v++)
      for (int c = 0; c < 3; c++) p[size_t(c)] += w[v] * s[size_t(v)][size_t(c)];
  } else {
    const int *l = zubTriLattice[d] + 3 * k;
    for (int v = 0; v < 3; v++)
      for (int c = 0; c < 3; c++) p[size_t(c)] += double(l[v]) / d * s[size_t(v)][size_t(c)];
  }
  return p;
}

// Surface faces of every local face of element 1 (its nodes the vertices 1, 2, ... in order) of
// a kind, in all rotations and both orientations (degree-2 node lists found by place), the
// faces taken from the kind's frames as the format gives them. Returns the corner places of
// each face.
std::vector<std::vector<std::array<double, 3>>> everyOrientation(SurfMesh &m, const VolumeKind &kind, int srfTyp,
                                                                 bool quad) {
  const int c = quad ? 4 : 3;
  Rows rows;
  std::vector<std::vector<std::array<double, 3>>> places;
  for (const std::vector<int> &frame : kind.frames) {
    if (int(frame.size()) != c) continue;
    for (int flip = 0; flip < 2; flip++)
      for (int r = 0; r < c; r++) {
        std::vector<std::array<double, 3>> s;
        for (int k = 0; k < c; k++) {
          const int at = flip ? (r - k + c) % c : (r + k) % c;
          const double *x = m.crd(frame[size_t(at)] + 1);
          s.push_back({x[0], x[1], x[2]});
        }
        std::vector<int> row;
        for (int k = 0; k < (quad ? 9 : 6); k++) row.push_back(vertexAt(m, surfaceNode(quad, 2, k, s)));
        rows.push_back(row);
        places.push_back(s);
      }
  }
  m.elements(srfTyp, rows);
  return places;
}

TEST(SurfaceFieldsFromVolume, EveryNodeOfEveryOrientationGetsTheValueAtItsPlace) {
  const std::vector<std::array<double, 3>> tetCorners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (bool quad : {false, true})
    for (int d = 0; d <= 3; d++)
      for (int ncomp : {1, 3}) {
        SCOPED_TRACE(std::string(quad ? "hexahedron" : "tetrahedron") + " field degree " + std::to_string(d) +
                     " components " + std::to_string(ncomp));
        SurfMesh m;
        const int latKind = quad ? ZUB_LAT_HEX : ZUB_LAT_TET;
        const int typ = quad ? 16 : 15, srfTyp = quad ? 14 : 13, solTyp = quad ? 115 : 112;
        std::vector<std::array<double, 3>> pts;
        std::vector<int> nodes;
        for (int k = 0; k < zub_LatticeSize(latKind, 2); k++) {
          const int *l = zub_LatticeRows(latKind, 2) + zub_LatticeWidth(latKind) * k;
          std::array<double, 3> p{0, 0, 0};
          for (int c = 0; c < 3; c++) {
            if (quad) p[size_t(c)] = l[c] / 2.0;
            else
              for (int v = 0; v < 4; v++) p[size_t(c)] += l[v] / 2.0 * tetCorners[size_t(v)][size_t(c)];
          }
          pts.push_back(p);
          nodes.push_back(k + 1);
        }
        m.vertices(pts);
        m.elements(typ, {nodes});
        const auto places = everyOrientation(m, kVolumeKinds[quad ? 3 : 0], srfTyp, quad);
        const int nbrSrf = int(places.size());
        ASSERT_EQ(nbrSrf, quad ? 48 : 24);
        addLinearField(m, solTyp, latKind, d, ncomp, tetCorners);
        LinkRows rows(nbrSrf);
        const int counts[4] = {quad ? 0 : 1, 0, 0, quad ? 1 : 0}, types[4] = {15, 17, 18, 16},
                  solTypes[4] = {112, 113, 114, 115};
        std::string out = stdoutOf([&] {
          EXPECT_EQ(addSurfaceSolFromVolumeObjects(m.obj, counts, types, solTypes, quad ? nullptr : rows.data(),
                                                   quad ? rows.data() : nullptr, &m.status),
                    0);
        });
        EXPECT_EQ(out, quad ? "  48 missing Solutions at Q2-Quadrilaterals from volumes are added \n"
                            : "  24 missing Solutions at P2-Triangles from volumes are added \n");
        const zub_solution *rec = m.obj->*zubSolutionList(quad ? 111 : 110);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->next, nullptr);
        const int n = d == 0 ? 1 : quad ? (d + 1) * (d + 1) : (d + 1) * (d + 2) / 2;
        EXPECT_EQ(rec->nbrEnt, nbrSrf);
        EXPECT_EQ(rec->nbrNod, n);
        EXPECT_EQ(rec->deg, d);
        EXPECT_EQ(rec->dim, 3);
        for (int t = 1; t <= nbrSrf; t++)
          for (int k = 0; k < n; k++) {
            std::array<double, 3> p = surfaceNode(quad, d, k, places[size_t(t - 1)]);
            if (d == 0) p = {0.25, 0.5, 0.125};
            const double f = linear(p.data()), comp[3] = {f, 2 * f, -f};
            for (int c = 0; c < ncomp; c++)
              ASSERT_NEAR(rec->sol[(t * n + k) * ncomp + c], comp[c], 1e-12) << "face " << t << " node " << k;
          }
      }
}

TEST(SurfaceFieldsFromVolume, FacesWithoutVolumeAndKindsWithoutFields) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  m.elements(5, {{3, 2, 1}, {1, 2, 8}});  // the second lies on no tetrahedron
  LinkRows rows(2);
  const int counts[4] = {6, 0, 0, 0}, types[4] = {8, 9, 10, 11}, solTypes[4] = {105, 106, 107, 108};
  // No field on any kind: nothing happens, the rows are not even filled.
  std::string out = stdoutOf([&] {
    EXPECT_EQ(addSurfaceSolFromVolumeObjects(m.obj, counts, types, solTypes, rows.data(), nullptr, &m.status), 0);
  });
  EXPECT_EQ(out, "");
  EXPECT_EQ(rows[1][0], 0);
  // Two per-element fields on the tetrahedra (value 10 e and 100 e); an old triangle list goes.
  for (int i = 0; i < 2; i++) {
    std::vector<double> v(7, 0.0);
    for (int e = 1; e <= 6; e++) v[size_t(e)] = (i ? 100 : 10) * e;
    zub_solution *tail = m.obj->tetSol;
    while (tail && tail->next) tail = tail->next;
    zub_solution *rec = zub_addsol(tail);
    if (!m.obj->tetSol) m.obj->tetSol = rec;
    rec->own = 1, rec->dim = 3, rec->nbrEnt = 6, rec->kind = 1, rec->nbrNod = 1;
    rec->sol = static_cast<double *>(calloc(7, sizeof(double)));
    std::copy(v.begin(), v.end(), rec->sol);
  }
  m.obj->triSol = zub_addsol(nullptr);
  m.obj->triSol->own = 1;
  out = stdoutOf([&] {
    EXPECT_EQ(addSurfaceSolFromVolumeObjects(m.obj, counts, types, solTypes, rows.data(), nullptr, &m.status), 0);
  });
  EXPECT_EQ(out,
            "  2 missing Solutions at Triangles from volumes are added \n"
            "  2 missing Solutions at Triangles from volumes are added \n"
            "WARNING: VOLUME NOT FOUND \nTri2Vol[2][0] 0 0\n");
  const zub_solution *a = m.obj->triSol, *b = a ? a->next : nullptr;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->next, nullptr);
  // Triangle 3 2 1 lies on tetrahedron 1.
  EXPECT_EQ(a->sol[1], 10.0);
  EXPECT_EQ(b->sol[1], 100.0);
  EXPECT_EQ(a->sol[2], 0.0);
}

TEST(SurfaceFieldsFromVolume, FieldWithTooFewElementsIsNotReadPastItsEnd) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  m.elements(5, {{5, 6, 7}});  // on tetrahedron 5 (1 5 6 7)
  zub_solution *rec = zub_addsol(nullptr);
  rec->own = 1, rec->dim = 3, rec->nbrEnt = 2, rec->kind = 1, rec->nbrNod = 1;
  rec->sol = static_cast<double *>(calloc(3, sizeof(double)));
  m.obj->tetSol = rec;
  LinkRows rows(1);
  const int counts[4] = {6, 0, 0, 0}, types[4] = {8, 9, 10, 11}, solTypes[4] = {105, 106, 107, 108};
  std::string out = stdoutOf(
      [&] { addSurfaceSolFromVolumeObjects(m.obj, counts, types, solTypes, rows.data(), nullptr, &m.status); });
  EXPECT_EQ(out,
            "  1 missing Solutions at Triangles from volumes are added \n"
            "error invalid number of solution: 2 != 6 \n");
  EXPECT_EQ(m.obj->triSol->sol[1], 0.0);
}

}  // namespace

namespace {

TEST(MissingFacesWithValues, ValuesFieldByFieldFaceByFace) {
  // One tetrahedron without surface, a scalar and a vector field of degree 1 equal to the
  // linear function (and twice it, minus it) at the vertices.
  SurfMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}}, {6});
  const std::vector<std::array<double, 3>> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  addLinearField(m, 105, ZUB_LAT_TET, 1, 1, corners);
  zub_solution *scalar = m.obj->tetSol;
  m.obj->tetSol = nullptr;
  addLinearField(m, 105, ZUB_LAT_TET, 1, 3, corners);
  scalar->next = m.obj->tetSol;
  m.obj->tetSol = scalar;
  const int counts[4] = {1, 0, 0, 0}, types[4] = {8, 9, 10, 11}, solTypes[4] = {105, 106, 107, 108};
  int *kinds = nullptr, nbrTri = -1, nbrQua = -1, *triNod = nullptr, *triRef = nullptr, *quaNod = nullptr,
      *quaRef = nullptr;
  double *triVal = nullptr, *quaVal = nullptr;
  const int n = addSurfaceMeshSolFromVolumeObjects(m.obj, counts, types, solTypes, nullptr, nullptr, 2, &kinds, &nbrTri,
                                                   &triNod, &triRef, &triVal, &nbrQua, &quaNod, &quaRef, &quaVal,
                                                   &m.status);
  EXPECT_EQ(n, 4);
  ASSERT_EQ(nbrTri, 4);
  EXPECT_EQ(nbrQua, 0);
  EXPECT_EQ(kinds[0], 1);
  EXPECT_EQ(kinds[1], 2);
  int at = 0;
  for (int comps : {1, 3})
    for (int f = 0; f < 4; f++) {
      EXPECT_EQ(triRef[f], 6);
      for (int k = 0; k < 3; k++) {
        const double v = linear(m.crd(triNod[3 * f + k])), comp[3] = {v, 2 * v, -v};
        for (int c = 0; c < comps; c++) EXPECT_DOUBLE_EQ(triVal[at++], comp[c]) << "face " << f << " node " << k;
      }
    }
  EXPECT_EQ(m.obj->triSol, nullptr);  // the object keeps its fields
  for (void *p : {(void *)kinds, (void *)triNod, (void *)triRef, (void *)triVal, (void *)quaNod, (void *)quaRef,
                  (void *)quaVal})
    free(p);
}

}  // namespace

namespace {

TEST(SurfaceFieldsFromVolume, FieldOfTheHighestDegreeSizesTheFaceRows) {
  // The tetrahedron field has degree 2 (6 values per face), the pyramid field degree 1, found
  // last: the new triangle field takes the higher degree, so the tetrahedron's face keeps its
  // six values, in the triangle's node order (corners 2 1 4 are the tetrahedron's nodes 1 0 2,
  // the mid-sides 1-0, 0-2, 2-1 its nodes 4, 6, 5), with no word on the error stream, and
  // nothing is written past the row (the address sanitizer watches).
  SurfMesh m;
  auto pts = cubeVertices();
  pts.push_back({0.5, 0.5, 2});
  m.vertices(pts);
  m.elements(8, {{1, 2, 4, 5}});
  m.elements(9, {{5, 6, 7, 8, 9}});
  m.elements(5, {{2, 1, 4}});  // face 3 of the tetrahedron = 2 1 4, as given
  zub_solution *tet = zub_addsol(nullptr);
  tet->own = 1, tet->dim = 3, tet->nbrEnt = 1, tet->kind = 1, tet->deg = 2, tet->nbrNod = 10;
  tet->sol = static_cast<double *>(calloc(20, sizeof(double)));
  for (int k = 0; k < 10; k++) tet->sol[10 + k] = 100 + k;
  m.obj->tetSol = tet;
  zub_solution *pyr = zub_addsol(nullptr);
  pyr->own = 1, pyr->dim = 3, pyr->nbrEnt = 1, pyr->kind = 1, pyr->deg = 1, pyr->nbrNod = 5;
  pyr->sol = static_cast<double *>(calloc(10, sizeof(double)));
  m.obj->pyrSol = pyr;
  LinkRows rows(1);
  const int counts[4] = {1, 1, 0, 0}, types[4] = {8, 9, 10, 11}, solTypes[4] = {105, 106, 107, 108};
  testing::internal::CaptureStderr();
  std::string out = stdoutOf(
      [&] { addSurfaceSolFromVolumeObjects(m.obj, counts, types, solTypes, rows.data(), nullptr, &m.status); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(out, "  1 missing Solutions at Triangles from volumes are added \n");
  const zub_solution *f = m.obj->triSol;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->deg, 2);
  EXPECT_EQ(f->nbrNod, 6);
  EXPECT_EQ(D(f->sol, f->sol + 12), (D{0, 0, 0, 0, 0, 0, 101, 100, 102, 104, 106, 105}));
}

}  // namespace
