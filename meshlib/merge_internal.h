// Private to the vertex merge: only meshlib/merge_vertices.cpp and the merge tests include this
// header. The merge finds its pairs through hash tables whenever that gives the answer of the
// octree walk; the octree route stays for the inputs where only the walk can say.
#pragma once

#include "meshlib/meshlib.h"

namespace zubmerge {

// zub_MergeVertices with the route forced: octreeOnly set finds every pair through the octree
// queries, as the merge did before it had the hash route; otherwise the merge chooses.
// threads <= 0 lets the merge choose its thread count (one for small objects).
int MergeVertices(zub_object *obj, char *file, double tol, bool octreeOnly, int threads);

// zub_ModifyObjectMergeVertices on `threads` threads (<= 0: one for small objects, else the
// machine's); the merge passes its own count on.
int ModifyObject(zub_object *obj, int nbrNew, const double *savedCrd, const int *oldToNew, const int *newToOld,
                 const int *savedRef, int threads);

}  // namespace zubmerge
