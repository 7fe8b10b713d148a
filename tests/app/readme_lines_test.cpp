// The command lines of the README's batch block run as they are written, on small files of
// the names they give: a word the mode would not take there would end the line with 2.
#include <fstream>
#include <sstream>

#include "tests/app/app_fixture.h"
#include "tests/app/cgns_inputs.h"

using namespace apptest;

namespace {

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
TEST(ReadmeLines, TheBatchBlockRunsAsWritten) {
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
