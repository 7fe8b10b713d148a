// Exit status and output files of every batch mode, as a table: the arguments, the status
// the run must end with and exactly the files it must leave beside its inputs.
#include <algorithm>
#include <set>

#include "tests/app/app_fixture.h"
#include "tests/app/cgns_inputs.h"

using namespace apptest;

namespace {

// These are the twelve names writeInputs creates, and the two must stay in step. The tests
// subtract this list from the directory listing, so an input added there and not here would show
// up as an unexpected output in every row. For the same reason no expected output may bear one of
// these names: it would be dropped before the comparison.
const std::vector<std::string> kInputs = {"cube.mesh", "cube.sol", "hex.mesh",  "p2.mesh", "quads.mesh", "dup.mesh",
                                          "t.cgns",    "bare.cgns", "file",     "sq.mesh", "sq.sol",     "cut.dat"};

// Writes the full set of inputs whatever the row uses, so every case starts from the same folder
// and one list can be subtracted from what is found afterwards. It has to run before zubel4, in a
// fresh directory.
void writeInputs(const WorkDir &dir) {
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("cube.sol", cubeVertexField());
  dir.write("hex.mesh", twoHexahedra());
  dir.write("p2.mesh", oneP2Tetrahedron());
  dir.write("quads.mesh", fourQuadrilaterals());
  dir.write("dup.mesh", trianglesWithDuplicates());
  // Gives the failing rows an output path that cannot exist: for "-out file/m" the parent "file"
  // is no directory, so creating the file fails. Permission bits would not do here, since they do
  // not hold back the superuser.
  dir.write("file", "a regular file: nothing can be written below it\n");
  dir.write("sq.mesh", planarSquare());
  dir.write("sq.sol", planarSquareField());
  // One plane with coefficients 1 0 0 -0.5, that is x - 0.5 = 0, then one list holding one
  // reference, the reference 1. Planes are numbered from 0, so the data file expected from this
  // input is sol_0.dat.
  dir.write("cut.dat", "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n");
  writeCgnsTetrahedron(dir.at("t.cgns"));
  // The flag makes the variant whose conversion yields a mesh alone: the rows expect bare.meshb
  // from it, but t.meshb and t.solb from t.cgns.
  writeCgnsTetrahedron(dir.at("bare.cgns"), true);
}

// One row of the tables. The statuses used are 0 for a run that ends well, 2 for a malformed line
// and 1 for a well-formed line whose run fails.
struct Case {
  std::vector<std::string> args;
  int status;
  // Names relative to the working directory. As a set, neither the order of writing nor the order
  // of listing matters. An empty set is a real expectation, namely that the run leaves nothing
  // new, and not a check that is switched off.
  std::set<std::string> outputs;  // the files the run leaves beside the inputs
};

// GoogleTest finds this overload through the namespace of Case and uses it to describe the
// parameter; without it a failing row would be shown as raw bytes. The row of "-foo" reads "-foo
// bar -> 2".
void PrintTo(const Case &c, std::ostream *os) {
  for (const std::string &a : c.args) *os << a << " ";
  *os << "-> " << c.status;
}

// Each row runs in a directory of its own, so rows run side by side.
class ExitStatus : public testing::TestWithParam<Case> {};

// Runs one row from start to end: fill a fresh directory, run the program in it, compare the
// status, then compare what is left once the inputs are taken away. Both checks are EXPECT, so a
// wrong status still gets its list of files reported.
TEST_P(ExitStatus, EndsWithItsStatusAndLeavesExactlyItsOutputs) {
  const Case &c = GetParam();
  WorkDir dir;
  writeInputs(dir);
  Outcome r = zubel4(dir.path, c.args);
  EXPECT_EQ(r.status, c.status) << r.out;
  std::set<std::string> left;
  // Keeps the names that are not inputs. A temporary or a partial file the run forgot therefore
  // lands in the set as well, and fails the row just as a wrong output name does.
  for (const std::string &f : dir.files())
    if (std::find(kInputs.begin(), kInputs.end(), f) == kInputs.end()) left.insert(f);
  // Equality works both ways: a missing output fails, and so does an extra one, such as a .solb
  // written for a mesh that has no field.
  EXPECT_EQ(left, c.outputs);
}

// The option together with its four values, for the plane x = 0.5. Rows that test a wrong number
// of coefficients spell the option out instead of using this list.
const std::vector<std::string> kPlaneX = {"-plane", "1", "0", "0", "-0.5"};
// Returns a followed by b. The first list is taken by value, so the shared constants stay
// unchanged and calls can be nested. With {"-capping", "-in", "cube.mesh"} and kPlaneX the result
// has 3 + 5 = 8 arguments, the plane last.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A segment from (0, 1, 0) to (2, 1, 0), across the square [0,2] x [0,2] at half its height, so
// the plot over sq.mesh does find points and writes both line.dat and edges.mesh.
const std::vector<std::string> kSegment = {"-p1", "0", "1", "0", "-p2", "2", "1", "0"};

// The names follow a pattern worth knowing before adding a row. Without -out, many modes take the
// stem of the first input and add a suffix of their own, as in cube.surfOK.meshb. With -ascii the
// endings become .mesh and .sol, even against the name given: "-out m.meshb -ascii" leaves m.mesh.
// A field file is expected only where a field goes with the mesh, so the cube gives two files and
// the hexahedra one. Status 0 with an empty set means there was nothing to write.
INSTANTIATE_TEST_SUITE_P(Successful, ExitStatus, testing::ValuesIn(std::vector<Case>{
      {{"-mergevertices", "cube.mesh"}, 0, {}},  // no vertex removed: nothing to write
      {{"-mergevertices", "dup.mesh"}, 0, {"dup.merge.meshb"}},
      {{"-mergevertices", "dup.mesh", "-out", "m.meshb", "-ascii"}, 0, {"m.mesh"}},
      {{"-mergevertices", "dup.mesh", "-dist", "0"}, 0, {"dup.merge.meshb"}},
      {{"-checksurf", "-in", "cube.mesh"}, 0, {"cube.surfOK.meshb", "cube.surfOK.solb"}},
      {{"-checksurf", "-in", "cube.mesh", "-ascii", "-out", "s"}, 0, {"s.mesh", "s.sol"}},
      {{"-checksurf", "-in", "hex.mesh", "-sol", "hex.mesh"}, 0, {"hex.surfOK.meshb"}},
      // The field at the vertices of cube.sol goes with the mini-mesh.
      {{"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1"}, 0, {"cube.o.meshb", "cube.o.solb"}},
      {{"-minimesh", "cube.mesh", "-typ", "Ver", "-num", "7", "-lvl", "2", "-ascii"},
       0,
       {"cube.o.mesh", "cube.o.sol"}},
      {{"-minimesh", "hex.mesh", "-typ", "Hex", "-num", "1", "-lvl", "2"}, 0, {"hex.o.meshb"}},
      {{"-concatenate", "-in", "cube.mesh", "cube.mesh"}, 0, {"cube.merge.meshb", "cube.merge.solb"}},
      // One mesh is concatenated alone, the last word of the line or not.
      {{"-concatenate", "-in", "cube.mesh"}, 0, {"cube.merge.meshb", "cube.merge.solb"}},
      {{"-concatenate", "-in", "cube.mesh", "-ascii"}, 0, {"cube.merge.mesh", "cube.merge.sol"}},
      {{"-concatenate", "-in", "cube.mesh", "cube.mesh", "-ascii"}, 0, {"cube.merge.mesh", "cube.merge.sol"}},
      {{"-concatenate", "-in", "hex.mesh", "p2.mesh", "-ascii"}, 0, {"hex.merge.mesh"}},
      // The vertex field of the cube would have no value at the hexahedra's vertices: the mesh
      // alone is written.
      {{"-concatenate", "-in", "cube.mesh", "hex.mesh"}, 0, {"cube.merge.meshb"}},
      {{"-concatenate", "-in", "hex.mesh", "cube.mesh", "-ascii"}, 0, {"hex.merge.mesh"}},
      {{"-duplicate", "-in", "hex.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "-90", "90"},
       0,
       {"hex.merge.meshb"}},
      {{"-duplicate", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-ascii"},
       0,
       {"cube.merge.mesh", "cube.merge.sol"}},
      {{"-addedges", "quads.mesh"}, 0, {"quads.e.meshb"}},
      {{"-addcorners", "quads.mesh", "-ascii"}, 0, {"quads.c.mesh"}},
      {with({"-capping", "-in", "cube.mesh"}, kPlaneX), 0, {"cube.capping.meshb", "cube.capping.solb"}},
      {with({"-capping", "-in", "cube.mesh", "-out", "cut.meshb", "-ascii"}, kPlaneX), 0, {"cut.mesh", "cut.sol"}},
      {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-5"}, 0, {}},  // cuts nothing
      {{"-capping", "-in", "p2.mesh", "-plane", "1", "0", "0", "-0.25"}, 0, {}},  // degree 2 is not capped
      {{"-rad", "-in", "hex.mesh", "-axis", "0", "0", "2", "-cent", "0", "0", "0", "-dist", "1.5"},
       0,
       {"hex.rad.meshb"}},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5", "-ascii"},
       0,
       {"cube.rad.mesh", "cube.rad.sol"}},
      {{"-convert", "t.cgns"}, 0, {"t.meshb", "t.solb"}},
      {{"-convert", "t.cgns", "cube.mesh", "-ascii"}, 0, {"t.mesh", "t.sol"}},
      {{"-convert", "t.cgns", "-checksurf"}, 0, {"t.meshb", "t.solb"}},
      {{"-convert", "bare.cgns", "t.cgns"}, 0, {"bare.meshb", "t.meshb", "t.solb"}},
      {{"-convert", "bare.cgns", "-checksurf", "-ascii"}, 0, {"bare.mesh"}},
      {{"-solana", "-in", "cube.mesh", "-test"}, 0, {"test.sol"}},
      {{"-solana", "-in", "cube.mesh", "-SolP1", "-out", "p1"}, 0, {"p1.sol"}},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat"}, 0, {"sol_0.dat", "edges.mesh"}},
      {{"-extr", "-in", "cube.mesh", "-dat", "cut.dat"}, 0, {}},  // no triangle to cut
      {with({"-plotline", "-in", "sq.mesh"}, kSegment), 0, {"line.dat", "edges.mesh"}},
      {with({"-plotline", "-in", "sq.mesh", "-sol", "sq.mesh"}, kSegment), 0, {"line.dat", "edges.mesh"}},
      {{"-plotline", "-in", "cube.mesh", "-p1", "0.1", "0.2", "-1", "-p2", "0.15", "0.3", "2"},
       0,
       {"line.dat", "edges.mesh"}},
      // Hexahedra are left out of the plot (it says so): no point and no field, nothing written.
      {{"-plotline", "-in", "hex.mesh", "-p1", "-1", "0.5", "0.5", "-p2", "3", "0.5", "0.5"}, 0, {}},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "2"}, 0, {"normals_vertices_edges.dat", "normals.mesh"}},
}));

// A malformed line ends with 2 and writes nothing.
INSTANTIATE_TEST_SUITE_P(Malformed, ExitStatus, testing::ValuesIn(std::vector<Case>{
      {{"-foo", "bar"}, 2, {}},
      {{"-capping", "-in", "cube.mesh"}, 2, {}},
      {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0"}, 2, {}},
      {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-ascii"}, 2, {}},
      {with({"-capping", "-in", "-ascii"}, kPlaneX), 2, {}},
      {with({"-capping", "-in", "cube.mesh", "-out"}, kPlaneX), 2, {}},
      {with({"-capping", "-in", "cube.mesh"}, with(kPlaneX, {"-out"})), 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1"}, 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0"}, 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist"}, 2, {}},
      {{"-mergevertices", "cube.mesh", "-out", "-ascii"}, 2, {}},
      {{"-mergevertices", "-dist", "0.001", "cube.mesh"}, 2, {}},
      {{"-mergevertices", "cube.mesh", "-dist"}, 2, {}},
      {{"-mergevertices", "dup.mesh", "-dist", "-0.5"}, 2, {}},  // a negative distance names none
      {{"-checksurf", "cube.mesh", "-ascii"}, 2, {}},
      {{"-checksurf", "-in", "cube.mesh", "-sol"}, 2, {}},
      {{"-minimesh", "cube.mesh", "-typ", "Foo", "-num", "1", "-lvl", "1"}, 2, {}},
      {{"-minimesh", "cube.mesh", "-num", "1", "-lvl", "1"}, 2, {}},
      {{"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "-lvl", "1"}, 2, {}},
      {{"-concatenate", "cube.mesh", "hex.mesh"}, 2, {}},
      {{"-concatenate", "-in", "-ascii", "cube.mesh"}, 2, {}},
      {{"-duplicate", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle"}, 2, {}},
      {{"-duplicate", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "-out", "x"},
       2,
       {}},
      {{"-duplicate", "-in", "cube.mesh", "-axis", "0", "0", "-cent", "0", "0", "0", "-angle", "90"}, 2, {}},
      {{"-duplicate", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0"}, 2, {}},
      {{"-solana", "-test"}, 2, {}},
      {{"-solana", "-in", "cube.mesh"}, 2, {}},  // no field asked
      {{"-solana", "-in", "cube.mesh", "-test", "-SolQ1"}, 2, {}},
      {{"-solana", "-in", "cube.mesh", "-Mode"}, 2, {}},
      {{"-minimesh", "cube.mesh", "-typ", "Ver", "-num", "7", "-lvl", "2.7"}, 2, {}},
      {{"-solana", "-test", "-out", "x.sol"}, 2, {}},
      {{"-convert", "-ascii"}, 2, {}},
      {{"-convert", "cube.mesh", "-ascii"}, 2, {}},
      {{"-extr", "-in", "sq.mesh"}, 2, {}},
      {{"-extr", "-dat", "cut.dat"}, 2, {}},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat", "-out"}, 2, {}},
      {{"-extr", "-in", "sq.mesh", "-dat", "-sol", "sq.sol"}, 2, {}},
      {{"-plotline", "-p1", "0", "1", "0", "-p2", "2", "1", "0"}, 2, {}},
      {{"-plotline", "-in", "sq.mesh", "-p1", "0", "1", "0"}, 2, {}},
      {{"-plotline", "-in", "sq.mesh", "-p2", "0", "1", "0"}, 2, {}},
      {{"-plotline", "-in", "sq.mesh", "-p1", "0", "1", "0", "-out"}, 2, {}},
      {{"-plotline", "-in", "sq.mesh", "-p1", "0", "1", "-p2", "2", "1", "0"}, 2, {}},
      {{"-normalsveredg", "-in", "sq.mesh"}, 2, {}},
      {{"-normalsveredg", "-ref", "1"}, 2, {}},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1", "-dist"}, 2, {}},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "-out", "n"}, 2, {}},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "3-1"}, 2, {}},  // names no reference
      // An axis without direction (it would cut by a sphere).
      {{"-duplicate", "-in", "cube.mesh", "-axis", "0", "0", "0", "-cent", "0", "0", "0", "-angle", "90"}, 2, {}},
      {{"-duplicate", "-in", "cube.mesh", "-axis", "0", "nan", "1", "-cent", "0", "0", "0", "-angle", "90"}, 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "0", "-cent", "0", "0", "0", "-dist", "0.5"}, 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "-0", "0", "0", "-cent", "0", "0", "0", "-dist", "0.5"}, 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "nan", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5"}, 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "inf", "1", "-cent", "0", "0", "0", "-dist", "0.5"}, 2, {}},
      // A radius that is no distance.
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "nan"}, 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "-0.5"}, 2, {}},
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "inf"}, 2, {}},
}));

// A failed run ends with 1 and writes nothing.
const std::vector<std::string> dupAngles = {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90"};
// These lines are well formed, so they pass the checks that end with 2 and fail later: an input is
// absent, a number names no element of the mesh, or the output cannot be created. Compare "-typ
// Foo", which ends with 2, and "-typ Hex" on a mesh of tetrahedra, which ends with 1. The empty
// sets also rule out partial results, as when the first mesh of a concatenation can be read and
// the second is missing.
INSTANTIATE_TEST_SUITE_P(Failed, ExitStatus, testing::ValuesIn(std::vector<Case>{
      {{"-mergevertices", "missing.mesh"}, 1, {}},
      {{"-addedges", "missing.mesh"}, 1, {}},
      {{"-checksurf", "-in", "cube.mesh", "-sol", "none.sol"}, 1, {}},
      {{"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "7", "-lvl", "1"}, 1, {}},
      {{"-minimesh", "cube.mesh", "-typ", "Hex", "-num", "1", "-lvl", "1"}, 1, {}},
      {{"-minimesh", "cube.mesh", "-typ", "Ver", "-num", "0", "-lvl", "1"}, 1, {}},
      {with({"-capping", "-in", "missing.mesh"}, kPlaneX), 1, {}},
      {with({"-capping", "-in", "cube.mesh", "-sol", "none.sol"}, kPlaneX), 1, {}},
      {{"-rad", "-in", "missing.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "1"}, 1, {}},
      {{"-concatenate", "-in", "cube.mesh", "missing.mesh"}, 1, {}},
      {with({"-duplicate", "-in", "missing.mesh"}, dupAngles), 1, {}},
      {{"-convert", "missing.cgns"}, 1, {}},
      {{"-solana", "-in", "missing.mesh", "-test"}, 1, {}},
      // Outputs below a regular file cannot be written, whoever runs the program.
      {{"-mergevertices", "dup.mesh", "-out", "file/m"}, 1, {}},
      {{"-addedges", "quads.mesh", "-out", "file/e"}, 1, {}},
      {{"-addcorners", "quads.mesh", "-out", "file/c"}, 1, {}},
      {{"-checksurf", "-in", "cube.mesh", "-out", "file/s"}, 1, {}},
      {{"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1", "-out", "file/o"}, 1, {}},
      {{"-concatenate", "-in", "cube.mesh", "hex.mesh", "-out", "file/x"}, 1, {}},
      {with(with({"-duplicate", "-in", "cube.mesh"}, dupAngles), {"-out", "file/x"}), 1, {}},
      {with({"-capping", "-in", "cube.mesh", "-out", "file/c"}, kPlaneX), 1, {}},
      {{"-rad", "-in", "hex.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "1.5", "-out", "file/r"},
       1,
       {}},
      {{"-extr", "-in", "missing.mesh", "-dat", "cut.dat"}, 1, {}},
      {{"-extr", "-in", "sq.mesh", "-sol", "none.sol", "-dat", "cut.dat"}, 1, {}},
      {{"-extr", "-in", "sq.mesh", "-dat", "none.dat"}, 1, {}},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat", "-out", "file/x"}, 1, {}},
      {with({"-plotline", "-in", "missing.mesh"}, kSegment), 1, {}},
      {with({"-plotline", "-in", "sq.mesh", "-sol", "none.sol"}, kSegment), 1, {}},
      {{"-normalsveredg", "-in", "missing.mesh", "-ref", "1"}, 1, {}},
}));

// A write that fails (every file capped at a few bytes) leaves the output that was there
// byte for byte and no temporary beside it, and the run ends with 1, after a line that names
// the file and the system's reason.
TEST(FailedWrite, LeavesAnExistingOutputUnchanged) {
  const struct {
    std::vector<std::string> args;
    // The file that gets earlier content before the run and that the error line must name. Where a
    // mode writes two files, it is the one whose write is reported as failing.
    const char *output;
  } cases[] = {
      {{"-mergevertices", "dup.mesh"}, "dup.merge.meshb"},
      {{"-checksurf", "-in", "cube.mesh", "-ascii"}, "cube.surfOK.mesh"},
      {{"-convert", "t.cgns"}, "t.meshb"},
      {{"-solana", "-in", "cube.mesh", "-test"}, "test.sol"},
      {with({"-capping", "-in", "cube.mesh"}, kPlaneX), "cube.capping.meshb"},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat"}, "sol_0.dat"},
      {with({"-plotline", "-in", "sq.mesh"}, kSegment), "line.dat"},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1"}, "normals_vertices_edges.dat"},
  };
  // At 36 bytes this text is longer than the 16-byte limit set on the run, and it resembles no
  // output of the program, so finding it intact afterwards shows that the file was not truncated
  // or rewritten.
  const std::string before = "an earlier result that must survive\n";
  for (const auto &c : cases) {
    WorkDir dir;
    writeInputs(dir);
    dir.write(c.output, before);
    // The 16 is the size limit in bytes for files the run writes. The inputs and the earlier
    // output are written before it, by the test itself, and are not bound by it. The data file of
    // the cut, for example, has a header line of 12 bytes and passes the limit with its rows.
    Outcome r = zubel4(dir.path, c.args, 16);
    EXPECT_EQ(r.status, 1) << c.output << "\n" << r.out;
    // The system's reason is given with the file.
    EXPECT_NE(r.out.find(std::string(c.output) + ": File too large\n"), std::string::npos) << r.out;
    // Opening the target for writing directly would already have emptied it by the time the limit
    // is hit, and this comparison would fail.
    EXPECT_EQ(dir.read(c.output), before) << c.output;
    // No temporary is left behind either.
    std::set<std::string> left;
    for (const std::string &f : dir.files())
      if (std::find(kInputs.begin(), kInputs.end(), f) == kInputs.end()) left.insert(f);
    // The earlier output is not an input, so it is the one name expected here. The second file of
    // a two-file mode must be absent too: the -checksurf case may not leave cube.surfOK.sol.
    EXPECT_EQ(left, std::set<std::string>{c.output});
  }
}

// A folder the run may not write in (read-only, the superuser's power to write anywhere given
// up): the run ends with 1 after a line that names the file with the system's reason, and the
// folder is left as it was, in every mode that writes there.
TEST(FailedWrite, AReadOnlyFolderIsNamedWithTheSystemsReason) {
  // The cases reach the folder in two ways: an input inside it, whose output goes beside it by
  // default, and an input outside it with -out pointing in. The output is written as the path the
  // message must show, folder included.
  const struct {
    std::vector<std::string> args;
    const char *output;
  } cases[] = {
      {{"-convert", "ro/t.cgns"}, "ro/t.meshb"},
      {{"-convert", "ro/t.cgns", "-ascii"}, "ro/t.mesh"},
      {{"-convert", "t.cgns", "-out", "ro/t"}, "ro/t.meshb"},
      {{"-convert", "ro/t.cgns", "-checksurf"}, "ro/t.meshb"},
      {{"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1", "-out", "ro/o"}, "ro/o.meshb"},
      {{"-solana", "-in", "cube.mesh", "-test", "-out", "ro/w.sol"}, "ro/w.sol"},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat", "-out", "ro/cut"}, "ro/cut_0.dat"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.output);
    WorkDir dir;
    writeInputs(dir);
    // The folder starts out writable because t.cgns still has to be put into it; the write
    // permission is taken away afterwards.
    ASSERT_EQ(mkdir(dir.at("ro").c_str(), 0755), 0);
    writeCgnsTetrahedron(dir.at("ro/t.cgns"));
    // Mode 0555 keeps reading and searching, so ro/t.cgns can still be opened as an input, while
    // creating, renaming or removing an entry in the folder is refused.
    ASSERT_EQ(chmod(dir.at("ro").c_str(), 0555), 0);
    // Taken after the last preparation and before the run, so that any difference found later is
    // the work of the run.
    const std::vector<std::string> before = dir.tree();
    RunOptions opt;
    opt.unprivileged = true;
    const Outcome r = zubel4(dir.path, c.args, opt);
    // Permission is given back before the checks, because some of them leave the test early.
    // Entries of a folder can be removed only while it is writable, which clearing the working
    // directory depends on.
    chmod(dir.at("ro").c_str(), 0755);
    // This status says that the privilege could not be dropped, so the run proves nothing about
    // permissions. It has to be tested before the expectations, which would report it as a
    // failure. The skip returns from the whole test, so the remaining cases are not run either.
    if (r.status == kNoDrop) GTEST_SKIP() << "the superuser's power to write anywhere cannot be given up here";
    EXPECT_EQ(r.status, 1) << r.out;
    const size_t named = r.out.find(c.output);
    ASSERT_NE(named, std::string::npos) << r.out;
    // The search starts at the file's name, so a reason printed earlier for something else does
    // not count.
    EXPECT_NE(r.out.find("Permission denied\n", named), std::string::npos) << r.out;
    EXPECT_EQ(dir.tree(), before);
  }
}

// A run whose second output cannot replace its target (a directory stands there) ends with 1
// and leaves the first output byte for byte as it was, whatever mode wrote it: a run's files
// replace their targets together or not at all, and no temporary stays behind.
TEST(FailedSecondOutput, LeavesTheFirstOutputAsItWas) {
  // Each case names two outputs of one run: the first gets earlier content, the second has a
  // directory in its place. In the case of two converted files they belong to different inputs,
  // bare.meshb to the first and t.solb to the second, so the rule is checked across the whole run
  // and not per input.
  const struct {
    std::vector<std::string> args;
    const char *first, *second;
  } cases[] = {
      {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5"},
       "cube.rad.meshb",
       "cube.rad.solb"},
      {with({"-capping", "-in", "cube.mesh"}, kPlaneX), "cube.capping.meshb", "cube.capping.solb"},
      {{"-convert", "t.cgns", "-ascii"}, "t.mesh", "t.sol"},
      // The outputs of a first converted file wait for those of the second.
      {{"-convert", "bare.cgns", "t.cgns"}, "bare.meshb", "t.solb"},
      {{"-checksurf", "-in", "cube.mesh"}, "cube.surfOK.meshb", "cube.surfOK.solb"},
      {{"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1"}, "cube.o.meshb", "cube.o.solb"},
      {{"-concatenate", "-in", "cube.mesh", "cube.mesh"}, "cube.merge.meshb", "cube.merge.solb"},
      {with({"-duplicate", "-in", "cube.mesh"}, dupAngles), "cube.merge.meshb", "cube.merge.solb"},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat", "-out", "cut"}, "cut_0.dat", "edges.mesh"},
      {with({"-plotline", "-in", "sq.mesh"}, kSegment), "line.dat", "edges.mesh"},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "2"}, "normals_vertices_edges.dat", "normals.mesh"},
  };
  const std::string before = "an earlier result that must survive\n";
  for (const auto &c : cases) {
    WorkDir dir;
    writeInputs(dir);
    dir.write(c.first, before);
    // A file cannot be renamed over a directory, not even by the superuser, so this obstacle needs
    // no change of privilege. Without the directory the run would succeed and the case would test
    // nothing, hence ASSERT.
    ASSERT_EQ(mkdir(dir.at(c.second).c_str(), 0755), 0);
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 1) << c.first << "\n" << r.out;
    EXPECT_EQ(dir.read(c.first), before) << c.first;
    // The complete last line, with the name of the blocked output and the system's reason.
    // Changing the program's wording means changing it here as well.
    const std::string error = std::string("  ## ERROR: cannot replace ") + c.second +
                              ": Is a directory; no output of the run was replaced\n";
    // Guards the subtraction below: the sizes are unsigned, so output shorter than the message
    // would wrap to a huge position and substr would throw instead of failing the check.
    ASSERT_GE(r.out.size(), error.size());
    EXPECT_EQ(r.out.substr(r.out.size() - error.size()), error) << r.out;
    // The closing line of a successful run must not appear, or the console would announce success
    // for a run that ends with 1.
    EXPECT_EQ(r.out.find("Thank you for using"), std::string::npos) << r.out;
    std::set<std::string> left;
    for (const std::string &f : dir.files())
      if (std::find(kInputs.begin(), kInputs.end(), f) == kInputs.end()) left.insert(f);
    // The directory counts as a listed name, so both are expected and nothing else: for the two
    // converted files, t.meshb must be absent as well. The parentheses around the set are needed
    // because the macro would otherwise split its argument at the comma between the braces.
    EXPECT_EQ(left, (std::set<std::string>{c.first, c.second})) << c.first;
  }
}

}  // namespace
