// The files of a batch run: no run writes over or removes a file it reads (a line that would is
// refused before anything is read, status 2, the folder as it was), every name rule looks at
// the file's own name and never at its folders, and a run that writes nothing takes away what
// an earlier run left under its names. Each case compares the whole folder, names and bytes,
// before and after, and says which file a reader then opens.
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/app/cgns_inputs.h"

using namespace apptest;

namespace {

// Every file below the folder with its bytes, and every folder (a trailing '/', no bytes).
std::map<std::string, std::string> snapshot(const WorkDir &dir) {
  std::map<std::string, std::string> files;
  for (const std::string &name : dir.tree()) files[name] = name.back() == '/' ? "" : dir.read(name);
  return files;
}

// The names of a snapshot, in order.
std::vector<std::string> names(const std::map<std::string, std::string> &files) {
  std::vector<std::string> v;
  for (const auto &f : files) v.push_back(f.first);
  return v;
}

// The console holds line, whole.
bool has(const std::string &out, const std::string &line) {
  return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// Field values that differ from the cube's own (vertex i holds 100 + i): a reader that takes
// this file for a cube's fields shows it.
const char *kOtherCubeField =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n101\n102\n103\n104\n105\n106\n107\n108\nEnd\n";
const char *kCutFile = "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n";

// The text mesh and field file `from` written again in the binary form as `to` (mesh and
// fields, through the mesh library).
void binaryCopy(const WorkDir &dir, const std::string &from, const std::string &to) {
  Mesh m(dir.at(from + ".mesh"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  ASSERT_EQ(zub_OpenSolution(m.obj, dir.at(from + ".sol").c_str(), &m.st), 0) << m.st.msg;
  ASSERT_EQ(zub_WriteMesh(m.obj, dir.at(to + ".meshb").c_str(), &m.st), 0) << m.st.msg;
  ASSERT_EQ(zub_WriteSolution(m.obj, dir.at(to + ".solb").c_str(), -1, &m.st), 0) << m.st.msg;
}

// The folder a line is refused in: the cube with its fields in both forms, a second mesh, a
// square with its edges, fields and cut file, meshes named as the extraction tools name their
// outputs, a field file named apart, and names that are hard links to inputs.
void writeInputs(const WorkDir &dir) {
  dir.write("w.mesh", cubeOfTetrahedra());
  dir.write("w.sol", cubeVertexField());
  binaryCopy(dir, "w", "w");
  dir.write("c.mesh", cubeOfTetrahedra());
  dir.write("a.mesh", cubeOfTetrahedra());
  dir.write("f.sol", cubeVertexField());
  dir.write("quads.mesh", fourQuadrilaterals());
  dir.write("sq.mesh", planarSquare());
  dir.write("sq.sol", planarSquareField());
  dir.write("cut_3.dat", kCutFile);
  dir.write("edges.mesh", planarSquare());
  dir.write("edges.sol", planarSquareField());
  dir.write("normals.mesh", planarSquare());
  writeCgnsTetrahedron(dir.at("t.cgns"));
  dir.write("part.step", "not read: the line is refused first\n");
  for (const auto &link : std::vector<std::pair<std::string, std::string>>{
           {"c.mesh", "h.mesh"}, {"c.mesh", "h.sol"}, {"t.cgns", "tl.meshb"}, {"part.step", "tess.meshb"}})
    ASSERT_EQ(::link(dir.at(link.first).c_str(), dir.at(link.second).c_str()), 0) << link.second;
}

}  // namespace

// Each mode, with an output that is one of its inputs under that name or another (a binary mesh
// a text output would take away, the fields beside the input mesh, a parameter file among the
// data files of the prefix, a hard link): one line names the output and the input, status 2,
// nothing is read and the folder is as it was.
TEST(RunFiles, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsRead) {
  const struct {
    std::vector<std::string> args;
    const char *line;
  } cases[] = {
      {{"-capping", "-in", "w.meshb", "-plane", "1", "0", "0", "-0.5", "-out", "w", "-ascii"},
       "the output w.mesh would remove w.meshb"},
      {{"-checksurf", "-in", "w.meshb", "-out", "w", "-ascii"}, "the output w.mesh would remove w.meshb"},
      {{"-mergevertices", "w.mesh", "-dist", "0.4", "-out", "w"}, "the output w.meshb would remove w.solb"},
      {{"-checksurf", "-in", "c.mesh", "-out", "c", "-ascii"}, "the output c.mesh would replace c.mesh"},
      {{"-concatenate", "-in", "a.mesh", "c.mesh", "-out", "c", "-ascii"}, "the output c.mesh would replace c.mesh"},
      {{"-minimesh", "c.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1", "-out", "c", "-ascii"},
       "the output c.mesh would replace c.mesh"},
      {{"-duplicate", "-in", "c.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-out", "c",
        "-ascii"},
       "the output c.mesh would replace c.mesh"},
      {{"-rad", "-in", "c.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5", "-out", "./c",
        "-ascii"},
       "the output ./c.mesh would replace c.mesh"},
      {{"-addedges", "quads.mesh", "-out", "quads", "-ascii"}, "the output quads.mesh would replace quads.mesh"},
      {{"-addcorners", "quads.mesh", "-out", "./quads.mesh", "-ascii"}, "the output ./quads.mesh would replace quads.mesh"},
      // The field files beside a mesh written without fields go: here those of the input mesh.
      {{"-addedges", "w.mesh", "-out", "w"}, "the output w.meshb would remove w.solb"},
      {{"-addcorners", "w.meshb", "-out", "./w", "-ascii"}, "the output ./w.mesh would remove w.meshb"},
      {{"-plotline", "-in", "sq.mesh", "-sol", "edges.sol", "-p1", "0", "1", "0", "-p2", "2", "1", "0"},
       "the output edges.mesh would remove edges.sol"},
      // A field file named with -sol, which the section's fields would replace.
      {{"-capping", "-in", "c.mesh", "-sol", "f.sol", "-plane", "1", "0", "0", "-0.5", "-out", "f", "-ascii"},
       "the output f.sol would replace or remove f.sol"},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut_3.dat", "-out", "cut"},
       "the output cut_<plane>.dat would replace or remove cut_3.dat"},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut_3.dat", "-out", "./cut"},
       "the output ./cut_<plane>.dat would replace or remove cut_3.dat"},
      {{"-extr", "-in", "edges.mesh", "-dat", "cut_3.dat"}, "the output edges.mesh would replace or remove edges.mesh"},
      {{"-plotline", "-in", "edges.mesh", "-p1", "0", "1", "0", "-p2", "2", "1", "0"},
       "the output edges.mesh would replace or remove edges.mesh"},
      {{"-normalsveredg", "-in", "normals.mesh", "-ref", "1"},
       "the output normals.mesh would replace or remove normals.mesh"},
      // Another name of the same file: a hard link.
      {{"-checksurf", "-in", "c.mesh", "-out", "h", "-ascii"}, "the output h.mesh would replace c.mesh"},
      {{"-solana", "-in", "c.mesh", "-test", "-out", "h.sol"}, "the output h.sol would replace c.mesh"},
      {{"-convert", "t.cgns", "-out", "tl"}, "the output tl.meshb would replace t.cgns"},
      {{"-cad", "part.step", "-out", "tess"}, "the output tess.meshb would replace part.step"},
  };
  WorkDir dir;
  writeInputs(dir);
  const std::map<std::string, std::string> before = snapshot(dir);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.line);
    const Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(has(r.out, std::string("  ERROR: ") + c.line + ", an input of the run: nothing is read or written"))
        << r.out;
    EXPECT_EQ(r.out.find("OPENED"), std::string::npos) << r.out;
    EXPECT_TRUE(snapshot(dir) == before) << r.out;
  }
}

