// Counts, arrays and single entities by type code, bounding boxes and the mesh summary, on a
// small hand-built object.
#include "kmf/kmf.h"
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

template <class T>
T *heap(std::vector<T> v) {
  T *a = static_cast<T *>(malloc(sizeof(T) * v.size()));
  for (size_t i = 0; i < v.size(); i++) a[i] = v[i];
  return a;
}

// Five vertices, two triangles (references 1 and 4), one tetrahedron (reference 7), one P4 edge.
struct SmallMesh {
  zub_object *obj = nullptr;
  ZubInt_Status status{};
  SmallMesh() {
    zub_NewInterface(&obj);
    obj->dim = 3;
    obj->nbrVer = 5;
    obj->verCrd = heap<double>({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, -5});
    obj->verRef = heap<int>({0, 0, 0, 0, 0, 0});
    obj->nbrTri = 2;
    obj->triIdx = heap<int>({0, 0, 0, 1, 2, 3, 1, 3, 4});
    obj->triRef = heap<int>({99, 1, 4});
    obj->nbrTet = 1;
    obj->tetIdx = heap<int>({0, 0, 0, 0, 1, 2, 3, 5});
    obj->tetRef = heap<int>({99, 7});
    obj->nbrP4Edg = 1;
    obj->p4EdgIdx = heap<int>({0, 0, 0, 0, 0, 1, 5, 2, 3, 4});
    obj->p4EdgRef = heap<int>({0, 3});
    obj->nbrNor = 2;
  }
  ~SmallMesh() { zub_FreeInterface(&obj); }
};

