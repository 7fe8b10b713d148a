// The extraction modes on the planar square [0,2] x [0,2] (triangles 1 2 3 and 1 3 4, the
// sides as clockwise edges of references 1 to 4) with the field x: every file a run writes,
// byte for byte, worked out by hand in the comments, and nothing else beside the inputs.
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "tests/app/app_fixture.h"
#include "tests/common/line_rows.h"

using namespace apptest;

namespace {

struct Case {
  const char *name;
  std::vector<std::string> args;
  std::map<std::string, std::string> files;  // every file the run leaves beside the inputs
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// The plane x = 0.5 cuts side 1-2 at a quarter (0.5, 0), the diagonal 1-3 at a quarter
// (0.5, 0.5) and side 3-4 at three quarters from 3 (0.5, 2); x is 0.5 at each. The two cut
// segments form one open chain, walked from its first end.
const char kCutData[] =
    "# X Y Z Sol\n"
    "0.5 0 0 0.5   \n"
    "0.5 0.5 0 0.5   \n"
    "0.5 2 0 0.5   \n";
const char kCutEdges[] =
    "MeshVersionFormatted 2\n  \nDimension\n3\n\n"
    "Vertices \n3 \n0.5 0 0 1 \n0.5 0.5 0 1 \n0.5 2 0 1 \n"
    "\nCorners \n2 \n1 \n3 \n"
    "\nEdges \n2 \n1 2 1\n2 3 1\n"
    "\nEnd \n\n";

// The segment (-1, 0.5) - (3, 0.5) crosses side 4-1 at (0, 0.5), the diagonal at (0.5, 0.5)
// and side 2-3 at (2, 0.5): distances 1, 1.5 and 3 from P1, x as the field. The points are
// numbered as met (2-3 and the diagonal in the first triangle, then 4-1), the chain from P1.
const char kLineData[] =
    "# Length-P1 X Y Z Sol\n"
    "1 0 0.5 0 0   \n"
    "1.5 0.5 0.5 0 0.5   \n"
    "3 2 0.5 0 2   \n";
const char kLineEdges[] =
    "MeshVersionFormatted 2\n  \nDimension\n2\n\n"
    "Vertices \n3 \n0 0.5 1 \n0.5 0.5 1 \n2 0.5 1 \n"
    "\nCorners \n2 \n3 \n1 \n"
    "\nEdges \n2 \n3 2 1\n2 1 1\n"
    "\nEnd \n\n";

// References 1 and 3: the bottom side 2-1 and the top side 4-3; their vertices' centroid is
// (1, 1), so the bottom normals are (0, -1) and the top ones (0, 1). Vertices as met: 2 1 4 3.
std::string normalsData(const char *tipBottom, const char *tipTop) {
  return std::string("# X Y normal_X normal_Y X+d*normal_X Y+d*normal_Y\n") + "2 0 0 -1 2 " + tipBottom +
         "   \n0 0 0 -1 0 " + tipBottom + "   \n0 2 0 1 0 " + tipTop + "   \n2 2 0 1 2 " + tipTop + "   \n";
}
std::string normalsMesh(const char *tipBottom, const char *tipTop) {
  const std::string b = tipBottom, t = tipTop;
  return "MeshVersionFormatted 2\n  \nDimension\n2\n\nVertices \n8 \n"
         "2 0 0 \n0 0 0 \n0 2 0 \n2 2 0 \n"
         "2 " + b + " 1 \n0 " + b + " 1 \n0 " + t + " 1 \n2 " + t + " 1 \n"
         "\nEdges \n4 \n1 5 2\n2 6 2\n3 7 2\n4 8 2\n\nEnd \n\n";
}

// The same normals of a mesh written with Dimension 3: written with Dimension 3, each tip at
// the z of its vertex; z gives those of vertices 2, 1, 4 and 3.
std::string normalsMesh3(const char *tipBottom, const char *tipTop, const std::vector<std::string> &z) {
  const std::string b = tipBottom, t = tipTop;
  return "MeshVersionFormatted 2\n  \nDimension\n3\n\nVertices \n8 \n"
         "2 0 " + z[0] + " 0 \n0 0 " + z[1] + " 0 \n0 2 " + z[2] + " 0 \n2 2 " + z[3] + " 0 \n"
         "2 " + b + " " + z[0] + " 1 \n0 " + b + " " + z[1] + " 1 \n0 " + t + " " + z[2] + " 1 \n2 " + t + " " +
         z[3] + " 1 \n"
         "\nEdges \n4 \n1 5 2\n2 6 2\n3 7 2\n4 8 2\n\nEnd \n\n";
}

const std::vector<std::string> kSegment = {"-p1", "-1", "0.5", "0", "-p2", "3", "0.5", "0"};
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ExtractionModes : public testing::TestWithParam<Case> {};

TEST_P(ExtractionModes, WriteExactlyTheirFiles) {
  const Case &c = GetParam();
  WorkDir dir;
  dir.write("sq.mesh", planarSquare());
  dir.write("sq.sol", planarSquareField());
  dir.write("cut.dat", "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n");
  Outcome r = zubel4(dir.path, c.args);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Thank you for using the "), std::string::npos) << r.out;
  std::vector<std::string> want = {"cut.dat", "sq.mesh", "sq.sol"};
  for (const auto &f : c.files) want.push_back(f.first);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(dir.files(), want);
  for (const auto &f : c.files) EXPECT_EQ(dir.read(f.first), f.second) << f.first;
}

INSTANTIATE_TEST_SUITE_P(
    Square, ExtractionModes,
    testing::Values(
        // The fields are looked for under the mesh's name, the files named from the prefix "sol".
        Case{"SurfaceCut", {"-extr", "-in", "sq.mesh", "-dat", "cut.dat"}, {{"sol_0.dat", kCutData}, {"edges.mesh", kCutEdges}}},
        Case{"SurfaceCutPrefix",
             {"-extr", "-in", "sq.mesh", "-sol", "sq.sol", "-dat", "cut.dat", "-out", "cut"},
             {{"cut_0.dat", kCutData}, {"edges.mesh", kCutEdges}}},
        // The output name is reported as not used; the files keep their fixed names.
        Case{"PlotLine", with({"-plotline", "-in", "sq.mesh", "-out", "res.dat"}, kSegment),
             {{"line.dat", kLineData}, {"edges.mesh", kLineEdges}}},
        // A segment beside the square crosses nothing: a table of no point and no mesh.
        Case{"PlotLineMisses", {"-plotline", "-in", "sq.mesh", "-p1", "3", "0", "0", "-p2", "3", "2", "0"},
             {{"line.dat", "# Length-P1 X Y Z Sol\n"}}},
        // "0-1,3": the range 0 to 1 (no edge has reference 0) and 3; the distance 1 by default.
        Case{"Normals", {"-normalsveredg", "-in", "sq.mesh", "-ref", "0-1,3"},
             {{"normals_vertices_edges.dat", normalsData("-1", "3")},
              {"normals.mesh", normalsMesh("-1", "3")}}},
        Case{"NormalsAtDistance", {"-normalsveredg", "-in", "sq.mesh", "-ref", "3 1", "-dist", "0.5", "-out", "n"},
             {{"normals_vertices_edges.dat", normalsData("-0.5", "2.5")},
              {"normals.mesh", normalsMesh("-0.5", "2.5")}}},
        // No edge of reference 9: nothing to write.
        Case{"NormalsOfNoEdge", {"-normalsveredg", "-in", "sq.mesh", "-ref", "9"}, {}}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// The plot crosses degree-1 triangles and quadrilaterals in 2-D and degree-1 tetrahedra in
// 3-D. Any other element (in 3-D the surface elements only when there is no volume element)
// is counted in one line, and the run ends with 0: line.dat is what a segment crossing
// nothing gives (its header when there are fields at the vertices), edges.mesh is not written.
TEST(ExtractionModes, PlotLineSaysWhatItLeavesOut) {
  const std::string p2Triangle = "MeshVersionFormatted 2\nDimension 2\nVertices\n6\n"
                                 "0 0 0\n2 0 0\n0 2 0\n1 0 0\n1 1 0\n0 1 0\nTrianglesP2\n1\n1 2 3 4 5 6 1\nEnd\n";
  const std::string p2Field = "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n6\n1 1\n0\n2\n0\n1\n1\n0\nEnd\n";
  const std::string tetField = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n10\n1 1\n"
                               "0\n1\n0\n0\n0.5\n0.5\n0\n0\n0.5\n0\nEnd\n";
  const std::string in2d = " elements left out: in 2-D the plot over a line crosses degree-1 triangles and "
                           "quadrilaterals only\n";
  const std::string in3d = " elements left out: in 3-D the plot over a line crosses degree-1 tetrahedra only\n";
  const std::vector<std::string> along2d = {"-p1", "-1", "0.5", "0", "-p2", "3", "0.5", "0"};
  const std::vector<std::string> along3d = {"-p1", "-1", "0.2", "0.3", "-p2", "3", "0.2", "0.3"};
  // Quadrilaterals in space: their middle vertex lifted off the plane z = 0 (a planar mesh
  // written in 3-D is crossed in its plane).
  std::string spaceQuads = fourQuadrilaterals();
  spaceQuads.replace(spaceQuads.find("1 1 0 0"), 7, "1 1 0.5 0");
  const struct {
    const char *what;
    std::string mesh, field;
    const std::vector<std::string> &segment;
    std::string line;  // the line that says what was left out, "" for none
    const char *data;  // line.dat, null for none
  } cases[] = {
      {"a P2 triangle", p2Triangle, p2Field, along2d, "  1" + in2d, "# Length-P1 X Y Z Sol\n"},
      {"two hexahedra", twoHexahedra(), "", along3d, "  2" + in3d, nullptr},
      {"a P2 tetrahedron", oneP2Tetrahedron(), tetField, along3d, "  1" + in3d, "# Length-P1 X Y Z Sol\n"},
      {"quadrilaterals in space", spaceQuads, "", {"-p1", "0.5", "0.5", "-1", "-p2", "0.5", "0.5", "1"},
       "  4" + in3d, nullptr},
      // What the plot crosses: no such line.
      {"degree-1 triangles", planarSquare(), planarSquareField(), along2d, "", kLineData},
      {"degree-1 tetrahedra", cubeOfTetrahedra(), "", along3d, "", nullptr},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("m.mesh", c.mesh);
    if (!c.field.empty()) dir.write("m.sol", c.field);
    Outcome r = zubel4(dir.path, with({"-plotline", "-in", "m.mesh"}, c.segment));
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.out;
    if (c.line.empty()) {
      EXPECT_EQ(r.out.find(" left out"), std::string::npos) << c.what << "\n" << r.out;
    } else {
      EXPECT_NE(r.out.find("  Number of intersected vertices 0 \n" + c.line), std::string::npos)
          << c.what << "\n" << r.out;
    }
    EXPECT_EQ(dir.has("line.dat"), c.data != nullptr) << c.what;
    if (c.data) {
      EXPECT_EQ(dir.read("line.dat"), c.data) << c.what;
    }
    EXPECT_EQ(dir.has("edges.mesh"), c.line.empty()) << c.what;
  }
}

// A malformed line ends with 2 on its first failed check, in the order the modes check: the
// required options, then the values (for -plotline the values come before the two points).
TEST(ExtractionModes, MalformedLinesEndOnTheirFirstFailedCheck) {
  // The line every mode has for a missing value, then the one that names what is missing.
  const std::string missing = "Argument missing, please check your command \n  ERROR: ";
  const struct {
    std::vector<std::string> args;
    std::string last;  // the run's last console line
  } cases[] = {
      {{"-extr", "-dat", "cut.dat", "-out"}, "  ERROR: -in is missing\n"},
      {{"-extr", "-in", "sq.mesh", "-out"}, "  ERROR: -dat is missing\n"},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat", "-sol"},
       missing + "-sol takes a file name right after it, and the line ends there\n"},
      {{"-plotline", "-in", "sq.mesh", "-p1", "0", "0", "0", "-out"},
       missing + "-out takes a file name right after it, and the line ends there\n"},
      {{"-plotline", "-in", "sq.mesh", "-p2", "0", "0", "0"}, "  ERROR: -p1 is missing\n"},
      {{"-plotline", "-in", "sq.mesh", "-p1", "0", "0", "0"}, "  ERROR: -p2 is missing\n"},
      {{"-plotline", "-in", "sq.mesh", "-p1", "0", "0", "-p2", "1", "1", "1"},
       missing + "-p1 takes 3 numbers, and \"-p2\" stands where number 3 goes\n"},
      {{"-normalsveredg", "-in", "sq.mesh", "-dist", "2"}, "  ERROR: -ref is missing\n"},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1", "-dist", "-out", "n"},
       missing + "-dist takes a finite number, and \"-out\" stands there\n"},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "5-2"}, "  ERROR: -ref names no reference\n"},
  };
  WorkDir dir;
  dir.write("sq.mesh", planarSquare());
  for (const auto &c : cases) {
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.last;
    ASSERT_GE(r.out.size(), c.last.size());
    EXPECT_EQ(r.out.substr(r.out.size() - c.last.size()), c.last) << r.out;
    EXPECT_EQ(r.out.find("OPENED"), std::string::npos) << "nothing is read: " << c.last;
  }
  EXPECT_EQ(dir.files(), std::vector<std::string>{"sq.mesh"});
}

