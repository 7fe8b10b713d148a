// Boundary surface of the volume elements of one degree by face toggling. Expected faces come
// from the geometry of the unit cube (each boundary face lies on a cube side, points outwards,
// and the sides add up to area 6), links from the element node lists worked out by hand.
#include "tests/meshlib/surf_fixture.h"

#include <cmath>
#include <random>
#include <set>
#include <tuple>

namespace {

// Outputs of one extraction.
struct Boundary {
  int nbrTri[4] = {-1, -1, -1, -1}, nbrQua[4] = {-1, -1, -1, -1};
  int *triNod[4] = {}, *triPar[4] = {}, *quaNod[4] = {}, *quaPar[4] = {};
  int triSiz = -7, quaSiz = -7;
  int rc = -1;
  std::string out;
  ~Boundary() {
    for (int t = 0; t < 4; t++) free(triNod[t]), free(triPar[t]), free(quaNod[t]), free(quaPar[t]);
  }
  void run(SurfMesh &m, std::array<int, 4> typ, LinkRows *tri = nullptr, LinkRows *qua = nullptr) {
    out = stdoutOf([&] {
      rc = zub_GetSurfaceMeshFromVolumeMeshAllTyp(m.obj, typ.data(), nbrTri, triNod, triPar, tri ? tri->data() : nullptr,
                                                  &triSiz, nbrQua, quaNod, quaPar, qua ? qua->data() : nullptr,
                                                  &quaSiz, &m.status);
    });
  }
};

std::array<double, 3> sub(const double *a, const double *b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
std::array<double, 3> cross(std::array<double, 3> a, std::array<double, 3> b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Checks that each face of a list lies on a side of the unit cube and faces outwards; returns
// the total area.
double cubeSideArea(SurfMesh &m, const int *nod, int count, int siz, int corners) {
  double area = 0;
  std::set<std::vector<int>> seen;
  for (int f = 0; f < count; f++) {
    const int *v = nod + f * siz;
    EXPECT_TRUE(seen.insert(sortedCorners(v, corners)).second) << "face " << f << " twice";
    // Vector area of the polygon (fan from corner 0).
    std::array<double, 3> n{0, 0, 0}, c{0, 0, 0};
    for (int k = 1; k + 1 < corners; k++) {
      auto x = cross(sub(m.crd(v[k]), m.crd(v[0])), sub(m.crd(v[k + 1]), m.crd(v[0])));
      for (int i = 0; i < 3; i++) n[i] += 0.5 * x[i];
    }
    for (int k = 0; k < corners; k++)
      for (int i = 0; i < 3; i++) c[i] += m.crd(v[k])[i] / corners;
    int side = -1;
    for (int i = 0; i < 3; i++)
      if (std::fabs(n[i]) > 0) side = i;
    if (side < 0) {
      ADD_FAILURE() << "face " << f << " has no area";
      continue;
    }
    // On the side x_side = 0 or 1, normal along that axis, pointing away from the centre.
    EXPECT_TRUE(c[side] == 0.0 || c[side] == 1.0) << "face " << f;
    EXPECT_GT(n[side] * (c[side] - 0.5), 0) << "face " << f << " points inwards";
    area += std::fabs(n[side]);
  }
  return area;
}

TEST(BoundarySurface, CubeOfSixTetrahedraGivesTwelveOutwardTriangles) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  Boundary b;
  b.run(m, {8, 9, 10, 11});
  ASSERT_EQ(b.rc, 0);
  EXPECT_EQ(b.nbrTri[0], 12);
  for (int t = 1; t < 4; t++) EXPECT_EQ(b.nbrTri[t], 0);
  for (int t = 0; t < 4; t++) EXPECT_EQ(b.nbrQua[t], 0);
  EXPECT_EQ(b.triSiz, 3);
  EXPECT_EQ(b.quaSiz, -7);
  EXPECT_DOUBLE_EQ(cubeSideArea(m, b.triNod[0], 12, 3, 3), 6.0);
  // Each parent's face is its tetrahedron without the vertex of the same local number.
  for (int f = 0; f < 12; f++) {
    const int *p = b.triPar[0] + 3 * f;
    ASSERT_EQ(p[0], 8);
    std::vector<int> tet = cubeTetrahedra()[size_t(p[1] - 1)];
    tet.erase(tet.begin() + p[2]);
    std::sort(tet.begin(), tet.end());
    EXPECT_EQ(sortedCorners(b.triNod[0] + 3 * f, 3), tet);
  }
  EXPECT_EQ(b.out, "  Creation of 12 new surface triangles from the volume mesh\n");
}

TEST(BoundarySurface, NewFacesComeInTheFaceTableBucketOrder) {
  // 8 vertices: a table of 32 buckets; a key's bucket is (4 a + b + c) mod 32 of its sorted
  // corners. Inside a bucket the face inserted last (the later element) comes first.
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  Boundary b;
  b.run(m, {8, 9, 10, 11});
  ASSERT_EQ(b.nbrTri[0], 12);
  int lastBucket = -1, lastOrder = 0;
  for (int f = 0; f < 12; f++) {
    std::vector<int> k = sortedCorners(b.triNod[0] + 3 * f, 3);
    const int bucket = (4 * k[0] + k[1] + k[2]) & 31;
    const int order = b.triPar[0][3 * f + 1] * 4 + b.triPar[0][3 * f + 2];
    ASSERT_GE(bucket, lastBucket) << "face " << f;
    if (bucket == lastBucket) {
      EXPECT_LT(order, lastOrder) << "face " << f;
    }
    lastBucket = bucket, lastOrder = order;
  }
}

TEST(BoundarySurface, ShuffledGridEqualsCountedFacesInBucketOrder) {
  // A grid of 24^3 cubes of six tetrahedra in shuffled order: about half the inner faces are
  // open at once midway, more than the face table holds at first, so it grows and refills the
  // entries that cancelled. Reference by brute force: every face of every element listed and
  // sorted, those met once kept, ordered by their bucket (4 a + b + c of the sorted corners,
  // modulo the table size: the largest power of two not above 6 times the vertex count) and,
  // inside a bucket, the later element's face first.
  const int n = 24, m1 = n + 1;
  std::vector<std::array<double, 3>> pts;
  for (int k = 0; k < m1; k++)
    for (int j = 0; j < m1; j++)
      for (int i = 0; i < m1; i++) pts.push_back({double(i) / n, double(j) / n, double(k) / n});
  const int off[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const Rows cube = cubeTetrahedra();
  Rows tets;
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++)
        for (const auto &t : cube) {
          std::vector<int> row;
          for (int c : t) row.push_back(1 + i + off[c][0] + m1 * (j + off[c][1] + m1 * (k + off[c][2])));
          tets.push_back(row);
        }
  std::mt19937 random(28);
  for (size_t i = tets.size() - 1; i > 0; i--) std::swap(tets[i], tets[random() % (i + 1)]);
  SurfMesh m;
  m.vertices(pts);
  m.elements(8, tets);

  struct Face {
    std::array<int, 3> corners;
    int e, f;
  };
  std::vector<Face> met;
  for (int e = 1; e <= int(tets.size()); e++)
    for (int f = 0; f < 4; f++) {
      std::vector<int> face = tets[size_t(e - 1)];
      face.erase(face.begin() + f);  // local face f leaves out local vertex f
      std::sort(face.begin(), face.end());
      met.push_back({{face[0], face[1], face[2]}, e, f});
    }
  std::sort(met.begin(), met.end(), [](const Face &a, const Face &b) { return a.corners < b.corners; });
  int size = 1;
  while (size * 2 <= 6 * int(pts.size())) size *= 2;
  struct Expected {
    int bucket, order, e, f;
    std::vector<int> corners;
  };
  std::vector<Expected> expected;
  for (size_t i = 0; i < met.size(); i++) {
    const bool single = (i == 0 || met[i - 1].corners != met[i].corners) &&
                        (i + 1 == met.size() || met[i + 1].corners != met[i].corners);
    if (!single) continue;
    const std::array<int, 3> &k = met[i].corners;
    const int e = met[i].e, f = met[i].f;
    expected.push_back({(4 * k[0] + k[1] + k[2]) & (size - 1), -(4 * e + f), e, f, {k[0], k[1], k[2]}});
  }
  std::sort(expected.begin(), expected.end(),
            [](const Expected &a, const Expected &b) {
              return std::tie(a.bucket, a.order) < std::tie(b.bucket, b.order);
            });
  ASSERT_EQ(expected.size(), size_t(12 * n * n));

  Boundary b;
  b.run(m, {8, 9, 10, 11});
  ASSERT_EQ(b.rc, 0);
  ASSERT_EQ(b.nbrTri[0], int(expected.size()));
  ASSERT_EQ(b.triSiz, 3);
  for (size_t i = 0; i < expected.size(); i++) {
    const int *p = b.triPar[0] + 3 * i;
    ASSERT_EQ(sortedCorners(b.triNod[0] + 3 * i, 3), expected[i].corners) << "face " << i;
    ASSERT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{8, expected[i].e, expected[i].f}))
        << "face " << i;
  }
  EXPECT_NEAR(cubeSideArea(m, b.triNod[0], b.nbrTri[0], 3, 3), 6.0, 1e-12);
}

