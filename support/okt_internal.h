// Private records and primitives of the octree library (Okt). Only support/okt*.cpp and the
// octree tests include this header; callers use the Okt section of support/support.h.
#pragma once

#include <cstdint>

#include "support/support.h"

namespace okt {

constexpr int kMaxThreads = 256;
constexpr int kLinkPool = 100000;          // links per pool
constexpr int kOctantPool = 100000;        // blocks of eight octants per pool
constexpr int kItemsPerCell = 300;         // grid level: 8^L <= total / 300
constexpr int kMaxGridLevel = 7;
constexpr int kNewChildCapacity = 20;
constexpr int kCapacityPerAspect = 20;
constexpr int kDeepestLevel = 255;
constexpr int kMaxCrossings = 100;         // OktIsInside counts no further

// ---- element records --------------------------------------------------------------------
// Every record reaches its corners through OktVertex pointers, so that loading new
// coordinates into the vertex records updates every edge and face built on them.

struct OktVertex {
  int item;
  double crd[3];
};

struct OktEdge {
  OktVertex *v[2];
  double dir[3];     // unit direction v[0] -> v[1]; zero for a zero-length edge
  double length;
  int item;
};

struct OktTriangle {
  OktEdge edge[3];   // edge j joins v[(j+1)%3] to v[(j+2)%3], the side opposite vertex j
  OktVertex *v[3];
  double normLength; // twice the area
  double normal[3];  // unit normal (v2-v0)x(v1-v0); zero for a degenerate triangle
  int item;
  float aspect;
};

struct OktQuad {
  OktVertex *v[4];
  OktEdge edge[4];     // edge j joins v[j] to v[(j+1)%4]
  OktTriangle tri[2];  // (0,1,2) and (0,2,3): they tile the quadrilateral along 0-2
  double normal[3];    // box faces only
  int item;
};

struct OktTet {
  OktVertex *v[4];
  OktEdge edge[6];     // (0,1) (0,2) (0,3) (1,2) (1,3) (2,3)
  OktTriangle tri[4];  // face f opposite vertex f: (1,2,3) (2,0,3) (3,0,1) (0,2,1)
  int item;
};

// Corner 3 is the minimum corner and corner 5 the maximum corner; edge directions and face
// normals (pointing into the box) never change.
struct OktBox {
  OktVertex *v[8];
  OktEdge edge[12];
  OktQuad face[6];
};

// ---- tree records -------------------------------------------------------------------------

struct OktLink {
  int kind;
  int item;
  OktLink *next;
};

struct OktOctant {
  union {
    OktOctant *children;  // when isSubdivided: child c takes the upper half of x (bit 0),
    OktLink *items;       // y (bit 1) and z (bit 2); otherwise the leaf's list
  };
  uint8_t vertexCount, edgeCount, faceCount, volumeCount;  // additions, wrapping past 255
  uint8_t level;
  uint8_t isSubdivided;
  uint8_t meanAspect;
  uint8_t capacity;
};

struct OktCell {
  OktOctant *octant;  // the octant of level <= L holding the cell's centre
  int serial;         // index in the grid, and in the per-thread cell tags
  int8_t i, j, k;
};

struct OktMemoryBlock {
  int64_t size;
  void *block;
  OktMemoryBlock *next;
};

// Per thread: where one item at a time becomes geometry.
struct OktItemScratch {
  OktVertex ver[8];
  OktVertex savedVer[4];
  OktEdge edge, savedEdge;
  OktTriangle tri, savedTri;
  OktQuad quad, savedQuad;
  OktTet tet, savedTet;
  uint8_t *flags;   // one per item number, 0 outside a box query
  uint32_t *tags;   // stamp of the last query that visited the item
  uint32_t stamp;
};

// Per thread: where octant boxes become geometry.
struct OktBoxScratch {
  OktVertex corner[8];
  OktBox box;
  uint32_t stamp;       // unsigned: it wraps instead of overflowing, see NextStamp
  uint32_t *cellTags;
  OktCell **cellQueue;
};

struct OktMesh {
  OktItemScratch *itemScratch[kMaxThreads];
  int64_t stride[9];      // indexed by kind 1..8
  double tolerance;
  int indexBase;
  int isSoup;
  int count[9];
  const char *first[9];
  int largestCount;
};

// One triangle of the per-leaf working set of OktCheckIntersections, with its own corners.
struct OktWorkTriangle {
  OktTriangle tri;
  OktVertex ver[3];
};

struct OktOctree {
  OktBoxScratch *boxScratch[kMaxThreads];
  int freeOctantBlocks;
  int gridLevel;
  int gridSize;
  int threadCount;
  int64_t memoryUsed;
  double tolerance;
  double cellSize;
  double boxMin[3], boxMax[3];
  OktOctant root;
  OktOctant *octantPool;
  OktCell *grid;
  OktLink *freeLinks;
  OktMemoryBlock *memoryList;
  OktMesh *mesh;
  // Working set of OktCheckIntersections, sized at construction to the largest number of
  // triangles in one leaf (a leaf can hold more than 255), so the check never overflows it
  // and allocates nothing.
  OktWorkTriangle *workSet;
  int workSetSize;
};

inline OktOctree *FromHandle(int64_t handle) { return reinterpret_cast<OktOctree *>(handle); }

// ---- shared vector and box operations ---------------------------------------------------

void ZeroVector(double v[3]);
void AddScalar(double v[3], double s);
void AddScalarTo(const double v[3], double out[3], double s);
void ScaleVectorTo(const double v[3], double out[3], double s);
void AddVectorTo(const double v[3], double out[3]);
double PointInsideWidenedBox(const double p[3], const double min[3], const double max[3], double d);

void CopyVector(const double src[3], double dst[3]);
void SubtractVectors(const double a[3], const double b[3], double out[3]);
double DotProduct(const double a[3], const double b[3]);
double VectorNorm(const double a[3]);
void ScaleVector(double a[3], double s);
void CombineVectors(const double X[3], const double Y[3], double out[3], double a, double b);
void CrossProduct(const double u[3], const double v[3], double out[3]);
double PointDistance(const double a[3], const double b[3]);
double SignedPlaneDistance(const double P[3], const double A[3], const double N[3]);
void GetTriangleNormal(const OktTriangle *tri, double out[3]);
double GetTetDeterminant(const OktVertex *c0, const OktVertex *c1, const OktVertex *c2,
                         const OktVertex *c3);
void ProjectPointOnLine(const double P[3], const double A[3], const double U[3], double Q[3]);
double ProjectPointOnPlane(const double P[3], const double A[3], const double N[3], double Q[3]);
void SetEdgeDirection(OktEdge *edge);
void SetBoxCorners(OktBox *box, const double min[3], const double max[3]);

int VertexTouchesEdge(const OktEdge *edge, const OktVertex *v, double d);
int VertexTouchesTriangle(const OktTriangle *tri, const OktVertex *v, double d);
int VertexTouchesTet(const OktVertex *v, const OktTet *tet, double d);
int EdgeTouchesEdge(const OktEdge *a, const OktEdge *b, OktVertex *contact, double d);
int EdgeTouchesTriangle(const OktTriangle *tri, const OktEdge *edge, OktVertex *contact,
                        double d);
int EdgeTouchesBoxFace(const OktBox *box, int f, const OktEdge *edge, OktVertex *contact,
                       double d);
int EdgeTouchesBox(const OktEdge *edge, const OktBox *box, double d);
int TriangleTouchesBox(const OktTriangle *tri, const OktBox *box, double d);
int QuadTouchesBox(const OktQuad *quad, const OktBox *box, double d);
int TetTouchesBox(const OktTet *tet, const OktBox *box, double d);

// ---- record wiring and item loading (construction) --------------------------------------

void WireTriangle(OktTriangle *tri, OktVertex *a, OktVertex *b, OktVertex *c);
void WireItemScratch(OktItemScratch *s);
void WireBox(OktBox *box, OktVertex corner[8]);
void SetTriangleNormal(OktTriangle *tri);
double GetTriangleArea(const OktTriangle *tri);
double GetTriangleAspect(const OktTriangle *tri);
void LoadItem(OktMesh *mesh, int kind, int item, int flags, int thread);

// ---- grid and distances (queries) -------------------------------------------------------

// Advances the thread's stamp for one grid-walking query; clears the thread's tags when the
// 32-bit counter wraps, so that a stale tag never equals a live stamp.
void NextStamp(OktOctree *oct, int thread);
void GetCellBox(const OktOctree *oct, const OktCell *cell, double min[3], double max[3]);
OktCell *GetNeighbourCell(const OktOctree *oct, const OktCell *cell, int direction);
OktCell *GetStartCell(const OktOctree *oct, const double p[3]);
double SquaredDistanceToEdge(const double p[3], const OktEdge *edge);
double SquaredDistanceToTriangle(const double p[3], OktTriangle *tri);
double SquaredDistanceToQuad(const double p[3], OktQuad *quad);
double SquaredDistanceToTet(const OktMesh *mesh, const double p[3], const OktTet *tet);
int LineIntersectsBox(const double P[3], const double D[3], const double min[3],
                      const double max[3], double tolerance);
void IntersectLinePlane(const double P[3], const double D[3], const double A[3],
                        const double N[3], double X[3]);

// ---- small primitives of the query and build loops ---------------------------------------
// Defined here so that the tree walks inline them: they run once per octant or item visited.

inline int PointInsideBox(const double p[3], const double min[3], const double max[3]) {
  for (int a = 0; a < 3; a++)
    if (p[a] > max[a] || p[a] < min[a]) return 0;
  return 1;
}

inline double PointSquaredDistance(const double a[3], const double b[3]) {
  double s = 0.0;
  for (int k = 0; k < 3; k++) s += (b[k] - a[k]) * (b[k] - a[k]);
  return s;
}

inline void SplitBox(int c, double childMin[3], double childMax[3], const double min[3],
                     const double max[3]) {
  if (static_cast<unsigned>(c) > 7u) return;
  for (int a = 0; a < 3; a++) {
    double m = 0.5 * min[a] + 0.5 * max[a];
    if (c & (1 << a)) {
      childMin[a] = m;
      childMax[a] = max[a];
    } else {
      childMin[a] = min[a];
      childMax[a] = m;
    }
  }
}

inline const char *GetItemAddress(const OktMesh *mesh, int kind, int item) {
  // Signed 32-bit difference, 64-bit product: computed through unsigned to stay defined.
  int32_t rank = static_cast<int32_t>(static_cast<uint32_t>(item) -
                                      static_cast<uint32_t>(mesh->indexBase));
  return mesh->first[kind] + static_cast<int64_t>(rank) * mesh->stride[kind];
}

inline int VertexInsideBox(const OktVertex *v, const OktBox *box) {
  const double *lo = box->v[3]->crd, *hi = box->v[5]->crd;
  for (int a = 0; a < 3; a++)
    if (v->crd[a] > hi[a] || lo[a] > v->crd[a]) return 0;
  return 1;
}

inline int BoxesOverlap(const double a[6], const double b[6], double e) {
  for (int k = 0; k < 3; k++) {
    double amin = a[k], amax = a[k + 3], bmin = b[k], bmax = b[k + 3];
    bool overlap = (amin > bmin - e && amin < bmax + e) || (amax > bmin - e && amax < bmax + e) ||
                   (amin < bmin && amax > bmax);
    if (!overlap) return 0;
  }
  return 1;
}

inline double SquaredDistanceToBox(const double p[3], const double min[3], const double max[3]) {
  double q[3];
  for (int a = 0; a < 3; a++) {
    q[a] = p[a];
    if (!(q[a] > min[a])) q[a] = min[a];
    if (!(q[a] < max[a])) q[a] = max[a];
  }
  return PointSquaredDistance(q, p);
}

}  // namespace okt
