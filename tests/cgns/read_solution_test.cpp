#include "cgns_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

using namespace cgnstest;

namespace {

int solution(Writer &w, int z, const char *name, CGNS_ENUMT(GridLocation_t) loc) {
  int s = 0;
  EXPECT_EQ(cg_sol_write(w.fn, w.base, z, name, loc, &s), 0) << cg_get_error();
  return s;
}
void field(Writer &w, int z, int s, const char *name, const std::vector<double> &v) {
  int f = 0;
  EXPECT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealDouble), name, v.data(), &f), 0)
      << cg_get_error();
}
void fieldSingle(Writer &w, int z, int s, const char *name, const std::vector<float> &v) {
  int f = 0;
  EXPECT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealSingle), name, v.data(), &f), 0);
}
void fieldInt(Writer &w, int z, int s, const char *name, const std::vector<int> &v) {
  int f = 0;
  EXPECT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(Integer), name, v.data(), &f), 0);
}

std::vector<double> values(zub_solution *rec) {
  return rec ? std::vector<double>(rec->sol + 1, rec->sol + 1 + rec->nbrEnt) : std::vector<double>{};
}

struct Loaded {
  Mesh m;
  int rc = -1;
  std::string out;
  explicit Loaded(const std::string &path) {
    EXPECT_EQ(m.open(path), 0) << m.st.msg;
    testing::internal::CaptureStdout();
    rc = zub_OpenSolutionCGNS(m.obj, path.c_str(), &m.st);
    out = testing::internal::GetCapturedStdout();
  }
};

}  // namespace

TEST(CgnsSolutionReader, ReadsCellFieldsOfAllRealTypesAndSkipsIntegerOnes) {
  std::string path = tempPath("sol_cells");
  {
    Writer w(path);
    int z = w.zone(5, 2);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, 2, {1, 2, 3, 4, 2, 3, 4, 5});
    int s = solution(w, z, "FlowSolution#T1", CGNS_ENUMV(CellCenter));
    fieldSingle(w, z, s, "Density", {0.5f, 1.25f});
    fieldInt(w, z, s, "Flag", {1, 2});
    field(w, z, s, "Mach", {2.0, 3.0});
  }
  Loaded l(path);
  ASSERT_EQ(l.rc, 0) << l.m.st.msg;
  zub_solution *a = l.m.obj->tetSol;
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->name, "T1/Density");
  EXPECT_EQ(values(a), (std::vector<double>{0.5, 1.25}));
  ASSERT_NE(a->next, nullptr);
  EXPECT_STREQ(a->next->name, "T1/Mach");
  EXPECT_EQ(values(a->next), (std::vector<double>{2.0, 3.0}));
  EXPECT_EQ(a->next->next, nullptr);
  EXPECT_EQ(a->kind, 1);
  EXPECT_EQ(a->nbrNod, 1);
  EXPECT_EQ(l.m.obj->verSol, nullptr);
  EXPECT_NE(l.out.find("Skipping Field Flag of FlowSolution#T1."), std::string::npos) << l.out;
  EXPECT_NE(l.out.find("0 Fields at vertices and 2 Fields at elements"), std::string::npos);
  std::remove(path.c_str());
}

TEST(CgnsSolutionReader, PlacesVertexValuesOfLaterZonesAfterEarlierZones) {
  std::string path = tempPath("sol_vertices");
  {
    Writer w(path);
    for (int zi = 0; zi < 2; zi++) {
      int n = zi == 0 ? 4 : 3;
      int z = w.zone(n, 0);
      w.section(z, CGNS_ENUMV(TRI_3), 1, 1, {1, 2, 3});
      int s = solution(w, z, "Sol", CGNS_ENUMV(Vertex));
      std::vector<double> p, u;
      for (int i = 1; i <= n; i++) p.push_back(10 * (zi + 1) + i), u.push_back(-i);
      field(w, z, s, "p", p);
      field(w, z, s, "u", u);
    }
  }
  Loaded l(path);
  ASSERT_EQ(l.rc, 0) << l.m.st.msg;
  zub_solution *p = l.m.obj->verSol;
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "p");
  EXPECT_EQ(values(p), (std::vector<double>{11, 12, 13, 14, 21, 22, 23}));
  ASSERT_NE(p->next, nullptr);
  EXPECT_STREQ(p->next->name, "u");
  EXPECT_EQ(values(p->next), (std::vector<double>{-1, -2, -3, -4, -1, -2, -3}));
  std::remove(path.c_str());
}

