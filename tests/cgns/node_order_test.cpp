// Node orders of the CGNS element types, checked node by node by place. One element of each
// type is written by the CGNS library with its nodes at a smooth non-linear map of their
// places on the CGNS reference element, as the standard gives them (cgns/orders.tsv, read
// here as text, and the standard's rule for the types the table does not list); after
// reading, every stored node must stand at the map of the place the program's numbering rule
// gives its position. The expected places come from the numbering rows and the reference
// corners typed below, not from the reader's permutations.
#include "cgns_fixture.h"
#include "meshlib/meshlib.h"

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace cgnstest;

namespace {

using Place = std::array<double, 3>;

// Corners of the CGNS reference elements, N1 first.
const std::map<std::string, std::vector<Place>> kCorners = {
    {"BAR", {{0, 0, 0}, {1, 0, 0}}},
    {"TRI", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
    {"QUAD", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
    {"TETRA", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"PYRA", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}}},
    {"PENTA", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}},
    {"HEXA", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
};
// The standard's edges (corner numbers from 1) of the shapes whose quadratic type the table
// does not list: TRI_6, QUAD_9 and TETRA_10 (and BAR_3) are the corners, then these edges'
// midpoints, QUAD_9's centre last.
const std::map<std::string, std::vector<std::array<int, 2>>> kEdges = {
    {"BAR", {{1, 2}}},
    {"TRI", {{1, 2}, {2, 3}, {3, 1}}},
    {"QUAD", {{1, 2}, {2, 3}, {3, 4}, {4, 1}}},
    {"TETRA", {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}}},
};

std::string shapeOf(const std::string &type) { return type.substr(0, type.find('_')); }

Place lerp(const Place &a, const Place &b, double t) {
  return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}
Place weighted(const std::vector<Place> &c, const std::vector<double> &w) {
  Place p{0, 0, 0};
  for (size_t v = 0; v < c.size(); v++)
    for (int k = 0; k < 3; k++) p[k] += w[v] * c[v][k];
  return p;
}
Place bilinear(const Place &a, const Place &b, const Place &c, const Place &d, double s, double t) {
  return weighted({a, b, c, d}, {(1 - s) * (1 - t), s * (1 - t), s * t, (1 - s) * t});
}

// Smooth, one-to-one on the reference elements, and far from affine: a node in the wrong
// place cannot land where another one should.
Place warp(const Place &p) {
  const double x = p[0], y = p[1], z = p[2];
  return {x + 0.2 * y * y + 0.1 * z * x, y + 0.15 * x * x * z + 0.1 * z + 0.05 * x * x,
          z + 0.1 * x * y + 0.05 * x * x + 0.1 * y * y};
}
double fieldAt(const Place &q) { return 1 + q[0] - 2 * q[1] + 3 * q[2] * q[2]; }

// The place on the CGNS reference element of lattice row r of degree d of the program's
// numbering, from the corners: mesh vertex v is CGNS corner N(v+1).
Place meshPlace(int kind, const int *r, int d, const std::vector<Place> &N) {
  const double D = d;
  switch (kind) {
    case ZUB_LAT_EDG: return lerp(N[0], N[1], r[0] / D);
    case ZUB_LAT_TRI: return weighted(N, {r[0] / D, r[1] / D, r[2] / D});
    case ZUB_LAT_QUA: return bilinear(N[0], N[1], N[2], N[3], r[0] / D, r[1] / D);
    case ZUB_LAT_TET: return weighted(N, {r[0] / D, r[1] / D, r[2] / D, r[3] / D});
    case ZUB_LAT_PYR: {
      // Layer r[2] is the base square shrunk towards the apex, of side d - r[2] steps.
      const int k = r[2];
      if (k == d) return N[4];
      Place q[4];
      for (int v = 0; v < 4; v++) q[v] = lerp(N[v], N[4], k / D);
      return bilinear(q[0], q[1], q[2], q[3], r[0] / double(d - k), r[1] / double(d - k));
    }
    case ZUB_LAT_PRI: {
      const double t = r[3] / D;
      std::vector<Place> layer;
      for (int v = 0; v < 3; v++) layer.push_back(lerp(N[v], N[v + 3], t));
      return weighted(layer, {r[0] / D, r[1] / D, r[2] / D});
    }
    default: {
      const Place lo = bilinear(N[0], N[1], N[2], N[3], r[0] / D, r[1] / D);
      const Place hi = bilinear(N[4], N[5], N[6], N[7], r[0] / D, r[1] / D);
      return lerp(lo, hi, r[2] / D);
    }
  }
}

double fraction(const std::string &s) {
  const size_t slash = s.find('/');
  if (slash == std::string::npos) return std::stod(s);
  return std::stod(s.substr(0, slash)) / std::stod(s.substr(slash + 1));
}