// A parameter file that cannot be read ends the run with 1 before anything is cut: the last
// line names the file, the keyword and what is wrong; no file is written.
TEST(ExtractionModes, UnreadableParameterFilesEndWithOne) {
  const char junkBytes[] = "\x7f" "ELF\x02\x01\x01\x00\x00\xff\xfe\x80 \x01\x02\x1b[0m\xc3\x28";
  const std::string junk(junkBytes, sizeof junkBytes - 1);
  const struct {
    const char *what;
    std::string text;
    const char *why;  // after "  ## ERROR: extraction parameter file bad.dat, keyword "
  } cases[] = {
      {"two planes promised, one given", "CutPlaneEquation 2 1 0 0\n",
       "CutPlaneEquation: the plane count 2 asks for 8 numbers and 3 follow"},
      {"a count of 2^31-1", "CutPlaneEquation 2147483647 1 0 0 -0.5\nReference 1 1 1\n",
       "CutPlaneEquation: the plane count 2147483647 asks for 8589934588 numbers and 8 follow"},
      {"a negative count", "CutPlaneEquation -1\nReference 0\n", "CutPlaneEquation: the plane count -1 is negative"},
      {"a count that is no number", "CutPlaneEquation two 1 0 0 -0.5\n",
       "CutPlaneEquation: the plane count is not a whole number"},
      {"no count", "Reference 0\nCutPlaneEquation\n", "CutPlaneEquation: the plane count is missing"},
      {"a coefficient that is no number", "CutPlaneEquation 1 1 0 zero -0.5\nReference 1 1 1\n",
       "CutPlaneEquation: coefficient 3 of plane 0 is missing or not a number"},
      {"an empty file", "", "CutPlaneEquation: absent, the file gives no plane to cut by"},
      {"binary junk", junk, "CutPlaneEquation: absent, the file gives no plane to cut by"},
      {"references only", "Reference 1 1 1\n", "CutPlaneEquation: absent, the file gives no plane to cut by"},
      {"a list count of 2^31-1", "CutPlaneEquation 1 1 0 0 -0.5\nReference 2147483647\n",
       "Reference: the list count 2147483647 asks for at least 2147483647 numbers and 0 follow"},
      {"a list longer than its references", "CutPlaneEquation 1 1 0 0 -0.5\nReference 1 5 1 2\n",
       "Reference: list 0 counts 5 references and 2 numbers follow"},
      {"a reference that is no number", "CutPlaneEquation 1 1 0 0 -0.5\nReference 1 2 1 one\n",
       "Reference: reference 2 of list 0 is not a whole number"},
      {"a negative reference count", "CutPlaneEquation 1 1 0 0 -0.5\nReference 1 -1 1\n",
       "Reference: the reference count -1 of list 0 is negative"},
      {"a reference count beyond the int range", "CutPlaneEquation 1 1 0 0 -0.5\nReference 1 -99999999999 1\n",
       "Reference: the reference count -99999999999 of list 0 is out of range"},
      // Numbers are written in decimal: hexadecimal forms are words.
      {"a hexadecimal coefficient", "CutPlaneEquation 1 1 0 0 -0x1p-1\nReference 1 1 1\n",
       "CutPlaneEquation: coefficient 4 of plane 0 is missing or not a number"},
      {"a hexadecimal count", "CutPlaneEquation 0x1 1 0 0 -0.5\nReference 1 1 1\n",
       "CutPlaneEquation: the plane count is not a whole number"},
      {"a hexadecimal reference", "CutPlaneEquation 1 1 0 0 -0.5\nReference 1 1 0x1\n",
       "Reference: reference 1 of list 0 is not a whole number"},
      {"a count written as a real, beyond the int range", "CutPlaneEquation 1e10 1 0 0 -0.5\nReference 1 1 1\n",
       "CutPlaneEquation: the plane count 1e10 is out of range"},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("sq.mesh", planarSquare());
    dir.write("sq.sol", planarSquareField());
    dir.write("bad.dat", c.text);
    Outcome r = zubel4(dir.path, {"-extr", "-in", "sq.mesh", "-dat", "bad.dat"});
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    const std::string last = std::string("  ## ERROR: extraction parameter file bad.dat, keyword ") + c.why + "\n";
    ASSERT_GE(r.out.size(), last.size()) << c.what;
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << c.what << "\n" << r.out;
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"bad.dat", "sq.mesh", "sq.sol"})) << c.what;
  }
}

