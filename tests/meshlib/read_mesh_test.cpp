// The mesh reader: every kind and degree in both forms and all versions, node orderings,
// name retries, options, and the refusal of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "kmf/kmf.h"
#include "meshio_allkinds.h"
#include "meshio_fixtures.h"
#include "meshlib/meshlib.h"

using namespace meshio_test;

namespace {

struct ObjectHolder {
  zub_object *obj = nullptr;
  ObjectHolder() { zub_NewInterface(&obj); }
  ~ObjectHolder() { zub_FreeInterface(&obj); }
};

std::string data(const char *name) { return std::string(ZUB_TEST_DATA) + "/meshlib/" + name; }

struct FormCase {
  const char *label;
  const char *file;
  int version;
  bool binary;
  bool swapped;
};

class ReadsEveryKind : public ::testing::TestWithParam<FormCase> {};

TEST_P(ReadsEveryKind, AndDegreeWithReferences) {
  const FormCase &c = GetParam();
  TempDir dir;
  std::string name = dir.file(c.file);
  writeFile(name, c.binary ? allKindsBinary(c.version, c.swapped) : allKindsText(c.version));
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
  EXPECT_STREQ(st.fileName, name.c_str());
  expectAllKinds(h.obj);
  EXPECT_EQ(h.obj->polStr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadsEveryKind,
    ::testing::Values(FormCase{"TextV1", "m.mesh", 1, false, false},
                      FormCase{"TextV2", "m.mesh", 2, false, false},
                      FormCase{"TextV4", "m.mesh", 4, false, false},
                      FormCase{"BinaryV1", "m.meshb", 1, true, false},
                      FormCase{"BinaryV2", "m.meshb", 2, true, false},
                      FormCase{"BinaryV3", "m.meshb", 3, true, false},
                      FormCase{"BinaryV4", "m.meshb", 4, true, false},
                      FormCase{"BinaryV3ByteSwapped", "m.meshb", 3, true, true},
                      FormCase{"BinaryV4ByteSwapped", "m.meshb", 4, true, true}),
    [](const ::testing::TestParamInfo<FormCase> &i) { return std::string(i.param.label); });

// Reads a one-P2-triangle fixture and returns its six nodes in the object's order.
std::vector<int> p2TriangleNodes(const char *fixture, std::string *console) {
  ObjectHolder h;
  ZubInt_Status st{};
  testing::internal::CaptureStdout();
  int rc = zub_OpenMeshLibKmf(h.obj, data(fixture).c_str(), &st);
  *console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0) << st.msg;
  if (rc != 0 || h.obj->nbrP2Tri != 1) return {};
  return std::vector<int>(h.obj->p2TriIdx + 6, h.obj->p2TriIdx + 12);
}

TEST(MeshReaderOrdering, PutsEachFileNodeWhereItsLatticePointBelongs) {
  // File rows (0,0,2) (2,0,0) (0,2,0) (1,0,1) (1,1,0) (0,1,1) are program nodes 2 0 1 5 3 4,
  // so file nodes 11..16 land at 2 0 1 5 3 4.
  std::string console;
  EXPECT_EQ(p2TriangleNodes("p2_triangle_permuted.mesh", &console),
            (std::vector<int>{12, 13, 11, 15, 16, 14}));
  EXPECT_EQ(console, "");
}

TEST(MeshReaderOrdering, OwnOrderChangesNothing) {
  std::string console;
  EXPECT_EQ(p2TriangleNodes("p2_triangle_identity.mesh", &console),
            (std::vector<int>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(console, "");
}

TEST(MeshReaderOrdering, NoPermutationKeepsFileOrderWithMessage) {
  std::string console;
  EXPECT_EQ(p2TriangleNodes("p2_triangle_bad_ordering.mesh", &console),
            (std::vector<int>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(console,
            "  %% Error while reading TrianglesP2 Nodes Ordering. Default ordering used.  \n");
}

TEST(MeshReaderNames, TriesBinaryThenTextExtension) {
  struct Case {
    std::vector<std::string> present;
    const char *given;
    const char *opened;  // null: the open fails
    const char *message;
  };
  const Case cases[] = {
      {{"cube.meshb"}, "cube", "cube.meshb", nullptr},
      {{"cube.mesh"}, "cube", "cube.mesh", nullptr},
      {{"cube.mesh", "cube.meshb"}, "cube", "cube.meshb", nullptr},
      {{"cube.meshb"}, "cube.mesh", nullptr,
       "Cannot open mesh file %s/cube.mesh\nthe file cannot be opened: No such file or directory\n"},
      {{}, "cube", nullptr,
       "Cannot open mesh file %s/cube, %s/cube.meshb or %s/cube.mesh\nthe file cannot be opened: No "
       "such file or directory\n"},
      // The cause is the one of the file that is there, whichever try met it.
      {{"cube.mesh=damaged"}, "cube", nullptr,
       "Cannot open mesh file %s/cube, %s/cube.meshb or %s/cube.mesh\nthe dimension is neither 2 nor 3\n"},
  };
  for (const Case &c : cases) {
    TempDir dir;
    for (const std::string &f : c.present) {
      if (f == "cube.mesh=damaged")
        writeFile(dir.file("cube.mesh"), "MeshVersionFormatted 2\nDimension 5\n");
      else
        writeFile(dir.file(f), f.find(".meshb") != std::string::npos ? allKindsBinary(3)
                                                                      : allKindsText(2));
    }
    ObjectHolder h;
    ZubInt_Status st{};
    int rc = zub_OpenMeshLibKmf(h.obj, dir.file(c.given).c_str(), &st);
    if (c.opened) {
      EXPECT_EQ(rc, 0) << c.given;
      EXPECT_EQ(std::string(st.fileName), dir.file(c.opened));
    } else {
      EXPECT_EQ(rc, 2) << c.given;
      char expected[512];
      // Every %s of a message is the folder.
      snprintf(expected, sizeof expected, c.message, dir.path().c_str(), dir.path().c_str(), dir.path().c_str());
      EXPECT_STREQ(st.msg, expected);
    }
  }
}

// A FIFO would block the reader in its open and a device would feed it without end: names
// that are no regular file are refused at once, the cause on the message's second line.
TEST(MeshReaderNames, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("x.meshb").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.file("z.mesh").c_str()), 0);
  ASSERT_EQ(symlink("/dev/urandom", dir.file("u.sol").c_str()), 0);
  for (const char *name : {"x.meshb", "z.mesh"}) {
    ObjectHolder h;
    ZubInt_Status st{};
    EXPECT_EQ(zub_OpenMeshLibKmf(h.obj, dir.file(name).c_str(), &st), 2);
    EXPECT_EQ(std::string(st.msg), "Cannot open mesh file " + dir.file(name) + "\nnot a regular file\n");
  }
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, data("square_2d.mesh").c_str(), &st), 0) << st.msg;
  EXPECT_EQ(zub_OpenSolutionLibKmf(h.obj, dir.file("u.sol").c_str(), &st), 2);
  EXPECT_EQ(std::string(st.msg),
            "Cannot open solution file " + dir.file("u.sol") + "\nnot a regular file\n");
}

TEST(MeshReaderLifecycle, FailedOpenKeepsMeshAndSuccessReplacesIt) {
  TempDir dir;
  writeFile(dir.file("all.meshb"), allKindsBinary(2));
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, dir.file("all.meshb").c_str(), &st), 0);
  EXPECT_EQ(zub_OpenMeshLibKmf(h.obj, dir.file("missing.mesh").c_str(), &st), 2);
  expectAllKinds(h.obj);
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, data("square_2d.mesh").c_str(), &st), 0) << st.msg;
  EXPECT_EQ(h.obj->nbrTri, 2);
  EXPECT_EQ(h.obj->nbrQ4Hex, 0);
  EXPECT_EQ(h.obj->nbrNorAtVer, 0);
}

