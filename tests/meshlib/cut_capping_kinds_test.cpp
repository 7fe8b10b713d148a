// Conformal sections of meshes of several element kinds, built kind by kind as the batch modes
// build them (every kind's elements selected first, one share, one piece per kind), and of
// meshes and planes at the ends of their scales. The pieces are read by the coordinates of
// their points (tests/common/section_count.h): a face given twice, a crack or an edge traced
// twice shows there whatever numbers the builder chose.
#include <functional>

#include "tests/common/hybrid_meshes.h"
#include "tests/common/section_count.h"
#include "tests/meshlib/capping_fixture.h"

namespace {

// The section of every degree-1 volume kind of m by level, as the triangles' and the boundary
// edges' corners of all pieces; rc is the first failing status, log the console.
struct Section {
  std::vector<Pt> tri, edg;
  int rc = 0;
  std::string log;
};

Section sectionOfKinds(CapMesh &m, const ZubConformalLevel &level) {
  Section s;
  s.log = capCaptured([&] {
    std::vector<int> typs, counts;
    std::vector<int *> lists;
    for (int typ = 8; typ <= 11 && s.rc == 0; typ++) {
      int count = 0;
      zub_GetNumberOfEntities(m.obj, typ, &count, &m.status);
      if (count <= 0) continue;
      int n = 0, *lst = nullptr;
      ZubConformalLevel l = level;
      s.rc = level.radial ? zub_GetVolumeMeshRadialCappingEntitiesByTyp(m.obj, l.A, l.C, typ, &n, &lst, l.R, &m.status)
                          : zub_GetVolumeMeshCappingEntitiesByTyp(m.obj, level.plane, typ, &n, &lst, &m.status);
      typs.push_back(typ), counts.push_back(n), lists.push_back(lst);
    }
    ZubConformalShare *share = nullptr;
    if (s.rc == 0)
      s.rc = zub_NewConformalShare(m.obj, &level, (int)typs.size(), typs.data(), counts.data(),
                                   (const int *const *)lists.data(), &share, &m.status);
    for (size_t k = 0; k < typs.size() && s.rc == 0; k++) {
      if (counts[k] == 0) continue;
      zub_object *out = nullptr;
      zub_NewInterface(&out);
      int *triPar = nullptr, *quaPar = nullptr;
      s.rc = zub_GetSurfMeshConformalByLevel(m.obj, &level, share, typs[k], counts[k], lists[k], out, &triPar,
                                             &quaPar, &m.status);
      for (int t = 1; t <= out->nbrTri; t++)
        for (int c = 0; c < 3; c++) s.tri.push_back(at(out->verCrd, out->triIdx[3 * t + c]));
      for (int e = 1; e <= out->nbrEdg; e++)
        for (int c = 0; c < 2; c++) s.edg.push_back(at(out->verCrd, out->edgIdx[2 * e + c]));
      zub_FreeInterface(&out);
      free(triPar);
      free(quaPar);
    }
    zub_FreeConformalShare(share);
    for (int *l : lists) free(l);
  });
  return s;
}

void fill(CapMesh &m, const HybridMesh &h) {
  m.vertices(h.pts);
  for (const auto &kind : h.elements) {
    std::vector<std::vector<int>> rows;
    for (const auto &row : kind.second) {
      rows.push_back(row);
      for (int &v : rows.back()) v++;
    }
    if (!rows.empty()) m.elements(kind.first, rows, std::vector<int>(rows.size(), kind.first <= 7 ? 9 : 1));
  }
}

ZubConformalLevel planeLevel(double a, double b, double c, double d) {
  ZubConformalLevel l{};
  l.plane[0] = a, l.plane[1] = b, l.plane[2] = c, l.plane[3] = d;
  return l;
}

}  // namespace

TEST(ConformalCappingOfKinds, AFaceBetweenTwoKindsOnThePlaneIsGivenOnce) {
  // Each mesh cut along the plane z = 0 between its kinds, written either way round and moved
  // by up to 1e-11 (a tenth of the on-level tolerance of these meshes): the cap is the square
  // (or triangle) the kinds share, each of its triangles once, its outline traced by boundary
  // edges once each and no crack inside. Hand values: the tetrahedron under the prism gives the
  // prism's triangle of area 1/2 and its three sides; the grid of 4 x 4 squares 32 triangles of
  // area 1 in all and 16 sides; the hexahedron over the pyramid the two triangles of its
  // square; the four kinds 32 triangles; prisms over half the grid the same 32 triangles, the
  // boundary also traced where the prisms' wall x = 1/2 stands on the plane (4 edges inside).
  struct Case {
    const char *what;
    HybridMesh mesh;
    int triangles, open, inside;
    double area;
  };
  const Case cases[] = {{"tetrahedron under a prism", hybrid::tetUnderPrism(), 1, 3, 0, 0.5},
                        {"tetrahedra under prisms", hybrid::tetsUnderPrisms(4), 32, 16, 0, 1},
                        {"hexahedron over a pyramid", hybrid::hexOverPyramid(), 2, 4, 0, 1},
                        {"four kinds", hybrid::fourKinds(4), 32, 16, 0, 1},
                        {"prisms over half the tetrahedra", hybrid::prismsOverHalf(4), 32, 16, 4, 1}};
  for (const Case &c : cases)
    for (double sign : {1.0, -1.0})
      for (double shift : {0.0, 1e-13, -1e-13, 1e-11, -1e-11}) {
        char what[128];
        snprintf(what, sizeof what, "%s, %s, moved by %g", c.what, sign > 0 ? "as written" : "negated", shift);
        SCOPED_TRACE(what);
        CapMesh m;
        fill(m, c.mesh);
        const Section s = sectionOfKinds(m, planeLevel(0, 0, sign, -sign * shift));
        ASSERT_EQ(s.rc, 0) << m.status.msg;
        // (A boundary face of one kind whose other cut side belongs to another kind is named by
        // the "only one edge" warning, as it always was.)
        EXPECT_EQ(s.log.find("more than 2"), std::string::npos) << s.log;
        const SectionCount k = countSection(s.tri, s.edg);
        EXPECT_EQ(k.triangles, c.triangles);
        EXPECT_EQ(k.repeated, 0);
        EXPECT_EQ(k.openSides, c.open);
        EXPECT_EQ(k.untraced, 0);
        EXPECT_EQ(k.tracedTwice, 0);
        EXPECT_EQ(k.tracedInside, c.inside);
        EXPECT_EQ(k.tracedAlone, 0);
        EXPECT_NEAR(k.area, c.area, 1e-12);
        for (const Pt &p : s.tri) EXPECT_EQ(p[2], 0);
      }
}

