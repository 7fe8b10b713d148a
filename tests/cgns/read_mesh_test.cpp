#include "cgns_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>

using namespace cgnstest;

namespace {

std::vector<int> iota(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; i++) v.push_back(i);
  return v;
}
std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (auto &p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// One tetrahedron in a plain section (Sec02 of Zone01), the file the damaged plain-section
// cases patch.
void writeTetrahedron(const std::string &p) {
  Writer w(p);
  int z = w.zone(4, 1);
  w.section(z, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4});
}
// Two triangles in one MIXED section (Mixed02 of Zone01), the file the damaged MIXED cases
// patch.
void writeTwoTrianglesMixed(const std::string &p) {
  Writer w(p);
  int z = w.zone(4, 0);
  w.mixed(z, 1, {CGNS_ENUMV(TRI_3), 1, 2, 3, CGNS_ENUMV(TRI_3), 2, 3, 4}, 2);
}

// The quadratic hexahedron and prism spelled out by position: the CGNS position of each
// stored node (every type's node places: node_order_test.cpp).
const std::map<std::string, std::vector<int>> kCgnsPosOfStored = {
    {"PENTA_18", concat({iota(0, 8), iota(12, 14), iota(9, 11), iota(15, 17)})},
    {"HEXA_27", concat({iota(0, 11), iota(16, 19), iota(12, 15), {20, 25}, iota(21, 24), {26}})},
};

}  // namespace

// Two elements per type; element 2 is the reverse of element 1, so a wrong position or a
// wrong stride shows in either. Every element stores each of its nodes once.
TEST(CgnsMeshReader, StoresEveryElementTypeInItsKindAndNodeOrder) {
  for (const StoredType &c : storedTypes()) {
    SCOPED_TRACE(c.name);
    const int npe = c.npe();
    std::string path = tempPath(std::string("type_") + c.name);
    {
      Writer w(path);
      int z = w.zone(npe, 0);
      std::vector<cgsize_t> conn;
      for (int q = 0; q < npe; q++) conn.push_back(q + 1);
      for (int q = 0; q < npe; q++) conn.push_back(npe - q);
      w.section(z, c.type, 1, 2, conn);
    }
    Mesh m;
    ASSERT_EQ(m.open(path), 0) << m.st.msg;
    EXPECT_EQ(m.count(c.entTyp), 2);
    EXPECT_EQ(m.count(1), npe);
    const std::vector<int> first = m.nodes(c.entTyp, 1);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, iota(1, npe));
    std::vector<int> reversed;
    for (int v : first) reversed.push_back(npe + 1 - v);
    EXPECT_EQ(m.nodes(c.entTyp, 2), reversed);
    auto spelled = kCgnsPosOfStored.find(c.name);
    if (spelled != kCgnsPosOfStored.end()) {
      std::vector<int> expect;
      for (int q : spelled->second) expect.push_back(q + 1);
      EXPECT_EQ(first, expect);
    }
    for (int e = 1; e <= 2; e++) EXPECT_EQ(m.ref(c.entTyp, e), 1);
    std::remove(path.c_str());
  }
}