TEST(MeshReader, TwoDimensionalFileGivesZeroZAndDerivedReferences) {
  ObjectHolder h;
  ZubInt_Status st{};
  testing::internal::CaptureStdout();
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, data("square_2d.mesh").c_str(), &st), 0) << st.msg;
  const std::string out = testing::internal::GetCapturedStdout();
  const zub_object *o = h.obj;
  EXPECT_EQ(o->dim, 2);
  ASSERT_EQ(o->nbrVer, 4);
  const double crd[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  for (int i = 0; i < 12; i++) EXPECT_EQ(o->verCrd[3 + i], crd[i]) << i;
  EXPECT_EQ(o->verRef[4], 4);
  ASSERT_EQ(o->nbrNor, 1);
  EXPECT_EQ(o->norCrd[3], 0.5);
  EXPECT_EQ(o->norCrd[4], 0.25);
  EXPECT_EQ(o->norCrd[5], 0.0);
  // Corner on the last vertex: its reference; corner 9 of 4 vertices names nothing and is
  // dropped with a warning (its number would index past the vertices). Ridges alike.
  ASSERT_EQ(o->nbrCor, 1);
  EXPECT_EQ(o->corIdx[1], 4);
  EXPECT_EQ(o->corRef[1], 4);
  ASSERT_EQ(o->nbrRid, 1);
  EXPECT_EQ(o->ridIdx[1], 2);
  EXPECT_EQ(o->ridRef[1], 11);
  const std::string file = data("square_2d.mesh");
  EXPECT_EQ(out, "  Warning: 1 corners of 2 in mesh file " + file +
                     " name no vertex in [1 4] (the first: corner 2 at line 27, vertex 9); they are dropped\n"
                     "  Warning: 1 ridges of 2 in mesh file " + file +
                     " name no edge in [1 2] (the first: ridge 2 at line 32, edge 3); they are dropped\n");
  EXPECT_EQ(o->maxTri, 2);
}

