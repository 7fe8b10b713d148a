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

}  // namespace zubmerge
