// Geometry upload: the coordinates and connectivity of a registered draw object become the
// normalised single-precision arrays of its buffer object, high-order node coordinates
// converted to Bezier control points after the normalisation.
#include <QOpenGLFunctions_4_0_Core>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "bezier/bezier.h"
#include "meshlib/meshlib.h"
#include "scene/zubscenewindow.h"

namespace {

// Degree of the entities of each draw kind; kinds not listed have degree 0.
struct KindDegree {
  // Value that ZubDrawTyp2Deg returns for the kinds of this row.
  int degree;
  // Shorter rows are filled up with zeros by the initialisation. The first row uses all 20 places,
  // so one more kind there needs a larger array.
  int kinds[20];
};
const KindDegree kKindDegrees[] = {
    {1, {3, 7, 11, 14, 18, 22, 26, 40, 44, 49, 53, 57, 61, 65, 69, 73, 77, 81, 83, 84}},
    {2, {4, 8, 12, 41, 45, 50, 54, 58, 62, 70, 74, 78}},
    {3, {5, 9, 13, 42, 46, 51, 55, 59, 63, 71, 75, 79}},
    {4, {36, 37, 38, 43, 47, 52, 56, 60, 64, 72, 76, 80}},
};

// The object's box, from bbox when given, else from the points, and the placement (centre and
// scale) that maps it into view units.
template <typename Point>
void placeBox(ZubBufferObject* buf, const double* bbox, int nbrVer, const Point* xyz, double s[4]) {
  // The box is kept in the buffer object as well, and the placement is derived from that stored
  // box. s[0] to s[2] are the centre and s[3] the scale, applied as (x - s[k]) * s[3]: with centre
  // 10 and scale 0.5, coordinate 12 becomes 1.
  if (bbox)
    buf->copyBoundingBox(bbox);
  else
    buf->updateBoundingBox(nbrVer, xyz);
  ZubBufferObject::boundingBox2Scaling(buf->box, s);
}

}  // namespace

int ZubDrawTyp2Deg(int kind) {
  for (const KindDegree& row : kKindDegrees)
    for (int k : row.kinds)
      if (k == kind && k != 0) return row.degree;
  return 0;
}

// Looks the object up without inserting it. An unregistered object is reported with the caller's
// name in what, and the null result tells the caller to stop before touching GL.
ZubBufferObject* ZubSceneWindow::findBuffer(ZubDrawObject* obj, const char* what) {
  auto it = objectBuffers.constFind(obj);
  if (it == objectBuffers.constEnd()) {
    std::cout << " warning : " << what << ": object " << (void*)obj << " of type "
              << ZubDrawTyp2Str(obj->getTyp()) << " is not present in the scene " << std::endl;
    return nullptr;
  }
  return it.value();
}

// Every geometry upload starts here: the object's buffer with its new entity count, and its
// reference buffers dropped since they index the old geometry. Null for an unknown object.
ZubBufferObject* ZubSceneWindow::resetBuffer(ZubDrawObject* obj, int nbrEnt) {
  ZubBufferObject* buf = findBuffer(obj, "attachData");
  if (!buf) return nullptr;
  // Releasing buffers acts on the current GL context, so the context is made current first. The
  // uploads that start here rely on it for their later updateVao call too.
  makeCurrentForGL();
  obj->setNbrEnt(nbrEnt);
  if (glFunc) buf->releaseRefBuffers(glFunc);
  buf->RefInit = false;
  return buf;
}

// Null parents leave the arrays set by an earlier upload in place. Otherwise the object and each
// non-null object in its list get the same parents.
void ZubSceneWindow::storeParents(ZubDrawObject* obj, const int (*parents)[3]) {
  if (!parents) return;
  obj->setSurfaceToVolumeArrays(parents);
  ZubDrawObject** list = obj->getObjectsList();
  for (int i = 0; list && i < obj->getNbrObjects(); i++)
    if (list[i]) list[i]->setSurfaceToVolumeArrays(parents);
}