TEST(BoundarySurface, OneHexahedronGivesSixOutwardQuadrilaterals) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(11, {{1, 2, 3, 4, 5, 6, 7, 8}});
  Boundary b;
  b.run(m, {8, 9, 10, 11});
  ASSERT_EQ(b.rc, 0);
  EXPECT_EQ(b.nbrQua[3], 6);
  EXPECT_EQ(b.quaSiz, 4);
  EXPECT_EQ(b.triSiz, -7);
  for (int t = 0; t < 4; t++) {
    EXPECT_EQ(b.triNod[t], nullptr);
    EXPECT_EQ(b.triPar[t], nullptr);
  }
  EXPECT_EQ(b.quaPar[0], nullptr);
  EXPECT_DOUBLE_EQ(cubeSideArea(m, b.quaNod[3], 6, 4, 4), 6.0);
  EXPECT_EQ(b.out, "  Creation of 6 new surface quadrilaterals from the volume mesh\n");
}

TEST(BoundarySurface, DegreeTwoHexahedronAtTheLastTypeIndex) {
  // 27 nodes; only the corner numbers matter for the boundary, the rest are carried.
  SurfMesh m;
  std::vector<std::array<double, 3>> pts(27, std::array<double, 3>{0, 0, 0});
  m.vertices(pts);
  std::vector<int> hex(27);
  for (int i = 0; i < 27; i++) hex[size_t(i)] = i + 1;
  m.elements(16, {hex});
  Boundary b;
  b.run(m, {15, 17, 18, 16});
  EXPECT_EQ(b.nbrQua[3], 6);
  EXPECT_EQ(b.quaSiz, 9);
  EXPECT_EQ(b.triSiz, -7);
  // Face 0 of the hexahedron is its corners 0 3 2 1 and their 5 high-order nodes.
  std::set<int> used;
  for (int f = 0; f < 6; f++)
    for (int k = 0; k < 9; k++) used.insert(b.quaNod[3][9 * f + k]);
  EXPECT_EQ(used.size(), 26u);  // every node but the centre lies on the boundary
  EXPECT_EQ(used.count(27), 0u);
}

