// What the batch modes write, read back through the mesh library, and the console lines that
// scripts look for.
#include <cgnslib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "tests/app/app_fixture.h"
#include "tests/common/hybrid_meshes.h"
#include "tests/common/section_count.h"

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

// The numbers that follow a keyword of a text mesh file, read as words up to the next keyword:
// the count, then the rows.
std::vector<std::string> wordsAfter(const std::string &text, const std::string &keyword) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string w;
  bool on = false;
  while (in >> w) {
    if (std::isalpha((unsigned char)w[0])) {
      if (on) break;
      on = w == keyword;
      continue;
    }
    if (on) words.push_back(w);
  }
  return words;
}

// Two triangles meeting on a side whose two vertices are given twice: the corners, required
// vertices and normal links that named both copies name the merged vertex once (the first
// entry staying, with its reference or its normal), read back from the text file.
TEST(BatchTools, MergedVerticesAreNamedOnceInEveryListOfVertices) {
  WorkDir dir;
  dir.write("twice.mesh",
            "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n0 0 0 1\n1 0 0 2\n0 1 0 3\n1 0 0 4\n1 1 0 5\n0 1 0 6\n"
            "Triangles\n2\n1 2 3 1\n4 5 6 2\nCorners\n3\n2 4 1\nRequiredVertices\n3\n4 2 3\n"
            "Normals\n2\n0 0 1\n0 0 -1\nNormalAtVertices\n3\n2 1\n4 2\n5 2\nEnd\n");
  Outcome r = zubel4(dir.path, {"-mergevertices", "twice.mesh", "-dist", "0", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream f(dir.at("twice.merge.mesh"));
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  using W = std::vector<std::string>;
  EXPECT_EQ(wordsAfter(text, "Vertices").front(), "4") << text;
  EXPECT_EQ(wordsAfter(text, "Corners"), (W{"2", "2", "1"})) << text;
  EXPECT_EQ(wordsAfter(text, "RequiredVertices"), (W{"2", "2", "3"})) << text;
  EXPECT_EQ(wordsAfter(text, "NormalAtVertices"), (W{"2", "2", "1", "4", "2"})) << text;
  EXPECT_EQ(wordsAfter(text, "Triangles"), (W{"2", "1", "2", "3", "1", "2", "4", "3", "2"})) << text;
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

// One hexahedron (x in 0..1), two prisms (1..2) and six pyramids around the centre of the cube
// 2..3, of one reference: the boundary is 12 quadrilaterals and 4 triangles; the faces between
// the kinds are inside the mesh.
TEST(BatchTools, SurfaceReconstructionOfAHybridMeshAddsOnlyItsBoundary) {
  WorkDir dir;
  dir.write("hybrid.mesh",
            "MeshVersionFormatted 2\nDimension 3\nVertices\n17\n"
            "0 0 0 0\n1 0 0 0\n1 1 0 0\n0 1 0 0\n0 0 1 0\n1 0 1 0\n1 1 1 0\n0 1 1 0\n"
            "2 0 0 0\n2 1 0 0\n2 0 1 0\n2 1 1 0\n3 0 0 0\n3 0 1 0\n3 1 0 0\n3 1 1 0\n2.5 0.5 0.5 0\n"
            "Hexahedra\n1\n1 2 3 4 5 6 7 8 1\nPrisms\n2\n2 9 6 3 10 7 1\n9 11 6 10 12 7 1\n"
            "Pyramids\n6\n9 10 12 11 17 1\n13 15 16 14 17 1\n9 11 14 13 17 1\n10 15 16 12 17 1\n"
            "9 13 15 10 17 1\n11 12 16 14 17 1\nEnd\n");
  const Outcome r = zubel4(dir.path, {"-checksurf", "-in", "hybrid.mesh"});
  ASSERT_EQ(r.status, 0) << r.out;
  Mesh m(dir.at("hybrid.surfOK.meshb"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  EXPECT_EQ(m.count(5), 4);
  EXPECT_EQ(m.count(7), 12);
  EXPECT_TRUE(contains(r.out, "  12 missing quadrilaterals faces are added \n")) << r.out;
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

// A plane well away from every vertex (0.0137 at the nearest) through a cube of tetrahedra and
// two hexahedra with their boundary faces and fields: the section and its fields are written
// byte for byte as before the vertices on a plane were taken within a wider rounding and the
// points no triangle uses were left out (the expected files were written then).
TEST(BatchTools, CappingOfAPlaneAwayFromTheVerticesIsWrittenAsBefore) {
  WorkDir dir;
  const std::string data = std::string(ZUB_TEST_DATA) + "/app/capping_mixed";
  Outcome r = zubel4(dir.path, {"-capping", "-in", data + ".mesh", "-plane", "0.3", "0.7", "-0.2", "-0.4137",
                                "-out", "cap", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  auto text = [](const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  };
  for (const char *ext : {".mesh", ".sol"}) {
    const std::string expected = text(data + ".expected" + ext);
    ASSERT_FALSE(expected.empty()) << ext;
    EXPECT_EQ(text(dir.at(std::string("cap") + ext)), expected) << ext;
  }
}

// The box [-1, 1]^3 of 4 x 4 x 4 cubes of six tetrahedra, text form, vertex (i, j, k) at
// (at(i), -1 + 0.5 j, -1 + 0.5 k).
std::string boxOfTetrahedra(double (*at)(int i)) {
  std::ostringstream mesh;
  mesh.precision(17);
  mesh << "MeshVersionFormatted 2\nDimension 3\nVertices\n125\n";
  for (int k = 0; k < 5; k++)
    for (int j = 0; j < 5; j++)
      for (int i = 0; i < 5; i++) mesh << at(i) << " " << -1 + 0.5 * j << " " << -1 + 0.5 * k << " 0\n";
  // The six monotone paths from corner 0 to corner 7 of each cube (bits x = 1, y = 2, z = 4).
  static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
  mesh << "Tetrahedra\n384\n";
  for (int k = 0; k < 4; k++)
    for (int j = 0; j < 4; j++)
      for (int i = 0; i < 4; i++)
        for (const auto &p : path) {
          for (int c : {0, p[0], p[1], 7})
            mesh << 1 + (i + (c & 1)) + 5 * (j + ((c >> 1) & 1)) + 25 * (k + ((c >> 2) & 1)) << " ";
          mesh << "1\n";
        }
  mesh << "End\n";
  return mesh.str();
}

// The box with its middle layer written at x = -2.75e-12 as Gmsh rounds it, cut by x = 0: the
// section is the layer's 32 triangles on its 25 vertices, each point once, no face of zero area.
TEST(BatchTools, CappingAlongALayerWrittenWithRoundingGivesTheLayer) {
  WorkDir dir;
  dir.write("box.mesh", boxOfTetrahedra([](int i) { return i == 2 ? -2.75e-12 : -1 + 0.5 * i; }));
  Outcome r = zubel4(dir.path, {"-capping", "-in", "box.mesh", "-plane", "1", "0", "0", "0", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  Mesh m(dir.at("box.capping.mesh"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  ASSERT_EQ(m.count(1), 25);
  ASSERT_EQ(m.count(5), 32);
  std::set<std::pair<double, double>> at25;
  for (int v = 1; v <= 25; v++) {
    EXPECT_EQ(coord(m, v, 0), -2.75e-12) << v;
    at25.insert({coord(m, v, 1), coord(m, v, 2)});
  }
  EXPECT_EQ(at25.size(), 25u);
  for (int t = 1; t <= 32; t++) {
    const int *n = &m.obj->triIdx[3 * t];
    const double ay = coord(m, n[1], 1) - coord(m, n[0], 1), az = coord(m, n[1], 2) - coord(m, n[0], 2);
    const double by = coord(m, n[2], 1) - coord(m, n[0], 1), bz = coord(m, n[2], 2) - coord(m, n[0], 2);
    EXPECT_DOUBLE_EQ(std::fabs(ay * bz - az * by) / 2, 0.125) << t;
  }
}

// One plane, one cap: the box cut along its faces y = -1 and y = 1 and its middle layer y = 0,
// each plane written either way round and moved by 1e-13 or 1e-10 (half the on-level
// tolerance, 1e-10 of the box's extent) either way. Each writes the 2 x 2 square: 25 vertices
// on the plane and 32 triangles of area 1/8, facing the side the equation gives as positive.
TEST(BatchTools, CappingOfAPlaneIsOneCapWhateverItsSign) {
  WorkDir dir;
  dir.write("box.mesh", boxOfTetrahedra([](int i) { return -1 + 0.5 * i; }));
  for (double level : {-1.0, 1.0, 0.0})
    for (double sign : {1.0, -1.0})
      for (double shift : {0.0, 1e-13, -1e-13, 1e-10, -1e-10}) {
        char plane[4][32];
        snprintf(plane[0], sizeof plane[0], "0");
        snprintf(plane[1], sizeof plane[1], "%.17g", sign);
        snprintf(plane[2], sizeof plane[2], "0");
        snprintf(plane[3], sizeof plane[3], "%.17g", -sign * (level + shift));
        SCOPED_TRACE(std::string("plane ") + plane[0] + " " + plane[1] + " " + plane[2] + " " + plane[3]);
        std::remove(dir.at("box.capping.mesh").c_str());
        Outcome r = zubel4(dir.path, {"-capping", "-in", "box.mesh", "-plane", plane[0], plane[1], plane[2], plane[3],
                                      "-ascii"});
        ASSERT_EQ(r.status, 0) << r.out;
        Mesh m(dir.at("box.capping.mesh"));
        ASSERT_EQ(m.rc, 0) << m.st.msg;
        EXPECT_EQ(m.count(1), 25);
        ASSERT_EQ(m.count(5), 32);
        for (int v = 1; v <= 25; v++) EXPECT_EQ(coord(m, v, 1), level) << v;
        for (int t = 1; t <= 32; t++) {
          const int *n = &m.obj->triIdx[3 * t];
          const double az = coord(m, n[1], 2) - coord(m, n[0], 2), ax = coord(m, n[1], 0) - coord(m, n[0], 0);
          const double bz = coord(m, n[2], 2) - coord(m, n[0], 2), bx = coord(m, n[2], 0) - coord(m, n[0], 0);
          // The y component of the normal, against the plane's.
          EXPECT_DOUBLE_EQ(sign * (az * bx - ax * bz) / 2, 0.125) << t;
        }
      }
}

// The written section read back by the coordinates of its triangles and edges.
SectionCount countWritten(const std::string &path) {
  Mesh m(path);
  EXPECT_EQ(m.rc, 0) << m.st.msg;
  std::vector<std::array<double, 3>> tri, edg;
  auto point = [&](int v) { return std::array<double, 3>{coord(m, v, 0), coord(m, v, 1), coord(m, v, 2)}; };
  for (int t = 1; m.rc == 0 && t <= m.count(5); t++)
    for (int c = 0; c < 3; c++) tri.push_back(point(m.obj->triIdx[3 * t + c]));
  for (int e = 1; m.rc == 0 && e <= m.count(3); e++)
    for (int c = 0; c < 2; c++) edg.push_back(point(m.obj->edgIdx[2 * e + c]));
  return countSection(tri, edg);
}

// The caps of meshes whose kinds meet on the plane (or the cylinder) are given once by the
// program as a script runs it, whichever way the shape is written and a hair off it: each face
// once, the outline traced by boundary edges once each, no crack. Hand values as in the
// library's tests: a tetrahedron under a prism 1 triangle and 3 sides, 32 triangles of
// tetrahedra under prisms and of four kinds with 16 sides, a hexahedron over a pyramid 2
// triangles and 4 sides; the pipe of tetrahedra inside prisms (its inner hexagon a rounding off
// radius 1) at -dist 1 its six walls, 12 triangles, the rims open.
TEST(BatchTools, CapsWhereElementKindsMeetAreWrittenOnce) {
  WorkDir dir;
  const struct {
    const char *name;
    HybridMesh mesh;
    int triangles, open;
    double area;
  } planes[] = {{"tetprism.mesh", hybrid::tetUnderPrism(), 1, 3, 0.5},
                {"grid.mesh", hybrid::tetsUnderPrisms(4), 32, 16, 1},
                {"hexpyr.mesh", hybrid::hexOverPyramid(), 2, 4, 1},
                {"kinds.mesh", hybrid::fourKinds(4), 32, 16, 1}};
  for (const auto &c : planes) {
    dir.write(c.name, c.mesh.text());
    for (const char *plane : {"0 0 1 0", "0 0 -1 1e-13"}) {
      SCOPED_TRACE(std::string(c.name) + ", plane " + plane);
      std::vector<std::string> args = {"-capping", "-in", c.name, "-plane"};
      std::istringstream words(plane);
      for (std::string w; words >> w;) args.push_back(w);
      for (const char *a : {"-out", "cap.mesh", "-ascii"}) args.push_back(a);
      Outcome r = zubel4(dir.path, args);
      ASSERT_EQ(r.status, 0) << r.out;
      const SectionCount k = countWritten(dir.at("cap.mesh"));
      EXPECT_EQ(k.triangles, c.triangles);
      EXPECT_EQ(k.repeated, 0);
      EXPECT_EQ(k.openSides, c.open);
      EXPECT_EQ(k.untraced, 0);
      EXPECT_EQ(k.tracedTwice, 0);
      EXPECT_EQ(k.tracedInside + k.tracedAlone, 0);
      EXPECT_NEAR(k.area, c.area, 1e-12);
    }
  }
  dir.write("pipe.mesh", hybrid::pipe(true).text());
  for (const char *dist : {"1", "1.0000000000001", "0.9999999999999"}) {
    SCOPED_TRACE(std::string("pipe, -dist ") + dist);
    Outcome r = zubel4(dir.path, {"-rad", "-in", "pipe.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist",
                                  dist, "-out", "rad.mesh", "-ascii"});
    ASSERT_EQ(r.status, 0) << r.out;
    const SectionCount k = countWritten(dir.at("rad.mesh"));
    EXPECT_EQ(k.triangles, 12);
    EXPECT_EQ(k.repeated, 0);
    EXPECT_EQ(k.openSides, 12);
    EXPECT_NEAR(k.area, 6, 1e-12);
  }
}

// Caps at the ends of the scales. The box of side 2e-5 of 4 x 4 x 4 cells of tetrahedra cut
// 5e-14 off its middle layer of vertices x = 0 (2.5e-9 of its size, past the on-level
// tolerance): the thin faces near the layer, conforming, every open side traced, the whole
// section of area 4e-10. The box of side 2 cut by x = -1e-13 (within the tolerance: the layer's
// 32 triangles and 16 sides) written with coefficients from 1e-300 to 1e300.
TEST(BatchTools, CapsAtTheEndsOfTheScalesAreConforming) {
  WorkDir dir;
  dir.write("small.mesh", hybrid::box(4, 1e-5, false).text());
  dir.write("box.mesh", hybrid::box(4, 1, false).text());
  struct Case {
    const char *mesh;
    std::vector<std::string> plane;
    int triangles;  // 0: not counted
    double area;
  };
  const Case cases[] = {{"small.mesh", {"1", "0", "0", "-5e-14"}, 0, 4e-10},
                        {"small.mesh", {"-1", "0", "0", "5e-14"}, 0, 4e-10},
                        {"box.mesh", {"1", "0", "0", "1e-13"}, 32, 4},
                        {"box.mesh", {"1e100", "0", "0", "1e87"}, 32, 4},
                        {"box.mesh", {"1e200", "0", "0", "1e187"}, 32, 4},
                        {"box.mesh", {"1e-170", "0", "0", "1e-183"}, 32, 4},
                        {"box.mesh", {"1e300", "0", "0", "1e287"}, 32, 4},
                        {"box.mesh", {"1e-300", "0", "0", "1e-313"}, 32, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.mesh) + ", plane " + c.plane[0] + " " + c.plane[3]);
    std::vector<std::string> args = {"-capping", "-in", c.mesh, "-plane"};
    args.insert(args.end(), c.plane.begin(), c.plane.end());
    for (const char *a : {"-out", "cap.mesh", "-ascii"}) args.push_back(a);
    Outcome r = zubel4(dir.path, args);
    ASSERT_EQ(r.status, 0) << r.out;
    const SectionCount k = countWritten(dir.at("cap.mesh"));
    if (c.triangles) {
      EXPECT_EQ(k.triangles, c.triangles);
    }
    EXPECT_GT(k.triangles, 0);
    EXPECT_EQ(k.repeated, 0);
    EXPECT_EQ(k.untraced, 0);
    EXPECT_EQ(k.tracedTwice, 0);
    EXPECT_EQ(k.tracedInside + k.tracedAlone, 0);
    EXPECT_NEAR(k.area, c.area, 1e-9 * c.area);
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

// One value per tetrahedron of the cube (10 e for tetrahedron e, and a vector (e, -e, 2e)) goes
// to every section triangle in it, for a plane and for a cylinder; a field at the elements'
// nodes cannot and is named by the keyword it is read and written under (the degree-1 elements'
// one, whatever the field's degree), and no field file is written for it. Which tetrahedron holds a
// triangle is found from the triangle's centroid, independently of the program.
TEST(BatchTools, SectionsCarryOneValuePerElementToTheirTriangles) {
  WorkDir dir;
  dir.write("cube.mesh", cubeOfTetrahedra());
  std::string sol = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n1\n2\n3\n4\n5\n6\n7\n8\n"
                    "SolAtTetrahedra\n6\n2 1 2\n";
  for (int e = 1; e <= 6; e++)
    sol += std::to_string(10 * e) + " " + std::to_string(e) + " " + std::to_string(-e) + " " + std::to_string(2 * e) + "\n";
  dir.write("cube.sol", sol + "End\n");
  // At the nodes of degree 1 (4 per tetrahedron) and of degree 2 (10).
  for (const auto &nodes : {std::make_pair("nodal1.sol", "1 4\n"), std::make_pair("nodal2.sol", "2 10\n")}) {
    std::string nodal = std::string("MeshVersionFormatted 2\nDimension 3\nHOSolAtTetrahedraP1\n6\n1 1\n") + nodes.second;
    for (int e = 1; e <= 6; e++) nodal += nodes.second[0] == '1' ? "1 2 3 4\n" : "1 2 3 4 5 6 7 8 9 10\n";
    dir.write(nodes.first, nodal + "End\n");
  }
  for (const char *mode : {"-capping", "-rad"}) {
    for (const char *nodal : {"nodal1.sol", "nodal2.sol"}) {
      std::vector<std::string> args = {mode, "-in", "cube.mesh", "-sol", nodal, "-out", "nodal"};
      const std::vector<std::string> shape = mode == std::string("-capping")
                                                 ? std::vector<std::string>{"-plane", "1", "1", "1", "-1.3"}
                                                 : std::vector<std::string>{"-axis", "0", "0", "1", "-cent", "0", "0",
                                                                            "0", "-dist", "0.7"};
      args.insert(args.end(), shape.begin(), shape.end());
      Outcome r = zubel4(dir.path, args);
      ASSERT_EQ(r.status, 0) << nodal << r.out;
      EXPECT_TRUE(contains(r.out, "  Fields left out: HOSolAtTetrahedraP1 (a section carries the fields at vertices "
                                  "and one value per cut volume element)\n")) << r.out;
      EXPECT_TRUE(dir.has("nodal.meshb"));
      EXPECT_FALSE(dir.has("nodal.solb"));  // nothing else to write
      std::remove(dir.at("nodal.meshb").c_str());
    }
  }
  const struct {
    std::vector<std::string> args;
    const char *out;
  } cases[] = {
      {{"-capping", "-in", "cube.mesh", "-plane", "1", "1", "1", "-1.3"}, "cube.capping"},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.7"}, "cube.rad"},
  };
  static const double corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  static const int tets[6][4] = {{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}, {1, 5, 6, 7}, {1, 6, 2, 7}};
  // Barycentric coordinates of x in tetrahedron e: all at least 0 inside.
  auto inside = [&](int e, const double *x) {
    const double *a = corner[tets[e][0] - 1];
    double m[3][3], r[3];
    for (int k = 0; k < 3; k++) {
      for (int c = 0; c < 3; c++) m[c][k] = corner[tets[e][k + 1] - 1][c] - a[c];
      r[k] = x[k] - a[k];
    }
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    double l[3];
    for (int k = 0; k < 3; k++) {
      double n[3][3];
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) n[i][j] = j == k ? r[i] : m[i][j];
      l[k] = (n[0][0] * (n[1][1] * n[2][2] - n[1][2] * n[2][1]) - n[0][1] * (n[1][0] * n[2][2] - n[1][2] * n[2][0]) +
              n[0][2] * (n[1][0] * n[2][1] - n[1][1] * n[2][0])) / det;
    }
    return l[0] > -1e-12 && l[1] > -1e-12 && l[2] > -1e-12 && l[0] + l[1] + l[2] < 1 + 1e-12;
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.out);
    Outcome r = zubel4(dir.path, c.args);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "left out")) << r.out;
    Mesh m(dir.at(std::string(c.out) + ".meshb"));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    ASSERT_EQ(zub_OpenSolution(m.obj, dir.at(std::string(c.out) + ".solb").c_str(), &m.st), 0) << m.st.msg;
    const int nt = m.count(5);
    ASSERT_GT(nt, 0);
    int n = 0, kind = 0, ite = 0, deg = -1, nod = 0;
    double tim = 0;
    const double *scalar = zub_GetSolutionsArray(m.obj, 103, 1, &n, &kind, &ite, &tim, &deg, &nod, &m.st);
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(n, nt);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(nod, 1);
    const double *vector = zub_GetSolutionsArray(m.obj, 103, 2, &n, &kind, &ite, &tim, &deg, &nod, &m.st);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(zub_GetSolutionsArray(m.obj, 103, 3, &n, &kind, &ite, &tim, &deg, &nod, &m.st), nullptr);
    for (int t = 1; t <= nt; t++) {
      double g[3] = {0, 0, 0};
      for (int k = 0; k < 3; k++)
        for (int d = 0; d < 3; d++) g[d] += coord(m, m.obj->triIdx[3 * t + k], d) / 3;
      std::set<double> allowed;
      for (int e = 0; e < 6; e++)
        if (inside(e, g)) allowed.insert(10.0 * (e + 1));
      EXPECT_TRUE(allowed.count(scalar[t])) << "triangle " << t << " holds " << scalar[t];
      const double e = scalar[t] / 10;
      EXPECT_EQ(vector[3 * t], e);
      EXPECT_EQ(vector[3 * t + 1], -e);
      EXPECT_EQ(vector[3 * t + 2], 2 * e);
    }
  }
}

// When the modes write nothing, or leave elements out, one line says what and why; the status
// stays 0.
// The lines that say why a field file or a radius is refused: the names of the field files
// tried, and the radius, with the run's status and the folder's files before and after.
TEST(BatchTools, RefusalsNameTheFilesTriedAndTheRadius) {
  const std::vector<std::string> rad = {"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    std::vector<std::string> args;
    int status;
    const char *line;
    std::vector<std::string> added;  // the files the run leaves beside its input
  } cases[] = {
      // A field file named on the line: that one name is tried, and the run fails.
      {{"-capping", "-in", "cube.mesh", "-sol", "missing.sol", "-plane", "1", "0", "0", "-0.5"},
       1,
       " zub_OpenSolution failed error   2 : Cannot open solution file missing.sol\n",
       {}},
      // None named: the mesh's base name and its two extensions, in that order; the section
      // goes without fields.
      {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5"},
       0,
       " zub_OpenSolution failed error   2 : Cannot open solution file cube, cube.solb or cube.sol\n",
       {"cube.capping.meshb"}},
      {with(rad, {"-dist", "nan"}), 2, "  ERROR: -dist names no distance (a finite number, 0 or more)\n", {}},
      {with(rad, {"-dist", "-0.5"}), 2, "  ERROR: -dist names no distance (a finite number, 0 or more)\n", {}},
  };
  for (const auto &c : cases) {
    std::string what;
    for (const std::string &a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    WorkDir dir;
    dir.write("cube.mesh", cubeOfTetrahedra());
    ASSERT_EQ(dir.files(), std::vector<std::string>{"cube.mesh"});
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_TRUE(contains(r.out, c.line)) << r.out;
    std::vector<std::string> after = c.added;
    after.push_back("cube.mesh");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(dir.files(), after);
  }
}

TEST(BatchTools, SectionModesSayWhatTheyLeaveOut) {
  WorkDir dir;
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("p2.mesh", oneP2Tetrahedron());
  dir.write("quads.mesh", fourQuadrilaterals());
  // The cube's tetrahedra and, beside them, a P2 tetrahedron at x in [3, 4].
  std::string mixed = cubeOfTetrahedra();
  mixed = mixed.substr(0, mixed.find("Tetrahedra"));
  mixed.replace(mixed.find("Vertices\n8\n"), std::strlen("Vertices\n8\n"), "Vertices\n18\n");
  const char *p2 = oneP2Tetrahedron();
  std::string nodes = std::strstr(p2, "Vertices\n10\n") + std::strlen("Vertices\n10\n");
  nodes = nodes.substr(0, nodes.find("TetrahedraP2"));
  std::istringstream in(nodes);
  for (int v = 0; v < 10; v++) {
    double x, y, z;
    int ref;
    in >> x >> y >> z >> ref;
    mixed += std::to_string(x + 3) + " " + std::to_string(y) + " " + std::to_string(z) + " 0\n";
  }
  const std::string tets = std::strstr(cubeOfTetrahedra(), "Tetrahedra");
  mixed += tets.substr(0, tets.find("End")) + "TetrahedraP2\n1\n9 10 11 12 13 14 15 16 17 18 3\nEnd\n";
  dir.write("mixed.mesh", mixed);
  const std::vector<std::string> rad = {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    std::vector<std::string> args;
    const char *line;
    const char *written;  // null: nothing of the run's outputs exists afterwards
  } cases[] = {
      {{"-capping", "-in", "p2.mesh", "-plane", "1", "0", "0", "-0.25"},
       "  No file written: the capping mode cuts degree-1 volume elements only and the mesh has none "
       "(left out: 1 TetrahedraP2)\n",
       nullptr},
      {with({"-rad", "-in", "p2.mesh"}, with(rad, {"0.25"})),
       "  No file written: the radial distance mode cuts degree-1 volume elements only and the mesh has none "
       "(left out: 1 TetrahedraP2)\n",
       nullptr},
      {{"-capping", "-in", "quads.mesh", "-plane", "1", "0", "0", "-0.5"},
       "  No file written: the capping mode cuts degree-1 volume elements only and the mesh has none\n", nullptr},
      {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-5"},
       "  No file written: the plane cuts no degree-1 volume element\n", nullptr},
      {with({"-rad", "-in", "cube.mesh"}, with(rad, {"5"})),
       "  No file written: the cylinder cuts no degree-1 volume element\n", nullptr},
      {{"-capping", "-in", "mixed.mesh", "-plane", "1", "0", "0", "-0.5"},
       "  Left out: 1 TetrahedraP2 (the capping mode cuts degree-1 volume elements only)\n", "mixed.capping.meshb"},
      {with({"-rad", "-in", "mixed.mesh"}, with(rad, {"0.5"})),
       "  Left out: 1 TetrahedraP2 (the radial distance mode cuts degree-1 volume elements only)\n",
       "mixed.rad.meshb"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    const std::vector<std::string> before = dir.files();
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, c.line)) << r.out;
    if (c.written) {
      EXPECT_TRUE(dir.has(c.written));
      Mesh m(dir.at(c.written));
      ASSERT_EQ(m.rc, 0) << m.st.msg;
      EXPECT_GT(m.count(5), 0);
      EXPECT_EQ(m.count(15), 0);
      std::remove(dir.at(c.written).c_str());
    } else {
      EXPECT_EQ(dir.files(), before);
    }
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

// Runs a mode once with the axis given and once with the unit axis it points along, each in a
// folder of its own, and checks that both write the same vertices (to 1e-12). The run with the
// given axis is returned for its console.
Outcome runBesideUnitAxis(const std::vector<std::string> &before, const std::vector<std::string> &after,
                          const std::vector<std::string> &axis, const std::vector<std::string> &unit,
                          const std::string &output) {
  Outcome outcomes[2];
  std::unique_ptr<Mesh> meshes[2];
  for (int k = 0; k < 2; k++) {
    WorkDir dir;
    dir.write("hex.mesh", twoHexahedra());
    std::vector<std::string> args = before;
    args.insert(args.end(), k == 0 ? axis.begin() : unit.begin(), k == 0 ? axis.end() : unit.end());
    args.insert(args.end(), after.begin(), after.end());
    outcomes[k] = zubel4(dir.path, args);
    EXPECT_EQ(outcomes[k].status, 0) << outcomes[k].out;
    meshes[k] = std::make_unique<Mesh>(dir.at(output));
  }
  Mesh &a = *meshes[0], &b = *meshes[1];
  EXPECT_EQ(a.rc, 0) << a.st.msg;
  EXPECT_EQ(b.rc, 0) << b.st.msg;
  EXPECT_GT(b.count(1), 0);
  EXPECT_EQ(a.count(1), b.count(1));
  EXPECT_EQ(a.count(5), b.count(5));
  if (a.rc == 0 && b.rc == 0 && a.count(1) == b.count(1)) {
    for (int v = 1; v <= a.count(1); v++)
      for (int k = 0; k < 3; k++) EXPECT_NEAR(coord(a, v, k), coord(b, v, k), 1e-12) << axis[0] << " " << v;
  }
  return outcomes[0];
}

// An axis is a direction whatever its length: one whose squares underflow or overflow, or one
// shorter than 1e-8, gives the section of the unit axis it points along and prints its unit
// components.
TEST(BatchTools, RadialAxisOfAnyLengthIsItsDirection) {
  const double half = std::sqrt(0.5);
  const struct {
    std::vector<std::string> axis, unit;
    double x, y, z;  // the printed unit components
  } cases[] = {
      {{"1e-200", "1e-200", "0"}, {"1", "1", "0"}, half, half, 0},
      {{"1e200", "1e200", "0"}, {"1", "1", "0"}, half, half, 0},
      {{"-3e-300", "0", "4e-300"}, {"-0.6", "0", "0.8"}, -0.6, 0, 0.8},
      {{"0", "0", "1e-9"}, {"0", "0", "1"}, 0, 0, 1},
  };
  for (const auto &c : cases) {
    const Outcome r = runBesideUnitAxis({"-rad", "-in", "hex.mesh", "-axis"}, {"-cent", "0", "0", "0.5", "-dist", "0.5"},
                                        c.axis, c.unit, "hex.rad.meshb");
    const size_t at = r.out.find("  Normalized Axis parameters: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    double x = 9, y = 9, z = 9;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "  Normalized Axis parameters: %lf %lf %lf", &x, &y, &z), 3);
    EXPECT_NEAR(x, c.x, 2e-16) << c.axis[0];
    EXPECT_NEAR(y, c.y, 2e-16) << c.axis[0];
    EXPECT_NEAR(z, c.z, 2e-16) << c.axis[0];
  }
}

// The rotation axis of -duplicate is a direction too: an axis shorter than 1e-8 or one whose
// squares underflow or overflow turns the copies as its unit axis does (a rotation about an
// axis of another length would scale and shear them).
TEST(BatchTools, DuplicationAxisOfAnyLengthIsItsDirection) {
  const struct {
    std::vector<std::string> axis, unit;
  } cases[] = {
      {{"0", "0", "1e-9"}, {"0", "0", "1"}},
      {{"1e-200", "1e-200", "0"}, {"1", "1", "0"}},
      {{"0", "3e200", "4e200"}, {"0", "0.6", "0.8"}},
  };
  for (const auto &c : cases)
    runBesideUnitAxis({"-duplicate", "-in", "hex.mesh", "-axis"}, {"-cent", "0", "0", "0", "-angle", "90", "-ascii"},
                      c.axis, c.unit, "hex.merge.mesh");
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

// A sector of an annulus about the centre (cx, cy) in the plane z (z written in 3-D), radii R
// to 2R, from angle 0 to `degrees`, triangles of (rings + 1) x (spokes + 1) points; the points
// of its two straight sides are given at their exact angle (long double), those at 0 and 90
// degrees exactly on the lines through the centre along the axes.
std::string sectorMesh(double R, int degrees, int dim, int rings = 2, int spokes = 3, double cx = 0, double cy = 0,
                       double z = 0) {
  std::ostringstream s;
  s.precision(17);
  s << "MeshVersionFormatted 2\nDimension " << dim << "\nVertices\n" << (rings + 1) * (spokes + 1) << "\n";
  const long double pi = 3.141592653589793238462643383279502884L;
  for (int j = 0; j <= spokes; j++)
    for (int i = 0; i <= rings; i++) {
      const long double r = R * (1.0L + (long double)i / rings), a = pi * degrees * j / (180.0L * spokes);
      double x = (double)(cx + r * cosl(a)), y = (double)(cy + r * sinl(a));
      if (j == 0) y = cy;
      if (j == spokes && degrees == 90) x = cx;
      s << x << " " << y;
      if (dim == 3) s << " " << z;
      s << " 0\n";
    }
  s << "Triangles\n" << 2 * rings * spokes << "\n";
  for (int j = 0; j < spokes; j++)
    for (int i = 0; i < rings; i++) {
      const int a = 1 + i + (rings + 1) * j, b = a + 1, c = a + rings + 1, d = c + 1;
      s << a << " " << b << " " << d << " 1\n" << a << " " << d << " " << c << " 1\n";
    }
  s << "End\n";
  return s.str();
}

// The vertices of out after those of in are in's turned by 90, 180 and 270 degrees about z
// ((x, y) -> (-y, x)), bit for bit.
void expectQuarterTurns(Mesh &in, Mesh &out) {
  const int n = in.count(1);
  ASSERT_EQ(out.count(1), 4 * n);
  for (int k = 1; k <= 3; k++)
    for (int v = 1; v <= n; v++) {
      double x = coord(in, v, 0), y = coord(in, v, 1);
      for (int q = 0; q < k; q++) {
        const double t = x;
        x = -y, y = t;
      }
      EXPECT_EQ(coord(out, k * n + v, 0), x) << "copy " << k << ", vertex " << v;
      EXPECT_EQ(coord(out, k * n + v, 1), y) << "copy " << k << ", vertex " << v;
    }
}

// The copies of -duplicate lie at the angle asked for: a quarter of an annulus turned by 90,
// 180 and 270 degrees gives copies whose vertices are the exact quarter turns of the original
// ((x, y) -> (-y, x)), bit for bit, at radius 1 and 1000, so an exact merge closes every seam
// (4 seams of 3 vertices); a sixth turned by 60 ... 300 degrees has its seams within 1e-12 of
// the radius (6 seams of 3 vertices merged), where the ten-digit factor of degrees to radians
// left them 1e-9 of the radius apart. In 2-D and 3-D.
TEST(BatchTools, DuplicatedSectorsMeetOnTheirSeams) {
  for (int dim : {2, 3})
    for (double R : {1.0, 1000.0}) {
      SCOPED_TRACE("dimension " + std::to_string(dim) + ", radius " + std::to_string(R));
      WorkDir dir;
      dir.write("quarter.mesh", sectorMesh(R, 90, dim));
      Outcome r = zubel4(dir.path, {"-duplicate", "-in", "quarter.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0",
                                    "-angle", "90", "180", "270", "-ascii"});
      ASSERT_EQ(r.status, 0) << r.out;
      Mesh in(dir.at("quarter.mesh")), out(dir.at("quarter.merge.mesh"));
      ASSERT_EQ(out.rc, 0) << out.st.msg;
      expectQuarterTurns(in, out);
      r = zubel4(dir.path, {"-mergevertices", "quarter.merge.mesh", "-dist", "0", "-ascii"});
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(contains(r.out, "  Merge vertices: 12 vertices are removed \n")) << r.out;

      dir.write("sixth.mesh", sectorMesh(R, 60, dim));
      char dist[32];
      std::snprintf(dist, sizeof dist, "%.17g", 1e-12 * R);
      r = zubel4(dir.path, {"-duplicate", "-in", "sixth.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle",
                            "60", "120", "180", "240", "300", "-ascii"});
      ASSERT_EQ(r.status, 0) << r.out;
      r = zubel4(dir.path, {"-mergevertices", "sixth.merge.mesh", "-dist", dist, "-ascii"});
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(contains(r.out, "  Merge vertices: 18 vertices are removed \n")) << r.out;
    }
}

// About an axis through the origin given by another of its points (z through (0, 0, 0.7) for a
// sector in the plane z = 0.1) the copies are still the exact quarter turns, and -dist 0
// closes the seams: the coordinate along the axis is kept. About an axis off the origin the
// copies lie within rounding of their place, p - c being rounded: a merge within 1e-12 of the
// largest coordinate closes every seam (4 seams of 3 vertices), in 2-D and 3-D.
TEST(BatchTools, DuplicatedSectorsAboutAnotherCentreMeetWithinRounding) {
  {
    WorkDir dir;
    dir.write("q.mesh", sectorMesh(0.3, 90, 3, 2, 3, 0, 0, 0.1));
    Outcome r = zubel4(dir.path, {"-duplicate", "-in", "q.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0.7",
                                  "-angle", "90", "180", "270", "-ascii"});
    ASSERT_EQ(r.status, 0) << r.out;
    Mesh in(dir.at("q.mesh")), out(dir.at("q.merge.mesh"));
    ASSERT_EQ(out.rc, 0) << out.st.msg;
    expectQuarterTurns(in, out);
    for (int v = 1; v <= out.count(1); v++) EXPECT_EQ(coord(out, v, 2), 0.1) << "vertex " << v;
    r = zubel4(dir.path, {"-mergevertices", "q.merge.mesh", "-dist", "0", "-ascii"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "  Merge vertices: 12 vertices are removed \n")) << r.out;
  }
  const struct {
    double cx, cy, R;
  } centres[] = {{0.1, 0.3, 0.3}, {-3, 7, 0.3}, {1e3, -2e3, 1}, {1e6, 1e6, 1e-2}};
  for (int dim : {2, 3})
    for (const auto &c : centres) {
      SCOPED_TRACE("dimension " + std::to_string(dim) + ", centre " + std::to_string(c.cx) + " " +
                   std::to_string(c.cy) + ", radius " + std::to_string(c.R));
      WorkDir dir;
      dir.write("q.mesh", sectorMesh(c.R, 90, dim, 2, 3, c.cx, c.cy));
      char cx[32], cy[32], dist[32];
      std::snprintf(cx, sizeof cx, "%.17g", c.cx);
      std::snprintf(cy, sizeof cy, "%.17g", c.cy);
      const double largest = std::max(std::fabs(c.cx), std::fabs(c.cy)) + 2 * c.R;
      std::snprintf(dist, sizeof dist, "%.17g", 1e-12 * largest);
      Outcome r = zubel4(dir.path, {"-duplicate", "-in", "q.mesh", "-axis", "0", "0", "1", "-cent", cx, cy, "0",
                                    "-angle", "90", "180", "270", "-ascii"});
      ASSERT_EQ(r.status, 0) << r.out;
      r = zubel4(dir.path, {"-mergevertices", "q.merge.mesh", "-dist", dist, "-ascii"});
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(contains(r.out, "  Merge vertices: 12 vertices are removed \n")) << r.out;
    }
}

// A 2-D mesh is written without z: a copy turned about an axis that leaves its plane would be
// written flat, so such a line is refused (status 2, nothing written); about z, either way
// round, it is turned.
TEST(BatchTools, DuplicationOfA2DMeshTurnsAboutZOnly) {
  const struct {
    std::vector<std::string> axis;
    int status;
  } cases[] = {{{"1", "0", "0"}, 2}, {{"0", "1", "1"}, 2}, {{"1e-30", "0", "1"}, 2}, {{"0", "0", "1"}, 0},
               {{"0", "0", "-3"}, 0}};
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("rect.mesh", sectorMesh(1, 90, 2));
    std::vector<std::string> args = {"-duplicate", "-in", "rect.mesh", "-axis"};
    args.insert(args.end(), c.axis.begin(), c.axis.end());
    args.insert(args.end(), {"-cent", "0", "0", "0", "-angle", "90"});
    Outcome r = zubel4(dir.path, args);
    EXPECT_EQ(r.status, c.status) << c.axis[0] << " " << c.axis[1] << " " << c.axis[2] << "\n" << r.out;
    EXPECT_EQ(access(dir.at("rect.merge.meshb").c_str(), F_OK) == 0, c.status == 0) << c.axis[0];
    if (c.status == 2) {
      EXPECT_TRUE(contains(r.out, "out of its plane: a 2-D mesh turns about the z axis only (0 0 1)\n")) << r.out;
    }
  }
  // The same plane written with Dimension 3 holds the turned copy's z: about x it is turned out
  // of its plane, as asked (the copy by a quarter turn stands in the plane y = 0).
  WorkDir dir;
  dir.write("rect.mesh", sectorMesh(1, 90, 3));
  Outcome r = zubel4(dir.path, {"-duplicate", "-in", "rect.mesh", "-axis", "1", "0", "0", "-cent", "0", "0", "0",
                                "-angle", "90", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  Mesh in(dir.at("rect.mesh")), out(dir.at("rect.merge.mesh"));
  ASSERT_EQ(out.rc, 0) << out.st.msg;
  const int n = in.count(1);
  ASSERT_EQ(out.count(1), 2 * n);
  for (int v = 1; v <= n; v++) {
    EXPECT_EQ(coord(out, n + v, 0), coord(in, v, 0)) << v;
    EXPECT_EQ(coord(out, n + v, 1), 0) << v;
    EXPECT_EQ(coord(out, n + v, 2), coord(in, v, 1)) << v;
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

// The copies carry their matrices turned with them, R M R^T, at the vertices and at the
// elements. Expected values come from the eigenvectors and factors turned by hand: 90 degrees
// about z takes (x, y, z) to (-y, x, z), so the metric with eigenvalues 1, 4, 9 along x, y, z
// gets 4, 1, 9, and a b^T becomes (R a)(R b)^T.
TEST(BatchTools, DuplicationTurnsMatrixFields) {
  WorkDir dir;
  dir.write("t.mesh", kTetrahedron);
  // The file gives a symmetric matrix as xx xy yy xz yz zz, a full one row by row.
  const std::string metric = "1 0 4 0 0 9\n";
  const double a[3] = {1, 2, 3}, b[3] = {0, -1, 5}, ra[3] = {-2, 1, 3}, rb[3] = {1, 0, 5};
  std::string full, turnedFull;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      full += std::to_string(a[i] * b[j]) + " ";
      turnedFull += std::to_string(ra[i] * rb[j]) + " ";
    }
  dir.write("t.sol", solution(3, "SolAtVertices\n4\n1 3\n" + metric + metric + metric + metric +
                                     "SolAtTetrahedra\n1\n1 4\n" + full + "\n"));
  Outcome r = zubel4(dir.path, {"-duplicate", "-in", "t.mesh", "-axis", "0", "0", "1", "-cent", "1", "1", "1",
                                "-angle", "90", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "not considered")) << r.out;
  const std::string text = dir.read("t.merge.sol");
  // The fields as the file gives them: 4 + 4 metric lines, then 2 matrix lines.
  auto numbers = [](const std::string &s) {
    std::vector<double> v;
    std::istringstream in(s);
    double x;
    while (in >> x) v.push_back(x);
    return v;
  };
  const size_t vertices = text.find("SolAtVertices\n"), elements = text.find("SolAtTetrahedra\n");
  ASSERT_NE(vertices, std::string::npos) << text;
  ASSERT_NE(elements, std::string::npos) << text;
  const std::vector<double> atVertices = numbers(text.substr(vertices + 14, elements - vertices - 14));
  const std::vector<double> atElements = numbers(text.substr(elements + 16, text.find("End") - elements - 16));
  std::vector<double> want = {8, 1, 3};  // count, one field, a symmetric matrix
  for (int v = 0; v < 8; v++) {
    const std::vector<double> m = v < 4 ? numbers(metric) : std::vector<double>{4, 0, 1, 0, 0, 9};
    want.insert(want.end(), m.begin(), m.end());
  }
  ASSERT_EQ(atVertices.size(), want.size()) << text;
  for (size_t i = 0; i < want.size(); i++) EXPECT_NEAR(atVertices[i], want[i], 1e-6) << i;
  want = {2, 1, 4};
  for (const std::string &m : {full, turnedFull}) {
    const std::vector<double> values = numbers(m);
    want.insert(want.end(), values.begin(), values.end());
  }
  ASSERT_EQ(atElements.size(), want.size()) << text;
  for (size_t i = 0; i < want.size(); i++) EXPECT_NEAR(atElements[i], want[i], 1e-6) << i;
}

// A field that would have no value for some entity of the result is left out and named in one
// line before the mesh is written, with the fields that cover it (none: no field file);
// status 0.
TEST(BatchTools, FieldsThatCannotCoverTheResultAreLeftOut) {
  const struct {
    const char *label;
    std::vector<std::pair<const char *, std::string>> files;
    std::vector<std::string> args;
    std::string line;
    const char *meshOut, *solOut;  // solOut null: no field file
    std::vector<FieldValues> fields;
  } cases[] = {
      {"vertex field of the first mesh only",
       {{"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtVertices\n4\n1 1\n1\n2\n3\n4\n")},
        {"u.mesh", kMovedTetrahedron}},
       {"-concatenate", "-in", "t.mesh", "u.mesh"},
       "  Fields left out: SolAtVertices field 1 (none in u.mesh)\n",
       "t.merge.meshb",
       nullptr,
       {}},
      {"tetrahedron field of the third mesh only, vertex field of all three",
       {{"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtVertices\n4\n1 1\n1\n2\n3\n4\n")},
        {"u.mesh", kMovedTetrahedron},
        {"u.sol", solution(3, "SolAtVertices\n4\n1 1\n5\n6\n7\n8\n")},
        {"v.mesh", kTetrahedron},
        {"v.sol", solution(3, "SolAtVertices\n4\n1 1\n9\n10\n11\n12\nSolAtTetrahedra\n1\n1 1\n2\n")}},
       {"-concatenate", "-in", "t.mesh", "u.mesh", "v.mesh"},
       "  Fields left out: SolAtTetrahedra field 1 of v.mesh (none in the meshes before v.mesh)\n",
       "t.merge.meshb",
       "t.merge.solb",
       {{&zub_object::verSol, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}},
      {"a scalar against a vector, a second field that matches",
       {{"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtTetrahedra\n1\n2 1 1\n2 3\n")},
        {"u.mesh", kMovedTetrahedron},
        {"u.sol", solution(3, "SolAtTetrahedra\n1\n2 2 1\n2 3 4 5\n")}},
       {"-concatenate", "-in", "t.mesh", "u.mesh", "-ascii"},
       "  Fields left out: SolAtTetrahedra field 1 (its kind, degree or node count differs in u.mesh)\n",
       "t.merge.mesh",
       "t.merge.sol",
       {{&zub_object::tetSol, 1, {3, 5}}}},
      {"plain and high-order fields in the first mesh, high-order only in the second",
       {{"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtTetrahedra\n1\n1 1\n0.5\nHOSolAtTetrahedraP1\n1\n1 1\n1 4\n1 2 3 4\n")},
        {"u.mesh", kMovedTetrahedron},
        {"u.sol", solution(3, "HOSolAtTetrahedraP1\n1\n1 1\n1 4\n5 6 7 8\n")}},
       {"-concatenate", "-in", "t.mesh", "u.mesh"},
       "  Fields left out: SolAtTetrahedra field 1 (none in u.mesh)\n",
       "t.merge.meshb",
       "t.merge.solb",
       {{&zub_object::tetSol, 1, {1, 2, 3, 4, 5, 6, 7, 8}}}},
      {"a 2-D metric in a 3-D mesh",
       {{"tri.mesh", kPlanarTriangle},
        {"tri.sol", solution(2, "SolAtVertices\n3\n1 3\n1 0 1\n1 0 1\n1 0 1\n")},
        {"t.mesh", kTetrahedron},
        {"t.sol", solution(3, "SolAtVertices\n4\n1 3\n1 0 1 0 0 1\n1 0 1 0 0 1\n1 0 1 0 0 1\n1 0 1 0 0 1\n")}},
       {"-concatenate", "-in", "tri.mesh", "t.mesh"},
       "  Fields left out: SolAtVertices field 1 (tri.mesh is 2-D and the result 3-D)\n",
       "tri.merge.meshb",
       nullptr,
       {}},
      {"copies that carry every field: no line",
       {{"t.mesh", kTetrahedron}, {"t.sol", solution(3, "SolAtVertices\n4\n1 1\n1\n2\n3\n4\n")}},
       {"-duplicate", "-in", "t.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "180"},
       "",
       "t.merge.meshb",
       "t.merge.solb",
       {{&zub_object::verSol, 1, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    WorkDir dir;
    for (const auto &f : c.files) dir.write(f.first, f.second);
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 0) << r.out;
    // The line comes before the line of the mesh written; no line when nothing is left out.
    const size_t written = r.out.find("  %% Mesh written in ");
    if (c.line.empty()) {
      EXPECT_FALSE(contains(r.out, "Fields left out")) << r.out;
    } else {
      EXPECT_LT(r.out.find(c.line), written) << r.out;
    }
    EXPECT_NE(written, std::string::npos) << r.out;
    Mesh m(dir.at(c.meshOut));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    EXPECT_EQ(dir.has(c.meshOut), true);
    if (!c.solOut) {
      EXPECT_FALSE(contains(r.out, "Solution written")) << r.out;
      for (const std::string &f : dir.files()) EXPECT_EQ(f.find(".merge.sol"), std::string::npos) << f;
      continue;
    }
    ASSERT_EQ(zub_OpenSolution(m.obj, dir.at(c.solOut).c_str(), &m.st), 0) << m.st.msg;
    int lists = 0;
    for (zub_solution *s = m.obj->verSol; s; s = s->next) lists++;
    for (zub_solution *s = m.obj->tetSol; s; s = s->next) lists++;
    EXPECT_EQ(lists, (int)c.fields.size());
    for (const FieldValues &f : c.fields) {
      const zub_solution *s = m.obj->*f.list;
      for (int i = 1; s && i < f.position; i++) s = s->next;
      ASSERT_NE(s, nullptr) << f.position;
      // Scalars only: one value per node.
      EXPECT_EQ(std::vector<double>(s->sol + s->nbrNod, s->sol + s->nbrNod * (s->nbrEnt + 1)), f.values)
          << f.position;
    }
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
  EXPECT_TRUE(contains(r.out, "  Entity 7 out of range: the mesh has Tet 1 to 6\n")) << r.out;
  EXPECT_FALSE(dir.has("seven.meshb"));
  // A kind the mesh lacks (its tetrahedra are of degree 2): the kinds -typ can name instead.
  dir.write("p2.mesh", oneP2Tetrahedron());
  for (const char *num : {"1", "0"}) {
    r = zubel4(dir.path, {"-minimesh", "p2.mesh", "-typ", "Tet", "-num", num, "-lvl", "1"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("  Entity ") + num +
                                    " out of range: the mesh has no Tet; -typ can name Ver 1 to 10, "
                                    "TetP2 1 to 1\n"))
        << r.out;
    EXPECT_FALSE(contains(r.out, "type 8")) << r.out;
    EXPECT_FALSE(dir.has("p2.o.meshb"));
  }
  r = zubel4(dir.path, {"-minimesh", "cube.mesh", "-typ", "Cube", "-num", "1", "-lvl", "1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.out, "Unknown type Cube")) << r.out;
}

// Two unit cubes side by side along x, each split into six pyramids around its centre: corner
// (i, j, k) is vertex 1 + i + 3 (j + 2 k), the centres are 13 and 14; pyramid 1 stands on the
// side y = 0 of the first cube. References: the pyramid's number.
std::vector<std::vector<int>> pyramidsOfTwoCubes() {
  const int sides[6][4][3] = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
                              {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                              {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
  std::vector<std::vector<int>> p;
  for (int c = 0; c < 2; c++)
    for (const auto &side : sides) {
      std::vector<int> q;
      for (const auto &v : side) q.push_back(1 + (c + v[0]) + 3 * (v[1] + 2 * v[2]));
      q.push_back(13 + c);
      p.push_back(q);
    }
  return p;
}

std::string pyramidMesh(const std::vector<std::vector<int>> &pyramids) {
  std::string s = "MeshVersionFormatted 2\nDimension 3\nVertices\n14\n";
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 3; i++) s += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k) + " 0\n";
  s += "0.5 0.5 0.5 0\n1.5 0.5 0.5 0\nPyramids\n" + std::to_string(pyramids.size()) + "\n";
  for (size_t e = 0; e < pyramids.size(); e++) {
    for (int v : pyramids[e]) s += std::to_string(v) + " ";
    s += std::to_string(e + 1) + "\n";
  }
  return s + "End\n";
}

// Two layers about pyramid 1 reach the vertices of the pyramids that share a vertex with it
// (the first cube's six and four of the second cube's); the pyramids kept are those whose
// vertices all lie among them, found here by comparing the vertex lists: all twelve, the two
// on the second cube's far sides y = 1 and x = 2 too, though they share no vertex with pyramid 1.
TEST(BatchTools, MiniMeshAboutAPyramidTakesThePyramidsItsLayersSpan) {
  WorkDir dir;
  const std::vector<std::vector<int>> pyramids = pyramidsOfTwoCubes();
  dir.write("pyr.mesh", pyramidMesh(pyramids));
  Outcome r = zubel4(dir.path, {"-minimesh", "pyr.mesh", "-typ", "Pyr", "-num", "1", "-lvl", "2", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  const auto holds = [](const std::vector<int> &list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); };
  std::set<int> reached;
  for (const std::vector<int> &p : pyramids)
    if (std::any_of(p.begin(), p.end(), [&](int v) { return holds(pyramids[0], v); })) reached.insert(p.begin(), p.end());
  std::set<int> want;
  for (size_t e = 0; e < pyramids.size(); e++)
    if (std::all_of(pyramids[e].begin(), pyramids[e].end(), [&](int v) { return reached.count(v) > 0; }))
      want.insert(int(e) + 1);
  EXPECT_EQ(want.size(), 12u);
  Mesh m(dir.at("pyr.o.mesh"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  std::set<int> kept;
  for (int e = 1; e <= m.count(9); e++) {
    kept.insert(m.obj->pyrRef[e]);
    // Each kept pyramid is the input's one of that reference, vertex for vertex.
    const std::vector<int> &in = pyramids[size_t(m.obj->pyrRef[e] - 1)];
    EXPECT_EQ(std::vector<int>(m.obj->pyrIdx + 5 * e, m.obj->pyrIdx + 5 * e + 5), in) << e;
  }
  EXPECT_EQ(kept, want);
  EXPECT_EQ(m.count(1), 14);  // every vertex stays
}

// The fields at vertices go with the mini-mesh, whose vertices are those of the input in the
// same order: vertex v carries x + 10 y + 100 z at its own position, beside the element field
// of the tetrahedron kept (tetrahedron t of the cube carries t / 4).
TEST(BatchTools, MiniMeshCarriesTheFieldsAtVertices) {
  const std::string vertexField = "SolAtVertices\n8\n1 1\n0\n1\n11\n10\n100\n101\n111\n110\n";
  const std::string tetField = "SolAtTetrahedra\n6\n1 1\n0.25\n0.5\n0.75\n1\n1.25\n1.5\n";
  const struct {
    const char *what;
    std::string fields;
    bool atVertices, atTetrahedra;
  } cases[] = {
      {"at the vertices", vertexField, true, false},
      {"at the vertices and the tetrahedra", vertexField + tetField, true, true},
      {"at the tetrahedra", tetField, false, true},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("cube.mesh", cubeOfTetrahedra());
    dir.write("cube.sol", "MeshVersionFormatted 2\nDimension 3\n" + c.fields + "End\n");
    Outcome r = zubel4(dir.path, {"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "2", "-lvl", "1", "-ascii"});
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.out;
    EXPECT_TRUE(contains(r.out, "  %% Solution written in cube.o.sol\n")) << c.what << "\n" << r.out;
    Mesh m(dir.at("cube.o.mesh"));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    ASSERT_EQ(m.count(8), 1) << c.what;
    ASSERT_EQ(zub_OpenSolution(m.obj, dir.at("cube.o.sol").c_str(), &m.st), 0) << c.what << " " << m.st.msg;
    if (c.atVertices) {
      ASSERT_NE(m.obj->verSol, nullptr) << c.what;
      ASSERT_EQ(m.obj->verSol->nbrEnt, m.count(1)) << c.what;
      for (int v = 1; v <= m.count(1); v++)
        EXPECT_EQ(m.obj->verSol->sol[v], coord(m, v, 0) + 10 * coord(m, v, 1) + 100 * coord(m, v, 2))
            << c.what << ", vertex " << v;
    } else {
      EXPECT_EQ(m.obj->verSol, nullptr) << c.what;
    }
    if (c.atTetrahedra) {
      ASSERT_NE(m.obj->tetSol, nullptr) << c.what;
      ASSERT_EQ(m.obj->tetSol->nbrEnt, 1) << c.what;
      EXPECT_EQ(m.obj->tetSol->sol[1], 0.5) << c.what;
    }
  }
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

// Edges and corners follow the degree-1 triangles and quadrilaterals only; the others are named
// by their count in one line, and the run still ends with 0 and writes the mesh. A
// quadrilateral 1 2 3 4 beside one element of nodes 5 and up.
TEST(BatchTools, AddEdgesAndAddCornersSayWhatTheyLeaveOut) {
  const struct {
    const char *keyword;  // the element beside the quadrilateral, none for ""
    int nodes;
  } cases[] = {{"", 0},
               {"TrianglesP2", 6},
               {"TrianglesP3", 10},
               {"TrianglesP4", 15},
               {"QuadrilateralsQ2", 9},
               {"QuadrilateralsQ3", 16},
               {"QuadrilateralsQ4", 25}};
  const std::string leftOut = "  1 surface elements of degree 2 to 4 left out: ";
  const std::string only = " degree-1 triangles and quadrilaterals only\n";
  for (const auto &c : cases) {
    std::string mesh = "MeshVersionFormatted 2\nDimension 3\nVertices\n" + std::to_string(4 + c.nodes) + "\n";
    for (int v = 0; v < 4 + c.nodes; v++) mesh += std::to_string(v) + " " + std::to_string(v * v % 7) + " 0 0\n";
    mesh += "Quadrilaterals\n1\n1 2 3 4 1\n";
    if (c.nodes > 0) {
      mesh += std::string(c.keyword) + "\n1\n";
      for (int v = 5; v < 5 + c.nodes; v++) mesh += std::to_string(v) + " ";
      mesh += "2\n";
    }
    WorkDir dir;
    dir.write("s.mesh", mesh + "End\n");
    Outcome r = zubel4(dir.path, {"-addedges", "s.mesh", "-ascii"});
    ASSERT_EQ(r.status, 0) << c.keyword << "\n" << r.out;
    EXPECT_EQ(contains(r.out, leftOut + "edges are added along" + only), c.nodes > 0) << c.keyword << "\n" << r.out;
    EXPECT_TRUE(contains(r.out, " 4 new edges will be added [1 refs]\n")) << c.keyword << "\n" << r.out;
    Mesh m(dir.at("s.e.mesh"));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    EXPECT_EQ(m.count(3), 4) << c.keyword;  // the sides of the quadrilateral alone
    r = zubel4(dir.path, {"-addcorners", "s.mesh", "-ascii"});
    ASSERT_EQ(r.status, 0) << c.keyword << "\n" << r.out;
    EXPECT_EQ(contains(r.out, leftOut + "corners are found on" + only), c.nodes > 0) << c.keyword << "\n" << r.out;
  }
}

// -addedges names the edges it replaces, and only when there are some: none for a mesh without
// edges or with an empty Edges list, two for a mesh of two.
TEST(BatchTools, AddEdgesNamesTheEdgesItReplaces) {
  const struct {
    const char *edges;
    const char *line;  // expected, or null for none of its kind
  } cases[] = {{"", nullptr}, {"Edges\n0\n", nullptr}, {"Edges\n2\n1 2 5\n2 3 5\n", " 2 existing edges will be removed \n"}};
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("q.mesh", std::string("MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 0\n1 0 0 0\n1 1 0 0\n0 1 0 0\n"
                                    "Quadrilaterals\n1\n1 2 3 4 1\n") +
                            c.edges + "End\n");
    Outcome r = zubel4(dir.path, {"-addedges", "q.mesh", "-ascii"});
    ASSERT_EQ(r.status, 0) << r.out;
    if (c.line)
      EXPECT_TRUE(contains(r.out, c.line)) << r.out;
    else
      EXPECT_FALSE(contains(r.out, "existing edges will be removed")) << c.edges << "\n" << r.out;
  }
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

// A CGNS file of a 1-D base opens and its mesh is refused: the reason, then a line saying the
// mesh cannot be read (not that the file cannot be opened); status 1, nothing written.
TEST(BatchTools, ACgnsFileOfALineIsReadAndRefused) {
  WorkDir dir;
  {
    int fn = 0, base = 0;
    ASSERT_EQ(cg_open(dir.at("line.cgns").c_str(), CG_MODE_WRITE, &fn), 0) << cg_get_error();
    ASSERT_EQ(cg_base_write(fn, "Base", 1, 3, &base), 0) << cg_get_error();
    cg_close(fn);
  }
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"-convert", "line.cgns", "-ascii"},
        std::vector<std::string>{"-checksurf", "-in", "line.cgns"}}) {
    SCOPED_TRACE(args[0]);
    Outcome r = zubel4(dir.path, args);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "  only 2D/3D cell dimensions are allowed in CGNS file\n"
                                " zub_OpenMesh failed error   2 : Cannot read mesh file line.cgns\n"
                                "  only 2D/3D cell dimensions are allowed in CGNS file\n"))
        << r.out;
    EXPECT_FALSE(contains(r.out, "Cannot open")) << r.out;
    EXPECT_EQ(dir.files(), std::vector<std::string>{"line.cgns"});
  }
}

// Damaged ADF files of the CGNS fuzz corpus: one found by fuzzing, whose root node counts 2^30+2
// children in 6574 bytes with an HDF5 signature 512 bytes in (the CGNS library asked for 8 GB
// for their ids before refusing it), and the 12 KB tetrahedra seed with one digit of a zone's
// count of child table entries changed, 8 to 6 (the library wrote the table's eight entries
// past a buffer of six: "malloc(): corrupted top size", status 134). Each is refused before the
// library sees it, with status 1, its name and the reason, and nothing written.
TEST(BatchTools, ConvertRefusesDamagedAdfFilesBeforeTheLibraryOpensThem) {
  const struct {
    const char *seed;
    size_t size;
    const char *why;
  } cases[] = {
      {"adf_huge_children.cgns", 6574, "  damaged ADF file: a node counts more than the file holds\n"},
      {"adf_damaged_child_entries.cgns", 12288,
       "  damaged ADF file: a node's table or place does not match its counts or the file\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.seed);
    WorkDir dir;
    std::ifstream in(std::string(ZUB_SOURCE_DIR "/tests/fuzz/corpus/cgns/") + c.seed, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_EQ(bytes.str().size(), c.size);
    dir.write("damaged.cgns", bytes.str());
    Outcome r = zubel4(dir.path, {"-convert", "damaged.cgns", "-ascii"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.why)) << r.out;
    EXPECT_TRUE(contains(r.out, "Cannot open mesh file damaged.cgns\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "cg_open")) << r.out;  // the library never opened it
    EXPECT_EQ(dir.files(), std::vector<std::string>{"damaged.cgns"});
  }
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

// A conversion line without a CGNS file says which files it passed over, with the status of a
// malformed line, and writes nothing.
TEST(BatchTools, ConvertWithoutACgnsFileSaysWhy) {
  const struct {
    std::vector<std::string> args;
    const char *last;
  } cases[] = {
      {{"-convert", "cube.mesh", "-ascii"}, "  ERROR: nothing to convert: cube.mesh is not a CGNS file (a name holding .cgns or .hdf)"},
      {{"-convert", "a.step", "cube.mesh"},
       "  ERROR: nothing to convert: a.step, cube.mesh are not CGNS files (a name holding .cgns or .hdf)"},
      {{"-convert", "-ascii", "-checksurf"}, "  ERROR: nothing to convert: the line names no CGNS file"},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("cube.mesh", cubeOfTetrahedra());
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 2) << r.out;
    const std::string last = std::string(c.last) + "\n";
    ASSERT_GE(r.out.size(), last.size());
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << r.out;
    EXPECT_EQ(dir.files(), std::vector<std::string>{"cube.mesh"});
  }
}

// The field of each analytic keyword at the cube's vertices, under the name -out gives (its own
// form for ".sol" and ".solb", else ".sol" after the name cut before ".mesh"), checked against
// the functions worked out by hand at vertices 1 (0,0,0), 2 (1,0,0), 3 (1,1,0) and 7 (1,1,1).
TEST(BatchTools, SolutionGeneratorWritesTheFieldOfItsKeywordWhereOutSays) {
  const double e = std::exp(1.0);
  const struct {
    std::vector<std::string> options;
    const char *file;
    bool binary;
    double at1, at2, at3, at7;
  } cases[] = {
      // cos(pi x) cos(pi y) cos(pi z)
      {{"-Mode", "2", "-out", "m"}, "m.sol", false, 1, -1, 1, -1},
      {{"-SolP1", "-out", "p.solb"}, "p.solb", true, 0, 1, 2, 3},
      // exp(-r^2), r from (1, 0, 0)
      {{"-GaussRad1", "1", "-out", "wing.mesh"}, "wing.sol", false, 1 / e, 1, 1 / e, 1 / (e * e)},
      {{"-SolQ2"}, "test.sol", false, 0, 1, 3, 8},
      // x + y + z + xy + xz + yz + x^2 + y^2 + z^2
      {{"-out", "r.sol", "-SolP2"}, "r.sol", false, 0, 2, 5, 9},
      // cos(2 pi x / L) with L = -1: the sign of L changes nothing
      {{"-PlaneWave", "-1"}, "test.sol", false, 1, 1, 1, 1},
      // cos(2 pi x) exp(-r^2), r from (0.5, 0.5, 0): the field of -test
      {{"-test", "-out", "t.sol"}, "t.sol", false, std::exp(-0.5), std::exp(-0.5), std::exp(-0.5), std::exp(-1.5)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    WorkDir dir;
    dir.write("cube.mesh", cubeOfTetrahedra());
    std::vector<std::string> args = {"-solana", "-in", "cube.mesh"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Outcome r = zubel4(dir.path, args);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("  %% Solution written in ") + c.file + "\n")) << r.out;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"cube.mesh", c.file}));
    EXPECT_EQ(dir.read(c.file).rfind("MeshVersionFormatted", 0) != 0, c.binary);
    Mesh m(dir.at("cube.mesh"));
    ASSERT_EQ(zub_OpenSolution(m.obj, dir.at(c.file).c_str(), &m.st), 0) << m.st.msg;
    ASSERT_NE(m.obj->verSol, nullptr);
    const double *v = m.obj->verSol->sol;
    EXPECT_NEAR(v[1], c.at1, 1e-15);
    EXPECT_NEAR(v[2], c.at2, 1e-15);
    EXPECT_NEAR(v[3], c.at3, 1e-15);
    EXPECT_NEAR(v[7], c.at7, 1e-15);
  }
}

// A line that asks for no analytic field, for two, or for one of a length that is no number,
// is malformed: status 2, nothing read or written.
TEST(BatchTools, SolutionGeneratorRefusesALineWithoutOneField) {
  const struct {
    std::vector<std::string> options;
    const char *last;
  } cases[] = {
      {{}, "  ERROR: no analytic field asked: give one of -test, -Mode L, -GaussRad L, -GaussRad1 L, -SolQ1, -SolQ2, "
           "-SolP1, -SolP2, -PlaneWave L, -SolLos, -Test L"},
      {{"-mode", "1"}, "  ERROR: no analytic field asked: give one of -test, -Mode L, -GaussRad L, -GaussRad1 L, "
                       "-SolQ1, -SolQ2, -SolP1, -SolP2, -PlaneWave L, -SolLos, -Test L"},
      {{"-test", "-SolQ1"}, "  ERROR: one analytic field at a time: -test and -SolQ1 given"},
      {{"-SolLos", "-Mode", "1", "-Test", "2"}, "  ERROR: one analytic field at a time: -Mode, -SolLos and -Test given"},
      {{"-Mode"}, "Argument missing, please check your command \n"
                  "  ERROR: -Mode takes a finite number other than 0, and the line ends there"},
      {{"-Mode", "-out", "m"}, "Argument missing, please check your command \n"
                               "  ERROR: -Mode takes a finite number other than 0, and \"-out\" stands there"},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("cube.mesh", cubeOfTetrahedra());
    std::vector<std::string> args = {"-solana", "-in", "cube.mesh"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Outcome r = zubel4(dir.path, args);
    SCOPED_TRACE(r.out);
    EXPECT_EQ(r.status, 2);
    const std::string last = std::string(c.last) + "\n";
    ASSERT_GE(r.out.size(), last.size());
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last);
    EXPECT_FALSE(contains(r.out, "OPENED"));
    EXPECT_EQ(dir.files(), std::vector<std::string>{"cube.mesh"});
  }
}

// The dimension a file of the format names, read here by hand: in the text form the number
// after the token "Dimension"; in the binary form the word after the code word, the version,
// the keyword code 3 and its position word (4 bytes in versions 1 and 2, 8 after). 0 when the
// header is none of these.
int writtenDimension(const std::string &bytes, bool text) {
  if (text) {
    std::istringstream in(bytes);
    std::string token;
    int dim = 0;
    while (in >> token)
      if (token == "Dimension") return (in >> dim) ? dim : 0;
    return 0;
  }
  auto word = [&](size_t at) {
    int32_t w = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&w, bytes.data() + at, 4);
    return w;
  };
  if (word(0) != 1 || word(8) != 3) return 0;
  return word(word(4) <= 2 ? 16 : 20);
}

// A planar mesh read from a file written with Dimension 3 (as Gmsh and meshio write planar
// meshes: every z equal, here 0.5) is written with Dimension 3 again by every mode that writes
// a mesh, in both forms, its z kept: the normals of -normalsveredg (which works in the plane),
// the points of -plotline and -extr, and the meshes of the batch tools.
TEST(BatchTools, APlanarMeshReadWithDimension3IsWrittenWithDimension3) {
  const std::string square = "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
                             "0 0 0.5 0\n2 0 0.5 0\n2 2 0.5 0\n0 2 0.5 0\n"
                             "Triangles\n2\n1 2 3 1\n1 3 4 2\nEdges\n4\n2 1 1\n3 2 2\n4 3 3\n1 4 4\nEnd\n";
  // The same with a copy of vertex 3 in the second triangle: one vertex to merge.
  const std::string twice = "MeshVersionFormatted 2\nDimension 3\nVertices\n5\n"
                            "0 0 0.5 0\n2 0 0.5 0\n2 2 0.5 0\n0 2 0.5 0\n2 2 0.5 0\n"
                            "Triangles\n2\n1 2 3 1\n1 5 4 2\nEnd\n";
  const std::string noEdges = "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
                              "0 0 0.5 0\n2 0 0.5 0\n2 2 0.5 0\n0 2 0.5 0\n"
                              "Triangles\n2\n1 2 3 1\n1 3 4 2\nEnd\n";
  const struct {
    std::vector<std::string> args;
    const char *output;  // the text form's name; the binary form's ends in 'b'
    bool bothForms;      // the mode takes -ascii
  } cases[] = {
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1,3"}, "normals.mesh", false},
      {{"-plotline", "-in", "sq.mesh", "-p1", "-1", "0.5", "0.5", "-p2", "3", "0.5", "0.5"}, "edges.mesh", false},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat"}, "edges.mesh", false},
      {{"-checksurf", "-in", "sq.mesh"}, "sq.surfOK.mesh", true},
      {{"-mergevertices", "twice.mesh", "-dist", "1e-6"}, "twice.merge.mesh", true},
      {{"-minimesh", "sq.mesh", "-typ", "Tri", "-num", "1", "-lvl", "1"}, "sq.o.mesh", true},
      {{"-addedges", "plain.mesh"}, "plain.e.mesh", true},
      {{"-addcorners", "sq.mesh"}, "sq.c.mesh", true},
      {{"-concatenate", "-in", "sq.mesh", "sq.mesh"}, "sq.merge.mesh", true},
      {{"-duplicate", "-in", "sq.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90"},
       "sq.merge.mesh", true},
  };
  for (const auto &c : cases) {
    for (bool text : {true, false}) {
      if (!text && !c.bothForms) continue;
      SCOPED_TRACE(c.args[0] + (text ? " text" : " binary"));
      WorkDir dir;
      dir.write("sq.mesh", square);
      dir.write("twice.mesh", twice);
      dir.write("plain.mesh", noEdges);
      dir.write("cut.dat", "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n");
      std::vector<std::string> args = c.args;
      if (c.bothForms && text) args.push_back("-ascii");
      const Outcome r = zubel4(dir.path, args);
      ASSERT_EQ(r.status, 0) << r.out;
      const std::string output = std::string(c.output) + (text ? "" : "b");
      const std::string bytes = dir.read(output);
      ASSERT_FALSE(bytes.empty()) << output << "\n" << r.out;
      EXPECT_EQ(writtenDimension(bytes, text), 3);
      Mesh m(dir.at(output));
      ASSERT_EQ(m.rc, 0) << m.st.msg;
      ASSERT_GT(m.obj->nbrVer, 0);
      for (int v = 1; v <= m.obj->nbrVer; v++) EXPECT_EQ(coord(m, v, 2), 0.5) << "vertex " << v;
    }
  }
}

}  // namespace
