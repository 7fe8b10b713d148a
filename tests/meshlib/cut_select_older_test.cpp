// The older serial selections and the older capping, checked against hand-worked cases and
// against the current selection.
#include <cmath>

#include "tests/meshlib/cut_fixture.h"

namespace {

// Runs the older serial selection of one type and hands back its list as a vector. The C list
// belongs to the caller, so it is freed here once copied; nbr starts at -1 and the guard turns a
// count of zero or less into an empty range.
std::vector<int> byTyp(CutMesh &m, std::vector<double> plane, int typ) {
  int nbr = -1, *lst = nullptr;
  EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTyp(m.obj, plane.data(), typ, &nbr, &lst, &m.status), 0);
  std::vector<int> v(lst, lst + (nbr > 0 ? nbr : 0));
  free(lst);
  return v;
}

// Agreement is claimed only for elements whose vertex numbers all exist;
// NodeNumberZeroReadsAsNegative below holds a row on which the two selections differ.
TEST(CutOlderSelections, ByTypeMatchesTheCurrentSerialWayOnValidMeshes) {
  CutMesh m;
  structuredTetrahedra(m, 4, 3, 5);
  for (std::vector<double> plane : {std::vector<double>{1, 2, 3, -7.5}, {0, 0, 1, -2}, {1, -1, 0, 0.5}}) {
    int nbr = 0, *lst = nullptr;
    ASSERT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, plane.data(), 8, &nbr, &lst, &m.status), 0);
    EXPECT_EQ(byTyp(m, plane, 8), std::vector<int>(lst, lst + nbr));
    free(lst);
  }
}

TEST(CutOlderSelections, NodeNumberZeroReadsAsNegative) {
  CutMesh m;
  m.vertices({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 2}});
  // Element 1 names vertex 0 and three vertices above z = 0.5; element 2 names vertex 5.
  m.elements(8, {{0, 2, 3, 4}, {5, 2, 3, 4}});
  // z - 0.5 is 0.5, 0.5 and 1.5 at vertices 2, 3 and 4, so element 1 has both signs only because
  // vertex 0 is read as negative.
  EXPECT_EQ(byTyp(m, {0, 0, 1, -0.5}, 8), std::vector<int>{1});
  int nbr = 0, *lst = nullptr;
  double plane[4] = {0, 0, 1, -0.5};
  ASSERT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, plane, 8, &nbr, &lst, &m.status), 0);
  EXPECT_EQ(nbr, 0) << "the current selection skips it";
}