// Sections out of order, a boundary section in between, and a MIXED section: every value
// lands on the element the mesh reader made for it.
TEST(CgnsSolutionReader, FollowsTheMeshReadersElementNumbering) {
  std::string path = tempPath("sol_numbering");
  {
    Writer w(path);
    int z = w.zone(6, 7);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, 2, {1, 2, 3, 4, 2, 3, 4, 5});
    w.section(z, CGNS_ENUMV(TRI_3), 8, 8, {1, 2, 3});
    w.section(z, CGNS_ENUMV(TETRA_4), 3, 4, {1, 2, 3, 5, 1, 2, 4, 5});
    w.mixed(z, 5, {CGNS_ENUMV(TETRA_4), 1, 2, 3, 6, CGNS_ENUMV(PENTA_6), 1, 2, 3, 4, 5, 6,
                   CGNS_ENUMV(TETRA_4), 2, 3, 4, 6}, 3);
    int s = solution(w, z, "FlowSolution", CGNS_ENUMV(CellCenter));
    field(w, z, s, "q", {1, 2, 3, 4, 5, 6, 7, 8});
  }
  Loaded l(path);
  ASSERT_EQ(l.rc, 0) << l.m.st.msg;
  ASSERT_EQ(l.m.count(8), 6);
  EXPECT_EQ(values(l.m.obj->tetSol), (std::vector<double>{1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(values(l.m.obj->priSol), (std::vector<double>{6}));
  EXPECT_EQ(l.m.obj->triSol, nullptr);
  std::remove(path.c_str());
}

TEST(CgnsSolutionReader, ReadsStructuredCellFieldsFirstIndexFastest) {
  std::string path = tempPath("sol_structured");
  {
    Writer w(path);
    int z = w.structured(3, 3, 3, 3);
    int s = solution(w, z, "FlowSolution#A", CGNS_ENUMV(CellCenter));
    field(w, z, s, "c", {1, 2, 3, 4, 5, 6, 7, 8});
  }
  Loaded l(path);
  ASSERT_EQ(l.rc, 0) << l.m.st.msg;
  EXPECT_STREQ(l.m.obj->hexSol->name, "A/c");
  EXPECT_EQ(values(l.m.obj->hexSol), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::remove(path.c_str());
}

// A MIXED section whose offsets hold more values than its range, or whose data have a second
// dimension (patched after the mesh was read from the file): the library would read them
// whole into arrays sized from the range and the first dimension. The section's elements are
// not told apart, so the file's cells do not match the mesh's.
TEST(CgnsSolutionReader, RefusesAMixedSectionWhoseArraysOverrunItsRange) {
  struct Patch {
    const char *node;
    std::vector<long long> values;
    std::vector<cgsize_t> dims;
  };
  std::vector<long long> offsets(100000, 8), connectivity(8 * 10000, 1);
  offsets[0] = 0, offsets[1] = 4;
  connectivity[0] = connectivity[4] = CGNS_ENUMV(TRI_3);
  const Patch patches[2] = {{"ElementStartOffset", offsets, {}},
                            {"ElementConnectivity", connectivity, {8, 10000}}};
  for (const Patch &patch : patches) {
    SCOPED_TRACE(patch.node);
    std::string path = tempPath("sol_offsets");
    {
      Writer w(path, 2, 3);
      int z = w.zone(4, 2);
      w.mixed(z, 1, {CGNS_ENUMV(TRI_3), 1, 2, 3, CGNS_ENUMV(TRI_3), 2, 3, 4}, 2);
      int s = solution(w, z, "FlowSolution", CGNS_ENUMV(CellCenter));
      field(w, z, s, "q", {1, 2});
    }
    Mesh m;
    ASSERT_EQ(m.open(path), 0) << m.st.msg;
    ASSERT_EQ(m.count(5), 2);
    patchNode(path, std::string("/Base/Zone01/Mixed02/") + patch.node, patch.values, patch.dims);
    testing::internal::CaptureStdout();
    EXPECT_EQ(zub_OpenSolutionCGNS(m.obj, path.c_str(), &m.st), 2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(m.st.msg), "  the CGNS solution file gives values for 0 triangle entities "
                                     "where the mesh has 2\nin CGNS solution file " + path + "\n");
    EXPECT_EQ(m.obj->triSol, nullptr);
    std::remove(path.c_str());
  }
}

// An ADF file cut 4 KiB short, in the field written last: the mesh before it reads, the
// field's data do not. The read fails as a whole; zeros in the field's place would be taken
// for data.
TEST(CgnsSolutionReader, RefusesAFileCutShortInAField) {
  std::string path = tempPath("sol_cut");
  cg_set_file_type(CG_FILE_ADF);
  {
    Writer w(path);
    int z = w.zone(20000, 1);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4});
    int s = solution(w, z, "Sol", CGNS_ENUMV(Vertex));
    field(w, z, s, "p", std::vector<double>(20000, 1.5));
  }
  cg_set_file_type(CG_FILE_NONE);
  struct stat sb;
  ASSERT_EQ(stat(path.c_str(), &sb), 0);
  ASSERT_EQ(truncate(path.c_str(), sb.st_size - 4096), 0);
  Loaded l(path);
  EXPECT_EQ(l.rc, 2);
  EXPECT_EQ(std::string(l.m.st.msg), "  unable to read field p of flow solution Sol in zone 1\n"
                                     "in CGNS solution file " + path + "\n");
  EXPECT_EQ(l.m.obj->verSol, nullptr);
  std::remove(path.c_str());
}

// An ADF file whose zone header counts 805,306,374 children is refused before the library
// opens it (it would allocate 6.4 GB for their identifiers).
TEST(CgnsSolutionReader, RefusesADamagedAdfFile) {
  std::string path = tempPath("sol_adf");
  writeAdfTetrahedron(path);
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  patchAdfHeader(path, "Zone01", 68, "30000006");
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_OpenSolutionCGNS(m.obj, path.c_str(), &m.st), 2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(m.st.msg), "  unable to open CGNS solution file\n  damaged ADF file: a node "
                                   "counts more than the file holds\nin CGNS solution file " +
                                       path + "\n");
  std::remove(path.c_str());
}

