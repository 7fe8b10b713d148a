// Key commands of one scene window: a table of (key, state before, state expected, render or
// not), keys sent as key events carrying their code and text; what the background and the box
// look like after their keys; the spin and play timers; hiding and restoring picked surfaces;
// the quit keys ending the event loop.
#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>

#include "inputscene.h"

namespace {

// Each test drives an InputScene with key events and reads the result from the window's state, the
// hook counter, the frame counter or the pixels of a rendered frame. SceneKeys builds the window
// and owns the mesh objects; its press() delivers one key and tells whether that key rendered. The
// table test resets the window before each row, whereas the other tests run sequences in which
// each key starts from what the last one left. SceneHide adds a small mesh with element records,
// so that hiding one picked face can be followed to the objects sharing its element.
const double kBox[6] = {-1, 1, -1, 1, 0, 0};

// A key as the window system delivers it: a Qt key code and the text it typed.
struct Key {
  int code;
  QString text;
};
// Qt gives a letter one key code for both cases, the upper-case one, so 'b' and 'B' both carry
// code 66 and only the text tells them apart. Signs such as '+' pass through toupper unchanged.
// The cast keeps a negative char away from toupper, whose behaviour would be undefined.
Key text(char c) { return {std::toupper((unsigned char)c), QString(QChar(c))}; }
Key code(Qt::Key k) { return {k, QString()}; }

// Fixture whose window is an InputScene. It keeps the objects made by add() alive for as long as
// the scene refers to them, and SceneHide builds on it.
class SceneKeys : public SceneTest {
 protected:
  TestScene* makeScene() override { return new InputScene(); }
  // The unchecked cast holds because makeScene() creates an InputScene; a subclass that overrides
  // makeScene() must keep to that type.
  InputScene& w() { return *static_cast<InputScene*>(scene.get()); }
  // The base SetUp comes first because scene has to exist before it can be configured. What is set
  // here also becomes part of the default options that the table test restores before each row.
  void SetUp() override {
    SceneTest::SetUp();
    scene->setbbox(kBox);
    scene->setRenSha(3);
    scene->setRenLineOn(false);
  }
  // Delivers the key synchronously (nothing else runs in between); true when the window
  // rendered because of it.
  bool press(const Key& k) {
    // sendEvent returns only after the window has handled the key, so a changed frame count means
    // the handler itself rendered. A repaint merely posted for later would not be counted. The
    // event can live on the stack because sendEvent does not take ownership.
    const int before = scene->getFrameCount();
    QKeyEvent e(QEvent::KeyPress, k.code, Qt::NoModifier, k.text);
    QCoreApplication::sendEvent(scene.get(), &e);
    return scene->getFrameCount() != before;
  }
  // Creates an object of the given kind and reference, registers it and attaches its mesh. xyz
  // holds three numbers per point and idx counts points from 1. For two triangles, 18 numbers make
  // 6 points and 6 indices make 2 elements. parents holds one record per element, or is null when
  // the faces come from no volume element.
  ZubDrawObject* add(int kind, int ref, const std::vector<double>& xyz, const std::vector<int>& idx,
                     const int (*parents)[3]) {
    objects.emplace_back(CreateZubDrawObjectPtrFromTyp(kind, ref));
    // The raw pointer stays valid when the vector grows, since moving a unique_ptr does not move
    // the object it owns.
    ZubDrawObject* o = objects.back().get();
    scene->addObject(o);
    scene->addDrawObject(o);
    const int npe = ZubDrawTyp2Siz(kind);
    scene->attachData(o, (int)xyz.size() / 3, (const double(*)[3])xyz.data(),
                      (int)idx.size() / npe, idx.data(), parents, kBox);
    return o;
  }
  // Window position of mesh point (x, y).
  static QPoint window(double x, double y) { return QPoint(px(0.5 * x), kSize - 1 - px(0.5 * y)); }
  // The objects leave the scene while both still exist. The vector frees them only when the
  // fixture itself is destroyed, after the base TearDown, so the scene must hold no pointer to
  // them by then.
  void TearDown() override {
    for (auto& o : objects) scene->removeObject(o.get());
    SceneTest::TearDown();
  }
  std::vector<std::unique_ptr<ZubDrawObject>> objects;
};

// One row of the table: start prepares the state on top of the common reset, the key is pressed,
// and expect checks what came of it. expect may also undo a setting that the reset does not cover.
struct KeyCase {
  const char* name;
  Key key;
  // std::function rather than a plain function pointer, because one row captures a value, the NaN.
  std::function<void(InputScene&)> start;
  std::function<void(InputScene&)> expect;
  bool renders;
};

void noStart(InputScene&) {}

// Runs every row against the same window, so a row must set any state it depends on that the reset
// at the top of the loop leaves alone.
TEST_F(SceneKeys, EachKeyChangesItsStateAndRendersWhenItShould) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const KeyCase cases[] = {
      // background
      {"b to black", text('b'), [](InputScene& s) { s.ren.BlackBackgroundOn = false; },
       [](InputScene& s) { EXPECT_TRUE(s.ren.BlackBackgroundOn); }, true},
      {"b to white", text('b'), [](InputScene& s) { s.ren.BlackBackgroundOn = true; },
       [](InputScene& s) { EXPECT_FALSE(s.ren.BlackBackgroundOn); }, true},
      // face and edge modes: bits 1-3 of the words, bit 0 kept
      {"f from grey", text('f'), [](InputScene& s) { s.ren.RenMod = 7; },
       [](InputScene& s) { EXPECT_EQ(s.ren.RenMod, 1u); }, true},
      {"f from off", text('f'), [](InputScene& s) { s.ren.RenMod = 1; },
       [](InputScene& s) { EXPECT_EQ(s.ren.RenMod, 3u); }, true},
      {"f from ref", text('f'), [](InputScene& s) { s.ren.RenMod = 4; },
       [](InputScene& s) { EXPECT_EQ(s.ren.RenMod, 6u); }, true},
      {"F from grey never gives off", text('F'),
       [](InputScene& s) {
         s.ren.RenEdgMod = 7;
         s.ren.EdgeOn = false;
       },
       [](InputScene& s) {
         // The word 7 is mode 3 with bit 0 set. The face key wraps from there to mode 0, giving 1,
         // but the edge key skips mode 0 and wraps to mode 1: 1 * 2 + 1 = 3.
         EXPECT_EQ(s.ren.RenEdgMod, 3u);
         // Cycling the edge mode also switches the edges on, as start had turned them off.
         EXPECT_TRUE(s.ren.EdgeOn);
       },
       true},
      {"F from off", text('F'), [](InputScene& s) { s.ren.RenEdgMod = 1; },
       [](InputScene& s) { EXPECT_EQ(s.ren.RenEdgMod, 3u); }, true},
      {"F from back", text('F'), [](InputScene& s) { s.ren.RenEdgMod = 3; },
       [](InputScene& s) { EXPECT_EQ(s.ren.RenEdgMod, 5u); }, true},
      // tessellation level
      {"t up", text('t'), [](InputScene& s) { s.ren.TessLevel = 4; },
       [](InputScene& s) { EXPECT_EQ(s.ren.TessLevel, 5); }, true},
      {"t at 125", text('t'), [](InputScene& s) { s.ren.TessLevel = 125; },
       [](InputScene& s) { EXPECT_EQ(s.ren.TessLevel, 125); }, true},
      {"T down", text('T'), [](InputScene& s) { s.ren.TessLevel = 4; },
       [](InputScene& s) { EXPECT_EQ(s.ren.TessLevel, 3); }, true},
      {"T at 1", text('T'), [](InputScene& s) { s.ren.TessLevel = 1; },
       [](InputScene& s) { EXPECT_EQ(s.ren.TessLevel, 1); }, true},
      // field of view
      {"z from 30", text('z'), [](InputScene& s) { s.setfov(30); },
       [](InputScene& s) { EXPECT_DOUBLE_EQ(s.getfov(), 27); }, true},
      {"Z from 30", text('Z'), [](InputScene& s) { s.setfov(30); },
       [](InputScene& s) { EXPECT_DOUBLE_EQ(s.getfov(), 33); }, true},
      {"Z from 170", text('Z'), [](InputScene& s) { s.setfov(170); },
       [](InputScene& s) { EXPECT_EQ(s.getfov(), 179); }, true},
      {"z at the bottom", text('z'), [](InputScene& s) { s.setfov(1e-9); },
       [](InputScene& s) { EXPECT_EQ(s.getfov(), 1e-9); }, true},
      // shrink: computed in double, stored in float, bounds 0.1 and 1; the geometry is rebuilt
      {"F5 from 1", code(Qt::Key_F5), [](InputScene& s) { s.ren.Shrink = 1; },
       [](InputScene& s) {
         // F5 is a toggle: from exactly 1 it goes to 0.95, and from a smaller value, 0.95 or 0.5
         // in the next rows, it returns to 1. F6 and F7 move by 0.05 instead and stop at the
         // bounds.
         EXPECT_EQ(s.ren.Shrink, 0.95f);
         EXPECT_EQ(s.count("shrink"), 1);
       },
       true},
      {"F5 from 0.95", code(Qt::Key_F5), [](InputScene& s) { s.ren.Shrink = 0.95f; },
       [](InputScene& s) { EXPECT_EQ(s.ren.Shrink, 1.f); }, true},
      {"F5 from 0.5", code(Qt::Key_F5), [](InputScene& s) { s.ren.Shrink = 0.5f; },
       [](InputScene& s) { EXPECT_EQ(s.ren.Shrink, 1.f); }, true},
      {"F6 from 0.5", code(Qt::Key_F6), [](InputScene& s) { s.ren.Shrink = 0.5f; },
       [](InputScene& s) { EXPECT_EQ(s.ren.Shrink, (float)(0.5 - 0.05)); }, true},
      {"F6 from 0.12", code(Qt::Key_F6), [](InputScene& s) { s.ren.Shrink = 0.12f; },
       [](InputScene& s) { EXPECT_EQ(s.ren.Shrink, 0.1f); }, true},
      {"F7 from 0.98", code(Qt::Key_F7), [](InputScene& s) { s.ren.Shrink = 0.98f; },
       [](InputScene& s) { EXPECT_EQ(s.ren.Shrink, 1.f); }, true},
      // sizes, and the mini-mesh layers in mini-mesh mode
      {"minus to zero", text('-'),
       [](InputScene& s) {
         s.ren.WireSiz = 0.01f;
         s.ren.PointSize = 8;
       },
       [](InputScene& s) {
         // The wire step is larger than 0.01, so the result stops at 0 instead of going negative.
         // The point step is 0.25, and 8 - 0.25 = 7.75 is exact in float.
         EXPECT_EQ(s.ren.WireSiz, 0.f);
         EXPECT_EQ(s.ren.PointSize, 7.75f);
       },
       true},
      {"minus of not a number", text('-'),
       [nan](InputScene& s) {
         s.ren.WireSiz = nan;
         s.ren.PointSize = nan;
       },
       [](InputScene& s) {
         // Every ordered comparison with NaN is false, so a plain "if below zero, set zero" would
         // let it through. The row requires the lower bound to catch NaN as well.
         EXPECT_EQ(s.ren.WireSiz, 0.f);
         EXPECT_EQ(s.ren.PointSize, 0.f);
       },
       true},
      {"plus", text('+'),
       [](InputScene& s) {
         s.ren.WireSiz = 0.25f;
         s.ren.PointSize = 8;
       },
       [](InputScene& s) {
         // The comparison is exact, so the expected value is formed the same way as the shrink
         // values: added in double, then narrowed to float. Writing 0.25f + 0.025f could differ in
         // the last bit.
         EXPECT_EQ(s.ren.WireSiz, (float)(0.25 + 0.025));
         EXPECT_EQ(s.ren.PointSize, 8.25f);
       },
       true},
      {"plus in mini-mesh mode", text('+'),
       [](InputScene& s) {
         s.setMiniMeshOn(true);
         s.ren.PointSize = 8;
       },
       [](InputScene& s) {
         // In mini-mesh mode the key goes to the layer hook and the point size stays at 8, where
         // the row before it grew to 8.25.
         EXPECT_EQ(s.count("more"), 1);
         EXPECT_EQ(s.ren.PointSize, 8.f);
         // The reset in the loop does not touch mini-mesh mode, so the row switches it off itself;
         // otherwise later rows would run with it on.
         s.setMiniMeshOn(false);
       },
       true},
      {"minus in mini-mesh mode", text('-'),
       [](InputScene& s) {
         s.setMiniMeshOn(true);
         s.ren.PointSize = 8;
       },
       [](InputScene& s) {
         EXPECT_EQ(s.count("less"), 1);
         EXPECT_EQ(s.ren.PointSize, 8.f);
         s.setMiniMeshOn(false);
       },
       true},
      // bounding box, points, numbers
      {"B", text('B'), [](InputScene& s) { s.setShowBbox(false); },
       [](InputScene& s) { EXPECT_TRUE(s.getShowBbox()); }, true},
      {"D", text('D'), [](InputScene& s) { s.setDisPnt(false); },
       [](InputScene& s) { EXPECT_TRUE(s.getDisPnt()); }, true},
      {"P", text('P'), [](InputScene& s) { s.setNumPnt(true); },
       [](InputScene& s) { EXPECT_FALSE(s.getNumPnt()); }, true},
      // switches of the display options
      {"a", text('a'), [](InputScene& s) { s.ren.AxisOn = false; },
       [](InputScene& s) { EXPECT_TRUE(s.ren.AxisOn); }, true},
      {"g", text('g'), [](InputScene& s) { s.ren.CornerOn = true; },
       [](InputScene& s) { EXPECT_FALSE(s.ren.CornerOn); }, true},
      {"N", text('N'), [](InputScene& s) { s.ren.CheckInOut = false; },
       [](InputScene& s) { EXPECT_TRUE(s.ren.CheckInOut); }, true},
      {"u", text('u'), [](InputScene& s) { s.ren.TextOn = true; },
       [](InputScene& s) { EXPECT_FALSE(s.ren.TextOn); }, true},
      {"U", text('U'), [](InputScene& s) { s.ren.CutOn = true; },
       [](InputScene& s) { EXPECT_FALSE(s.ren.CutOn); }, true},
      {"v", text('v'), [](InputScene& s) { s.ren.HideVolOn = false; },
       [](InputScene& s) { EXPECT_TRUE(s.ren.HideVolOn); }, true},
      {"Y", text('Y'), [](InputScene& s) { s.ren.LineSurfOn = true; },
       [](InputScene& s) { EXPECT_FALSE(s.ren.LineSurfOn); }, true},
      {"e", text('e'), [](InputScene& s) { s.ren.TransOn = false; },
       [](InputScene& s) { EXPECT_TRUE(s.ren.TransOn); }, true},
      {"E", text('E'), [](InputScene& s) { s.ren.EdgeOn = false; },
       [](InputScene& s) {
         EXPECT_TRUE(s.ren.EdgeOn);
         EXPECT_EQ(s.count("edges"), 1);
       },
       true},
      {"L", text('L'), [](InputScene& s) { s.ren.TessOn = false; },
       [](InputScene& s) { EXPECT_TRUE(s.ren.TessOn); }, true},
      {"l without tessellation", text('l'),
       [](InputScene& s) {
         s.ren.TessOn = false;
         s.ren.LineOn = false;
       },
       [](InputScene& s) { EXPECT_TRUE(s.ren.LineOn); }, true},
      {"l with tessellation", text('l'),
       [](InputScene& s) {
         // With tessellation on the key is refused: LineOn keeps its value and no frame is drawn,
         // unlike the row above.
         s.ren.TessOn = true;
         s.ren.LineOn = false;
       },
       [](InputScene& s) { EXPECT_FALSE(s.ren.LineOn); }, false},
      {"r after none", text('r'), [](InputScene& s) { s.ren.ShaMod = 3; },
       [](InputScene& s) { EXPECT_EQ(s.ren.ShaMod, 0); }, true},
      {"m", text('m'), [](InputScene& s) { s.ren.SolOn = 2; },
       [](InputScene& s) {
         // SolOn counts through 0, 1 and 2, so 2 wraps to 0. IsoOn in the next row moves from 1 to
         // 2 in the same way.
         EXPECT_EQ(s.ren.SolOn, 0);
         EXPECT_EQ(s.count("bottom"), 1);
       },
       true},
      {"o", text('o'), [](InputScene& s) { s.ren.IsoOn = 1; },
       [](InputScene& s) { EXPECT_EQ(s.ren.IsoOn, 2); }, true},
      // dimension of interaction
      {"k from 3", text('k'), [](InputScene& s) { s.navDim = 3; },
       [](InputScene& s) { EXPECT_EQ(s.navDim, 2); }, true},
      {"k from 2", text('k'), [](InputScene& s) { s.navDim = 2; },
       [](InputScene& s) { EXPECT_EQ(s.navDim, 3); }, true},
      {"K renders only", text('K'), noStart, [](InputScene&) {}, true},
      {"G does nothing", text('G'), noStart, [](InputScene&) {}, false},
      // fields
      {"n without a field list", text('n'), [](InputScene& s) { s.setCurSol(0); },
       [](InputScene& s) {
         // Field list 0 means none is current, so the key neither picks a list nor asks for a
         // solution update.
         EXPECT_EQ(s.getCurSol(), 0);
         EXPECT_EQ(s.count("solution"), 0);
       },
       false},
      {"n to the element fields", text('n'),
       [](InputScene& s) {
         s.setCurSol(1);
         s.setNbrEltSol(2);
       },
       [](InputScene& s) {
         // List 1 holds the vertex fields and list 2 the element fields. The switch happens only
         // when the target list has fields: here it has 2, and in the next row 0 keeps the current
         // list at 1.
         EXPECT_EQ(s.getCurSol(), 2);
         EXPECT_EQ(s.count("solution"), 1);
         // Step 0 reloads the solution at the same position; the '>' and '<' rows below pass 1 and
         // -1.
         EXPECT_EQ(s.lastStep, 0);
       },
       true},
      {"n without element fields", text('n'),
       [](InputScene& s) {
         s.setCurSol(1);
         s.setNbrEltSol(0);
       },
       [](InputScene& s) { EXPECT_EQ(s.getCurSol(), 1); }, false},
      {"n back to the vertex fields", text('n'),
       [](InputScene& s) {
         s.setCurSol(2);
         s.setNbrVerSol(1);
       },
       [](InputScene& s) { EXPECT_EQ(s.getCurSol(), 1); }, true},
      {"p without a field", text('p'), [](InputScene& s) { s.ren.PalOn = true; },
       [](InputScene& s) { EXPECT_TRUE(s.ren.PalOn); }, false},
      {"p with a field not shown", text('p'),
       [](InputScene& s) {
         // This row and the next both start with the default PalOn and end with opposite values,
         // because only the second one shows the field through SolOn.
         s.solExist = true;
         s.ren.SolOn = 0;
         s.ren.IsoOn = 0;
       },
       [](InputScene& s) {
         EXPECT_TRUE(s.ren.PalOn);
         EXPECT_TRUE(s.sol);  // the programs are rebuilt for the field all the same
       },
       false},
      {"p with a field shown", text('p'),
       [](InputScene& s) {
         s.solExist = true;
         s.ren.SolOn = 1;
       },
       [](InputScene& s) { EXPECT_FALSE(s.ren.PalOn); }, true},
      {"M without a field", text('M'), [](InputScene& s) { s.ren.MetOn = false; },
       [](InputScene& s) { EXPECT_FALSE(s.ren.MetOn); }, false},
      {"M with a field", text('M'),
       [](InputScene& s) {
         s.solExist = true;
         s.ren.MetOn = false;
       },
       [](InputScene& s) { EXPECT_TRUE(s.ren.MetOn); }, true},
      {"next field", text('>'), noStart,
       [](InputScene& s) {
         EXPECT_EQ(s.count("solution"), 1);
         EXPECT_EQ(s.lastStep, 1);
       },
       true},
      {"previous field", text('<'), noStart, [](InputScene& s) { EXPECT_EQ(s.lastStep, -1); },
       true},
      {"j computes the minimal jacobian", text('j'), [](InputScene& s) { s.ren.JacOn = false; },
       [](InputScene& s) { EXPECT_TRUE(s.ren.JacOn); }, true},
      // view
      {"Left", code(Qt::Key_Left), [](InputScene& s) { s.setfov(30); },
       [](InputScene& s) { EXPECT_EQ(s.trackBall.getTranslation(), QVector3D(0.03f, 0, 0)); },
       true},
      {"Right", code(Qt::Key_Right), [](InputScene& s) { s.setfov(30); },
       [](InputScene& s) { EXPECT_EQ(s.trackBall.getTranslation(), QVector3D(-0.03f, 0, 0)); },
       true},
      {"Up", code(Qt::Key_Up), [](InputScene& s) { s.setfov(10); },
       [](InputScene& s) { EXPECT_EQ(s.trackBall.getTranslation(), QVector3D(0, -0.01f, 0)); },
       true},
      {"Down", code(Qt::Key_Down), [](InputScene& s) { s.setfov(30); },
       [](InputScene& s) { EXPECT_EQ(s.trackBall.getTranslation(), QVector3D(0, 0.03f, 0)); },
       true},
      {"i resets the view", text('i'),
       [](InputScene& s) {
         s.setfov(50);
         s.trackBall.setTranslation(QVector3D(1, 2, 3));
       },
       [](InputScene& s) {
         EXPECT_EQ(s.getfov(), 30);
         EXPECT_EQ(s.trackBall.getTranslation(), QVector3D(0, 0, 0));
       },
       true},
      // keys without a command
      {"F11", code(Qt::Key_F11), noStart, [](InputScene&) {}, false},
      {"Enter of the keypad", {Qt::Key_Enter, QString("\r")}, noStart, [](InputScene&) {}, false},
      {"two characters", {Qt::Key_A, QString("aa")}, [](InputScene& s) { s.ren.AxisOn = false; },
       [](InputScene& s) { EXPECT_FALSE(s.ren.AxisOn); }, false},
      // keys whose answer renders, or that render nothing
      {"w writes the state", text('w'), noStart,
       [](InputScene& s) {
         EXPECT_EQ(s.count("state"), 1);
         EXPECT_EQ(s.stateName, "zubel.state");
       },
       false},
      {"Return without a demand", code(Qt::Key_Return), noStart, [](InputScene&) {}, true},
      {"F9", code(Qt::Key_F9), noStart, [](InputScene& s) { EXPECT_EQ(s.count("prev"), 1); }, true},
      {"F10", code(Qt::Key_F10), noStart, [](InputScene& s) { EXPECT_EQ(s.count("next"), 1); },
       true},
      {"F12", code(Qt::Key_F12), noStart,
       [](InputScene& s) { EXPECT_EQ(s.count("allfaces"), 1); }, true},
      // cut plane keys need a 3-D interaction
      {"F1 in 2-D", code(Qt::Key_F1), [](InputScene& s) { s.navDim = 2; },
       [](InputScene& s) { EXPECT_FALSE(s.getuseCutPlane()); }, false},
      {"F1 builds the cut elements once", code(Qt::Key_F1),
       [](InputScene& s) {
         // The reset marks the cut as ready, so the row has to clear that flag to see F1 build the
         // cut elements. With the flag still set, the hook count would say nothing about the first
         // build.
         s.setCutReady(false);
         s.trackBall.setVelocity(3);
       },
       [](InputScene& s) {
         EXPECT_TRUE(s.getuseCutPlane());
         EXPECT_TRUE(s.getCutReady());
         EXPECT_EQ(s.count("cut"), 1);
       },
       true},
      {"F1 off with a stale cut", code(Qt::Key_F1),
       [](InputScene& s) {
         s.setuseCutPlane(true);
         s.setCutReady(true);
         // A stale cut is brought up to date even when the plane is being switched off, which is
         // why the cut hook is expected once and the flag is cleared.
         s.setCutStale(true);
       },
       [](InputScene& s) {
         EXPECT_FALSE(s.getuseCutPlane());
         EXPECT_FALSE(s.getCutStale());
         EXPECT_EQ(s.count("cut"), 1);
       },
       true},
      {"F2 in 2-D", code(Qt::Key_F2),
       [](InputScene& s) {
         s.navDim = 2;
         // The cut plane is on so that the 2-D interaction is the only reason left for refusing
         // the key; the row after it tests the opposite, 3-D with the plane off.
         s.setuseCutPlane(true);
       },
       [](InputScene& s) { EXPECT_EQ(s.trackBall.mode, 1); }, false},
      {"F2 without the cut plane", code(Qt::Key_F2), noStart,
       [](InputScene& s) { EXPECT_EQ(s.trackBall.mode, 1); }, false},
      {"F3 through the middle of the box", code(Qt::Key_F3),
       [](InputScene& s) {
         const double box[6] = {-2, 4, -1, 1, 0, 0};
         s.setbbox(box);
         s.setuseCutPlane(true);
         s.trackBall.setPlanTranslation(QVector3D(1, 1, 1));
       },
       [](InputScene& s) {
         // The x range is -2 to 4, so the middle is (-2 + 4) / 2 = 1 and the plane x = 1 is stored
         // as (1, 0, 0, -1), the last number being minus the offset.
         EXPECT_EQ(s.trackBall.getCutPlane(), QVector4D(1, 0, 0, -1));
         // The earlier translation of (1, 1, 1) has to be dropped, or it would shift the plane
         // away from the middle of the box.
         EXPECT_EQ(s.trackBall.getPlanTranslation(), QVector3D(0, 0, 0));
         EXPECT_EQ(s.count("cut"), 1);
       },
       true},
      {"F3 with the plane off", code(Qt::Key_F3),
       [](InputScene& s) { s.trackBall.setCutPlane(QVector4D(0, 1, 0, 2)); },
       [](InputScene& s) {
         // With the plane off the key still renders, but the stored plane and the cut elements are
         // left as they were.
         EXPECT_EQ(s.trackBall.getCutPlane(), QVector4D(0, 1, 0, 2));
         EXPECT_EQ(s.count("cut"), 0);
       },
       true},
      {"C in 2-D", text('C'),
       [](InputScene& s) {
         s.navDim = 2;
         s.setuseCutPlane(true);
       },
       [](InputScene& s) { EXPECT_FALSE(s.getCapping()); }, false},
      {"C caps", text('C'), [](InputScene& s) { s.setuseCutPlane(true); },
       [](InputScene& s) {
         EXPECT_TRUE(s.getCapping());
         EXPECT_EQ(s.count("capping"), 1);
       },
       true},
      {"C uncaps", text('C'),
       [](InputScene& s) {
         s.setuseCutPlane(true);
         s.setCapping(true);
       },
       [](InputScene& s) {
         // Capping on calls the capping hook, while capping off calls the cut hook, since the
         // plain cut has to be shown again.
         EXPECT_FALSE(s.getCapping());
         EXPECT_EQ(s.count("cut"), 1);
       },
       true},
      {"C in plane mode", text('C'),
       [](InputScene& s) {
         s.setuseCutPlane(true);
         // In trackball mode 2 the mouse moves the plane. C leaves capping off there, although it
         // still renders.
         s.trackBall.mode = 2;
       },
       [](InputScene& s) { EXPECT_FALSE(s.getCapping()); }, true},
  };
  // A copy taken after SetUp, so it includes the fixture's own options and is not changed by the
  // rows.
  const ZubRenderOption defaults = scene->getRen();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    InputScene& s = w();
    // Each case starts from the same window state.
    s.setRen(defaults);
    // The reset covers the render options, hook counts, view, cut flags, field flags and box.
    // Field list numbers, mini-mesh mode, the box and point switches and the stored cut plane
    // carry over from row to row.
    s.calls.clear();
    s.navDim = 3;
    // The view rows rely on this angle: an arrow key moves by the angle / 1000, 0.03 at 30 and
    // 0.01 at 10. The z and Z keys change the angle by a tenth, giving 27 or 33, and 170 + 17 =
    // 187 is held at 179.
    s.setfov(30);
    s.trackBall.setTranslation(QVector3D(0, 0, 0));
    s.trackBall.mode = 1;
    s.setuseCutPlane(false);
    s.setCapping(false);
    s.setCutReady(true);
    s.setCutStale(false);
    s.solExist = s.sol = false;
    s.setbbox(kBox);
    // start runs after the whole reset, so that its settings win over the common ones.
    c.start(s);
    EXPECT_EQ(press(c.key), c.renders);
    c.expect(s);
  }
}