TEST(CutOlderSelections, ByTypeAndReference) {
  CutMesh m;
  // Three tetrahedra crossing z = 0.5 with references 3, 1, 3, and one of reference 5 above.
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {2, 2, 2}});
  // The last row repeats vertex 4 and has heights 1, 1, 2, 1, so it is not cut. Its reference 5
  // must still get an entry, with a count of 0.
  m.elements(8, {{1, 2, 3, 4}, {2, 3, 4, 5}, {1, 3, 4, 5}, {4, 5, 6, 4}}, {3, 1, 3, 5});
  double plane[4] = {0, 0, 1, -0.5};
  int nbrRef = 0, *refs = nullptr, *counts = nullptr, **lists = nullptr;
  ASSERT_EQ(zub_GetVolumeMeshCutEntitiesByTypAndRef(m.obj, plane, 8, &nbrRef, &refs, &counts, &lists, &m.status), 0);
  ASSERT_EQ(nbrRef, 3);
  // References come out ascending, not in order of first appearance (3, 1, 5). The three arrays
  // are parallel: lists[1] holds the counts[1] = 2 elements of refs[1] = 3.
  EXPECT_EQ(std::vector<int>(refs, refs + 3), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(std::vector<int>(counts, counts + 3), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(std::vector<int>(lists[0], lists[0] + 1), std::vector<int>{2});
  EXPECT_EQ(std::vector<int>(lists[1], lists[1] + 2), (std::vector<int>{1, 3}));
  EXPECT_NE(lists[2], nullptr) << "zero-length allocation";
  // The inner lists go first, since their addresses are read from the outer array.
  for (int r = 0; r < nbrRef; r++) free(lists[r]);
  free(lists), free(counts), free(refs);
}

TEST(CutOlderSelections, AllKindsOfOneDegree) {
  CutMesh m;
  m.cubeVertices();
  // Tetrahedra, pyramids, prisms, hexahedra, whatever the order of their codes.
  m.elements(11, {{1, 2, 4, 3, 5, 6, 8, 7}});
  m.elements(10, {{1, 2, 3, 5, 6, 7}});
  m.elements(9, {{1, 2, 4, 3, 5}});
  m.elements(8, {{1, 2, 3, 5}, {2, 3, 4, 8}});
  double plane[4] = {0, 0, 1, -0.5};
  int nbr = 0, *lst = nullptr, *typ = nullptr;
  ASSERT_EQ(zub_GetVolumeMeshCutEntities(m.obj, plane, 1, &nbr, &lst, &typ, &m.status), 0);
  // Entry i of lst and entry i of typ belong together: element numbers restart at 1 for each type,
  // so a number alone does not identify an element.
  EXPECT_EQ(std::vector<int>(lst, lst + nbr), (std::vector<int>{1, 2, 1, 1, 1}));
  EXPECT_EQ(std::vector<int>(typ, typ + nbr), (std::vector<int>{8, 8, 9, 10, 11}));
  free(lst), free(typ);
  // Degree 2 walks the codes 15, 17, 18, 16: P2 tetrahedra before Q2 hexahedra.
  std::vector<int> p2row(27);
  // The 27 nodes wrap round the eight cube corners (i = 8 is vertex 1 again), which puts nodes on
  // both sides of z = 0.5.
  for (int i = 0; i < 27; i++) p2row[i] = 1 + i % 8;
  std::vector<int> tetRow = {1, 2, 3, 5, 1, 2, 3, 5, 1, 2};
  // Type 16 is added before 15, so the expected order 15, 16 cannot come from the order of
  // insertion. The degree 1 elements are still in the mesh and must not be listed.
  m.elements(16, {p2row});
  m.elements(15, {tetRow});
  ASSERT_EQ(zub_GetVolumeMeshCutEntities(m.obj, plane, 2, &nbr, &lst, &typ, &m.status), 0);
  EXPECT_EQ(std::vector<int>(typ, typ + nbr), (std::vector<int>{15, 16}));
  free(lst), free(typ);
  nbr = 77;
  // From here lst points at a local variable and must not be freed.
  lst = &nbr;
  EXPECT_EQ(zub_GetVolumeMeshCutEntities(m.obj, plane, 5, &nbr, &lst, &typ, &m.status), 0);
  EXPECT_EQ(nbr, 77) << "degree 5: nothing touched";
  ZubInt_Status st{};
  EXPECT_EQ(zub_GetVolumeMeshCutEntities(m.obj, plane, 1, &nbr, &lst, nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (lstCutTyp)    parameter on input\n");
}

// Result of one capping call. Class k is read as counts[k] rows of k + 3 point numbers, laid end
// to end in lists[k]; the numbers index crd from 0.
struct Capping {
  int rc = -1, points = 0, counts[4] = {0, 0, 0, 0};
  std::vector<int> lists[4];
  std::vector<std::vector<double>> crd;
  std::string out;
};

// Calls the capping and copies its C arrays, which are then freed here. The call fills its results
// through arrays of addresses, one per class, hence countAddr and listAddr. Printed text is kept
// in out.
Capping cap(CutMesh &m, std::vector<double> plane, int typ) {
  Capping c;
  double *crd = nullptr;
  int *lists[4] = {nullptr, nullptr, nullptr, nullptr};
  int *countAddr[4] = {&c.counts[0], &c.counts[1], &c.counts[2], &c.counts[3]};
  int **listAddr[4] = {&lists[0], &lists[1], &lists[2], &lists[3]};
  c.out = cutCaptured([&] { c.rc = zub_CappingByTyp(m.obj, plane.data(), typ, &c.points, &crd, countAddr, listAddr, &m.status); });
  for (int k = 0; k < 4; k++) {
    // Two rows of class 1, for example, take 2 * 4 = 8 numbers.
    if (lists[k]) c.lists[k].assign(lists[k], lists[k] + c.counts[k] * (k + 3));
    free(lists[k]);
  }
  for (int p = 0; crd && p < c.points; p++) c.crd.push_back({crd[3 * p], crd[3 * p + 1], crd[3 * p + 2]});
  free(crd);
  return c;
}

// Signed area of polygon p (point numbers) projected on z, by the shoelace formula.
double areaZ(const Capping &c, const int *p, int n) {
  double s = 0;
  for (int i = 0; i < n; i++) {
    // The modulo closes the polygon. For (0,0) (.5,0) (0,.5) the terms are 0, 0.25 and 0, giving
    // 0.125; the opposite winding gives -0.125, so callers take the absolute value.
    const auto &a = c.crd[p[i]], &b = c.crd[p[(i + 1) % n]];
    s += a[0] * b[1] - b[0] * a[1];
  }
  return 0.5 * s;
}

TEST(CutOlderCapping, TetrahedraGiveTrianglesAndQuadrilateralsOnThePlane) {
  struct Case {
    std::vector<std::vector<double>> pts;
    int k;
    double area;  // |area| of the section projected on z, by hand
  } cases[] = {
      // One vertex above z = 0.5: the triangle (0,0) (.5,0) (0,.5) at half height.
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0, 0.125},
      // Two above: crossings (0,0), (.5,0), (1,.5), (.5,.5), a parallelogram of area 1/4.
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}}, 1, 0.25},
  };
  for (const auto &c : cases) {
    CutMesh m;
    m.vertices(c.pts);
    m.elements(8, {{1, 2, 3, 4}});
    Capping r = cap(m, {0, 0, 1, -0.5}, 8);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.counts[c.k], 1);
    // One point per crossed edge: a point stored twice would raise this count.
    EXPECT_EQ(r.points, c.k + 3);
    for (const auto &p : r.crd) EXPECT_DOUBLE_EQ(p[2], 0.5);
    EXPECT_NEAR(std::fabs(areaZ(r, r.lists[c.k].data(), c.k + 3)), c.area, 1e-12);
    // rfind with position 0 tests for a prefix only, so further output may follow.
    EXPECT_EQ(r.out.rfind("Need to check malloc lstCapElt \n", 0), 0u);
  }
}

