/*
 * Checks how draw objects are turned into buffer objects and how mesh data becomes the arrays
 * meant for OpenGL. The tests run without a GL context: they pass a null function table or call
 * static helpers that work on plain memory. The geometry helpers share one convention, in which
 * node numbers come in one-based and go out zero-based, and coordinates become (x - centre) *
 * factor with the four scaling numbers that boundingBox2Scaling derives from a box. Small integers
 * and powers of two keep most results exact, so floats can be compared for equality. The last test
 * covers the packing of rendering modes into option words.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

#include "render/render.h"

namespace {

// Builds the draw object for a kind and returns the buffer object cloned from it, or null if the
// kind has none. The draw object is destroyed on return, so the tests use the buffer after its
// source has gone.
std::unique_ptr<ZubBufferObject> cloneKind(int kind) {
  std::unique_ptr<ZubDrawObject> obj(kind == 33 ? new ZubDrawPalette
                                                : CreateZubDrawObjectPtrFromTyp(kind, 0));
  if (!obj) {
    // Kinds without draw class still have a buffer class decision: use a bare object.
    obj.reset(new ZubDrawObject(kind, 0));
  }
  return std::unique_ptr<ZubBufferObject>(ZubBufferObject::clone(obj.get()));
}

// Several kinds share a buffer class, for example 7, 65, 81 and 84 for the triangle. The class is
// identified by the text printType writes to stdout, hence the capture around the call.
TEST(BufferObjectClone, EachKindGetsItsBufferClass) {
  const struct {
    int kind;
    const char* printed;
  } cases[] = {
      {0, "ZubBufferPoint\n"},     {10, "ZubBufferPoint\n"},     {68, "ZubBufferPoint\n"},
      {2, "ZubBufferEdge\n"},      {77, "ZubBufferEdge\n"},      {78, "ZubBufferEdgeP2\n"},
      {5, "ZubBufferEdgeP3\n"},    {80, "ZubBufferEdgeP4\n"},    {7, "ZubBufferTriangle\n"},
      {65, "ZubBufferTriangle\n"}, {81, "ZubBufferTriangle\n"},  {84, "ZubBufferTriangle\n"},
      {50, "ZubBufferTriangleP2\n"}, {71, "ZubBufferTriangleP3\n"}, {60, "ZubBufferTriangleP4\n"},
      {44, "ZubBufferQuad\n"},     {62, "ZubBufferQuadQ2\n"},    {13, "ZubBufferQuadQ3\n"},
      {76, "ZubBufferQuadQ4\n"},   {66, "ZubBufferTetra\n"},     {32, "ZubBufferSolution\n"},
      {34, "ZubBufferPatch\n"},    {30, "ZubBufferLine\n"},      {31, "ZubBufferLine\n"},
      {33, "ZubBufferPalette\n"},
  };
  for (const auto& c : cases) {
    auto buffer = cloneKind(c.kind);
    ASSERT_NE(buffer, nullptr) << c.kind;
    testing::internal::CaptureStdout();
    buffer->printType();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.kind;
  }
  // These kinds reach clone through the bare object or their own draw class and still get no
  // buffer, so callers of clone must be ready for null.
  for (int kind : {-1, 6, 14, 29, 35, 39, 48, 67, 82, 85}) EXPECT_EQ(cloneKind(kind), nullptr) << kind;
  EXPECT_EQ(ZubBufferObject::clone(nullptr), nullptr);
}

TEST(BufferObject, FreshObjectIsEmptyAndSlotsItDoesNotOwnSaySo) {
  auto buffer = cloneKind(32);
  EXPECT_EQ(buffer->getNbrEnt(), 0);
  EXPECT_EQ(buffer->getVao(), 0u);
  // An inverted box, with minimum +infinity and maximum -infinity, lets the first point set both
  // bounds without a special case.
  EXPECT_EQ(buffer->box[0], std::numeric_limits<double>::infinity());
  EXPECT_EQ(buffer->box[1], -std::numeric_limits<double>::infinity());
  float xyz[3] = {0, 0, 0};
  int idx[1] = {0};
  testing::internal::CaptureStdout();
  // This class does not override updateVao, so the base version prints its notice and ignores the
  // arguments. The entity count stays 0 although 1 is passed.
  buffer->updateVao(nullptr, 1, xyz, 1, idx);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Virtual function updateVao called !!!! \n");
  EXPECT_EQ(buffer->getNbrEnt(), 0);
  GLSLProgram program;
  testing::internal::CaptureStdout();
  EXPECT_EQ(buffer->render(nullptr, nullptr, program), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Virtual function render called !!!! \n");
  // Without a function table the release family does nothing at all.
  buffer->releaseAllBuffers(nullptr);
  EXPECT_FALSE(buffer->RefInit);
}

// --- geometry arrays ---------------------------------------------------------------------------

const double kUnitScaling[4] = {0, 0, 0, 1};

// Only vertices that are used are copied, in order of first use, so vertex 5 is left out. The
// second triangle 3 4 1 becomes 2 3 0, because 3 and 1 already have numbers and 4 takes the next
// free one. kUnitScaling has centre 0 and factor 1, which leaves the coordinates unchanged.
TEST(GeometryArrays, VerticesAreRenumberedInOrderOfFirstUse) {
  const double ver[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}};
  const int tris[6] = {1, 2, 3, 3, 4, 1};
  std::unique_ptr<OpenGL_array> a(ZubBufferObject::toOpenGL_array(kUnitScaling, 5, ver, 2, tris, 3));
  ASSERT_EQ(a->nbrVer, 4);
  const int idx[6] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < 6; i++) EXPECT_EQ(a->idx[i], idx[i]);
  const float xyz[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  for (int i = 0; i < 12; i++) EXPECT_EQ(a->xyz[i], xyz[i]);

  // Triangle (4, 2, 5) first: vertex 4 becomes 0, 2 becomes 1, 5 becomes 2.
  const int order[3] = {4, 2, 5};
  std::unique_ptr<OpenGL_array> b(ZubBufferObject::toOpenGL_array(kUnitScaling, 5, ver, 1, order, 3));
  ASSERT_EQ(b->nbrVer, 3);
  EXPECT_EQ(b->xyz[0], 0.f);
  EXPECT_EQ(b->xyz[1], 1.f);
  EXPECT_EQ(b->xyz[6], 9.f);
}

// The index in the message is already zero-based, so node 4 is reported as 3 and node 0 as -1. The
// "entity" number is the one-based position in the node list, not the number of the triangle: the
// bad node stands third in the first failure and first in the second.
TEST(GeometryArrays, NodeNumbersOutsideTheVerticesAreRejected) {
  const double ver[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const struct {
    int nodes[3];
    bool ok;
    const char* message;
  } cases[] = {
      {{1, 2, 3}, true, ""},
      {{1, 2, 4}, false,
       "% Error: index given 3 for entity 3 is incompatible with the number of vertices 3 \n"},
      {{0, 2, 3}, false,
       "% Error: index given -1 for entity 1 is incompatible with the number of vertices 3 \n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    std::unique_ptr<OpenGL_array> a(
        ZubBufferObject::toOpenGL_array(kUnitScaling, 3, ver, 1, c.nodes, 3));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    // A rejected list still returns an object, with nbrVer 0 and no coordinates, so callers have
    // to test the count rather than the pointer.
    EXPECT_EQ(a->nbrVer, c.ok ? 3 : 0);
    EXPECT_EQ(a->xyz == nullptr, !c.ok);
  }
  const float fver[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const int bad[3] = {1, 2, 4};
  testing::internal::CaptureStdout();
  // The float overload words its message differently and does not give the position.
  std::unique_ptr<OpenGL_array> f(ZubBufferObject::toOpenGL_array(kUnitScaling, 3, fver, 1, bad, 3));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "% Error: index given 3 is incompatible with the number of vertices 3 \n");
}

TEST(GeometryArrays, NoEntitiesConvertsEveryVertexWithoutIndexList) {
  const double ver[2][3] = {{2, 4, 6}, {4, 8, 10}};
  const double s[4] = {3, 6, 8, 0.5};
  std::unique_ptr<OpenGL_array> a(ZubBufferObject::toOpenGL_array(s, 2, ver, 0, nullptr, 1));
  ASSERT_EQ(a->nbrVer, 2);
  EXPECT_EQ(a->idx, nullptr);
  const float xyz[6] = {-0.5f, -1.f, -1.f, 0.5f, 1.f, 1.f};
  for (int i = 0; i < 6; i++) EXPECT_EQ(a->xyz[i], xyz[i]);
}

// Selection numbers are one-based: 3 picks the last pair, nodes 3 and 4. Numbering by first use
// then starts with vertex 3, and vertices 1 and 2 are not copied.
TEST(GeometryArrays, SelectedEntitiesTakeTheirOwnNodes) {
  const double ver[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  const int edges[6] = {1, 2, 2, 4, 3, 4};
  const int sel[1] = {3};
  std::unique_ptr<OpenGL_array> a(
      ZubBufferObject::toOpenGL_array(kUnitScaling, 4, ver, 3, 1, edges, 2, sel));
  ASSERT_EQ(a->nbrEnt, 1);
  ASSERT_EQ(a->nbrVer, 2);
  EXPECT_EQ(a->xyz[1], 1.f);  // vertex 3 = (0, 1, 0) first
  EXPECT_EQ(a->xyz[3], 1.f);  // then vertex 4 = (1, 1, 0)
}

// Positions are zero-based, unlike node numbers, and may repeat: 4 0 2 2 gathers 14 10 12 12.
// Without positions the values are taken in sequence.
TEST(GeometryArrays, FieldGathererFollowsPositions) {
  const double values[5] = {10, 11, 12, 13, 14};
  const int pos[4] = {4, 0, 2, 2};
  std::unique_ptr<OpenGL_field_array> f(ZubBufferObject::toOpenGL_array(values, 2, pos, 2));
  ASSERT_EQ(f->nbrVal, 4);
  const float expected[4] = {14, 10, 12, 12};
  for (int i = 0; i < 4; i++) EXPECT_EQ(f->val[i], expected[i]);
  std::unique_ptr<OpenGL_field_array> g(ZubBufferObject::toOpenGL_array(values, 2, nullptr, 2));
  EXPECT_EQ(g->val[3], 13.f);
  // A zero count yields null here, whereas the geometry helpers return an object with nbrVer 0.
  EXPECT_EQ(ZubBufferObject::toOpenGL_array(values, 0, nullptr, 2), nullptr);
  EXPECT_EQ(ZubBufferObject::toOpenGL_array(values, 2, nullptr, 0), nullptr);
}

// A box is stored as xmin, xmax, ymin, ymax, zmin, zmax. In the third case the extents are 2, 8
// and 1, so the factor is 1/8 = 0.125 and the centre (0, 0, 0.5). A box of no extent gets factor
// 1, which avoids a division by zero.
TEST(BoundingBox, ScalingCentresAndDividesByTheLargestExtent) {
  const struct {
    double box[6];
    double s[4];
  } cases[] = {
      {{0, 2, 0, 1, 0, 1}, {1, 0.5, 0.5, 0.5}},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 1}},
      {{-1, 1, -4, 4, 0, 1}, {0, 0, 0.5, 0.125}},
  };
  for (const auto& c : cases) {
    double box[6], s[4];
    for (int i = 0; i < 6; i++) box[i] = c.box[i];
    ZubBufferObject::boundingBox2Scaling(box, s);
    for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(s[i], c.s[i]) << i;
  }
  auto buffer = cloneKind(7);
  double s[4];
  ZubBufferObject::boundingBox2Scaling(buffer->box, s);
  // The box of a fresh buffer holds opposite infinities. Their sum is NaN, so the centre is NaN,
  // while the factor comes out as zero. Scaling is meaningful only once points have been added.
  EXPECT_TRUE(std::isnan(s[0]));
  EXPECT_EQ(s[3], 0.0);
}

// A NaN drops that coordinate alone, not the point: (nan, -2, 5) still lowers ymin to -2 and
// raises zmax to 5.
TEST(BoundingBox, PointsWidenItAndNaNsAreIgnored) {
  auto buffer = cloneKind(7);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double p[3][3] = {{1, 2, 3}, {nan, -2, 5}, {-1, 0, nan}};
  buffer->updateBoundingBox(3, p);
  const double expected[6] = {-1, 1, -2, 2, 3, 5};
  for (int i = 0; i < 6; i++) EXPECT_EQ(buffer->box[i], expected[i]) << i;
  buffer->updateBoundingBox(0, p);
  // The cast selects the overload for 3D doubles. A zero count or a null array leaves the box as
  // it was.
  buffer->updateBoundingBox(3, (const double(*)[3]) nullptr);
  for (int i = 0; i < 6; i++) EXPECT_EQ(buffer->box[i], expected[i]) << i;
  const float flat[2][2] = {{5, 6}, {7, 8}};
  buffer->updateBoundingBox(2, flat);
  // After the call with 2D points, x and y hold the range of those points alone, [5, 7] and [6,
  // 8], and z keeps [3, 5].
  const double widened[6] = {5, 7, 6, 8, 3, 5};  // z untouched
  for (int i = 0; i < 6; i++) EXPECT_EQ(buffer->box[i], widened[i]) << i;
}

TEST(GeometryArrays, BoxWireframeHasTwelveEdgesOfEightCorners) {
  const double box[6] = {0, 2, 0, 1, 0, 1};
  std::unique_ptr<OpenGL_array> a(ZubBufferObject::toOpenGL_array(kUnitScaling, box));
  ASSERT_EQ(a->nbrVer, 8);
  ASSERT_EQ(a->nbrEnt, 12);
  // Every edge joins corners that differ in exactly one coordinate.
  for (int e = 0; e < 12; e++) {
    const float* p = a->xyz + 3 * a->idx[2 * e];
    const float* q = a->xyz + 3 * a->idx[2 * e + 1];
    int differ = 0;
    for (int k = 0; k < 3; k++) differ += p[k] != q[k];
    EXPECT_EQ(differ, 1) << e;
  }
  EXPECT_EQ(a->xyz[0], 2.f);  // corner 0 is (xmax, ymax, zmax)
  EXPECT_EQ(a->xyz[21], 0.f);
}

// The plane x - 1 = 0 cuts the box halfway along x, giving four points with x = 1. The index pairs
// 0-1, 2-0, 2-3 and 1-3 close the outline. The plane x = 5 misses the box and returns an object
// without vertices.
TEST(GeometryArrays, CutPlaneOutlineIsTheClippedPolygon) {
  const double box[6] = {0, 2, 0, 1, 0, 1};
  std::unique_ptr<OpenGL_array> a(
      ZubBufferObject::toOpenGL_array(kUnitScaling, box, QVector4D(1, 0, 0, -1)));
  ASSERT_EQ(a->nbrVer, 4);
  const float xyz[12] = {1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 0};
  for (int i = 0; i < 12; i++) EXPECT_EQ(a->xyz[i], xyz[i]) << i;
  const int idx[8] = {0, 1, 2, 0, 2, 3, 1, 3};
  for (int i = 0; i < 8; i++) EXPECT_EQ(a->idx[i], idx[i]) << i;
  std::unique_ptr<OpenGL_array> miss(
      ZubBufferObject::toOpenGL_array(kUnitScaling, box, QVector4D(1, 0, 0, -5)));
  EXPECT_EQ(miss->nbrVer, 0);
}

// The first argument is the number of columns kept, so the fourth entry of each row is dropped and
// 5 6 7 8 becomes 4 5 6.
TEST(GeometryArrays, RowsAreShiftedToZeroBased) {
  const int rows[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  std::unique_ptr<int[]> out(ZubBufferObject::toOpenGL_array(3, 2, rows));
  const int expected[6] = {0, 1, 2, 4, 5, 6};
  for (int i = 0; i < 6; i++) EXPECT_EQ(out[i], expected[i]);
  const double flat[1][2] = {{3, 5}};
  const double s[4] = {1, 1, 1, 0.5};
  std::unique_ptr<float[]> p(ZubBufferObject::toOpenGL_array(s, 1, flat));
  EXPECT_EQ(p[0], 1.f);
  EXPECT_EQ(p[1], 2.f);
  // A 2D point gets z = 0 directly. Scaling a zero z would have given (0 - 1) * 0.5 = -0.5.
  EXPECT_EQ(p[2], 0.f);
}

// The normal is (b - a) x (c - a): here (0, 0, 6), which is divided by its length to give (0, 0,
// 1).
TEST(TriangleNormals, UnitNormalOfCounterClockwiseTriangle) {
  const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 3, 0};
  float n[3];
  ZubBufferObject::TriangleFaceInwardNormal(a, b, c, n);
  EXPECT_EQ(n[0], 0.f);
  EXPECT_EQ(n[1], 0.f);
  EXPECT_EQ(n[2], 1.f);
  const double da[5] = {0, 0, 0, 7, 8}, db[5] = {0, 0, 1e-12, 1, 2}, dc[5] = {0, 1e-12, 0, 3, 4};
  float packed[30];
  ZubBufferObject::TriangleFaceInwardNormal(1, da, db, dc, n, packed);
  // Product length 1e-24 is below the threshold: the raw product is kept.
  EXPECT_FLOAT_EQ(n[0], -1e-24f);
  // The second half of packed holds the three corners with five values each, so offset 3 is the
  // fourth value of da and offset 14 the last of dc.
  EXPECT_EQ(packed[15 + 3], 7.f);
  EXPECT_EQ(packed[15 + 14], 4.f);
}

}  // namespace

namespace {

// The word is 2 * mode + 1: mode 2 gives 5 and the default word 7 reads back as mode 3. Code that
// writes RenMod directly must keep bit 0 set and shift the mode by one.
TEST(RenderOption, RenderingWordsKeepTheirFlagBitAndHoldTheModeInBitsOneToThree) {
  ZubRenderOption opt;
  EXPECT_EQ(opt.RenMod, 7u);
  EXPECT_EQ(opt.getFaceRendering(), 3);
  const struct {
    int mode;
    unsigned word;
  } cases[] = {{0, 1}, {1, 3}, {2, 5}, {3, 7}};
  for (const auto& c : cases) {
    opt.setFaceRendering(c.mode);
    opt.setEdgeRendering(c.mode);
    EXPECT_EQ(opt.RenMod, c.word);
    EXPECT_EQ(opt.RenEdgMod, c.word);
    EXPECT_EQ(opt.getFaceRendering(), c.mode);
  }
  EXPECT_FLOAT_EQ(opt.Opacity, 0.3f);
  EXPECT_EQ(opt.TessLevel, 4);
  EXPECT_TRUE(opt.PolygonNormalOn);
  EXPECT_EQ(opt.CutoffBelowVal, -std::numeric_limits<double>::infinity());
}

}  // namespace