TEST(CgnsSolutionReader, RefusesFilesWhoseZonesOrMeshDisagree) {
  std::string path = tempPath("sol_bad");
  {
    Writer w(path);
    for (int zi = 0; zi < 2; zi++) {
      int z = w.zone(3, 0);
      w.section(z, CGNS_ENUMV(TRI_3), 1, 1, {1, 2, 3});
      int s = solution(w, z, "Sol", CGNS_ENUMV(Vertex));
      field(w, z, s, "p", {1, 2, 3});
      if (zi == 0) solution(w, z, "Extra", CGNS_ENUMV(Vertex));
    }
  }
  {
    Loaded l(path);
    EXPECT_EQ(l.rc, 2);
    EXPECT_EQ(std::string(l.m.st.msg), "  the number of flow solutions needs to be the same in every "
                                       "zone: 2 (Zone 1) and 1 (Zone 2)\nin CGNS solution file " +
                                           path + "\n");
    EXPECT_EQ(l.m.obj->verSol, nullptr);
  }
  // A mesh with fewer vertices than the file: refused before any value is written past it.
  std::string big = tempPath("sol_big");
  {
    Writer w(big);
    int z = w.zone(5, 0);
    w.section(z, CGNS_ENUMV(TRI_3), 1, 1, {1, 2, 3});
    int s = solution(w, z, "Sol", CGNS_ENUMV(Vertex));
    field(w, z, s, "p", {1, 2, 3, 4, 5});
  }
  std::string small = tempPath("sol_small");
  {
    Writer w(small);
    int z = w.zone(3, 0);
    w.section(z, CGNS_ENUMV(TRI_3), 1, 1, {1, 2, 3});
  }
  Mesh m;
  ASSERT_EQ(m.open(small), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_OpenSolutionCGNS(m.obj, big.c_str(), &m.st), 2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(m.st.msg), "  CGNS solution file holds more vertices or elements than the "
                                   "mesh\nin CGNS solution file " + big + "\n");
  EXPECT_EQ(zub_OpenSolutionCGNS(m.obj, (big + ".missing").c_str(), &m.st), 2);
  EXPECT_EQ(std::string(m.st.msg),
            "  unable to open CGNS solution file\nin CGNS solution file " + big + ".missing\n");
  // The other way round: values for 3 vertices on a mesh of 5 would leave two at zero.
  std::string few = tempPath("sol_few");
  {
    Writer w(few);
    int z = w.zone(3, 0);
    w.section(z, CGNS_ENUMV(TRI_3), 1, 1, {1, 2, 3});
    int s = solution(w, z, "Sol", CGNS_ENUMV(Vertex));
    field(w, z, s, "p", {1, 2, 3});
  }
  Mesh five;
  ASSERT_EQ(five.open(big), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_OpenSolutionCGNS(five.obj, few.c_str(), &five.st), 2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(five.st.msg), "  the CGNS solution file gives values for 3 vertex entities "
                                      "where the mesh has 5\nin CGNS solution file " + few + "\n");
  std::remove(few.c_str());
  std::remove(path.c_str());
  std::remove(big.c_str());
  std::remove(small.c_str());
}

// A read that fails after the records were made (the file's vertices and the mesh's differ,
// either way) leaves the object with the fields it had: none, or the ones of an earlier read.
TEST(CgnsSolutionReader, AFailedReadLeavesTheFieldsAsTheyWere) {
  auto vertexField = [](const std::string &path, int nbrVer, const std::vector<double> &v) {
    Writer w(path);
    int z = w.zone(nbrVer, 0);
    w.section(z, CGNS_ENUMV(TRI_3), 1, 1, {1, 2, 3});
    field(w, z, solution(w, z, "Sol", CGNS_ENUMV(Vertex)), "p", v);
  };
  const std::string three = tempPath("keep_three"), five = tempPath("keep_five");
  vertexField(three, 3, {7, 8, 9});
  vertexField(five, 5, {1, 2, 3, 4, 5});
  struct Case {
    const char *what;
    const std::string &mesh, &bad;
  } cases[] = {{"file larger than the mesh", three, five}, {"file smaller than the mesh", five, three}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (bool earlier : {false, true}) {
      SCOPED_TRACE(earlier ? "after a good read" : "without fields");
      Mesh m;
      ASSERT_EQ(m.open(c.mesh), 0) << m.st.msg;
      testing::internal::CaptureStdout();
      if (earlier) {
        ASSERT_EQ(zub_OpenSolutionCGNS(m.obj, c.mesh.c_str(), &m.st), 0) << m.st.msg;
      }
      zub_solution *before = m.obj->verSol;
      const std::vector<double> kept = values(before);
      EXPECT_EQ(zub_OpenSolutionCGNS(m.obj, c.bad.c_str(), &m.st), 2);
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(m.obj->verSol, before);
      EXPECT_EQ(values(m.obj->verSol), kept);
      if (before) {
        EXPECT_EQ(before->next, nullptr);
      }
    }
  }
  std::remove(three.c_str());
  std::remove(five.c_str());
}