// A mesh and its field with comments where Gmsh's readers take them (after a keyword, a count,
// a value, a header's kinds) read as the same files without them, through the readers the
// program opens them with.
TEST(MeshReader, CommentsGiveTheMeshAndFieldOfTheFilesWithoutThem) {
  TempDir dir;
  const std::string mesh = dir.file("c.mesh"), sol = dir.file("c.sol");
  writeFile(mesh, "MeshVersionFormatted 2 # version\nDimension 3\nVertices # the points\n3 # three\n"
                  "0 0 0 1\n1 0 0 1 # second point\n0 1 0 1\n# a line of its own\n"
                  "Triangles\n1\n1 2 3 5 # the only one\nEnd\n");
  writeFile(sol, "MeshVersionFormatted 2\nDimension 3\nSolAtVertices # the field\n3\n1 1 # one scalar\n"
                 "0.5\n1.5 # second value\n2.5\nEnd\n");
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMesh(h.obj, mesh.c_str(), &st), 0) << st.msg;
  ASSERT_EQ(h.obj->nbrVer, 3);
  EXPECT_EQ(h.obj->verCrd[6], 1.0);
  EXPECT_EQ(h.obj->verRef[2], 1);
  ASSERT_EQ(h.obj->nbrTri, 1);
  EXPECT_EQ(h.obj->triIdx[5], 3);
  EXPECT_EQ(h.obj->triRef[1], 5);
  ASSERT_EQ(zub_OpenSolution(h.obj, sol.c_str(), &st), 0) << st.msg;
  ASSERT_NE(h.obj->verSol, nullptr);
  EXPECT_EQ(h.obj->verSol->sol[1], 0.5);
  EXPECT_EQ(h.obj->verSol->sol[2], 1.5);
  EXPECT_EQ(h.obj->verSol->sol[3], 2.5);
}

TEST(MeshReader, ReadOptionsSkipKeywordsAndEmptyKeywordsKeepOneSlot) {
  TempDir dir;
  std::string name = dir.file("opt.mesh");
  writeFile(name, "MeshVersionFormatted 2\nDimension 3\nVertices\n3\n0 0 0 1\n1 0 0 1\n0 1 0 1\n"
                  "Triangles\n1\n1 2 3 4\nEdges\n0\nEnd\n");
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
  ASSERT_NE(h.obj->optIO, nullptr);
  EXPECT_EQ(h.obj->nbrEdg, 0);
  EXPECT_NE(h.obj->edgIdx, nullptr);  // present with 0 lines: one empty slot
  EXPECT_NE(h.obj->tetIdx, nullptr);  // absent: the same
  h.obj->optIO->opt[6] = 0;
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
  EXPECT_EQ(h.obj->nbrTri, 0);
  EXPECT_EQ(h.obj->triIdx, nullptr);
  EXPECT_EQ(h.obj->nbrVer, 3);  // vertices are always read
}

TEST(MeshReader, KeepsBoundaryPolygons) {
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, data("polygons.mesh").c_str(), &st), 0) << st.msg;
  ASSERT_NE(h.obj->polStr, nullptr);
  int list[257];
  ASSERT_EQ(KmfGetBoundaryPolygon(h.obj->polStr, 1, list), 5);
  EXPECT_EQ(list[4], 5);
  ASSERT_EQ(KmfGetBoundaryPolygon(h.obj->polStr, 2, list), 3);
  EXPECT_EQ(list[2], 6);
}

// Required vertices and edges that name no vertex or edge would be indices out of bounds for
// every user of the lists: they are dropped with a warning, as corners and ridges are, the
// others kept in order. Tangents of a 2-D file get z = 0.
TEST(MeshReader, RequiredListsKeepWhatTheyNameAndTangentsTheirPlane) {
  TempDir dir;
  std::string name = dir.file("req.mesh");
  writeFile(name, "MeshVersionFormatted 2\nDimension 2\nVertices\n3\n0 0 1\n1 0 1\n0 1 1\n"
                  "Edges\n2\n1 2 5\n2 3 6\nRequiredVertices\n4\n3\n0\n1\n7\nRequiredEdges\n3\n2\n3\n1\n"
                  "Tangents\n2\n0.5 0.25\n-1 2\nTangentAtVertices\n2\n3 2\n1 1\nEnd\n");
  ObjectHolder h;
  ZubInt_Status st{};
  testing::internal::CaptureStdout();
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
  const std::string out = testing::internal::GetCapturedStdout();
  const zub_object *o = h.obj;
  EXPECT_EQ(std::vector<int>(o->reqVer + 1, o->reqVer + 1 + o->nbrReqVer), (std::vector<int>{3, 1}));
  EXPECT_EQ(std::vector<int>(o->reqEdg + 1, o->reqEdg + 1 + o->nbrReqEdg), (std::vector<int>{2, 1}));
  EXPECT_EQ(std::vector<double>(o->tanCrd + 3, o->tanCrd + 3 + 3 * o->nbrTan),
            (std::vector<double>{0.5, 0.25, 0, -1, 2, 0}));
  EXPECT_EQ(std::vector<int>(o->tanAtVer + 2, o->tanAtVer + 2 + 2 * o->nbrTanAtVer), (std::vector<int>{3, 2, 1, 1}));
  EXPECT_EQ(out, "  Warning: 2 required vertices of 4 in mesh file " + name +
                     " name no vertex in [1 3] (the first: required vertex 2 at line 15, vertex 0); they are dropped\n"
                     "  Warning: 1 required edges of 3 in mesh file " + name +
                     " name no edge in [1 2] (the first: required edge 2 at line 21, edge 3); they are dropped\n");
}