TEST_F(SceneKeys, BackgroundAndBoxAsDrawnAfterTheirKeys) {
  std::unique_ptr<ZubDrawObject> box(CreateZubDrawObjectPtrFromTyp(31, 1));
  scene->addObject(box.get());
  scene->setWireSiz(2);  // lines 6 pixels wide
  // Mesh coordinates are halved on their way to the window, so the box side at x = -1 lies at
  // -0.5. Its pixel is read at mid height, away from the corners.
  const int left = px(-0.5), middle = kSize / 2;
  renderFrame();
  EXPECT_EQ(pixel(middle, middle)[0], 255);
  EXPECT_EQ(pixel(left, middle)[0], 255);  // no box yet
  // Through the window system: key code and text as QTest types them.
  typeKey(scene.get(), 'b');
  typeKey(scene.get(), 'B');
  renderFrame();
  EXPECT_EQ(pixel(middle, middle)[0], 0) << "black background";
  // The box is drawn in the colour of reference 3: 120 of 255.
  EXPECT_NEAR(pixel(left, middle)[0], 120, 2) << "left side of the box";
  typeKey(scene.get(), 'b');
  renderFrame();
  EXPECT_EQ(pixel(middle, middle)[0], 255) << "white again";
  // The object is local to the test and would be destroyed before the scene, so it is taken out
  // first.
  scene->removeObject(box.get());
}