TEST(BoundarySurface, TwoTetrahedraSharingAFace) {
  SurfMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}});
  m.elements(8, {{1, 2, 3, 4}, {2, 3, 4, 5}});
  Boundary b;
  b.run(m, {8, 9, 10, 11});
  EXPECT_EQ(b.nbrTri[0], 6);
  for (int f = 0; f < 6; f++) EXPECT_NE(sortedCorners(b.triNod[0] + 3 * f, 3), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(b.out, "  Creation of 6 new surface triangles from the volume mesh\n");
}

TEST(BoundarySurface, FaceParityDecidesWhatIsBoundary) {
  // Three tetrahedra on the face 1 2 3: met three times, it is a boundary face (owned by the
  // third); the same type code twice makes every face even.
  SurfMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 1, 1}});
  m.elements(8, {{1, 2, 3, 4}, {1, 3, 2, 5}, {1, 2, 3, 6}});
  Boundary b;
  b.run(m, {8, 9, 10, 11});
  ASSERT_EQ(b.nbrTri[0], 10);
  int owner = 0;
  for (int f = 0; f < 10; f++)
    if (sortedCorners(b.triNod[0] + 3 * f, 3) == std::vector<int>{1, 2, 3}) owner = b.triPar[0][3 * f + 1];
  EXPECT_EQ(owner, 3);
  Boundary twice;
  twice.run(m, {8, 8, 10, 11});
  EXPECT_EQ(twice.nbrTri[0] + twice.nbrTri[1], 0);
  EXPECT_EQ(twice.out, "");
}