TEST(CgnsMeshReader, OffsetsLaterZonesAndNumbersReferencesPerTypeThroughTheFile) {
  std::string path = tempPath("zones");
  {
    Writer w(path);
    int z1 = w.zone(8, 1);
    w.section(z1, CGNS_ENUMV(BAR_2), 1, 1, {1, 2});
    w.section(z1, CGNS_ENUMV(TRI_3), 2, 2, {1, 2, 3});
    w.section(z1, CGNS_ENUMV(TRI_3), 3, 3, {2, 3, 4});
    w.section(z1, CGNS_ENUMV(TETRA_4), 4, 4, {1, 2, 3, 4});
    int z2 = w.zone(10, 1);
    w.section(z2, CGNS_ENUMV(HEXA_8), 1, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    w.section(z2, CGNS_ENUMV(BAR_2), 2, 2, {9, 10});
    w.section(z2, CGNS_ENUMV(TRI_6), 3, 3, {1, 2, 3, 4, 5, 6});
    w.section(z2, CGNS_ENUMV(TRI_3), 4, 5, {1, 2, 3, 8, 9, 10});
    w.section(z2, CGNS_ENUMV(NODE), 6, 7, {1, 10});
  }
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  EXPECT_EQ(m.obj->dim, 3);
  ASSERT_EQ(m.count(1), 18);
  // Zone 2's vertex 1 is object vertex 9, with zone 2's own coordinates.
  EXPECT_EQ(m.obj->verCrd[3 * 9 + 0], 1.0);
  EXPECT_EQ(m.obj->verCrd[3 * 18 + 2], 1000.0);
  EXPECT_EQ(m.obj->verCrd[3 * 8 + 1], 80.0);
  for (int v = 1; v <= 18; v++) EXPECT_EQ(m.obj->verRef[v], 0);
  EXPECT_EQ(m.nodes(3, 1), (std::vector<int>{1, 2}));
  EXPECT_EQ(m.ref(3, 1), 1);
  EXPECT_EQ(m.nodes(3, 2), (std::vector<int>{17, 18}));
  EXPECT_EQ(m.ref(3, 2), 2);
  ASSERT_EQ(m.count(5), 4);
  EXPECT_EQ(m.ref(5, 1), 1);
  EXPECT_EQ(m.ref(5, 2), 2);
  EXPECT_EQ(m.nodes(5, 3), (std::vector<int>{9, 10, 11}));
  EXPECT_EQ(m.nodes(5, 4), (std::vector<int>{16, 17, 18}));
  EXPECT_EQ(m.ref(5, 3), 3);
  EXPECT_EQ(m.ref(5, 4), 3);
  EXPECT_EQ(m.ref(13, 1), 1);  // the first TRI_6 section after three TRI_3 sections
  EXPECT_EQ(m.nodes(13, 1), (std::vector<int>{9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(m.ref(8, 1), 1);   // degree-1 volumes take the zone index
  EXPECT_EQ(m.ref(11, 1), 2);
  EXPECT_EQ(m.nodes(11, 1), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
  ASSERT_EQ(m.count(2), 2);
  EXPECT_EQ(m.nodes(2, 1), (std::vector<int>{9}));
  EXPECT_EQ(m.nodes(2, 2), (std::vector<int>{18}));
  EXPECT_EQ(m.ref(2, 1), 0);
  EXPECT_STREQ(m.st.fileName, path.c_str());
  std::remove(path.c_str());
}

TEST(CgnsMeshReader, SplitsMixedSectionsByKindAndSkipsUnknownTypes) {
  std::string path = tempPath("mixed");
  {
    Writer w(path);
    int z1 = w.zone(4, 1);
    w.section(z1, CGNS_ENUMV(TETRA_4), 1, 1, {4, 3, 2, 1});
    int z2 = w.zone(27, 2);
    // TRI_3, QUAD_9, TETRA_4, HEXA_20 (passed over), TETRA_4.
    std::vector<cgsize_t> conn = {CGNS_ENUMV(TRI_3), 1, 2, 3,
                                  CGNS_ENUMV(QUAD_9), 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                  CGNS_ENUMV(TETRA_4), 5, 6, 7, 8,
                                  CGNS_ENUMV(HEXA_20)};
    for (int i = 1; i <= 20; i++) conn.push_back(i);
    for (cgsize_t v : {(cgsize_t)CGNS_ENUMV(TETRA_4), (cgsize_t)9, (cgsize_t)10, (cgsize_t)11,
                       (cgsize_t)12})
      conn.push_back(v);
    w.mixed(z2, 1, conn, 5);
  }
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  ASSERT_EQ(m.count(5), 1);
  EXPECT_EQ(m.nodes(5, 1), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(m.ref(5, 1), -2);
  ASSERT_EQ(m.count(14), 1);
  EXPECT_EQ(m.nodes(14, 1), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(m.ref(14, 1), -2);
  ASSERT_EQ(m.count(8), 3);
  EXPECT_EQ(m.nodes(8, 1), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(m.nodes(8, 2), (std::vector<int>{9, 10, 11, 12}));
  EXPECT_EQ(m.nodes(8, 3), (std::vector<int>{13, 14, 15, 16}));
  EXPECT_EQ(m.ref(8, 2), 2);
  EXPECT_EQ(m.ref(8, 3), 2);
  EXPECT_EQ(m.count(11) + m.count(16), 0);
  std::remove(path.c_str());
}

struct StructuredCase {
  const char *name;
  int ni, nj, nk, dim;
  int typ;                                      // kind checked
  std::vector<std::vector<int>> expect;         // nodes..., then the reference last
};

// Expected cells and sides worked out by hand from the vertex rule
// V(i, j, k) = i + ni (j - 1) + ni nj (k - 1).
const std::vector<StructuredCase> kStructured = {
    {"cube 2x2x2 hexahedron", 2, 2, 2, 3, 11, {{1, 2, 4, 3, 5, 6, 8, 7, 1}}},
    {"cube 2x2x2 sides", 2, 2, 2, 3, 7,
     {{1, 5, 7, 3, 1}, {2, 4, 8, 6, 2}, {1, 2, 6, 5, 3}, {3, 7, 8, 4, 4}, {1, 3, 4, 2, 5},
      {5, 6, 8, 7, 6}}},
    {"flat 3x2x1 sides", 3, 2, 1, 3, 7,
     {{1, 4, 5, 2, 5}, {2, 5, 6, 3, 5}, {1, 2, 5, 4, 6}, {2, 3, 6, 5, 6}}},
    {"plane 3x2 cells", 3, 2, 1, 2, 7, {{1, 2, 5, 4, 1}, {2, 3, 6, 5, 1}}},
    {"plane 3x2 sides", 3, 2, 1, 2, 3,
     {{1, 4, 1}, {6, 3, 2}, {1, 2, 3}, {2, 3, 3}, {5, 4, 4}, {6, 5, 4}}},
    {"line 1x3 sides", 1, 3, 1, 2, 3, {{1, 2, 1}, {2, 3, 1}, {2, 1, 2}, {3, 2, 2}}},
};

TEST(CgnsMeshReader, GeneratesStructuredCellsAndBoundarySides) {
  for (const StructuredCase &c : kStructured) {
    SCOPED_TRACE(c.name);
    std::string path = tempPath("structured");
    {
      Writer w(path, c.dim, c.dim);
      w.structured(c.ni, c.nj, c.nk, c.dim);
    }
    Mesh m;
    ASSERT_EQ(m.open(path), 0) << m.st.msg;
    ASSERT_EQ(m.count(c.typ), (int)c.expect.size());
    for (size_t e = 0; e < c.expect.size(); e++) {
      std::vector<int> nodes(c.expect[e].begin(), c.expect[e].end() - 1);
      EXPECT_EQ(m.nodes(c.typ, (int)e + 1), nodes) << "entry " << e + 1;
      EXPECT_EQ(m.ref(c.typ, (int)e + 1), c.expect[e].back()) << "entry " << e + 1;
    }
    if (c.dim == 2) {
      for (int v = 1; v <= m.count(1); v++) EXPECT_EQ(m.obj->verCrd[3 * v + 2], 0.0);
      EXPECT_EQ(m.obj->dim, 2);
    }
    std::remove(path.c_str());
  }
}

TEST(CgnsMeshReader, StructuredSidesContinueTheQuadSectionCounterAfterUnstructuredZones) {
  std::string path = tempPath("after_unstructured");
  {
    Writer w(path);
    int z = w.zone(4, 0);
    w.section(z, CGNS_ENUMV(QUAD_4), 1, 1, {1, 2, 3, 4});
    w.section(z, CGNS_ENUMV(QUAD_4), 2, 2, {4, 3, 2, 1});
    w.structured(2, 2, 2, 3);
    w.structured(2, 2, 2, 3);
  }
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  ASSERT_EQ(m.count(7), 2 + 6 + 6);
  for (int e = 3; e <= 14; e++) EXPECT_EQ(m.ref(7, e), e) << e;
  // The first structured zone starts after the 4 unstructured vertices, the second after 12.
  EXPECT_EQ(m.nodes(11, 1), (std::vector<int>{5, 6, 8, 7, 9, 10, 12, 11}));
  EXPECT_EQ(m.nodes(11, 2), (std::vector<int>{13, 14, 16, 15, 17, 18, 20, 19}));
  EXPECT_EQ(m.ref(11, 1), 2);
  EXPECT_EQ(m.ref(11, 2), 3);
  std::remove(path.c_str());
}

// The check of ADF node headers passes the files the library writes, small or (here, 3.6 MB)
// read in several pieces.
TEST(CgnsMeshReader, ReadsAnAdfFileAsItsHdf5Twin) {
  std::string path = tempPath("adf");
  writeAdfTetrahedron(path, 150000);
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char head[32] = "";
  EXPECT_EQ(fread(head, 1, sizeof head, f), sizeof head);
  fclose(f);
  EXPECT_EQ(std::string(head + 4, 20), "ADF Database Version");
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  ASSERT_EQ(m.count(8), 1);
  EXPECT_EQ(m.nodes(8, 1), (std::vector<int>{1, 2, 3, 4}));
  std::remove(path.c_str());
}

TEST(CgnsMeshReader, ReadsABaseWithoutZonesAsAnEmptyMesh) {
  std::string path = tempPath("nozones");
  { Writer w(path); }
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  EXPECT_EQ(m.count(1) + m.count(5) + m.count(8), 0);
  EXPECT_NE(m.obj->verCrd, nullptr);
  std::remove(path.c_str());
}

// Damaged or unsupported files: each is refused with status 2 and its message printed, the
// status then naming the file.
TEST(CgnsMeshReader, RefusesBadFilesWithTheirMessage) {
  struct Case {
    const char *name;
    void (*make)(const std::string &);
    const char *printed;
    // The status's first line: a file the library opened and whose mesh it refused cannot be
    // read; one it never opened cannot be opened.
    const char *refusal = "Cannot read";
  };
  const Case cases[] = {
      {"missing file", [](const std::string &) {}, "  unable to open CGNS mesh file", "Cannot open"},
      // The CGNS library takes such bytes for an ADF header and asserts, ending the program.
      {"bytes that are neither HDF5 nor ADF",
       [](const std::string &p) {
         static const char bytes[] = "CGN\037\037\037\037\037\037\037\037\037/\001hu De\26517 @06e\020";
         FILE *f = fopen(p.c_str(), "wb");
         fwrite(bytes, 1, sizeof bytes - 1, f);
         fclose(f);
       },
       "  neither an HDF5 nor an ADF file", "Cannot open"},
      {"empty file",
       [](const std::string &p) { fclose(fopen(p.c_str(), "wb")); },
       "  neither an HDF5 nor an ADF file", "Cannot open"},
      // The library allocates what an ADF node header counts before reading it: 0x30000006
      // children are 6.4 GB of child identifiers, for a file of a few kilobytes.
      {"ADF zone counting 805306374 children",
       [](const std::string &p) {
         writeAdfTetrahedron(p);
         patchAdfHeader(p, "Zone01", 68, "30000006");
       },
       "  damaged ADF file: a node counts more than the file holds", "Cannot open"},
      // The library decides ADF by the version string at byte 4 before it looks for HDF5: an
      // HDF5 signature 512 bytes in (where a user block would put it) makes no HDF5 file of an
      // ADF one, and its headers are checked. Here the root counts 2^30+2 children: 8 GB.
      {"ADF root counting 1073741826 children, an HDF5 signature at 512",
       [](const std::string &p) {
         writeAdfTetrahedron(p);
         patchAdfHeader(p, "ADF MotherNode", 68, "40000002");
         FILE *f = fopen(p.c_str(), "r+b");
         fseek(f, 512, SEEK_SET);
         fwrite("\x89HDF\r\n\x1a\n", 1, 8, f);
         fclose(f);
       },
       "  damaged ADF file: a node counts more than the file holds", "Cannot open"},
      // Nor does it read the version string's words: changed ones, the header's tags in place
      // and an HDF5 signature at 512 still make an ADF file to the library.
      {"ADF root counting 1073741826 children, other version words, an HDF5 signature at 512",
       [](const std::string &p) {
         writeAdfTetrahedron(p);
         patchAdfHeader(p, "ADF MotherNode", 68, "40000002");
         FILE *f = fopen(p.c_str(), "r+b");
         fseek(f, 4, SEEK_SET);
         fwrite("ADa DFatbase", 1, 12, f);
         fseek(f, 512, SEEK_SET);
         fwrite("\x89HDF\r\n\x1a\n", 1, 8, f);
         fclose(f);
       },
       "  damaged ADF file: a node counts more than the file holds", "Cannot open"},
      {"ADF child table of 2^32-1 entries",
       [](const std::string &p) {
         writeAdfTetrahedron(p);
         patchAdfHeader(p, "Base", 76, "FFFFFFFF");
       },
       "  damaged ADF file: a node counts more than the file holds", "Cannot open"},
      // Two dimensions of 2^31-1 values of 4 or 8 bytes: exabytes.
      {"ADF element range of 2^62 values",
       [](const std::string &p) {
         writeAdfTetrahedron(p);
         patchAdfHeader(p, "ElementRange", 128, "027FFFFFFF7FFFFFFF");
       },
       "  damaged ADF file: a node counts more than the file holds", "Cannot open"},
      // The file is read in pieces of 1 MiB: a damaged header 3.6 MB in is found as well.
      {"ADF element range of 2^62 values after 150000 vertices",
       [](const std::string &p) {
         writeAdfTetrahedron(p, 150000);
         patchAdfHeader(p, "ElementRange", 128, "027FFFFFFF7FFFFFFF");
       },
       "  damaged ADF file: a node counts more than the file holds", "Cannot open"},
      // The coordinates written last and the file cut 4 KiB short: the library opens it and
      // fails on the last coordinate's data. Zeros in its place would be a mesh the file does
      // not hold.
      {"ADF file cut short in its coordinates",
       [](const std::string &p) {
         cg_set_file_type(CG_FILE_ADF);
         {
           Writer w(p);
           cgsize_t size[3] = {20000, 1, 0};
           int z = 0;
           EXPECT_EQ(cg_zone_write(w.fn, w.base, "Zone01", size, CGNS_ENUMV(Unstructured), &z), 0);
           w.section(z, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4});
           w.coords(z, 20000, 3);
         }
         cg_set_file_type(CG_FILE_NONE);
         struct stat sb;
         ASSERT_EQ(stat(p.c_str(), &sb), 0);
         ASSERT_EQ(truncate(p.c_str(), sb.st_size - 4096), 0);
       },
       "  unable to read the CoordinateZ of zone 1 of CGNS mesh file"},
      {"cell dimension 1",
       [](const std::string &p) { Writer w(p, 1, 3); },
       "  only 2D/3D cell dimensions are allowed in CGNS file"},
      {"zone without sections",
       [](const std::string &p) { Writer w(p); w.zone(4, 1); },
       " no element sections are specified in CGNS mesh file"},
      {"node number past the zone's vertices",
       [](const std::string &p) {
         Writer w(p);
         int z = w.zone(4, 1);
         w.section(z, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 5});
       },
       "  node number 5 out of range in zone 1 of CGNS mesh file"},
      {"node number 0 in a MIXED section",
       [](const std::string &p) {
         Writer w(p);
         int z = w.zone(4, 0);
         w.mixed(z, 1, {CGNS_ENUMV(TRI_3), 0, 1, 2}, 1);
       },
       "  node number 0 out of range in zone 1 of CGNS mesh file"},
      {"structured surface zone in space",
       [](const std::string &p) { Writer w(p, 2, 3); w.structured(2, 2, 1, 2); },
       "  structured zones need equal cell and physical dimensions in CGNS file"},
      // Sections whose header and data disagree are damaged files, refused before anything
      // is sized from them.
      {"element range running backwards",
       [](const std::string &p) {
         writeTetrahedron(p);
         patchNode(p, "/Base/Zone01/Sec02/ElementRange", {5, 2});
       },
       "  section Sec02 of zone 1 of the CGNS mesh file is damaged: its element range runs "
       "backwards"},
      {"element range of 2^31-1 elements over the data of one",
       [](const std::string &p) {
         writeTetrahedron(p);
         patchNode(p, "/Base/Zone01/Sec02/ElementRange", {1, 2147483647});
       },
       "  section Sec02 of zone 1 of the CGNS mesh file is damaged: its range holds 2147483647 "
       "elements of 4 nodes but its data 4 values"},
      {"MIXED data cut short",
       [](const std::string &p) {
         writeTwoTrianglesMixed(p);
         patchNode(p, "/Base/Zone01/Mixed02/ElementConnectivity", {CGNS_ENUMV(TRI_3), 1, 2, 3});
       },
       "  section Mixed02 of zone 1 of the CGNS mesh file is damaged: its data end before its "
       "last element"},
      {"MIXED element whose nodes run past the data",
       [](const std::string &p) {
         {
           Writer w(p);
           int z = w.zone(4, 0);
           w.mixed(z, 1, {CGNS_ENUMV(TRI_3), 1, 2, 3, CGNS_ENUMV(QUAD_4), 1, 2, 3, 4}, 2);
         }
         patchNode(p, "/Base/Zone01/Mixed02/ElementConnectivity",
                   {CGNS_ENUMV(TRI_3), 1, 2, 3, CGNS_ENUMV(QUAD_4), 1, 2});
       },
       "  section Mixed02 of zone 1 of the CGNS mesh file is damaged: the nodes of an element "
       "run past its data"},
      {"MIXED element of a type without nodes",
       [](const std::string &p) {
         writeTwoTrianglesMixed(p);
         patchNode(p, "/Base/Zone01/Mixed02/ElementConnectivity",
                   {CGNS_ENUMV(TRI_3), 1, 2, 3, 0, 2, 3, 4});
       },
       "  section Mixed02 of zone 1 of the CGNS mesh file is damaged: an element has a type "
       "without a node count"},
      // The library reads a MIXED section's offsets whole into the caller's array of range + 1
      // entries: more offsets than that would be written past it, fewer leave it unread.
      {"MIXED offsets of 100000 entries for two elements",
       [](const std::string &p) {
         writeTwoTrianglesMixed(p);
         std::vector<long long> offsets(100000, 8);
         offsets[0] = 0, offsets[1] = 4;
         patchNode(p, "/Base/Zone01/Mixed02/ElementStartOffset", offsets);
       },
       "  section Mixed02 of zone 1 of the CGNS mesh file is damaged: its offsets hold 100000 "
       "values for 2 elements"},
      {"MIXED offsets of two entries for two elements",
       [](const std::string &p) {
         writeTwoTrianglesMixed(p);
         patchNode(p, "/Base/Zone01/Mixed02/ElementStartOffset", {0, 4});
       },
       "  section Mixed02 of zone 1 of the CGNS mesh file is damaged: its offsets hold 2 "
       "values for 2 elements"},
      // The library sizes a section's data by their first dimension and reads all of them.
      {"section data of two dimensions",
       [](const std::string &p) {
         writeTetrahedron(p);
         patchNode(p, "/Base/Zone01/Sec02/ElementConnectivity",
                   std::vector<long long>(4 * 10000, 1), {4, 10000});
       },
       "  section Sec02 of zone 1 of the CGNS mesh file is damaged: its data are not one list of "
       "values"},
      {"MIXED data of two dimensions",
       [](const std::string &p) {
         writeTwoTrianglesMixed(p);
         std::vector<long long> values(8 * 10000, 1);
         values[0] = values[4] = CGNS_ENUMV(TRI_3);
         patchNode(p, "/Base/Zone01/Mixed02/ElementConnectivity", values, {8, 10000});
       },
       "  section Mixed02 of zone 1 of the CGNS mesh file is damaged: its data are not one list "
       "of values"},
      // A zone's vertex count sizes the coordinates: it must be backed by coordinate data.
      {"second zone claiming 1.5e9 vertices without coordinates",
       [](const std::string &p) {
         Writer w(p);
         int z = w.zone(9, 1);
         w.section(z, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4});
         cgsize_t size[3] = {1500000000, 1, 0};
         int z2 = 0;
         EXPECT_EQ(cg_zone_write(w.fn, w.base, "Zone99", size, CGNS_ENUMV(Unstructured), &z2), 0);
         w.section(z2, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4});
       },
       "  zone 2 of the CGNS mesh file has no CoordinateX"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = tempPath("bad");
    std::remove(path.c_str());
    c.make(path);
    Mesh m;
    testing::internal::CaptureStdout();
    int rc = m.open(path);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 2);
    EXPECT_NE(out.find(std::string(c.printed) + "\n"), std::string::npos) << out;
    EXPECT_EQ(std::string(m.st.msg), std::string(c.refusal) + " mesh file " + path + "\n" + c.printed + "\n");
    // Nothing of a refused file stays: no count over an array that does not hold it.
    EXPECT_EQ(m.obj->nbrVer, 0);
    EXPECT_EQ(m.obj->verCrd, nullptr);
    EXPECT_EQ(m.obj->nbrTet + m.obj->nbrTri, 0);
    EXPECT_EQ(m.obj->tetIdx, nullptr);
    std::remove(path.c_str());
  }
  Mesh m;
  EXPECT_EQ(zub_OpenMeshCGNS(m.obj, nullptr, &m.st), 2);
  EXPECT_STREQ(m.st.msg, "NULL (MshFile)   parameter on input\n");
}

namespace {

// Two tetrahedra in an ADF file with a vertex field p and a cell field q = (0.5, 1.5): the file
// whose tables the damaged-table cases change. Zone01 has five children (ZoneType,
// GridCoordinates, Sec02, Nodes, Cells) in a child table of eight entries, as the library
// writes it.
void writeAdfFields(const std::string &p, int cellFields = 1) {
  cg_set_file_type(CG_FILE_ADF);
  {
    Writer w(p);
    const int z = w.zone(8, 2);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, 2, {1, 2, 3, 4, 2, 3, 4, 8});
    int s = 0, f = 0;
    const std::vector<double> p8 = {1, 2, 3, 4, 5, 6, 7, 8}, q = {0.5, 1.5};
    EXPECT_EQ(cg_sol_write(w.fn, w.base, z, "Nodes", CGNS_ENUMV(Vertex), &s), 0);
    EXPECT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealDouble), "p", p8.data(), &f), 0);
    EXPECT_EQ(cg_sol_write(w.fn, w.base, z, "Cells", CGNS_ENUMV(CellCenter), &s), 0);
    EXPECT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealDouble), "q", q.data(), &f), 0);
    for (int k = 1; k < cellFields; k++) {
      const std::string name = "q" + std::to_string(k);
      EXPECT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealDouble), name.c_str(), q.data(), &f), 0);
    }
  }
  cg_set_file_type(CG_FILE_NONE);
}

