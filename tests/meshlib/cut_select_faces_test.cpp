// Faces of listed volume elements and the sorts of face keys. Expected faces come from the
// documented outward face tables applied by hand to the element rows.
#include <algorithm>
#include <cmath>
#include <map>

#include "tests/meshlib/cut_fixture.h"

namespace {

// Holds one call's results as plain vectors, so a test can compare them after the raw arrays are
// freed. Counts and node widths start at -1, a value no correct call gives, so an output left
// unwritten shows up in a comparison.
struct Faces {
  int rc = -1;
  int nbrTri = -1, nbrQua = -1, nodTri = -1, nodQua = -1;
  std::vector<std::vector<int>> tri, qua, triPar, quaPar;
  bool triNull = false, quaNull = false;
};

enum Variant { Unshared, All, Mixed };

// Runs one of the three entry points and copies its outputs. Mixed passes `types`, one code per
// entry of `lst`, and ignores `typ`; the other two variants do the reverse. The pointers start
// null, so an array the call does not give is seen as null.
Faces faces(CutMesh &m, int typ, std::vector<int> lst, Variant v = Unshared, std::vector<int> types = {}) {
  Faces f;
  int *tn = nullptr, *tp = nullptr, *qn = nullptr, *qp = nullptr;
  if (v == Unshared)
    f.rc = zub_GetSurfaceMeshFromCutPlaneVolumeByTyp(m.obj, typ, (int)lst.size(), lst.data(), &f.nbrTri, &tn, &tp,
                                                     &f.nodTri, &f.nbrQua, &qn, &qp, &f.nodQua, &m.status);
  else if (v == All)
    f.rc = zub_GetAllSurfaceFacesFromVolumeByTyp(m.obj, typ, (int)lst.size(), lst.data(), &f.nbrTri, &tn, &tp,
                                                 &f.nodTri, &f.nbrQua, &qn, &qp, &f.nodQua, &m.status);
  else
    f.rc = zub_GetSurfaceMeshFromCutPlaneVolume(m.obj, (int)lst.size(), lst.data(), types.data(), &f.nbrTri, &tn,
                                                &tp, &f.nodTri, &f.nbrQua, &qn, &qp, &f.nodQua, &m.status);
  f.triNull = !tn;
  f.quaNull = !qn;
  // Rows start at 0 here, unlike the capping outputs, whose first triangle is row 1. With nodTri =
  // 3, triangle k = 1 is read from tn[3] to tn[5]. The parent rows are three wide whatever the
  // face's node count.
  for (int k = 0; k < f.nbrTri; k++) {
    f.tri.emplace_back(tn + k * f.nodTri, tn + (k + 1) * f.nodTri);
    f.triPar.emplace_back(tp + 3 * k, tp + 3 * k + 3);
  }
  for (int k = 0; k < f.nbrQua; k++) {
    f.qua.emplace_back(qn + k * f.nodQua, qn + (k + 1) * f.nodQua);
    f.quaPar.emplace_back(qp + 3 * k, qp + 3 * k + 3);
  }
  // The arrays belong to the caller. Freeing null does nothing, so a kind of face that is absent
  // needs no branch.
  free(tn), free(tp), free(qn), free(qp);
  return f;
}

TEST(CutFaces, SingleTetrahedronGivesItsFourOutwardFaces) {
  CutMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}});
  Faces f = faces(m, 8, {1});
  EXPECT_EQ(f.rc, 0);
  ASSERT_EQ(f.nbrTri, 4);
  EXPECT_EQ(f.nodTri, 3);
  EXPECT_EQ(f.nbrQua, 0);
  EXPECT_TRUE(f.quaNull);
  EXPECT_EQ(f.nodQua, 0);
  // Local faces (1,2,3) (3,2,0) (3,0,1) (1,0,2) of the row (1,2,3,4).
  EXPECT_EQ(f.tri, (std::vector<std::vector<int>>{{2, 3, 4}, {4, 3, 1}, {4, 1, 2}, {2, 1, 3}}));
  // A parent row is the type code, the element number counted from 1 and the local face counted
  // from 0.
  EXPECT_EQ(f.triPar, (std::vector<std::vector<int>>{{8, 1, 0}, {8, 1, 1}, {8, 1, 2}, {8, 1, 3}}));
}