TEST(ConformalCappingOfKinds, AWallBetweenTwoKindsOnTheCylinderIsGivenOnce) {
  // The pipe's inner hexagon, its vertices a rounding off radius 1 in and out by turns, between
  // tetrahedra inside and prisms outside, and the same tetrahedra alone (the hexagon their
  // wall): the cylinder of radius 1, or a hair off it either way, gives the six sides of the
  // hexagon over the height 1 once, 12 triangles of area 6 in all, its two rims open (the radial
  // surface traces no edges).
  for (bool outer : {true, false})
    for (double R : {1.0, 1 + 1e-13, 1 - 1e-13}) {
      char what[96];
      snprintf(what, sizeof what, "%s, R = 1 %+g", outer ? "tetrahedra inside prisms" : "tetrahedra alone", R - 1);
      SCOPED_TRACE(what);
      CapMesh m;
      fill(m, hybrid::pipe(outer));
      ZubConformalLevel level{};
      level.radial = 1;
      level.A[2] = 1;
      level.R = R;
      const Section s = sectionOfKinds(m, level);
      ASSERT_EQ(s.rc, 0) << m.status.msg;
      const SectionCount k = countSection(s.tri, s.edg);
      EXPECT_EQ(k.triangles, 12);
      EXPECT_EQ(k.repeated, 0);
      EXPECT_EQ(k.openSides, 12);
      EXPECT_NEAR(k.area, 6, 1e-12);
    }
}

TEST(ConformalCappingOfKinds, ACapIsTheSameAtEveryScaleOfTheMeshAndOfThePlane) {
  // The cube [-s, s]^3 of 4 x 4 x 4 cells of tetrahedra or hexahedra with its boundary faces,
  // its middle layer of vertices at x = 0, cut by x = f s (f a part of the mesh's extent 2 s,
  // either side of the on-level tolerance of 1e-10 of it) with the plane's coefficients
  // multiplied by k, for s from 1e-8 to 1e6 and k from 1e-300 to 1e300, either sign. The cap is
  // conforming (no repeated triangle, every open side traced once, no edge elsewhere), covers the
  // square of side 2 s, and lies on the plane; within the tolerance it is the layer's 16 squares,
  // 32 triangles for the tetrahedra and 32 for the hexahedra's splits, on x = 0. (Off the layer
  // a hexahedron's boundary face whose split diagonal the plane cuts has its edge drawn straight
  // across, not through the diagonal's point as the triangles meet it: its open sides are traced
  // by one edge each, not counted here.)
  const double fractions[] = {0, 1e-12, -4e-11, 2.5e-9, -1e-6, 1e-3, -0.3};
  for (int typ : {8, 11})
    for (double s : {1e-8, 1e-5, 1.0, 1e3, 1e6}) {
      CapMesh m;
      fill(m, hybrid::box(4, s, typ == 11));
      for (double f : fractions)
        for (double k : {1e-300, 1e-170, 1.0, 1e100, 1e200, 1e300})
          for (double sign : {1.0, -1.0}) {
            char what[128];
            snprintf(what, sizeof what, "%s, s = %g, x = %g s, plane times %g", typ == 8 ? "tetrahedra" : "hexahedra", s,
                     f, sign * k);
            SCOPED_TRACE(what);
            const double x = f * s;
            const Section c = sectionOfKinds(m, planeLevel(sign * k, 0, 0, -sign * k * x));
            ASSERT_EQ(c.rc, 0) << m.status.msg;
            const SectionCount n = countSection(c.tri, c.edg);
            ASSERT_GT(n.triangles, 0);
            const bool onLayer = std::fabs(f) < 1e-10;
            EXPECT_EQ(n.repeated, 0);
            EXPECT_EQ(n.tracedTwice, 0);
            EXPECT_EQ(n.tracedInside, 0);
            if (typ == 8 || onLayer) {
              EXPECT_EQ(n.untraced, 0);
              EXPECT_EQ(n.tracedAlone, 0);
            }
            EXPECT_NEAR(n.area, 4 * s * s, 1e-9 * s * s);
            if (onLayer) {
              EXPECT_EQ(n.triangles, 32);
            }
            // The plane as written is rounded to double when multiplied by k: its x is
            // -(k x) / k, within a few roundings of x.
            const double level = onLayer ? 0 : x;
            for (const Pt &p : c.tri) ASSERT_NEAR(p[0], level, 1e-12 * s) << p[1] << " " << p[2];
          }
    }
}