// A keyword no list of the mesh takes is lost by every write from it: the reader names each
// with its line count, once, and says nothing of the keywords it keeps, of empty ones, of the
// file's framing or of fields stored beside the mesh.
TEST(MeshReader, KeywordsNoListTakesAreNamedWhenTheMeshIsRead) {
  const std::string head = "MeshVersionFormatted 2\nDimension 3\nVertices\n3\n0 0 0 1\n1 0 0 1\n0 1 0 1\n"
                           "Triangles\n1\n1 2 3 4\n";
  const struct Case {
    const char *label;
    std::string lists;  // between the triangle and End
    std::string named;  // the warning's list, empty for no warning
  } cases[] = {
      {"kept lists only",
       "Corners\n1\n1\nRequiredVertices\n1\n2\nNormals\n1\n0 0 1\nNormalAtVertices\n1\n1 1\n"
       "Tangents\n1\n1 0 0\nTangentAtVertices\n1\n2 1\nTrianglesP2\n0\n",
       ""},
      {"polygons and polyhedra",
       "BoundaryPolygonHeaders\n1\n1 3\nBoundaryPolygonVertices\n3\n1 2 3\nInnerPolygonHeaders\n1\n1 4\n"
       "InnerPolygonVertices\n3\n1 2 3\nPolyhedraHeaders\n1\n1 5\nPolyhedraFaces\n1\n1\n",
       ""},
      {"a solution's iteration and time", "Iterations\n3\nTime\n0.5\n", ""},
      {"required triangles", "RequiredTriangles\n1\n1\n", "RequiredTriangles (1 line)"},
      {"empty lists", "RequiredTriangles\n0\nTangentAtEdgeVertices\n0\n", ""},
      {"in the table's order, whatever the file's",
       "PeriodicVertices\n2\n1 2\n2 3\nRequiredQuadrilaterals\n1\n1\nNormalAtTriangleVertices\n3\n1 1 1\n"
       "1 2 1\n1 3 1\n",
       "RequiredQuadrilaterals (1 line), NormalAtTriangleVertices (3 lines), PeriodicVertices (2 lines)"},
      {"a field beside the mesh", "SolAtVertices\n3\n1 1\n1\n2\n3\n", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string name = dir.file("lists.mesh");
    writeFile(name, head + c.lists + "End\n");
    ObjectHolder h;
    ZubInt_Status st{};
    testing::internal::CaptureStdout();
    const int rc = zub_OpenMeshLibKmf(h.obj, name.c_str(), &st);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << st.msg;
    EXPECT_EQ(h.obj->nbrTri, 1);
    EXPECT_EQ(out, c.named.empty() ? std::string()
                                   : "  Warning: mesh file " + name + " holds keywords this program does not read: " +
                                         c.named + "; a mesh written from it leaves them out\n");
  }
}

// The getters hand out at most 257 numbers of a polygon or polyhedron: a longer one is named
// with its size (the first ten of a part, then a count), and kept whole.
TEST(MeshReader, PolygonsLongerThanTheGettersHandOutAreNamed) {
  struct Case {
    std::vector<int> sizes;  // vertices of each boundary polygon
    std::vector<int> named;  // the polygons named
    int more;                // the count of the last line, 0 for none
  } cases[] = {{{257, 3}, {}, 0},
               {{3, 258, 300}, {2, 3}, 0},
               {std::vector<int>(12, 400), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sizes.size());
    TempDir dir;
    const std::string name = dir.file("long.mesh");
    const int n = *std::max_element(c.sizes.begin(), c.sizes.end());
    std::string text = "MeshVersionFormatted 2\nDimension 3\nVertices\n" + std::to_string(n) + "\n";
    for (int v = 0; v < n; v++) text += std::to_string(v) + " " + std::to_string(v % 7) + " 0 0\n";
    std::string headers, list;
    int at = 1, length = 0;
    for (int size : c.sizes) {
      headers += std::to_string(at) + " 1\n";
      for (int v = 1; v <= size; v++) list += std::to_string(v) + "\n";
      at += size;
      length += size;
    }
    text += "BoundaryPolygonHeaders\n" + std::to_string(c.sizes.size()) + "\n" + headers + "BoundaryPolygonVertices\n" +
            std::to_string(length) + "\n" + list + "End\n";
    writeFile(name, text);
    ObjectHolder h;
    ZubInt_Status st{};
    testing::internal::CaptureStdout();
    ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expected;
    for (int i : c.named)
      expected += "  Warning: boundary polygon " + std::to_string(i) + " of mesh file " + name + " has " +
                  std::to_string(c.sizes[(size_t)i - 1]) +
                  " vertices: it is drawn, picked and cut by its first 257 only (it is kept and written whole)\n";
    if (c.more)
      expected += "  Warning: " + std::to_string(c.more) + " more boundary polygons of mesh file " + name +
                  " have over 257 vertices\n";
    EXPECT_EQ(out, expected);
    // Written and read again, every vertex of every polygon is there.
    const std::string copy = dir.file("copy.meshb");
    ASSERT_EQ(zub_WriteMesh(h.obj, copy.c_str(), &st), 0) << st.msg;
    ObjectHolder back;
    testing::internal::CaptureStdout();
    ASSERT_EQ(zub_OpenMeshLibKmf(back.obj, copy.c_str(), &st), 0) << st.msg;
    testing::internal::GetCapturedStdout();
    const KmfPolyhedralStructure *p = back.obj->polStr;
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->NmbBndVer, length);
    int first = 1;
    for (size_t i = 0; i < c.sizes.size(); i++) {
      EXPECT_EQ(p->BndHdrTab[i + 1][0], first);
      for (int v = 1; v <= c.sizes[i]; v++) ASSERT_EQ(p->BndVerTab[first + v - 1], v);
      first += c.sizes[i];
    }
  }
}