TEST(CutOlderCapping, ClassesOfEightCornerKinds) {
  struct Case {
    const char *what;
    int typ;
    std::vector<int> row;
    std::vector<double> plane;
    int k;
  } cases[] = {
      {"hexahedron between parallel faces", 11, {1, 2, 4, 3, 5, 6, 8, 7}, {0, 0, 1, -0.5}, 3},
      {"hexahedron with one corner above", 11, {1, 2, 4, 3, 5, 6, 8, 7}, {1, 1, 1, -2.5}, 0},
      {"pyramid with its apex alone above", 9, {1, 2, 4, 3, 5}, {0, 0, 1, -0.5}, 3},
      // Prism rows (0,0,0) (1,0,0) (0,1,0) over (0,0,1) (1,0,1) (0,1,1).
      {"prism with vertex 2 alone above", 10, {1, 2, 3, 5, 6, 7}, {0, 1, -1, -0.5}, 0},
      {"prism with vertex 0 alone above", 10, {1, 2, 3, 5, 6, 7}, {-1, -1, -1, 0.5}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CutMesh m;
    m.cubeVertices();
    m.elements(c.typ, {c.row});
    Capping r = cap(m, c.plane, c.typ);
    EXPECT_EQ(r.rc, 0);
    for (int k = 0; k < 4; k++) EXPECT_EQ(r.counts[k], k == c.k ? 1 : 0);
    EXPECT_EQ(r.points, c.k + 3);
    for (const auto &p : r.crd) {
      const double f = c.plane[0] * p[0] + c.plane[1] * p[1] + c.plane[2] * p[2] + c.plane[3];
      EXPECT_NEAR(f, 0, 1e-6) << "every point on the plane";
    }
  }
  // The hexahedron cut at mid-height goes round its four vertical edges.
  CutMesh m;
  m.cubeAsHexahedron();
  Capping r = cap(m, {0, 0, 1, -0.5}, 11);
  // Only the first four numbers of the row are measured. This also checks their order: a crossed
  // order such as (0,0) (1,0) (0,1) (1,1) would give area 0.
  EXPECT_NEAR(std::fabs(areaZ(r, r.lists[3].data(), 4)), 1.0, 1e-12);
}

TEST(CutOlderCapping, RefusalsAndOtherDegrees) {
  CutMesh m;
  m.cubeAsSixTetrahedra();
  std::vector<int> row(10, 1);
  m.elements(15, {row});
  // A degree 2 type returns 0 and only prints a message, while the unknown type 5 below returns 2
  // and reports through the status.
  Capping r = cap(m, {0, 0, 1, -0.5}, 15);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.out, "capping only done for degree 1 elements\n");
  r = cap(m, {0, 0, 1, -0.5}, 5);
  EXPECT_EQ(r.rc, 2);
  EXPECT_STREQ(m.status.msg, "error with input Typ for capping\n");
  // z = 5 lies above the cube: with nothing cut, not even the allocation message is printed.
  r = cap(m, {0, 0, 1, -5}, 8);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.points, 0);
  EXPECT_EQ(r.out, "");
  double plane[4] = {0, 0, 1, -0.5};
  int n = 0;
  int *counts[4] = {&n, &n, &n, &n};
  ZubInt_Status st{};
  // Both the coordinates and the lists are null, and the message names the coordinates, so that
  // check comes first.
  EXPECT_EQ(zub_CappingByTyp(m.obj, plane, 8, &n, nullptr, counts, nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (CrdInt)       parameter on input\n");
}

}  // namespace
