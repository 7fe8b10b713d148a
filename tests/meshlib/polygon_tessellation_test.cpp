// Polygon tessellation, the numbering report and the triangle mesh from arrays. Expected
// triangles are worked out by hand from the polygons' drawings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kmf/kmf.h"
#include "meshlib/meshlib.h"

namespace {

// Boundary polygons (or inner polygons with polyhedra) over a set of points, built by hand.
struct Polygons {
  // Value-initialised, so the counts and tables that neither boundary() nor inner() sets stay zero
  // and null.
  KmfPolyhedralStructure pol{};
  std::vector<double> crd{0, 0, 0};  // vertex 0 unused
  // Row 0 of the headers and slot 0 of ver are padding, so numbers start at 1. A row of hdr is
  // {first slot in ver, reference}; no length is stored, so a polygon runs up to the start of the
  // next one or the end of ver. A triangle of reference 7 and then a square of reference 9 give
  // hdr {0,0, 1,7, 4,9} and 8 entries in ver.
  std::vector<int> hdr{0, 0}, ver{0}, volHdr{0, 0};

  // Returns the number of the new point: the first one makes crd six long, and 6 / 3 - 1 = 1.
  int addPoint(double x, double y, double z = 0) {
    crd.insert(crd.end(), {x, y, z});
    return (int)crd.size() / 3 - 1;
  }
  // A polygon through new points, returns its number.
  int addPolygon(const std::vector<std::vector<double>> &pts, int ref = 0) {
    // Each corner becomes a new vertex, even where its coordinates repeat an earlier one, so a
    // repeated closing corner has a number of its own and can only be recognised by its position.
    std::vector<int> ids;
    for (const auto &p : pts) ids.push_back(addPoint(p[0], p[1], p.size() > 2 ? p[2] : 0));
    return addPolygonOf(ids, ref);
  }
  int addPolygonOf(const std::vector<int> &ids, int ref = 0) {
    // The start has to be taken before the corners are appended, while ver.size() is still the
    // first free slot.
    hdr.push_back((int)ver.size());
    hdr.push_back(ref);
    ver.insert(ver.end(), ids.begin(), ids.end());
    return (int)hdr.size() / 2 - 1;
  }
  // Call this after the last polygon is added: the structure points into the vectors, which may
  // move when they grow, and the counts, which leave out the padding, are taken here.
  KmfPolyhedralStructure *boundary() {
    pol.NmbBndHdr = (int)hdr.size() / 2 - 1;
    pol.BndHdrTab = (int(*)[2])hdr.data();
    pol.NmbBndVer = (int)ver.size() - 1;
    pol.BndVerTab = ver.data();
    return &pol;
  }
  // The same polygon tables, offered as inner ones with polyhedra beside them. The rows of volHdr
  // are appended, so call it once per object. For {11, 12} polyhedron 1 has reference 11 and
  // polyhedron 2 has 12.
  KmfPolyhedralStructure *inner(const std::vector<int> &polyhedronRefs) {
    pol.NmbInnHdr = (int)hdr.size() / 2 - 1;
    pol.InnHdrTab = (int(*)[2])hdr.data();
    pol.NmbInnVer = (int)ver.size() - 1;
    pol.InnVerTab = ver.data();
    for (int r : polyhedronRefs) volHdr.insert(volHdr.end(), {1, r});
    pol.NmbVolHdr = (int)polyhedronRefs.size();
    pol.VolHdrTab = (int(*)[2])volHdr.data();
    return &pol;
  }
};

// f[c] belongs to the edge opposite corner c: 1 for an edge of the polygon, 0 for a cut through
// its inside. In the first triangle of a square's fan, {1, 0, 1} marks b-c and a-b as sides and
// c-a as the diagonal.
struct Tri {
  double a[2], b[2], c[2];
  int f[3];
};

// Tessellates boundary polygon 1 and returns its triangles as corner coordinates (x, y).
std::vector<Tri> tessellate(Polygons &p, int count) {
  // Only the first n rows are read back, since the arrays start uninitialised. The corners in tri
  // are point numbers from 1, which index crd directly because of its unused vertex 0.
  int tri[255][3], flags[255][3];
  int n = zub_TessellatePolygon(p.boundary(), p.crd.data(), 1, 1, tri, flags);
  EXPECT_EQ(n, count);
  std::vector<Tri> out;
  for (int i = 0; i < n; i++) {
    Tri t;
    double *xy[3] = {t.a, t.b, t.c};
    for (int c = 0; c < 3; c++) {
      xy[c][0] = p.crd[3 * tri[i][c]];
      xy[c][1] = p.crd[3 * tri[i][c] + 1];
      t.f[c] = flags[i][c];
    }
    out.push_back(t);
  }
  return out;
}

// The order of the triangles and the corner each one starts from count too. Coordinates are
// compared exactly, as they are copies of the input and not computed. The size check returns
// early, so the loop never reads past the end of want.
void expectTriangles(const std::vector<Tri> &got, const std::vector<Tri> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++) {
    SCOPED_TRACE(i);
    const double *g[3] = {got[i].a, got[i].b, got[i].c}, *w[3] = {want[i].a, want[i].b, want[i].c};
    for (int c = 0; c < 3; c++) {
      EXPECT_EQ(g[c][0], w[c][0]);
      EXPECT_EQ(g[c][1], w[c][1]);
      EXPECT_EQ(got[i].f[c], want[i].f[c]);
    }
  }
}

