// What the batch modes write, read back through the mesh library, and the console lines that
// scripts look for.
#include <cgnslib.h>

#include <cmath>
#include <set>

#include "tests/app/app_fixture.h"

using namespace apptest;

namespace {

bool contains(const std::string &out, const std::string &line) { return out.find(line) != std::string::npos; }

double coord(Mesh &m, int v, int c) { return m.obj->verCrd[3 * v + c]; }

TEST(BatchTools, MergeRemovesTheCoincidentVertices) {
  WorkDir dir;
  dir.write("dup.mesh", trianglesWithDuplicates());
  Outcome r = zubel4(dir.path, {"-mergevertices", "dup.mesh"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  Merge vertices: 2 vertices are removed \n \n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  %% Mesh written in dup.merge.meshb\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  Thank you for using the merge of duplicated vertices of Zubel 4\n"));
  Mesh m(dir.at("dup.merge.meshb"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  EXPECT_EQ(m.count(1), 4);
  ASSERT_EQ(m.count(5), 2);
  // The second triangle now names the vertices of the first: 2 (1,0,0) and 3 (0,1,0).
  const int *t = m.obj->triIdx;
  EXPECT_EQ(std::vector<int>(t + 6, t + 9), (std::vector<int>{2, 4, 3}));
}

// Names are used whole: a path of some nine hundred characters is read and written as given;
// one past what the mesh-file library opens (about a thousand characters) is refused with its
// message and status 1, never cut to another name.
TEST(BatchTools, LongPathsAreNeitherCutNorOverrun) {
  WorkDir dir;
  std::string rel;
  for (int k = 0; k < 6; k++) {
    rel += std::string(240, char('a' + k)) + "/";
    ASSERT_EQ(mkdir(dir.at(rel).c_str(), 0755), 0);
    if (k == 2) {
      ASSERT_GT((dir.path + "/" + rel).size(), 700u);
      dir.write(rel + "cube.mesh", cubeOfTetrahedra());
      const std::string out = dir.at(rel + "s");
      Outcome r = zubel4(dir.path, {"-concatenate", "-in", dir.at(rel + "cube.mesh"), dir.at(rel + "cube.mesh"),
                                    "-out", out, "-ascii"});
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(contains(r.out, "  %% Mesh written in " + out + ".mesh\n")) << r.out;
      Mesh m(out + ".mesh");
      ASSERT_EQ(m.rc, 0) << m.st.msg;
      EXPECT_EQ(m.count(8), 12);
    }
  }
  ASSERT_GT(rel.size(), 1400u);
  dir.write(rel + "dup.mesh", trianglesWithDuplicates());
  Outcome r = zubel4(dir.path, {"-mergevertices", rel + "dup.mesh"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, " zub_OpenMesh failed error   2 : Cannot open mesh file " + rel.substr(0, 300))) << r.out;
}

TEST(BatchTools, SurfaceReconstructionAddsTheBoundaryWithFields) {
  WorkDir dir;
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("cube.sol", cubeVertexField());
  dir.write("p2.mesh", oneP2Tetrahedron());
  Outcome r = zubel4(dir.path, {"-checksurf", "-in", "cube.mesh", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  %% cube.sol OPENED\n")) << r.out;
  Mesh m(dir.at("cube.surfOK.mesh"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  EXPECT_EQ(m.count(8), 6);
  EXPECT_EQ(m.count(5), 12);
  ASSERT_EQ(zub_OpenSolution(m.obj, dir.at("cube.surfOK.sol").c_str(), &m.st), 0) << m.st.msg;
  ASSERT_NE(m.obj->verSol, nullptr);
  EXPECT_EQ(m.obj->verSol->sol[7], 7.0);

  r = zubel4(dir.path, {"-checksurf", "-in", "p2.mesh"});
  ASSERT_EQ(r.status, 0) << r.out;
  Mesh p2(dir.at("p2.surfOK.meshb"));
  EXPECT_EQ(p2.count(13), 4);  // the four faces as degree-2 triangles
  EXPECT_EQ(p2.count(15), 1);
}

// The section of the unit cube by x = 0.5 is the unit square: every vertex on the plane, the
// triangles covering area 1, the vertex field interpolated along the cut edges.
TEST(BatchTools, CappingWritesTheSectionAndItsField) {
  WorkDir dir;
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("cube.sol", cubeVertexField());
  Outcome r = zubel4(dir.path, {"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  Launching the capping mode \n"));
  EXPECT_TRUE(contains(r.out, "  CutPlane plane parameters: 1 0 0 -0.5 \n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  %% Mesh written in cube.capping.meshb\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  %% Solution written in cube.capping.solb\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  Thank you for using the capping mode of Zubel 4\n"));
  Mesh m(dir.at("cube.capping.meshb"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  const int nv = m.count(1), nt = m.count(5);
  ASSERT_GT(nt, 0);
  for (int v = 1; v <= nv; v++) EXPECT_EQ(coord(m, v, 0), 0.5) << v;
  double area = 0;
  for (int t = 1; t <= nt; t++) {
    const int *n = &m.obj->triIdx[3 * t];
    const double ay = coord(m, n[1], 1) - coord(m, n[0], 1), az = coord(m, n[1], 2) - coord(m, n[0], 2);
    const double by = coord(m, n[2], 1) - coord(m, n[0], 1), bz = coord(m, n[2], 2) - coord(m, n[0], 2);
    area += std::fabs(ay * bz - az * by) / 2;
  }
  EXPECT_NEAR(area, 1.0, 1e-12);
  ASSERT_EQ(zub_OpenSolution(m.obj, dir.at("cube.capping.solb").c_str(), &m.st), 0) << m.st.msg;
  // Vertex i of the cube holds i; a point halfway along an edge holds the mean of its ends,
  // so each section vertex at (0.5, y, z) with y, z in {0, 1} holds a known mean.
  for (int v = 1; v <= nv; v++) {
    const double y = coord(m, v, 1), z = coord(m, v, 2);
    if ((y != 0 && y != 1) || (z != 0 && z != 1)) continue;
    const int lo = y == 0 ? (z == 0 ? 1 : 5) : (z == 0 ? 4 : 8);  // x = 0 end
    const int hi = y == 0 ? (z == 0 ? 2 : 6) : (z == 0 ? 3 : 7);  // x = 1 end
    EXPECT_EQ(m.obj->verSol->sol[v], (lo + hi) / 2.0) << v;
  }
}

// Two unit cubes of tetrahedra, the second one two units above the first: the plane x = 0.5
// cuts both, in two separate pieces of the section.
TEST(BatchTools, CappingNumbersConnectedPiecesWhenAsked) {
  WorkDir dir;
  std::string text = cubeOfTetrahedra();
  text = text.substr(0, text.find("Tetrahedra"));
  text.replace(text.find("Vertices\n8\n"), std::strlen("Vertices\n8\n"), "Vertices\n16\n");
  for (int k = 0; k < 8; k++) {
    const int x = k == 1 || k == 2 || k == 5 || k == 6, y = k == 2 || k == 3 || k == 6 || k == 7, z = k >= 4;
    text += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z + 2) + " 1\n";
  }
  text += "Tetrahedra\n12\n";
  const int tets[6][4] = {{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}, {1, 5, 6, 7}, {1, 6, 2, 7}};
  for (int shift : {0, 8})
    for (const auto &t : tets)
      text += std::to_string(t[0] + shift) + " " + std::to_string(t[1] + shift) + " " + std::to_string(t[2] + shift) +
              " " + std::to_string(t[3] + shift) + " 1\n";
  dir.write("two.mesh", text + "End\n");
  const struct {
    bool connected;
    std::set<int> refs;
  } cases[] = {{false, {1}}, {true, {1, 2}}};
  for (const auto &c : cases) {
    std::vector<std::string> args = {"-capping", "-in", "two.mesh", "-plane", "1", "0", "0", "-0.5"};
    if (c.connected) args.push_back("-connected");
    Outcome r = zubel4(dir.path, args);
    ASSERT_EQ(r.status, 0) << r.out;
    Mesh m(dir.at("two.capping.meshb"));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    std::set<int> refs;
    for (int t = 1; t <= m.count(5); t++) {
      refs.insert(m.obj->triRef[t]);
      // Each piece lies in one cube: z in [0, 1] or in [2, 3].
      const double z = coord(m, m.obj->triIdx[3 * t], 2);
      if (c.connected) {
        EXPECT_EQ(m.obj->triRef[t], z < 1.5 ? 1 : 2) << t;
      }
    }
    EXPECT_EQ(refs, c.refs) << c.connected;
  }
}

TEST(BatchTools, RadialCutNormalisesTheAxis) {
  WorkDir dir;
  dir.write("hex.mesh", twoHexahedra());
  Outcome r = zubel4(dir.path, {"-rad", "-in", "hex.mesh", "-axis", "0", "0", "2", "-cent", "0", "0", "0", "-dist", "1.5"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  Axis   parameters: 0 0 2 \n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  Normalized Axis parameters: 0 0 1 \n")) << r.out;
  Mesh m(dir.at("hex.rad.meshb"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  ASSERT_GT(m.count(5), 0);
  // The section lies inside the box, where the cylinder x^2 + y^2 = 1.5^2 crosses it.
  for (int v = 1; v <= m.count(1); v++) {
    EXPECT_GE(coord(m, v, 0), 1.0 - 1e-12);
    EXPECT_NEAR(std::hypot(coord(m, v, 0), coord(m, v, 1)), 1.5, 0.1);
  }
}

// Copies by -90 and +90 degrees about z through the origin: (x, y) goes to (y, -x) and
// (-y, x), so the three boxes [0,2]x[0,1], [0,1]x[-2,0] and [-1,0]x[0,2] make [-1,2]x[-2,2].
TEST(BatchTools, DuplicationTakesNegativeAngles) {
  WorkDir dir;
  dir.write("hex.mesh", twoHexahedra());
  Outcome r = zubel4(dir.path,
                 {"-duplicate", "-in", "hex.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "-90", "90"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "NbrAngles 2 \n")) << r.out;
  EXPECT_TRUE(contains(r.out, "Angle (degree): -90\nAngle (radian): -1.5708\n")) << r.out;
  Mesh m(dir.at("hex.merge.meshb"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  EXPECT_EQ(m.count(1), 36);
  EXPECT_EQ(m.count(11), 6);
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  for (int v = 1; v <= m.count(1); v++)
    for (int c = 0; c < 3; c++) lo[c] = std::min(lo[c], coord(m, v, c)), hi[c] = std::max(hi[c], coord(m, v, c));
  const double wantLo[3] = {-1, -2, 0}, wantHi[3] = {2, 2, 1};
  for (int c = 0; c < 3; c++) {
    EXPECT_NEAR(lo[c], wantLo[c], 1e-8) << c;
    EXPECT_NEAR(hi[c], wantHi[c], 1e-8) << c;
  }
}

TEST(BatchTools, ConcatenationAppendsWithShiftedNumbers) {
  WorkDir dir;
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("hex.mesh", twoHexahedra());
  Outcome r = zubel4(dir.path, {"-concatenate", "-in", "cube.mesh", "hex.mesh"});
  ASSERT_EQ(r.status, 0) << r.out;
  Mesh m(dir.at("cube.merge.meshb"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  EXPECT_EQ(m.count(1), 20);
  EXPECT_EQ(m.count(8), 6);
  ASSERT_EQ(m.count(11), 2);
  EXPECT_EQ(m.obj->hexIdx[8], 1 + 8);  // first node of the first hexahedron, after the cube's 8
  EXPECT_EQ(m.obj->hexRef[2], 2);
}

// The meshes and fields the append tests are made of: one tetrahedron on the unit corner (and
// the same one moved by 2 along x), the two hexahedra, a 2-D triangle.
const char *kTetrahedron =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 1\n1 0 0 1\n0 1 0 1\n0 0 1 1\n"
    "Tetrahedra\n1\n1 2 3 4 1\nEnd\n";
const char *kMovedTetrahedron =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n2 0 0 1\n3 0 0 1\n2 1 0 1\n2 0 1 1\n"
    "Tetrahedra\n1\n1 2 3 4 5\nEnd\n";
const char *kPlanarTriangle = "MeshVersionFormatted 2\nDimension 2\nVertices\n3\n0 0 1\n1 0 1\n0 1 1\n"
                              "Triangles\n1\n1 2 3 2\nEnd\n";
std::string solution(int dim, const std::string &body) {
  return "MeshVersionFormatted 2\nDimension " + std::to_string(dim) + "\n" + body + "End\n";
}

// One field as read back: the list it lies in, its position there (from 1) and every value
// from the first entity on.
struct FieldValues {
  zub_solution *zub_object::*list;
  int position;
  std::vector<double> values;
};

// Every field of every appended mesh or rotated copy is in the output, value for value, in the
// form of the mesh (text with -ascii); a 2-D mesh appended to a 3-D one gives a 3-D mesh whose
// 2-D vertices and vectors have z = 0.
TEST(BatchTools, AppendedMeshesAndCopiesKeepEveryField) {
  const struct {
    const char *label;
    std::vector<std::pair<const char *, std::string>> files;
    std::vector<std::string> args;
    const char *meshOut, *solOut;
    int dim;
    std::vector<std::pair<int, int>> counts;  // type code, count
    std::vector<FieldValues> fields;
  } cases[] = {
      {"duplicated tetrahedron",
       {{"t.mesh", kTetrahedron}, {"t.sol", solution(3, "SolAtTetrahedra\n1\n1 1\n0.5\n")}},
       {"-duplicate", "-in", "t.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90"},
       "t.merge.meshb",
       "t.merge.solb",
       3,
       {{1, 8}, {8, 2}},
       {{&zub_object::tetSol, 1, {0.5, 0.5}}}},
      {"duplicated tetrahedron, degree-1 field and vertex field, text",
       {{"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtVertices\n4\n1 1\n1\n2\n3\n4\nHOSolAtTetrahedraP1\n1\n1 1\n1 4\n1 2 3 4\n")}},
       {"-duplicate", "-in", "t.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-ascii"},
       "t.merge.mesh",
       "t.merge.sol",
       3,
       {{1, 8}, {8, 2}},
       {{&zub_object::verSol, 1, {1, 2, 3, 4, 1, 2, 3, 4}}, {&zub_object::tetSol, 1, {1, 2, 3, 4, 1, 2, 3, 4}}}},
      {"three meshes, fields at vertices, tetrahedra and hexahedra",
       {{"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtVertices\n4\n1 1\n1\n2\n3\n4\nSolAtTetrahedra\n1\n2 1 2\n0.5 1 2 3\n")},
        {"hex.mesh", twoHexahedra()},
        {"hex.sol", solution(3, "SolAtVertices\n12\n1 1\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n"
                                "HOSolAtHexahedraQ1\n2\n1 1\n1 8\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16\n")},
        {"u.mesh", kMovedTetrahedron},
        {"u.sol", solution(3, "SolAtVertices\n4\n1 1\n5\n6\n7\n8\nSolAtTetrahedra\n1\n2 1 2\n0.25 4 5 6\n")}},
       {"-concatenate", "-in", "t.mesh", "hex.mesh", "u.mesh", "-ascii"},
       "t.merge.mesh",
       "t.merge.sol",
       3,
       {{1, 20}, {8, 2}, {11, 2}},
       {{&zub_object::verSol, 1, {1, 2, 3, 4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 5, 6, 7, 8}},
        {&zub_object::tetSol, 1, {0.5, 0.25}},
        {&zub_object::tetSol, 2, {1, 2, 3, 4, 5, 6}},
        {&zub_object::hexSol, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}}},
      {"a first mesh without fields of the kinds that follow",
       {{"hex.mesh", twoHexahedra()},
        {"hex.sol", solution(3, "SolAtHexahedra\n2\n1 1\n3\n4\n")},
        {"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtTetrahedra\n1\n1 1\n0.5\n")}},
       {"-concatenate", "-in", "hex.mesh", "t.mesh"},
       "hex.merge.meshb",
       "hex.merge.solb",
       3,
       {{1, 16}, {8, 1}, {11, 2}},
       {{&zub_object::hexSol, 1, {3, 4}}, {&zub_object::tetSol, 1, {0.5}}}},
      {"a 2-D mesh, then a 3-D one",
       {{"tri.mesh", kPlanarTriangle},
        {"tri.sol", solution(2, "SolAtVertices\n3\n2 1 2\n1 10 11\n2 20 21\n3 30 31\nSolAtTriangles\n1\n1 1\n7\n")},
        {"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtVertices\n4\n2 1 2\n1 1 2 3\n2 4 5 6\n3 7 8 9\n4 10 11 12\n"
                              "SolAtTetrahedra\n1\n1 1\n0.5\n")}},
       {"-concatenate", "-in", "tri.mesh", "t.mesh", "-ascii"},
       "tri.merge.mesh",
       "tri.merge.sol",
       3,
       {{1, 7}, {5, 1}, {8, 1}},
       {{&zub_object::verSol, 1, {1, 2, 3, 1, 2, 3, 4}},
        {&zub_object::verSol, 2, {10, 11, 0, 20, 21, 0, 30, 31, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {&zub_object::triSol, 1, {7}},
        {&zub_object::tetSol, 1, {0.5}}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    WorkDir dir;
    for (const auto &f : c.files) dir.write(f.first, f.second);
    Outcome r = zubel4(dir.path, c.args);
    ASSERT_EQ(r.status, 0) << r.out;
    // The fields take the form of the mesh.
    const bool text = std::string(c.solOut).back() != 'b';
    EXPECT_EQ(dir.read(c.solOut).rfind("MeshVersionFormatted", 0) == 0, text);
    Mesh m(dir.at(c.meshOut));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    EXPECT_EQ(m.obj->dim, c.dim);
    for (const auto &n : c.counts) EXPECT_EQ(m.count(n.first), n.second) << n.first;
    ASSERT_EQ(zub_OpenSolution(m.obj, dir.at(c.solOut).c_str(), &m.st), 0) << m.st.msg;
    for (const FieldValues &f : c.fields) {
      const zub_solution *s = m.obj->*f.list;
      for (int i = 1; s && i < f.position; i++) s = s->next;
      ASSERT_NE(s, nullptr) << f.position;
      // Values per node of a scalar, vector, symmetric matrix, matrix of a 3-D mesh.
      const int width3d[5] = {0, 1, 3, 6, 9};
      ASSERT_TRUE(s->kind >= 1 && s->kind <= 4);
      const size_t first = (size_t)s->nbrNod * width3d[s->kind];
      ASSERT_EQ(f.values.size(), (size_t)s->nbrEnt * first) << f.position;
      EXPECT_EQ(std::vector<double>(s->sol + first, s->sol + first + f.values.size()), f.values) << f.position;
    }
    // The 3-D vertices keep their z, the 2-D ones have z = 0.
    for (int v = 1; v <= m.count(1); v++)
      EXPECT_TRUE(coord(m, v, 2) == 0.0 || coord(m, v, 2) == 1.0) << v << " " << coord(m, v, 2);
  }
}

// A field that would have no value for some entity of the result refuses the run: the reason,
// the file that could not be appended, status 1 and nothing written.
TEST(BatchTools, FieldsThatCannotBeCarriedRefuseTheRun) {
  const struct {
    const char *label;
    std::vector<std::pair<const char *, std::string>> files;
    const char *first, *second;  // concatenated in this order
    std::string reason;          // the library's line; the mode's line names the second mesh
  } cases[] = {
      {"vertex field of the first mesh only",
       {{"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtVertices\n4\n1 1\n1\n2\n3\n4\n")},
        {"u.mesh", kMovedTetrahedron}},
       "t.mesh", "u.mesh",
       "Cannot append the vertex fields: the receiving mesh has 1 of them and the appended mesh 0, so field 1 would "
       "have no value at some vertices\n"},
      {"tetrahedron field of the second mesh only",
       {{"t.mesh", kTetrahedron},
        {"u.mesh", kMovedTetrahedron},
        {"u.sol", solution(3, "SolAtTetrahedra\n1\n1 1\n2\n")}},
       "t.mesh", "u.mesh",
       "Cannot append the tetrahedron fields: the receiving mesh has 0 of them and the appended mesh 1, so field 1 "
       "would have no value at some elements\n"},
      {"a scalar against a vector",
       {{"t.mesh", kTetrahedron}, {"t.sol", solution(3, "SolAtTetrahedra\n1\n1 1\n2\n")},
        {"u.mesh", kMovedTetrahedron}, {"u.sol", solution(3, "SolAtTetrahedra\n1\n1 2\n2 3 4\n")}},
       "t.mesh", "u.mesh",
       "Cannot append the tetrahedron fields: field 1 differs: kind 1, degree 0, nodes 1 in the receiving mesh; "
       "kind 2, degree 0, nodes 1 in the appended mesh\n"},
      {"a 2-D metric in a 3-D mesh",
       {{"tri.mesh", kPlanarTriangle},
        {"tri.sol", solution(2, "SolAtVertices\n3\n1 3\n1 0 1\n1 0 1\n1 0 1\n")},
        {"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtVertices\n4\n1 3\n1 0 1 0 0 1\n1 0 1 0 0 1\n1 0 1 0 0 1\n1 0 1 0 0 1\n")}},
       "tri.mesh", "t.mesh",
       "Cannot append the vertex fields: field 1 is a matrix of the 2-D receiving mesh and the result is 3-D\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    WorkDir dir;
    for (const auto &f : c.files) dir.write(f.first, f.second);
    const size_t inputs = dir.files().size();
    Outcome r = zubel4(dir.path, {"-concatenate", "-in", c.first, c.second});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string error = "  ## ERROR: " + std::string(c.second) + " cannot be appended, nothing written\n";
    EXPECT_TRUE(contains(r.out, c.reason + error)) << r.out;
    EXPECT_EQ(dir.files().size(), inputs);
  }
}

// A field file whose type code is not one of the four kinds is refused as any damaged field
// file: the reader's line names the keyword and the file, the run ends with 1, nothing is
// written.
TEST(BatchTools, UnknownFieldTypeIsRefused) {
  const std::vector<std::vector<std::string>> runs = {
      {"-checksurf", "-in", "t.mesh", "-sol", "bad.sol"},
      {"-duplicate", "-in", "t.mesh", "-sol", "bad.sol", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle",
       "90"},
      {"-capping", "-in", "t.mesh", "-sol", "bad.sol", "-plane", "1", "0", "0", "-0.25"},
      {"-rad", "-in", "t.mesh", "-sol", "bad.sol", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5"},
      {"-minimesh", "t.mesh", "-sol", "bad.sol", "-typ", "Tet", "-num", "1", "-lvl", "1"},
  };
  for (const auto &args : runs) {
    SCOPED_TRACE(args[0]);
    WorkDir dir;
    dir.write("t.mesh", kTetrahedron);
    dir.write("bad.sol", solution(3, "SolAtVertices\n4\n1 7\n1\n2\n3\n4\n"));
    Outcome r = zubel4(dir.path, args);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "  zub_OpenSolution failed error   2 : Invalid type 7 of field 1 for SolAtVertices "
                                "(1 scalar, 2 vector, 3 symmetric matrix, 4 matrix)\nin solution file bad.sol\n"))
        << r.out;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"bad.sol", "t.mesh"}));
  }
}

// Layer 1 about tetrahedron 1 keeps the elements whose vertices all belong to it (itself),
// adds its four faces, and keeps every vertex of the input.
TEST(BatchTools, MiniMeshKeepsTheLayersAndTheirFaces) {
  WorkDir dir;
  dir.write("cube.mesh", cubeOfTetrahedra());
  Outcome r = zubel4(dir.path, {"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1"});
  ASSERT_EQ(r.status, 0) << r.out;
  Mesh m(dir.at("cube.o.meshb"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  EXPECT_EQ(m.count(1), 8);
  EXPECT_EQ(m.count(8), 1);
  EXPECT_EQ(m.count(5), 4);

  r = zubel4(dir.path, {"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "7", "-lvl", "1", "-out", "seven"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, "  Entity 7 out of range: type 8 has entities 1 to 6\n")) << r.out;
  EXPECT_FALSE(dir.has("seven.meshb"));
  r = zubel4(dir.path, {"-minimesh", "cube.mesh", "-typ", "Cube", "-num", "1", "-lvl", "1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.out, "Unknown type Cube")) << r.out;
}

TEST(BatchTools, EdgesAndCornersOfASurface) {
  WorkDir dir;
  dir.write("quads.mesh", fourQuadrilaterals());
  ASSERT_EQ(zubel4(dir.path, {"-addedges", "quads.mesh"}).status, 0);
  ASSERT_EQ(zubel4(dir.path, {"-addcorners", "quads.mesh"}).status, 0);
  Mesh e(dir.at("quads.e.meshb"));
  ASSERT_EQ(e.rc, 0) << e.st.msg;
  EXPECT_EQ(e.count(3), 8);  // the outline of the 2 x 2 square
  Mesh c(dir.at("quads.c.meshb"));
  ASSERT_EQ(c.rc, 0) << c.st.msg;
  ASSERT_EQ(c.count(2), 1);
  EXPECT_EQ(c.obj->corIdx[1], 5);  // the centre, where four references meet
}

TEST(BatchTools, ConvertReadsCgnsMeshAndFields) {
  WorkDir dir;
  {
    int fn = 0, base = 0, zone = 0, c = 0, sec = 0, sol = 0, f = 0;
    ASSERT_EQ(cg_open(dir.at("t.cgns").c_str(), CG_MODE_WRITE, &fn), 0) << cg_get_error();
    cg_base_write(fn, "Base", 3, 3, &base);
    cgsize_t size[3] = {4, 1, 0};
    cg_zone_write(fn, base, "Zone", size, CGNS_ENUMV(Unstructured), &zone);
    const double x[4] = {0, 1, 0, 0}, y[4] = {0, 0, 1, 0}, z[4] = {0, 0, 0, 1}, p[4] = {1.5, 2.5, 3.5, 4.5};
    cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateX", x, &c);
    cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateY", y, &c);
    cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateZ", z, &c);
    const cgsize_t tet[4] = {1, 2, 3, 4};
    cg_section_write(fn, base, zone, "Tets", CGNS_ENUMV(TETRA_4), 1, 1, 0, tet, &sec);
    cg_sol_write(fn, base, zone, "Flow", CGNS_ENUMV(Vertex), &sol);
    cg_field_write(fn, base, zone, sol, CGNS_ENUMV(RealDouble), "Pressure", p, &f);
    cg_close(fn);
  }
  Outcome r = zubel4(dir.path, {"-convert", "t.cgns", "-ascii", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "Output will be in ascii format \nOutput will be in ascii format \n")) << r.out;
  EXPECT_TRUE(contains(r.out, "Case of cgns file: t.cgns\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  %% Mesh written in t.mesh\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  %% Solution written in t.sol\n")) << r.out;
  Mesh m(dir.at("t.mesh"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  EXPECT_EQ(m.count(8), 1);
  ASSERT_EQ(zub_OpenSolution(m.obj, dir.at("t.sol").c_str(), &m.st), 0) << m.st.msg;
  EXPECT_EQ(m.obj->verSol->sol[4], 4.5);

  r = zubel4(dir.path, {"-convert", "t.cgns", "-checksurf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "Surface reconstruction mode will be used \n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  Launching Surface Reconstruction Mode. This may take a while\n \n")) << r.out;
  Mesh s(dir.at("t.meshb"));
  ASSERT_EQ(s.rc, 0) << s.st.msg;
  EXPECT_EQ(s.count(5), 4);
  EXPECT_TRUE(dir.has("t.solb"));
}

// A mesh the generator cannot read: the reader's line names the file and the reason, then the
// mode's own line; status 1, nothing written.
TEST(BatchTools, SolutionGeneratorSaysWhyTheMeshCannotBeRead) {
  const struct {
    const char *mesh;
    const char *text;  // null: no such file
    const char *line;
  } cases[] = {
      {"missing.mesh", nullptr,
       " zub_OpenMesh failed error   2 : Cannot open mesh file missing.mesh\n"
       "the file cannot be opened: No such file or directory\n"},
      {"words.mesh", "just some words\n",
       " zub_OpenMesh failed error   2 : Cannot open mesh file words.mesh\nno MeshVersionFormatted keyword\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mesh);
    WorkDir dir;
    if (c.text) dir.write(c.mesh, c.text);
    Outcome r = zubel4(dir.path, {"-solana", "-in", c.mesh, "-test"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, std::string(c.line) + "\nError while opening the mesh \n")) << r.out;
    EXPECT_FALSE(dir.has("test.sol"));
  }
}

// The generator's field: cos(2 pi x) exp(-r^2), r the distance to (0.5, 0.5, 0).
TEST(BatchTools, SolutionGeneratorWritesTheTestField) {
  WorkDir dir;
  dir.write("cube.mesh", cubeOfTetrahedra());
  Outcome r = zubel4(dir.path, {"-solana", "-in", "cube.mesh", "-test"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "nbrVer = 8 \nKeyword test \ndegSol 3 \n")) << r.out;
  Mesh m(dir.at("cube.mesh"));
  ASSERT_EQ(zub_OpenSolution(m.obj, dir.at("test.sol").c_str(), &m.st), 0) << m.st.msg;
  const double want2 = std::cos(2 * M_PI) * std::exp(-0.5);        // vertex 2 = (1, 0, 0)
  const double want7 = std::cos(2 * M_PI) * std::exp(-(0.5 + 1));  // vertex 7 = (1, 1, 1)
  EXPECT_NEAR(m.obj->verSol->sol[2], want2, 1e-12);
  EXPECT_NEAR(m.obj->verSol->sol[7], want7, 1e-12);
}

}  // namespace
