/*
 * Keeps the picking state of a draw object, builds the five-level palettes that map field values
 * to colours, and stores per-entity volume links and normals. A palette starts from the extremes
 * of the values, may be merged with another or widened for a high-degree field, and is finally
 * spread apart if its ends nearly coincide. Palette builders return new malloc arrays and leave
 * their inputs alone. The per-entity arrays are copies owned by the object and sized by nbrEnt, so
 * nbrEnt must be set before they are filled and must not grow afterwards.
 */
#include "render/zubdrawobject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "meshlib/meshlib.h"

ZubDrawObject::ZubDrawObject(int t, int r) : typ(t), ref(r) {}

ZubDrawObject::~ZubDrawObject() = default;

// Plain objects have no volume links, so callers must test for null before indexing.
void ZubDrawObject::getSurfaceToVolumeArrays(int** t, int** id, int** fac) {
  *t = nullptr;
  *id = nullptr;
  *fac = nullptr;
}

void ZubDrawObject::getNormals(float (**)[3]) { std::printf("virtual funtion called \n"); }

// Replaces the first entry instead of appending, so repeated calls do not lengthen the list.
void ZubDrawObject::addPicked(int id) {
  if (picked.empty())
    picked.push_back(id);
  else
    picked[0] = id;
}

void ZubDrawObject::recordPicked(int x, int y, int id) {
  xWin = x;
  yWin = y;
  pickId = id;
  multiPicked.clear();
  multiPicked.push_back(id);
}

// Appends without looking for duplicates; isMultiPicked tells whether the id is already there.
void ZubDrawObject::recordMultiPicked(int x, int y, int id) {
  xWin = x;
  yWin = y;
  pickId = id;
  multiPicked.push_back(id);
}

bool ZubDrawObject::isMultiPicked(int id, int* pos) const {
  for (size_t i = 0; i < multiPicked.size(); i++)
    if (multiPicked[i] == id) {
      if (pos) *pos = (int)i;
      return true;
    }
  return false;
}

// The position applies to each list under its own bound: with three multi-picked ids and one
// picked id, position 2 shortens only the first list.
void ZubDrawObject::removeMultiPicked(int pos) {
  if (pos < 0) return;
  if ((size_t)pos < multiPicked.size()) multiPicked.erase(multiPicked.begin() + pos);
  if ((size_t)pos < picked.size()) picked.erase(picked.begin() + pos);
}

void ZubDrawObject::setGLfunc(QOpenGLFunctions_4_0_Core* f) {
  glFunc = f;
  if (!f)
    std::printf("  ## warning : openGL context is not active (recall setGLfunc after "
                "initialization of the graphics window) \n");
}

// --- palette arrays ------------------------------------------------------------------------

namespace {

// Release the result with free, not delete[]. For 0 and 8 the levels are 0, 2, 4, 6, 8.
float* paletteArray(float lo, float hi) {
  float* a = (float*)std::malloc(5 * sizeof(float));
  if (!a) return nullptr;
  a[0] = lo;
  a[4] = hi;
  // Inner levels at the quarters, computed in double.
  for (int i = 1; i <= 3; i++) a[i] = (float)((double)lo + i / 4.0 * ((double)hi - (double)lo));
  return a;
}

}  // namespace

float* ZubDrawObject::createPaletteArray(int n, const float* v) {
  if (!v || n <= 0) return nullptr;
  float lo = v[0], hi = v[0];
  for (int i = 1; i < n; i++) {
    // fmin and fmax ignore a NaN operand, so NaN values do not spoil the range unless all of them
    // are NaN.
    lo = std::fmin(lo, v[i]);
    hi = std::fmax(hi, v[i]);
  }
  return paletteArray(lo, hi);
}

float* ZubDrawObject::createPaletteArray(int n, const double* v) {
  if (!v || n <= 0) return nullptr;
  float lo = (float)v[0], hi = (float)v[0];
  for (int i = 1; i < n; i++) {
    lo = (float)std::fmin((double)lo, v[i]);
    hi = (float)std::fmax((double)hi, v[i]);
  }
  return paletteArray(lo, hi);
}

float* ZubDrawObject::mixPaletteArrays(const float* a, const float* b) {
  if (!a || !b) return nullptr;
  // Only the end levels count: palettes 0..4 and 2..10 give 0, 2.5, 5, 7.5, 10.
  return paletteArray(std::fmin(a[0], b[0]), std::fmax(a[4], b[4]));
}