// Without a field at the vertices -extr and -plotline write their mesh of edges alone and say
// in one line which files were not written and why; the run ends with 0.
TEST(ExtractionModes, RunsWithoutAFieldSayWhatTheyDoNotWrite) {
  const std::vector<std::string> extr = {"-extr", "-in", "sq.mesh", "-dat", "cut.dat"};
  const std::vector<std::string> plot = with({"-plotline", "-in", "sq.mesh"}, kSegment);
  const char *triangleField = "MeshVersionFormatted 2\nDimension 2\nSolAtTriangles\n2\n1 1\n5\n6\nEnd\n";
  const struct {
    const char *what;
    std::vector<std::string> args;
    std::map<std::string, std::string> fields;  // the field files beside the mesh
    std::string line;
    const char *edges;
  } cases[] = {
      {"-extr, no field file", extr, {}, "  Data files sol_<plane>.dat not written: no field file found for sq.mesh\n",
       kCutEdges},
      {"-extr, a damaged field file", extr, {{"sq.sol", "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n9"}},
       "  Data files sol_<plane>.dat not written: the field file sq.sol cannot be read\n", kCutEdges},
      {"-extr, fields at the triangles only", with(extr, {"-out", "cut"}), {{"sq.sol", triangleField}},
       "  Data files cut_<plane>.dat not written: sq.sol holds no field at the vertices\n", kCutEdges},
      {"-plotline, no field file", plot, {}, "  line.dat not written: no field file found for sq.mesh\n", kLineEdges},
      {"-plotline, a damaged binary field file", plot, {{"sq.solb", "not a field file"}},
       "  line.dat not written: the field file sq.solb cannot be read\n", kLineEdges},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("sq.mesh", planarSquare());
    dir.write("cut.dat", "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n");
    for (const auto &f : c.fields) dir.write(f.first, f.second);
    Outcome r = zubel4(dir.path, c.args);
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_EQ(dir.read("edges.mesh"), c.edges) << c.what;
    EXPECT_FALSE(dir.has("sol_0.dat") || dir.has("cut_0.dat") || dir.has("line.dat")) << c.what;
  }
  // With a field nothing is said.
  WorkDir dir;
  dir.write("sq.mesh", planarSquare());
  dir.write("sq.sol", planarSquareField());
  Outcome r = zubel4(dir.path, plot);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("not written"), std::string::npos) << r.out;
}

