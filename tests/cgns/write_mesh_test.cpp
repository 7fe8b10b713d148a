#include "cgns_fixture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace cgnstest;

namespace {

struct SectionInfo {
  std::string name;
  int type;
  long start, end;
  std::vector<long> conn;
};

std::vector<SectionInfo> sectionsOf(const std::string &path, std::vector<long> *zoneSize) {
  std::vector<SectionInfo> out;
  int fn = -1, nsec = 0;
  if (cg_open(path.c_str(), CG_MODE_READ, &fn)) return out;
  char zname[33];
  cgsize_t size[3] = {0, 0, 0};
  cg_zone_read(fn, 1, 1, zname, size);
  zoneSize->assign(size, size + 3);
  cg_nsections(fn, 1, 1, &nsec);
  for (int s = 1; s <= nsec; s++) {
    char name[33];
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t start, end;
    int nb, pf, npe = 0;
    cg_section_read(fn, 1, 1, s, name, &type, &start, &end, &nb, &pf);
    cg_npe(type, &npe);
    std::vector<cgsize_t> conn((end - start + 1) * npe);
    cg_elements_read(fn, 1, 1, s, conn.data(), nullptr);
    out.push_back({name, (int)type, (long)start, (long)end, std::vector<long>(conn.begin(), conn.end())});
  }
  cg_close(fn);
  return out;
}

// cgnscheck exits 0 whatever it finds; its report is what tells.
std::string cgnscheckReport(const std::string &path) {
  std::string cmd = "cgnscheck '" + path + "' 2>&1";
  std::string out;
  FILE *f = popen(cmd.c_str(), "r");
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
  const int tri[12] = {0, 0, 0, 1, 2, 3, 2, 3, 4, 5, 6, 7};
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
  EXPECT_EQ(zoneSize, (std::vector<long>{8, 4, 0}));
  ASSERT_EQ(secs.size(), 4u);
  const char *names[4] = {"Tets", "Pyramids", "Prisms", "Hexs"};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(secs[i].name, names[i]);
    EXPECT_EQ(secs[i].start, i + 1);
    EXPECT_EQ(secs[i].end, i + 1);
  }
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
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
  EXPECT_EQ(zub_WriteCGNSFileFromMeshArrays(path.c_str(), 8, 0, 0, 0, 0, 0, 0, kCube, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr),
            2);
}
