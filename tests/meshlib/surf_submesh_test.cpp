// Entities and sub-meshes by reference, tetrahedron counts per reference, and the small surface
// and volume utilities (edge count, installing a surface into an object).
#include "tests/meshlib/surf_fixture.h"

namespace {

// Outputs of one extraction, released with free. The null starts let the destructor run when a
// call allocates nothing, and the -1 starts tell a written 0 from an untouched field.
struct SubMesh {
  int nbrVer = -1, nbrEnt = -1, rc = -1;
  float *crd = nullptr;
  int *con = nullptr, *lst = nullptr;
  ~SubMesh() { free(crd), free(con), free(lst); }
};

TEST(SubMeshByReference, TrianglesGetCompactNumberingAndMovedCoordinates) {
  SurfMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}});
  // Triangles 2 and 4 carry reference 7; triangle 5 too but names vertex 6 of 5.
  m.elements(5, {{1, 2, 3}, {3, 4, 1}, {1, 3, 5}, {4, 3, 2}, {1, 2, 6}}, {1, 7, 1, 7, 7});
  // The list of references is not needed here. The call is made for the table it fills in the
  // object, without which zub_GetEntititesFromReference finds nothing, as the EntitiesByReference
  // test shows. The returned list belongs to the caller.
  int nbrRef = 0, *refs = nullptr;
  zub_GetNumberOfEntitiesReferences(m.obj, 5, &nbrRef, &refs, &m.status);
  free(refs);
  const double transform[4] = {1, 0, 0, 2};  // origin (1, 0, 0), factor 2
  SubMesh s;
  s.rc = zub_GetSubMeshTriangles(m.obj, 7, transform, &s.nbrVer, &s.nbrEnt, &s.crd, &s.con, &s.lst, &m.status);
  ASSERT_EQ(s.rc, 0);
  // Three triangles carry reference 7, but the one naming vertex 6 is dropped. Vertex 5 is left
  // out of the four vertices because only triangle 3, of reference 1, uses it.
  EXPECT_EQ(s.nbrEnt, 2);
  EXPECT_EQ(s.nbrVer, 4);
  // lst keeps the object's own 1-based triangle numbers, while con below counts vertices from 0.
  EXPECT_EQ(std::vector<int>(s.lst, s.lst + 2), (std::vector<int>{2, 4}));
  // Local numbers by first appearance: 3 -> 0, 4 -> 1, 1 -> 2, 2 -> 3.
  EXPECT_EQ(std::vector<int>(s.con, s.con + 6), (std::vector<int>{0, 1, 2, 1, 0, 3}));
  // Each coordinate becomes (x - origin) * factor, in local order: vertex 3 at (1, 1, 0) gives (0,
  // 2, 0), and vertex 4 at (0, 1, 0) gives (-2, 2, 0).
  const std::vector<float> expected = {0, 2, 0, -2, 2, 0, -2, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<float>(s.crd, s.crd + 12), expected);
  // A reference no triangle carries: 2, no message.
  SubMesh none;
  // Cleared first, so that an empty message after the call proves that the call wrote none.
  m.status.msg[0] = 0;
  EXPECT_EQ(zub_GetSubMeshTriangles(m.obj, 8, transform, &none.nbrVer, &none.nbrEnt, &none.crd, &none.con, &none.lst,
                                    &m.status),
            2);
  EXPECT_EQ(none.crd, nullptr);
  EXPECT_STREQ(m.status.msg, "");
}

