// Registry, filing tables, field degrees, name tables, palette layout and small window state.
#include <cstring>
#include <string>

#include "scenefixture.h"

namespace {

using SceneRegistry = SceneTest;

// The factory returns a raw pointer, and the unique_ptr takes over deleting it. Tests hand only
// get() to the scene, so an object that is still registered must be removed before its local owner
// goes out of scope.
std::unique_ptr<ZubDrawObject> make(int kind, int ref) {
  return std::unique_ptr<ZubDrawObject>(CreateZubDrawObjectPtrFromTyp(kind, ref));
}

// The buffer pointer is read before and after the second addObject, so a replaced buffer would
// show up as a different address. The size check on kind 7 also catches a duplicate filed under
// the same reference.
TEST_F(SceneRegistry, AddingTwiceWarnsAndKeepsTheFirstBuffer) {
  auto a = make(7, 1);
  scene->addObject(a.get());
  ZubBufferObject* first = scene->getBuffer(a.get());
  ASSERT_NE(first, nullptr);
  testing::internal::CaptureStdout();
  scene->addObject(a.get());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" warning : addObject: object "), std::string::npos);
  EXPECT_NE(out.find(" of type Triangle  already in scene "), std::string::npos);
  EXPECT_EQ(scene->getBuffer(a.get()), first);
  EXPECT_EQ(scene->getLstObj().value(7).size(), 1);
  scene->removeObject(a.get());
}

// Kind and reference together do not identify an object. Both tables keep several pointers under
// one reference, so removal has to match the pointer itself, or b would be lost along with a.
TEST_F(SceneRegistry, TwoObjectsOfOneKindAndReferenceAreBothKept) {
  auto a = make(8, 2), b = make(8, 2);
  scene->addObject(a.get());
  scene->addObject(b.get());
  scene->addDrawObject(a.get());
  scene->addDrawObject(b.get());
  EXPECT_EQ(scene->getLstObj().value(8).values(2).size(), 2);
  scene->removeObject(a.get());
  EXPECT_EQ(scene->getLstObj().value(8).values(2), QList<ZubDrawObject*>{b.get()});
  EXPECT_EQ(scene->getDrawObjects().value(8).values(2), QList<ZubDrawObject*>{b.get()});
  EXPECT_TRUE(scene->isRegistered(b.get()));
  EXPECT_FALSE(scene->isRegistered(a.get()));
  // Removing it again only warns.
  testing::internal::CaptureStdout();
  scene->removeObject(a.get());
  EXPECT_NE(testing::internal::GetCapturedStdout().find(" is not present in the scene "),
            std::string::npos);
  EXPECT_EQ(scene->registeredCount(), 1);
  scene->removeObject(b.get());
  EXPECT_EQ(scene->registeredCount(), 0);
  // Once its last object is gone, the kind's outer entry must be erased too, not left behind as an
  // empty inner map.
  EXPECT_FALSE(scene->getLstObj().contains(8));
}

