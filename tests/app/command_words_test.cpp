// Every word of a command line is taken by the mode: a value too many after an option, a mesh
// name where the mode takes none, or a mistyped option is a malformed line (status 2, a line
// naming the word, nothing written), while the options that take lists (-in of the
// concatenation and of the window, -sol of the window, -angle) take all their words. The
// command lines of the README's batch block run as they are written.
#include <fstream>
#include <set>
#include <sstream>

#include "tests/app/app_fixture.h"
#include "tests/app/cgns_inputs.h"

using namespace apptest;

namespace {

const std::set<std::string> kInputs = {"cube.mesh", "cube.sol", "dup.mesh", "sq.mesh", "sq.sol", "cut.dat"};

void writeInputs(const WorkDir &dir) {
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("cube.sol", cubeVertexField());
  dir.write("dup.mesh", trianglesWithDuplicates());
  dir.write("sq.mesh", planarSquare());
  dir.write("sq.sol", planarSquareField());
  dir.write("cut.dat", "CutPlaneEquation\n1\n1 0 0 -0.5\nReference\n1\n1 1\n");
}

std::set<std::string> outputs(const WorkDir &dir) {
  std::set<std::string> left;
  for (const std::string &f : dir.files())
    if (!kInputs.count(f)) left.insert(f);
  return left;
}

struct Stray {
  std::vector<std::string> args;
  const char *last;  // the run's last line
};

void PrintTo(const Stray &c, std::ostream *os) {
  for (const std::string &a : c.args) *os << a << " ";
}

class StrayWord : public testing::TestWithParam<Stray> {};

TEST_P(StrayWord, EndsTheRunWithTwoAndALineNamingIt) {
  const Stray &c = GetParam();
  WorkDir dir;
  writeInputs(dir);
  Outcome r = zubel4(dir.path, c.args);
  EXPECT_EQ(r.status, 2) << r.out;
  const std::string last = std::string(c.last) + "\n";
  ASSERT_GE(r.out.size(), last.size()) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << r.out;
  EXPECT_FALSE(r.out.find("OPENED") != std::string::npos) << r.out;
  EXPECT_EQ(outputs(dir), std::set<std::string>{});
}

const std::vector<std::string> kDupHead = {"-duplicate", "-in", "cube.mesh"};
std::vector<std::string> line(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StrayWord,
    testing::ValuesIn(std::vector<Stray>{
        // A distance given without -dist: the merge would run with 0.
        {{"-mergevertices", "dup.mesh", "1e-6"}, "  ERROR: -mergevertices takes no word \"1e-6\" after dup.mesh"},
        // The mesh named twice, by place and by -in.
        {{"-mergevertices", "dup.mesh", "-in", "dup.mesh"}, "  ERROR: -mergevertices takes no word \"dup.mesh\" after -mergevertices"},
        {{"-mergevertices", "dup.mesh", "-dist", "0.1", "-asci"}, "  ERROR: -mergevertices has no option -asci"},
        {{"-addedges", "sq.mesh", "-sol", "sq.sol"}, "  ERROR: -addedges has no option -sol"},
        {{"-addcorners", "sq.mesh", "-out", "c", "d"}, "  ERROR: -addcorners takes no word \"d\" after -out c"},
        {{"-checksurf", "-in", "cube.mesh", "cube.sol"}, "  ERROR: -checksurf takes no word \"cube.sol\" after -in cube.mesh"},
        {{"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1", "2"},
         "  ERROR: -minimesh takes no word \"2\" after -lvl 1"},
        {{"-concatenate", "-in", "cube.mesh", "cube.mesh", "-asci"}, "  ERROR: -concatenate has no option -asci"},
        {{"-concatenate", "-in", "cube.mesh", "-out", "a", "b"}, "  ERROR: -concatenate takes no word \"b\" after -out a"},
        // Four numbers for three.
        {line(kDupHead, {"-axis", "0", "0", "1", "0", "-cent", "0", "0", "0", "-angle", "90"}),
         "  ERROR: -duplicate takes no word \"0\" after -axis 0 0 1"},
        {line(kDupHead, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-7", "-angle", "90"}),
         "  ERROR: -duplicate takes no word \"-7\" after -cent 0 0 0"},
        {line(kDupHead, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-ascii", "-mirror"}),
         "  ERROR: -duplicate has no option -mirror"},
        {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5", "0"},
         "  ERROR: -capping takes no word \"0\" after -plane 1 0 0 -0.5"},
        {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5", "-asci"}, "  ERROR: -capping has no option -asci"},
        {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5", "0.6"},
         "  ERROR: -rad takes no word \"0.6\" after -dist 0.5"},
        {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat", "cube.mesh"},
         "  ERROR: -extr takes no word \"cube.mesh\" after -dat cut.dat"},
        {{"-plotline", "-in", "sq.mesh", "-p1", "0", "1", "0", "-p2", "2", "1", "0", "5"},
         "  ERROR: -plotline takes no word \"5\" after -p2 2 1 0"},
        {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1", "3"}, "  ERROR: -normalsveredg takes no word \"3\" after -ref 1"},
        {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1", "-ascii"}, "  ERROR: -normalsveredg has no option -ascii"},
        {{"-solana", "-in", "cube.mesh", "-SolP1", "2"}, "  ERROR: -solana takes no word \"2\" after -SolP1"},
        {{"-solana", "-in", "cube.mesh", "-Mode", "2", "-ascii"}, "  ERROR: -solana has no option -ascii"},
        // A file that is no CGNS file is passed over; an unknown option is not.
        {{"-convert", "cube.mesh", "-asci"}, "  ERROR: -convert has no option -asci"},
        // The CAD modes: a seventh word after the file and its three parameters; -out where the
        // mode writes nothing. Refused before the model is opened.
        {{"-cad", "sphere.brep", "15", "0.1", "0.01", "7"},
         "  ERROR: -cad takes no word \"7\" after sphere.brep 15 0.1 0.01"},
        {{"-cadfast", "sphere.brep", "-out", "s"}, "  ERROR: -cadfast has no option -out"},
        // The window modes, refused before a window opens.
        {{"-in", "cube.mesh", "-stat", "v"}, "  ERROR: -in has no option -stat"},
        {{"-in", "cube.mesh", "-state", "v", "w"}, "  ERROR: -in takes no word \"w\" after -state v"},
        {{"-seq", "-in", "cube.mesh", "-nameseq", "s", "t"}, "  ERROR: -seq takes no word \"t\" after -nameseq s"},
        {{"-images", "list.txt", "more.txt"}, "  ERROR: -images takes no word \"more.txt\" after -images list.txt"},
        {{"-movie", "-state", "v", "-loop"}, "  ERROR: -movie has no option -loop"},
    }));

// The lists and the optional words run: every mesh after -in, every angle, negative ones
// among them, an option given twice (the last one counts), a CGNS line with a mesh passed
// over.
TEST(CommandWords, ListsAndRepeatedOptionsRun) {
  const struct {
    std::vector<std::string> args;
    std::set<std::string> outputs;
  } cases[] = {
      {{"-concatenate", "-in", "cube.mesh", "cube.mesh", "cube.mesh", "-ascii"}, {"cube.merge.mesh", "cube.merge.sol"}},
      {line(kDupHead, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-90", "180", "-out", "d"}),
       {"d.meshb", "d.solb"}},
      {{"-mergevertices", "-in", "dup.mesh", "-dist", "1", "-dist", "0", "-ascii"}, {"dup.merge.mesh"}},
      {{"-solana", "-in", "cube.mesh", "-Mode", "2", "-out", "w"}, {"w.sol"}},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1,2-3 4", "-dist", "-0.1", "-out", "n"},
       {"normals_vertices_edges.dat", "normals.mesh"}},
  };
  for (const auto &c : cases) {
    std::string text;
    for (const std::string &a : c.args) text += a + " ";
    SCOPED_TRACE(text);
    WorkDir dir;
    writeInputs(dir);
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(outputs(dir), c.outputs);
  }
}

// A mesh file of the text form written again under name (the form by its extension).
void rewrite(const WorkDir &dir, const std::string &text, const std::string &name) {
  dir.write("tmp.mesh", text);
  Mesh m(dir.at("tmp.mesh"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  ASSERT_EQ(zub_WriteMesh(m.obj, dir.at(name).c_str(), &m.st), 0) << m.st.msg;
  std::remove(dir.at("tmp.mesh").c_str());
}

// Two cubes of six tetrahedra, apart: twelve tetrahedra.
std::string twoCubes() {
  std::string s = "MeshVersionFormatted 2\nDimension 3\nVertices\n16\n";
  for (int c = 0; c < 2; c++)
    for (const char *v : {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "0 0 1", "1 0 1", "1 1 1", "0 1 1"}) {
      std::istringstream in(v);
      double x, y, z;
      in >> x >> y >> z;
      s += std::to_string(x + 3 * c) + " " + std::to_string(y) + " " + std::to_string(z) + " 1\n";
    }
  s += "Tetrahedra\n12\n";
  const int tets[6][4] = {{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}, {1, 5, 6, 7}, {1, 6, 2, 7}};
  for (int c = 0; c < 2; c++)
    for (const auto &t : tets)
      s += std::to_string(t[0] + 8 * c) + " " + std::to_string(t[1] + 8 * c) + " " + std::to_string(t[2] + 8 * c) +
           " " + std::to_string(t[3] + 8 * c) + " 1\n";
  return s + "End\n";
}

// The README's batch block, line by line (comments and continuation lines dropped), runs with
// status 0 on small files of the names it gives.
TEST(CommandWords, TheReadmeBatchLinesRun) {
  std::ifstream readme(ZUB_README);
  ASSERT_TRUE(readme) << ZUB_README;
  std::vector<std::vector<std::string>> lines;
  std::string text, cuts;
  bool inBatch = false, inBlock = false;
  while (std::getline(readme, text)) {
    if (text.rfind("## ", 0) == 0) inBatch = text == "## Batch tools";
    if (text.rfind("`CutPlaneEquation", 0) == 0) cuts = text.substr(1, text.find('`', 1) - 1);
    if (!inBatch) continue;
    if (text.rfind("```", 0) == 0) {
      inBlock = !inBlock;
      continue;
    }
    if (!inBlock || text.rfind("zubel4 ", 0) != 0) continue;
    std::istringstream words(text.substr(0, text.find('#')));
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    lines.push_back({args.begin() + 1, args.end()});
  }
  ASSERT_GE(lines.size(), 14u);
  ASSERT_FALSE(cuts.empty());
  WorkDir dir;
  rewrite(dir, twoCubes(), "wing.meshb");
  for (const char *name : {"a.meshb", "b.meshb", "c.meshb", "pipe.meshb", "sector.meshb"})
    rewrite(dir, cubeOfTetrahedra(), name);
  rewrite(dir, planarSquare(), "skin.meshb");
  rewrite(dir, planarSquare(), "plane.meshb");
  writeCgnsTetrahedron(dir.at("case.cgns"));
  dir.write("cuts.dat", cuts + "\n");
  for (const auto &args : lines) {
    std::string shown;
    for (const std::string &a : args) shown += a + " ";
    Outcome r = zubel4(dir.path, args);
    EXPECT_EQ(r.status, 0) << shown << "\n" << r.out;
  }
}

}  // namespace