namespace {

// One element of a layout: its CGNS type, its nodes, and the value a cell-centred field gives
// it (0 for a boundary element, which has none).
struct Element {
  CGNS_ENUMT(ElementType_t) type;
  std::vector<cgsize_t> nodes;
  double value;
};
// Three cells and three boundary faces on eight vertices: tetrahedra A and C, prism B.
const Element kA{CGNS_ENUMV(TETRA_4), {1, 2, 3, 4}, 10}, kB{CGNS_ENUMV(PENTA_6), {1, 2, 3, 5, 6, 7}, 20},
    kC{CGNS_ENUMV(TETRA_4), {2, 3, 4, 8}, 30}, kTri{CGNS_ENUMV(TRI_3), {1, 2, 3}, 0},
    kQuad{CGNS_ENUMV(QUAD_4), {1, 2, 6, 5}, 0}, kTri2{CGNS_ENUMV(TRI_3), {2, 3, 4}, 0};
// A 2-D base: triangles s and u and quadrilateral q are its cells, edges its boundary.
const Element kS{CGNS_ENUMV(TRI_3), {1, 2, 3}, 1}, kQ{CGNS_ENUMV(QUAD_4), {2, 4, 5, 3}, 2},
    kU{CGNS_ENUMV(TRI_3), {4, 6, 5}, 3}, kBar{CGNS_ENUMV(BAR_2), {1, 2}, 0}, kBar2{CGNS_ENUMV(BAR_2), {2, 4}, 0};

// A section: MIXED, or plain of its elements' one type, numbered from `start`.
struct Section {
  bool mixed;
  cgsize_t start;
  std::vector<Element> elements;
};

// How the cell-centred field is laid out: one value per cell of the zone, the cells taken by
// element number (what the library writes for a zone of that many cells), or one value per
// element number from 1 to the last element (a zone that counts its boundary elements as cells).
enum class Values { PerCell, PerElementNumber };

struct Layout {
  const char *label;
  int cellDim;
  std::vector<std::vector<Section>> zones;
  Values values;
  // The values expected in the mesh reader's numbering, per kind.
  std::vector<double> tet, pri, tri, qua;
};

// Writes the sections of zone z in order. `partial`: the MIXED sections are written in two
// parts, through the library's partial writes.
void writeSections(Writer &w, int z, const std::vector<Section> &sections, bool partial) {
  for (const Section &sec : sections) {
    std::vector<cgsize_t> conn;
    for (const Element &e : sec.elements) {
      if (sec.mixed) conn.push_back(e.type);
      conn.insert(conn.end(), e.nodes.begin(), e.nodes.end());
    }
    const cgsize_t n = (cgsize_t)sec.elements.size();
    if (!sec.mixed) {
      w.section(z, sec.elements[0].type, sec.start, sec.start + n - 1, conn);
    } else if (!partial || n < 2) {
      w.mixed(z, sec.start, conn, (int)n);
    } else {
      int s = 0;
      ASSERT_EQ(cg_section_partial_write(w.fn, w.base, z, w.next("Mixed").c_str(), CGNS_ENUMV(MIXED), sec.start,
                                         sec.start + n - 1, 0, &s),
                0)
          << cg_get_error();
      // The first element, then the others.
      const size_t split = 1 + sec.elements[0].nodes.size();
      std::vector<cgsize_t> head(conn.begin(), conn.begin() + (long)split), tail(conn.begin() + (long)split, conn.end());
      std::vector<cgsize_t> headOffsets = {0, (cgsize_t)split}, tailOffsets = {0};
      for (size_t i = 1; i < sec.elements.size(); i++)
        tailOffsets.push_back(tailOffsets.back() + 1 + (cgsize_t)sec.elements[i].nodes.size());
      ASSERT_EQ(cg_poly_elements_partial_write(w.fn, w.base, z, s, sec.start, sec.start, head.data(), headOffsets.data()),
                0)
          << cg_get_error();
      ASSERT_EQ(cg_poly_elements_partial_write(w.fn, w.base, z, s, sec.start + 1, sec.start + n - 1, tail.data(),
                                               tailOffsets.data()),
                0)
          << cg_get_error();
    }
  }
}

// Writes one layout: per zone its sections in order, a vertex field p (100 z + v at vertex v of
// zone z) and a cell-centred field q. `partial`: the MIXED sections are written in two parts,
// through the library's partial writes.
void writeLayout(const std::string &path, const Layout &l, bool partial) {
  Writer w(path, l.cellDim, 3);
  int zi = 0;
  for (const std::vector<Section> &sections : l.zones) {
    zi++;
    std::vector<std::pair<cgsize_t, const Element *>> numbered;
    for (const Section &sec : sections)
      for (size_t i = 0; i < sec.elements.size(); i++) numbered.push_back({sec.start + (cgsize_t)i, &sec.elements[i]});
    std::sort(numbered.begin(), numbered.end(),
              [](const std::pair<cgsize_t, const Element *> &a, const std::pair<cgsize_t, const Element *> &b) {
                return a.first < b.first;
              });
    std::vector<double> q;
    for (const auto &e : numbered) {
      const bool cell = e.second->value != 0;
      if (l.values == Values::PerCell && cell) q.push_back(e.second->value);
      if (l.values == Values::PerElementNumber) {
        q.resize((size_t)e.first, -1.0);
        q[(size_t)e.first - 1] = cell ? e.second->value : -1.0;
      }
    }
    const int z = w.zone(8, (int)q.size());
    writeSections(w, z, sections, partial);
    std::vector<double> p;
    for (int v = 1; v <= 8; v++) p.push_back(100.0 * zi + v);
    field(w, z, solution(w, z, "Nodes", CGNS_ENUMV(Vertex)), "p", p);
    field(w, z, solution(w, z, "Cells", CGNS_ENUMV(CellCenter)), "q", q);
  }
}

}  // namespace