// The table's places (x, y, z columns: the lattice reading of the disputed nodes), by type,
// in CGNS order.
const std::map<std::string, std::vector<Place>> &tablePlaces() {
  static const std::map<std::string, std::vector<Place>> table = [] {
    std::map<std::string, std::vector<Place>> t;
    std::ifstream in(std::string(ZUB_SOURCE_DIR) + "/cgns/orders.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::vector<std::string> col;
      std::stringstream ss(line);
      for (std::string c; std::getline(ss, c, '\t');) col.push_back(c);
      if (col.size() < 5) continue;
      t[col[0]].push_back({fraction(col[2]), fraction(col[3]), fraction(col[4])});
    }
    return t;
  }();
  return table;
}

// CGNS places of a type: the table's, or by the standard's rule for the unlisted ones.
std::vector<Place> cgnsPlaces(const StoredType &c) {
  auto listed = tablePlaces().find(c.name);
  if (listed != tablePlaces().end()) return listed->second;
  const std::vector<Place> &N = kCorners.at(shapeOf(c.name));
  std::vector<Place> out = N;
  if (c.deg == 2) {
    for (const auto &e : kEdges.at(shapeOf(c.name))) out.push_back(lerp(N[e[0] - 1], N[e[1] - 1], 0.5));
    if (shapeOf(c.name) == "QUAD") out.push_back({0.5, 0.5, 0});
  }
  return out;
}

bool near(const double *got, const Place &want) {
  for (int k = 0; k < 3; k++)
    if (std::fabs(got[k] - want[k]) > 1e-12) return false;
  return true;
}

}  // namespace

TEST(CgnsNodeOrder, TheTableHoldsTheSeventeenListedTypes) {
  EXPECT_EQ(tablePlaces().size(), 17u);
  for (const StoredType &c : storedTypes()) EXPECT_EQ((int)cgnsPlaces(c).size(), c.npe()) << c.name;
}

// Vertex v of the file holds CGNS node npe - v, so the file's vertex order is not the node
// order; the element comes once in a plain section and once in a MIXED one. A vertex field
// of a smooth function must follow the nodes it was written with.
TEST(CgnsNodeOrder, EveryTypeStoresEachNodeWhereTheNumberingPutsIt) {
  for (const StoredType &c : storedTypes()) {
    SCOPED_TRACE(c.name);
    const std::vector<Place> places = cgnsPlaces(c);
    const int npe = (int)places.size();
    const std::string shape = shapeOf(c.name);
    const bool volume = shape != "BAR" && shape != "TRI" && shape != "QUAD";
    std::string path = tempPath(std::string("order_") + c.name);
    {
      Writer w(path, volume ? 3 : 2, 3);
      std::vector<double> xyz, f;
      for (int v = 1; v <= npe; v++) {
        const Place q = warp(places[npe - v]);
        xyz.insert(xyz.end(), q.begin(), q.end());
        f.push_back(fieldAt(q));
      }
      int z = w.zoneAt(xyz, shape == "BAR" ? 0 : 2);
      std::vector<cgsize_t> conn, mixed = {(cgsize_t)c.type};
      for (int q = 0; q < npe; q++) conn.push_back(npe - q);
      mixed.insert(mixed.end(), conn.begin(), conn.end());
      w.section(z, c.type, 1, 1, conn);
      w.mixed(z, 2, mixed, 1);
      int s = 0, fld = 0;
      ASSERT_EQ(cg_sol_write(w.fn, w.base, z, "Sol", CGNS_ENUMV(Vertex), &s), 0);
      ASSERT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealDouble), "f", f.data(), &fld), 0);
    }
    Mesh m;
    testing::internal::CaptureStdout();
    const int rc = m.open(path);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << m.st.msg;
    EXPECT_EQ(out.find("has not been checked"), std::string::npos) << out;
    testing::internal::CaptureStdout();
    const int solRc = zub_OpenSolutionCGNS(m.obj, path.c_str(), &m.st);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(solRc, 0) << m.st.msg;
    ASSERT_NE(m.obj->verSol, nullptr);
    ASSERT_EQ(m.count(c.entTyp), 2);
    const int *rows = zub_Typ2Ordering(c.entTyp, &m.st);
    ASSERT_NE(rows, nullptr);
    const int width = zub_LatticeWidth(c.kind);
    for (int e = 1; e <= 2; e++) {
      const std::vector<int> nodes = m.nodes(c.entTyp, e);
      ASSERT_EQ((int)nodes.size(), npe);
      std::string misplaced, fieldMisplaced;
      for (int p = 0; p < npe; p++) {
        const Place want = warp(meshPlace(c.kind, rows + p * width, c.deg, kCorners.at(shape)));
        const int v = nodes[p];
        if (!near(m.obj->verCrd + 3 * v, want)) misplaced += " " + std::to_string(p);
        if (std::fabs(m.obj->verSol->sol[v] - fieldAt(want)) > 1e-12)
          fieldMisplaced += " " + std::to_string(p);
      }
      EXPECT_EQ(misplaced, "") << "element " << e << ": stored nodes out of place";
      EXPECT_EQ(fieldMisplaced, "") << "element " << e << ": field values out of place";
    }
    std::remove(path.c_str());
  }
}