// The triangles a polygon is given, worked out by hand at size 1; the same polygon scaled by
// any factor from 1e-300 to 1e300 gets the same ones (every test of the tessellation is a part
// of the polygon's size, whose squares of squares leave double precision past 1e+-77), the
// corners scaled.
struct Shape {
  const char *name;
  std::vector<std::vector<double>> points;
  std::vector<Tri> want;
};

// The corners run counterclockwise and n distinct ones give n - 2 triangles: 3, 4, 6 and, with the
// closing corner dropped, 2. In the ear clipped shape (3,0) cannot be cut first, because its
// triangle (0,0) (3,0) (3,2) holds the corner (2,1); the cut at (3,2) comes first.
const Shape kShapes[] = {
    {"a convex polygon keeps the fan",
     {{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}},
     {{{0, 0}, {2, 0}, {3, 1}, {1, 0, 1}}, {{0, 0}, {3, 1}, {1, 3}, {1, 0, 0}}, {{0, 0}, {1, 3}, {-1, 1}, {1, 1, 0}}}},
    // L shape: the fan from (2,0) turns back in its second triangle; the fan from (1,1) is valid.
    {"one reversed fan triangle moves the fan",
     {{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}},
     {{{1, 1}, {1, 2}, {0, 2}, {1, 0, 1}},
      {{1, 1}, {0, 2}, {0, 0}, {1, 0, 0}},
      {{1, 1}, {0, 0}, {2, 0}, {1, 0, 0}},
      {{1, 1}, {2, 0}, {2, 1}, {1, 1, 0}}}},
    {"no valid fan is ear clipped",
     {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
     {{{3, 0}, {3, 2}, {2, 2}, {1, 0, 1}},
      {{3, 0}, {2, 2}, {2, 1}, {1, 0, 0}},
      {{0, 0}, {3, 0}, {2, 1}, {0, 0, 1}},
      {{0, 0}, {2, 1}, {1, 1}, {1, 0, 0}},
      {{0, 0}, {1, 1}, {1, 2}, {1, 0, 0}},
      {{0, 0}, {1, 2}, {0, 2}, {1, 1, 0}}}},
    {"a repeated closing vertex is dropped",
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
     {{{0, 0}, {1, 0}, {1, 1}, {1, 0, 1}}, {{0, 0}, {1, 1}, {0, 1}, {1, 1, 0}}}},
};

// 1e-80 and 1e78 lie just past the bounds where fourth powers fail (1e78 gives 1e312, above the
// largest double); at 1e-200 and 1e200 plain squares already fail.
TEST(TessellatePolygon, ShapesGiveTheirTrianglesAtEveryScale) {
  for (const Shape &shape : kShapes)
    for (double scale : {1.0, 1e-8, 1e-6, 1e-4, 1e3, 1e6, 1e-300, 1e-200, 1e-100, 1e-80, 1e78, 1e100, 1e200, 1e300}) {
      char what[128];
      snprintf(what, sizeof what, "%s at scale %g", shape.name, scale);
      SCOPED_TRACE(what);
      Polygons p;
      std::vector<std::vector<double>> points = shape.points;
      for (auto &q : points)
        for (double &c : q) c *= scale;
      p.addPolygon(points);
      std::vector<Tri> want = shape.want;
      // Scaled by the same multiplication as the input, so the exact comparison still holds; the
      // edge flags do not depend on size.
      for (Tri &t : want)
        for (double *c : {t.a, t.b, t.c}) c[0] *= scale, c[1] *= scale;
      expectTriangles(tessellate(p, (int)want.size()), want);
    }
}

TEST(TessellatePolygon, TriangleAndRepeatedClosingVertex) {
  Polygons t;
  t.addPolygon({{0, 0}, {1, 0}, {0, 1}});
  expectTriangles(tessellate(t, 1), {{{0, 0}, {1, 0}, {0, 1}, {1, 1, 1}}});
  Polygons q;
  q.addPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  expectTriangles(tessellate(q, 2),
                  {{{0, 0}, {1, 0}, {1, 1}, {1, 0, 1}}, {{0, 0}, {1, 1}, {0, 1}, {1, 1, 0}}});
}

// With no area there is no orientation to choose a fan by, yet the polygon still gets its n - 2 =
// 2 triangles, from its first point.
TEST(TessellatePolygon, CollinearPointsGiveThePlainFan) {
  Polygons p;
  p.addPolygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  expectTriangles(tessellate(p, 2),
                  {{{0, 0}, {1, 0}, {2, 0}, {1, 0, 1}}, {{0, 0}, {2, 0}, {3, 0}, {1, 1, 0}}});
}

TEST(TessellatePolygon, UnknownModeAndShortPolygons) {
  Polygons p;
  // The third point repeats the first, which leaves two corners and no triangle.
  p.addPolygon({{0, 0}, {1, 0}, {0, 0}});
  int tri[255][3], flags[255][3];
  EXPECT_EQ(zub_TessellatePolygon(p.boundary(), p.crd.data(), 1, 1, tri, flags), 0);
  testing::internal::CaptureStdout();
  // Both calls return 0, so the printed warning is what tells an unknown mode from a polygon that
  // is too short.
  EXPECT_EQ(zub_TessellatePolygon(p.boundary(), p.crd.data(), 3, 1, tri, flags), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Warning in zub_TessellatePolygon: unknown mode 3 \n");
}

TEST(CreateTessellationPolygons, BoundaryPolygonsWithParentsAndNormals) {
  Polygons p;
  p.addPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 7);
  p.addPolygon({{0, 0, 1}, {0, 1, 1}, {1, 0, 1}}, 9);  // turns clockwise seen from +z
  int n = -1, *ver = nullptr, *flg = nullptr, *par = nullptr;
  double *crd = nullptr, *nor = nullptr;
  testing::internal::CaptureStdout();
  zub_CreateTessellationPolygons(p.boundary(), 1, p.crd.data(), &n, &ver, &crd, &flg, &par, &nor,
                                 0, nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  Triangles for Tessellation:             3 \n");
  ASSERT_EQ(n, 3);
  // Three numbers per triangle, from triangle 0: the polygon's number twice, then its reference.
  // The square gives two triangles and the triangle one.
  const int parents[9] = {1, 1, 7, 1, 1, 7, 2, 2, 9};
  for (int i = 0; i < 9; i++) EXPECT_EQ(par[i], parents[i]) << i;
  // Points 1 to 4 are the square's, so the first corner of the last triangle is point 5.
  EXPECT_EQ(ver[6], 5);
  EXPECT_EQ(crd[9 * 2 + 2], 1.0);  // z of the first corner of triangle 2
  EXPECT_EQ(nor[3 + 2], 1.0);
  EXPECT_EQ(nor[6 + 2], -1.0);
  // The call allocates the five arrays and the caller frees them.
  free(ver), free(crd), free(flg), free(par), free(nor);
}

// The normals of a cell's faces are of length 1 at every size of the cell from 1e-300 to 1e300:
// a face of 1e-6 lit as one of 1 (an absolute bound on the area left faces below about 1e-4 a
// normal of the length of their area, and darker).
TEST(CreateTessellationPolygons, NormalsAreOfLengthOneAtEveryScale) {
  for (double scale :
       {1e-300, 1e-200, 1e-100, 1e-80, 1e-8, 1e-6, 1e-5, 1e-4, 1.0, 1e3, 1e6, 1e78, 1e100, 1e200, 1e300}) {
    SCOPED_TRACE(scale);
    Polygons p;
    p.addPolygon({{0, 0}, {scale, 0}, {scale, scale}, {0, scale}}, 7);
    p.addPolygon({{0, 0, scale}, {0, scale, scale}, {scale, 0, scale}}, 9);  // clockwise from +z
    int n = -1, *ver = nullptr, *flg = nullptr, *par = nullptr;
    double *crd = nullptr, *nor = nullptr;
    testing::internal::CaptureStdout();
    zub_CreateTessellationPolygons(p.boundary(), 1, p.crd.data(), &n, &ver, &crd, &flg, &par, &nor,
                                   0, nullptr, nullptr);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(n, 3);
    // At 1e-300 the product of two sides would be 1e-600, which rounds to zero, and at 1e300 it
    // would overflow, so a plain cross product could not give these directions.
    const double want[6] = {0, 0, 1, 0, 0, -1};
    for (int i = 0; i < 6; i++) EXPECT_DOUBLE_EQ(nor[3 + i], want[i]) << i;
    free(ver), free(crd), free(flg), free(par), free(nor);
  }
}

TEST(CreateTessellationPolygons, ListedFacesOfPolyhedra) {
  Polygons p;
  p.addPolygon({{0, 0}, {1, 0}, {0, 1}});
  p.addPolygon({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
  // A negative number takes the polygon in reverse; parents gives the polyhedron of each listed
  // face.
  int list[] = {2, -1}, parents[] = {2, 1};
  int n = -1, *ver = nullptr, *flg = nullptr, *par = nullptr;
  double *crd = nullptr, *nor = nullptr;
  testing::internal::CaptureStdout();
  zub_CreateTessellationPolygons(p.inner({11, 12}), 2, p.crd.data(), &n, &ver, &crd, &flg, &par,
                                 &nor, 2, list, parents);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(n, 3);
  // The triangles follow the list, not the polygon numbers: place in the list, polyhedron,
  // reference of the polyhedron. Polygon 2 comes first, with two triangles of polyhedron 2
  // (reference 12).
  const int want[9] = {1, 2, 12, 1, 2, 12, 2, 1, 11};
  for (int i = 0; i < 9; i++) EXPECT_EQ(par[i], want[i]) << i;
  EXPECT_EQ(nor[6 + 2], -1.0);  // the first polygon taken in reverse
  free(ver), free(crd), free(flg), free(par), free(nor);
}

TEST(CreateTessellationPolygonsDeathTest, FaceOfAMissingPolyhedronEndsTheProgram) {
  for (int q : {3, 0}) {  // above the polyhedron count, and below 1 (would index row 0 and before)
    Polygons p;
    p.addPolygon({{0, 0}, {1, 0}, {0, 1}});
    int list[] = {1}, parents[] = {q};
    int n = 0, *ver = nullptr, *flg = nullptr, *par = nullptr;
    double *crd = nullptr, *nor = nullptr;
    // The exit happens in a child process, so the loop goes on to the second number.
    EXPECT_EXIT(zub_CreateTessellationPolygons(p.inner({11, 12}), 2, p.crd.data(), &n, &ver, &crd,
                                               &flg, &par, &nor, 1, list, parents),
                ::testing::ExitedWithCode(1), "");
  }
}

TEST(CreateTessellationPolygons, NullStructureAndUnknownMode) {
  int n = 5, *ver = nullptr, *flg = nullptr, *par = nullptr;
  double *crd = nullptr, *nor = nullptr, pts[3] = {0, 0, 0};
  EXPECT_EQ(zub_CreateTessellationPolygons(nullptr, 1, pts, &n, &ver, &crd, &flg, &par, &nor, 0,
                                           nullptr, nullptr),
            0);
  // The starting value 5 shows the difference: a null structure leaves the count alone, an unknown
  // mode sets it to 0.
  EXPECT_EQ(n, 5);
  Polygons p;
  p.addPolygon({{0, 0}, {1, 0}, {0, 1}});
  testing::internal::CaptureStdout();
  zub_CreateTessellationPolygons(p.boundary(), 4, p.crd.data(), &n, &ver, &crd, &flg, &par, &nor,
                                 0, nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Error in zub_CreateTessellationPolygons: unknown mode 4 \n");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ver, nullptr);
}

TEST(EvaluateRenumbering, ReportsTheKindsOfTheDimension) {
  zub_object *o = nullptr;
  zub_NewInterface(&o);
  // In dimension 2 only the triangles are reported; the tetrahedron set below must add no line.
  o->dim = 2;
  int tri[] = {0, 0, 0, 1, 2, 3, 2, 3, 4, 3, 4, 5};
  int tet[] = {0, 0, 0, 0, 1, 2, 3, 4};
  o->nbrTri = 3;
  o->triIdx = tri;
  o->nbrTet = 1;
  o->tetIdx = tet;
  ZubInt_Status st{};
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_EvaluateRenumbering(o, &st), 0);
  // 4 of the 9 node references were in the cache: 44.44 %.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Quality of numbering of Triangles      : 44.444443 \n"
            "    A renumbering (ex. Hilbert) could be useful! \n");
  // The second triangle finds its three nodes in the cache, 3 of 6 references: at 50 % the advice
  // to renumber is no longer printed.
  int twice[] = {0, 0, 0, 1, 2, 3, 1, 2, 3};
  o->nbrTri = 2;
  o->triIdx = twice;
  testing::internal::CaptureStdout();
  zub_EvaluateRenumbering(o, &st);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Quality of numbering of Triangles      : 50.000000 \n");
  // The tables are local arrays of this test, so the object lets go of them before it is freed.
  o->nbrTri = 0, o->triIdx = nullptr, o->nbrTet = 0, o->tetIdx = nullptr;
  zub_FreeInterface(&o);
  EXPECT_EQ(zub_EvaluateRenumbering(nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (ZubObject) parameter on input\n");
}

TEST(CreateTessMeshFromArrays, FillsSinglePrecisionVerticesAndTriangles) {
  zub_object *o = nullptr;
  zub_NewInterface(&o);
  // The input has no unused first row, but the object's tables do: vertex 3 is read here from
  // offset 6 and checked below at 3 * 3. The value 0.5 is exact in single precision, so equality
  // can be asked for.
  double crd[] = {0, 0, 0, 1, 0, 0, 0, 1, 0.5};
  int tri[] = {1, 2, 3};
  ZubInt_Status st{};
  EXPECT_EQ(zub_CreateTessMeshFromArrays(o, 4, crd, nullptr, 3, tri, 1, &st), 0);
  EXPECT_EQ(o->nbrVer, 3);
  EXPECT_EQ(o->verCrd, nullptr);
  EXPECT_EQ(o->verCrdFlt[3 * 3 + 2], 0.5f);
  EXPECT_EQ(o->verRef[2], 4);
  EXPECT_EQ(o->triIdx[5], 3);
  EXPECT_EQ(o->triRef[1], 4);
  zub_FreeInterface(&o);
}

}  // namespace
