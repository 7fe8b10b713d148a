// Boundary faces per reference region and surface-to-volume links, and the missing faces that
// the surface reconstruction gathers from them. Fixtures: the unit cube as six tetrahedra
// (vertex 1 at the origin, 7 opposite) and as one hexahedron; rows worked out by hand.
#include "tests/meshlib/surf_fixture.h"

#include <map>
#include <set>

namespace {

using Row = std::array<int, 6>;

// Outputs of one per-reference search.
struct ByRef {
  int nbrRef = -1, nbrInvalid = -1, triSiz = -7, quaSiz = -7, rc = -1;
  int *refs = nullptr, *nbrTri = nullptr, *nbrQua = nullptr;
  int **triNod = nullptr, **triPar = nullptr, **quaNod = nullptr, **quaPar = nullptr;
  std::string out;
  ~ByRef() {
    for (int r = 0; r < nbrRef && nbrTri; r++) free(triNod[r]), free(triPar[r]), free(quaNod[r]), free(quaPar[r]);
    free(triNod), free(triPar), free(quaNod), free(quaPar), free(nbrTri), free(nbrQua), free(refs);
  }
  void run(SurfMesh &m, int typ, LinkRows *tri = nullptr, LinkRows *qua = nullptr) {
    out = stdoutOf([&] {
      rc = zub_GetSurfaceMeshFromVolumeMeshByTypAndRef(m.obj, typ, &nbrRef, &nbrInvalid, &refs, &nbrTri, &triNod,
                                                       &triPar, tri ? tri->data() : nullptr, &triSiz, &nbrQua,
                                                       &quaNod, &quaPar, qua ? qua->data() : nullptr, &quaSiz,
                                                       &m.status);
    });
  }
  // Sorted corners of the new triangles of reference r, with their parent element.
  std::map<std::vector<int>, int> triangles(int r) const {
    std::map<std::vector<int>, int> faces;
    for (int i = 0; i < nbrTri[r]; i++) faces[sortedCorners(triNod[r] + triSiz * i, 3)] = triPar[r][3 * i + 1];
    return faces;
  }
};

// The twelve boundary triangles of the six-tetrahedra cube, as surface triangles.
Rows cubeBoundaryTriangles() {
  Rows out;
  const Rows tets = cubeTetrahedra();
  std::map<std::vector<int>, int> count;
  for (const auto &t : tets)
    for (int skip = 0; skip < 4; skip++) {
      std::vector<int> f;
      for (int k = 0; k < 4; k++)
        if (k != skip) f.push_back(t[size_t(k)]);
      std::sort(f.begin(), f.end());
      count[f]++;
    }
  for (const auto &c : count)
    if (c.second == 1) out.push_back(c.first);
  return out;
}

TEST(SurfaceByReference, TwoRegionsSharingAnInterfaceTheSurfaceLacks) {
  // Tetrahedra 1-3 carry reference 4, 4-6 reference 9: interfaces 1 7 8 (tetrahedra 3 | 4)
  // and 1 2 7 (tetrahedra 1 | 6) are boundary faces of both regions.
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra(), {4, 4, 4, 9, 9, 9});
  ByRef s;
  s.run(m, 8);
  ASSERT_EQ(s.rc, 0);
  ASSERT_EQ(s.nbrRef, 2);
  EXPECT_EQ(s.refs[0], 4);
  EXPECT_EQ(s.refs[1], 9);
  EXPECT_EQ(s.nbrInvalid, 0);
  EXPECT_EQ(s.nbrTri[0], 8);
  EXPECT_EQ(s.nbrTri[1], 8);
  EXPECT_EQ(s.nbrQua[0], 0);
  EXPECT_EQ(s.quaNod[0], nullptr);
  EXPECT_EQ(s.triSiz, 3);
  EXPECT_EQ(s.quaSiz, 0);
  auto low = s.triangles(0), high = s.triangles(1);
  EXPECT_EQ(low.at({1, 7, 8}), 3);
  EXPECT_EQ(high.at({1, 7, 8}), 4);
  EXPECT_EQ(low.at({1, 2, 7}), 1);
  EXPECT_EQ(high.at({1, 2, 7}), 6);
  // Faces in element order, then local face order; parents name the type.
  for (int r = 0; r < 2; r++)
    for (int i = 0; i < s.nbrTri[r]; i++) {
      EXPECT_EQ(s.triPar[r][3 * i], 8);
      if (i > 0) {
        const int *a = s.triPar[r] + 3 * (i - 1), *b = s.triPar[r] + 3 * i;
        EXPECT_TRUE(a[1] < b[1] || (a[1] == b[1] && a[2] < b[2]));
      }
    }
}