#define COUNT_CAUSE(kwd) \
  "a line count is negative or larger than the data the file holds (keyword " kwd ")\n"
#define REPEAT_CAUSE(kwd) \
  "the keyword stands more than once and its blocks cannot be read as one (keyword " kwd ")\n"

// Damaged files are refused with status 2, a message naming keyword and file with the cause on
// its second line, and an empty object: nothing read from them can reach a consumer.
TEST(MeshReaderRefuses, DamagedFiles) {
  const std::string head = "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
                           "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n";
  BinaryWriter shortBin(2, 3);
  shortBin.startKeyword(4, 4);
  for (int i = 0; i < 4; i++) {
    for (int c = 0; c < 3; c++) shortBin.putReal(i == c ? 1 : 0);
    shortBin.putInt(0);
  }
  shortBin.startKeyword(6, 3);  // three triangles announced, the last keyword, one given
  for (int v : {1, 2, 3, 7}) shortBin.putInt(v);
  BinaryWriter bigNode(4, 3);
  bigNode.startKeyword(4, 4);
  for (int i = 0; i < 4; i++) {
    for (int c = 0; c < 3; c++) bigNode.putReal(i == c ? 1 : 0);
    bigNode.putInt(0);
  }
  bigNode.startKeyword(6, 1);
  for (int64_t v : {(int64_t)1, (int64_t)2, ((int64_t)1 << 32) + 3, (int64_t)0}) bigNode.putInt(v);
  BinaryWriter wideCount(2, 3);  // 8 vertices announced as 11 (11 x 16 bytes fit 8 x 28)
  wideCount.startKeyword(4, 11);
  for (int i = 0; i < 8; i++) {
    for (int c = 0; c < 3; c++) wideCount.putReal(i);
    wideCount.putInt(0);
  }
  wideCount.startKeyword(6, 1);
  for (int v : {1, 2, 3, 0}) wideCount.putInt(v);
  BinaryWriter twiceBin(3, 3);
  for (int block = 0; block < 2; block++) {
    twiceBin.startKeyword(4, 1);
    for (int c = 0; c < 3; c++) twiceBin.putReal(block);
    twiceBin.putInt(0);
  }
  struct Case {
    const char *label;
    const char *file;
    std::string bytes;
    const char *message;  // %s: the file name
  };
  const Case cases[] = {
      {"TruncatedText", "t.mesh", head + "Triangles\n3\n1 2 3 7\n",
       "Cannot open mesh file %s\n" COUNT_CAUSE("Triangles")},
      {"TruncatedBinary", "t.meshb", shortBin.bytes(),
       "Cannot open mesh file %s\n" COUNT_CAUSE("Triangles")},
      {"NotANumber", "t.mesh", head + "Triangles\n2\n1 2 3 7\n1 2 three 7\n",
       "Cannot read keyword Triangles in mesh file %s\n"
       "\"three\" stands at line 12 where a number belongs (keyword Triangles)\n"},
      {"VertexBeyondCount", "t.mesh", head + "Tetrahedra\n1\n1 2 3 5 0\n",
       "Keyword Tetrahedra, element 1: vertex 5 is not in [1 4] in mesh file %s\n"},
      {"VertexZero", "t.mesh", head + "Triangles\n2\n1 2 3 0\n1 0 3 0\n",
       "Keyword Triangles, element 2: vertex 0 is not in [1 4] in mesh file %s\n"},
      {"HighOrderNode", "t.mesh", head + "EdgesP2\n1\n1 2 -3 0\n",
       "Keyword EdgesP2, element 1: vertex -3 is not in [1 4] in mesh file %s\n"},
      {"CountBeyondFile", "t.mesh", head + "Triangles\n2000000000\n1 2 3 0\n",
       "Cannot open mesh file %s\n" COUNT_CAUSE("Triangles")},
      {"FractionalCount", "t.mesh", head + "Triangles\n1.5\n1 2 3 0\n",
       "Cannot open mesh file %s\n"
       "a real that is not a whole number stands at line 10 where an integer belongs (keyword Triangles)\n"},
      // An integer written as a real is read when it is whole (1.0), refused when it is not.
      {"FractionalReference", "t.mesh",
       "MeshVersionFormatted 2\nDimension 3\nVertices\n2\n0 0 0 1.0\n1 0 0 1.5\nEnd\n",
       "Cannot read keyword Vertices in mesh file %s\n"
       "a real that is not a whole number stands at line 6 where an integer belongs (keyword Vertices)\n"},
      // Gmsh's "-order 2" files hold three node numbers and a reference under "Edges" (line 12
      // holds the fourth value of the second edge, the first the reader has no place for).
      {"HighOrderNodesUnderDegreeOne", "t.mesh", head + "Edges\n2\n1 2 5 0\n2 3 6 0\nEnd\n",
       "Cannot read keyword Edges in mesh file %s\n"
       "a number stands at line 12 where the next keyword belongs: the lines hold more values than the "
       "keyword takes (keyword Edges; some writers put high-order nodes under degree-1 keywords)\n"},
      // Two sets of vertices, two dimensions: which holds cannot be told.
      {"VerticesTwice", "t.mesh", head + "Triangles\n1\n1 2 3 0\nVertices\n1\n0 0 0 0\n",
       "Cannot open mesh file %s\n" REPEAT_CAUSE("Vertices")},
      {"VerticesTwiceBinary", "t.meshb", twiceBin.finish(), "Cannot open mesh file %s\n" REPEAT_CAUSE("Vertices")},
      {"DimensionTwice", "t.mesh", head + "Dimension\n2\n", "Cannot open mesh file %s\n" REPEAT_CAUSE("Dimension")},
      // Node numbers beyond 32 bits are refused, not narrowed onto an existing vertex.
      {"NodeBeyondInt", "t.mesh", head + "Triangles\n1\n1 2 4294967297 0\n",
       "Cannot read keyword Triangles in mesh file %s\n"
       "a value does not fit its integer width at line 11 (keyword Triangles)\n"},
      {"NegativeNodeBeyondInt", "t.mesh", head + "Triangles\n1\n1 2 -4294967294 0\n",
       "Cannot read keyword Triangles in mesh file %s\n"
       "a value does not fit its integer width at line 11 (keyword Triangles)\n"},
      {"NodeBeyondIntVersion4", "t.meshb", bigNode.finish(),
       "Cannot read keyword Triangles in mesh file %s\n"
       "a value does not fit its integer width (keyword Triangles)\n"},
      // A count that fits the room at 32-bit reals but not at the file's 64: lines past the
      // data would be decoded from the keywords after them.
      {"VertexCountAtRealWidth", "t.meshb", wideCount.finish(),
       "Cannot read keyword Vertices in mesh file %s\n" COUNT_CAUSE("Vertices")},
      {"LinkToMissingNormal", "t.mesh", head + "Normals\n1\n1 0 0\nNormalAtVertices\n1\n2 2\n",
       "Keyword NormalAtVertices, link 1: vertex 2 or normal 2 out of range in mesh file %s\n"},
      {"LinkToMissingTangent", "t.mesh", head + "Tangents\n2\n1 0 0\n0 1 0\nTangentAtVertices\n2\n1 1\n2 3\n",
       "Keyword TangentAtVertices, link 2: vertex 2 or tangent 3 out of range in mesh file %s\n"},
      {"TangentLinkToMissingVertex", "t.mesh", head + "Tangents\n1\n1 0 0\nTangentAtVertices\n1\n5 1\n",
       "Keyword TangentAtVertices, link 1: vertex 5 or tangent 1 out of range in mesh file %s\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    std::string name = dir.file(c.file);
    writeFile(name, c.bytes);
    ObjectHolder h;
    ZubInt_Status st{};
    EXPECT_EQ(zub_OpenMeshLibKmf(h.obj, name.c_str(), &st), 2);
    char expected[512];
    snprintf(expected, sizeof expected, c.message, name.c_str());
    EXPECT_STREQ(st.msg, expected);
    EXPECT_EQ(h.obj->nbrVer, 0);
    EXPECT_EQ(h.obj->verCrd, nullptr);
    EXPECT_EQ(h.obj->nbrTri, 0);
    EXPECT_EQ(h.obj->triIdx, nullptr);
  }
}

// meshio writes one block per cell set: a keyword stands once per set, and the mesh holds the
// elements of every block, in file order, in both forms; a mesh written from it holds them all.
struct CellSet {
  int code;
  int nodes;
  int ref;
  std::vector<std::vector<int>> elements;
};

const std::vector<CellSet> &cellSets() {
  // Twelve vertices of two stacked unit prisms; sets of triangles, quadrilaterals and prisms.
  static const std::vector<CellSet> sets = {
      {6, 3, 1, {{1, 2, 3}, {4, 5, 6}}},
      {7, 4, 2, {{1, 2, 5, 4}}},
      {6, 3, 3, {{7, 8, 9}, {10, 11, 12}, {9, 8, 7}}},
      {7, 4, 4, {{2, 3, 6, 5}}},
      {9, 6, 5, {{1, 2, 3, 4, 5, 6}, {4, 5, 6, 7, 8, 9}}},
      {7, 4, 6, {{3, 1, 4, 6}, {4, 5, 8, 7}}},
      {7, 4, 7, {{5, 6, 9, 8}}},
  };
  return sets;
}

double cellVertex(int i, int c) {
  const double base[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  return c < 2 ? base[(i - 1) % 3][c] : (double)((i - 1) / 3);
}

std::string cellSetsText() {
  std::string s = "MeshVersionFormatted 2\n# Created by meshio 5.3.5\n\nDimension 3\n\nVertices\n12\n";
  char line[128];
  for (int i = 1; i <= 12; i++) {
    snprintf(line, sizeof line, "%.16e %.16e %.16e 0\n", cellVertex(i, 0), cellVertex(i, 1), cellVertex(i, 2));
    s += line;
  }
  for (const CellSet &c : cellSets()) {
    s += std::string("\n") + KmfKwdFmt[c.code][0] + "\n" + std::to_string(c.elements.size()) + "\n";
    for (const auto &e : c.elements) {
      for (int v : e) s += std::to_string(v) + " ";
      s += std::to_string(c.ref) + "\n";
    }
  }
  return s + "\nEnd\n";
}

std::string cellSetsBinary(int version, bool swapped) {
  BinaryWriter w(version, 3, swapped);
  w.startKeyword(4, 12);
  for (int i = 1; i <= 12; i++) {
    for (int c = 0; c < 3; c++) w.putReal(cellVertex(i, c));
    w.putInt(0);
  }
  for (const CellSet &c : cellSets()) {
    w.startKeyword(c.code, (int64_t)c.elements.size());
    for (const auto &e : c.elements) {
      for (int v : e) w.putInt(v);
      w.putInt(c.ref);
    }
  }
  return w.finish();
}

void expectCellSets(const zub_object *o) {
  ASSERT_EQ(o->nbrVer, 12);
  for (int i = 1; i <= 12; i++)
    for (int c = 0; c < 3; c++) EXPECT_EQ(o->verCrd[3 * i + c], cellVertex(i, c));
  const struct {
    int code;
    int count;
    const int *idx, *ref;
  } kinds[] = {{6, o->nbrTri, o->triIdx, o->triRef}, {7, o->nbrQua, o->quaIdx, o->quaRef},
               {9, o->nbrPri, o->priIdx, o->priRef}};
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.code);
    std::vector<int> want, got;
    for (const CellSet &c : cellSets())
      if (c.code == k.code)
        for (const auto &e : c.elements) {
          want.insert(want.end(), e.begin(), e.end());
          want.push_back(c.ref);
        }
    const int nodes = k.code == 6 ? 3 : k.code == 7 ? 4 : 6;
    ASSERT_EQ(k.count * (nodes + 1), (int)want.size());
    for (int e = 1; e <= k.count; e++) {
      got.insert(got.end(), k.idx + e * nodes, k.idx + (e + 1) * nodes);
      got.push_back(k.ref[e]);
    }
    EXPECT_EQ(got, want);
  }
}