template <typename Point>
void ZubSceneWindow::uploadElements(ZubDrawObject* obj, int nbrVer, const Point* xyz,
                                    int nbrEnt, const int* idx, const int (*parents)[3],
                                    const double* bbox, bool testCount) {
  ZubBufferObject* buf = resetBuffer(obj, nbrEnt);
  if (!buf) return;
  // Returning from here on leaves the new entity count set and the reference buffers dropped,
  // while the vertex arrays are not updated.
  if (!xyz || (testCount && nbrVer == 0)) return;
  const int kind = obj->getTyp();
  const int npe = ZubDrawTyp2Siz(kind);
  const int deg = ZubDrawTyp2Deg(kind);
  if (npe == -1) return;
  // Centre 0 and scale 1 leave coordinates unchanged. Kind 33, the palette, keeps this placement
  // and gets no box, so its points are used as given.
  double s[4] = {0, 0, 0, 1};
  if (kind != 33) placeBox(buf, bbox, nbrVer, xyz, s);
  storeParents(obj, parents);
  std::unique_ptr<OpenGL_array> a(
      ZubBufferObject::toOpenGL_array(s, nbrVer, xyz, nbrEnt, idx, npe));
  if (!a) return;
  if (kind == 33) buf->setPal(static_cast<ZubDrawPalette*>(obj));
  // At degree 1 the Lagrange nodes already are the Bezier control points. From degree 2 they
  // differ: a quadratic edge with end values 0 and 0 and middle node 1 needs the middle control
  // value 2. The conversion works on a->xyz, which is what updateVao then sends.
  if (deg > 1 && a->nbrEnt > 0)
    LagrangeToBezier(a->nbrVer, deg, a->xyz, 3, a->nbrEnt, a->idx, a->nbrNod);
  buf->updateVao(glFunc, a->nbrVer, a->xyz, a->nbrEnt, a->idx);
}

void ZubSceneWindow::attachData(ZubDrawObject* obj, int nbrVer, const double (*xyz)[3],
                                int nbrEnt, const int* idx, const int (*parents)[3],
                                const double* bbox) {
  if (!obj) return;
  // Null coordinates are tested only inside uploadElements, after the reset, so they still change
  // the entity count. The float overload below returns before anything is changed, but accepts a
  // vertex count of zero.
  uploadElements(obj, nbrVer, xyz, nbrEnt, idx, parents, bbox, true);
}

void ZubSceneWindow::attachData(ZubDrawObject* obj, int nbrVer, const float (*xyz)[3],
                                int nbrEnt, const int* idx, const int (*parents)[3],
                                const double* bbox) {
  if (!obj || !xyz) return;
  uploadElements(obj, nbrVer, xyz, nbrEnt, idx, parents, bbox, false);
}

// Places a single point, for kinds 0 and 10 only. It goes round resetBuffer, so the entity count
// and the reference buffers stay as they are.
void ZubSceneWindow::attachData(ZubDrawObject* obj, double* xyz, double* bbox) {
  if (!obj || !xyz) return;
  if (obj->getTyp() != 0 && obj->getTyp() != 10) return;
  ZubBufferObject* buf = findBuffer(obj, "attachData");
  if (!buf) return;
  makeCurrentForGL();
  if (bbox)
    buf->copyBoundingBox(bbox);
  else
    buf->updateBoundingBox(xyz);
  double s[4];
  ZubBufferObject::boundingBox2Scaling(buf->box, s);
  std::unique_ptr<float[]> p(ZubBufferObject::toOpenGL_array(s, 1, (const double(*)[3])xyz));
  buf->updateVao(glFunc, 1, p.get(), 0, nullptr);
}

// The box serves twice: it gives the placement, and its own geometry is what gets uploaded. Only
// kind 31 is accepted.
void ZubSceneWindow::attachDataBoundingBox(ZubDrawObject* obj, double* box) {
  if (!obj || !box || obj->getTyp() != 31) return;
  ZubBufferObject* buf = findBuffer(obj, "attachData");
  if (!buf) return;
  makeCurrentForGL();
  buf->copyBoundingBox(box);
  double s[4];
  ZubBufferObject::boundingBox2Scaling(buf->box, s);
  std::unique_ptr<OpenGL_array> a(ZubBufferObject::toOpenGL_array(s, box));
  buf->updateVao(glFunc, a->nbrVer, a->xyz, a->nbrEnt, a->idx);
}

