// A run ended from outside (SIGTERM as a scheduler sends at its time limit, SIGINT from a
// terminal, SIGHUP when the terminal goes, SIGPIPE when the reader of its output goes) while
// its files wait under temporary names removes them and ends with the signal's own status;
// every file that was there stays byte for byte.
#include <set>

#include "tests/app/app_fixture.h"

using namespace apptest;

namespace {

// A strip of 100 triangles along x (reference 1) with the field x at its vertices, and 3000
// planes x = c across it: -extr writes one data file per plane and a line for each, so that a
// run whose output is not read stops on its full pipe long before its end, with the data files
// of the first planes waiting under their temporary names for the end of the run.
void writeStrip(const WorkDir &dir) {
  const int n = 50, planes = 3000;
  std::string mesh = "MeshVersionFormatted 2\nDimension 3\nVertices\n" + std::to_string(2 * (n + 1)) + "\n";
  std::string field = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n" + std::to_string(2 * (n + 1)) + "\n1 1\n";
  for (int i = 0; i <= n; i++) {
    const std::string x = std::to_string(i) + "e-2";
    mesh += x + " 0 0 1\n" + x + " 1 0 1\n";
    field += x + "\n" + x + "\n";
  }
  mesh += "Triangles\n" + std::to_string(2 * n) + "\n";
  for (int i = 0; i < n; i++) {
    const int a = 2 * i + 1, b = a + 1, c = a + 2, d = a + 3;
    mesh += std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(d) + " 1\n";
    mesh += std::to_string(a) + " " + std::to_string(d) + " " + std::to_string(b) + " 1\n";
  }
  dir.write("strip.mesh", mesh + "End\n");
  dir.write("strip.sol", field + "End\n");
  std::string cuts = "CutPlaneEquation " + std::to_string(planes) + "\n";
  for (int p = 0; p < planes; p++) cuts += "1 0 0 -" + std::to_string(p + 1) + "e-4\n";
  cuts += "Reference " + std::to_string(planes) + "\n";
  for (int p = 0; p < planes; p++) cuts += "1 1\n";
  dir.write("cuts.dat", cuts);
}

// The names that end in the six characters of a temporary after the name of a target
// ("cut_0.dat.Ab12Cd").
std::vector<std::string> temporaries(const WorkDir &dir) {
  std::vector<std::string> found;
  for (const std::string &f : dir.tree())
    if (f.find(".dat.") != std::string::npos || f.find(".mesh.") != std::string::npos) found.push_back(f);
  return found;
}

TEST(EndingSignals, RemoveTheTemporariesAndEndTheRunWithTheSignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(sig));
    WorkDir dir;
    writeStrip(dir);
    // The outputs of an earlier run, which the new one would replace.
    dir.write("cut_0.dat", "an earlier cut\n");
    dir.write("edges.mesh", "an earlier mesh of edges\n");
    const std::vector<std::string> before = dir.tree();
    Started run = start(dir.path, {"-extr", "-in", "strip.mesh", "-dat", "cuts.dat", "-out", "cut"}, RunOptions{});
    // The line of the second plane comes once the first plane's file waits, complete, under
    // its temporary name; the run then stops on its output, which is read no further.
    ASSERT_TRUE(run.readUntil("Writing cut_1.dat for plane 1 \n")) << run.finish().out;
    EXPECT_FALSE(temporaries(dir).empty());
    // SIGPIPE as the program meets it: the reader of its output goes.
    const Outcome r = sig == SIGPIPE ? run.finish(0, false) : run.finish(sig);
    EXPECT_EQ(r.signal, sig) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(dir.tree(), before);
    EXPECT_EQ(dir.read("cut_0.dat"), "an earlier cut\n");
    EXPECT_EQ(dir.read("edges.mesh"), "an earlier mesh of edges\n");
  }
}

}  // namespace
