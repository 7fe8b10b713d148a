// A run's outputs are its own: a mode that writes a mesh without fields removes the field file
// an earlier run left beside it, in the step that installs the mesh, and says so; a run that
// fails or writes nothing leaves every file as it was. And the fields an append leaves out
// name a field file that exists but cannot be read, with the reason.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/app/cgns_inputs.h"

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

Outcome run(const Case &c) {
  SCOPED_TRACE(c.label);
  WorkDir dir;
  for (const auto &f : c.before) {
    if (f.second == "<dir>")
      EXPECT_EQ(mkdir(dir.at(f.first).c_str(), 0755), 0);
    else
      dir.write(f.first, f.second);
  }
  const Outcome r = zubel4(dir.path, c.args);
  EXPECT_EQ(r.status, c.status) << r.out;
  for (const std::string &line : c.lines) EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(dir.files(), c.after) << r.out;
  for (const std::string &name : c.kept) EXPECT_EQ(dir.read(name), c.before.at(name)) << name;
  return r;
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

// Every mode that writes a mesh without fields, in both forms where it takes -ascii, run where an
// earlier run left a mesh and its fields of the output's name in both forms: the field files a
// reader of the new mesh would take are gone, each named on its line, as is the binary mesh
// beside a text one (EarlierPair); the inputs are left byte for byte, and nothing else is
// added or removed.
TEST(StaleOutputs, EveryModeThatWritesAMeshLeavesNoFieldsOfAnEarlierRunUnderItsName) {
  const struct {
    const char *label;
    std::vector<std::string> args;
    const char *base;                // of the mesh written
    bool takesAscii;                 // the extraction tools write their meshes in the text form only
    std::vector<std::string> extra;  // other files the run writes
  } modes[] = {
      {"merge", {"-mergevertices", "dup.mesh", "-out", "o"}, "o", true, {}},
      {"surface reconstruction", {"-checksurf", "-in", "cube.mesh", "-out", "o"}, "o", true, {}},
      {"addition of edges", {"-addedges", "quads.mesh", "-out", "o"}, "o", true, {}},
      {"addition of corners", {"-addcorners", "quads.mesh", "-out", "o"}, "o", true, {}},
      {"mini-mesh", {"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1", "-out", "o"}, "o", true, {}},
      {"concatenation", {"-concatenate", "-in", "cube.mesh", "quads.mesh", "-out", "o"}, "o", true, {}},
      {"duplication",
       {"-duplicate", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-out", "o"},
       "o",
       true,
       {}},
      {"conversion", {"-convert", "bare.cgns", "-out", "o"}, "o", true, {}},
      {"conversion with the surface reconstruction", {"-convert", "bare.cgns", "-checksurf", "-out", "o"}, "o", true, {}},
      {"capping", {"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5", "-out", "o"}, "o", true, {}},
      {"radial distance",
       {"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5", "-out", "o"},
       "o",
       true,
       {}},
      {"surface extraction", {"-extr", "-in", "sq.mesh", "-dat", "cut.dat"}, "edges", false, {}},
      {"plot over a line", {"-plotline", "-in", "sq.mesh", "-p1", "-1", "1", "0", "-p2", "3", "1", "0"}, "edges", false, {}},
      {"normals at the edges", {"-normalsveredg", "-in", "sq.mesh", "-ref", "1"}, "normals", false,
       {"normals_vertices_edges.dat"}},
  };
  for (const auto &mode : modes)
    for (bool text : {false, true}) {
      if (text != mode.takesAscii && !mode.takesAscii) continue;
      const bool textMesh = text || !mode.takesAscii;
      SCOPED_TRACE(std::string(mode.label) + (textMesh ? ", text" : ", binary"));
      WorkDir dir;
      dir.write("cube.mesh", cubeOfTetrahedra());
      dir.write("quads.mesh", fourQuadrilaterals());
      dir.write("dup.mesh", trianglesWithDuplicates());
      dir.write("sq.mesh", planarSquare());
      dir.write("cut.dat", "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n");
      writeCgnsTetrahedron(dir.at("bare.cgns"), true);
      std::map<std::string, std::string> inputs;
      for (const std::string &f : dir.files()) inputs[f] = dir.read(f);
      const EarlierPair earlier{mode.base};
      earlier.write(dir);
      std::vector<std::string> args = mode.args;
      if (text && mode.takesAscii) args.push_back("-ascii");
      const Outcome r = zubel4(dir.path, args);
      ASSERT_EQ(r.status, 0) << r.out;
      earlier.expectGone(dir, r.out, textMesh);
      for (const auto &in : inputs) EXPECT_EQ(dir.read(in.first), in.second) << in.first;
      std::vector<std::string> after = mode.extra;
      for (const auto &in : inputs) after.push_back(in.first);
      after.push_back(std::string(mode.base) + ".mesh");
      if (!textMesh) after.push_back(std::string(mode.base) + ".meshb");
      std::sort(after.begin(), after.end());
      EXPECT_EQ(dir.files(), after) << r.out;
    }
}

// The conversion of a CGNS file without fields, plain and with the surface reconstruction.
TEST(StaleOutputs, AConversionWithoutFieldsTakesTheEarlierFieldFileAway) {
  for (bool checkSurf : {false, true}) {
    SCOPED_TRACE(checkSurf ? "with the surface reconstruction" : "plain");
    WorkDir dir;
    writeCgnsTetrahedron(dir.at("t.cgns"), true);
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

// A run that fails leaves every file as it was, the field file of the earlier run included.
TEST(StaleOutputs, ARunThatFailsLeavesTheEarlierFiles) {
  const Case cases[] = {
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

// Two runs under one output name, in both forms, the first with fields: after the second the
// field files of the first that a reader of the new mesh would open are gone (".solb" is tried
// before ".sol"), each named in a line, and the reader of the new mesh opens the second run's
// fields or none. A text field file left beside a binary one of the second run is never
// opened for it and stays. A binary mesh of the first run, which a reader given the name
// without its extension would open before the text mesh of the second, goes likewise.
TEST(StaleOutputs, TheSecondOfTwoRunsLeavesNoFieldFileTheReaderWouldTake) {
  struct Pair {
    const char *label;
    std::vector<std::string> first, second;
    std::vector<std::string> lines;  // of the second run
    std::vector<std::string> after;  // outputs after the second run (inputs left out)
    const char *mesh;                // the second run's mesh
    const char *opened;              // the field file its reader opens, "" for none
  };
  const std::vector<std::string> withFields = {"-concatenate", "-in", "a.mesh", "a.mesh"},
                                 without = {"-concatenate", "-in", "a.mesh", "c.mesh"};
  auto ascii = [](std::vector<std::string> v) {
    v.push_back("-ascii");
    return v;
  };
  const Pair pairs[] = {
      {"text with fields, then binary without",
       ascii(withFields),
       without,
       {"  %% Solution file a.merge.sol removed: this run writes no fields beside a.merge.meshb"},
       {"a.merge.mesh", "a.merge.meshb"},
       "a.merge.meshb",
       ""},
      {"binary with fields, then text without",
       withFields,
       ascii(without),
       {"  %% Solution file a.merge.solb removed: this run writes no fields beside a.merge.mesh",
        "  %% Mesh file a.merge.meshb removed: readers would take it before a.merge.mesh, written by this run"},
       {"a.merge.mesh"},
       "a.merge.mesh",
       ""},
      {"binary with fields, then text with fields",
       withFields,
       ascii(withFields),
       {"  %% Solution file a.merge.solb removed: readers would take it before a.merge.sol, written by this run",
        "  %% Mesh file a.merge.meshb removed: readers would take it before a.merge.mesh, written by this run"},
       {"a.merge.mesh", "a.merge.sol"},
       "a.merge.mesh",
       "a.merge.sol"},
      {"text with fields, then binary with fields",
       ascii(withFields),
       withFields,
       {},
       {"a.merge.mesh", "a.merge.meshb", "a.merge.sol", "a.merge.solb"},
       "a.merge.meshb",
       "a.merge.solb"},
      {"surface reconstruction, binary then text",
       {"-checksurf", "-in", "cube.mesh"},
       {"-checksurf", "-in", "cube.mesh", "-ascii"},
       {"  %% Solution file cube.surfOK.solb removed: readers would take it before cube.surfOK.sol, written by this "
        "run",
        "  %% Mesh file cube.surfOK.meshb removed: readers would take it before cube.surfOK.mesh, written by this run"},
       {"cube.surfOK.mesh", "cube.surfOK.sol"},
       "cube.surfOK.mesh",
       "cube.surfOK.sol"},
      {"conversion with fields, then without, under one -out",
       {"-convert", "t.cgns", "-out", "o"},
       {"-convert", "bare.cgns", "-out", "o", "-ascii"},
       {"  %% Solution file o.solb removed: this run writes no fields beside o.mesh",
        "  %% Mesh file o.meshb removed: readers would take it before o.mesh, written by this run"},
       {"o.mesh"},
       "o.mesh",
       ""},
      // The binary mesh of the first run goes in every mode that writes a mesh.
      {"merge, binary then text",
       {"-mergevertices", "dup.mesh"},
       {"-mergevertices", "dup.mesh", "-ascii"},
       {"  %% Mesh file dup.merge.meshb removed: readers would take it before dup.merge.mesh, written by this run"},
       {"dup.merge.mesh"},
       "dup.merge.mesh",
       ""},
      {"addition of edges, binary then text",
       {"-addedges", "quads.mesh"},
       {"-addedges", "quads.mesh", "-ascii"},
       {"  %% Mesh file quads.e.meshb removed: readers would take it before quads.e.mesh, written by this run"},
       {"quads.e.mesh"},
       "quads.e.mesh",
       ""},
      {"mini-mesh, binary then text",
       {"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1"},
       {"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1", "-ascii"},
       {"  %% Solution file cube.o.solb removed: readers would take it before cube.o.sol, written by this run",
        "  %% Mesh file cube.o.meshb removed: readers would take it before cube.o.mesh, written by this run"},
       {"cube.o.mesh", "cube.o.sol"},
       "cube.o.mesh",
       "cube.o.sol"},
      {"capping, binary then text",
       {"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5"},
       {"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5", "-ascii"},
       {"  %% Solution file cube.capping.solb removed: readers would take it before cube.capping.sol, written by "
        "this run",
        "  %% Mesh file cube.capping.meshb removed: readers would take it before cube.capping.mesh, written by this "
        "run"},
       {"cube.capping.mesh", "cube.capping.sol"},
       "cube.capping.mesh",
       "cube.capping.sol"},
      {"conversion, binary then text",
       {"-convert", "bare.cgns"},
       {"-convert", "bare.cgns", "-ascii"},
       {"  %% Mesh file bare.meshb removed: readers would take it before bare.mesh, written by this run"},
       {"bare.mesh"},
       "bare.mesh",
       ""},
  };
  const std::vector<std::string> inputs = {"a.mesh",   "a.sol",    "bare.cgns", "c.mesh",    "cube.mesh",
                                           "cube.sol", "dup.mesh", "quads.mesh", "t.cgns"};
  for (const Pair &p : pairs) {
    SCOPED_TRACE(p.label);
    WorkDir dir;
    dir.write("a.mesh", kTetrahedron);
    dir.write("a.sol", kFourValues);
    dir.write("c.mesh", kTetrahedron);
    dir.write("cube.mesh", cubeOfTetrahedra());
    dir.write("cube.sol", cubeVertexField());
    writeCgnsTetrahedron(dir.at("t.cgns"), false);
    writeCgnsTetrahedron(dir.at("bare.cgns"), true);
    dir.write("dup.mesh", trianglesWithDuplicates());
    dir.write("quads.mesh", fourQuadrilaterals());
    const Outcome first = zubel4(dir.path, p.first);
    ASSERT_EQ(first.status, 0) << first.out;
    const Outcome second = zubel4(dir.path, p.second);
    ASSERT_EQ(second.status, 0) << second.out;
    for (const std::string &line : p.lines)
      EXPECT_NE(second.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << second.out;
    EXPECT_EQ(second.out.find("removed:") != std::string::npos, !p.lines.empty()) << second.out;
    std::vector<std::string> outputs;
    for (const std::string &f : dir.files())
      if (std::find(inputs.begin(), inputs.end(), f) == inputs.end()) outputs.push_back(f);
    EXPECT_EQ(outputs, p.after);
    Mesh m(dir.at(p.mesh));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    // The name without its extension opens the second run's mesh.
    const std::string base = std::string(p.mesh).substr(0, std::string(p.mesh).find(".mesh"));
    Mesh byBase(dir.at(base));
    ASSERT_EQ(byBase.rc, 0) << byBase.st.msg;
    EXPECT_EQ(std::string(byBase.st.fileName), dir.at(p.mesh));
    const int fields = zub_OpenSolution(m.obj, dir.at(p.mesh).c_str(), &m.st);
    EXPECT_EQ(fields == 0 ? std::string(m.st.fileName) : std::string(), *p.opened ? dir.at(p.opened) : std::string())
        << m.st.msg;
  }
}

// The lines of the writes and removals are printed once the files are in place: a run whose
// files cannot replace their targets (a folder stands where one goes) says so, and no line
// tells of a mesh or field file written or of a field file removed.
TEST(StaleOutputs, AFailedReplacementTellsOfNoWrittenOrRemovedFile) {
  const Case cases[] = {
      {"the field file's place is a folder",
       {{"a.mesh", kTetrahedron}, {"a.sol", kFourValues}, {"a.merge.solb", "<dir>"}},
       {"-concatenate", "-in", "a.mesh", "a.mesh"},
       1,
       {},
       {"a.merge.solb", "a.mesh", "a.sol"},
       {}},
      {"the mesh's place is a folder, beside an earlier field file",
       {{"a.mesh", kTetrahedron}, {"c.mesh", kTetrahedron}, {"a.merge.meshb", "<dir>"}, {"a.merge.solb", kEarlierFields}},
       {"-concatenate", "-in", "a.mesh", "c.mesh"},
       1,
       {},
       {"a.merge.meshb", "a.merge.solb", "a.mesh", "c.mesh"},
       {"a.merge.solb"}},
      {"a section whose field file's place is a folder",
       {{"cube.mesh", cubeOfTetrahedra()}, {"cube.sol", cubeVertexField()}, {"cube.capping.solb", "<dir>"}},
       {"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5"},
       1,
       {},
       {"cube.capping.solb", "cube.mesh", "cube.sol"},
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome r = run(c);
    EXPECT_NE(r.out.find("  ## ERROR: cannot replace "), std::string::npos) << r.out;
    for (const char *claim : {"written in", "removed:"}) EXPECT_EQ(r.out.find(claim), std::string::npos) << r.out;
  }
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

namespace {

// Files of one byte at most, as on a full disk: every output of the extraction tools is made,
// and writing it fails. The run ends with 1 and says the file could not be written, and why,
// not that it could not be opened; nothing is left.
TEST(OutputLines, AFullDiskIsNotTakenForAFileThatCannotBeOpened) {
  const struct {
    std::vector<std::string> args;
    const char *file;
  } cases[] = {
      {{"-plotline", "-in", "sq.mesh", "-p1", "-1", "0.5", "0", "-p2", "3", "0.5", "0"}, "line.dat"},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat"}, "sol_0.dat"},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1"}, "normals_vertices_edges.dat"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args[0]);
    WorkDir dir;
    dir.write("sq.mesh", planarSquare());
    dir.write("sq.sol", planarSquareField());
    dir.write("cut.dat", "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n");
    const Outcome r = zubel4(dir.path, c.args, 1);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("\n  ## ERROR: cannot write " + std::string(c.file) + ": File too large\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Error opening file!"), std::string::npos) << r.out;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"cut.dat", "sq.mesh", "sq.sol"}));
  }
}

}  // namespace
