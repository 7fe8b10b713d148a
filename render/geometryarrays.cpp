// Normalised single-precision arrays for the GPU, bounding boxes and their scaling. Every
// coordinate is shifted by the centre of its buffer's box and divided by the box's largest
// extent, in double precision, then stored as a float.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "render/zubbufferobject.h"

namespace {

// s holds the box centre in s[0] to s[2] and the inverse of the largest extent in s[3]. If x from
// 10 to 30 is the largest extent, the centre is 20 and s[3] is 0.05, so 30 maps to 0.5.
// Subtracting before narrowing to float keeps small differences between large coordinates.
inline float normalised(const double* s, double x, int k) { return (float)((x - s[k]) * s[3]); }

// fmin/fmax ignore a NaN operand, which is what the box merge needs.
template <typename Row>
void mergeBox(double* box, int n, const Row* p, int dims) {
  // box stores minimum and maximum in pairs, x first. It restarts from the first point, so an
  // earlier box is replaced, not extended, and n must be at least 1. A NaN in the first row gives
  // way to the first real number that follows in its column.
  for (int k = 0; k < dims; k++) box[2 * k] = box[2 * k + 1] = (double)p[0][k];
  for (int i = 1; i < n; i++)
    for (int k = 0; k < dims; k++) {
      box[2 * k] = std::fmin(box[2 * k], (double)p[i][k]);
      box[2 * k + 1] = std::fmax(box[2 * k + 1], (double)p[i][k]);
    }
}

// Renumbers the vertices of `idx` in order of first use; returns the new vertex count and
// fills `order` with the old number of each new vertex.
int renumber(int m, int* idx, int nbrVer, std::vector<int>& order) {
  // Example: idx {7, 2, 7, 5} becomes {0, 1, 0, 2}, order becomes {7, 2, 5} and the result is 3.
  // Each index addresses map directly, so it must already lie in 0 to nbrVer - 1; buildArray
  // checks this before calling.
  std::vector<int> map((size_t)nbrVer, -1);
  order.clear();
  for (int i = 0; i < m; i++) {
    int& slot = map[(size_t)idx[i]];
    if (slot < 0) {
      slot = (int)order.size();
      order.push_back(idx[i]);
    }
    idx[i] = slot;
  }
  return (int)order.size();
}

// Builds an array for the caller that keeps only the vertices the chosen entities use. nodes and
// sel are one-based. Positions are normalised, while normals are copied as they are.
template <typename Real>
OpenGL_array* buildArray(const double* s, int nbrVer, const Real (*ver)[3], const float (*nor)[3],
                         int nbrEnt, const int* nodes, int nbrNod, bool checked,
                         const char* message, bool messageWithEntity, const int* sel) {
  OpenGL_array* a = new OpenGL_array;
  a->nbrEnt = nbrEnt;
  a->nbrNod = nbrNod;
  const int m = nbrEnt * nbrNod;
  std::vector<int> order;
  if (nodes && nbrEnt != 0) {
    a->idx = new int[(size_t)m];
    for (int i = 0; i < m; i++) {
      const int e = i / nbrNod, j = i % nbrNod;
      // sel replaces the running entity number. With nbrNod 3, i = 4 means e = 1 and j = 1; if
      // sel[1] is 4, entity is 3 and the vertex is nodes[10] - 1.
      const int entity = sel ? sel[e] - 1 : e;
      const int v = nodes[(size_t)entity * nbrNod + j] - 1;
      if (checked && (v < 0 || v >= nbrVer)) {
        if (messageWithEntity)
          std::printf(message, v, i + 1, nbrVer);
        else
          std::printf(message, v, nbrVer);
        return a;  // no vertices: the class upload leaves the buffer empty
      }
      a->idx[i] = v;
    }
    a->nbrVer = renumber(m, a->idx, nbrVer, order);
  } else {
    // Without nodes or entities every vertex is kept in its own order, and no index array is made.
    a->nbrVer = nbrVer;
    order.resize((size_t)(nbrVer > 0 ? nbrVer : 0));
    for (int v = 0; v < nbrVer; v++) order[(size_t)v] = v;
  }
  a->xyz = new float[3 * (size_t)a->nbrVer];
  if (nor) a->nor = new float[3 * (size_t)a->nbrVer];
  for (int v = 0; v < a->nbrVer; v++) {
    const int old = order[(size_t)v];
    for (int k = 0; k < 3; k++) {
      a->xyz[3 * v + k] = normalised(s, (double)ver[old][k], k);
      if (nor) a->nor[3 * v + k] = nor[old][k];
    }
  }
  return a;
}

// This text takes three numbers and the next one two, so each must be passed with the matching
// messageWithEntity value.
const char* const kDoubleIndexMessage =
    "%% Error: index given %d for entity %d is incompatible with the number of vertices %d \n";
const char* const kFloatIndexMessage =
    "%% Error: index given %d is incompatible with the number of vertices %d \n";

// Box corners and the 12 edges between them, in the order the outline faces refer to.
void boxCorners(const double* box, float corner[8][3]) {
  // Corner 0 has the maximum on all three axes and corner 7 the minimum. kBoxEdges refers to these
  // positions and kBoxFaces to the edges, so the three tables must change together.
  const double xs[8] = {box[1], box[1], box[1], box[0], box[0], box[1], box[0], box[0]};
  const double ys[8] = {box[3], box[3], box[2], box[3], box[3], box[2], box[2], box[2]};
  const double zs[8] = {box[5], box[4], box[5], box[5], box[4], box[4], box[5], box[4]};
  for (int i = 0; i < 8; i++) {
    corner[i][0] = (float)xs[i];
    corner[i][1] = (float)ys[i];
    corner[i][2] = (float)zs[i];
  }
}
const int kBoxEdges[12][2] = {{0, 1}, {0, 2}, {0, 3}, {2, 5}, {2, 6}, {1, 4},
                              {3, 4}, {3, 6}, {1, 5}, {6, 7}, {5, 7}, {4, 7}};
// Faces z = zmax, x = xmax, y = ymax, x = xmin, z = zmin, y = ymin, by their edges.
const int kBoxFaces[6][4] = {{1, 2, 4, 7}, {0, 1, 3, 8}, {0, 5, 6, 2},
                             {6, 7, 9, 11}, {5, 8, 10, 11}, {3, 4, 9, 10}};

}  // namespace