// Folders named like meshes, field files or CGNS files neither cut the names of the files in
// them nor send them to another reader: the section of case.meshes/wing.mesh goes beside it
// with the fields of case.meshes/wing.sol (never ./case.sol, of as many vertices), -out in such
// a folder writes there, fields written in f.sol.d/ take their extension, a mesh in run.cgns.d/
// is a mesh file, and a conversion's fields are found beside its mesh by the reader.
TEST(RunFiles, FolderNamesNeitherCutNorRouteTheNamesOfTheFilesInThem) {
  const struct {
    const char *label;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;
    std::vector<std::string> written;  // the files the run adds to the folder
  } cases[] = {
      {"the mesh's own fields, beside it",
       {"-capping", "-in", "case.meshes/wing.mesh", "-plane", "1", "0", "0", "-0.5"},
       0,
       {"  %% case.meshes/wing.sol OPENED", "  %% Mesh written in case.meshes/wing.capping.meshb"},
       {"case.meshes/wing.capping.meshb", "case.meshes/wing.capping.solb"}},
      {"fields named in a folder, -out in a folder named like a mesh",
       {"-capping", "-in", "case.meshes/wing.mesh", "-sol", "case.meshes/wing.sol", "-plane", "1", "0", "0", "-0.5",
        "-out", "results.meshes/cut1"},
       0,
       {"  %% case.meshes/wing.sol OPENED", "  %% Mesh written in results.meshes/cut1.meshb"},
       {"results.meshes/cut1.meshb", "results.meshes/cut1.solb"}},
      {"fields written in a folder named like a field file",
       {"-concatenate", "-in", "case.meshes/wing.mesh", "-out", "f.sol.d/c", "-ascii"},
       0,
       {"  %% Solution written in f.sol.d/c.sol"},
       {"f.sol.d/c.mesh", "f.sol.d/c.sol"}},
      {"a mesh in a folder named like a CGNS file",
       {"-checksurf", "-in", "run.cgns.d/m.mesh"},
       0,
       {"  %% run.cgns.d/m.mesh OPENED"},
       {"run.cgns.d/m.surfOK.meshb"}},
      {"a mesh named without its extension in a folder named like a mesh",
       {"-addedges", "case.meshes/quads"},
       0,
       {"  %% case.meshes/quads.mesh OPENED"},
       {"case.meshes/quads.e.meshb"}},
      {"a plot over a line of a mesh in a folder named like a mesh",
       {"-plotline", "-in", "case.meshes/sq.mesh", "-p1", "-1", "1", "0", "-p2", "3", "1", "0"},
       0,
       {"  %% case.meshes/sq.sol OPENED"},
       {"edges.mesh", "line.dat"}},
      {"an analytic field in a folder named like a mesh",
       {"-solana", "-in", "case.meshes/wing.mesh", "-test", "-out", "results.meshes/f"},
       0,
       {"  %% Solution written in results.meshes/f.sol"},
       {"results.meshes/f.sol"}},
      {"a conversion in a folder named like a mesh",
       {"-convert", "cases.meshes/k.cgns"},
       0,
       {"  %% Mesh written in cases.meshes/k.meshb"},
       {"cases.meshes/k.meshb", "cases.meshes/k.solb"}},
      {"a conversion with -out in a folder named like a mesh",
       {"-convert", "cases.meshes/k.cgns", "-out", "results.meshes/q"},
       0,
       {"  %% Mesh written in results.meshes/q.meshb"},
       {"results.meshes/q.meshb", "results.meshes/q.solb"}},
      // Two inputs of one output are compared as files, not as spellings.
      {"two files converted to one output under two spellings",
       {"-convert", "cases.meshes/k.cgns", "./cases.meshes/k.hdf"},
       2,
       {"  ERROR: cases.meshes/k.cgns and ./cases.meshes/k.hdf would both be converted to ./cases.meshes/k.meshb"},
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    WorkDir dir;
    for (const char *folder : {"case.meshes", "results.meshes", "f.sol.d", "run.cgns.d", "cases.meshes"})
      ASSERT_EQ(mkdir(dir.at(folder).c_str(), 0755), 0);
    dir.write("case.meshes/wing.mesh", cubeOfTetrahedra());
    dir.write("case.meshes/wing.sol", cubeVertexField());
    dir.write("case.meshes/quads.mesh", fourQuadrilaterals());
    dir.write("case.meshes/sq.mesh", planarSquare());
    dir.write("case.meshes/sq.sol", planarSquareField());
    dir.write("run.cgns.d/m.mesh", cubeOfTetrahedra());
    writeCgnsTetrahedron(dir.at("cases.meshes/k.cgns"));
    writeCgnsTetrahedron(dir.at("cases.meshes/k.hdf"));
    // What a cut at the folder's name would reach: files of other meshes, which stay as they are.
    dir.write("case.sol", kOtherCubeField);
    dir.write("results.meshb", "an unrelated file\n");
    dir.write("out.meshb", "an unrelated file\n");
    const std::map<std::string, std::string> before = snapshot(dir);
    const Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    for (const std::string &line : c.lines) EXPECT_TRUE(has(r.out, line)) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("case.sol OPENED"), std::string::npos) << r.out;
    std::map<std::string, std::string> after = snapshot(dir);
    for (const std::string &w : c.written) EXPECT_EQ(after.erase(w), 1u) << w;
    EXPECT_TRUE(after == before) << r.out;
  }
  // The fields of a converted file are found from its mesh's name, beside it.
  WorkDir dir;
  ASSERT_EQ(mkdir(dir.at("cases.meshes").c_str(), 0755), 0);
  writeCgnsTetrahedron(dir.at("cases.meshes/k.cgns"));
  ASSERT_EQ(zubel4(dir.path, {"-convert", "cases.meshes/k.cgns"}).status, 0);
  Mesh m(dir.at("cases.meshes/k.meshb"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  ASSERT_EQ(zub_OpenSolution(m.obj, dir.at("cases.meshes/k.meshb").c_str(), &m.st), 0) << m.st.msg;
  EXPECT_EQ(std::string(m.st.fileName), dir.at("cases.meshes/k.solb"));
}

// A run that writes nothing (a plane or cylinder that cuts nothing, nothing to merge, no edge of
// the references, a mesh without vertices) removes what an earlier run left under the names it
// would write, each with a line, in both forms; a reader given those names then opens nothing.
// A text field file takes away the binary one of its name, and the line of a write comes only
// once the file is in place.
TEST(RunFiles, ARunThatWritesNothingRemovesWhatAnEarlierRunLeftUnderItsNames) {
  const std::vector<std::string> capping = {"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0"};
  const std::vector<std::string> rad = {"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0"};
  auto with = [](std::vector<std::string> v, const std::vector<std::string> &more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  const struct {
    const char *label;
    std::vector<std::string> first, second;
    std::vector<std::string> lines;  // of the second run
    const char *base;                // a reader given this name opens nothing after the second run
  } pairs[] = {
      {"capping, binary",
       with(capping, {"-0.5", "-out", "c"}),
       with(capping, {"-5", "-out", "c"}),
       {"  No file written: the plane cuts no degree-1 volume element",
        "  %% Mesh file c.meshb removed: this run writes no mesh",
        "  %% Solution file c.solb removed: this run writes no mesh"},
       "c"},
      {"capping, text",
       with(capping, {"-0.5", "-ascii"}),
       with(capping, {"-5", "-ascii"}),
       {"  %% Mesh file cube.capping.mesh removed: this run writes no mesh",
        "  %% Solution file cube.capping.sol removed: this run writes no mesh"},
       "cube.capping"},
      // The binary files that a reader would open before the text ones this run would write.
      {"capping, binary then text",
       with(capping, {"-0.5"}),
       with(capping, {"-5", "-ascii"}),
       {"  %% Mesh file cube.capping.meshb removed: this run writes no mesh",
        "  %% Solution file cube.capping.solb removed: this run writes no mesh"},
       "cube.capping"},
      // The text files of an earlier run, which a reader given the name opens once the binary
      // ones are gone: the mesh goes with its fields.
      {"capping, text then binary",
       with(capping, {"-0.5", "-ascii"}),
       with(capping, {"-5"}),
       {"  %% Mesh file cube.capping.mesh removed: this run writes no mesh",
        "  %% Solution file cube.capping.sol removed: this run writes no mesh"},
       "cube.capping"},
      {"radial distance",
       with(rad, {"-dist", "0.5"}),
       with(rad, {"-dist", "50"}),
       {"  No file written: the cylinder cuts no degree-1 volume element",
        "  %% Mesh file cube.rad.meshb removed: this run writes no mesh",
        "  %% Solution file cube.rad.solb removed: this run writes no mesh"},
       "cube.rad"},
      // Another mesh's output under -out.
      {"nothing to merge",
       {"-concatenate", "-in", "cube.mesh", "-out", "m"},
       {"-mergevertices", "cube.mesh", "-out", "m"},
       {"  Merge vertices: No vertex removed ", "  %% Mesh file m.meshb removed: this run writes no mesh",
        "  %% Solution file m.solb removed: this run writes no mesh"},
       "m"},
      {"nothing to merge, text then binary",
       {"-concatenate", "-in", "cube.mesh", "-out", "m", "-ascii"},
       {"-mergevertices", "cube.mesh", "-out", "m"},
       {"  %% Mesh file m.mesh removed: this run writes no mesh", "  %% Solution file m.sol removed: this run writes no mesh"},
       "m"},
      {"edges of a mesh without vertices",
       {"-addedges", "quads.mesh", "-out", "e", "-ascii"},
       {"-addedges", "empty.mesh", "-out", "e", "-ascii"},
       {"  %% Mesh file e.mesh removed: this run writes no mesh"},
       "e"},
      {"normals of no edge",
       {"-normalsveredg", "-in", "sq.mesh", "-ref", "1"},
       {"-normalsveredg", "-in", "sq.mesh", "-ref", "9"},
       {"  normals_vertices_edges.dat not written: no edge has a listed reference; normals_vertices_edges.dat of "
        "an earlier run removed",
        "  normals.mesh not written: no edge has a listed reference; normals.mesh of an earlier run removed"},
       "normals"},
  };
  for (const auto &p : pairs) {
    SCOPED_TRACE(p.label);
    WorkDir dir;
    dir.write("cube.mesh", cubeOfTetrahedra());
    dir.write("cube.sol", cubeVertexField());
    dir.write("quads.mesh", fourQuadrilaterals());
    dir.write("empty.mesh", "MeshVersionFormatted 2\nDimension 3\nEnd\n");
    dir.write("sq.mesh", planarSquare());
    const std::map<std::string, std::string> inputs = snapshot(dir);
    const Outcome first = zubel4(dir.path, p.first);
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_NE(snapshot(dir), inputs) << first.out;
    const Outcome second = zubel4(dir.path, p.second);
    EXPECT_EQ(second.status, 0) << second.out;
    for (const std::string &line : p.lines) EXPECT_TRUE(has(second.out, line)) << line << "\n" << second.out;
    // A line for each file: none twice.
    std::istringstream lines(second.out);
    std::map<std::string, int> told;
    for (std::string line; std::getline(lines, line);)
      if (line.find(" removed") != std::string::npos) {
        EXPECT_EQ(++told[line], 1) << line;
      }
    EXPECT_EQ(names(snapshot(dir)), names(inputs)) << second.out;
    EXPECT_TRUE(snapshot(dir) == inputs);
    Mesh m(dir.at(p.base));
    EXPECT_NE(m.rc, 0) << p.base;
  }
}

// The text mesh of a binary output's name that the run reads stays when the run writes nothing.
TEST(RunFiles, ARunThatWritesNothingKeepsTheTextMeshItReads) {
  WorkDir dir;
  dir.write("quads.mesh", fourQuadrilaterals());
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"-capping", "-in", "quads.mesh", "-plane", "1", "0", "0", "-0.5", "-out", "quads"},
        std::vector<std::string>{"-mergevertices", "quads.mesh", "-out", "quads"}}) {
    SCOPED_TRACE(args[0]);
    const Outcome r = zubel4(dir.path, args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find(" removed: "), std::string::npos) << r.out;
    EXPECT_EQ(dir.tree(), std::vector<std::string>{"quads.mesh"});
    EXPECT_EQ(dir.read("quads.mesh"), fourQuadrilaterals());
  }
}

