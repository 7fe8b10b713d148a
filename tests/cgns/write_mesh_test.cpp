/*
 * Writes small meshes to CGNS from plain arrays and checks what lands on disk: section names,
 * element ranges, connectivity and zone sizes, then the mesh read back and, for two meshes, the
 * cgnscheck report. The input arrays are 1-based, entity 0 being filler. The last test overwrites
 * an existing file under a refused count, under a file-size limit and then normally, comparing the
 * file's bytes and its directory after each failure. The helpers turn a tool that cannot run or a
 * file that cannot be opened into text that fails the checks.
 */
#include "cgns_fixture.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace cgnstest;

namespace {

// cgnscheck exits 0 whatever it finds; its report is what tells.
std::string cgnscheckReport(const std::string &path) {
  // The quotes keep a path with spaces one shell word, and 2>&1 brings error output into the same
  // report.
  std::string cmd = "cgnscheck '" + path + "' 2>&1";
  std::string out;
  FILE *f = popen(cmd.c_str(), "r");
  // This text lacks "checking complete", so reportsErrors counts a tool that could not be started
  // as a failure.
  if (!f) return "cannot run cgnscheck";
  char buf[512];
  while (fgets(buf, sizeof buf, f)) out += buf;
  pclose(f);
  return out;
}

// A report counts as clean only when the check ran to its end without an error line.
bool reportsErrors(const std::string &report) {
  return report.find("checking complete") == std::string::npos ||
         report.find("ERROR") != std::string::npos;
}

// Eight vertices of the unit cube, 1-based (slot 0 empty).
const double kCube[27] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                          0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};

}  // namespace