TEST(SurfaceByReference, CompleteSurfaceGivesNoFaceAndLinksEveryone) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra(), {4, 4, 4, 9, 9, 9});
  Rows srf = cubeBoundaryTriangles();
  ASSERT_EQ(srf.size(), 12u);
  srf.push_back({8, 7, 1});  // the interface of tetrahedra 3 and 4
  m.elements(5, srf);
  LinkRows tri(13);
  ByRef s;
  s.run(m, 8, &tri);
  EXPECT_EQ(s.nbrTri[0] + s.nbrTri[1], 2);  // only the other interface, once per side
  for (int j = 1; j <= 13; j++) EXPECT_EQ(tri[j][0], 8) << "surface triangle " << j;
  // Interface 8 7 1: written for both regions, the higher one last: tetrahedron 4 = 1 8 5 7,
  // its face 2 (opposite 5) = 7 1 8, i.e. surface corners 1, 2, 0.
  EXPECT_EQ(tri[13], (Row{8, 4, 2, 1, 2, 0}));
}

TEST(SurfaceByReference, SurfaceFaceInsideARegionLinksLaterOrEarlierElement) {
  // Triangle 1 3 7 lies between tetrahedra 1 (face 1 = 7 3 1) and 2 (face 2 = 7 1 3), both
  // of one region: the search links the later element, the link-only call the earlier one.
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  m.elements(5, {{1, 3, 7}});
  LinkRows search(1), links(1);
  ByRef s;
  s.run(m, 8, &search);
  EXPECT_EQ(s.nbrTri[0], 12);
  EXPECT_EQ(search[1], (Row{8, 2, 2, 2, 0, 1}));
  EXPECT_EQ(zub_SetSurface2VolumeByTypAndRef(m.obj, 8, links.data(), nullptr, &m.status), 0);
  EXPECT_EQ(links[1], (Row{8, 1, 1, 2, 1, 0}));
}

TEST(SurfaceByReference, QuadrilateralLinksFromBothCalls) {
  // Face 0 of the hexahedron is 1 4 3 2; the surface gives it backwards from corner 2.
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(11, {{1, 2, 3, 4, 5, 6, 7, 8}});
  m.elements(7, {{3, 4, 1, 2}});
  LinkRows a(1), b(1);
  ByRef s;
  s.run(m, 11, nullptr, &a);
  EXPECT_EQ(s.nbrQua[0], 5);
  EXPECT_EQ(s.quaSiz, 4);
  EXPECT_EQ(s.triSiz, 0);
  EXPECT_EQ(a[1], (Row{11, 1, 0, 1, 0, 2}));
  EXPECT_EQ(zub_SetSurface2VolumeByTypAndRef(m.obj, 11, nullptr, b.data(), &m.status), 0);
  EXPECT_EQ(b[1], a[1]);
}

TEST(SurfaceByReference, DegreeThreeHexahedronFacesCarrySixteenNodes) {
  SurfMesh m;
  m.vertices(std::vector<std::array<double, 3>>(64, std::array<double, 3>{0, 0, 0}));
  std::vector<int> hex(64);
  for (int i = 0; i < 64; i++) hex[size_t(i)] = i + 1;
  m.elements(23, {hex});
  ByRef s;
  s.run(m, 23);
  ASSERT_EQ(s.nbrRef, 1);
  EXPECT_EQ(s.nbrQua[0], 6);
  EXPECT_EQ(s.quaSiz, 16);
  EXPECT_EQ(s.triSiz, 0);
  EXPECT_EQ(std::vector<int>(s.quaNod[0], s.quaNod[0] + 4), (std::vector<int>{1, 4, 3, 2}));
}