float* ZubDrawObject::refinePaletteArray(const float* a, int deg, const float* bez, int nbrEnt,
                                         const int* idx, int npe) {
  if (!a) return nullptr;
  float bounds[2] = {a[0], a[4]};
  // A field of degree 0 or 1 takes its extremes at its nodes: nothing to widen.
  if (deg == 0 || deg == 1) return paletteArray(bounds[0], bounds[1]);
  if (deg < 0 || deg > ZUB_MAX_LATTICE_DEGREE) {
    std::printf(" wrong prescribed degree\n");
    return nullptr;
  }
  // Tested in this order: at degree 2, three nodes are an edge, never a triangle.
  int kind;
  // At degree 3, 4 nodes make an edge, 10 a triangle and 16 a quad.
  if (npe == deg + 1)
    kind = ZUB_LAT_EDG;
  else if (npe == (deg + 1) * (deg + 2) / 2)
    kind = ZUB_LAT_TRI;
  else if (npe == (deg + 1) * (deg + 1))
    kind = ZUB_LAT_QUA;
  else {
    std::printf("refinePaletteArray: error :no element of degree %d with %d vertices\n", deg, npe);
    // A node count that fits no shape ends the whole program, whereas a bad degree only returns
    // null.
    std::exit(1);
  }
  if (bez && idx) {
    // The subdivision works on control values in lattice order; the uploads hold them in
    // node order. node[p] is the node sitting at lattice position p.
    const int* node = zubLatticeToNode(kind, deg);
    float local[(ZUB_MAX_LATTICE_DEGREE + 1) * (ZUB_MAX_LATTICE_DEGREE + 1)];
    const float third = (float)(1.0 / 3.0);
    for (int e = 0; e < nbrEnt; e++) {
      const int* nodes = idx + (size_t)e * (size_t)npe;
      float lo = bez[nodes[0]], hi = lo;
      for (int p = 0; p < npe; p++) {
        // Two lookups: lattice position to node number in the element, then node number to index
        // in bez.
        local[p] = bez[nodes[node[p]]];
        lo = std::min(lo, local[p]);
        hi = std::max(hi, local[p]);
      }
      // The refinement's own test, on the whole element: when every control value is inside
      // the range, so are those of every sub-element (the splits take midpoints, whose float
      // rounding cannot pass the extremes), and the call would change nothing. Most elements
      // of a large mesh end here, without a split.
      if (!((double)(hi - bounds[1]) > 1e-16 || (double)(lo - bounds[0]) < -1e-16)) continue;
      // bounds carries over from one element to the next, so a range widened early lets more of
      // the later elements skip the split.
      if (kind == ZUB_LAT_EDG)
        zub_RefineSolutionBoundsOnEdge(local, deg, 0.5f, 0.5f, bounds, 2 * deg);
      else if (kind == ZUB_LAT_TRI)
        zub_RefineSolutionBoundsOnTriangle(4, local, deg, third, third, third, bounds,
                                           std::min(2 * deg, 5));
      else
        zub_RefineSolutionBoundsOnQuad(local, deg, 0.5f, 0.5f, bounds, std::min(2 * deg, 5));
    }
  }
  return paletteArray(bounds[0], bounds[1]);
}

void ZubDrawObject::correctDegeneratePalette(float* a) {
  if (!a) return;
  // Also keeps the division below from becoming 0/0.
  if (std::fabs(a[0]) + std::fabs(a[4]) < 1e-16) {
    a[0] = -1e-15f;
    a[4] = 1e-15f;
    return;
  }
  if (std::fabs(a[0] - a[4]) / (std::fabs(a[0]) + std::fabs(a[4])) < 1e-4) {
    // The factor follows the sign so that the low end always moves down and the high end up: 10
    // and 10 become 9.99 and 10.01, -10 and -10 become -10.01 and -9.99.
    a[0] *= a[0] > 0 ? 0.999f : 1.001f;
    a[4] *= a[4] > 0 ? 1.001f : 0.999f;
    a[2] = (a[0] + a[4]) / 2;
    a[1] = (a[0] + a[2]) / 2;
    a[3] = (a[2] + a[4]) / 2;
  }
}

// --- objects with palettes ------------------------------------------------------------------

ZubDrawObjectWithPalette::~ZubDrawObjectWithPalette() {
  delete[] volId;
  delete[] volTyp;
  delete[] volFac;
  delete[] normals;
}

// triples is a table shared by several objects: with offset 10 and nbrEnt 3, rows 10 to 12 are
// copied. A null table just clears the links.
void ZubDrawObjectWithPalette::setSurfaceToVolumeArrays(const int (*triples)[3]) {
  delete[] volTyp;
  delete[] volId;
  delete[] volFac;
  volTyp = volId = volFac = nullptr;
  if (!triples || nbrEnt <= 0) return;
  volTyp = new int[(size_t)nbrEnt];
  volId = new int[(size_t)nbrEnt];
  volFac = new int[(size_t)nbrEnt];
  for (int i = 0; i < nbrEnt; i++) {
    volTyp[i] = triples[offset + i][0];
    volId[i] = triples[offset + i][1];
    volFac[i] = triples[offset + i][2];
  }
}

void ZubDrawObjectWithPalette::getSurfaceToVolumeArrays(int** t, int** id, int** fac) {
  *t = volTyp;
  *id = volId;
  *fac = volFac;
}

void ZubDrawObjectWithPalette::getVolumeTypAndId(int i, int* t, int* id, int* fac) {
  // Out-of-range entries and objects without links leave the outputs as they are.
  if (i < 0 || i >= nbrEnt) return;
  // Tested one by one, since setPolygonParent fills volId alone.
  if (volTyp) *t = volTyp[i];
  if (volId) *id = volId[i];
  if (volFac) *fac = volFac[i];
}

// Parents are stored in volId, the array the volume links also use, so the later of the two
// setters wins.
void ZubDrawObjectWithPalette::setPolygonParent(const int (*pairs)[2]) {
  delete[] volId;
  volId = nullptr;
  if (!pairs || nbrEnt <= 0) return;
  volId = new int[(size_t)nbrEnt];
  for (int i = 0; i < nbrEnt; i++) volId[i] = pairs[offset + i][0];
}

void ZubDrawObjectWithPalette::getPolygonParent(int i, int* parent) {
  if (i < 0 || i >= nbrEnt || !volId) {
    std::printf("getPolygonParent: Error value asked %d greater than number of elements %d \n", i,
                nbrEnt);
    return;
  }
  *parent = volId[i];
}

// Rows are read from 0 without adding offset, so nor must start at this object's first entity.
void ZubDrawObjectWithPalette::setNormals(const float (*nor)[3]) {
  delete[] normals;
  normals = nullptr;
  if (!nor || nbrEnt <= 0) return;
  normals = new float[(size_t)nbrEnt][3];
  for (int i = 0; i < nbrEnt; i++)
    for (int c = 0; c < 3; c++) normals[i][c] = nor[i][c];
}