TEST_F(SceneKeys, FaceModeOffLeavesTheBackground) {
  std::unique_ptr<ZubDrawObject> tri(CreateZubDrawObjectPtrFromTyp(7, 1));
  scene->addObject(tri.get());
  scene->addDrawObject(tri.get());
  const double xyz[3][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}};
  const int idx[3] = {1, 2, 3};
  scene->attachData(tri.get(), 3, xyz, 1, idx, nullptr, kBox);
  // The centroid of the triangle is (-1/3, -1/3), and halving it gives -0.5 / 3. That pixel lies
  // well inside the face, away from its edges.
  const int x = px(-0.5 / 3), y = px(-0.5 / 3);
  renderFrame();
  EXPECT_NEAR(pixel(x, y)[0], 217, 1) << "grey faces";
  typeKey(scene.get(), 'f');  // grey -> off
  renderFrame();
  EXPECT_EQ(pixel(x, y)[0], 255) << "faces off";
  scene->removeObject(tri.get());
}

TEST_F(SceneKeys, ClippingAndCappingModesTakeTheMouseAndGiveItBack) {
  InputScene& s = w();
  s.setuseCutPlane(true);
  s.trackBall.setVelocity(2);
  EXPECT_TRUE(press(code(Qt::Key_F2)));
  EXPECT_EQ(s.trackBall.mode, 2);
  // Entering plane mode does not rebuild the cut; leaving it does, once. The count below therefore
  // rises from 0 to 1 on the second F2.
  EXPECT_EQ(s.count("cut"), 0);
  EXPECT_TRUE(press(code(Qt::Key_F2)));
  EXPECT_EQ(s.trackBall.mode, 1);
  EXPECT_FALSE(s.getCapping());
  EXPECT_EQ(s.count("cut"), 1);
  // F4 enters the same mode as F2 but leaves with capping on, and so through the capping hook
  // instead of the cut hook.
  EXPECT_TRUE(press(code(Qt::Key_F4)));
  EXPECT_EQ(s.trackBall.mode, 2);
  EXPECT_TRUE(press(code(Qt::Key_F4)));
  EXPECT_EQ(s.trackBall.mode, 1);
  EXPECT_TRUE(s.getCapping());
  EXPECT_EQ(s.count("capping"), 1);
}

