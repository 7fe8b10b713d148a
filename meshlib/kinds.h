// Private to the mesh library: the entity kinds a zub_object stores, held once as data, so
// that every accessor by type code walks one table instead of a switch per operation.
#ifndef ZUB_MESHLIB_KINDS_H
#define ZUB_MESHLIB_KINDS_H

#include "meshlib/meshlib.h"

struct ZubKind {
  int typ;        // EntTyp
  int latKind;    // ZubLatticeKind, -1 for corners and ridges
  int deg;        // element degree, 0 for corners and ridges
  int nbrNod;     // ints per entity in the index array
  int zub_object::*nbr;
  int zub_object::*max;
  int *zub_object::*idx;
  int *zub_object::*ref;
  zub_solution *zub_object::*sol;   // null member when the kind has no solution list
  zub_solution *zub_object::*jac;   // null member for edges, corners, ridges
  double *zub_object::*val;         // null member for edges, corners, ridges
  const char *word;   // "P2-triangle": index message
  const char *Word;   // "P2-Triangle": array message
};

// Corners, ridges and the 28 element kinds of degrees 1 to 4, in type-code order.
extern const ZubKind zubKinds[30];
// The kind of a type code, null when the object stores no index array for it.
const ZubKind *zubKindOf(int typ);
// The solution list head of a SolTyp (100-129, 135, 136), null member otherwise.
zub_solution *zub_object::*zubSolutionList(int solTyp);

// Lattice kind and degree of an element type code (3, 5, 7-11 and the codes of degrees 2-10);
// false for any other code.
bool zubTypeLattice(int typ, int *latKind, int *deg);

// The polygon structure of an object (kept by the mesh-file library's record).
// Counts of boundary polygons, inner polygons and polyhedra; false when the object has none.
bool zub_PolygonCounts(const zub_object *obj, int *nbrBnd, int *nbrInn, int *nbrVol);
// Releases obj->polStr and nulls it.
void zub_ReleasePolygons(zub_object *obj);

#endif  // ZUB_MESHLIB_KINDS_H