// The normals lie in the x-y plane: a mesh whose vertices do not share one z is refused, one
// written with Dimension 3 and one z gives the data file of its plane twin byte for byte and
// its mesh with Dimension 3 at that z, also when it holds a flat tetrahedron, which keeps it
// from being taken as planar.
TEST(ExtractionModes, NormalsNeedVerticesOfOneZ) {
  const std::string oneZ = "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0.5 0\n2 0 0.5 0\n2 2 0.5 0\n"
                           "0 2 0.5 0\nTriangles\n2\n1 2 3 1\n1 3 4 1\nEdges\n4\n2 1 1\n3 2 2\n4 3 3\n1 4 4\nEnd\n";
  std::string tilted = oneZ, flatVolume = oneZ;
  tilted.replace(tilted.find("2 2 0.5 0"), 9, "2 2 0.75 0");
  flatVolume.replace(flatVolume.find("End\n"), 4, "Tetrahedra\n1\n1 2 3 4 1\nEnd\n");
  const std::vector<std::string> args = {"-normalsveredg", "-in", "m.mesh", "-ref", "0-1,3"};
  for (const std::string &mesh : std::vector<std::string>{oneZ, flatVolume}) {
    WorkDir dir;
    dir.write("m.mesh", mesh);
    Outcome r = zubel4(dir.path, args);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(dir.read("normals_vertices_edges.dat"), normalsData("-1", "3"));
    EXPECT_EQ(dir.read("normals.mesh"), normalsMesh3("-1", "3", {"0.5", "0.5", "0.5", "0.5"}));
  }
  WorkDir dir;
  dir.write("m.mesh", tilted);
  Outcome r = zubel4(dir.path, args);
  EXPECT_EQ(r.status, 1) << r.out;
  const std::string last = "  ## ERROR: the vertices of m.mesh do not share one z (vertex 1 at z = 0.5, vertex 3 at "
                           "z = 0.75): the normals of its edges are computed in the x-y plane\n";
  ASSERT_GE(r.out.size(), last.size());
  EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << r.out;
  EXPECT_EQ(dir.files(), std::vector<std::string>{"m.mesh"});
}

