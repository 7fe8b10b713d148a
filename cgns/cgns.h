// CGNS import and export. The readers are reached through zub_OpenMeshCGNS and
// zub_OpenSolutionCGNS (declared in meshlib/meshlib.h, called by zub_OpenMesh and
// zub_OpenSolution for names holding ".cgns" or ".hdf"); the writer stands alone.
//
// Numbering shared by the mesh and the solution reader: zones in file order, each zone's
// vertices after those of the zones before it; within an unstructured zone its sections in
// file order (a MIXED section split by element kind); within a structured zone its cells
// with the first index running fastest. A cell-centred value therefore lands on the element
// the mesh reader made for it.
#ifndef ZUB_CGNS_H
#define ZUB_CGNS_H

#include "meshlib/meshlib.h"

// One pass of the mesh reader over the first base of a CGNS file. mode 0 counts (sets the
// dimension and the thirty entity counts, touches no array); any other mode recounts and
// stores into the arrays, which must have been allocated for the counts of the counting pass
// (their capacities are the max* fields). Returns 0, or 2 with a message in status; the file
// is closed on every return after it was opened.
int zub_SetMeshArraysFromCGNSFile(int mode, const char *MshFile, zub_object *obj,
                                  ZubInt_Status *status);

// Writes a degree-1 mesh to a new CGNS file: base "Base" (3, 3), unstructured zone "Zone 1",
// coordinates, one TRI_3 / QUAD_4 section per surface reference and one section per volume
// kind. Arrays are 1-based as in the mesh object; counts name triangles before
// quadrilaterals, arrays quadrilaterals before triangles. Returns 0, or 2 with a message.
int zub_WriteCGNSFileFromMeshArrays(const char *fileName, int nbrVer, int nbrTri, int nbrQua,
                                    int nbrTet, int nbrPyr, int nbrPri, int nbrHex,
                                    const double *ver, const int *qua, const int *quaRef,
                                    const int *tri, const int *triRef, const int *tet,
                                    const int *pyr, const int *pri, const int *hex,
                                    ZubInt_Status *status);

#endif