// The two keys share one switch: each switches the display on with its kind, the key of the
// kind attached (as the mesh viewer records it) switches it off, and the key of the other kind
// keeps it on and asks for its own.
TEST_F(SceneKeys, JacobianKeysShareTheirSwitch) {
  QSignalSpy minimal(scene.get(), &ZubSceneWindow::computeMeshJacobianMinimal);
  QSignalSpy full(scene.get(), &ZubSceneWindow::computeMeshJacobian);
  const struct {
    char key;
    int attached;  // the kind attached when the key comes: 0 none, 1 exact, 2 minimal
    bool on;
    int minimalAsked, fullAsked;
  } steps[] = {
      {'j', 0, true, 1, 0},  {'J', 2, true, 1, 1}, {'J', 1, false, 1, 1}, {'J', 1, true, 1, 2},
      {'j', 1, true, 2, 2},  {'j', 2, false, 2, 2}, {'J', 0, true, 2, 3}, {'J', 0, false, 2, 3},
  };
  // The steps build on each other and the signal counts add up. The second step finds the display
  // on with kind 2 attached, so J keeps it on and asks for its own kind. In the last step the
  // display is on with nothing attached, and J switches it off without asking again.
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(1, s.key) + " over kind " + std::to_string(s.attached));
    // The test plays the viewer's part here, setting the attached kind by hand before each key.
    w().jacMode = s.attached;
    press(text(s.key));
    EXPECT_EQ(scene->getRen().JacOn, s.on);
    EXPECT_EQ(minimal.count(), s.minimalAsked);
    EXPECT_EQ(full.count(), s.fullAsked);
  }
}