TEST(Accessors, CountsByTypeCode) {
  SmallMesh m;
  const struct { int typ, ret, count; const char *msg; } cases[] = {
      {0, 0, 0, ""},
      {1, 0, 5, ""},
      {5, 0, 2, ""},
      {8, 0, 1, ""},
      {26, 0, 1, ""},
      {130, 0, 2, ""},
      {6, 2, 0, "zub_GetNumberOfEntities is undefined for Typ 6 !\n"},
      {33, 2, 0, "zub_GetNumberOfEntities is undefined for Typ 33 !\n"},
  };
  for (const auto &c : cases) {
    m.status.msg[0] = '\0';
    int count = -1;
    EXPECT_EQ(zub_GetNumberOfEntities(m.obj, c.typ, &count, &m.status), c.ret) << c.typ;
    EXPECT_EQ(count, c.count) << c.typ;
    EXPECT_STREQ(m.status.msg, c.msg);
  }
  int n = -1;
  EXPECT_EQ(zub_GetNumberOfTetrahedra(m.obj, &n, &m.status), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(zub_GetNumberOfTetrahedra(m.obj, nullptr, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (nbrEnt)   parameter on input\n");
  EXPECT_EQ(zub_GetDimension(m.obj, nullptr, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (dim)   parameter on input\n");
  EXPECT_EQ(zub_GetNumberOfTetrahedra(nullptr, &n, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (ZubObject) parameter on input\n");
  EXPECT_EQ(zub_GetNumberOfTetrahedra(m.obj, &n, nullptr), 2);

  EXPECT_EQ(zub_SetNumberOfEntities(m.obj, 5, 1, &m.status), 0);
  EXPECT_EQ(m.obj->nbrTri, 1);
  EXPECT_EQ(zub_SetNumberOfEntities(m.obj, 40, 1, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "zub_SetNumberOfEntities is undefined for Typ 40 !\n");
}

// The counts of what a mode leaves out choose kinds by family and degree: two triangles and a
// tetrahedron of degree 1, one P4 edge, and added counts of three P2 tetrahedra, four Q3
// hexahedra and five P2 triangles (counts alone: no array is read).
TEST(Accessors, ElementsOfKindsByFamilyAndDegree) {
  SmallMesh m;
  m.obj->nbrP2Tet = 3;
  m.obj->nbrQ3Hex = 4;
  m.obj->nbrP2Tri = 5;
  const struct {
    unsigned families;
    int minDeg, maxDeg, count;
    const char *list;
  } cases[] = {
      {ZUB_FAMILY_VOLUMES, 2, 4, 7, "3 TetrahedraP2, 4 HexahedraQ3"},
      {ZUB_FAMILY_VOLUMES, 1, 4, 8, "1 Tetrahedra, 3 TetrahedraP2, 4 HexahedraQ3"},
      {ZUB_FAMILY_VOLUMES & ~ZUB_FAMILY_TETRAHEDRA, 1, 3, 4, "4 HexahedraQ3"},
      {ZUB_FAMILY_SURFACES, 1, 1, 2, "2 Triangles"},
      {ZUB_FAMILY_SURFACES, 2, 4, 5, "5 TrianglesP2"},
      {ZUB_FAMILY_EDGES, 1, 4, 1, "1 EdgesP4"},
      {ZUB_FAMILY_PRISMS | ZUB_FAMILY_PYRAMIDS, 1, 4, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(zub_CountElementsOfKinds(m.obj, c.families, c.minDeg, c.maxDeg), c.count);
    char text[64] = "unchanged";
    EXPECT_EQ(zub_ListElementsOfKinds(m.obj, c.families, c.minDeg, c.maxDeg, text, sizeof text), c.count);
    EXPECT_STREQ(text, c.list);
  }
  // A text too short is cut, the count stays whole.
  char shortText[12];
  EXPECT_EQ(zub_ListElementsOfKinds(m.obj, ZUB_FAMILY_VOLUMES, 2, 4, shortText, sizeof shortText), 7);
  EXPECT_STREQ(shortText, "3 Tetrahedr");
  EXPECT_EQ(zub_CountElementsOfKinds(nullptr, ZUB_FAMILY_VOLUMES, 1, 4), 0);
}

// The dimension a planar tool works a mesh in: a 3-D mesh without volume elements whose z agree
// within 1e-12 of its extent, or within the rounding of the z themselves (a few ulps of their
// magnitude), is 2-D; a bent surface is not, nor a plane whose z spread past both bounds, nor a
// mesh with a tetrahedron. A square of side w at height z0, its four z moved by the steps given.
TEST(Accessors, WorkingDimensionTakesPlanesWithinTheirRounding) {
  auto ulp = [](double x) { return std::nextafter(x, INFINITY) - x; };
  const struct {
    double w, z0;
    double dz[4];
    bool tetrahedron;
    int dim;
  } cases[] = {
      {1, 0, {0, 0, 0, 0}, false, 2},
      {1, 5, {0, 0, 0, 0}, false, 2},
      {1e-8, 0, {0, 0, 0, 0}, false, 2},
      {1e6, 5e6, {0, 0, 0, 0}, false, 2},
      // Within 1e-12 of the side, either side of that bound.
      {1, 0, {0, 0.9e-12, 0, 0}, false, 2},
      {1, 0, {0, 1.1e-12, 0, 0}, false, 3},
      {1e-8, 0, {0, -0.9e-20, 0, 0}, false, 2},
      {1e-8, 0, {0, -1.1e-20, 0, 0}, false, 3},
      {1e6, 0, {0, 0.9e-6, 0, 0}, false, 2},
      {1e6, 0, {0, 1.1e-6, 0, 0}, false, 3},
      // z written with rounding far from z = 0: a few ulps of z, more than 1e-12 of the side.
      {1, 1e4, {-ulp(1e4), ulp(1e4), 0, 2 * ulp(1e4)}, false, 2},
      {1, 1e5, {-4 * ulp(1e5), 4 * ulp(1e5), 0, 0}, false, 2},
      {2e-8, 5, {-ulp(5), ulp(5), 0, 0}, false, 2},
      {1e3, 1e8, {-2 * ulp(1e8), 2 * ulp(1e8), 0, 0}, false, 2},
      // Past the rounding of z: 64 ulps of 1e5 on a square of side 1 (7e-10 of its side).
      {1, 1e5, {-32 * ulp(1e5), 32 * ulp(1e5), 0, 0}, false, 3},
      // A bent surface, at the origin and far from it.
      {1, 0, {0, 0.1, 0.2, 0}, false, 3},
      {1, 1e13, {0, 0.05, 0.1, 0}, false, 3},
      {1e-8, 5, {0, 1e-9, 0, 0}, false, 3},
      // A flat mesh with a volume element is a volume mesh.
      {1, 0, {0, 0, 0, 0}, true, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.w << " at z " << c.z0 << ", steps " << c.dz[0] << " "
                                    << c.dz[1] << " " << c.dz[2] << " " << c.dz[3]);
    zub_object *obj = nullptr;
    zub_NewInterface(&obj);
    obj->dim = 3;
    obj->nbrVer = 4;
    const double xy[4][2] = {{0, 0}, {c.w, 0}, {c.w, c.w}, {0, c.w}};
    std::vector<double> crd(3, 0.0);
    for (int v = 0; v < 4; v++) crd.insert(crd.end(), {xy[v][0], xy[v][1], c.z0 + c.dz[v]});
    obj->verCrd = heap<double>(crd);
    obj->nbrTri = 2;
    obj->triIdx = heap<int>({0, 0, 0, 1, 2, 3, 1, 3, 4});
    obj->triRef = heap<int>({0, 1, 1});
    if (c.tetrahedron) {
      obj->nbrTet = 1;
      obj->tetIdx = heap<int>({0, 0, 0, 0, 1, 2, 3, 4});
      obj->tetRef = heap<int>({0, 1});
    }
    EXPECT_EQ(zub_WorkingDimension(obj), c.dim);
    zub_FreeInterface(&obj);
  }
}

TEST(Accessors, ArraysByTypeCode) {
  SmallMesh m;
  int n = -1, nod = -1;
  EXPECT_EQ(zub_GetIndicesArray(m.obj, 8, &n, &nod, &m.status), m.obj->tetIdx);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(nod, 4);
  EXPECT_EQ(zub_GetIndicesArray(m.obj, 26, &n, &nod, &m.status), m.obj->p4EdgIdx);
  EXPECT_EQ(nod, 5);
  EXPECT_EQ(zub_GetIndicesArray(m.obj, 1, &n, &nod, &m.status), m.obj->verCrd);
  EXPECT_EQ(nod, 1);
  // Single-precision coordinates are served when the double ones are absent.
  free(m.obj->verCrd);
  m.obj->verCrd = nullptr;
  m.obj->verCrdFlt = heap<float>(std::vector<float>(18, 0.f));
  EXPECT_EQ(zub_GetIndicesArray(m.obj, 1, &n, &nod, &m.status), m.obj->verCrdFlt);
  EXPECT_EQ(zub_GetIndicesArray(m.obj, 0, &n, &nod, &m.status), nullptr);
  EXPECT_EQ(zub_GetIndicesArray(m.obj, 6, &n, &nod, &m.status), nullptr);
  EXPECT_STREQ(m.status.msg, " zub_GetIndicesArray is undefined for Typ 6 !\n");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(nod, 0);

  EXPECT_EQ(zub_GetReferenceArray(m.obj, 5, &m.status), m.obj->triRef);
  EXPECT_EQ(zub_GetReferenceArray(m.obj, 1, &m.status), m.obj->verRef);
  EXPECT_EQ(zub_GetReferenceArray(m.obj, 130, &m.status), nullptr);
  EXPECT_STREQ(m.status.msg, " zub_GetReferenceArray is undefined for Typ 130 !\n");
}

TEST(Accessors, SingleEntitiesWithBoundsAndArrayChecks) {
  SmallMesh m;
  int nod = 0, nodes[125], ref = 0;
  EXPECT_EQ(zub_GetTriangleData(m.obj, 2, &nod, nodes, &ref, &m.status), 0);
  EXPECT_EQ(nod, 3);
  EXPECT_EQ(std::vector<int>(nodes, nodes + 3), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(ref, 4);
  for (int i : {0, 3}) {
    EXPECT_EQ(zub_GetTriangleData(m.obj, i, &nod, nodes, &ref, &m.status), 2);
    EXPECT_EQ(std::string(m.status.msg),
              "Index-out-of-bound for triangle " + std::to_string(i) + ", must be in [1 2]\n");
  }
  EXPECT_EQ(zub_GetEntityData(m.obj, 26, 1, &nod, nodes, &ref, &m.status), 0);
  EXPECT_EQ(std::vector<int>(nodes, nodes + 5), (std::vector<int>{1, 5, 2, 3, 4}));
  EXPECT_EQ(ref, 3);
  EXPECT_EQ(zub_GetEntityData(m.obj, 2, 1, &nod, nodes, &ref, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "Corner type is not allowed for generic function Zub_GetEntityData \n");
  EXPECT_EQ(zub_GetEntityData(m.obj, 33, 1, &nod, nodes, &ref, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "zub_GetEntityData is undefined for Typ 33 !\n");
  // A count without arrays is reported, never read.
  m.obj->nbrQ2Qua = 1;
  EXPECT_EQ(zub_GetQ2QuadrilateralData(m.obj, 2, &nod, nodes, &ref, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "Index-out-of-bound for Q2-quadrilateral 2, must be in [1 1]\n");
  EXPECT_EQ(zub_GetQ2QuadrilateralData(m.obj, 1, &nod, nodes, &ref, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "Q2-Quadrilateral arrays are wrongly allocated, cannot access 1\n");
  m.obj->nbrQ2Qua = 0;

  double crd[6];
  int refs[2], count = -1;
  EXPECT_EQ(zub_VertexData(m.obj, 5, &count, crd, &ref, &m.status), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(crd[2], -5.0);
  const int list[2] = {2, 9};
  EXPECT_EQ(zub_VertexDataList(m.obj, 2, list, &count, crd, refs, &m.status), 2);
  EXPECT_EQ(count, 3) << "the first vertex was written before the failure";
  EXPECT_STREQ(m.status.msg, "Index-out-of-bound for vertex 9, must be in [1 5]\n");
  EXPECT_EQ(crd[0], 1.0);
}

TEST(Accessors, LargestReference) {
  SmallMesh m;
  int r = -1;
  EXPECT_EQ(zub_GetMaxReferenceId(m.obj, 0, &r, &m.status), 0);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(zub_GetMaxReferenceId(m.obj, 5, &r, &m.status), 0);
  EXPECT_EQ(r, 4) << "slot 0 holds 99 and must not count";
  m.obj->triRef[1] = -3, m.obj->triRef[2] = -1;
  EXPECT_EQ(zub_GetMaxReferenceId(m.obj, 5, &r, &m.status), 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(maxReferenceOfArray(2, m.obj->triRef), -1);
  EXPECT_EQ(maxReferenceOfArray(3, nullptr), 0);
}

TEST(Accessors, BoundingBoxOfSurfaceElementsOrAllVertices) {
  SmallMesh m;
  double box[6];
  EXPECT_EQ(zub_ComputeMeshBoundingBox(m.obj, box, 0, &m.status), 0);
  // The triangles use vertices 1..4: vertex 5 at (5,5,-5) belongs only to the tetrahedron and
  // the P4 edge... which is an edge, and edges count: its nodes 1,5,2,3,4 widen the box.
  EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, 5, 0, 5, -5, 1}));
  // Without surface elements, the box of every vertex.
  m.obj->nbrP4Edg = 0;
  m.obj->nbrTri = 0;
  EXPECT_EQ(zub_ComputeMeshBoundingBox(m.obj, box, 0, &m.status), 0);
  EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, 5, 0, 5, -5, 1}));
  // Only the triangles, one of which has an invalid node: the valid one alone makes the box.
  m.obj->nbrTri = 2;
  m.obj->triIdx[4] = 0;
  EXPECT_EQ(zub_ComputeMeshBoundingBox(m.obj, box, 0, &m.status), 0);
  EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, 0, 0, 1, 0, 1}));
  // A NaN coordinate never replaces a number.
  m.obj->verCrd[3 * 4 + 1] = NAN;
  EXPECT_EQ(zub_ComputeMeshBoundingBoxVertices(m.obj, box, &m.status), 0);
  EXPECT_EQ(box[2], 0.0);
  EXPECT_EQ(box[3], 5.0);
  // With the flag the given box stays.
  testing::internal::CaptureStdout();
  box[0] = 42;
  EXPECT_EQ(zub_ComputeMeshBoundingBox(m.obj, box, 1, &m.status), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Use bounding box given in default.zubel file \n");
  EXPECT_EQ(box[0], 42.0);
  EXPECT_EQ(zub_ComputeMeshBoundingBox(m.obj, nullptr, 0, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (bbox)   parameter on input\n");
  m.obj->nbrVer = 0;
  EXPECT_EQ(zub_ComputeMeshBoundingBoxVertices(m.obj, box, &m.status), 0);
  EXPECT_EQ(std::vector<double>(box, box + 6), std::vector<double>(6, 0.0));
}

TEST(Accessors, DigitGrouping) {
  const struct { int n; const char *text; } cases[] = {
      {999, "            999"},       {1000, "          1 000"},   {-5, "             -5"},
      {1234567, "      1 234 567"},   {999999, "        999 999"}, {1000000000, "  1 000 000 000"},
      {2147483647, "  2 147 483 647"},
  };
  for (auto c : cases) {
    char *t = printfThousand(c.n);
    EXPECT_STREQ(t, c.text);
    free(t);
  }
}

TEST(Accessors, MeshSummaryLinesUp) {
  SmallMesh m;
  m.obj->nbrPri = 1234;  // counts only: the summary reads no arrays
  m.obj->nbrQ3Hex = 2;
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_PrintMeshInfo(m.obj, &m.status), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Dimension 3  \n"
            "  Number Of Vertices                         5 \n"
            "  Number Of Normals                          2 \n"
            "  Number Of P4-Edges                         1 \n"
            "  Number Of Triangles                        2 \n"
            "  Number Of Tetrahedra                       1 \n"
            "  Number Of Prisms                       1 234 \n"
            "  Number Of Q3-Hexahedra                     2 \n"
            "\n");
  // Polygon counts follow, each when non-zero; the structure goes with the object.
  m.obj->polStr = static_cast<KmfPolyhedralStructure *>(calloc(1, sizeof(KmfPolyhedralStructure)));
  m.obj->polStr->NmbBndHdr = 12;
  m.obj->polStr->NmbVolHdr = 3;
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_PrintMeshInfo(m.obj, &m.status), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("  Number Of Q3-Hexahedra                     2 \n"
                     "  Number Of Boundary-Polygons               12 \n"
                     "  Number Of Polyhedra                        3 \n"
                     "\n"),
            std::string::npos)
      << out;
  m.obj->nbrPri = 0;
  m.obj->nbrQ3Hex = 0;
  m.obj->dim = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_PrintMeshInfo(m.obj, &m.status), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Dimension 0  \n");
}

}  // namespace