TEST(MeshReader, KeywordsStandingOncePerCellSetAreReadWhole) {
  const struct {
    const char *label, *file;
    std::string bytes;
  } cases[] = {
      {"text", "p.mesh", cellSetsText()},
      {"binary v2", "p.meshb", cellSetsBinary(2, false)},
      {"binary v3", "p.meshb", cellSetsBinary(3, false)},
      {"binary v4 byte-swapped", "p.meshb", cellSetsBinary(4, true)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    writeFile(dir.file(c.file), c.bytes);
    ObjectHolder h;
    ZubInt_Status st{};
    ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, dir.file(c.file).c_str(), &st), 0) << st.msg;
    EXPECT_EQ(h.obj->nbrTri, 5);
    EXPECT_EQ(h.obj->nbrQua, 5);
    EXPECT_EQ(h.obj->nbrPri, 2);
    expectCellSets(h.obj);
    for (const char *out : {"w.mesh", "w.meshb"}) {
      SCOPED_TRACE(out);
      ASSERT_EQ(zub_WriteMeshLibKmf(h.obj, dir.file(out).c_str(), &st), 0) << st.msg;
      ObjectHolder back;
      ASSERT_EQ(zub_OpenMeshLibKmf(back.obj, dir.file(out).c_str(), &st), 0) << st.msg;
      expectCellSets(back.obj);
    }
  }
}