// The child table of the ADF node `name` as its header gives it: the table's place, the place of
// its end, and the node's counts of children and of table entries.
struct AdfTable {
  long long at = 0, end = 0, children = 0, entries = 0;
};
AdfTable childTable(const std::string &p, const char *name) {
  const std::string bytes = fileBytes(p);
  const size_t h = adfHeaderAt(bytes, name);
  AdfTable t;
  if (h == std::string::npos) return t;
  t.children = std::stoll(bytes.substr(h + 68, 8), nullptr, 16);
  t.entries = std::stoll(bytes.substr(h + 76, 8), nullptr, 16);
  t.at = adfPlaceAt(bytes, h + 84);
  t.end = adfPlaceAt(bytes, (size_t)t.at + 4);
  return t;
}
long long fileSize(const std::string &p) { return (long long)fileBytes(p).size(); }

// The mesh and the solution readers on the ADF file at path (the two tetrahedra of
// writeAdfFields, with the cell field q): both refuse it with the line `why`, or both read it.
void expectBothReaders(const std::string &path, bool refused, const std::string &why) {
  Mesh m;
  testing::internal::CaptureStdout();
  const int rc = m.open(path);
  const std::string meshMsg = m.st.msg;
  const int solRc = rc == 0 || refused ? zub_OpenSolutionCGNS(m.obj, path.c_str(), &m.st) : -1;
  const std::string out = testing::internal::GetCapturedStdout();
  if (refused) {
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(meshMsg, "Cannot open mesh file " + path + "\n" + why + "\n");
    EXPECT_NE(out.find(why + "\n"), std::string::npos) << out;
    EXPECT_EQ(solRc, 2);
    EXPECT_EQ(std::string(m.st.msg), "  unable to open CGNS solution file\n" + why + "\nin CGNS solution file " + path + "\n");
  } else {
    EXPECT_EQ(rc, 0) << meshMsg;
    EXPECT_EQ(solRc, 0) << m.st.msg;
    EXPECT_EQ(m.count(8), 2);
    ASSERT_NE(m.obj->tetSol, nullptr);
    EXPECT_EQ(std::vector<double>(m.obj->tetSol->sol + 1, m.obj->tetSol->sol + 3), (std::vector<double>{0.5, 1.5}));
  }
}

}  // namespace

