// Private to the mesh library: the face table of the volume elements of one degree, region by
// region (a region: the valid elements of one reference value, of every kind the table holds),
// built once and shared by the missing-face search of each kind and by the surface-to-volume
// links of the field transfer. The surface reconstruction keeps one per degree from the search
// of the missing faces to the field transfer that follows it.
#ifndef ZUB_MESHLIB_REGION_FACES_H
#define ZUB_MESHLIB_REGION_FACES_H

#include <cstdint>

#include "meshlib/meshlib.h"

// The valid elements of one kind grouped by reference: ascending reference values and, per
// reference, the valid and invalid element numbers (zub_GetListOfReferences).
struct ZubKindRegions {
  int typ = 0, nbrRef = 0, nbrInvalid = 0;
  int *refs = nullptr;
  zub_RefList *list = nullptr;
  ZubKindRegions() = default;
  ZubKindRegions(const ZubKindRegions &) = delete;
  ZubKindRegions &operator=(const ZubKindRegions &) = delete;
  ~ZubKindRegions() { release(); }
  void release();
};

// One face of one region, in the window of its smallest corner: its other corners (sorted; a
// triangle's third 0), the region's reference, the number of the region's elements that have
// it (-j once surface face j lies on it; 0 for a free slot), and the first element having it of
// the last kind (in the table's kind order) that has it, with that element's local face.
struct ZubRegionFace {
  int rest[3];
  int ref;
  int count;
  int elt;
  int kindFace;  // 8 * kind position + local face
};

// The table: the faces whose smallest corner is vertex v lie in the window of slots
// [start[v], start[v + 1]), so that the faces of neighbouring vertices lie side by side in
// memory. A window has one slot per element face met there, filled from its start, or, past
// 128, twice as many, filled as a hash table of the other corners in blocks that neighbouring
// faces share, so that a vertex shared by many elements costs no more per face than any
// other; it never runs out.
struct ZubRegionFaces {
  int deg = 0, nbrKinds = 0, nbrVer = 0;
  bool built = false;
  ZubKindRegions kinds[5];  // a search of one kind that is not a volume kind adds it to the four
  uint32_t *start = nullptr;
  ZubRegionFace *slots = nullptr;
  // Noted by the marking (noted true), per kind position and element (from 1): bit f when
  // face f is a face of the element alone in its region (a missing face), bit 8 + f when it
  // carries a surface face that no other element of the region has. lookUp: the windows
  // holding a surface face that two elements or more of one region have, whose faces are
  // looked up in the table (null when there is none). Without room, nothing is noted and
  // every face is looked up.
  bool noted = false;
  uint16_t *own[5] = {};
  uint8_t *lookUp = nullptr;
  ZubRegionFaces() = default;
  ZubRegionFaces(const ZubRegionFaces &) = delete;
  ZubRegionFaces &operator=(const ZubRegionFaces &) = delete;
  ~ZubRegionFaces() { release(); }
  void release();
};

// Groups the elements of the nbrTypes (1 to 5) kinds types, all of one degree 1..4, by
// reference and counts the faces of their valid elements in faces (released first). A kind
// without element, or a mesh without vertex, has no region. 0, or 2 when memory runs out
// (message in status; faces left empty). An element whose faces cannot be listed prints
// "  .... problem id entity with iEnt ..." and ends the program (exit 1).
int zubBuildRegionFaces(zub_object *obj, const int *types, int nbrTypes, ZubRegionFaces *faces,
                        ZubInt_Status *status);

// Replaces the count of every region face that a surface face j of the degree (triangles, then
// quadrilaterals, j ascending) lies on by -j, then notes each element's missing and surface
// faces (own, lookUp) for the missing-face search. Once per table.
void zubMarkSurfaceFaces(zub_object *obj, ZubRegionFaces *faces, ZubInt_Status *status);

// The missing faces of one kind of the table, per reference of the kind (ascending): node
// lists and (type, element, local face) parents, malloc'ed; nodes per face as the last
// reference gives it (0 when it has no face of that shape).
struct ZubKindFaces {
  int nbrRef = 0, triSiz = 0, quaSiz = 0;
  int *refs = nullptr, *nbrTri = nullptr, *nbrQua = nullptr;
  int **triNod = nullptr, **triPar = nullptr, **quaNod = nullptr, **quaPar = nullptr;
  ZubKindFaces() = default;
  ZubKindFaces(const ZubKindFaces &) = delete;
  ZubKindFaces &operator=(const ZubKindFaces &) = delete;
  ~ZubKindFaces() { release(); }
  void release();
  void forget();  // drops the arrays without freeing them (handed to a caller)
};

// Walks the valid elements of kind position k of a marked table, reference by reference,
// element by element, face by face: a face counted once is a missing face of the reference;
// a face carrying a surface face writes that face's link row (when the kind of rows is given),
// so the last element visited names it. 0, or 2 when memory runs out (message in status).
int zubMissingFacesOfKind(zub_object *obj, const ZubRegionFaces &faces, int k, ZubKindFaces *out,
                          int (*tri2Vol)[6], int (*qua2Vol)[6], ZubInt_Status *status);

// Link rows of every surface face of the degree (kinds whose rows are null skipped): from the
// first element having the face of the last kind having it, in the region of highest
// reference where that kind has it. Counts are not read.
void zubLinkSurfaceFaces(zub_object *obj, const ZubRegionFaces &faces, int (*tri2Vol)[6], int (*qua2Vol)[6],
                         ZubInt_Status *status);

// zub_GetSurfaceMeshFromVolumeMeshByTypAndRef of one kind into out: the search for callers
// whose kind list is not the degree's own. Its return value; *nbrInvalid as it sets it.
int zubMissingFacesAlone(zub_object *obj, int typ, ZubKindFaces *out, int *nbrInvalid, int (*tri2Vol)[6],
                         int (*qua2Vol)[6], ZubInt_Status *status);

// True when types are the four volume kinds of their degree in the library's order
// (tetrahedron, pyramid, prism, hexahedron), the kinds one shared table serves.
bool zubIsDegreeKindList(const int *types);

// addSurfaceMeshFromVolumeObjects with the table left to the caller: built here (marked by the
// surface) when types are the degree's kinds, else left empty and each kind searched alone.
int zubAddMissingFaces(zub_object *obj, const int *counts, const int *types, ZubRegionFaces *faces,
                       int (*tri2vol)[6], int (*qua2vol)[6], zub_object *temp, int verbose, ZubInt_Status *status);

// addSurfaceSolFromVolumeObjects taking its links from faces, a table of the same types (built
// here when it is not, and when types are the degree's kinds).
int zubAddSurfaceFields(zub_object *obj, const int *counts, const int *types, const int *solTypes,
                        ZubRegionFaces *faces, int (*tri2Vol)[6], int (*qua2Vol)[6], ZubInt_Status *status);

#endif  // ZUB_MESHLIB_REGION_FACES_H
