// Private to the viewer: what the builders of faces derived from volume elements share (cut
// plane, capping, user planes, isosurfaces, surfaces from volume elements, all faces, shown
// subsets). Each of them makes, for one volume kind, degree and face shape, one per-reference
// object per reference of the faces and one group object (reference -1) that carries the
// geometry, the links to the volume elements and the field of all of them.
#pragma once

#include <QMap>
#include <functional>
#include <vector>

#include "meshlib/meshlib.h"

class ZubDrawObject;
class ZubSceneWindow;

// Where and how the objects of one family are filed.
struct ZubFaceFamily {
  int kind = 0;  // draw kind of every object of the family
  int deg = 1;   // degree (1 to 4) and volume position k (0 to 3) of the keys
  int k = 0;
  QMap<int, ZubDrawObject*>* table = nullptr;  // the keyed list looked up
  void (ZubSceneWindow::*file)(int deg, int k, int c, ZubDrawObject* o) = nullptr;
  int groupC = -1;                    // list group of the group object
  std::function<int(int j)> refC;     // list group of the object of the j-th reference
  bool reuse = false;                 // objects already filed under their keys are used again
  bool volSurf = true;
};

// The references of a family's faces: ascending values and the faces of each, in draw order.
struct ZubFaceRefs {
  std::vector<int> refs;
  std::vector<int> counts;
  std::vector<int> dropped;  // faces left out per reference (invalid nodes)
  int kept = 0;
};
// From the records of a reference sort; the records are not released.
ZubFaceRefs zubFaceRefs(const zub_RefList* list, const int* refs, int nbrRef);

// Degree-1 flat triangle records (x, y, z, w0, w1) of faces given by three vertex numbers
// each (rows from 0, `stride` ints apart).
std::vector<double> zubFlatTriangles(const double (*crd)[3], const int* nodes, int stride,
                                     int nbrFac);

// Per volume degree (index d - 1), in the volume-kind order tetrahedron, pyramid, prism,
// hexahedron: cut draw kinds (triangle, quadrilateral) and the face entity codes.
constexpr int kZubCutKinds[4][2] = {{40, 44}, {41, 45}, {42, 46}, {43, 47}};

// The mesh's vertex coordinates, 1-based (row 0 unused), and the vertex count: the double
// array, else the single-precision one widened into *widened.
double (*zubMeshCoordinates(zub_object* obj, std::vector<double>* widened, int* nbrVer))[3];
