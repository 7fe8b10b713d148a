// A run's outputs are its own: a mode that writes a mesh without fields removes the field file
// an earlier run left beside it, in the step that installs the mesh, and says so; a run that
// fails or writes nothing leaves every file as it was. And the fields an append leaves out
// name a field file that exists but cannot be read, with the reason.
#include <cgnslib.h>

#include <map>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"

using namespace apptest;

namespace {

const char *kTetrahedron =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 1\n1 0 0 1\n0 1 0 1\n0 0 1 1\n"
    "Tetrahedra\n1\n1 2 3 4 1\nEnd\n";
const char *kFourValues = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n4\n1 1\n1\n2\n3\n4\nEnd\n";
const char *kThreeValues = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n3\n1 1\n1\n2\n3\nEnd\n";
// What an earlier run left: a field file of eight values, which the new mesh does not match.
const char *kEarlierFields = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n1\n2\n3\n4\n5\n6\n7\n8\nEnd\n";

struct Case {
  const char *label;
  std::map<std::string, std::string> before;  // the folder before the run
  std::vector<std::string> args;
  int status;
  std::vector<std::string> lines;  // lines of the console, each whole
  std::vector<std::string> after;  // every file of the folder after the run
  std::vector<std::string> kept;   // files of before that must hold what they held
};

void run(const Case &c) {
  SCOPED_TRACE(c.label);
  WorkDir dir;
  for (const auto &f : c.before) {
    if (f.second == "<dir>")
      ASSERT_EQ(mkdir(dir.at(f.first).c_str(), 0755), 0);
    else
      dir.write(f.first, f.second);
  }
  const Outcome r = zubel4(dir.path, c.args);
  EXPECT_EQ(r.status, c.status) << r.out;
  for (const std::string &line : c.lines) EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(dir.files(), c.after) << r.out;
  for (const std::string &name : c.kept) EXPECT_EQ(dir.read(name), c.before.at(name)) << name;
}

TEST(StaleOutputs, AMeshWrittenWithoutFieldsTakesTheEarlierFieldFileAway) {
  const Case cases[] = {
      {"concatenation, text",
       {{"a.mesh", kTetrahedron}, {"a.sol", kFourValues}, {"b.mesh", kTetrahedron}, {"b.sol", kFourValues},
        {"c.mesh", kTetrahedron}, {"a.merge.sol", kEarlierFields}},
       {"-concatenate", "-in", "a.mesh", "b.mesh", "c.mesh", "-ascii"},
       0,
       {"  Fields left out: SolAtVertices field 1 (none in c.mesh)",
        "  %% Solution file a.merge.sol removed: this run writes no fields beside a.merge.mesh"},
       {"a.merge.mesh", "a.mesh", "a.sol", "b.mesh", "b.sol", "c.mesh"},
       {}},
      {"concatenation, binary",
       {{"a.mesh", kTetrahedron}, {"c.mesh", kTetrahedron}, {"a.merge.solb", kEarlierFields}},
       {"-concatenate", "-in", "a.mesh", "c.mesh"},
       0,
       {"  %% Solution file a.merge.solb removed: this run writes no fields beside a.merge.meshb"},
       {"a.merge.meshb", "a.mesh", "c.mesh"},
       {}},
      {"duplication",
       {{"t.mesh", kTetrahedron}, {"t.merge.solb", kEarlierFields}},
       {"-duplicate", "-in", "t.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90"},
       0,
       {"  %% Solution file t.merge.solb removed: this run writes no fields beside t.merge.meshb"},
       {"t.merge.meshb", "t.mesh"},
       {}},
      {"surface reconstruction",
       {{"cube.mesh", cubeOfTetrahedra()}, {"cube.surfOK.sol", kEarlierFields}},
       {"-checksurf", "-in", "cube.mesh", "-ascii"},
       0,
       {"  %% Solution file cube.surfOK.sol removed: this run writes no fields beside cube.surfOK.mesh"},
       {"cube.mesh", "cube.surfOK.mesh"},
       {}},
      {"mini-mesh",
       {{"cube.mesh", cubeOfTetrahedra()}, {"cube.o.solb", kEarlierFields}},
       {"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1"},
       0,
       {"  %% Solution file cube.o.solb removed: this run writes no fields beside cube.o.meshb"},
       {"cube.mesh", "cube.o.meshb"},
       {}},
      // The merge writes no fields; its output shares its name with the concatenation's.
      {"merge",
       {{"tri.mesh", trianglesWithDuplicates()}, {"tri.merge.solb", kEarlierFields}},
       {"-mergevertices", "tri.mesh"},
       0,
       {"  %% Solution file tri.merge.solb removed: this run writes no fields beside tri.merge.meshb"},
       {"tri.merge.meshb", "tri.mesh"},
       {}},
      {"capping",
       {{"cube.mesh", cubeOfTetrahedra()}, {"cap.solb", kEarlierFields}},
       {"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5", "-out", "cap"},
       0,
       {"  %% Solution file cap.solb removed: this run writes no fields beside cap.meshb"},
       {"cap.meshb", "cube.mesh"},
       {}},
  };
  for (const Case &c : cases) run(c);
}

// The conversion of a CGNS file without fields, plain and with the surface reconstruction.
TEST(StaleOutputs, AConversionWithoutFieldsTakesTheEarlierFieldFileAway) {
  for (bool checkSurf : {false, true}) {
    SCOPED_TRACE(checkSurf ? "with the surface reconstruction" : "plain");
    WorkDir dir;
    int fn = 0, base = 0, zone = 0, c = 0, sec = 0;
    ASSERT_EQ(cg_open(dir.at("t.cgns").c_str(), CG_MODE_WRITE, &fn), 0) << cg_get_error();
    cg_base_write(fn, "Base", 3, 3, &base);
    cgsize_t size[3] = {4, 1, 0};
    cg_zone_write(fn, base, "Zone", size, CGNS_ENUMV(Unstructured), &zone);
    const double x[4] = {0, 1, 0, 0}, y[4] = {0, 0, 1, 0}, z[4] = {0, 0, 0, 1};
    cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateX", x, &c);
    cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateY", y, &c);
    cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateZ", z, &c);
    const cgsize_t tet[4] = {1, 2, 3, 4};
    cg_section_write(fn, base, zone, "Tets", CGNS_ENUMV(TETRA_4), 1, 1, 0, tet, &sec);
    cg_close(fn);
    const std::string fields = checkSurf ? "t.solb" : "t.sol";
    dir.write(fields, kEarlierFields);
    const Outcome r = zubel4(dir.path, {"-convert", "t.cgns", checkSurf ? "-checksurf" : "-ascii"});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string mesh = checkSurf ? "t.meshb" : "t.mesh";
    EXPECT_NE(r.out.find("\n  %% Solution file " + fields + " removed: this run writes no fields beside " + mesh + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"t.cgns", mesh}));
  }
}