// The surface reconstruction and the mini-mesh name their fields after the -sol file: the field
// files of an earlier run where the readers of the new mesh look go, each with its line, so that
// no reader takes them for the new mesh's; the fields written keep their name.
TEST(RunFiles, FieldsNamedAfterTheirFileLeaveNoEarlierFieldsBesideTheMesh) {
  const struct {
    std::vector<std::string> args;
    const char *mesh, *fields;
  } cases[] = {
      {{"-checksurf", "-in", "w.mesh", "-sol", "f.sol"}, "w.surfOK", "f.surfOK.solb"},
      {{"-minimesh", "-in", "w.mesh", "-sol", "f.sol", "-typ", "Tet", "-num", "1", "-lvl", "1"}, "w.o", "f.o.solb"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args[0]);
    WorkDir dir;
    dir.write("w.mesh", cubeOfTetrahedra());
    dir.write("f.sol", cubeVertexField());
    const std::string mesh = c.mesh;
    dir.write(mesh + ".sol", kOtherCubeField);
    dir.write(mesh + ".solb", "an earlier run's fields\n");
    const Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char *ext : {".solb", ".sol"})
      EXPECT_TRUE(has(r.out, "  %% Solution file " + mesh + ext + " removed: this run writes no fields beside " + mesh +
                                 ".meshb"))
          << r.out;
    std::vector<std::string> left = {c.fields, "f.sol", mesh + ".meshb", "w.mesh"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.tree(), left);
    Mesh m(dir.at(mesh + ".meshb"));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    EXPECT_NE(zub_OpenSolution(m.obj, dir.at(mesh + ".meshb").c_str(), &m.st), 0);
    EXPECT_EQ(zub_OpenSolution(m.obj, dir.at(c.fields).c_str(), &m.st), 0) << m.st.msg;
  }
}