// Works like attachDataBoundingBox, for kind 30, with the plane passed to the conversion together
// with the box and its placement.
void ZubSceneWindow::attachDataCutPlane(ZubDrawObject* obj, double* box, QVector4D plane) {
  if (!obj || !box || obj->getTyp() != 30) return;
  ZubBufferObject* buf = findBuffer(obj, "attachData");
  if (!buf) return;
  makeCurrentForGL();
  buf->copyBoundingBox(box);
  double s[4];
  ZubBufferObject::boundingBox2Scaling(buf->box, s);
  std::unique_ptr<OpenGL_array> a(ZubBufferObject::toOpenGL_array(s, box, plane));
  buf->updateVao(glFunc, a->nbrVer, a->xyz, a->nbrEnt, a->idx);
}

// The caller's vertices are normalised and shrunk in place, so they are in view units afterwards
// and must not be passed in a second time. Each three rows form a triangle; the last two values of
// a row are sent untouched.
void ZubSceneWindow::attachData(ZubDrawObject* obj, zub_object* mesh, int nbrVer,
                                double (*vertices)[5], const int (*parents)[3], double* bbox) {
  if (!obj || !vertices) return;
  const int nbrTri = nbrVer / 3;
  ZubBufferObject* buf = resetBuffer(obj, nbrTri);
  if (!buf) return;
  // This path uploads no normals, so those of an earlier upload must not stay behind.
  if (glFunc) buf->releaseNorBuffers(glFunc);
  double s[4];
  placeBox(buf, bbox, nbrVer, (const double(*)[5])vertices, s);
  storeParents(obj, parents);
  for (int i = 0; i < nbrVer; i++)
    for (int k = 0; k < 3; k++) vertices[i][k] = (vertices[i][k] - s[k]) * s[3];
  const float f = ren.Shrink;
  // Mode 0 shrinks everything, mode 2 only triangles that have parent elements, mode 1 only those
  // without. A factor of 1 changes nothing and skips the work.
  const int mode = ren.ShrinkMod;
  const bool shrink =
      f != 1.0f && (mode == 0 || (mode == 2 && parents) || (mode == 1 && !parents));
  if (shrink && nbrTri > 0) {
    const double(*crd)[3] = nullptr;
    const int* nodes = nullptr;
    int npe = 0, nbrElt = 0, nbrMeshVer = 0;
    if (parents && mesh) {
      int t = 0, e = 0, face = 0;
      // The element type is read once, from triangle 0, and its connectivity then serves the whole
      // loop, so the triangles of one call are expected to share one element type.
      obj->getVolumeTypAndId(0, &t, &e, &face);
      ZubInt_Status status;
      npe = zub_MshTyp2Siz(t, &status);
      int nod = 0, ignored = 0;
      crd = (const double(*)[3])zub_GetIndicesArray(mesh, 1, &nbrMeshVer, &ignored, &status);
      nodes = (const int*)zub_GetIndicesArray(mesh, t, &nbrElt, &nod, &status);
      if (!mesh->verCrd) crd = nullptr;  // float coordinates: no element centres
    }
    for (int j = 0; j < nbrTri; j++) {
      double c[3] = {0, 0, 0};
      bool haveCentre = false;
      if (parents && crd && nodes && npe > 0) {
        int t = 0, e = 0, face = 0;
        obj->getVolumeTypAndId(j, &t, &e, &face);
        // Element numbers start at 1 and index the table directly: with 4 nodes, element 3 has its
        // nodes in entries 12 to 15. Numbers outside the table leave the triangle without a
        // centre.
        if (e >= 1 && e <= nbrElt) {
          int used = 0;
          for (int n = 0; n < npe; n++) {
            const int v = nodes[(size_t)npe * e + n];
            if (v < 1 || v > nbrMeshVer) continue;
            // The mesh holds original coordinates while the triangles are already in view units,
            // so the nodes go through the same placement before they are averaged.
            for (int k = 0; k < 3; k++) c[k] += (crd[v][k] - s[k]) * s[3];
            used++;
          }
          if (used > 0) {
            // Divides by the nodes really added, since nodes with an invalid number were passed
            // over.
            for (int k = 0; k < 3; k++) c[k] /= used;
            haveCentre = true;
          }
        }
      }
      if (!haveCentre) {
        if (parents) continue;  // an element that cannot be found is left as it is
        // Without parents the triangle shrinks towards its own centroid.
        for (int r = 0; r < 3; r++)
          for (int k = 0; k < 3; k++) c[k] += vertices[3 * j + r][k] / 3.0;
      }
      // Moves each corner towards the centre: with f = 0.8, centre 1 and corner 2 the result is
      // 1.8. Triangles of one element use the same centre, so the element shrinks as a whole
      // instead of coming apart at its edges.
      for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++)
          vertices[3 * j + r][k] = f * (vertices[3 * j + r][k] - c[k]) + c[k];
    }
  }
  buf->updateVao(glFunc, nbrVer, &vertices[0][0]);
}