// --- bounding box ----------------------------------------------------------------------------

void ZubBufferObject::copyBoundingBox(const double* b) {
  if (b) std::memcpy(box, b, 6 * sizeof(double));
}
void ZubBufferObject::updateBoundingBox(int n, const double (*p)[3]) {
  if (p && n > 0) mergeBox(box, n, p, 3);
}
void ZubBufferObject::updateBoundingBox(int n, const double (*p)[5]) {
  if (p && n > 0) mergeBox(box, n, p, 3);
}
void ZubBufferObject::updateBoundingBox(int n, const float (*p)[3]) {
  if (p && n > 0) mergeBox(box, n, p, 3);
}
void ZubBufferObject::updateBoundingBox(int n, const float (*p)[2]) {
  // Only x and y are updated; the z pair of box keeps what it held.
  if (p && n > 0) mergeBox(box, n, p, 2);
}
// A single point gives a box of zero size, for which boundingBox2Scaling falls back to a factor of
// 1.
void ZubBufferObject::updateBoundingBox(const double* p) {
  if (!p) return;
  for (int k = 0; k < 3; k++) box[2 * k] = box[2 * k + 1] = p[k];
}

// Box {0, 4, 0, 2, 0, 1} gives the centre (2, 1, 0.5), L = 4 and the factor 0.25. One factor for
// all axes preserves the proportions.
void ZubBufferObject::boundingBox2Scaling(double* b, double* s) {
  for (int k = 0; k < 3; k++) s[k] = (b[2 * k] + b[2 * k + 1]) / 2;
  double L = std::fmax(std::fabs(b[5] - b[4]), std::fabs(b[3] - b[2]));
  L = std::fmax(L, std::fabs(b[1] - b[0]));
  // A flat box (or an empty one) keeps the factor finite.
  if (!(L > 0)) L = 1;
  s[3] = 1 / L;
}

// --- geometry ----------------------------------------------------------------------------------

OpenGL_array* ZubBufferObject::toOpenGL_array(const double* s, int nbrVer, const double (*ver)[3],
                                              int nbrEnt, const int* nodes, int nbrNod) {
  return buildArray(s, nbrVer, ver, nullptr, nbrEnt, nodes, nbrNod, true, kDoubleIndexMessage,
                    true, nullptr);
}
OpenGL_array* ZubBufferObject::toOpenGL_array(const double* s, int nbrVer, const float (*ver)[3],
                                              int nbrEnt, const int* nodes, int nbrNod) {
  return buildArray(s, nbrVer, ver, nullptr, nbrEnt, nodes, nbrNod, true, kFloatIndexMessage,
                    false, nullptr);
}
OpenGL_array* ZubBufferObject::toOpenGL_array(const double* s, int nbrVer, const float (*ver)[3],
                                              const float (*nor)[3], int nbrEnt, const int* nodes,
                                              int nbrNod) {
  return buildArray(s, nbrVer, ver, nor, nbrEnt, nodes, nbrNod, true, kFloatIndexMessage, false,
                    nullptr);
}
// nbrSel 0 means no selection: sel is ignored and all nbrEnt entities are converted. Otherwise sel
// must hold nbrSel one-based entity numbers.
OpenGL_array* ZubBufferObject::toOpenGL_array(const double* s, int nbrVer, const double (*ver)[3],
                                              int nbrEnt, int nbrSel, const int* nodes, int nbrNod,
                                              const int* sel) {
  // Node numbers of the selected entities are checked too: a bad one must not index the map.
  return buildArray(s, nbrVer, ver, nullptr, nbrSel ? nbrSel : nbrEnt, nodes, nbrNod, true,
                    kDoubleIndexMessage, true, nbrSel ? sel : nullptr);
}
OpenGL_array* ZubBufferObject::toOpenGL_array(const double* s, int nbrVer, const float (*ver)[3],
                                              int nbrEnt, int nbrSel, const int* nodes, int nbrNod,
                                              const int* sel) {
  return buildArray(s, nbrVer, ver, nullptr, nbrSel ? nbrSel : nbrEnt, nodes, nbrNod, true,
                    kFloatIndexMessage, false, nbrSel ? sel : nullptr);
}