// Boundary elements in MIXED sections, beside the cells or among them, numbered before or
// after them, from 1 or from 11, in one zone or two, written whole or in parts, HDF5 and ADF:
// the vertex field reads whole and each cell takes its own value, in the numbering of the mesh
// reader (sections in file order, a MIXED section element by element).
TEST(CgnsSolutionReader, ReadsTheFieldsOfEveryLayoutOfMixedBoundarySections) {
  const Layout layouts[] = {
      {"boundary in one MIXED section after the cells",
       3,
       {{{false, 1, {kA, kC}}, {false, 3, {kB}}, {true, 4, {kTri, kQuad, kTri2}}}},
       Values::PerCell,
       {10, 30},
       {20},
       {},
       {}},
      {"boundary in two MIXED sections",
       3,
       {{{false, 1, {kA, kC}}, {false, 3, {kB}}, {true, 4, {kTri, kQuad}}, {true, 6, {kTri2}}}},
       Values::PerCell,
       {10, 30},
       {20},
       {},
       {}},
      {"faces and cells in one MIXED section",
       3,
       {{{true, 1, {kTri, kA, kQuad, kB, kTri2, kC}}}},
       Values::PerCell,
       {10, 30},
       {20},
       {},
       {}},
      {"cells in a MIXED section, boundary in plain sections",
       3,
       {{{true, 1, {kA, kB, kC}}, {false, 4, {kTri, kTri2}}, {false, 6, {kQuad}}}},
       Values::PerCell,
       {10, 30},
       {20},
       {},
       {}},
      {"boundary MIXED section first, cells numbered from 4",
       3,
       {{{true, 1, {kTri, kQuad, kTri2}}, {false, 4, {kA, kC}}, {false, 6, {kB}}}},
       Values::PerCell,
       {10, 30},
       {20},
       {},
       {}},
      {"ranges from 11, sections out of their numbers' order",
       3,
       {{{false, 13, {kB}}, {true, 14, {kTri, kQuad, kTri2}}, {false, 11, {kA, kC}}}},
       Values::PerCell,
       {10, 30},
       {20},
       {},
       {}},
      {"cells spread over three MIXED sections with faces",
       3,
       {{{true, 1, {kA, kTri}}, {true, 3, {kQuad, kB}}, {true, 5, {kC, kTri2}}}},
       Values::PerCell,
       {10, 30},
       {20},
       {},
       {}},
      {"a field over every element number, boundary first",
       3,
       {{{true, 1, {kTri, kQuad, kTri2}}, {false, 4, {kA, kC}}, {false, 6, {kB}}}},
       Values::PerElementNumber,
       {10, 30},
       {20},
       {},
       {}},
      {"two zones, the second with its boundary first",
       3,
       {{{false, 1, {kA}}, {true, 2, {kTri, kQuad}}},
        {{true, 1, {kTri2, kTri}}, {true, 3, {kC, kB}}}},
       Values::PerCell,
       {10, 30},
       {20},
       {},
       {}},
      {"a 2-D base, edges in MIXED sections",
       2,
       {{{true, 1, {kBar, kS, kBar2}}, {false, 4, {kQ}}, {true, 5, {kBar2, kU}}}},
       Values::PerCell,
       {},
       {},
       {1, 3},
       {2}},
  };
  const struct {
    const char *label;
    int type;
  } containers[] = {{"HDF5", CG_FILE_HDF5}, {"ADF", CG_FILE_ADF}};
  for (const auto &container : containers)
    for (bool partial : {false, true})
      for (const Layout &l : layouts) {
        SCOPED_TRACE(std::string(l.label) + ", " + container.label + (partial ? ", written in parts" : ""));
        const std::string path = tempPath("mixed_layout");
        ASSERT_EQ(cg_set_file_type(container.type), 0);
        writeLayout(path, l, partial);
        cg_set_file_type(CG_FILE_NONE);
        Loaded r(path);
        ASSERT_EQ(r.rc, 0) << r.m.st.msg << r.out;
        std::vector<double> p;
        for (size_t z = 1; z <= l.zones.size(); z++)
          for (int v = 1; v <= 8; v++) p.push_back(100.0 * (double)z + v);
        ASSERT_NE(r.m.obj->verSol, nullptr);
        EXPECT_STREQ(r.m.obj->verSol->name, "p");
        EXPECT_EQ(values(r.m.obj->verSol), p);
        EXPECT_EQ(values(r.m.obj->tetSol), l.tet);
        EXPECT_EQ(values(r.m.obj->priSol), l.pri);
        EXPECT_EQ(values(r.m.obj->triSol), l.tri);
        EXPECT_EQ(values(r.m.obj->quaSol), l.qua);
        std::remove(path.c_str());
      }
}

// A cell-centred field that matches neither layout (here one value short of the zone's three
// cells) is refused with the count the zone asks for.
TEST(CgnsSolutionReader, RefusesACellFieldOfNeitherLayout) {
  const std::string path = tempPath("mixed_short");
  {
    Writer w(path);
    const int z = w.zone(8, 2);
    w.mixed(z, 1, {CGNS_ENUMV(TRI_3), 1, 2, 3, CGNS_ENUMV(TETRA_4), 1, 2, 3, 4}, 2);
    w.section(z, CGNS_ENUMV(TETRA_4), 3, 4, {2, 3, 4, 8, 1, 2, 3, 5});
    field(w, z, solution(w, z, "Cells", CGNS_ENUMV(CellCenter)), "q", {1, 2});
  }
  Loaded r(path);
  EXPECT_EQ(r.rc, 2);
  EXPECT_EQ(std::string(r.m.st.msg), "  field q of flow solution Cells in zone 1 holds 2 values for 3 cells\n"
                                     "in CGNS solution file " + path + "\n");
  EXPECT_EQ(r.m.obj->tetSol, nullptr);
  std::remove(path.c_str());
}