TEST(CgnsWriter, WritesOneBoundarySectionPerReferenceInIncreasingOrder) {
  std::string path = tempPath("write_surface");
  // Three zeros fill triangle 0, so triangle i begins at tri[3 * i]; the quadrilaterals do the
  // same with four.
  const int tri[12] = {0, 0, 0, 1, 2, 3, 2, 3, 4, 5, 6, 7};
  // Triangles 1 and 3 share reference 3 and triangle 2 has reference 1. Sorted by reference,
  // triangle 2 becomes element 1, and triangles 1 and 3 become elements 2 and 3 in their input
  // order.
  const int triRef[4] = {0, 3, 1, 3};
  const int qua[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  const int quaRef[3] = {0, 2, 3};
  ZubInt_Status st{};
  ASSERT_EQ(zub_WriteCGNSFileFromMeshArrays(path.c_str(), 8, 3, 2, 0, 0, 0, 0, kCube, qua,
                                            quaRef, tri, triRef, nullptr, nullptr, nullptr,
                                            nullptr, &st),
            0)
      << st.msg;
  std::vector<long> zoneSize;
  std::vector<SectionInfo> secs = sectionsOf(path, &zoneSize);
  // The zone holds 8 vertices and 0 cells: the five boundary faces are numbered as elements but do
  // not count as cells.
  EXPECT_EQ(zoneSize, (std::vector<long>{8, 0, 0}));
  ASSERT_EQ(secs.size(), 4u);
  EXPECT_EQ(secs[0].name, "Tria-1-Bndry");
  EXPECT_EQ(secs[0].type, CGNS_ENUMV(TRI_3));
  EXPECT_EQ(secs[0].start, 1);
  EXPECT_EQ(secs[0].conn, (std::vector<long>{2, 3, 4}));
  EXPECT_EQ(secs[1].name, "Tria-3-Bndry");
  EXPECT_EQ(secs[1].start, 2);
  EXPECT_EQ(secs[1].end, 3);
  EXPECT_EQ(secs[1].conn, (std::vector<long>{1, 2, 3, 5, 6, 7}));
  EXPECT_EQ(secs[2].name, "Quad-2-Bndry");
  EXPECT_EQ(secs[2].type, CGNS_ENUMV(QUAD_4));
  // Element numbers run on across kinds: three triangles take 1 to 3, so the first quadrilateral
  // is 4.
  EXPECT_EQ(secs[2].start, 4);
  EXPECT_EQ(secs[2].conn, (std::vector<long>{1, 2, 3, 4}));
  EXPECT_EQ(secs[3].name, "Quad-3-Bndry");
  EXPECT_EQ(secs[3].start, 5);
  EXPECT_EQ(secs[3].end, 5);
  std::string report = cgnscheckReport(path);
  EXPECT_FALSE(reportsErrors(report)) << report;
  std::remove(path.c_str());
}

TEST(CgnsWriter, ReferencesWithGapsAndSignsGiveOneSectionEach) {
  std::string path = tempPath("write_gaps");
  const int tri[10] = {0, 0, 0, 1, 2, 3, 2, 3, 4, 0};
  // References sort as signed numbers, so -4 comes before 1000 and the second triangle is written
  // first. The values between them produce no empty sections.
  const int triRef[3] = {0, 1000, -4};
  ZubInt_Status st{};
  ASSERT_EQ(zub_WriteCGNSFileFromMeshArrays(path.c_str(), 8, 2, 0, 0, 0, 0, 0, kCube, nullptr,
                                            nullptr, tri, triRef, nullptr, nullptr, nullptr,
                                            nullptr, &st),
            0)
      << st.msg;
  std::vector<long> zoneSize;
  std::vector<SectionInfo> secs = sectionsOf(path, &zoneSize);
  ASSERT_EQ(secs.size(), 2u);
  // The first dash is the name's separator, the second the minus sign of -4.
  EXPECT_EQ(secs[0].name, "Tria--4-Bndry");
  EXPECT_EQ(secs[0].conn, (std::vector<long>{2, 3, 4}));
  EXPECT_EQ(secs[1].name, "Tria-1000-Bndry");
  std::remove(path.c_str());
}

// Every degree-1 volume kind written and read back through the mesh reader node for node.
TEST(CgnsWriter, VolumeElementsReadBackUnchanged) {
  std::string path = tempPath("write_volume");
  const int tet[8] = {0, 0, 0, 0, 1, 2, 4, 5};
  const int pyr[10] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 8};
  const int pri[12] = {0, 0, 0, 0, 0, 0, 1, 2, 4, 5, 6, 8};
  const int hex[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  ZubInt_Status st{};
  ASSERT_EQ(zub_WriteCGNSFileFromMeshArrays(path.c_str(), 8, 0, 0, 1, 1, 1, 1, kCube, nullptr,
                                            nullptr, nullptr, nullptr, tet, pyr, pri, hex, &st),
            0)
      << st.msg;
  std::vector<long> zoneSize;
  std::vector<SectionInfo> secs = sectionsOf(path, &zoneSize);
  // Here the second number is 4, one for each volume element, where a surface mesh gives 0.
  EXPECT_EQ(zoneSize, (std::vector<long>{8, 4, 0}));
  ASSERT_EQ(secs.size(), 4u);
  const char *names[4] = {"Tets", "Pyramids", "Prisms", "Hexs"};
  // With one element of each kind, section i holds just element i + 1, in the order tetrahedron,
  // pyramid, prism, hexahedron.
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(secs[i].name, names[i]);
    EXPECT_EQ(secs[i].start, i + 1);
    EXPECT_EQ(secs[i].end, i + 1);
  }
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  // Kinds 8 to 11 are the tetrahedra, pyramids, prisms and hexahedra of the mesh object.
  EXPECT_EQ(m.nodes(8, 1), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(m.nodes(9, 1), (std::vector<int>{1, 2, 3, 4, 8}));
  EXPECT_EQ(m.nodes(10, 1), (std::vector<int>{1, 2, 4, 5, 6, 8}));
  EXPECT_EQ(m.nodes(11, 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  for (int v = 1; v <= 8; v++)
    for (int c = 0; c < 3; c++) EXPECT_EQ(m.obj->verCrd[3 * v + c], kCube[3 * v + c]);
  std::string report = cgnscheckReport(path);
  EXPECT_FALSE(reportsErrors(report)) << report;
  std::remove(path.c_str());
}

TEST(CgnsWriter, ReportsAFileThatCannotBeCreated) {
  std::string path = testing::TempDir() + "no_such_dir_zub/out.cgns";
  ZubInt_Status st{};
  EXPECT_EQ(zub_WriteCGNSFileFromMeshArrays(path.c_str(), 8, 0, 0, 0, 0, 0, 0, kCube, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, &st),
            2);
  EXPECT_STREQ(st.msg, "  unable to open CGNS mesh file");
  // The status pointer may be null: the return code is then the sole report of the failure.
  EXPECT_EQ(zub_WriteCGNSFileFromMeshArrays(path.c_str(), 8, 0, 0, 0, 0, 0, 0, kCube, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr),
            2);
}

namespace {

std::string slurp(const std::string &path) {
  std::string out;
  FILE *f = fopen(path.c_str(), "rb");
  // A missing file must not look like an empty one, so it gives a text that differs from the
  // expected content.
  if (!f) return "(missing)";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}

// Names in DIR other than KEEP (a temporary left behind shows here).
std::vector<std::string> othersIn(const std::string &dir, const std::string &keep) {
  std::vector<std::string> out;
  // The -A option also lists names that begin with a dot, so a hidden temporary is seen, but
  // leaves out "." and "..".
  std::string cmd = "ls -A '" + dir + "'";
  FILE *f = popen(cmd.c_str(), "r");
  char buf[512];
  while (f && fgets(buf, sizeof buf, f)) {
    std::string name(buf);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (name != keep) out.push_back(name);
  }
  if (f) pclose(f);
  return out;
}

// A grid of n^3 vertices and its (n-1)^3 hexahedra: a file of some hundred kilobytes.
struct Grid {
  std::vector<double> ver;
  std::vector<int> hex;
  int nv = 0, nh = 0;
  explicit Grid(int n) {
    // Vertex 0 is filler, as is hexahedron 0 below, so vertex v has its coordinates from ver[3 *
    // v].
    ver.assign(3, 0.0);
    for (int k = 0; k < n; k++)
      for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) ver.insert(ver.end(), {(double)i, (double)j, (double)k});
    nv = n * n * n;
    hex.assign(8, 0);
    // Numbers run fastest along i, then j, then k, in the order the vertices were added. For n =
    // 30 the corner (29, 29, 29) is 1 + 29 + 870 + 26100 = 27000, the last vertex.
    auto v = [n](int i, int j, int k) { return 1 + i + n * j + n * n * k; };
    for (int k = 0; k + 1 < n; k++)
      for (int j = 0; j + 1 < n; j++)
        for (int i = 0; i + 1 < n; i++) {
          // Four corners around the face at k, then the four above them in the same order, as in
          // the cube of the volume test.
          hex.insert(hex.end(), {v(i, j, k), v(i + 1, j, k), v(i + 1, j + 1, k), v(i, j + 1, k),
                                 v(i, j, k + 1), v(i + 1, j, k + 1), v(i + 1, j + 1, k + 1),
                                 v(i, j + 1, k + 1)});
          nh++;
        }
  }
  // A default argument cannot name the member nh, so INT_MAX stands for the grid's own count;
  // another value, even a negative one, is passed on unchanged.
  int write(const std::string &path, ZubInt_Status *st, int nbrHex = INT_MAX) const {
    return zub_WriteCGNSFileFromMeshArrays(path.c_str(), nv, 0, 0, 0, 0, 0,
                                           nbrHex == INT_MAX ? nh : nbrHex, ver.data(), nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr,
                                           hex.data(), st);
  }
};

}  // namespace

// A write that fails leaves the file that was there as it was, and no temporary beside it.
TEST(CgnsWriter, AFailedWriteKeepsTheExistingFile) {
  // mkdtemp overwrites the X's in place, so the template must be a writable array. A fresh
  // directory means that whatever othersIn finds was left by these writes.
  char tmpl[] = "/tmp/zub_cgns_keep_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, path = dir + "/mesh.cgns";
  const Grid grid(30);
  {
    FILE *f = fopen(path.c_str(), "wb");
    fputs("the user's earlier file", f);
    fclose(f);
  }
  // A refused object: a negative count.
  ZubInt_Status st{};
  EXPECT_EQ(grid.write(path, &st, -5), 2);
  EXPECT_STREQ(st.msg, "  error writing CGNS mesh file");
  EXPECT_TRUE(slurp(path) == "the user's earlier file");
  EXPECT_TRUE(othersIn(dir, "mesh.cgns").empty());
  // The file-size limit: reached in the middle of the write, in a child process that must also
  // end normally (the library's exit handlers run on a file that was closed).
  fflush(stdout);
  // Output still buffered at the fork would be copied into the child and printed again by its
  // exit, hence the flush first. The child also keeps the size limit away from the rest of the
  // tests.
  pid_t pid = fork();
  if (pid == 0) {
    // By default this signal ends the process; ignored, it lets the write past the limit fail with
    // an error that the library can return.
    signal(SIGXFSZ, SIG_IGN);
    // The limit is 65536 bytes, while the coordinates of 27000 vertices alone take 648000 as
    // doubles.
    struct rlimit limit = {64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    ZubInt_Status childSt{};
    int rc = grid.write(path, &childSt);
    // Status 0 means the expected code and message. Otherwise the status tells the code: 10 for a
    // write that succeeded, 12 for code 2 with another message.
    exit(rc == 2 && strcmp(childSt.msg, "  error writing CGNS mesh file") == 0 ? 0 : 10 + rc);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit status has a meaning only if the child ended by itself, so this is asserted first.
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(slurp(path) == "the user's earlier file");
  EXPECT_TRUE(othersIn(dir, "mesh.cgns").empty());
  // Without a limit the same write replaces the file.
  ASSERT_EQ(grid.write(path, &st), 0) << st.msg;
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  // The grid has 29 * 29 * 29 = 24389 hexahedra, and finding them all shows that the new mesh took
  // the place of the old text.
  EXPECT_EQ(m.count(11), grid.nh);
  EXPECT_TRUE(othersIn(dir, "mesh.cgns").empty());
  std::string rm = "rm -rf '" + dir + "'";
  EXPECT_EQ(system(rm.c_str()), 0);
}