TEST(CutFaces, SharedFacesAreDroppedByOccurrenceCount) {
  CutMesh m;
  // Three tetrahedra on the triangle (1,2,3) with apexes 4, 5 and 6.
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 1, 1}});
  // The second row names the common triangle as 2, 1, 3 and the third as 1, 2, 3, so faces have to
  // match by their set of vertices, whatever their direction. Two elements have 8 faces, less both
  // copies of the shared one: 6. Three have 12, less three copies: 9.
  m.elements(8, {{1, 2, 3, 4}, {2, 1, 3, 5}, {1, 2, 3, 6}});
  struct Case {
    const char *what;
    std::vector<int> list;
    Variant v;
    int triangles;
  } cases[] = {
      {"two sharing a face: the shared one is dropped", {1, 2}, Unshared, 6},
      {"three on one face (non-manifold): dropped too", {1, 2, 3}, Unshared, 9},
      {"one element listed twice: nothing left", {1, 1}, Unshared, 0},
      {"every face when shared ones are kept", {1, 2}, All, 8},
      {"every face of an element listed twice", {1, 1}, All, 8},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Faces f = faces(m, 8, c.list, c.v);
    EXPECT_EQ(f.nbrTri, c.triangles);
    // Sorting a copy makes the comparison independent of the face's rotation and orientation.
    for (const auto &t : f.tri) {
      std::vector<int> s = t;
      std::sort(s.begin(), s.end());
      if (c.v == Unshared) {
        EXPECT_NE(s, (std::vector<int>{1, 2, 3}));
      }
    }
    if (c.triangles == 0) {
      EXPECT_TRUE(f.triNull);
    }
  }
}

TEST(CutFaces, SixTetrahedraOfTheCubeGiveItsTwelveBoundaryTriangles) {
  CutMesh m;
  m.cubeAsSixTetrahedra();
  Faces f = faces(m, 8, {1, 2, 3, 4, 5, 6});
  // Six tetrahedra have 24 faces. Six triangles inside the cube each occur twice and are dropped,
  // which leaves 24 - 12 = 12.
  ASSERT_EQ(f.nbrTri, 12);
  // Each triangle lies on a cube face (one coordinate constant at 0 or 1), has area 1/2 and
  // points outwards; per cube face the two halves sum to the unit square.
  std::map<int, double> areaByFace;
  for (const auto &t : f.tri) {
    const double *a = &m.obj->verCrd[3 * t[0]], *b = &m.obj->verCrd[3 * t[1]], *c = &m.obj->verCrd[3 * t[2]];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    // A triangle inside the cube contains the diagonal 1-8, whose ends differ in every coordinate,
    // so axis stays -1 and the assertion below stops the test. Exact comparison works because the
    // coordinates are exactly 0 or 1.
    int axis = -1;
    for (int d = 0; d < 3; d++)
      if (a[d] == b[d] && b[d] == c[d]) axis = d;
    ASSERT_GE(axis, 0);
    const double side = a[axis] == 0 ? -1 : 1;
    EXPECT_GT(n[axis] * side, 0) << "outward";
    // The key numbers the cube faces 0 to 5: x = 0 gives 0, x = 1 gives 1, z = 1 gives 5. The
    // cross product is twice the triangle's area and lies along the axis, hence the half and the
    // single component.
    areaByFace[2 * axis + (side > 0)] += 0.5 * std::fabs(n[axis]);
  }
  ASSERT_EQ(areaByFace.size(), 6u);
  for (const auto &kv : areaByFace) EXPECT_DOUBLE_EQ(kv.second, 1.0);
}

TEST(CutFaces, PyramidPrismAndHexahedronSplitTrianglesFromQuadrilaterals) {
  struct Case {
    int typ;
    std::vector<int> row;
    std::vector<int> triFaces, quaFaces;
  } cases[] = {
      {9, {1, 2, 3, 4, 5}, {0, 1, 2, 3}, {4}},
      {10, {1, 2, 3, 4, 5, 6}, {0, 1}, {2, 3, 4}},
      {11, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typ);
    CutMesh m;
    // Eight vertices are enough for each of the three rows. Only node numbers and face indices are
    // checked, so the elements' shapes play no part.
    m.cubeVertices();
    m.elements(c.typ, {c.row});
    Faces f = faces(m, c.typ, {1});
    std::vector<int> tf, qf;
    for (const auto &p : f.triPar) {
      tf.push_back(p[2]);
      EXPECT_EQ(p[0], c.typ);
    }
    for (const auto &p : f.quaPar) {
      qf.push_back(p[2]);
      EXPECT_EQ(p[1], 1);
    }
    // Compared without sorting, so the faces must also come out in ascending local order.
    EXPECT_EQ(tf, c.triFaces);
    EXPECT_EQ(qf, c.quaFaces);
    EXPECT_EQ(f.nodTri, c.triFaces.empty() ? 0 : 3);
    EXPECT_EQ(f.nodQua, 4);
  }
  // The pyramid base (0,3,2,1) and the prism's first quadrilateral (0,1,4,3), as node lists.
  CutMesh m;
  m.cubeVertices();
  m.elements(9, {{1, 2, 3, 4, 5}});
  EXPECT_EQ(faces(m, 9, {1}).qua, (std::vector<std::vector<int>>{{1, 4, 3, 2}}));
  m.elements(10, {{1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(faces(m, 10, {1}).qua[0], (std::vector<int>{1, 2, 5, 4}));
}

TEST(CutFaces, DegreeTwoHexahedraKeepNineNodesPerFace) {
  CutMesh m;
  // All 27 points coincide at the origin: the faces are found from node numbers alone.
  std::vector<std::vector<double>> pts(27, {0, 0, 0});
  m.vertices(pts);
  std::vector<int> row;
  // Node i + 1 sits at local position i, so a local face (0,3,2,1) reads directly as nodes 1, 4,
  // 3, 2.
  for (int i = 1; i <= 27; i++) row.push_back(i);
  m.elements(16, {row});
  Faces f = faces(m, 16, {1});
  EXPECT_EQ(f.nbrQua, 6);
  EXPECT_EQ(f.nodQua, 9);
  EXPECT_EQ(f.nbrTri, 0);
  EXPECT_TRUE(f.triNull);
  EXPECT_EQ(f.nodTri, 0);
  // Corners first, in the face's own order: face 0 is (0,3,2,1).
  EXPECT_EQ(std::vector<int>(f.qua[0].begin(), f.qua[0].begin() + 4), (std::vector<int>{1, 4, 3, 2}));
}

TEST(CutFaces, FacesAcrossTypesOfAMixedListAreShared) {
  CutMesh m;
  m.cubeVertices();
  // A pyramid on the bottom square with apex 5 and a tetrahedron on its lateral face (1,2,5).
  m.vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0.5, -1, 0.5}});
  m.elements(9, {{1, 2, 3, 4, 5}});
  m.elements(8, {{1, 2, 6, 5}});
  // Both entries are element 1, each of its own type, so the type has to be part of an element's
  // identity. The pyramid and the tetrahedron have four triangles each and lose one copy of the
  // common face: 3 + 3.
  Faces f = faces(m, 0, {1, 1}, Mixed, {9, 8});
  EXPECT_EQ(f.nbrTri, 3 + 3);
  EXPECT_EQ(f.nbrQua, 1);
  for (const auto &p : f.triPar) EXPECT_FALSE(p[0] == 9 && p[2] == 0) << "pyramid face (0,1,4) is shared";
  // Each type alone sees its own boundary: the shared face is kept.
  EXPECT_EQ(faces(m, 9, {1}).nbrTri, 4);
}

