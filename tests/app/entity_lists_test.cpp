// The polygons, the polyhedra and the lists beside the elements (required vertices and edges,
// ridges, normals and tangents with their links) through the batch modes that write a mesh,
// read back and compared with the lists computed from the input.
#include <cmath>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/common/polygon_mesh.h"

using namespace apptest;
using polytest::PolyMesh;

namespace {

bool contains(const std::string &out, const std::string &line) { return out.find(line) != std::string::npos; }

// The record with its reals set aside: what must come back exactly.
PolyMesh numbersOnly(PolyMesh m) {
  for (std::vector<double> *v : {&m.xyz, &m.normals, &m.tangents, &m.vertexField, &m.boundaryScalar,
                                 &m.boundaryVector, &m.polyhedronField})
    for (double &x : *v) x = 0;
  return m;
}

// Every number of want in got, and every real within tol (the copies of -duplicate are turned
// by an angle given in degrees, to about 2e-9 of their length).
void expectSame(const PolyMesh &want, const PolyMesh &got, double tol) {
  EXPECT_EQ(polytest::describe(numbersOnly(want)), polytest::describe(numbersOnly(got)));
  const std::vector<double> PolyMesh::*reals[] = {&PolyMesh::xyz, &PolyMesh::normals, &PolyMesh::tangents,
                                                  &PolyMesh::vertexField, &PolyMesh::boundaryScalar,
                                                  &PolyMesh::boundaryVector, &PolyMesh::polyhedronField};
  for (auto list : reals) {
    ASSERT_EQ((want.*list).size(), (got.*list).size());
    for (size_t i = 0; i < (want.*list).size(); i++) EXPECT_NEAR((want.*list)[i], (got.*list)[i], tol) << i;
  }
}

// The record turned by a quarter turn about the z axis through the origin: points, normals,
// tangents and the vector field of the boundary polygons.
PolyMesh quarterTurn(PolyMesh m) {
  for (std::vector<double> *v : {&m.xyz, &m.normals, &m.tangents, &m.boundaryVector})
    for (size_t i = 0; i < v->size(); i += 3) {
      const double x = (*v)[i], y = (*v)[i + 1];
      (*v)[i] = -y;
      (*v)[i + 1] = x;
    }
  return m;
}

// Round trips of the polygon mesh, in the text form and the binary form of versions 2 to 4,
// through the surface reconstruction, the concatenation of two copies and the duplication by a
// quarter turn: every polygon, polyhedron, reference, list and field value back, the counts
// doubled by the concatenation and the duplication.
TEST(EntityLists, PolygonMeshesComeBackWholeFromTheModesThatWriteThem) {
  const PolyMesh cubes = polytest::twoCubes();
  for (int version = 2; version <= 4; version++)
    for (bool binary : {false, true}) {
      SCOPED_TRACE("version " + std::to_string(version) + (binary ? " binary" : " text"));
      WorkDir dir;
      const std::string in = binary ? "cubes.meshb" : "cubes.mesh", sol = binary ? "cubes.solb" : "cubes.sol";
      polytest::writeFiles(dir.at("cubes"), cubes, version, binary);
      meshio_test::writeFile(dir.at(binary ? "copy.meshb" : "copy.mesh"),
                             binary ? polytest::meshBinary(cubes, version) : polytest::meshText(cubes, version));
      meshio_test::writeFile(dir.at(binary ? "copy.solb" : "copy.sol"),
                             binary ? polytest::fieldBinary(cubes, version) : polytest::fieldText(cubes, version));
      const std::vector<std::string> ascii = binary ? std::vector<std::string>{} : std::vector<std::string>{"-ascii"};
      const std::string ext = binary ? ".meshb" : ".mesh", solExt = binary ? ".solb" : ".sol";

      std::vector<std::string> args = {"-checksurf", "-in", in, "-sol", sol};
      args.insert(args.end(), ascii.begin(), ascii.end());
      Outcome r = zubel4(dir.path, args);
      ASSERT_EQ(r.status, 0) << r.out;
      expectSame(cubes, polytest::readBack(dir.at("cubes.surfOK" + ext), dir.at("cubes.surfOK" + solExt)), 0);

      args = {"-concatenate", "-in", in, binary ? "copy.meshb" : "copy.mesh"};
      args.insert(args.end(), ascii.begin(), ascii.end());
      r = zubel4(dir.path, args);
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_FALSE(contains(r.out, "left out")) << r.out;
      const PolyMesh twice = polytest::readBack(dir.at("cubes.merge" + ext), dir.at("cubes.merge" + solExt));
      expectSame(polytest::appended(cubes, cubes), twice, 0);
      EXPECT_EQ(twice.boundary.items.size(), 20u);
      EXPECT_EQ(twice.inner.items.size(), 22u);
      EXPECT_EQ(twice.polyhedra.items.size(), 4u);
      EXPECT_EQ(twice.boundaryScalar.size(), 20u);

      args = {"-duplicate", "-in", in, "-sol", sol, "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90"};
      args.insert(args.end(), ascii.begin(), ascii.end());
      r = zubel4(dir.path, args);
      ASSERT_EQ(r.status, 0) << r.out;
      expectSame(polytest::appended(cubes, quarterTurn(cubes)),
                 polytest::readBack(dir.at("cubes.merge" + ext), dir.at("cubes.merge" + solExt)), 1e-7);
    }
}

// The two cubes as hexahedra, with their two bottom faces as quadrilaterals: the elements the
// modes below work on, beside the lists of the record.
std::string withElements(const std::string &text, int copies) {
  std::string quads, hexes;
  for (int c = 0; c < copies; c++) {
    const int o = 12 * c;
    auto row = [o](std::initializer_list<int> nodes, int ref) {
      std::string s;
      for (int v : nodes) s += std::to_string(v + o) + " ";
      return s + std::to_string(ref) + "\n";
    };
    quads += row({1, 2, 5, 4}, 1) + row({2, 3, 6, 5}, 2);
    hexes += row({1, 2, 5, 4, 7, 8, 11, 10}, 1) + row({2, 3, 6, 5, 8, 9, 12, 11}, 2);
  }
  const std::string n = std::to_string(2 * copies);
  return text.substr(0, text.rfind("End\n")) + "Quadrilaterals\n" + n + "\n" + quads + "Hexahedra\n" + n + "\n" + hexes +
         "End\n";
}

// What the required lists, ridges, normals, tangents, links and polygons of a record say.
std::string listsOf(PolyMesh m) {
  m.xyz.clear();
  m.vertexRefs.clear();
  m.corners.clear();
  m.edges.clear();
  m.edgeRefs.clear();
  m.vertexField.clear();
  m.boundaryScalar.clear();
  m.boundaryVector.clear();
  m.polyhedronField.clear();
  return polytest::describe(m);
}

// Required vertices and edges, tangents and their links through every mode that writes a mesh:
// kept where the mode keeps vertices and edges, renumbered by the merge of a mesh appended to
// itself (required vertices kept once), dropped with the edges -addedges replaces and named on
// its line, and carried with their copies by the concatenation and the duplication.
TEST(EntityLists, RequiredListsThroughEveryModeThatWritesAMesh) {
  PolyMesh cubes = polytest::twoCubes();
  cubes.vertexField.clear();
  cubes.boundaryScalar.clear();
  cubes.boundaryVector.clear();
  cubes.polyhedronField.clear();
  const PolyMesh twice = polytest::appended(cubes, cubes);
  std::vector<int> merged(25);
  for (int v = 1; v <= 24; v++) merged[(size_t)v] = v > 12 ? v - 12 : v;
  PolyMesh noEdgeLists = cubes;
  noEdgeLists.ridges.clear();
  noEdgeLists.requiredEdges.clear();
  const struct {
    const char *label;
    std::vector<std::string> args;
    const char *out;
    PolyMesh expected;
    const char *line;  // a line the run prints, or null
  } cases[] = {
      {"surface reconstruction", {"-checksurf", "-in", "m.mesh", "-ascii"}, "m.surfOK.mesh", cubes, nullptr},
      {"mini-mesh", {"-minimesh", "m.mesh", "-typ", "Hex", "-num", "1", "-lvl", "1", "-ascii"}, "m.o.mesh", cubes,
       nullptr},
      {"addition of edges", {"-addedges", "m.mesh", "-ascii"}, "m.e.mesh", noEdgeLists,
       "  Left out with the edges they name, which are replaced: 1 ridge, 2 required edges\n"},
      {"addition of corners", {"-addcorners", "m.mesh", "-ascii"}, "m.c.mesh", cubes, nullptr},
      {"merge", {"-mergevertices", "twice.mesh", "-ascii"}, "twice.merge.mesh", polytest::renumbered(twice, merged),
       nullptr},
      {"concatenation", {"-concatenate", "-in", "m.mesh", "m.mesh", "-ascii"}, "m.merge.mesh", twice, nullptr},
      {"duplication", {"-duplicate", "-in", "m.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90",
                       "-ascii"},
       "m.merge.mesh", polytest::appended(cubes, quarterTurn(cubes)), nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    WorkDir dir;
    dir.write("m.mesh", withElements(polytest::meshText(cubes, 2), 1));
    dir.write("twice.mesh", withElements(polytest::meshText(twice, 2), 2));
    const Outcome r = zubel4(dir.path, c.args);
    ASSERT_EQ(r.status, 0) << r.out;
    if (c.line) {
      EXPECT_TRUE(contains(r.out, c.line)) << r.out;
    }
    const PolyMesh got = polytest::readBack(dir.at(c.out));
    PolyMesh want = c.expected;
    // The turned copies hold their normals and tangents within the rounding of the angle.
    for (std::vector<double> PolyMesh::*v : {&PolyMesh::normals, &PolyMesh::tangents}) {
      ASSERT_EQ((want.*v).size(), (got.*v).size());
      for (size_t i = 0; i < (want.*v).size(); i++) EXPECT_NEAR((want.*v)[i], (got.*v)[i], 1e-8) << i;
      want.*v = got.*v;
    }
    EXPECT_EQ(listsOf(want), listsOf(got));
  }
}

}  // namespace