// Scripts that write every column in one real format give the references as reals: the
// vertices stay where the file puts them.
TEST(MeshReader, ReferencesWrittenAsRealsKeepTheVerticesInPlace) {
  TempDir dir;
  const std::string name = dir.file("r.mesh");
  writeFile(name, "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
                  "0.000000000000000000e+00 0.000000000000000000e+00 0.000000000000000000e+00 1.000000000000000000e+00\n"
                  "1.000000000000000000e+00 0.000000000000000000e+00 0.000000000000000000e+00 1.000000000000000000e+00\n"
                  "0.0 1.0 0.0 2.0\n0.0 0.0 1.0 3.0\nTetrahedra\n1\n1.0 2.0 3.0 4.0 5.0\nEnd\n");
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
  ASSERT_EQ(h.obj->nbrVer, 4);
  EXPECT_EQ(std::vector<double>(h.obj->verCrd + 3, h.obj->verCrd + 15),
            (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(std::vector<int>(h.obj->verRef + 1, h.obj->verRef + 5), (std::vector<int>{1, 1, 2, 3}));
  ASSERT_EQ(h.obj->nbrTet, 1);
  EXPECT_EQ(std::vector<int>(h.obj->tetIdx + 4, h.obj->tetIdx + 8), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(h.obj->tetRef[1], 5);
}

// Files written before the degree-1 orderings were left out hold them after every degree-1
// keyword, with the program's rows: they read as the same mesh in both forms, and an ordering of
// degree 1 that permutes the vertices still puts them in the program's order.
TEST(MeshReaderOrdering, DegreeOneOrderingsOfEarlierFilesReadAsBefore) {
  for (DegreeOneRows rows : {DegreeOneRows::Program, DegreeOneRows::Reversed}) {
    const bool reversed = rows == DegreeOneRows::Reversed;
    const struct {
      const char *file;
      std::string bytes;
    } cases[] = {{"old.mesh", allKindsText(2, rows)},
                 {"old.meshb", allKindsBinary(3, false, rows)},
                 {"old4.meshb", allKindsBinary(4, true, rows)}};
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.file) + (reversed ? " reversed" : ""));
      TempDir dir;
      writeFile(dir.file(c.file), c.bytes);
      ObjectHolder h;
      ZubInt_Status st{};
      testing::internal::CaptureStdout();
      const int rc = zub_OpenMeshLibKmf(h.obj, dir.file(c.file).c_str(), &st);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // every ordering is a permutation
      ASSERT_EQ(rc, 0) << st.msg;
      if (!reversed) {
        expectAllKinds(h.obj);
        continue;
      }
      ASSERT_EQ(h.obj->nbrTri, 2);
      for (int e = 1; e <= 2; e++)
        for (int j = 0; j < 3; j++) EXPECT_EQ(h.obj->triIdx[3 * e + j], node(e, 2 - j)) << e << " " << j;
    }
  }
  // The text holds the orderings as the earlier writer put them.
  const std::string old = allKindsText(2, DegreeOneRows::Program);
  EXPECT_NE(old.find("\nTrianglesP1Ordering\n3\n1 0 0\n0 1 0\n0 0 1\n"), std::string::npos);
  EXPECT_NE(old.find("\nEdgesP1Ordering\n2\n0\n1\n"), std::string::npos);
  for (const char *kwd : {"QuadrilateralsQ1Ordering", "TetrahedraP1Ordering", "PyramidsP1Ordering",
                          "PrismsP1Ordering", "HexahedraQ1Ordering"})
    EXPECT_NE(old.find(std::string("\n") + kwd + "\n"), std::string::npos) << kwd;
}