// pos is zero-based, unlike the node tables, and each entry must be a valid position in values:
// pos {4, 5} copies values[4] and values[5]. The values are narrowed to float but not scaled.
// Empty input gives null, which callers must expect.
OpenGL_field_array* ZubBufferObject::toOpenGL_array(const double* values, int nbrEnt,
                                                    const int* pos, int nbrNod) {
  if (nbrEnt == 0 || nbrNod == 0 || !values) return nullptr;
  OpenGL_field_array* f = new OpenGL_field_array;
  f->nbrEnt = nbrEnt;
  f->nbrNod = nbrNod;
  f->nbrVal = nbrEnt * nbrNod;
  f->idx = new int[(size_t)f->nbrVal];
  f->val = new float[(size_t)f->nbrVal];
  for (int i = 0; i < f->nbrVal; i++) {
    f->idx[i] = pos ? pos[i] : i;
    f->val[i] = (float)values[f->idx[i]];
  }
  return f;
}

OpenGL_array* ZubBufferObject::toOpenGL_array(const double* s, const double* b) {
  float corner[8][3];
  boxCorners(b, corner);
  OpenGL_array* a = new OpenGL_array;
  a->nbrVer = 8;
  a->nbrEnt = 12;
  a->nbrNod = 2;
  a->idx = new int[24];
  a->xyz = new float[24];
  for (int i = 0; i < 8; i++)
    for (int k = 0; k < 3; k++) a->xyz[3 * i + k] = normalised(s, (double)corner[i][k], k);
  for (int e = 0; e < 12; e++) {
    a->idx[2 * e] = kBoxEdges[e][0];
    a->idx[2 * e + 1] = kBoxEdges[e][1];
  }
  return a;
}

// Outlines the cut of the box by the plane pa x + pb y + pc z + pd = 0 as line segments. The
// intersection is computed before normalising, so the plane must use the same coordinates as b.
OpenGL_array* ZubBufferObject::toOpenGL_array(const double* s, const double* b, QVector4D plane) {
  float corner[8][3];
  boxCorners(b, corner);
  const float pa = plane.x(), pb = plane.y(), pc = plane.z(), pd = plane.w();
  int point[12];
  float param[12];
  int k = 0;
  for (int j = 0; j < 12; j++) {
    const float* P0 = corner[kBoxEdges[j][0]];
    const float* P1 = corner[kBoxEdges[j][1]];
    const float D = pa * (P1[0] - P0[0]) + pb * (P1[1] - P0[1]) + pc * (P1[2] - P0[2]);
    point[j] = -1;
    // D is the change of the plane expression along the edge; near zero the edge is parallel to
    // the plane and has no usable crossing. For a box from 0 to 1 and the plane x = 0.5, edge 2
    // has D = -1 and t = (0.5 - 1) / -1 = 0.5.
    if (std::fabs(D) > 1e-6f) {
      const float t = (-pd - (pa * P0[0] + pb * P0[1] + pc * P0[2])) / D;
      if (t >= 0.f && t <= 1.f) {
        point[j] = k++;
        param[j] = t;
      }
    }
  }
  OpenGL_array* a = new OpenGL_array;
  a->nbrVer = k;
  // A closed outline has as many segments as points, so k serves for both counts.
  a->nbrEnt = k;
  a->nbrNod = 2;
  a->xyz = new float[3 * (size_t)k]();
  a->idx = new int[2 * (size_t)k]();
  for (int j = 0; j < 12; j++) {
    if (point[j] < 0) continue;
    const float* P0 = corner[kBoxEdges[j][0]];
    const float* P1 = corner[kBoxEdges[j][1]];
    for (int c = 0; c < 3; c++)
      a->xyz[3 * point[j] + c] = normalised(s, (double)(P0[c] + param[j] * (P1[c] - P0[c])), c);
  }
  // Two crossed edges of one face form a segment. For the plane x = 0.5, edges 2, 4, 5 and 10 are
  // points 0 to 3, and the faces yield (0, 1), (2, 0), (2, 3) and (1, 3), a closed loop. The test
  // against 2 * k keeps the writes inside idx when faces report more points, as can happen at a
  // corner.
  int n = 0;
  for (const auto& face : kBoxFaces)
    for (int e : face)
      if (point[e] >= 0 && n < 2 * k) a->idx[n++] = point[e];
  return a;
}