// The library sizes the buffer of an ADF node's child table from the node's count of entries,
// reads as many entries as the table's end place takes in, and uses the node's count of
// children; a data chunk table the same with the node's count of chunks. Tables that do not
// fit their node (a count changed by one digit wrote past the buffer: "malloc(): corrupted top
// size"), tables or places outside the file or off their tags are refused by both readers
// before the library opens the file; a table shorter than its entries that still holds every
// child, a node whose table grew past eight entries and data in two chunks are read.
TEST(CgnsMeshReader, RefusesAdfTablesThatDoNotFitTheirNode) {
  struct Case {
    const char *name;
    void (*damage)(const std::string &);
    bool refused;
  };
  const Case cases[] = {
      {"a zone's entries changed from 8 to its 5 children (the table holds 8)",
       [](const std::string &p) { patchAdfHeader(p, "Zone01", 76, "00000005"); }, true},
      {"a zone of no entries for its children",
       [](const std::string &p) { patchAdfHeader(p, "Zone01", 76, "00000000"); }, true},
      {"a zone's children counted past its entries",
       [](const std::string &p) { patchAdfHeader(p, "Zone01", 68, "00000009"); }, true},
      {"a child table ending one entry past its node's entries",
       [](const std::string &p) {
         const AdfTable t = childTable(p, "Zone01");
         putBytes(p, (long)t.at + 4, adfPlaceText(t.end + 44));
       },
       true},
      {"a child table ending before it starts",
       [](const std::string &p) {
         const AdfTable t = childTable(p, "Zone01");
         putBytes(p, (long)t.at + 4, adfPlaceText(t.at - 1));
       },
       true},
      {"a child table ending past the file's end",
       [](const std::string &p) {
         const AdfTable t = childTable(p, "Zone01");
         putBytes(p, (long)t.at + 4, adfPlaceText(fileSize(p) + 4096));
       },
       true},
      {"a child table of no entry for five children",
       [](const std::string &p) {
         const AdfTable t = childTable(p, "Zone01");
         putBytes(p, (long)t.at + 4, adfPlaceText(t.at + 16));
       },
       true},
      {"a child table placed past the file's end",
       [](const std::string &p) { patchAdfHeader(p, "Zone01", 84, adfPlaceText(fileSize(p) + 4096).c_str()); },
       true},
      {"a child table placed one byte off its tag",
       [](const std::string &p) {
         patchAdfHeader(p, "Zone01", 84, adfPlaceText(childTable(p, "Zone01").at + 1).c_str());
       },
       true},
      {"a child placed past the file's end",
       [](const std::string &p) {
         const AdfTable t = childTable(p, "Base");
         putBytes(p, (long)t.at + 16 + 32, adfPlaceText(fileSize(p)));
       },
       true},
      {"a child placed one byte off its node header",
       [](const std::string &p) {
         const AdfTable t = childTable(p, "Base");
         const long long child = adfPlaceAt(fileBytes(p), (size_t)t.at + 16 + 32);
         putBytes(p, (long)t.at + 16 + 32, adfPlaceText(child + 1));
       },
       true},
      // The section's header stands 3.6 MB after the zone's table, past the piece of the file
      // read with the table: it is looked for among the headers found later.
      {"a child placed one byte off its node header 3.6 MB after its table",
       [](const std::string &p) {
         writeAdfTetrahedron(p, 150000);
         const AdfTable t = childTable(p, "Zone01");
         std::string entry = "Sec02";
         entry.resize(32, ' ');
         const std::string bytes = fileBytes(p);
         const size_t at = bytes.find(entry, (size_t)t.at);
         ASSERT_LT(at, (size_t)t.end);
         const long long child = adfPlaceAt(bytes, at + 32);
         ASSERT_GT(child - t.at, 3000000);
         putBytes(p, (long)at + 32, adfPlaceText(child + 1));
       },
       true},
      {"a child whose node header lost its end tag",
       [](const std::string &p) { patchAdfHeader(p, "Zone01", 242, "TaiX"); }, true},
      {"the root placed one byte off its node header",
       [](const std::string &p) { putBytes(p, 134, adfPlaceText(adfPlaceAt(fileBytes(p), 134) + 1)); }, true},
      // q in two chunks: its header counts 2 and places a chunk table of two entries of 24 bytes
      // (the places of a chunk's start and end) between the table's tag and end place and its end
      // tag "dcTE".
      {"a chunk table one entry longer than its node's chunks",
       [](const std::string &p) {
         splitAdfData(p, "/Base/Zone01/Cells/q");
         const std::string bytes = fileBytes(p);
         const long long table = adfPlaceAt(bytes, adfHeaderAt(bytes, "q") + 230);
         putBytes(p, (long)table + 16 + 2 * 24, bytes.substr((size_t)table + 16 + 24, 24) + "dcTE");
         putBytes(p, (long)table + 4, adfPlaceText(table + 16 + 3 * 24));
       },
       true},
      {"chunks counted past the chunk table",
       [](const std::string &p) {
         splitAdfData(p, "/Base/Zone01/Cells/q");
         patchAdfHeader(p, "q", 226, "0003");
       },
       true},
      {"a child table shorter than its node's entries holding every child",
       [](const std::string &p) {
         const AdfTable t = childTable(p, "Zone01");
         putBytes(p, (long)t.at + 4, adfPlaceText(t.at + 16 + 44 * t.children));
       },
       false},
      {"a solution of 30 fields, its table grown past 8 entries",
       [](const std::string &p) {
         writeAdfFields(p, 30);
         ASSERT_GT(childTable(p, "Cells").entries, 30);
       },
       false},
      {"a field in two data chunks", [](const std::string &p) { splitAdfData(p, "/Base/Zone01/Cells/q"); }, false},
  };
  const std::string why = "  damaged ADF file: a node's table or place does not match its counts or the file";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tempPath("adf_table");
    writeAdfFields(path);
    c.damage(path);
    expectBothReaders(path, c.refused, why);
    std::remove(path.c_str());
  }
}