TEST_F(SceneKeys, PaletteStepFollowsTheNextField) {
  const float levels[5] = {0, 1, 2, 3, 4};
  ZubDrawPalette pal(levels, rainbow, 0, true);
  scene->addPalette(&pal);
  // Checked first, because a palette that was not forced to begin with would let the check after
  // the key pass for nothing.
  ASSERT_TRUE(pal.getIsForced());
  press(text('>'));
  EXPECT_FALSE(pal.getIsForced());
  scene->removeObject(&pal);
}

TEST_F(SceneKeys, SceneCentreKeysAnswerThroughTheViewer) {
  QSignalSpy shown(scene.get(), &ZubSceneWindow::showSceneCenter);
  EXPECT_FALSE(press(text('c')));
  EXPECT_EQ(shown.count(), 1);
  EXPECT_FALSE(press(text('V')));  // nothing picked
  EXPECT_TRUE(w().centred.empty());
  ZubDrawObject o(7, 1);
  w().pickedStack.push(&o);
  EXPECT_FALSE(press(text('V')));
  ASSERT_EQ(w().centred.size(), 1u);
  EXPECT_EQ(w().centred[0], &o);
  // The stack holds the address of a local object, so it is emptied before that object goes out of
  // scope.
  w().pickedStack.clear();
}

