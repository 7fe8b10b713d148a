// A scene window that counts the hooks a mesh viewer would answer, for the key, mouse and
// wheel tests, and a clock the tests move by hand so that no drag step depends on timing.
#pragma once

#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "scenefixture.h"

class InputScene : public TestScene {
 public:
  // The objects the picking and centring signals carried, in order.
  InputScene() {
    connect(this, &ZubSceneWindow::pickingDone, [this](ZubDrawObject* o) { picked.push_back(o); });
    connect(this, &ZubSceneWindow::eltpickingDone,
            [this](ZubDrawObject* o) { elementPicked.push_back(o); });
    connect(this, &ZubSceneWindow::doCenterScene,
            [this](ZubDrawObject* o) { centred.push_back(o); });
  }
  std::vector<ZubDrawObject*> picked, elementPicked, centred;
  using ZubSceneWindow::boxSize;
  using ZubSceneWindow::jacMode;
  using ZubSceneWindow::navDim;
  using ZubSceneWindow::pickedStack;
  using ZubSceneWindow::sol;
  using ZubSceneWindow::solExist;

  void showContextMenu() override { note("menu"); }
  void deleteContextMenu() override { note("nomenu"); }
  void updateSolution(int step) override {
    note("solution");
    lastStep = step;
  }
  void oneMoreVisibleMiniMesh() override { note("more"); }
  void oneLessVisibleMiniMesh() override { note("less"); }
  void updateShrink() override { note("shrink"); }
  void updateCutPlaneEntities() override { note("cut"); }
  void updateCappingPlaneEntities() override { note("capping"); }
  void allSolsPrev() override { note("prev"); }
  void allSolsNext() override { note("next"); }
  void displayAllFacesVolumeObjects() override { note("allfaces"); }
  void updateBottom() override { note("bottom"); }
  void setedgesvisible() override { note("edges"); }
  void resetVerticesOnSurf() override { note("onsurf"); }
  void writeState(char* name, bool) override {
    note("state");
    stateName = name;
  }
  void setClipPlane(double a, double b, double c, double d) override {
    note("plane");
    plane[0] = a, plane[1] = b, plane[2] = c, plane[3] = d;
  }
  void centerScene(double* p, double*) override {
    note("centre");
    for (int k = 0; k < 3; k++) centre[k] = p[k];
  }
  void animateSolPlayAll() override { note("play"); }

  int count(const std::string& hook) const {
    auto it = calls.find(hook);
    return it == calls.end() ? 0 : it->second;
  }
  std::map<std::string, int> calls;
  int lastStep = 0;
  std::string stateName;
  double plane[4] = {0, 0, 0, 0};
  double centre[3] = {0, 0, 0};

  // Milliseconds of the hand-moved trackball clock.
  static inline qint64 clockMs = 0;
  void useHandClock() {
    trackBall.setClock([]() { return clockMs; });
  }

 private:
  void note(const char* hook) { calls[hook]++; }
};

// Sends the key as the window system would: its key code and the text it types.
inline void typeKey(QWindow* w, char c) { QTest::keyClick(w, c); }
inline void typeKey(QWindow* w, Qt::Key k) { QTest::keyClick(w, k); }