// The library reads a CGNS node's data as the node's type says, and for the ADF types no CGNS
// node holds, B1 and U4, into a buffer it never allocated (a zone type changed from C1 to B1 by
// one byte crashed it under the address checker): such a node is refused by both readers before
// the library opens the file, wherever it stands; the types CGNS writes are read.
TEST(CgnsMeshReader, RefusesAdfNodesOfTypesCgnsDoesNotWrite) {
  const struct {
    const char *node, *type;
    bool refused;
  } cases[] = {{"ZoneType", "B1", true}, {"ZoneType", "U4", true}, {"ElementRange", "U4", true},
               {"ElementRange", "B1", true}, {"Zone01", "U4", true}, {"q", "B1", true},
               {"ZoneType", "C1", false}, {"ElementRange", "I4", false}};
  const std::string why = "  damaged ADF file: a node holds data of a type CGNS does not write (B1 or U4)";
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.node) + " as " + c.type);
    const std::string path = tempPath("adf_type");
    writeAdfFields(path);
    patchAdfHeader(path, c.node, 96, c.type);
    expectBothReaders(path, c.refused, why);
    std::remove(path.c_str());
  }
}

namespace {

// An ADF file whose Zone01 is a link to node PATH of file TARGET (a name as the link gives it).
void writeAdfLink(const std::string &p, const std::string &target, const char *path = "/Base/Zone01") {
  cg_set_file_type(CG_FILE_ADF);
  {
    Writer w(p);
    ASSERT_EQ(cg_goto(w.fn, w.base, "end"), 0);
    ASSERT_EQ(cg_link_write("Zone01", target.c_str(), path), 0) << cg_get_error();
  }
  cg_set_file_type(CG_FILE_NONE);
}

}  // namespace