TEST_F(SceneKeys, SpinStartsAZeroTimerAndStopsIt) {
  InputScene& s = w();
  // Starting from the identity makes any turn at all visible as a difference.
  s.trackBall.setRotation(QQuaternion());
  typeKey(scene.get(), 'A');
  EXPECT_TRUE(s.getAnimateOn());
  ASSERT_TRUE(s.getAnimTimer().isActive());
  EXPECT_EQ(s.getAnimTimer().interval(), 0);
  // The view turns about the vertical axis on passes of the event loop.
  QTRY_VERIFY_WITH_TIMEOUT(s.trackBall.getRotation() != QQuaternion(), 10000);
  typeKey(scene.get(), 'A');
  EXPECT_FALSE(s.getAnimateOn());
  EXPECT_FALSE(s.getAnimTimer().isActive()) << "a 0 ms timer left running keeps a core busy";
  const QQuaternion stopped = s.trackBall.getRotation();
  // qWait keeps the event loop running, so a timer still active would turn the view during these
  // 50 ms and fail the next check.
  QTest::qWait(50);
  EXPECT_EQ(s.trackBall.getRotation(), stopped);
  EXPECT_EQ(s.getProfiler().lastTime, -1);
}

TEST_F(SceneKeys, PlayKeyStartsAndStopsTheSeries) {
  InputScene& s = w();
  s.setIntervalAllSol(0);
  EXPECT_TRUE(press(code(Qt::Key_F8)));
  EXPECT_TRUE(s.getPlayAllOn());
  // Two plays show that the timer repeats; a single one could come from the key press itself. The
  // interval of 0 keeps the wait short.
  QTRY_VERIFY_WITH_TIMEOUT(s.count("play") >= 2, 10000);
  press(code(Qt::Key_F8));
  EXPECT_FALSE(s.getPlayAllOn());
  EXPECT_FALSE(s.getPlayTimer().isActive());
  const int plays = s.count("play");
  QTest::qWait(50);
  EXPECT_EQ(s.count("play"), plays);
}