// A flow solution given on a list of points or cells (cg_sol_ptset_write) holds values for
// those alone, in the list's order: it is refused with a message that says so, not taken for a
// damaged file; so is one on a range of part of the zone. A list or range of every vertex in
// order is every vertex, read as such.
TEST(CgnsSolutionReader, RefusesFieldsOnPointListsAndPartRanges) {
  struct Case {
    const char *name;
    CGNS_ENUMT(GridLocation_t) location;
    CGNS_ENUMT(PointSetType_t) set;
    std::vector<cgsize_t> points;
    std::vector<double> values;
    const char *message;  // null: read
  } cases[] = {
      {"cells on a point list", CGNS_ENUMV(CellCenter), CGNS_ENUMV(PointList), {1, 3, 6}, {1, 2, 3},
       "  flow solution Part in zone 1 gives its fields on a point list (3 points) that is not every cell of "
       "the zone in order: element 2, a cell, is not in the list"},
      {"vertices on a point list", CGNS_ENUMV(Vertex), CGNS_ENUMV(PointList), {8, 1}, {5, 6},
       "  flow solution Part in zone 1 gives its fields on a point list (2 points): fields on point lists are "
       "not read"},
      {"every vertex listed out of order", CGNS_ENUMV(Vertex), CGNS_ENUMV(PointList), {2, 1, 3, 4, 5, 6, 7, 8},
       {1, 2, 3, 4, 5, 6, 7, 8},
       "  flow solution Part in zone 1 gives its fields on a point list (8 points): fields on point lists are "
       "not read"},
      {"the first vertices listed", CGNS_ENUMV(Vertex), CGNS_ENUMV(PointList), {1, 2, 3}, {1, 2, 3},
       "  flow solution Part in zone 1 gives its fields on a point list (3 points): fields on point lists are "
       "not read"},
      {"every vertex listed in order", CGNS_ENUMV(Vertex), CGNS_ENUMV(PointList), {1, 2, 3, 4, 5, 6, 7, 8},
       {8, 7, 6, 5, 4, 3, 2, 1}, nullptr},
      {"vertices on part of the range", CGNS_ENUMV(Vertex), CGNS_ENUMV(PointRange), {2, 4}, {1, 2, 3},
       "  flow solution Part in zone 1 gives its fields on a point range (3 points): fields on part of a zone "
       "are not read"},
      {"the first vertices as a range", CGNS_ENUMV(Vertex), CGNS_ENUMV(PointRange), {1, 3}, {1, 2, 3},
       "  flow solution Part in zone 1 gives its fields on a point range (3 points): fields on part of a zone "
       "are not read"},
      {"cells on part of the range", CGNS_ENUMV(CellCenter), CGNS_ENUMV(PointRange), {2, 3}, {1, 2},
       "  flow solution Part in zone 1 gives its fields on a point range (2 points) that is not every cell of "
       "the zone in order: element 1, a cell, is not in the range"},
      {"every vertex as a range", CGNS_ENUMV(Vertex), CGNS_ENUMV(PointRange), {1, 8}, {1, 2, 3, 4, 5, 6, 7, 8},
       nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tempPath("sol_ptset");
    {
      Writer w(path);
      const int z = w.zone(8, 6);
      w.section(z, CGNS_ENUMV(TETRA_4), 1, 6,
                {1, 2, 3, 7, 1, 3, 4, 7, 1, 4, 8, 7, 1, 8, 5, 7, 1, 5, 6, 7, 1, 6, 2, 7});
      int s = 0;
      ASSERT_EQ(cg_sol_ptset_write(w.fn, w.base, z, "Part", c.location, c.set, (cgsize_t)c.points.size(),
                                   c.points.data(), &s),
                0)
          << cg_get_error();
      field(w, z, s, "p", c.values);
    }
    Loaded l(path);
    if (c.message) {
      EXPECT_EQ(l.rc, 2);
      EXPECT_EQ(std::string(l.m.st.msg), std::string(c.message) + "\nin CGNS solution file " + path + "\n");
      EXPECT_EQ(l.m.obj->verSol, nullptr);
      EXPECT_EQ(l.m.obj->tetSol, nullptr);
    } else {
      EXPECT_EQ(l.rc, 0) << l.m.st.msg;
      EXPECT_EQ(values(l.m.obj->verSol), c.values);
    }
    std::remove(path.c_str());
  }
}

// A point list whose count the file gives, with the length of its field, far beyond what it
// holds (their dimensions rewritten, no value behind them: the largest count the library
// takes, 2^31 - 1, and one past the zone's vertices or elements) is refused with the line of
// the point lists, without an attempt to hold that many points; at the vertices and at the
// cells.
TEST(CgnsSolutionReader, RefusesAPointListOfALyingCount) {
  struct Case {
    CGNS_ENUMT(GridLocation_t) location;
    cgsize_t listed, count;
  } cases[] = {{CGNS_ENUMV(Vertex), 8, 9},
               {CGNS_ENUMV(Vertex), 8, 2147483647},
               {CGNS_ENUMV(CellCenter), 6, 7},
               {CGNS_ENUMV(CellCenter), 6, 2147483647}};
  for (const Case &c : cases) {
    const cgsize_t count = c.count;
    SCOPED_TRACE(count);
    const std::string path = tempPath("sol_ptset_lying");
    {
      Writer w(path);
      const int z = w.zone(8, 6);
      w.section(z, CGNS_ENUMV(TETRA_4), 1, 6,
                {1, 2, 3, 7, 1, 3, 4, 7, 1, 4, 8, 7, 1, 8, 5, 7, 1, 5, 6, 7, 1, 6, 2, 7});
      std::vector<cgsize_t> points;
      std::vector<double> values;
      for (cgsize_t i = 1; i <= c.listed; i++) points.push_back(i), values.push_back((double)i);
      int s = 0;
      ASSERT_EQ(cg_sol_ptset_write(w.fn, w.base, z, "Part", c.location, CGNS_ENUMV(PointList), c.listed,
                                   points.data(), &s),
                0)
          << cg_get_error();
      field(w, z, s, "p", values);
    }
    int cgio = -1;
    ASSERT_EQ(cgio_open_file(path.c_str(), CGIO_MODE_MODIFY, CGIO_FILE_NONE, &cgio), 0);
    double root = 0;
    ASSERT_EQ(cgio_get_root_id(cgio, &root), 0);
    for (const char *node : {"/Base/Zone01/Part/PointList", "/Base/Zone01/Part/p"}) {
      double id = 0;
      ASSERT_EQ(cgio_get_node_id(cgio, root, node, &id), 0) << node;
      char type[CGIO_MAX_DATATYPE_LENGTH + 1] = "";
      ASSERT_EQ(cgio_get_data_type(cgio, id, type), 0);
      int ndims = 0;
      cgsize_t dims[CGIO_MAX_DIMENSIONS] = {};
      ASSERT_EQ(cgio_get_dimensions(cgio, id, &ndims, dims), 0);
      dims[ndims - 1] = count;
      ASSERT_EQ(cgio_set_dimensions(cgio, id, type, ndims, dims), 0);
    }
    cgio_close_file(cgio);
    Loaded l(path);
    EXPECT_EQ(l.rc, 2);
    EXPECT_EQ(std::string(l.m.st.msg), "  flow solution Part in zone 1 gives its fields on a point list (" +
                                           std::to_string(count) +
                                           " points): fields on point lists are not read\nin CGNS solution file " +
                                           path + "\n");
    EXPECT_EQ(l.m.obj->verSol, nullptr);
    EXPECT_EQ(l.m.obj->tetSol, nullptr);
    std::remove(path.c_str());
  }
}

namespace {

// The line of a set at the cells that is refused, naming the element at fault.
std::string notEveryCell(const char *set, int points, const std::string &why) {
  return "  flow solution Part in zone 1 gives its fields on a point " + std::string(set) + " (" +
         std::to_string(points) + " points) that is not every cell of the zone in order: " + why;
}

}  // namespace

// A set at the cells names element numbers, which a zone's faces share with its cells: faces
// 1-2 and tetrahedra 3-4 make [3, 4] every cell in order, and [1, 2] the faces. A set of every
// cell in order is read one value per cell wherever the cells' numbers start, in one section or
// several, in a MIXED section among faces; a set of element 1, 2, ... on past the last cell
// gives each element its value, as a field of every element number does; a set that names a
// face, leaves out a cell or names the cells out of order is refused naming that element.
// Sets at the vertices are not judged by the cells. HDF5 and ADF alike.
TEST(CgnsSolutionReader, JudgesACellPointSetByTheZonesCellNumbers) {
  // Tetrahedra A (10) and C (30) and prism B (20); faces Tri, Quad and Tri2; in a 2-D base the
  // triangles S (1) and U (3) between edges.
  const std::vector<Section> facesFirst = {{false, 1, {kTri, kTri2}}, {false, 3, {kA, kC}}},
                             cellsFirst = {{false, 1, {kA, kC}}, {false, 3, {kTri, kTri2}}},
                             // The prism's section stands before the tetrahedra's in the file.
      severalSections = {{false, 1, {kTri, kQuad}}, {false, 5, {kB}}, {false, 3, {kA, kC}}},
                             mixed = {{true, 1, {kTri, kA, kQuad, kB, kTri2, kC}}},
                             planar = {{false, 1, {kBar, kBar2}}, {false, 3, {kS, kU}}};
  const auto Cell = CGNS_ENUMV(CellCenter);
  const auto Range = CGNS_ENUMV(PointRange), List = CGNS_ENUMV(PointList);
  struct Case {
    const char *label;
    const std::vector<Section> *zone;
    CGNS_ENUMT(GridLocation_t) location;
    CGNS_ENUMT(PointSetType_t) set;
    std::vector<cgsize_t> points;
    std::vector<double> values;
    std::string refusal = {};  // empty: read, giving the values below
    std::vector<double> tet = {}, pri = {}, tri = {}, ver = {};
  };
  const std::vector<Case> cases = {
      {"faces first: every cell as a range", &facesFirst, Cell, Range, {3, 4}, {10, 30}, "", {10, 30}},
      {"faces first: every cell as a list", &facesFirst, Cell, List, {3, 4}, {10, 30}, "", {10, 30}},
      {"faces first: the faces as a range", &facesFirst, Cell, Range, {1, 2}, {10, 30},
       notEveryCell("range", 2, "element 1 is a face, not a cell")},
      {"faces first: the faces as a list", &facesFirst, Cell, List, {1, 2}, {10, 30},
       notEveryCell("list", 2, "element 1 is a face, not a cell")},
      {"faces first: every element from 1 as a range", &facesFirst, Cell, Range, {1, 4}, {-1, -2, 10, 30}, "",
       {10, 30}},
      {"faces first: every element from 1 as a list", &facesFirst, Cell, List, {1, 2, 3, 4}, {-1, -2, 10, 30}, "",
       {10, 30}},
      {"faces first: a face and every cell", &facesFirst, Cell, Range, {2, 4}, {-2, 10, 30},
       notEveryCell("range", 3, "element 2 is a face, not a cell")},
      {"faces first: the first cell alone", &facesFirst, Cell, Range, {3, 3}, {10},
       notEveryCell("range", 1, "element 4, a cell, is not in the range")},
      {"faces first: the first cell listed alone", &facesFirst, Cell, List, {3}, {10},
       notEveryCell("list", 1, "element 4, a cell, is not in the list")},
      {"faces first: the cells out of order", &facesFirst, Cell, List, {4, 3}, {30, 10},
       notEveryCell("list", 2, "element 4 is named before element 3")},
      {"faces first: a cell twice", &facesFirst, Cell, List, {3, 3}, {10, 10},
       notEveryCell("list", 2, "element 3 is named twice")},
      {"faces first: every cell and one element past the zone's", &facesFirst, Cell, Range, {3, 5}, {10, 30, 50},
       notEveryCell("range", 3, "element 5 is no element of the zone")},
      {"cells first: every cell as a range", &cellsFirst, Cell, Range, {1, 2}, {10, 30}, "", {10, 30}},
      {"cells first: every cell as a list", &cellsFirst, Cell, List, {1, 2}, {10, 30}, "", {10, 30}},
      {"cells first: the faces as a range", &cellsFirst, Cell, Range, {3, 4}, {10, 30},
       notEveryCell("range", 2, "element 3 is a face, not a cell")},
      {"cells first: every element as a range", &cellsFirst, Cell, Range, {1, 4}, {10, 30, -3, -4}, "", {10, 30}},
      {"cells first: the second cell alone", &cellsFirst, Cell, Range, {2, 2}, {30},
       notEveryCell("range", 1, "element 1, a cell, is not in the range")},
      {"several sections: every cell as a range", &severalSections, Cell, Range, {3, 5}, {10, 30, 20}, "", {10, 30},
       {20}},
      {"several sections: every cell as a list", &severalSections, Cell, List, {3, 4, 5}, {10, 30, 20}, "",
       {10, 30}, {20}},
      {"several sections: every element from 1", &severalSections, Cell, Range, {1, 5}, {-1, -2, 10, 30, 20}, "",
       {10, 30}, {20}},
      {"several sections: the prism before a tetrahedron", &severalSections, Cell, List, {3, 5, 4}, {10, 20, 30},
       notEveryCell("list", 3, "element 5 is named before element 4")},
      {"several sections: the tetrahedra alone", &severalSections, Cell, Range, {3, 4}, {10, 30},
       notEveryCell("range", 2, "element 5, a cell, is not in the range")},
      {"MIXED among faces: every cell as a list", &mixed, Cell, List, {2, 4, 6}, {10, 20, 30}, "", {10, 30}, {20}},
      {"MIXED among faces: every element as a range", &mixed, Cell, Range, {1, 6}, {-1, 10, -3, 20, -5, 30}, "",
       {10, 30}, {20}},
      {"MIXED among faces: the cells' range holds faces", &mixed, Cell, Range, {2, 6}, {10, -3, 20, -5, 30},
       notEveryCell("range", 5, "element 3 is a face, not a cell")},
      {"MIXED among faces: the cells out of order", &mixed, Cell, List, {2, 6, 4}, {10, 30, 20},
       notEveryCell("list", 3, "element 6 is named before element 4")},
      {"2-D base, edges first: every cell", &planar, Cell, Range, {3, 4}, {1, 3}, "", {}, {}, {1, 3}},
      {"2-D base, edges first: the edges", &planar, Cell, Range, {1, 2}, {1, 3},
       notEveryCell("range", 2, "element 1 is an edge, not a cell")},
      {"faces first: every vertex as a range", &facesFirst, CGNS_ENUMV(Vertex), Range, {1, 8},
       {1, 2, 3, 4, 5, 6, 7, 8}, "", {}, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"faces first: the cells' numbers as a vertex range", &facesFirst, CGNS_ENUMV(Vertex), Range, {3, 4}, {1, 2},
       "  flow solution Part in zone 1 gives its fields on a point range (2 points): fields on part of a zone are "
       "not read"},
      {"faces first: the first vertices listed", &facesFirst, CGNS_ENUMV(Vertex), List, {1, 2, 3}, {1, 2, 3},
       "  flow solution Part in zone 1 gives its fields on a point list (3 points): fields on point lists are not "
       "read"},
  };
  const struct {
    const char *label;
    int type;
  } containers[] = {{"HDF5", CG_FILE_HDF5}, {"ADF", CG_FILE_ADF}};
  for (const auto &container : containers)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.label) + ", " + container.label);
      const std::string path = tempPath("cell_set");
      ASSERT_EQ(cg_set_file_type(container.type), 0);
      {
        Writer w(path, c.zone == &planar ? 2 : 3, 3);
        int cells = 0;
        for (const Section &sec : *c.zone)
          for (const Element &e : sec.elements) cells += e.value != 0;
        const int z = w.zone(8, cells);
        writeSections(w, z, *c.zone, false);
        int s = 0;
        ASSERT_EQ(cg_sol_ptset_write(w.fn, w.base, z, "Part", c.location, c.set, (cgsize_t)c.points.size(),
                                     c.points.data(), &s),
                  0)
            << cg_get_error();
        field(w, z, s, "q", c.values);
      }
      cg_set_file_type(CG_FILE_NONE);
      Loaded l(path);
      if (!c.refusal.empty()) {
        EXPECT_EQ(l.rc, 2);
        EXPECT_EQ(std::string(l.m.st.msg), c.refusal + "\nin CGNS solution file " + path + "\n");
        EXPECT_EQ(l.m.obj->tetSol, nullptr);
        EXPECT_EQ(l.m.obj->verSol, nullptr);
      } else {
        EXPECT_EQ(l.rc, 0) << l.m.st.msg;
        EXPECT_EQ(values(l.m.obj->tetSol), c.tet);
        EXPECT_EQ(values(l.m.obj->priSol), c.pri);
        EXPECT_EQ(values(l.m.obj->triSol), c.tri);
        EXPECT_EQ(values(l.m.obj->verSol), c.ver);
      }
      std::remove(path.c_str());
    }
}