// The library opens the files an ADF file links to (beside the linking file, else by the name
// as given) and reads them as it reads the first: a damaged file, a FIFO or bytes of neither
// form behind a link are refused as the file itself would be, naming the linked file, through
// a chain of links too; linked files that are sound are read, and a link into the same file
// does not check the file again.
TEST(CgnsMeshReader, ChecksTheFilesAnAdfFileLinksTo) {
  const std::string dir = testing::TempDir() + "zub_cgns_links_" + std::to_string(getpid()) + "/";
  mkdir(dir.c_str(), 0700);
  const std::string main = dir + "main.cgns", zone = dir + "zone.cgns", other = dir + "other.cgns";
  struct Case {
    const char *name;
    void (*make)(const std::string &dir);
    std::string refusal;  // empty: read, with `tets` tetrahedra
    int tets = 0;
  };
  const std::string damaged = "damaged ADF file: a node's table or place does not match its counts or the file";
  const Case cases[] = {
      {"a zone of a sound file beside it",
       [](const std::string &d) {
         writeAdfFields(d + "zone.cgns");
         writeAdfLink(d + "main.cgns", "zone.cgns");
       },
       "", 2},
      {"a zone of a file whose table entries were changed from 8 to 5",
       [](const std::string &d) {
         writeAdfFields(d + "zone.cgns");
         patchAdfHeader(d + "zone.cgns", "Zone01", 76, "00000005");
         writeAdfLink(d + "main.cgns", "zone.cgns");
       },
       "  linked file " + zone + ": " + damaged},
      {"a FIFO",
       [](const std::string &d) {
         ASSERT_EQ(mkfifo((d + "zone.cgns").c_str(), 0600), 0);
         writeAdfLink(d + "main.cgns", "zone.cgns");
       },
       "  linked file " + zone + ": not a regular file"},
      {"bytes of neither form",
       [](const std::string &d) {
         FILE *f = fopen((d + "zone.cgns").c_str(), "wb");
         fputs("CGN\037\037 not a CGNS file", f);
         fclose(f);
         writeAdfLink(d + "main.cgns", "zone.cgns");
       },
       "  linked file " + zone + ": neither an HDF5 nor an ADF file"},
      {"a link to a link to a damaged file",
       [](const std::string &d) {
         writeAdfFields(d + "zone.cgns");
         patchAdfHeader(d + "zone.cgns", "Zone01", 76, "00000005");
         writeAdfLink(d + "other.cgns", "zone.cgns");
         writeAdfLink(d + "main.cgns", "other.cgns");
       },
       "  linked file " + other + ": linked file " + zone + ": " + damaged},
      {"a zone of the same file",
       [](const std::string &d) {
         cg_set_file_type(CG_FILE_ADF);
         {
           Writer w(d + "main.cgns");
           ASSERT_EQ(cg_goto(w.fn, w.base, "end"), 0);
           ASSERT_EQ(cg_link_write("Zone01", "main.cgns", "/Base/Zone02"), 0) << cg_get_error();
           w.names = 1;  // the next zone is Zone02
           const int z = w.zone(8, 2);
           w.section(z, CGNS_ENUMV(TETRA_4), 1, 2, {1, 2, 3, 4, 2, 3, 4, 8});
         }
         cg_set_file_type(CG_FILE_NONE);
       },
       "", 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string &f : {main, zone, other}) std::remove(f.c_str());
    c.make(dir);
    Mesh m;
    testing::internal::CaptureStdout();
    const int rc = m.open(main);
    const std::string meshMsg = m.st.msg;
    const int solRc = c.refusal.empty() ? 0 : zub_OpenSolutionCGNS(m.obj, main.c_str(), &m.st);
    testing::internal::GetCapturedStdout();
    if (!c.refusal.empty()) {
      EXPECT_EQ(rc, 2);
      EXPECT_EQ(meshMsg, "Cannot open mesh file " + main + "\n" + c.refusal + "\n");
      EXPECT_EQ(solRc, 2);
      EXPECT_EQ(std::string(m.st.msg),
                "  unable to open CGNS solution file\n" + c.refusal + "\nin CGNS solution file " + main + "\n");
    } else {
      EXPECT_EQ(rc, 0) << meshMsg;
      EXPECT_EQ(m.count(8), c.tets);
    }
  }
  for (const std::string &f : {main, zone, other}) std::remove(f.c_str());
  rmdir(dir.c_str());
}