TEST_F(SceneKeys, SpaceWritesTheScreenshotOfTheNextRender) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString previous = QDir::currentPath();
  // The screenshot goes to the current directory, and press() renders before it returns, so the
  // directory needs to be changed only around that call. It is restored before the checks, since a
  // failing ASSERT leaves the test at once and the temporary directory is then deleted.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  EXPECT_TRUE(press(code(Qt::Key_Space)));
  QDir::setCurrent(previous);
  const QStringList files = QDir(dir.path()).entryList({"screenshot_*.jpg"}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  QFile f(dir.filePath(files[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray head = f.read(3);
  // A JPEG file starts with the bytes FF D8 FF, so this checks the content and not just the file
  // name.
  EXPECT_EQ(head, QByteArray("\xff\xd8\xff", 3)) << "JPEG";
  EXPECT_FALSE(scene->getScreenShotPending());
}

TEST_F(SceneKeys, QuitKeysEndTheEventLoopAndSayGoodbyeOnce) {
  for (Qt::Key k : {Qt::Key_Q, Qt::Key_Escape}) {
    SCOPED_TRACE(k == Qt::Key_Q ? "q" : "Escape");
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // Closing the last window would otherwise end the loop by itself, and the test could not tell
    // whether the key had asked to quit. The setting belongs to the application, so it is put back
    // at the end of each pass.
    app->setQuitOnLastWindowClosed(false);
    scene->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.get()));
    bool gaveUp = false;
    // Two presses queued at once: the second finds the quit pending.
    QTimer::singleShot(0, scene.get(), [this, k] {
      QKeyEvent a(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Q ? "q" : "\x1b");
      QKeyEvent b(QEvent::KeyPress, Qt::Key_Q, Qt::ShiftModifier, "Q");
      QCoreApplication::sendEvent(scene.get(), &a);
      // Both keys are sent from one callback, so the loop gets no chance to act on the first
      // before the second arrives.
      QCoreApplication::sendEvent(scene.get(), &b);
    });
    // Ends the loop after 20 seconds if the key does not, so that a failure is reported instead of
    // hanging the run. Being local to the pass, the timer is gone before the next one and cannot
    // stop its loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      gaveUp = true;
      QCoreApplication::quit();
    });
    guard.start(20000);
    testing::internal::CaptureStdout();
    app->exec();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(gaveUp) << "the key did not end the loop";
    // The whole output is compared, so a farewell printed twice, once per key, would fail.
    EXPECT_EQ(out, "\n  Thank you for using Zubel 4\n");
    EXPECT_FALSE(scene->isVisible()) << "the window is closed";
    app->setQuitOnLastWindowClosed(true);
  }
  // The fixture releases its GL objects in the window's context.
  scene->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.get()));
}

// --- hiding and restoring picked surfaces -------------------------------------------------------

// Element records (kind, number, local face) of the faces below; kind 8 is a tetrahedron.
const int kSurfaceParents[2][3] = {{8, 5, 1}, {8, 6, 2}};
// Tetrahedron 6 links the objects: it owns the second surface face, the first cut face and the
// single face in kSameKindParents. Hiding by element follows these numbers, so changing one
// changes which objects go together.
const int kCutParents[2][3] = {{8, 6, 0}, {8, 7, 0}};
const int kSameKindParents[1][3] = {{8, 6, 3}};
const int kOtherElementParents[1][3] = {{8, 9, 1}};

// Small triangles in a row, one per face, each well inside its own pixels.
std::vector<double> triangleAt(double x, double y) {
  return {x, y, 0, x + 0.4, y, 0, x, y + 0.4, 0};
}
// a is passed by value, so the points are appended to a copy and the caller's vector is left
// alone.
std::vector<double> join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Adds five objects to the fixture, some linked through the tetrahedra their faces belong to, and
// helpers that pick a face and test whether it is drawn.
class SceneHide : public SceneKeys {
 protected:
  void SetUp() override {
    SceneKeys::SetUp();
    // Surface faces of tetrahedra 5 and 6; cut faces of 6 and 7; a surface face of 6 with
    // another reference (same kind); a surface face of 9; a plain mesh triangle.
    srf = add(57, 1, join(triangleAt(-1, -1), triangleAt(-1, 0)), {1, 2, 3, 4, 5, 6},
              kSurfaceParents);
    // The legs are 0.4 long and the columns start at -1, -0.4 and 0.2, so this one spans -0.4 to 0
    // and touches no neighbour. Overlapping triangles would make both the picking and the pixel
    // checks ambiguous.
    cut = add(49, 1, join(triangleAt(-0.4, -1), triangleAt(-0.4, 0)), {1, 2, 3, 4, 5, 6},
              kCutParents);
    sameKind = add(57, 3, triangleAt(0.2, -1), {1, 2, 3}, kSameKindParents);
    other = add(57, 2, triangleAt(0.2, 0), {1, 2, 3}, kOtherElementParents);
    plain = add(7, 1, triangleAt(0.5, 0.55), {1, 2, 3}, nullptr);
  }
  // Shift + left click on the centroid of the triangle at (x, y).
  void pick(double x, double y) {
    // The click falls on the centroid, a third of a leg from the right-angle corner. window()
    // turns y over because window rows count downwards.
    QTest::mouseClick(scene.get(), Qt::LeftButton, Qt::ShiftModifier,
                      window(x + 0.4 / 3, y + 0.4 / 3));
  }
  // Draws a fresh frame and takes any colour other than 255 as the face, so it works only on the
  // white background.
  bool shown(double x, double y) {
    renderFrame();
    return pixel(px(0.5 * (x + 0.4 / 3)), px(0.5 * (y + 0.4 / 3)))[0] != 255;
  }
  ZubDrawObject *srf, *cut, *sameKind, *other, *plain;
};

