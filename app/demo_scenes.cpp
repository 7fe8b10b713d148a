// The demonstration scenes: a gallery of edges, triangles and quadrilaterals of degree 1 to 4
// with straight-sided elements carrying the demonstration field (-demo; -demofull adds field
// degrees 2 to 10), and one triangulated polygon with its outline (-poly). Built straight
// through the scene window's interface, with no mesh object behind them.
#include <QObject>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "app/app.h"
#include "app/windows.h"
#include "render/zubdrawclasses.h"
#include "render/zubtables.h"
#include "viewer/zubmeshviewer.h"

namespace {

// What a scene is made of. The scene window keeps pointers to all of it, so it lives as a
// child of the viewer and goes after the viewer's own teardown.
class DemoParts : public QObject {
 public:
  explicit DemoParts(QObject *viewer) : QObject(viewer) {}
  template <class T>
  T *keep(T *o) {
    objects.emplace_back(o);
    return o;
  }
  ZubDrawObject **list(ZubDrawObject *only) {
    lists.emplace_back(new ZubDrawObject *[1]);
    lists.back()[0] = only;
    return lists.back().get();
  }
  std::vector<std::unique_ptr<ZubDrawObject>> objects;
  std::vector<std::unique_ptr<ZubDrawObject *[]>> lists;
};

struct Scene {
  ZubMeshViewer *viewer;
  DemoParts *parts;
  ZubDrawPalette *palette;
};

// One gallery element: a container of `kind` (reference -1) drawn with a one-entry list of
// `sub` (reference 0, one entity); its nodes, and a field of degree fieldDeg over its corners
// when fieldDeg > 0. Degree-1 triangles go through the triangle-soup upload.
void addElement(Scene &s, ZubDrawObject *sub, int kind, std::vector<std::array<double, 3>> nodes,
                int fieldDeg) {
  s.parts->keep(sub);
  sub->setNbrEnt(1);
  sub->setVisible(true);
  ZubDrawObject **list = s.parts->list(sub);
  ZubDrawObject *box = s.parts->keep(CreateZubDrawObjectPtrFromTyp(kind, -1));
  s.viewer->addObject(box);
  s.viewer->addDrawObject(box);
  box->setObjectsList(1, list);
  box->setVisible(true);
  const int n = (int)nodes.size();
  auto *xyz = reinterpret_cast<double(*)[3]>(nodes.data());
  if (kind == kDrawTriangle) {
    s.viewer->attachDataSTL(box, n, xyz, nullptr, nullptr);
  } else {
    std::vector<int> idx(n);
    for (int i = 0; i < n; i++) idx[i] = i + 1;
    s.viewer->attachData(box, n, xyz, 1, idx.data(), nullptr, nullptr);
  }
  if (fieldDeg < 1) return;
  auto *field = s.parts->keep(new ZubDrawSolution(0));
  const int shape = kind == kDrawTriangle ? 3 : 4;
  const int count = shape == 3 ? (fieldDeg + 1) * (fieldDeg + 2) / 2 : (fieldDeg + 1) * (fieldDeg + 1);
  double *values = solDemo(xyz, shape, fieldDeg);
  s.viewer->attachData(field, box, s.palette, values, 1, count, true);
  std::free(values);
}

// A new stand-alone viewer (shown, its context ready) whose fields live at elements.
Scene beginScene() {
  Scene s;
  s.viewer = new ZubMeshViewer(zubSurfaceFormat(), false);
  s.parts = new DemoParts(s.viewer);
  s.viewer->setSolLocation(2);
  return s;
}

// The palette bar, levels -1 to 1 forced, and the vertex object at point (not drawn).
void addPaletteAndPoint(Scene &s, const double *point) {
  const float levels[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
  s.palette = s.parts->keep(new ZubDrawPalette(levels, rainbow, 9, true));
  s.viewer->addPalette(s.palette);
  s.viewer->attachData(s.palette, 4, s.viewer->getcrdPal(), 1, s.viewer->getidxPal(), nullptr, nullptr);
  ZubDrawObject *vertex = s.parts->keep(new ZubDrawPoint(0));
  s.viewer->addObject(vertex);
  double p[1][3] = {{point[0], point[1], point[2]}};
  s.viewer->attachData(vertex, 1, p, 0, nullptr, nullptr, nullptr);
}

// The view on the scene's box, the centre markers, the box and plane objects; one frame.
void finishScene(Scene &s) {
  ZubMeshViewer *v = s.viewer;
  v->updateScaling(true);
  v->initView();
  v->initCutPlane();
  const double *b = v->getbbox();
  double c[3] = {0.5 * (b[0] + b[1]), 0.5 * (b[2] + b[3]), 0.5 * (b[4] + b[5])};
  v->createCenterScene();
  v->updateCenterScene(c);
  v->CreateCutBBox();
  v->renderNow();
}

using Nodes = std::vector<std::array<double, 3>>;
const double third = 1.0 / 3.0;

}  // namespace

ZubMeshViewer *windowDemo(bool full) {
  Scene s = beginScene();
  ZubMeshViewer *v = s.viewer;
  const double start = v->getmyTimer().elapsed() / 1000.0;
  v->setMaxDegSol(full ? 10 : 1);
  v->setDim(3);
  v->setRenTextOn(false);
  v->setRenEdgeOn(true);
  v->setRenSolOn(1);
  v->setRenTessel(125);
  std::cout << (full ? "  Launching demo full version !" : "  Launching demo version !") << std::endl;
  const double point[3] = {0.25, 0.25, -0.1};
  addPaletteAndPoint(s, point);

  addElement(s, new ZubDrawTriangle(0), kDrawTriangle, Nodes{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 0);
  addElement(s, new ZubDrawQuad(0), kDrawQuadrilateral, Nodes{{2, 0, 1}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}}, 0);
  addElement(s, new ZubDrawQuadQ2(0), kDrawQ2Quadrilateral,
             Nodes{{2, 1, 0.1}, {1, 1, 0.1}, {1, 2, 0.1}, {2, 2, 0.1}, {1.5, 1, 0.7}, {1, 1.5, 0.3},
                   {1.5, 2, 0.7}, {2, 1.5, 0.3}, {1.5, 1.5, 0.5}},
             0);
  addElement(s, new ZubDrawQuadQ3(0), kDrawQ3Quadrilateral,
             Nodes{{1, 2, -0.4}, {1, 3, -0.4}, {2, 3, -0.4}, {2, 2, -0.4}, {1, 7 * third, -0.6},
                   {1, 8 * third, -0.2}, {4 * third, 3, -0.4}, {5 * third, 3, -0.4}, {2, 8 * third, -0.4},
                   {2, 7 * third, -0.2}, {5 * third, 2, -0.4}, {4 * third, 2, -0.3},
                   {4 * third, 7 * third, -0.4}, {4 * third, 8 * third, -0.4}, {5 * third, 8 * third, -0.9},
                   {5 * third, 7 * third, -0.4}},
             0);
  addElement(s, new ZubDrawQuadQ4(0), kDrawQ4Quadrilateral,
             Nodes{{1, 3, -1.4},       {1, 4, -1.4},       {2, 4, -1.4},       {2, 3, -1.4},
                   {1, 3.25, -1.4},    {1, 3.5, -1.2},     {1, 3.75, -1.5},    {1.25, 4, -1.4},
                   {1.5, 4, -1.2},     {1.75, 4, -1.5},    {2, 3.75, -1.4},    {2, 3.5, -1.5},
                   {2, 3.25, -1.3},    {1.75, 3, -1.4},    {1.5, 3, -1.2},     {1.25, 3, -1.3},
                   {1.25, 3.25, -1.4}, {1.25, 3.75, -1.7}, {1.75, 3.75, -1.9}, {1.75, 3.25, -1.4},
                   {1.25, 3.5, -1.8},  {1.5, 3.75, -1.2},  {1.75, 3.5, -1.4},  {1.5, 3.25, -1.4},
                   {1.5, 3.5, -1.5}},
             0);
  addElement(s, new ZubDrawTriangleP2(0), kDrawP2Triangle,
             Nodes{{0, 1, 0.1}, {1, 1, 0.1}, {0, 2, 0.1}, {0.3, 1, 0.3}, {0.3, 1.7, 0.2}, {0, 1.5, 0.4}}, 0);
  addElement(s, new ZubDrawTriangleP3(0), kDrawP3Triangle,
             Nodes{{0, 2, -0.4}, {1, 2, -0.4}, {0, 3, -0.4}, {third, 2, -0.4}, {2 * third, 2, 0.1},
                   {2 * third, 7 * third, -0.2}, {third, 8 * third, -0.8}, {0, 8 * third, -0.3},
                   {0, 7 * third, -0.4}, {third, 7 * third, -0.5}},
             0);
  addElement(s, new ZubDrawTriangleP4(0), kDrawP4Triangle,
             Nodes{{0, 3, -1.4}, {1, 3, -1.4}, {0, 4, -1.4}, {0.25, 3, -1.4}, {0.5, 3, -0.9}, {0.75, 3, -1.2},
                   {1, 3.25, -1.2}, {0.5, 3.5, -1.5}, {0.25, 3.75, -1.2}, {0, 3.75, -1.3}, {0, 3.5, -1.6},
                   {0, 3.25, -1.3}, {0.25, 3.25, -1.5}, {0.5, 3.25, -1.7}, {0.25, 3.5, -1.4}},
             0);
  addElement(s, new ZubDrawEdge(0), kDrawEdge, Nodes{{-1, 0.5, 1}, {-0.5, 0.5, 1}}, 0);
  addElement(s, new ZubDrawEdgeP2(0), kDrawP2Edge, Nodes{{-1, 1.5, 0.1}, {-0.5, 1.5, 0.1}, {-0.75, 1.5, 0.5}},
             0);
  addElement(s, new ZubDrawEdgeP3(0), kDrawP3Edge,
             Nodes{{-1, 2.5, -0.4}, {-0.5, 2.5, -0.4}, {-5.0 / 6.0, 2.5, 0}, {-2 * third, 2.5, -0.8}}, 0);
  addElement(s, new ZubDrawEdgeP4(0), kDrawP4Edge,
             Nodes{{-1, 3.5, -1.8}, {-0.5, 3.5, -1.8}, {-0.875, 3.5, -1}, {-0.75, 3.5, -1.8}, {-0.625, 3.5, -1.2}},
             0);
  addElement(s, new ZubDrawTriangle(0), kDrawTriangle, Nodes{{3, 0, 1}, {4, 0, 1}, {3, 1, 1}}, 1);
  addElement(s, new ZubDrawQuad(0), kDrawQuadrilateral, Nodes{{5, 0, 1}, {4, 0, 1}, {4, 1, 1}, {5, 1, 1}}, 1);
  if (full) {
    for (int k = 1; k <= 9; k++) {
      const double z = 1 - k / 2.0;
      addElement(s, new ZubDrawTriangle(0), kDrawTriangle, Nodes{{3, (double)k, z}, {4, (double)k, z}, {3, k + 1.0, z}},
                 k + 1);
    }
    for (int k = 1; k <= 9; k++) {
      const double z = 1 - k / 2.0;
      addElement(s, new ZubDrawQuad(0), kDrawQuadrilateral,
                 Nodes{{5, (double)k, z}, {4, (double)k, z}, {4, k + 1.0, z}, {5, k + 1.0, z}}, k + 1);
    }
  }
  finishScene(s);
  std::printf("  Total time to launch the demo %5.2f s \n", v->getmyTimer().elapsed() / 1000.0 - start);
  std::fflush(stdout);
  return v;
}

ZubMeshViewer *windowPolygons() {
  Scene s = beginScene();
  ZubMeshViewer *v = s.viewer;
  v->setMaxDegSol(1);
  v->setDim(2);
  v->setRenTextOn(false);
  std::cout << "  Launching Polygons version !" << std::endl;
  const double point[3] = {0.25, 0.25, 0};
  addPaletteAndPoint(s, point);
  ZubDrawObject *sub = s.parts->keep(new ZubDrawPolygon(0));
  sub->setNbrEnt(3);
  sub->setVisible(true);
  ZubDrawObject **list = s.parts->list(sub);
  ZubDrawObject *box = s.parts->keep(CreateZubDrawObjectPtrFromTyp(kDrawPolygon, -1));
  v->addObject(box);
  v->addDrawObject(box);
  box->setObjectsList(1, list);
  box->setVisible(true);
  // Three triangles over the pentagon (0,0) (1,0) (1.8,0.4) (1.5,1.3) (0.15,1); per triangle
  // the flags of the sides opposite its corners: 1 on the outline, 0 an inner diagonal.
  double xyz[9][3] = {{0, 0, 0},   {1, 0, 0},     {0.15, 1, 0},  {1, 0, 0},    {1.5, 1.3, 0},
                      {0.15, 1, 0}, {1, 0, 0},    {1.8, 0.4, 0}, {1.5, 1.3, 0}};
  int flags[3][3] = {{0, 1, 1}, {1, 0, 0}, {1, 0, 1}};
  v->attachDataPolygons(box, 9, xyz, flags, nullptr, nullptr, nullptr);
  v->center(point);
  finishScene(s);
  return v;
}
