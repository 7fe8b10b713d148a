/*
 * Covers the factory that turns a draw-kind number into an object, and the state such an object
 * keeps. The factory tests compare class, kind, reference and base classes, and expect a null
 * pointer with a message for codes that cannot be drawn. The others follow an object through
 * picking, sub-object lists and per-entity arrays, where the offset and entity count set
 * beforehand select the object's rows in arrays shared by several objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "render/render.h"

namespace {

// Takes ownership of the raw pointer from the factory. A refused kind gives an empty pointer, so a
// test must check the result before using it unless the kind is known to be drawable.
std::unique_ptr<ZubDrawObject> make(int kind, int ref = 0) {
  return std::unique_ptr<ZubDrawObject>(CreateZubDrawObjectPtrFromTyp(kind, ref));
}

TEST(DrawObjectFactory, BuildsTheClassOfEveryDrawableKind) {
  // Holding type_info by reference is sound because typeid results live until the program ends.
  const struct {
    int kind;
    const std::type_info& type;
  } cases[] = {
      {0, typeid(ZubDrawPoint)},         {1, typeid(ZubDrawCorner)},
      {3, typeid(ZubDrawEdge)},          {36, typeid(ZubDrawEdgeP4)},
      {8, typeid(ZubDrawTriangleP2)},    {38, typeid(ZubDrawQuadQ4)},
      {32, typeid(ZubDrawSolution)},     {34, typeid(ZubDrawPatch)},
      {47, typeid(ZubDrawCutQuadQ4)},    {66, typeid(ZubDrawVolTetrahedron)},
      {68, typeid(ZubDrawCustomPoint)},  {73, typeid(ZubDrawCustomQuadrilateral)},
      {81, typeid(ZubDrawCustomPolygon)}, {84, typeid(ZubDrawPolyhedra)},
  };
  for (const auto& c : cases) {
    auto obj = make(c.kind, -1);
    ASSERT_NE(obj, nullptr) << c.kind;
    // The static type is the base class, but typeid on a polymorphic object gives the dynamic one,
    // so the exact class is compared and a class derived from it would not pass.
    const auto& made = *obj;
    EXPECT_EQ(typeid(made), c.type) << c.kind;
    EXPECT_EQ(obj->getTyp(), c.kind);
    EXPECT_EQ(obj->getRef(), -1);
  }
}

TEST(DrawObjectFactory, EveryBuiltObjectCarriesItsOwnKind) {
  int built = 0;
  for (int kind = -2; kind <= 90; kind++) {
    // The capture encloses just the factory call and is closed before the first assertion, so test
    // output cannot mix with the message under test.
    testing::internal::CaptureStdout();
    auto obj = make(kind, 7);
    const std::string out = testing::internal::GetCapturedStdout();
    // Having a name or a node count does not make a kind drawable: 14 and 33 have both, yet the
    // factory refuses them.
    const bool refused = kind < 0 || kind == 6 || (kind >= 14 && kind <= 29) || kind == 33 ||
                         kind == 35 || kind == 39 || kind == 48 || kind == 67 || kind == 82 ||
                         kind > 84;
    if (refused) {
      EXPECT_EQ(obj, nullptr) << kind;
      EXPECT_EQ(out, "Warning no ZubDrawObject created !\n") << kind;
    } else {
      ASSERT_NE(obj, nullptr) << kind;
      EXPECT_EQ(obj->getTyp(), kind);
      EXPECT_EQ(obj->getRef(), 7);
      EXPECT_EQ(out, "");
      built++;
    }
  }
  // The loop tries 93 codes and 31 are refused: two negative ones, 6, the sixteen from 14 to 29,
  // the six single gaps 33, 35, 39, 48, 67 and 82, and six above 84.
  EXPECT_EQ(built, 62);
}

TEST(DrawObjectFactory, BasesFollowTheKindFamilies) {
  // Palette carriers: faces, polygons and custom kinds; sub-object lists only: mesh edges and
  // patches; neither: points, ridges, boxes and field carriers.
  for (int kind : {7, 37, 11, 40, 64, 65, 66, 69, 77, 80, 81, 83, 84})
    EXPECT_NE(dynamic_cast<ZubDrawObjectWithPalette*>(make(kind).get()), nullptr) << kind;
  for (int kind : {3, 4, 5, 36, 34}) {
    auto obj = make(kind);
    EXPECT_EQ(dynamic_cast<ZubDrawObjectWithPalette*>(obj.get()), nullptr) << kind;
    EXPECT_EQ(obj->getNbrObjects(), 0);
    EXPECT_EQ(obj->getObjectsList(), nullptr);
  }
  // Kind 68 belongs here, although the other custom kinds tested above carry a palette.
  for (int kind : {0, 1, 2, 10, 30, 31, 32, 68}) {
    auto obj = make(kind);
    EXPECT_EQ(dynamic_cast<ZubDrawObjectWithPalette*>(obj.get()), nullptr) << kind;
    EXPECT_EQ(dynamic_cast<ZubDrawObjectWithList*>(obj.get()), nullptr) << kind;
  }
}

TEST(DrawObject, NewObjectIsVisibleAndUnpicked) {
  auto obj = make(7, 3);
  EXPECT_TRUE(obj->getVisibility());
  EXPECT_FALSE(obj->getHighLight());
  EXPECT_FALSE(obj->getVolSurf());
  EXPECT_FALSE(obj->getRefPicked());
  // -1 stands for nothing picked, because 0 is a valid entity id and a valid window coordinate.
  EXPECT_EQ(obj->idPicked(), -1);
  EXPECT_EQ(obj->xWinPicked(), -1);
  EXPECT_EQ(obj->yWinPicked(), -1);
  EXPECT_FALSE(obj->isPicked(0));
  // A triangle has room for a palette, but none is attached at creation.
  EXPECT_EQ(obj->getPalette(), nullptr);
}

TEST(DrawObject, PickingKeepsOneIdAndMultiPickingGathers) {
  auto obj = make(3);
  // The second call replaces the first id, so 4 is no longer picked afterwards.
  obj->addPicked(4);
  obj->addPicked(7);
  EXPECT_TRUE(obj->isPicked(7));
  EXPECT_FALSE(obj->isPicked(4));
  obj->unPicked();
  EXPECT_FALSE(obj->isPicked(7));

  // Multi-picking appends to a list in call order, and the earlier single pick of 7 is not in it.
  obj->recordMultiPicked(1, 2, 10);
  obj->recordMultiPicked(3, 4, 11);
  EXPECT_EQ(obj->getMultiPicked(), (std::vector<int>{10, 11}));
  int pos = -1;
  EXPECT_TRUE(obj->isMultiPicked(11, &pos));
  EXPECT_EQ(pos, 1);
  // The position is written only on a hit; a miss leaves the caller's value alone.
  pos = -1;
  EXPECT_FALSE(obj->isMultiPicked(12, &pos));
  EXPECT_EQ(pos, -1);
  // A single pick discards the gathered ids 10 and 11 and leaves its own as the one entry,
  // together with its window position.
  obj->recordPicked(5, 6, 12);
  EXPECT_EQ(obj->getMultiPicked(), (std::vector<int>{12}));
  EXPECT_EQ(obj->idPicked(), 12);
  EXPECT_EQ(obj->xWinPicked(), 5);
  EXPECT_EQ(obj->yWinPicked(), 6);
}

TEST(DrawObject, SubObjectListsAreKeptOnlyByKindsThatHaveOne) {
  // Null entries are accepted. The object hands back this very pointer, so it refers to the
  // caller's array, which must stay alive as long as the list is used.
  ZubDrawObject* lst[2] = {nullptr, nullptr};
  auto corner = make(1);
  corner->setObjectsList(2, lst);
  EXPECT_EQ(corner->getNbrObjects(), 0);
  EXPECT_EQ(corner->getObjectsList(), nullptr);
  for (int kind : {3, 7}) {
    auto obj = make(kind);
    obj->setObjectsList(2, lst);
    EXPECT_EQ(obj->getNbrObjects(), 2);
    EXPECT_EQ(obj->getObjectsList(), lst);
  }
}

TEST(DrawObject, SurfaceLinksTakeTheObjectsOwnRowsAndNormalsStartAtZero) {
  int triples[12][3];
  float normals[12][3];
  // Each column has its own value range, so a wrong row or a swapped column shows in the result.
  for (int i = 0; i < 12; i++) {
    triples[i][0] = 100 + i;
    triples[i][1] = 200 + i;
    triples[i][2] = i % 4;
    for (int c = 0; c < 3; c++) normals[i][c] = (float)(10 * i + c);
  }
  auto obj = make(40);
  // The object owns rows 10 and 11 of the twelve. Its local entity 1 is therefore row 11: type
  // 111, id 211 and face 11 % 4 = 3.
  obj->setOffset(10);
  obj->setNbrEnt(2);
  obj->setSurfaceToVolumeArrays(triples);
  int typ = -1, id = -1, fac = -1;
  obj->getVolumeTypAndId(1, &typ, &id, &fac);
  EXPECT_EQ(typ, 111);
  EXPECT_EQ(id, 211);
  EXPECT_EQ(fac, 3);
  obj->setNormals(normals);
  float(*out)[3] = nullptr;
  obj->getNormals(&out);
  ASSERT_NE(out, nullptr);
  // Normals are read from the start of the array, without the offset: row 1 gives 10 + 2 = 12,
  // whereas row 11 would give 112.
  EXPECT_EQ(out[1][2], 12.f);
  // Setting again replaces (and frees) the previous arrays.
  obj->setSurfaceToVolumeArrays(triples);
  obj->setNormals(normals);
}

TEST(DrawObject, PolygonParentsAreBoundedByTheEntityCount) {
  const int pairs[5][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
  auto obj = make(83);
  // Local index 2 plus offset 2 is row 4, whose first column holds parent 5.
  obj->setOffset(2);
  obj->setNbrEnt(3);
  obj->setPolygonParent(pairs);
  int parent = -1;
  obj->getPolygonParent(2, &parent);
  EXPECT_EQ(parent, 5);
  parent = -1;
  testing::internal::CaptureStdout();
  // With three entities the valid indices are 0 to 2, so 3 is the first one refused; the output
  // keeps its -1.
  obj->getPolygonParent(3, &parent);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "getPolygonParent: Error value asked 3 greater than number of elements 3 \n");
  EXPECT_EQ(parent, -1);
}

TEST(DrawObject, NormalsOfPlainObjectsAreNotThere) {
  auto point = make(0);
  float(*out)[3] = nullptr;
  testing::internal::CaptureStdout();
  point->getNormals(&out);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "virtual funtion called \n");
  EXPECT_EQ(out, nullptr);
  auto tri = make(7);
  testing::internal::CaptureStdout();
  // A triangle can hold normals but has none yet, so the call stays silent, unlike the one on a
  // point.
  tri->getNormals(&out);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(out, nullptr);
}

TEST(DrawObject, NullFunctionTableWarns) {
  auto obj = make(7);
  testing::internal::CaptureStdout();
  obj->setGLfunc(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  ## warning : openGL context is not active (recall setGLfunc after initialization "
            "of the graphics window) \n");
  EXPECT_FALSE(obj->checkGLfunc());
}

}  // namespace