TEST(SurfaceByReference, InvalidElementsAreCountedAndLeftOut) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, {{1, 2, 4, 5}, {2, 4, 5, 9}, {2, 3, 4, 0}}, {1, 1, 2});
  ByRef s;
  s.run(m, 8);
  EXPECT_EQ(s.nbrInvalid, 2);
  ASSERT_EQ(s.nbrRef, 2);
  EXPECT_EQ(s.nbrTri[0], 4);  // the shared face no longer cancels: the neighbour is invalid
  EXPECT_EQ(s.nbrTri[1], 0);
}

TEST(SurfaceByReference, NothingToDoAndNullArguments) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  ByRef high;
  high.run(m, 37);  // degree 5
  EXPECT_EQ(high.rc, 0);
  EXPECT_EQ(high.nbrRef, 0);
  EXPECT_EQ(high.nbrTri, nullptr);
  EXPECT_EQ(high.nbrInvalid, -1);
  ByRef none;
  none.run(m, 11);  // no hexahedron
  EXPECT_EQ(none.rc, 0);
  EXPECT_EQ(none.nbrRef, 0);
  EXPECT_EQ(none.out, "");
  ZubInt_Status status{};
  EXPECT_EQ(zub_SetSurface2VolumeByTypAndRef(nullptr, 8, nullptr, nullptr, &status), 2);
  EXPECT_STREQ(status.msg, "NULL (ZubObject) parameter on input\n");
  EXPECT_EQ(zub_SetSurface2VolumeByTypAndRef(m.obj, 8, nullptr, nullptr, nullptr), 2);
}

void searchSurfaceType(SurfMesh &m) {
  int nbrRef, nbrInvalid, triSiz, quaSiz, *refs, *nbrTri, *nbrQua, **a, **b, **c, **d;
  zub_GetSurfaceMeshFromVolumeMeshByTypAndRef(m.obj, 5, &nbrRef, &nbrInvalid, &refs, &nbrTri, &a, &b, nullptr, &triSiz,
                                              &nbrQua, &c, &d, nullptr, &quaSiz, &m.status);
}

TEST(SurfaceByReferenceDeathTest, TypeWithoutFacesEndsTheProgram) {
  // A surface type code of degree 1: its elements have no faces to list.
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(5, {{1, 2, 3}});
  EXPECT_EXIT(searchSurfaceType(m), testing::ExitedWithCode(1), "");
}

// ---- missing faces gathered for the reconstruction ----

struct Temp {
  zub_object *obj = nullptr;
  Temp() { zub_NewInterface(&obj); }
  ~Temp() { zub_FreeInterface(&obj); }
};

TEST(MissingFaces, OnlyTheFacesTheSurfaceLacksWithTheirRegionReference) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra(), {3, 3, 3, 3, 3, 3});
  Rows srf = cubeBoundaryTriangles();
  // Drop three of the twelve.
  const Rows dropped = {srf[0], srf[5], srf[11]};
  srf.erase(srf.begin() + 11), srf.erase(srf.begin() + 5), srf.erase(srf.begin());
  m.elements(5, srf, std::vector<int>(srf.size(), 77));
  LinkRows tri(9);
  Temp temp;
  const int counts[4] = {6, 0, 0, 0}, types[4] = {8, 9, 10, 11};
  int added = -1;
  std::string out = stdoutOf([&] {
    added = addSurfaceMeshFromVolumeObjects(m.obj, counts, types, tri.data(), nullptr, temp.obj, 1, &m.status);
  });
  EXPECT_EQ(added, 3);
  EXPECT_EQ(out, "  3 missing triangles faces are added \n \n");
  ASSERT_EQ(temp.obj->nbrTri, 3);
  EXPECT_EQ(temp.obj->nbrQua, 0);
  std::set<std::vector<int>> got;
  for (int j = 1; j <= 3; j++) {
    got.insert(sortedCorners(temp.obj->triIdx + 3 * j, 3));
    EXPECT_EQ(temp.obj->triRef[j], 3);
  }
  EXPECT_EQ(got, std::set<std::vector<int>>(dropped.begin(), dropped.end()));
  for (int j = 1; j <= 9; j++) EXPECT_EQ(tri[j][0], 8);  // the present ones are linked
  // Quiet: the counts are not printed.
  Temp quiet;
  out = stdoutOf([&] { addSurfaceMeshFromVolumeObjects(m.obj, counts, types, nullptr, nullptr, quiet.obj, 0, &m.status); });
  EXPECT_EQ(out, "");
}