// A run that writes nothing, or fails, leaves every file as it was, the field file of the
// earlier run included.
TEST(StaleOutputs, ARunThatWritesNothingOrFailsLeavesTheEarlierFiles) {
  const Case cases[] = {
      {"nothing to merge",
       {{"cube.mesh", cubeOfTetrahedra()}, {"cube.merge.meshb", "earlier mesh"}, {"cube.merge.solb", kEarlierFields}},
       {"-mergevertices", "cube.mesh"},
       0,
       {"  Merge vertices: No vertex removed "},
       {"cube.merge.meshb", "cube.merge.solb", "cube.mesh"},
       {"cube.merge.meshb", "cube.merge.solb"}},
      {"a mesh that cannot be read",
       {{"a.mesh", kTetrahedron}, {"a.merge.solb", kEarlierFields}},
       {"-concatenate", "-in", "a.mesh", "missing.mesh"},
       1,
       {},
       {"a.merge.solb", "a.mesh"},
       {"a.merge.solb"}},
      // The mesh cannot take the place of a folder: nothing of the run is installed, and the
      // field file it was to take away stays.
      {"a mesh that cannot be installed",
       {{"a.mesh", kTetrahedron}, {"c.mesh", kTetrahedron}, {"a.merge.meshb", "<dir>"}, {"a.merge.solb", kEarlierFields}},
       {"-concatenate", "-in", "a.mesh", "c.mesh"},
       1,
       {},
       {"a.merge.meshb", "a.merge.solb", "a.mesh", "c.mesh"},
       {"a.merge.solb"}},
  };
  for (const Case &c : cases) run(c);
}

// A field file that exists and cannot be read is not "none": the line says it cannot be read,
// and why; a missing one is still "none".
TEST(StaleOutputs, FieldsLeftOutNameAFieldFileThatCannotBeRead) {
  const Case cases[] = {
      {"too few values",
       {{"a.mesh", kTetrahedron}, {"a.sol", kFourValues}, {"b.mesh", kTetrahedron}, {"b.sol", kThreeValues}},
       {"-concatenate", "-in", "a.mesh", "b.mesh", "-ascii"},
       0,
       {"  Fields left out: SolAtVertices field 1 (the field file of b.mesh cannot be read: Invalid number of "
        "solution  3 should be 4 for SolAtVertices in solution file b.sol)"},
       {"a.merge.mesh", "a.mesh", "a.sol", "b.mesh", "b.sol"},
       {}},
      {"no mesh-file header",
       {{"a.mesh", kTetrahedron}, {"a.sol", kFourValues}, {"b.mesh", kTetrahedron}, {"b.sol", "garbage"}},
       {"-concatenate", "-in", "a.mesh", "b.mesh", "-ascii"},
       0,
       {"  Fields left out: SolAtVertices field 1 (the field file of b.mesh cannot be read: Cannot open solution "
        "file b, b.solb or b.sol no MeshVersionFormatted keyword)"},
       {"a.merge.mesh", "a.mesh", "a.sol", "b.mesh", "b.sol"},
       {}},
      {"the first mesh's",
       {{"a.mesh", kTetrahedron}, {"a.sol", kThreeValues}, {"b.mesh", kTetrahedron}, {"b.sol", kFourValues}},
       {"-concatenate", "-in", "a.mesh", "b.mesh", "-ascii"},
       0,
       {"  Fields left out: SolAtVertices field 1 of b.mesh (the field file of a.mesh cannot be read: Invalid "
        "number of solution  3 should be 4 for SolAtVertices in solution file a.sol)"},
       {"a.merge.mesh", "a.mesh", "a.sol", "b.mesh", "b.sol"},
       {}},
      {"none",
       {{"a.mesh", kTetrahedron}, {"a.sol", kFourValues}, {"b.mesh", kTetrahedron}},
       {"-concatenate", "-in", "a.mesh", "b.mesh", "-ascii"},
       0,
       {"  Fields left out: SolAtVertices field 1 (none in b.mesh)"},
       {"a.merge.mesh", "a.mesh", "a.sol", "b.mesh"},
       {}},
  };
  for (const Case &c : cases) run(c);
}

}  // namespace
