// support: the parallel-loop library (Taslib), the octree library (Okt) and the eigen and
// metric utilities (mtxEigen3 family), for the mesh algorithms.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- parallel loops (Taslib) -------------------------------------------------------------

// ---- octree (Okt) ------------------------------------------------------------------------

// ---- eigen decompositions, metrics, dense symmetric solve ----------------------------------