// A read replaces everything the object held, as the mesh-file reader does (ridges, normals,
// their links and the polygon structure included), and a failed read leaves it empty.
TEST(CgnsMeshReader, ReplacesTheWholeObjectAndEmptiesItOnFailure) {
  std::string good = tempPath("replace_good"), bad = tempPath("replace_bad");
  {
    Writer w(good);
    int z = w.zone(4, 1);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4});
  }
  {
    Writer w(bad);
    int z = w.zone(9, 2);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, 2, {1, 2, 3, 4, 1, 2, 3, 10});
  }
  Mesh m;
  zub_object *o = m.obj;
  // A mesh of another reader's kinds: 9 vertices, ridges, normals, links, a polygon structure.
  o->dim = 3;
  o->nbrVer = o->maxVer = 9;
  o->verCrd = (double *)calloc(30, sizeof(double));
  o->verRef = (int *)calloc(10, sizeof(int));
  o->nbrRid = o->maxRid = 2;
  o->ridIdx = (int *)calloc(3, sizeof(int));
  o->ridRef = (int *)calloc(3, sizeof(int));
  o->nbrNor = o->maxNor = 1;
  o->norCrd = (double *)calloc(6, sizeof(double));
  o->nbrNorAtVer = 1;
  o->norAtVer = (int *)calloc(4, sizeof(int));
  o->polStr = (KmfPolyhedralStructure *)calloc(1, sizeof(KmfPolyhedralStructure));
  ASSERT_EQ(m.open(good), 0) << m.st.msg;
  EXPECT_EQ(o->nbrVer, 4);
  EXPECT_EQ(o->nbrTet, 1);
  EXPECT_EQ(o->nbrRid + o->nbrNor + o->nbrNorAtVer, 0);
  EXPECT_EQ(o->ridIdx, nullptr);
  EXPECT_EQ(o->norCrd, nullptr);
  EXPECT_EQ(o->norAtVer, nullptr);
  EXPECT_EQ(o->polStr, nullptr);
  // Element node 10 of a 9-vertex zone: refused in the filling pass, after the counts were
  // set and the arrays sized. Nothing of it may stay.
  testing::internal::CaptureStdout();
  EXPECT_EQ(m.open(bad), 2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(m.st.msg),
            "Cannot read mesh file " + bad + "\n  node number 10 out of range in zone 1 of CGNS mesh file\n");
  EXPECT_EQ(o->nbrVer + o->maxVer + o->nbrTet + o->maxTet, 0);
  EXPECT_EQ(o->verCrd, nullptr);
  EXPECT_EQ(o->tetIdx, nullptr);
  std::remove(good.c_str());
  std::remove(bad.c_str());
}