TEST(MissingFaces, FaceBetweenTwoKindsOfOneRegionIsInside) {
  // A tetrahedron and a pyramid sharing the triangle 2 3 5: of one reference it is inside the
  // region, whatever the kinds; of two references it bounds both, once from each side.
  for (int tetRef : {1, 2}) {
    SCOPED_TRACE(tetRef);
    SurfMesh m;
    m.vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}, {2, 0.5, 0.5}});
    m.elements(9, {{1, 2, 3, 4, 5}});
    m.elements(8, {{2, 6, 3, 5}}, {tetRef});
    Temp temp;
    const int counts[4] = {1, 1, 0, 0}, types[4] = {8, 9, 10, 11};
    int added = -1;
    std::string out = stdoutOf(
        [&] { added = addSurfaceMeshFromVolumeObjects(m.obj, counts, types, nullptr, nullptr, temp.obj, 1, &m.status); });
    const int triangles = tetRef == 1 ? 3 + 3 : 4 + 4;
    EXPECT_EQ(added, triangles + 1);
    ASSERT_EQ(temp.obj->nbrTri, triangles);
    EXPECT_EQ(temp.obj->nbrQua, 1);
    int shared = 0;
    for (int j = 1; j <= triangles; j++)
      shared += sortedCorners(temp.obj->triIdx + 3 * j, 3) == std::vector<int>{2, 3, 5};
    EXPECT_EQ(shared, tetRef == 1 ? 0 : 2);
    // Tetrahedra first: the first triangles are the tetrahedron's, with its reference.
    EXPECT_EQ(temp.obj->triRef[1], tetRef);
    EXPECT_EQ(out, "  " + std::to_string(triangles) +
                       " missing triangles faces are added \n \n  1 missing quadrilaterals faces are added \n \n");
  }
}

TEST(MissingFaces, CompleteBoundaryAndBadDegree) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(11, {{1, 2, 3, 4, 5, 6, 7, 8}});
  m.elements(7, {{1, 4, 3, 2}, {1, 2, 6, 5}, {1, 5, 8, 4}, {7, 3, 4, 8}, {7, 6, 2, 3}, {7, 8, 5, 6}});
  Temp temp;
  const int counts[4] = {0, 0, 0, 1}, types[4] = {8, 9, 10, 11};
  std::string out = stdoutOf([&] {
    EXPECT_EQ(addSurfaceMeshFromVolumeObjects(m.obj, counts, types, nullptr, nullptr, temp.obj, 1, &m.status), 0);
  });
  EXPECT_EQ(out, "");
  EXPECT_EQ(temp.obj->nbrTri, 0);
  EXPECT_EQ(temp.obj->nbrQua, 0);
  EXPECT_NE(temp.obj->quaIdx, nullptr);  // arrays of one slot
  const int bad[4] = {37, 38, 39, 40};
  Temp untouched;
  out = stdoutOf([&] {
    EXPECT_EQ(addSurfaceMeshFromVolumeObjects(m.obj, counts, bad, nullptr, nullptr, untouched.obj, 1, &m.status), 2);
  });
  EXPECT_EQ(out, "Error in addSurfaceMeshFromVolumeObjects impossible degree 0");
  EXPECT_EQ(untouched.obj->quaIdx, nullptr);
}

}  // namespace