TEST_F(SceneRegistry, FilingOperationsUseTheirKeysAndBounds) {
  auto o = make(41, 1);
  ZubSceneWindow* s = scene.get();
  s->addCutDrawTriangle(5, 0, 0, o.get());   // degree 5: nothing
  // With c = -2 the cut table refuses the object, while the user cut table below accepts the same
  // arguments.
  s->addCutDrawTriangle(2, 0, -2, o.get());  // c below -1: nothing
  EXPECT_TRUE(s->getCutTriObjects().isEmpty());
  struct Case {
    const QMap<int, ZubDrawObject*>& table;
    int key;
  };
  // Triangle, edge and quad keys here follow 16 * c + 4 * degree + number, and surface keys follow
  // 340 * c + 85 * degree + number. A negative c therefore gives distinct negative keys such as
  // -24 and -157.
  s->addUsrCutDrawTriangle(2, 0, -2, o.get());  // any c: -32 + 8
  s->addDrawSurface(2, 13, -1, o.get());        // -340 + 170 + 13
  s->addDrawEdge(1, 3, 0, o.get());             // 4 + 3
  s->addCustomDrawEdge(4, 0, -1, o.get());      // -16 + 16
  s->addSrfDrawQuad(3, 2, 1, o.get());          // 16 + 12 + 2
  const Case cases[] = {{s->getUsrCutTriObjects(), -24}, {s->getSurfaceObjects(), -157},
                        {s->getEdgeObjects(), 7},        {s->getCustomEdgObjects(), 0},
                        {s->getSrfQuaObjects(), 30}};
  for (const Case& c : cases) {
    // Comparing the whole key list, not just looking the key up, also proves that nothing else was
    // filed in that table.
    EXPECT_EQ(c.table.keys(), QList<int>{c.key});
    EXPECT_EQ(c.table.value(c.key), o.get());
  }
  // A taken key gets the new object in that table only.
  auto other = make(41, 2);
  s->addDrawEdge(1, 3, 0, other.get());
  EXPECT_EQ(s->getEdgeObjects().value(7), other.get());
  EXPECT_EQ(s->getSurfaceObjects().value(-157), o.get());
}

// The object is placed in as many tables as possible before a single removeObject call, which must
// clear its pointer from each of them. The second object stays filed to show that removal does not
// empty a table wholesale.
TEST_F(SceneRegistry, RemovedObjectLeavesNoDanglingEntries) {
  auto o = make(7, 1), keep = make(7, 2);
  scene->addObject(o.get());
  scene->addObject(keep.get());
  scene->addDrawObject(o.get());
  scene->addDrawSurface(1, 5, 0, o.get());
  scene->addCutDrawTriangle(1, 0, 0, o.get());
  scene->addDrawSurface(1, 5, 1, keep.get());
  const double xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // Vertex indices count from 1, so 1, 2, 3 name the three points in xyz.
  const int idx[3] = {1, 2, 3};
  scene->attachData(o.get(), 3, (const double(*)[3])xyz, 1, idx, nullptr, nullptr);
  ZubDrawSolution sol(1);
  ZubDrawJacobian jac(1);
  scene->setSolLocation(1);
  const double values[3] = {0, 1, 2};
  scene->attachData(&sol, o.get(), nullptr, values, 1, 3, true);
  scene->attachData(&jac, o.get(), nullptr, values, 1, 3);
  scene->getHiddenObjects().push(o.get());
  scene->getPickedStack().push(o.get());
  ASSERT_TRUE(scene->getSolutionObjects().contains(o.get()));
  scene->removeObject(o.get());
  // The removed object sat at 85 + 5 = 90 and the kept one, with c = 1, at 430, so only 430 may
  // remain.
  EXPECT_TRUE(scene->getSurfaceObjects().keys() == QList<int>{1 * 340 + 85 + 5});
  EXPECT_TRUE(scene->getCutTriObjects().isEmpty());
  EXPECT_FALSE(scene->getSolutionObjects().contains(o.get()));
  EXPECT_FALSE(scene->getJacobianObjects().contains(o.get()));
  EXPECT_TRUE(scene->getHiddenObjects().isEmpty());
  EXPECT_TRUE(scene->getPickedStack().isEmpty());
  EXPECT_FALSE(scene->getDrawObjects().contains(7));
  // The object may now be deleted; frames no longer reach it.
  o.reset();
  // Drawing walks the scene's tables, so a leftover pointer to the deleted object would be used
  // here.
  renderFrame();
  scene->removeObject(keep.get());
}