// A planar mesh written with Dimension 3 (every z equal but for the rounding of a writer, no
// volume element), as Gmsh and meshio write them, is taken as 2-D where a mode works in the
// plane, by the window's rule for the jacobian: -plotline crosses its triangles (line.dat of
// the Dimension 2 square, a vector field of three components read as three, and edges.mesh in
// 3-D), refuses two points that differ in z alone, and -normalsveredg writes the data file of
// the Dimension 2 square and its mesh with Dimension 3, the z of each vertex kept. In the text
// and the binary form of the mesh.
TEST(ExtractionModes, PlanarMeshesWrittenIn3DAreWorkedInThePlane) {
  const std::string square3 = "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 0\n2 0 1e-17 0\n"
                              "2 2 -2e-17 0\n0 2 0 0\nTriangles\n2\n1 2 3 1\n1 3 4 1\n"
                              "Edges\n4\n2 1 1\n3 2 2\n4 3 3\n1 4 4\nEnd\n";
  // The field x, and the vector (x, y, 7).
  const std::string fields3 = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n4\n2 1 2\n"
                              "0 0 0 7\n2 2 0 7\n2 2 2 7\n0 0 2 7\nEnd\n";
  // Distance, point, x, and the vector; to the rounding of the weights of a point on an edge.
  const std::vector<std::vector<double>> rows = {
      {1, 0, 0.5, 0, 0, 0, 0.5, 7}, {1.5, 0.5, 0.5, 0, 0.5, 0.5, 0.5, 7}, {3, 2, 0.5, 0, 2, 2, 0.5, 7}};
  for (const char *form : {"mesh", "meshb"}) {
    SCOPED_TRACE(form);
    WorkDir dir;
    dir.write("t.mesh", square3);
    std::string mesh = "t.mesh";
    if (std::string(form) == "meshb") {
      Mesh text(dir.at("t.mesh"));
      ASSERT_EQ(text.rc, 0) << text.st.msg;
      ASSERT_EQ(zub_WriteMeshLibKmf(text.obj, dir.at("sq.meshb").c_str(), &text.st), 0) << text.st.msg;
      mesh = "sq.meshb";
    } else {
      dir.write("sq.mesh", square3);
      mesh = "sq.mesh";
    }
    dir.write("sq.sol", fields3);
    Outcome r = zubel4(dir.path, with({"-plotline", "-in", mesh}, kSegment));
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream data(dir.read("line.dat"));
    std::string line;
    std::getline(data, line);
    EXPECT_EQ(line, "# Length-P1 X Y Z Sol");
    for (const auto &want : rows) {
      std::getline(data, line);
      std::istringstream row(line);
      for (double v : want) {
        double got = NAN;
        row >> got;
        EXPECT_NEAR(got, v, 1e-14) << line;
      }
      std::string rest;
      EXPECT_FALSE(row >> rest) << line;
    }
    EXPECT_FALSE(std::getline(data, line)) << line;
    EXPECT_EQ(dir.read("edges.mesh"),
              "MeshVersionFormatted 2\n  \nDimension\n3\n\n"
              "Vertices \n3 \n0 0.5 0 1 \n0.5 0.5 0 1 \n2 0.5 0 1 \n"
              "\nCorners \n2 \n3 \n1 \n"
              "\nEdges \n2 \n3 2 1\n2 1 1\n"
              "\nEnd \n\n");
    r = zubel4(dir.path, {"-plotline", "-in", mesh, "-p1", "1", "1", "0", "-p2", "1", "1", "3"});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("  ERROR: -p1 and -p2 are the same point in the x-y plane of the 2-D mesh " + mesh),
              std::string::npos)
        << r.out;
    r = zubel4(dir.path, {"-normalsveredg", "-in", mesh, "-ref", "0-1,3"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(dir.read("normals_vertices_edges.dat"), normalsData("-1", "3"));
    EXPECT_EQ(dir.read("normals.mesh"), normalsMesh3("-1", "3", {"1e-17", "0", "0", "-2e-17"}));
  }
}

// -plotline with an end 1e4 to 1e300 away on either side of the cube of tetrahedra: the rows of
// the same line from an end beside the cube (the points and the values; the distances from P1
// moved by the distance between the two P1), in the text and the binary form of the mesh. Two
// ends both far on a slanting line: refused with a line and status 1, the files of the runs
// before left as they were.
TEST(ExtractionModes, PlotLineWithAFarEndGivesTheRowsOfTheLineNearTheMesh) {
  for (const char *form : {"mesh", "meshb"}) {
    SCOPED_TRACE(form);
    WorkDir dir;
    dir.write("c.mesh", cubeOfTetrahedra());
    if (std::string(form) == "meshb") {
      Mesh text(dir.at("c.mesh"));
      ASSERT_EQ(zub_WriteMeshLibKmf(text.obj, dir.at("c.meshb").c_str(), &text.st), 0) << text.st.msg;
      std::remove(dir.at("c.mesh").c_str());
    }
    dir.write("c.sol", cubeVertexField());
    const std::string mesh = std::string("c.") + form;
    for (const char *farText : {"-1e4", "-1e15", "-1e300", "1e4", "1e15", "1e300"}) {
      SCOPED_TRACE(farText);
      const double far = std::strtod(farText, nullptr), nearX = far < 0 ? -1 : 2;
      Outcome r = zubel4(dir.path, {"-plotline", "-in", mesh, "-p1", far < 0 ? "-1" : "2", "0.3", "0.6", "-p2",
                                    "0.8", "0.3", "0.6"});
      ASSERT_EQ(r.status, 0) << r.out;
      const std::vector<std::vector<double>> want = lineRows(dir.read("line.dat"));
      ASSERT_GE(want.size(), 1u);
      r = zubel4(dir.path, {"-plotline", "-in", mesh, "-p1", farText, "0.3", "0.6", "-p2", "0.8", "0.3", "0.6"});
      ASSERT_EQ(r.status, 0) << r.out;
      const std::vector<std::vector<double>> got = lineRows(dir.read("line.dat"));
      ASSERT_EQ(got.size(), want.size()) << dir.read("line.dat");
      for (size_t i = 0; i < got.size(); i++) {
        ASSERT_EQ(got[i].size(), 5u);
        const double shift = std::fabs(far - nearX);
        EXPECT_NEAR(got[i][0], want[i][0] + shift, 1e-15 * shift + 1e-14) << i;
        for (int k = 1; k < 5; k++) EXPECT_NEAR(got[i][k], want[i][k], 1e-14) << i << " " << k;
      }
    }
    dir.write("line.dat", "an earlier run's\n");
    const std::string edges = dir.read("edges.mesh");
    Outcome r = zubel4(dir.path, {"-plotline", "-in", mesh, "-p1", "-1e15", "-1e14", "0.6", "-p2", "1e15", "1e14",
                                  "0.6"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("  ## ERROR: the segment P1-P2 passes the mesh too far from both its ends to place its "
                         "crossings in the elements: "),
              std::string::npos)
        << r.out;
    EXPECT_EQ(dir.read("line.dat"), "an earlier run's\n");
    EXPECT_EQ(dir.read("edges.mesh"), edges);
  }
}

// Failing and degenerate lines of -extr, -plotline and the -capping plane, each with its status,
// a line it prints, and the folder before and after it: a run that fails leaves every file as
// it was; a run that succeeds removes the files of an earlier run that it does not write, and
// says so.
TEST(ExtractionModes, FailingAndDegenerateLinesAndTheFolderAround) {
  const std::string old = "an earlier run's values\n";
  const std::string cut = "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n";
  auto plane = [](const std::string &coefficients) {
    return "CutPlaneEquation 1 " + coefficients + "\nReference 1 1 1\n";
  };
  const std::string bad = "  ## ERROR: extraction parameter file p.dat, keyword CutPlaneEquation: ";
  const std::vector<std::string> extr = {"-extr", "-in", "sq.mesh", "-dat", "p.dat"};
  const std::vector<std::string> plot = with({"-plotline", "-in", "sq.mesh"}, kSegment);
  using Files = std::map<std::string, std::string>;
  const Files field = {{"sq.sol", planarSquareField()}};
  auto plus = [](Files a, const Files &b) {
    for (const auto &f : b) a[f.first] = f.second;
    return a;
  };
  const Files earlier = {{"sol_0.dat", old}, {"sol_1.dat", old}, {"edges.mesh", old}, {"line.dat", old}};
  const struct {
    const char *what;
    std::vector<std::string> args;
    Files before;  // beside sq.mesh
    int status;
    std::string line;  // a whole line of the output
    Files after;       // every file beside sq.mesh after the run
  } cases[] = {
      // A plane that is no plane: the parameter file cannot be read.
      {"an infinite coefficient", extr, plus(plus(field, earlier), {{"p.dat", plane("inf 0 0 -0.5")}}), 1,
       bad + "plane 0 (inf 0 0 -0.5) has a coefficient that is not a finite number (coefficient 1)\n",
       plus(plus(field, earlier), {{"p.dat", plane("inf 0 0 -0.5")}})},
      {"a NaN coefficient", extr, plus(field, {{"p.dat", plane("1 nan 0 -0.5")}}), 1,
       bad + "plane 0 (1 nan 0 -0.5) has a coefficient that is not a finite number (coefficient 2)\n",
       plus(field, {{"p.dat", plane("1 nan 0 -0.5")}})},
      {"a zero normal", extr, plus(field, {{"p.dat", plane("0 0 0 -0.5")}}), 1,
       bad + "plane 0 (0 0 0 -0.5) has a zero normal (a, b and c all 0)\n", plus(field, {{"p.dat", plane("0 0 0 -0.5")}})},
      {"a plane beyond double precision", extr, plus(field, {{"p.dat", plane("1e-300 0 0 1e300")}}), 1,
       bad + "plane 0 (1e-300 0 0 1e300) lies farther from the origin than double precision holds\n",
       plus(field, {{"p.dat", plane("1e-300 0 0 1e300")}})},
      // Planes are held in double precision: one far from the mesh cuts nothing.
      {"a plane far from the mesh", extr, plus(field, {{"p.dat", plane("1 0 0 -1e50")}}), 0,
       "No point found for plane 0 \n", plus(field, {{"p.dat", plane("1 0 0 -1e50")}})},
      {"a count beyond the int range", extr, plus(field, {{"p.dat", "CutPlaneEquation 99999999999 1 0 0 -0.5\n"}}), 1,
       bad + "the plane count 99999999999 is out of range\n",
       plus(field, {{"p.dat", "CutPlaneEquation 99999999999 1 0 0 -0.5\n"}})},
      // Coefficients that single precision cannot hold are scaled to a unit normal: the plane
      // x = 0.5 of the other runs, byte for byte.
      {"coefficients of 1e50", extr, plus(field, {{"p.dat", plane("1e50 0 0 -0.5e50")}}), 0,
       "  Eq 0: 1 0 0 -0.5 \n",
       plus(field, {{"p.dat", plane("1e50 0 0 -0.5e50")}, {"sol_0.dat", kCutData}, {"edges.mesh", kCutEdges}})},
      {"coefficients of 1e-50", extr, plus(field, {{"p.dat", plane("2e-50 0 0 -1e-50")}}), 0,
       "  Eq 0: 1 0 0 -0.5 \n",
       plus(field, {{"p.dat", plane("2e-50 0 0 -1e-50")}, {"sol_0.dat", kCutData}, {"edges.mesh", kCutEdges}})},
      // An output that cannot be written is named, with the reason.
      {"-extr into a missing folder", with(extr, {"-out", "nowhere/cut"}), plus(plus(field, earlier), {{"p.dat", cut}}),
       1, "  ## ERROR: cannot write nowhere/cut_0.dat: No such file or directory\n",
       plus(plus(field, earlier), {{"p.dat", cut}})},
      // Outputs of an earlier run that this one does not write go.
      {"-extr without a field", extr, plus(earlier, {{"p.dat", cut}}), 0,
       "  Data files sol_<plane>.dat not written: no field file found for sq.mesh; sol_0.dat of an earlier run "
       "removed\n",
       {{"p.dat", cut}, {"edges.mesh", kCutEdges}, {"line.dat", old}}},
      // The data file of a plane the parameter file no longer gives goes too.
      {"-extr by fewer planes", extr, plus(plus(field, earlier), {{"p.dat", cut}}), 0,
       "  sol_1.dat not written: the parameter file gives 1 plane; sol_1.dat of an earlier run removed\n",
       plus(field, {{"p.dat", cut}, {"sol_0.dat", kCutData}, {"edges.mesh", kCutEdges}, {"line.dat", old}})},
      {"-extr, a plane without a point",
       extr, plus(plus(field, earlier), {{"p.dat", "CutPlaneEquation 2 1 0 0 -0.5 1 0 0 -5\nReference 2 1 1 1 1\n"}}), 0,
       "  sol_1.dat not written: no point found for plane 1; sol_1.dat of an earlier run removed\n",
       plus(field, {{"p.dat", "CutPlaneEquation 2 1 0 0 -0.5 1 0 0 -5\nReference 2 1 1 1 1\n"}, {"sol_0.dat", kCutData},
                    {"edges.mesh", kCutEdges}, {"line.dat", old}})},
      {"-extr of quadrilaterals", {"-extr", "-in", "q.mesh", "-dat", "p.dat"},
       plus(earlier, {{"p.dat", cut}, {"q.mesh", fourQuadrilaterals()}}), 0,
       "  4 quadrilaterals left out: the surface extraction cuts degree-1 triangles only\n",
       {{"p.dat", cut}, {"q.mesh", fourQuadrilaterals()}, {"line.dat", old}}},
      {"-plotline without a field", plot, earlier, 0,
       "  line.dat not written: no field file found for sq.mesh; line.dat of an earlier run removed\n",
       {{"edges.mesh", kLineEdges}, {"sol_0.dat", old}, {"sol_1.dat", old}}},
      {"-plotline crossing nothing", {"-plotline", "-in", "sq.mesh", "-p1", "3", "0", "0", "-p2", "3", "2", "0"},
       plus(field, earlier), 0,
       "  edges.mesh not written: no point found; edges.mesh of an earlier run removed (both -extr and -plotline "
       "write edges.mesh)\n",
       plus(field, {{"line.dat", "# Length-P1 X Y Z Sol\n"}, {"sol_0.dat", old}, {"sol_1.dat", old}})},
      // Segments that are no segments: malformed lines.
      {"-plotline from a point to itself", {"-plotline", "-in", "sq.mesh", "-p1", "1", "1", "0", "-p2", "1", "1", "0"},
       plus(field, earlier), 2, "  ERROR: -p1 and -p2 are the same point (1 1 0): the segment has no length\n",
       plus(field, earlier)},
      {"-plotline from a NaN point", {"-plotline", "-in", "sq.mesh", "-p1", "nan", "1", "0", "-p2", "1", "1", "0"},
       field, 2, "  ERROR: -p1 names no point (nan 1 0): a coordinate is not a finite number\n", field},
      {"-plotline to an infinite point", {"-plotline", "-in", "sq.mesh", "-p1", "0", "1", "0", "-p2", "1", "inf", "0"},
       field, 2, "  ERROR: -p2 names no point (1 inf 0): a coordinate is not a finite number\n", field},
      {"-plotline across z alone on a 2-D mesh",
       {"-plotline", "-in", "sq.mesh", "-p1", "1", "1", "0", "-p2", "1", "1", "5"}, plus(field, earlier), 2,
       "  ERROR: -p1 and -p2 are the same point in the x-y plane of the 2-D mesh sq.mesh (1 1 0 and 1 1 5): the "
       "segment has no length there\n",
       plus(field, earlier)},
      // The capping's plane is a command-line value: a malformed line.
      {"-capping by an infinite plane", {"-capping", "-in", "sq.mesh", "-plane", "inf", "0", "0", "0"}, field, 2,
       "  ERROR: -plane names no plane (inf 0 0 0): a coefficient is not a finite number\n", field},
      {"-capping by a NaN plane", {"-capping", "-in", "sq.mesh", "-plane", "0", "0", "1", "nan"}, field, 2,
       "  ERROR: -plane names no plane (0 0 1 nan): a coefficient is not a finite number\n", field},
      {"-capping by a zero normal", {"-capping", "-in", "sq.mesh", "-plane", "0", "0", "0", "1"}, field, 2,
       "  ERROR: -plane names no plane (0 0 0 1): its normal is zero\n", field},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("sq.mesh", planarSquare());
    for (const auto &f : c.before) dir.write(f.first, f.second);
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
    EXPECT_NE(("\n" + r.out).find("\n" + c.line), std::string::npos) << c.what << "\n" << r.out;
    std::vector<std::string> want = {"sq.mesh"};
    for (const auto &f : c.after) want.push_back(f.first);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.files(), want) << c.what;
    for (const auto &f : c.after) EXPECT_EQ(dir.read(f.first), f.second) << c.what << ": " << f.first;
  }
}

// Pairs of runs in one folder, on the square read from text files and from binary ones: the
// folder after the second run holds what the second run writes and nothing an earlier run of
// the set left, and a line names each file removed. The data files of planes that a run by
// fewer planes no longer gives go, in the folder of the prefix; files that only look like
// them stay. The mesh of edges, which both modes write, goes when a plot finds no point, with
// a line that says both modes write it.
TEST(ExtractionModes, PairsOfRunsLeaveTheFilesOfTheSecond) {
  std::string twelve = "CutPlaneEquation 12";
  for (int k = 1; k <= 12; k++) twelve += " 1 0 0 -" + std::to_string(k / 8.0);
  twelve += "\nReference 12";
  for (int k = 1; k <= 12; k++) twelve += " 1 1";
  twelve += "\n";
  const std::string one = "CutPlaneEquation 1 1 0 0 -0.5\nReference 1 1 1\n";
  const std::vector<std::string> lookAlikes = {"out/cut_05.dat", "out/cut_.dat", "out/cut_3.dat.bak", "out/xcut_3.dat",
                                               "out/cut_-3.dat", "out/cut_99999999999.dat"};
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary inputs" : "text inputs");
    WorkDir dir;
    const std::string mesh = binary ? "sq.meshb" : "sq.mesh";
    dir.write("sq.mesh", planarSquare());
    dir.write("sq.sol", planarSquareField());
    if (binary) {
      // The binary twin, through the mesh library; the text files go.
      zub_object *obj = nullptr;
      ZubInt_Status st{};
      ASSERT_EQ(zub_NewInterface(&obj), 0);
      ASSERT_EQ(zub_OpenMesh(obj, dir.at("sq.mesh").c_str(), &st), 0) << st.msg;
      ASSERT_EQ(zub_OpenSolution(obj, dir.at("sq.sol").c_str(), &st), 0) << st.msg;
      ASSERT_EQ(zub_WriteMesh(obj, dir.at("sq.meshb").c_str(), &st), 0) << st.msg;
      ASSERT_EQ(zub_WriteSolution(obj, dir.at("sq.solb").c_str(), -1, &st), 0) << st.msg;
      zub_FreeInterface(&obj);
      std::remove(dir.at("sq.mesh").c_str());
      std::remove(dir.at("sq.sol").c_str());
    }
    const std::vector<std::string> inputs = binary ? std::vector<std::string>{"sq.meshb", "sq.solb"}
                                                   : std::vector<std::string>{"sq.mesh", "sq.sol"};
    dir.write("twelve.dat", twelve);
    dir.write("one.dat", one);
    ASSERT_EQ(mkdir(dir.at("out").c_str(), 0755), 0);
    for (const std::string &f : lookAlikes) dir.write(f, "a file of the user's\n");
    auto folder = [&](std::vector<std::string> names) {
      names.insert(names.end(), inputs.begin(), inputs.end());
      names.insert(names.end(), {"one.dat", "out", "twelve.dat"});
      for (const std::string &f : lookAlikes) names.push_back(f);
      std::sort(names.begin(), names.end());
      return names;
    };
    auto listing = [&] {
      std::vector<std::string> names = dir.files();
      if (DIR *d = opendir(dir.at("out").c_str())) {
        while (const dirent *e = readdir(d))
          if (e->d_name[0] != '.') names.push_back(std::string("out/") + e->d_name);
        closedir(d);
      }
      std::sort(names.begin(), names.end());
      return names;
    };
    // 12 planes, then 1, under the prefix out/cut.
    Outcome r = zubel4(dir.path, {"-extr", "-in", mesh, "-dat", "twelve.dat", "-out", "out/cut"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> all = {"edges.mesh"};
    for (int k = 0; k < 12; k++) all.push_back("out/cut_" + std::to_string(k) + ".dat");
    EXPECT_EQ(listing(), folder(all));
    r = zubel4(dir.path, {"-extr", "-in", mesh, "-dat", "one.dat", "-out", "out/cut"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(listing(), folder({"edges.mesh", "out/cut_0.dat"}));
    std::string lines;
    for (int k = 1; k < 12; k++) {
      const std::string name = "out/cut_" + std::to_string(k) + ".dat";
      lines += "  " + name + " not written: the parameter file gives 1 plane; " + name + " of an earlier run removed\n";
    }
    EXPECT_NE(r.out.find(lines + "  Thank you for using the surface extraction mode of Zubel 4"), std::string::npos)
        << r.out;
    for (const std::string &f : lookAlikes) EXPECT_EQ(dir.read(f), "a file of the user's\n") << f;
    EXPECT_EQ(dir.read("out/cut_0.dat"), kCutData);
    // The cut, then a plot that crosses nothing: the cut's mesh of edges goes, and the line
    // says whose it may have been.
    r = zubel4(dir.path, {"-plotline", "-in", mesh, "-p1", "3", "0", "0", "-p2", "3", "2", "0"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("  edges.mesh not written: no point found; edges.mesh of an earlier run removed (both -extr "
                         "and -plotline write edges.mesh)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(listing(), folder({"line.dat", "out/cut_0.dat"}));
  }
}

// A run whose files cannot be put in place (a folder stands where its mesh of edges goes)
// removes none of the earlier run's files it does not write: the step that installs the run's
// files and removes the earlier ones fails as a whole.
TEST(ExtractionModes, ARunThatCannotBeInstalledKeepsTheEarlierFiles) {
  const std::string old = "an earlier run's values\n";
  const std::string cut = "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n";
  const struct {
    const char *what;
    std::vector<std::string> args;
    const char *earlier;  // the file of the earlier run the run does not write
  } cases[] = {
      {"-extr without a field", {"-extr", "-in", "sq.mesh", "-dat", "p.dat"}, "sol_0.dat"},
      {"-plotline without a field", with({"-plotline", "-in", "sq.mesh"}, kSegment), "line.dat"},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    dir.write("sq.mesh", planarSquare());
    dir.write("p.dat", cut);
    dir.write(c.earlier, old);
    ASSERT_EQ(mkdir(dir.at("edges.mesh").c_str(), 0755), 0);
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find("  ## ERROR: cannot replace edges.mesh: Is a directory; no output of the run was replaced\n"),
              std::string::npos)
        << c.what << "\n" << r.out;
    EXPECT_EQ(r.out.find("of an earlier run removed"), std::string::npos) << c.what << "\n" << r.out;
    std::vector<std::string> want = {"edges.mesh", c.earlier, "p.dat", "sq.mesh"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.files(), want) << c.what;
    EXPECT_EQ(dir.read(c.earlier), old) << c.what;
  }
}

}  // namespace
