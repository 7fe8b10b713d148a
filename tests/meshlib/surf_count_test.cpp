// Boundary surface by occurrence count: a face is boundary only when met exactly once.
#include "tests/meshlib/surf_fixture.h"

namespace {

using Row = std::array<int, 6>;

// Outputs of one call, released with free. Counts start at -1 and sizes at -7, so a 0 found later
// was written by the library, and a size still at -7 shows that the call left it alone. The null
// pointers let the destructor run over slots that were not filled.
struct Counted {
  int nbrTri[4] = {-1, -1, -1, -1}, nbrQua[4] = {-1, -1, -1, -1};
  int *triNod[4] = {}, *triPar[4] = {}, *quaNod[4] = {}, *quaPar[4] = {};
  int triSiz = -7, quaSiz = -7, rc = -1;
  std::string out;
  ~Counted() {
    for (int t = 0; t < 4; t++) free(triNod[t]), free(triPar[t]), free(quaNod[t]), free(quaPar[t]);
  }
};

enum Form { kAll, kOne, kDeg };

// Runs one form: kAll with the four type codes of typ's degree (typ first), kOne on typ, kDeg
// on typ's degree.
void run(Form form, SurfMesh &m, int typ, int deg, Counted &c, LinkRows *tri = nullptr, LinkRows *qua = nullptr) {
  int(*t2v)[6] = tri ? tri->data() : nullptr;
  int(*q2v)[6] = qua ? qua->data() : nullptr;
  c.out = stdoutOf([&] {
    if (form == kAll) {
      // deg alone picks the row and typ is not read; row 0 is a filler so that degree 1 is row 1.
      // A type's position in its row is the slot its results land in: for degree 2, type 16 comes
      // last, so its faces are read from nbrQua[3] and quaPar[3].
      const int types[5][4] = {{0}, {8, 9, 10, 11}, {15, 17, 18, 16}, {22, 24, 25, 23}, {29, 31, 32, 30}};
      c.rc = zub_GetSurfaceMeshFromVolumeMeshAllTypNonConformal(m.obj, types[deg], c.nbrTri, c.triNod, c.triPar, t2v,
                                                               &c.triSiz, c.nbrQua, c.quaNod, c.quaPar, q2v,
                                                               &c.quaSiz, &m.status);
    } else if (form == kOne) {
      c.rc = zub_GetSurfaceMeshFromVolumeMeshByTypNonConformal(m.obj, typ, c.nbrTri, c.triNod, c.triPar, t2v,
                                                              &c.triSiz, c.nbrQua, c.quaNod, c.quaPar, q2v,
                                                              &c.quaSiz, &m.status);
    } else {
      // This form takes the degree instead of a type code, so callers may pass 0 for typ; its
      // results are read from slot 0.
      c.rc = zub_GetSurfaceMeshFromVolumeMesh(m.obj, deg, c.nbrTri, c.triNod, c.triPar, t2v, &c.triSiz, c.nbrQua,
                                              c.quaNod, c.quaPar, q2v, &c.quaSiz, &m.status);
    }
  });
}

TEST(BoundaryByCount, EveryFormFindsTheCubeBoundaryInElementOrder) {
  for (Form form : {kAll, kOne, kDeg}) {
    SCOPED_TRACE(form);
    SurfMesh m;
    m.vertices(cubeVertices());
    m.elements(8, cubeTetrahedra());
    Counted c;
    run(form, m, 8, 1, c);
    ASSERT_EQ(c.rc, 0);
    // The six tetrahedra have 24 faces, and the six faces through the diagonal 1-7 are met twice,
    // which leaves 24 - 12 = 12. Asserted because the loop below reads twelve parent records.
    ASSERT_EQ(c.nbrTri[0], 12);
    EXPECT_EQ(c.triSiz, 3);
    EXPECT_EQ(c.quaSiz, 0);
    EXPECT_EQ(c.quaNod[0], nullptr);
    for (int f = 1; f < 12; f++) {
      // A parent record is type, element, local face, stored from index 0 without an empty first
      // row. Strict order by element, then face, also rules out a face listed twice.
      const int *a = c.triPar[0] + 3 * (f - 1), *b = c.triPar[0] + 3 * f;
      EXPECT_TRUE(a[1] < b[1] || (a[1] == b[1] && a[2] < b[2])) << f;
    }
    EXPECT_EQ(c.out, std::string("  Creation of 12 new surface triangles from the volume mesh\n") +
                         (form == kDeg ? "\n" : ""));
  }
}

TEST(BoundaryByCount, FaceMetThreeTimesIsNotBoundaryButKeepsItsRow) {
  // Tetrahedra 1, 2, 3 all have the face 1 2 3; the surface triangle on it names the last.
  for (Form form : {kAll, kOne, kDeg}) {
    SCOPED_TRACE(form);
    SurfMesh m;
    m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 1, 1}});
    m.elements(8, {{1, 2, 3, 4}, {1, 3, 2, 5}, {1, 2, 3, 6}});
    m.elements(5, {{2, 1, 3}});
    LinkRows tri(1);
    Counted c;
    run(form, m, 8, 1, c, &tri);
    // Twelve face meetings less the three of 1 2 3 leave 9. Cancelling faces in pairs would let
    // the third meeting stand and give 10.
    EXPECT_EQ(c.nbrTri[0], 9);
    // Tetrahedron 3 = 1 2 3 6: face 3 (opposite 6) = 2 1 3, the surface triangle itself.
    EXPECT_EQ(tri[1], form == kDeg ? (Row{8, 3, 3, 0, 0, 0}) : (Row{8, 3, 3, 0, 1, 2}));
  }
}