// A FIFO would block the library's open until a writer comes, a device would feed it without
// end: both readers refuse what is no regular file at once, a directory too.
TEST(CgnsMeshReader, BothReadersRefuseWhatIsNoRegularFileWithoutWaiting) {
  const std::string dir = tempPath("irregular");
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string fifo = dir + "/fifo.cgns", zero = dir + "/zero.cgns", sub = dir + "/dir.cgns";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  for (const std::string &path : {fifo, zero, sub}) {
    SCOPED_TRACE(path);
    Mesh m;
    testing::internal::CaptureStdout();
    EXPECT_EQ(m.open(path), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  not a regular file\n");
    EXPECT_EQ(std::string(m.st.msg), "Cannot open mesh file " + path + "\n  not a regular file\n");
    EXPECT_EQ(m.obj->verCrd, nullptr);
    EXPECT_EQ(zub_OpenSolutionCGNS(m.obj, path.c_str(), &m.st), 2);
    EXPECT_EQ(std::string(m.st.msg), "  unable to open CGNS solution file\n  not a regular file\n"
                                     "in CGNS solution file " + path + "\n");
  }
  std::remove(fifo.c_str());
  std::remove(zero.c_str());
  rmdir(sub.c_str());
  rmdir(dir.c_str());
}

TEST(CgnsMeshReader, CellDimensionFailureLeavesThePhysicalDimensionSet) {
  std::string path = tempPath("celldim");
  { Writer w(path, 1, 3); }
  Mesh m;
  EXPECT_EQ(zub_SetMeshArraysFromCGNSFile(0, path.c_str(), m.obj, &m.st), 2);
  EXPECT_STREQ(m.st.msg, "  only 2D/3D cell dimensions are allowed in CGNS file");
  EXPECT_EQ(m.obj->dim, 3);
  std::remove(path.c_str());
}

// Every node order is the standard's: no section prints a notice about its numbering.
TEST(CgnsMeshReader, WarnsOfForeignSectionsButNotOfNodeOrders) {
  std::string path = tempPath("warnings");
  {
    Writer w(path);
    int z = w.zone(30, 0);
    std::vector<cgsize_t> conn;
    for (int e = 0; e < 3; e++)
      for (int q = 1; q <= 30; q++) conn.push_back(q);
    w.section(z, CGNS_ENUMV(PYRA_30), 1, 3, conn);
    std::vector<cgsize_t> hex20(conn.begin(), conn.begin() + 20);
    w.section(z, CGNS_ENUMV(HEXA_20), 4, 4, hex20);
  }
  Mesh m;
  testing::internal::CaptureStdout();
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("numbering for"), std::string::npos) << out;
  EXPECT_NE(out.find("Zone 1 -> Ignoring Section Sec03 Containing Elements of Type HEXA_20."),
            std::string::npos) << out;
  EXPECT_NE(out.find("number of elements in zone 1 not equal to number in CGNS mesh file, 3 != 0"),
            std::string::npos) << out;
  EXPECT_EQ(m.count(24), 3);
  EXPECT_EQ(m.count(16) + m.count(11), 0);
  std::remove(path.c_str());
}

// A zone's cell count counts the elements of its base's cell dimension: volumes in a 3-D base,
// faces in a 2-D one (a plane, or a surface in space). Only a count that differs is warned of.
TEST(CgnsMeshReader, ComparesTheCellCountWithElementsOfTheBaseCellDimension) {
  const std::vector<cgsize_t> twoTriangles = {1, 2, 3, 2, 4, 3}, oneQuad = {1, 2, 4, 3}, oneTet = {1, 2, 3, 4};
  const struct {
    const char *what;
    int cellDim, physDim, cells;
    std::vector<std::pair<CGNS_ENUMT(ElementType_t), std::vector<cgsize_t>>> sections;
    const char *warning;  // the counts of the warning, or null for none
  } cases[] = {
      {"a plane of two triangles", 2, 2, 2, {{CGNS_ENUMV(TRI_3), twoTriangles}}, nullptr},
      {"a plane of triangles and a quadrilateral", 2, 2, 3,
       {{CGNS_ENUMV(TRI_3), twoTriangles}, {CGNS_ENUMV(QUAD_4), oneQuad}}, nullptr},
      {"a surface in space", 2, 3, 1, {{CGNS_ENUMV(QUAD_4), oneQuad}}, nullptr},
      {"a plane counting one cell too many", 2, 2, 3, {{CGNS_ENUMV(TRI_3), twoTriangles}}, "2 != 3"},
      {"a volume with its boundary triangles", 3, 3, 1,
       {{CGNS_ENUMV(TETRA_4), oneTet}, {CGNS_ENUMV(TRI_3), twoTriangles}}, nullptr},
      {"a volume counting its faces as cells", 3, 3, 3,
       {{CGNS_ENUMV(TETRA_4), oneTet}, {CGNS_ENUMV(TRI_3), twoTriangles}}, "1 != 3"},
  };
  for (const auto &c : cases) {
    const std::string path = tempPath("cells");
    {
      Writer w(path, c.cellDim, c.physDim);
      const int z = w.zone(4, c.cells, c.physDim);
      cgsize_t start = 1;
      for (const auto &s : c.sections) {
        int npe = 0;
        cg_npe(s.first, &npe);
        const cgsize_t n = (cgsize_t)s.second.size() / npe;
        w.section(z, s.first, start, start + n - 1, s.second);
        start += n;
      }
    }
    Mesh m;
    testing::internal::CaptureStdout();
    const int rc = m.open(path);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << c.what << ": " << m.st.msg;
    const size_t at = out.find("number of elements in zone 1 not equal");
    if (c.warning) {
      EXPECT_NE(out.find(std::string("not equal to number in CGNS mesh file, ") + c.warning + " \n"),
                std::string::npos) << c.what << "\n" << out;
    } else {
      EXPECT_EQ(at, std::string::npos) << c.what << "\n" << out;
    }
    std::remove(path.c_str());
  }
}

// The filling pass stores only into what the counting pass sized: a file that grew in
// between (here: the pass run on a second file with one more tetrahedron) is refused.
TEST(CgnsMeshReader, FillingPassRefusesMoreEntitiesThanWereCounted) {
  std::string small = tempPath("pass_small"), big = tempPath("pass_big");
  for (int n : {1, 2}) {
    Writer w(n == 1 ? small : big);
    int z = w.zone(4, n);
    std::vector<cgsize_t> conn;
    for (int e = 0; e < n; e++)
      for (int q = 1; q <= 4; q++) conn.push_back(q);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, n, conn);
  }
  Mesh m;
  ASSERT_EQ(m.open(small), 0) << m.st.msg;
  EXPECT_EQ(zub_SetMeshArraysFromCGNSFile(1, big.c_str(), m.obj, &m.st), 2);
  EXPECT_STREQ(m.st.msg, "  CGNS mesh file changed between the counting and the filling pass");
  // A filling pass into an object that was never sized stops before the coordinates.
  Mesh fresh;
  EXPECT_EQ(zub_SetMeshArraysFromCGNSFile(1, small.c_str(), fresh.obj, &fresh.st), 2);
  EXPECT_STREQ(fresh.st.msg, "  CGNS mesh file changed between the counting and the filling pass");
  std::remove(small.c_str());
  std::remove(big.c_str());
}