// The quad is registered but never filed in a cut table, so removeAllCutObjects must find its
// objects through the registry and not only through those tables.
TEST_F(SceneRegistry, RemovingAllCutObjectsKeepsOtherKinds) {
  auto cut = make(40, 1), quad = make(45, 1), face = make(7, 1), custom = make(69, 1);
  for (ZubDrawObject* o : {cut.get(), quad.get(), face.get(), custom.get()}) scene->addObject(o);
  scene->addCutDrawTriangle(1, 0, 0, cut.get());
  scene->addCustomDrawTriangle(1, 0, 0, custom.get());
  scene->removeAllCutObjects();
  EXPECT_FALSE(scene->isRegistered(cut.get()));
  EXPECT_FALSE(scene->isRegistered(quad.get()));
  EXPECT_TRUE(scene->isRegistered(face.get()));
  EXPECT_TRUE(scene->getCutTriObjects().isEmpty());
  scene->removeAllCustomObjects();
  EXPECT_FALSE(scene->isRegistered(custom.get()));
  EXPECT_TRUE(scene->getCustomTriObjects().isEmpty());
  EXPECT_TRUE(scene->isRegistered(face.get()));
  scene->removeObject(face.get());
}

// The depth test goes off only in the first row: transparency on, its depth option off and face
// mode 3. GL state carries over between rows, so the second row also proves that the test is
// switched back on.
TEST_F(SceneRegistry, TransparencyTurnsDepthTestOffOnlyWhenFacesAreShown) {
  struct Case {
    bool trans, transDepth;
    int faceMode;
    bool depth;
  } cases[] = {{true, false, 3, false}, {false, false, 3, true}, {true, true, 3, true},
               {true, false, 0, true}};
  for (const Case& c : cases) {
    scene->setRenTransDepthOn(c.transDepth);
    scene->setFaceRendering(c.faceMode);
    scene->setRenTransOn(c.trans);
    EXPECT_EQ(gl->glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depth)
        << c.trans << c.transDepth << c.faceMode;
  }
}

// Triangles of degree d have (d + 1)(d + 2) / 2 nodes, so 66 gives 10, and quads have (d + 1)
// squared, so 121 gives 10. A node count that fits no degree, such as 4 on kind 7, gives -1.
TEST(SceneTables, FieldDegreeByKindAndNodeCount) {
  struct Case {
    int kind, npe, degree;
  } cases[] = {{3, 1, 0},   {4, 3, 2},   {80, 11, 10}, {7, 1, 0},  {7, 6, 2},    {58, 66, 10},
               {7, 4, -1},  {11, 4, 1},  {12, 9, 2},   {64, 121, 10}, {11, 6, -1}, {65, 6, 1},
               {65, 9, 1},  {65, 3, -1}, {83, 1, 0},   {83, 3, 1},  {84, 3, 1},   {32, 1, -1}};
  for (const Case& c : cases) EXPECT_EQ(ZubSolDeg(c.kind, c.npe), c.degree) << c.kind << " " << c.npe;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZubSolDeg(83, 5), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning ZubSolDeg case not defined for type Polygon  \n");
}

// This degree depends on the kind alone and differs from the field degree above: kind 80 gives 4
// here but 10 there with 11 nodes. Values outside the table, -1 and 85, must give 0 and not read
// past its ends.
TEST(SceneTables, EntityDegreeOfDrawKinds) {
  struct Case {
    int kind, degree;
  } cases[] = {{3, 1}, {7, 1}, {84, 1}, {4, 2}, {78, 2}, {9, 3}, {63, 3},
               {36, 4}, {80, 4}, {0, 0}, {15, 0}, {33, 0}, {-1, 0}, {85, 0}};
  for (const Case& c : cases) EXPECT_EQ(ZubDrawTyp2Deg(c.kind), c.degree) << c.kind;
}

// Red is the third byte, green the second, blue the lowest and alpha the highest: 1 * 65536 + 2 *
// 256 + 3 = 66051.
TEST(SceneTables, DecodeIdUsesAllFourBytesWithoutOverflow) {
  struct Case {
    int r, g, b, a;
    unsigned id;
  } cases[] = {{0, 0, 0, 0, 0u},        {0, 0, 1, 0, 1u},
               {1, 2, 3, 0, 66051u},    {0, 0, 0, 1, 16777216u},
               {255, 255, 255, 127, 0x7fffffffu}, {0, 0, 0, 200, 200u << 24},
               {255, 255, 255, 255, 0xffffffffu}};
  // An alpha of 128 or more sets the sign bit of a 32-bit int, so the comparison is made on
  // unsigned values.
  for (const Case& c : cases) EXPECT_EQ((unsigned)decode_id(c.r, c.g, c.b, c.a), c.id);
}