TEST(BoundarySurface, ExistingSurfaceElementsGetTheirRows) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  // 1: bottom triangle of tetrahedron 1 (its face 3 = 2 1 3) given as 3 2 1.
  // 2: bottom triangle of tetrahedron 2 (face 3 = 3 1 4) given as 1 3 4.
  // 3: inner triangle 1 3 7, shared by tetrahedra 1 and 2: the first one, face 1 = 7 3 1.
  // 4: no face of any element.
  m.elements(5, {{3, 2, 1}, {1, 3, 4}, {1, 3, 7}, {1, 2, 8}});
  LinkRows tri(4);
  Boundary b;
  b.run(m, {8, 9, 10, 11}, &tri);
  EXPECT_EQ(b.nbrTri[0], 10);
  EXPECT_EQ(tri[1], (std::array<int, 6>{8, 1, 3, 1, 2, 0}));
  EXPECT_EQ(tri[2], (std::array<int, 6>{8, 2, 3, 1, 0, 2}));
  EXPECT_EQ(tri[3], (std::array<int, 6>{8, 1, 1, 2, 1, 0}));
  EXPECT_EQ(tri[4], (std::array<int, 6>{}));
  EXPECT_EQ(tri[0], (std::array<int, 6>{}));
  EXPECT_EQ(b.out,
            "%% Warning: 1 surface elements belong to more than 1 volume element\n"
            "  Creation of 10 new surface triangles from the volume mesh\n");
}

TEST(BoundarySurface, QuadrilateralRowsRecordOrientationAndRotation) {
  // Face 0 of the hexahedron is 1 4 3 2. Each case: the surface quadrilateral and its row.
  const struct {
    std::vector<int> qua;
    std::array<int, 6> row;
  } cases[] = {
      {{1, 4, 3, 2}, {11, 1, 0, 0, 1, 0}},  // the face itself
      {{3, 2, 1, 4}, {11, 1, 0, 0, 1, 2}},  // same sense, starting at face corner 2
      {{3, 4, 1, 2}, {11, 1, 0, 1, 0, 2}},  // opposite sense, starting at face corner 2
      {{2, 3, 4, 1}, {11, 1, 0, 1, 0, 3}},  // opposite sense, starting at face corner 3
  };
  for (const auto &c : cases) {
    SurfMesh m;
    m.vertices(cubeVertices());
    m.elements(11, {{1, 2, 3, 4, 5, 6, 7, 8}});
    m.elements(7, {c.qua});
    LinkRows qua(1);
    Boundary b;
    b.run(m, {8, 9, 10, 11}, nullptr, &qua);
    EXPECT_EQ(b.nbrQua[3], 5);
    EXPECT_EQ(qua[1], c.row) << c.qua[0] << c.qua[1] << c.qua[2] << c.qua[3];
  }
}

TEST(BoundarySurface, InvalidElementsCreateNothingButStillCancel) {
  SurfMesh m;
  m.vertices(cubeVertices());
  // The second tetrahedron names vertex 9 of 8: its faces are not created, the shared face
  // 2 4 5 still cancels.
  m.elements(8, {{1, 2, 4, 5}, {2, 4, 5, 9}});
  Boundary b;
  b.run(m, {8, 9, 10, 11});
  ASSERT_EQ(b.nbrTri[0], 3);
  for (int f = 0; f < 3; f++) EXPECT_EQ(b.triPar[0][3 * f + 1], 1);
}

TEST(BoundarySurface, NothingToDo) {
  SurfMesh empty;  // no vertex
  Boundary b;
  b.run(empty, {8, 9, 10, 11});
  EXPECT_EQ(b.rc, 0);
  EXPECT_EQ(b.nbrTri[0], 0);
  EXPECT_EQ(b.nbrQua[3], 0);
  EXPECT_EQ(b.out, "");
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  Boundary high;
  high.run(m, {37, 8, 8, 8});  // degree 5
  EXPECT_EQ(high.rc, 0);
  EXPECT_EQ(high.nbrTri[0], 0);
  EXPECT_EQ(high.triPar[0], nullptr);
  EXPECT_EQ(high.triSiz, -7);
  EXPECT_EQ(high.out, "");
}

TEST(BoundarySurface, NullArguments) {
  Boundary b;
  int typ[4] = {8, 9, 10, 11};
  ZubInt_Status status{};
  EXPECT_EQ(zub_GetSurfaceMeshFromVolumeMeshAllTyp(nullptr, typ, b.nbrTri, b.triNod, b.triPar, nullptr, &b.triSiz,
                                                   b.nbrQua, b.quaNod, b.quaPar, nullptr, &b.quaSiz, &status),
            2);
  EXPECT_STREQ(status.msg, "NULL (ZubObject) parameter on input\n");
  EXPECT_EQ(b.nbrTri[2], 0);
  SurfMesh m;
  m.vertices(cubeVertices());
  EXPECT_EQ(zub_GetSurfaceMeshFromVolumeMeshAllTyp(m.obj, typ, b.nbrTri, b.triNod, b.triPar, nullptr, &b.triSiz,
                                                   b.nbrQua, b.quaNod, b.quaPar, nullptr, &b.quaSiz, nullptr),
            2);
}

}  // namespace