TEST(RunFiles, AnAnalyticFieldTellsOfItsFileOnceInPlace) {
  WorkDir dir;
  dir.write("w.mesh", cubeOfTetrahedra());
  ASSERT_EQ(mkdir(dir.at("x.sol").c_str(), 0755), 0);
  // The text field file takes away the binary one of its name, which the reader of w would
  // open first.
  ASSERT_EQ(zubel4(dir.path, {"-solana", "-in", "w.mesh", "-test", "-out", "w.solb"}).status, 0);
  const Outcome text = zubel4(dir.path, {"-solana", "-in", "w.mesh", "-test", "-out", "w.sol"});
  EXPECT_EQ(text.status, 0) << text.out;
  EXPECT_TRUE(has(text.out, "  %% Solution written in w.sol")) << text.out;
  EXPECT_TRUE(has(text.out, "  %% Solution file w.solb removed: readers would take it before w.sol, written by this run"))
      << text.out;
  EXPECT_EQ(dir.tree(), (std::vector<std::string>{"w.mesh", "w.sol", "x.sol/"}));
  Mesh m(dir.at("w.mesh"));
  ASSERT_EQ(zub_OpenSolution(m.obj, dir.at("w.mesh").c_str(), &m.st), 0) << m.st.msg;
  EXPECT_EQ(std::string(m.st.fileName), dir.at("w.sol"));
  // A folder in the place of the file: the run fails and tells of no file written.
  const Outcome folder = zubel4(dir.path, {"-solana", "-in", "w.mesh", "-test", "-out", "x.sol"});
  EXPECT_EQ(folder.status, 1) << folder.out;
  EXPECT_TRUE(has(folder.out, "  ## ERROR: cannot replace x.sol: Is a directory; no output of the run was replaced"))
      << folder.out;
  EXPECT_EQ(folder.out.find("written in"), std::string::npos) << folder.out;
  EXPECT_EQ(dir.tree(), (std::vector<std::string>{"w.mesh", "w.sol", "x.sol/"}));
}