TEST_F(SceneHide, FacesOfOneElementGoAndComeBackTogether) {
  pick(-1, 0);  // surface face of tetrahedron 6
  ASSERT_FALSE(w().pickedStack.isEmpty());
  ASSERT_EQ(w().pickedStack.top(), srf);
  // Elements are counted from 0 here: the pick hit the second triangle of srf, whose record names
  // tetrahedron 6.
  ASSERT_EQ(srf->idPicked(), 1);
  EXPECT_TRUE(press(text('s')));
  EXPECT_FALSE(srf->getVisibility()) << "the whole picked object";
  EXPECT_FALSE(cut->getVisibility()) << "it holds a face of tetrahedron 6";
  EXPECT_TRUE(sameKind->getVisibility()) << "objects of the picked kind are not searched";
  EXPECT_TRUE(other->getVisibility());
  // The search also records which element matched in the other object: the first cut face, number
  // 0, belongs to tetrahedron 6.
  EXPECT_EQ(cut->idPicked(), 0);
  EXPECT_EQ(w().getHiddenObjects().size(), 2);
  // Hiding uses up the pick, so a further s without a new click does nothing, as the last check of
  // this test shows.
  EXPECT_TRUE(w().pickedStack.isEmpty());
  EXPECT_EQ(w().count("onsurf"), 1);
  EXPECT_FALSE(shown(-1, -1)) << "tetrahedron 5's face goes with its object";
  EXPECT_FALSE(shown(-0.4, 0));
  EXPECT_TRUE(shown(0.2, -1));

  pick(0.2, 0);  // tetrahedron 9
  EXPECT_TRUE(press(text('s')));
  EXPECT_FALSE(other->getVisibility());
  // No object of another kind has a face of tetrahedron 9, so only one object joins the two
  // already hidden.
  EXPECT_EQ(w().getHiddenObjects().size(), 3);

  EXPECT_TRUE(press(text('S')));  // the last s only
  EXPECT_TRUE(other->getVisibility());
  EXPECT_FALSE(srf->getVisibility());
  // One press brings back both srf and cut, because they share tetrahedron 6, just as one press
  // hid them.
  EXPECT_TRUE(press(text('S')));
  EXPECT_TRUE(srf->getVisibility());
  EXPECT_TRUE(cut->getVisibility());
  EXPECT_TRUE(w().getHiddenObjects().isEmpty());
  EXPECT_TRUE(shown(-1, -1));
  EXPECT_TRUE(shown(-0.4, 0));
  EXPECT_FALSE(press(text('S'))) << "nothing left to show";
  EXPECT_FALSE(press(text('s'))) << "nothing picked";
}

// Kind 7 is not a volume face and has no element record, so there is no element to follow and
// neither hiding nor showing touches the other objects.
TEST_F(SceneHide, PlainTriangleObjectIsHiddenAlone) {
  pick(0.5, 0.55);
  ASSERT_EQ(w().pickedStack.top(), plain);
  EXPECT_TRUE(press(text('s')));
  EXPECT_FALSE(plain->getVisibility());
  EXPECT_TRUE(srf->getVisibility());
  EXPECT_TRUE(cut->getVisibility());
  EXPECT_EQ(w().getHiddenObjects().size(), 1);
  EXPECT_TRUE(press(text('S')));
  EXPECT_TRUE(plain->getVisibility());
  EXPECT_TRUE(w().getHiddenObjects().isEmpty());
}

TEST_F(SceneHide, FaceWithoutItsElementIsNeverLeftHidden) {
  // Kind 69 counts as a face of a volume, but the object is attached without records, so the
  // element to search for cannot be found.
  ZubDrawObject* unlinked = add(69, 1, triangleAt(-1, 0.5), {1, 2, 3}, nullptr);
  pick(-1, 0.5);
  ASSERT_EQ(w().pickedStack.top(), unlinked);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(press(text('s')));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "error with a surface element deduced from volume\n");
  EXPECT_TRUE(unlinked->getVisibility());
  EXPECT_TRUE(w().getHiddenObjects().isEmpty());
  EXPECT_EQ(w().pickedStack.top(), unlinked) << "still picked";
  // Hidden some other way (a state file): S still brings it back.
  w().pickedStack.clear();
  unlinked->setVisible(false);
  // S works from the stack of hidden objects, so the object has to be put there as well as made
  // invisible.
  w().getHiddenObjects().push(unlinked);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(press(text('S')));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "error with a surface element deduced from volume\n");
  EXPECT_TRUE(unlinked->getVisibility());
  EXPECT_TRUE(w().getHiddenObjects().isEmpty());
}

// The values sit on both sides of the range ends, such as 47, 48, 49 and 64, 65 and 68, 69 and 76,
// 77, so a bound moved by one is noticed. -40 shows that the sign is not dropped, since 40 itself
// is a face kind.
TEST(DrawKinds, VolumeFaceKinds) {
  const struct {
    int kind;
    bool face;
  } cases[] = {{7, false},  {37, false}, {40, true},  {43, true},  {44, true},  {47, true},
               {48, false}, {49, true},  {56, true},  {57, true},  {64, true},  {65, false},
               {68, false}, {69, true},  {76, true},  {77, false}, {84, false}, {-40, false}};
  for (const auto& c : cases) EXPECT_EQ(ZubDrawTypIsVolumeFace(c.kind), c.face) << c.kind;
}

}  // namespace