TEST_F(SceneRegistry, FieldNamesAreBoundedToTheirSlots) {
  scene->resetPaletteParameters(2, 0);
  const std::string longName(3000, 'x');
  EXPECT_TRUE(scene->setVerSolName(2, longName.c_str()));
  const char* slot = scene->getVerSolNames() + 2 * ZubSceneWindow::kSolNameSize;
  // The last byte of the slot is kept for the terminator, so the long name is cut to one character
  // less than the slot size.
  EXPECT_EQ(std::strlen(slot), (size_t)ZubSceneWindow::kSolNameSize - 1);
  // Slot 1 was never set, so it must still be empty after the oversized write next to it.
  EXPECT_STREQ(scene->getVerSolNames() + ZubSceneWindow::kSolNameSize, "");
  EXPECT_FALSE(scene->setVerSolName(3, "beyond"));
  EXPECT_FALSE(scene->setEltSolName(1, "none"));
  EXPECT_STREQ(scene->getEltSolNames(), "");
  scene->resetPaletteParameters(1, 1);  // the first pair is released (checked by the sanitizer)
}

TEST_F(SceneRegistry, PaletteLabelsFollowTheBar) {
  scene->initcrdPal();
  scene->setcrdValPal();
  const float xs[5] = {-0.95f, -0.5f, 0.f, 0.5f, 0.95f};
  for (int i = 0; i < 5; i++) {
    EXPECT_NEAR(scene->getcrdValPal()[i][0], xs[i], 1e-6);
    EXPECT_NEAR(scene->getcrdValPal()[i][1], 0.775f, 1e-6);
  }
  const float vertical[4][3] = {{0.8f, -0.8f, 0}, {0.8f, 0.8f, 0}, {0.9f, 0.8f, 0}, {0.9f, -0.8f, 0}};
  scene->setcrdPal(vertical);
  // Label positions are derived from the bar's corners, so they are computed again after the
  // corners change.
  scene->setcrdValPal();
  // A bar in the right half: labels at its left, x = 0.8 - 0.025, from y = 0.75 down to -0.8.
  const double y0 = 0.75, y4 = -0.8, y2 = 0.5 * (y0 + y4);
  // The weights 10/19 and 9/19 add up to 1 and pull the inner labels towards the ends: with y2 =
  // -0.025, the second label lies near 0.383. On the default bar they turn 0.95 into 0.5.
  const double ys[5] = {y0, 10.0 / 19 * y0 + 9.0 / 19 * y2, y2, 10.0 / 19 * y4 + 9.0 / 19 * y2, y4};
  for (int i = 0; i < 5; i++) {
    EXPECT_NEAR(scene->getcrdValPal()[i][0], 0.775, 1e-6);
    EXPECT_NEAR(scene->getcrdValPal()[i][1], ys[i], 1e-6);
  }
}

// A dimension of -1 means unset. Going from 2 to 3 raises getDim, while getNavDim keeps the 2
// recorded first.
TEST_F(SceneRegistry, DimensionIsRecordedOnceThenOnlyWidened) {
  EXPECT_EQ(scene->getDim(), -1);
  scene->setDim(2);
  EXPECT_EQ(scene->getDim(), 2);
  scene->setDim(3);
  EXPECT_EQ(scene->getDim(), 3);
  EXPECT_EQ(scene->getNavDim(), 2);
  scene->unsetDim();
  EXPECT_EQ(scene->getDim(), -1);
  scene->setDim(2);
  EXPECT_EQ(scene->getNavDim(), 2);
  testing::internal::CaptureStdout();
  scene->updateSolution(3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "virtual function updateSolution is called !!! \n");
}

}  // namespace