// The caller owns the result and frees it with delete[]. A count of zero or less gives an empty
// array rather than null.
float* ZubBufferObject::toOpenGL_array(const double* s, int n, const double (*p)[3]) {
  float* out = new float[3 * (size_t)(n > 0 ? n : 0)];
  for (int i = 0; i < n; i++)
    for (int k = 0; k < 3; k++) out[3 * i + k] = normalised(s, p[i][k], k);
  return out;
}
float* ZubBufferObject::toOpenGL_array(const double* s, int n, const double* packed) {
  float* out = new float[3 * (size_t)(n > 0 ? n : 0)];
  for (int i = 0; i < 3 * n; i++) out[i] = normalised(s, packed[i], i % 3);
  return out;
}
float* ZubBufferObject::toOpenGL_array(const double* s, int n, const float (*p)[3]) {
  float* out = new float[3 * (size_t)(n > 0 ? n : 0)];
  for (int i = 0; i < n; i++)
    for (int k = 0; k < 3; k++) out[3 * i + k] = normalised(s, (double)p[i][k], k);
  return out;
}
float* ZubBufferObject::toOpenGL_array(const double* s, int n, const double (*p)[2]) {
  float* out = new float[3 * (size_t)(n > 0 ? n : 0)];
  for (int i = 0; i < n; i++) {
    out[3 * i] = normalised(s, p[i][0], 0);
    out[3 * i + 1] = normalised(s, p[i][1], 1);
    // z is set directly instead of being normalised, so flat data lies at 0 whatever s[2] is.
    out[3 * i + 2] = 0.f;
  }
  return out;
}

namespace {
// Packs the first k columns of each one-based row as zero-based numbers: k = 3 with the row {5, 8,
// 9, 2} gives 4, 7, 8. k must not exceed W, since only W columns exist to fill each group of k.
template <int W>
int* rowsMinusOne(int k, int n, const int (*rows)[W]) {
  int* out = new int[(size_t)(k > 0 && n > 0 ? k * n : 0)];
  for (int i = 0; i < n; i++)
    for (int j = 0; j < k && j < W; j++) out[i * k + j] = rows[i][j] - 1;
  return out;
}
}  // namespace

int* ZubBufferObject::toOpenGL_array(int k, int n, const int (*rows)[3]) {
  return rowsMinusOne(k, n, rows);
}
int* ZubBufferObject::toOpenGL_array(int k, int n, const int (*rows)[4]) {
  return rowsMinusOne(k, n, rows);
}
int* ZubBufferObject::toOpenGL_array(int k, int n, const int (*rows)[2]) {
  return rowsMinusOne(k, n, rows);
}

// --- triangle normals ------------------------------------------------------------------------

void ZubBufferObject::TriangleFaceInwardNormal(const float* a, const float* b, const float* c,
                                               float* n) {
  // Cross product of b - a and c - a, so swapping two corners flips the sign. Corners (0, 0, 0),
  // (1, 0, 0) and (0, 1, 0) give (0, 0, 1).
  n[0] = (b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]);
  n[1] = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
  n[2] = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A degenerate triangle keeps its tiny raw vector, which avoids dividing by zero.
  if (len > 1e-14f)
    for (int k = 0; k < 3; k++) n[k] /= len;
}

// Double-precision variant that can also pack the corners. n is written from its start, but packed
// is indexed by t, so triangle 2 begins at packed[30]. With packed given, a, b and c must each
// hold five values; with null only the normal is produced.
void ZubBufferObject::TriangleFaceInwardNormal(int t, const double* a, const double* b,
                                               const double* c, float* n, float* packed) {
  double d[3];
  d[0] = (b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]);
  d[1] = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
  d[2] = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int k = 0; k < 3; k++) n[k] = (float)(len > 1e-22 ? d[k] / len : d[k]);
  if (!packed) return;
  for (int k = 0; k < 5; k++) {
    packed[15 * t + k] = (float)a[k];
    packed[15 * t + 5 + k] = (float)b[k];
    packed[15 * t + 10 + k] = (float)c[k];
  }
}