TEST(SubMeshByReference, EdgesAndQuadrilaterals) {
  SurfMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}});
  m.elements(3, {{1, 2}, {5, 6}, {6, 2}}, {3, 4, 4});
  m.elements(7, {{1, 2, 3, 4}, {1, 2, 6, 5}}, {5, 6});
  int nbrRef = 0, *refs = nullptr;
  zub_GetNumberOfEntitiesReferences(m.obj, 3, &nbrRef, &refs, &m.status);
  free(refs);
  const double identity[4] = {0, 0, 0, 1};
  SubMesh e;
  ASSERT_EQ(zub_GetSubMeshEdges(m.obj, 4, identity, &e.nbrVer, &e.nbrEnt, &e.crd, &e.con, &e.lst, &m.status), 0);
  EXPECT_EQ(e.nbrEnt, 2);
  EXPECT_EQ(e.nbrVer, 3);
  // Edges 5 6 and 6 2 share vertex 6, which gets one local number: 5 -> 0, 6 -> 1, 2 -> 2. Hence
  // three vertices for two edges.
  EXPECT_EQ(std::vector<int>(e.con, e.con + 4), (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(std::vector<float>(e.crd, e.crd + 9), (std::vector<float>{0, 0, 1, 1, 0, 1, 1, 0, 0}));
  SubMesh q;
  // References were gathered above for type 3 and not for type 7, so this extraction has to work
  // without that step.
  ASSERT_EQ(zub_GetSubMeshQuadrilaterals(m.obj, 6, identity, &q.nbrVer, &q.nbrEnt, &q.crd, &q.con, &q.lst, &m.status),
            0);
  EXPECT_EQ(q.nbrEnt, 1);
  EXPECT_EQ(q.lst[0], 2);
  EXPECT_EQ(std::vector<int>(q.con, q.con + 4), (std::vector<int>{0, 1, 2, 3}));
  SubMesh none;
  // An unknown quadrilateral reference gives 0 and zero counts, whereas the unknown triangle
  // reference in the test above gives 2.
  ASSERT_EQ(zub_GetSubMeshQuadrilaterals(m.obj, 9, identity, &none.nbrVer, &none.nbrEnt, &none.crd, &none.con,
                                         &none.lst, &m.status),
            0);
  EXPECT_EQ(none.nbrEnt, 0);
  EXPECT_EQ(none.nbrVer, 0);
  // No triangle at all: 0 and nothing allocated.
  SubMesh tri;
  EXPECT_EQ(zub_GetSubMeshTriangles(m.obj, 4, identity, &tri.nbrVer, &tri.nbrEnt, &tri.crd, &tri.con, &tri.lst,
                                    &m.status),
            0);
  EXPECT_EQ(tri.crd, nullptr);
  EXPECT_EQ(tri.nbrEnt, 0);
  EXPECT_EQ(zub_GetSubMeshTriangles(nullptr, 4, identity, &tri.nbrVer, &tri.nbrEnt, &tri.crd, &tri.con, &tri.lst,
                                    &m.status),
            2);
  EXPECT_STREQ(m.status.msg, "NULL (ZubObject) parameter on input\n");
}

TEST(EntitiesByReference, ListedOnlyOnceTheTableIsFilled) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra(), {2, 5, 2, 5, 2, 2});
  int n = -1, *lst = nullptr;
  // Before the table is filled the call still reports success, so the return code cannot tell "not
  // yet gathered" from "no such entity".
  EXPECT_EQ(zub_GetEntititesFromReference(m.obj, 2, 8, &n, &lst, &m.status), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(lst, nullptr);
  int nbrRef = 0, *refs = nullptr;
  zub_GetNumberOfEntitiesReferences(m.obj, 8, &nbrRef, &refs, &m.status);
  free(refs);
  EXPECT_EQ(zub_GetEntititesFromReference(m.obj, 2, 8, &n, &lst, &m.status), 0);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(std::vector<int>(lst, lst + 4), (std::vector<int>{1, 3, 5, 6}));
  free(lst);
  // A null object is not an error for this call, unlike the sub-mesh calls, which return 2.
  EXPECT_EQ(zub_GetEntititesFromReference(nullptr, 2, 8, &n, &lst, &m.status), 0);
  EXPECT_EQ(n, 0);
}

TEST(TetrahedraByReference, CountsPerReference) {
  SurfMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {2, 2, 2}});
  m.elements(8, {{1, 2, 3, 4}, {2, 3, 4, 5}, {2, 3, 5, 6}}, {3, 3, 8});
  std::string out = stdoutOf([&] { EXPECT_EQ(zub_SplitFromTetRef(m.obj, &m.status), 0); });
  // Reference 3: two tetrahedra sharing 2 3 4, 5 vertices, 6 boundary faces; reference 8: one
  // tetrahedron whose face 2 3 5 it shares with reference 3, 4 vertices, 4 boundary faces.
  EXPECT_NE(out.find("  reference          3          2 tets. \n"), std::string::npos) << out;
  // Faces are counted within one reference: 2 * 4 = 8 less the two meetings of 2 3 4 leaves 6.
  // Face 2 3 5 is met twice in the mesh but once in each reference, so it counts in both the 6
  // here and the 4 below.
  EXPECT_NE(out.find("  Number of Vertex         5 \n  Number of boundary faces 6 \n"), std::string::npos) << out;
  EXPECT_NE(out.find("  reference          8          1 tets. \n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Number of Vertex         4 \n  Number of boundary faces 4 \n"), std::string::npos) << out;
  SurfMesh empty;
  empty.vertices(cubeVertices());
  out = stdoutOf([&] { EXPECT_EQ(zub_SplitFromTetRef(empty.obj, &empty.status), 0); });
  EXPECT_EQ(out, "");
  // A missing status is refused even when the object is usable.
  EXPECT_EQ(zub_SplitFromTetRef(m.obj, nullptr), 2);
}

