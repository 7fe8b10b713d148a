// Private to the mesh library and its tests: the allocation seam of the object append
// (meshlib/append.cpp).
#ifndef ZUB_MESHLIB_APPEND_INTERNAL_H
#define ZUB_MESHLIB_APPEND_INTERNAL_H

// The allocations of one zub_AppendObject call, counted from 1 in the order it makes them
// (the values of the rebuilt fields, then the growth of the vertex arrays and of each kind's
// arrays). While this is k > 0, the k-th allocation of every call fails as an exhausted heap
// would, so that a test can show that a failure at any point leaves the receiving object as it
// was. 0, the value outside such a test: none fails. Not for use by concurrent appends.
extern int zubAppendFailingAllocation;

#endif  // ZUB_MESHLIB_APPEND_INTERNAL_H