TEST(CutFaces, EmptyListBadElementAndMissingObject) {
  CutMesh m;
  m.cubeAsSixTetrahedra();
  // The outputs start with recognisable values and non-null pointers, so the checks can tell what
  // an empty list resets (the counts) from what it leaves alone.
  int nt = 9, nq = 9, pt = 9, pq = 9, *tn = &nt, *tp = &nt, *qn = &nt, *qp = &nt;
  EXPECT_EQ(zub_GetSurfaceMeshFromCutPlaneVolumeByTyp(m.obj, 8, 0, nullptr, &nt, &tn, &tp, &pt, &nq, &qn, &qp, &pq,
                                                      &m.status), 0);
  EXPECT_EQ(nt, 0);
  EXPECT_EQ(nq, 0);
  EXPECT_EQ(tn, &nt) << "arrays untouched";
  EXPECT_EQ(pt, 9) << "nodes per face untouched";

  std::string out = cutCaptured([&] {
    // The mesh has elements 1 to 6. Entry 7 is reported and skipped, and the four faces of element
    // 1 remain.
    Faces f = faces(m, 8, {1, 7});
    EXPECT_EQ(f.rc, 0);
    EXPECT_EQ(f.nbrTri, 4);
  });
  EXPECT_EQ(out, "  .... problem id entity 7 iEnt 1 [0-1] nbrFac 0 \n");
  // The bad entry comes first here, which shows that later entries are still handled. This variant
  // skips it without printing.
  out = cutCaptured([&] { EXPECT_EQ(faces(m, 8, {7, 1}, All).nbrTri, 4); });
  EXPECT_EQ(out, "");

  ZubInt_Status st{};
  // Set to a nonzero value so that the reset to 0 on refusal can be seen.
  nt = 3;
  EXPECT_EQ(zub_GetSurfaceMeshFromCutPlaneVolumeByTyp(nullptr, 8, 1, &nt, &nt, &tn, &tp, &pt, &nq, &qn, &qp, &pq,
                                                      &st), 2);
  EXPECT_STREQ(st.msg, "NULL (ZubObject) parameter on input\n");
  EXPECT_EQ(nt, 0);
}

TEST(CutFaces, SortsAgreeWithStdSortOnEveryOrder) {
  // next_permutation visits every order only when it starts from the sorted one. The repeated 4
  // leaves 4!/2 = 12 distinct orders and tests ties.
  std::vector<int> v = {4, -3, 4, 0};
  std::sort(v.begin(), v.end());
  do {
    int a = v[0], b = v[1], c = v[2], d = v[3];
    sortFour(&a, &b, &c, &d);
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{-3, 0, 4, 4}));
    // The sorts write through the pointers, so the values are loaded again from v, which must stay
    // unchanged for next_permutation to step on.
    a = v[0], b = v[1], c = v[2];
    sortThree(&a, &b, &c);
    std::vector<int> e(v.begin(), v.begin() + 3);
    std::sort(e.begin(), e.end());
    EXPECT_EQ((std::vector<int>{a, b, c}), e);
  } while (std::next_permutation(v.begin(), v.end()));
  int a = 5, b = 5;
  sortTwo(&a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 5);
}

}  // namespace