TEST(MeshReaderRefuses, PolygonsNamingMissingVertices) {
  TempDir dir;
  std::string name = dir.file("p.mesh");
  std::string text = readFile(data("polygons.mesh"));
  text.replace(text.find("1 2 6"), 5, "1 2 9");
  writeFile(name, text);
  ObjectHolder h;
  ZubInt_Status st{};
  EXPECT_EQ(zub_OpenMeshLibKmf(h.obj, name.c_str(), &st), 2);
  EXPECT_EQ(std::string(st.msg),
            "Invalid polygon or polyhedron data in keyword BoundaryPolygonVertices of mesh file " +
                name + "\n");
  EXPECT_EQ(h.obj->polStr, nullptr);
}

TEST(MeshReaderArguments, NullsAreRefusedInOrder) {
  ObjectHolder h;
  ZubInt_Status st{};
  EXPECT_EQ(zub_OpenMeshLibKmf(nullptr, "x.mesh", &st), 2);
  EXPECT_STREQ(st.msg, "NULL (ZubObject) parameter on input\n");
  EXPECT_EQ(zub_OpenMeshLibKmf(h.obj, nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (MshFile)   parameter on input\n");
  EXPECT_EQ(zub_OpenMeshLibKmf(h.obj, "x.mesh", nullptr), 2);
}

}  // namespace