// Unlike the overload with five values per vertex, this one writes into its own rows and leaves
// the caller's coordinates unchanged.
void ZubSceneWindow::attachDataSTL(ZubDrawObject* obj, int nbrVer, double (*xyz)[3],
                                   const int (*parents)[3], double* bbox) {
  if (!obj || !xyz) return;
  ZubBufferObject* buf = resetBuffer(obj, nbrVer / 3);
  if (!buf) return;
  double s[4];
  placeBox(buf, bbox, nbrVer, (const double(*)[3])xyz, s);
  storeParents(obj, parents);
  // Two coordinates that tell the corners of a triangle apart, chosen by position in the list:
  // vertex 7 is corner 7 % 3 = 1 and gets (0, 1). The vertices must therefore come in threes.
  static const double uv[3][2] = {{1, 0}, {0, 1}, {0, 0}};
  std::vector<double> rows(5 * (size_t)(nbrVer > 0 ? nbrVer : 0));
  for (int i = 0; i < nbrVer; i++) {
    for (int k = 0; k < 3; k++) rows[5 * (size_t)i + k] = (xyz[i][k] - s[k]) * s[3];
    rows[5 * (size_t)i + 3] = uv[i % 3][0];
    rows[5 * (size_t)i + 4] = uv[i % 3][1];
  }
  buf->updateVao(glFunc, nbrVer, rows.data());
}

void ZubSceneWindow::attachDataPolygons(ZubDrawObject* obj, int nbrVer, double (*xyz)[3],
                                        int (*sideFlags)[3], const int (*polyParents)[2],
                                        float (*normals)[3], double* bbox) {
  if (!obj || !xyz || !sideFlags) return;
  ZubBufferObject* buf = resetBuffer(obj, nbrVer / 3);
  if (!buf) return;
  double s[4];
  placeBox(buf, bbox, nbrVer, (const double(*)[3])xyz, s);
  // As in storeParents, the objects in the list get the same parents, and a null pointer leaves
  // the former ones in place.
  if (polyParents) {
    obj->setPolygonParent(polyParents);
    ZubDrawObject** list = obj->getObjectsList();
    for (int i = 0; list && i < obj->getNbrObjects(); i++)
      if (list[i]) list[i]->setPolygonParent(polyParents);
  }
  static const float uv[3][2] = {{1, 0}, {0, 1}, {0, 0}};
  std::vector<float> rows(5 * (size_t)(nbrVer > 0 ? nbrVer : 0));
  for (int i = 0; i < nbrVer; i++) {
    for (int k = 0; k < 3; k++) rows[5 * (size_t)i + k] = (float)((xyz[i][k] - s[k]) * s[3]);
    rows[5 * (size_t)i + 3] = uv[i % 3][0];
    rows[5 * (size_t)i + 4] = uv[i % 3][1];
  }
  // Normals are optional. When given, they go to the object as well as to the buffer.
  if (normals) obj->setNormals(normals);
  buf->updateVao(glFunc, nbrVer, rows.data(), &sideFlags[0][0], normals);
}

void ZubSceneWindow::updateVBO(ZubDrawObject* obj, double* bbox, int nbrVer, double (*xyz)[3],
                               const float (*normals)[3], int nbrEnt, const int* idx) {
  if (!obj || !xyz) return;
  ZubBufferObject* buf = resetBuffer(obj, nbrEnt);
  if (!buf) return;
  double s[4];
  placeBox(buf, bbox, nbrVer, (const double(*)[3])xyz, s);
  std::unique_ptr<float[]> p(ZubBufferObject::toOpenGL_array(s, nbrVer, (const double(*)[3])xyz));
  // The connectivity is passed on as given, with no conversion by kind and no Bezier step, unlike
  // in uploadElements.
  buf->updateVao(glFunc, nbrVer, p.get(), (float*)normals, nbrEnt, idx);
}