// The writer's direction: each degree-1 element of the mesh object, its vertices at the
// places of its numbering, comes out with every CGNS node at the standard's place for it,
// and reads back as the element it was.
TEST(CgnsNodeOrder, WrittenElementsHaveEachNodeAtTheStandardsPlace) {
  struct Linear { const char *name; int entTyp, kind; CGNS_ENUMT(ElementType_t) type; };
  const Linear kLinear[6] = {{"TRI_3", 5, ZUB_LAT_TRI, CGNS_ENUMV(TRI_3)},
                             {"QUAD_4", 7, ZUB_LAT_QUA, CGNS_ENUMV(QUAD_4)},
                             {"TETRA_4", 8, ZUB_LAT_TET, CGNS_ENUMV(TETRA_4)},
                             {"PYRA_5", 9, ZUB_LAT_PYR, CGNS_ENUMV(PYRA_5)},
                             {"PENTA_6", 10, ZUB_LAT_PRI, CGNS_ENUMV(PENTA_6)},
                             {"HEXA_8", 11, ZUB_LAT_HEX, CGNS_ENUMV(HEXA_8)}};
  // Element i of the table gets vertices of its own, shifted by 2i along x.
  std::vector<double> ver = {0, 0, 0};
  std::vector<int> idx[6];
  ZubInt_Status st{};
  for (int i = 0; i < 6; i++) {
    const Linear &l = kLinear[i];
    const int *rows = zub_Typ2Ordering(l.entTyp, &st);
    ASSERT_NE(rows, nullptr);
    const int npe = zub_LatticeSize(l.kind, 1), width = zub_LatticeWidth(l.kind);
    idx[i].assign(npe, 0);  // slot 0 of the node array stays empty
    for (int p = 0; p < npe; p++) {
      Place q = warp(meshPlace(l.kind, rows + p * width, 1, kCorners.at(shapeOf(l.name))));
      q[0] += 2 * i;
      idx[i].push_back((int)ver.size() / 3);
      ver.insert(ver.end(), q.begin(), q.end());
    }
  }
  const int ref[2] = {0, 1};
  const std::string path = tempPath("order_written");
  ASSERT_EQ(zub_WriteCGNSFileFromMeshArrays(path.c_str(), (int)ver.size() / 3 - 1, 1, 1, 1, 1, 1, 1,
                                            ver.data(), idx[1].data(), ref, idx[0].data(), ref,
                                            idx[2].data(), idx[3].data(), idx[4].data(),
                                            idx[5].data(), &st),
            0)
      << st.msg;
  std::vector<long> zoneSize;
  const std::vector<SectionInfo> secs = sectionsOf(path, &zoneSize);
  const std::vector<double> crd = coordinatesOf(path);
  ASSERT_EQ(secs.size(), 6u);
  for (const SectionInfo &s : secs) {
    int i = 0;
    while (i < 6 && kLinear[i].type != s.type) i++;
    ASSERT_LT(i, 6) << s.name;
    SCOPED_TRACE(kLinear[i].name);
    const std::vector<Place> &N = kCorners.at(shapeOf(kLinear[i].name));
    ASSERT_EQ(s.conn.size(), N.size());
    for (size_t q = 0; q < N.size(); q++) {
      Place want = warp(N[q]);
      want[0] += 2 * i;
      EXPECT_TRUE(near(crd.data() + 3 * (s.conn[q] - 1), want)) << "CGNS node " << q + 1;
    }
  }
  Mesh m;
  ASSERT_EQ(m.open(path), 0) << m.st.msg;
  for (int i = 0; i < 6; i++) {
    const std::vector<int> stored(idx[i].begin() + (long)idx[i].size() / 2, idx[i].end());
    EXPECT_EQ(m.nodes(kLinear[i].entTyp, 1), stored) << kLinear[i].name;
  }
  std::remove(path.c_str());
}

TEST(CgnsNodeOrder, CommittedOrdersAreTheGeneratorsOutput) {
  const std::string cmd =
      std::string("python3 -B \"") + ZUB_SOURCE_DIR + "/tools/gen_cgns_orders.py\" --check";
  const int status = std::system(cmd.c_str());
  ASSERT_NE(status, -1) << "could not run " << cmd;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << cmd << " reports a stale cgns/node_orders.inc; run python3 tools/gen_cgns_orders.py";
}