TEST(BoundaryByCount, InvalidNodesDoNotStopFaces) {
  SurfMesh m;
  m.vertices(cubeVertices());
  // Node 9 lies past the eight vertices. Three of the four faces name it, and they must be counted
  // like the one that does not.
  m.elements(8, {{1, 2, 4, 9}});
  Counted c;
  run(kOne, m, 8, 1, c);
  EXPECT_EQ(c.nbrTri[0], 4);
}

TEST(BoundaryByCount, DegreeTwoHexahedraOnly) {
  SurfMesh m;
  // The vertices all coincide: faces are expected to be matched by node number, so the positions
  // play no part.
  m.vertices(std::vector<std::array<double, 3>>(27, std::array<double, 3>{0, 0, 0}));
  std::vector<int> hex(27);
  for (int i = 0; i < 27; i++) hex[size_t(i)] = i + 1;
  m.elements(16, {hex});
  Counted c;
  run(kDeg, m, 0, 2, c);
  EXPECT_EQ(c.nbrQua[0], 6);
  EXPECT_EQ(c.quaSiz, 9);
  EXPECT_EQ(c.triSiz, 0);
  EXPECT_EQ(c.triNod[0], nullptr);
  EXPECT_EQ(c.out, "  Creation of 6 new surface quadrilaterals from the volume mesh\n\n");
  Counted all;
  run(kAll, m, 0, 2, all);
  EXPECT_EQ(all.nbrQua[3], 6);
  EXPECT_EQ(all.quaPar[3][0], 16);
}

TEST(BoundaryByCount, NothingToDo) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  Counted one;
  run(kOne, m, 11, 1, one);  // no hexahedron
  EXPECT_EQ(one.rc, 0);
  EXPECT_EQ(one.nbrTri[0], 0);
  // With no element of the type, the count is set to 0 but the size is not written; the all-types
  // form below sets its sizes to 0 on an empty mesh.
  EXPECT_EQ(one.triSiz, -7);
  EXPECT_EQ(one.out, "");
  SurfMesh bare;
  bare.vertices(cubeVertices());
  Counted all;
  all.triNod[2] = nullptr;
  run(kAll, bare, 8, 1, all);
  EXPECT_EQ(all.rc, 0);
  EXPECT_EQ(all.triSiz, 0);
  EXPECT_EQ(all.quaSiz, 0);
  EXPECT_EQ(all.nbrQua[3], 0);
  Counted nul;
  ZubInt_Status status{};
  EXPECT_EQ(zub_GetSurfaceMeshFromVolumeMesh(nullptr, 1, nul.nbrTri, nul.triNod, nul.triPar, nullptr, &nul.triSiz,
                                             nul.nbrQua, nul.quaNod, nul.quaPar, nullptr, &nul.quaSiz, &status),
            2);
  EXPECT_STREQ(status.msg, "NULL (ZubObject) parameter on input\n");
  // The count is reset from -1 even though the call fails.
  EXPECT_EQ(nul.nbrTri[0], 0);
}

}  // namespace