namespace {

// Copies n records of `width` values starting at `first`, the last one at `last`, into a
// packed array: the caller's records may lie any number of bytes apart.
template <typename T>
std::vector<T> packRows(const T* first, const T* last, int n, int width) {
  std::vector<T> out((size_t)(n > 0 ? n : 0) * width);
  // A null start yields an array of full size filled with zeros.
  if (n <= 0 || !first) return out;
  // The distance is counted in bytes: 3 records with the last one 80 bytes after the first lie 40
  // bytes apart. A single record needs no distance, which also avoids dividing by zero.
  const std::ptrdiff_t step =
      n < 2 ? 0 : ((const char*)last - (const char*)first) / (std::ptrdiff_t)(n - 1);
  for (int i = 0; i < n; i++) {
    const T* row = (const T*)((const char*)first + step * i);
    for (int k = 0; k < width; k++) out[(size_t)i * width + k] = row[k];
  }
  return out;
}

}  // namespace

// Packs records that may be spread through the caller's own structures, then hands them to the
// double overload. The packed copies live until that call returns.
void ZubSceneWindow::attachData(ZubDrawObject* obj, int nbrVer, const double* firstVer,
                                const double* lastVer, int nbrEnt, const int* firstIdx,
                                const int* lastIdx, double* bbox) {
  if (!obj) return;
  obj->setNbrEnt(nbrEnt);
  // With no entities the count is recorded, but the buffer keeps its former contents.
  if (nbrEnt <= 0) return;
  const int npe = ZubDrawTyp2Siz(obj->getTyp());
  if (npe <= 0) return;
  const std::vector<double> ver = packRows(firstVer, lastVer, nbrVer, 3);
  const std::vector<int> idx = packRows(firstIdx, lastIdx, nbrEnt, npe);
  attachData(obj, nbrVer, (const double(*)[3])ver.data(), nbrEnt, idx.data(), nullptr, bbox);
}

void ZubSceneWindow::attachData(ZubDrawObject* obj, int nbrVer, const double* firstVer,
                                const double* lastVer, int nbrEnt, const int* firstIdx,
                                const int* lastIdx, int count, const int* ids) {
  std::printf("attachData 10 \n");
  if (!obj) return;
  // The object counts only the count entities listed by ids, while all nbrEnt rows of connectivity
  // are packed and passed on.
  obj->setNbrEnt(count);
  if (count <= 0) return;
  const int npe = ZubDrawTyp2Siz(obj->getTyp());
  if (npe <= 0) return;
  const std::vector<double> ver = packRows(firstVer, lastVer, nbrVer, 3);
  const std::vector<int> idx = packRows(firstIdx, lastIdx, nbrEnt, npe);
  attachData(obj, nbrVer, (const double(*)[3])ver.data(), nbrEnt, count, idx.data(), ids);
}

void ZubSceneWindow::attachData(ZubDrawObject* obj, int nbrVer, const double (*xyz)[3],
                                int nbrEnt, int count, const int* idx, const int* ids) {
  std::printf("attachData 14 \n");
  if (!obj) return;
  std::printf("Warning: attachData without copy bounding box \n");
  ZubBufferObject* buf = resetBuffer(obj, count);
  if (!buf) return;
  if (!xyz) return;
  const int npe = ZubDrawTyp2Siz(obj->getTyp());
  const int deg = ZubDrawTyp2Deg(obj->getTyp());
  if (npe <= 0) return;
  // There is no box argument here, so the placement comes from all nbrVer points, whichever
  // entities are listed in ids.
  buf->updateBoundingBox(nbrVer, xyz);
  double s[4];
  ZubBufferObject::boundingBox2Scaling(buf->box, s);
  std::unique_ptr<OpenGL_array> a(
      ZubBufferObject::toOpenGL_array(s, nbrVer, xyz, nbrEnt, count, idx, npe, ids));
  if (!a) return;
  if (deg > 1 && a->nbrEnt > 0)
    LagrangeToBezier(a->nbrVer, deg, a->xyz, 3, a->nbrEnt, a->idx, a->nbrNod);
  buf->updateVao(glFunc, a->nbrVer, a->xyz, a->nbrEnt, a->idx);
}
