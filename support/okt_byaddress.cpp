// Octree entry points for callers that pass every argument by address (Fortran style): each
// reads its scalars and calls the operation of the same name.
#include "support/support.h"

extern "C" {

// The lowercase name with a trailing underscore is the symbol many Fortran compilers emit for an
// external procedure, so renaming it breaks linking. Each scalar pointer is dereferenced
// unconditionally: a mesh without prisms still needs prismCount to point at a variable holding 0.
int64_t oktnewoctree_(const int *vertexCount, const double *firstVertex,
                      const double *secondVertex, const int *edgeCount, const int *firstEdge,
                      const int *secondEdge, const int *triangleCount, const int *firstTriangle,
                      const int *secondTriangle, const int *quadCount, const int *firstQuad,
                      const int *secondQuad, const int *tetCount, const int *firstTet,
                      const int *secondTet, const int *pyramidCount, const int *firstPyramid,
                      const int *secondPyramid, const int *prismCount, const int *firstPrism,
                      const int *secondPrism, const int *hexCount, const int *firstHex,
                      const int *secondHex, const int *indexBase, const int *threadCount) {
  // Only counts, indexBase and threadCount are dereferenced; the first/second addresses pass
  // through unchanged, so no element data is copied here.
  return OktNewOctree(*vertexCount, firstVertex, secondVertex, *edgeCount, firstEdge, secondEdge,
                      *triangleCount, firstTriangle, secondTriangle, *quadCount, firstQuad,
                      secondQuad, *tetCount, firstTet, secondTet, *pyramidCount, firstPyramid,
                      secondPyramid, *prismCount, firstPrism, secondPrism, *hexCount, firstHex,
                      secondHex, *indexBase, *threadCount);
}

// The handle is read through a const pointer, so the caller's variable still holds the old value
// afterwards and must not be reused.
int64_t oktfreeoctree_(const int64_t *octree) { return OktFreeOctree(*octree); }

int oktgetboundingbox_(const int64_t *octree, const int *kind, const int *maxCount, int *items,
                       const double *min, const double *max, const int *thread) {
  return OktGetBoundingBox(*octree, *kind, *maxCount, items, min, max, *thread);
}

// filter and filterData are forwarded exactly as received, unlike the scalars.
int oktgetnearest_(const int64_t *octree, const int *kind, const double *point,
                   double *distance, const double *maxDistance, OktFilter filter,
                   void *filterData, const int *thread) {
  // maxDistance moves here: it precedes filter in this signature but follows filterData in
  // OktGetNearest.
  return OktGetNearest(*octree, *kind, point, distance, filter, filterData, *maxDistance,
                       *thread);
}

}  // extern "C"