TEST(VolumeEdges, DistinctEdgesOfDegreeOneElements) {
  const struct {
    const char *name;
    // Type code of the elements in others; 0 means the case has tetrahedra alone.
    int typ2;
    Rows tets, others;
    int edges;
  } cases[] = {
      {"one tetrahedron", 0, {{1, 2, 3, 5}}, {}, 6},
      {"two tetrahedra sharing a face", 0, {{1, 2, 3, 5}, {2, 3, 5, 7}}, {}, 9},
      {"one hexahedron", 11, {}, {{1, 2, 3, 4, 5, 6, 7, 8}}, 12},
      {"a tetrahedron and a pyramid sharing a triangle", 9, {{1, 2, 5, 6}}, {{1, 2, 3, 4, 5}}, 11},
  };
  // Shared edges count once: two tetrahedra with a common face have 6 + 6 - 3 = 9, and a
  // tetrahedron and a pyramid with the common triangle 1 2 5 have 6 + 8 - 3 = 11.
  for (const auto &c : cases) {
    SurfMesh m;
    m.vertices(cubeVertices());
    if (!c.tets.empty()) m.elements(8, c.tets);
    if (c.typ2) m.elements(c.typ2, c.others);
    int n = -1;
    EXPECT_EQ(zub_GetNumberOfVolumeEdges(m.obj, &n, &m.status), 0);
    EXPECT_EQ(n, c.edges) << c.name;
  }
  SurfMesh high;  // degree-2 elements are not looked at
  high.vertices(std::vector<std::array<double, 3>>(10, std::array<double, 3>{0, 0, 0}));
  high.elements(15, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
  int n = -1;
  EXPECT_EQ(zub_GetNumberOfVolumeEdges(high.obj, &n, &high.status), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(zub_GetNumberOfVolumeEdges(nullptr, &n, &high.status), 2);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(zub_GetSurfaceFromVolume(high.obj, &high.status), 0);
}

TEST(SurfaceInstall, ArraysAreCopiedSoTheCallerKeepsItsOwn) {
  // The caller's arrays are released by the caller, the object's copies with the object:
  // under the address sanitizer a shared array would be freed twice.
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(5, {{1, 2, 3}});
  // A field on the old triangle, put there so that its removal can be checked: values for one
  // replaced triangle would not fit the two new ones.
  m.obj->triSol = zub_addsol(nullptr);
  // The arrays are 1-based with an unused first row, so vertex v starts at 3 * v and crd[5] is the
  // third coordinate of vertex 1. Likewise quaIdx[5] is the second node of quadrilateral 1.
  std::vector<double> crd = {0, 0, 0, 1, 2, 3, 4, 5, 6};
  std::vector<int> tri = {0, 0, 0, 1, 2, 1, 2, 1, 2}, triRef = {0, 4, 5};
  std::vector<int> qua = {0, 0, 0, 0, 1, 2, 2, 1}, quaRef = {0, 9};
  EXPECT_EQ(zub_SetSurfaceMeshPointers(m.obj, 2, 2, 1, crd.data(), tri.data(), triRef.data(), qua.data(), quaRef.data(),
                                       &m.status),
            0);
  EXPECT_EQ(m.obj->nbrVer, 2);
  EXPECT_NE(m.obj->verCrd, crd.data());
  EXPECT_EQ(m.obj->verCrd[5], 3.0);
  // The call takes no vertex references, so the old array, sized for eight vertices, must not
  // outlive the change to two.
  EXPECT_EQ(m.obj->verRef, nullptr);
  EXPECT_EQ(m.obj->nbrTri, 2);
  EXPECT_EQ(m.obj->triRef[2], 5);
  EXPECT_EQ(m.obj->triSol, nullptr);
  EXPECT_EQ(m.obj->nbrQua, 1);
  EXPECT_EQ(m.obj->quaIdx[5], 2);
  // Changing the caller's array after the call must not show in the object, which still has to
  // read 3.0.
  crd[5] = -1;
  EXPECT_EQ(m.obj->verCrd[5], 3.0);
  // A group whose count is 0 or whose array is missing is left alone; the others still apply.
  std::vector<int> tri2 = {0, 0, 0, 2, 2, 2};
  // The count 0 skips the vertices and the null reference array skips the triangles, so nbrTri
  // stays 2 although 1 is passed, and triRef[2] is still 5.
  EXPECT_EQ(zub_SetSurfaceMeshPointers(m.obj, 0, 1, 1, crd.data(), tri2.data(), nullptr, qua.data(), quaRef.data(),
                                       &m.status),
            0);
  EXPECT_EQ(m.obj->nbrVer, 2);
  EXPECT_EQ(m.obj->nbrTri, 2);
  EXPECT_EQ(m.obj->triRef[2], 5);
  EXPECT_EQ(zub_SetSurfaceMeshPointers(nullptr, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &m.status), 2);
}

}  // namespace
