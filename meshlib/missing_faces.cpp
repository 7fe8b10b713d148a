// Missing boundary faces of the volume elements of one degree, gathered per kind and reference
// into a temporary object that the surface reconstruction merges into the mesh.
#include "meshlib/meshlib.h"
#include "meshlib/kinds.h"
#include "meshlib/region_faces.h"
#include "meshlib/surface_links.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Indexed by degree, so slot 0 is a null filler. The degree test in zubAddMissingFaces has to come
// before any lookup here.
const char *const kTriMessage[5] = {nullptr, "  %d missing triangles faces are added \n \n",
                                    "  %d missing P2-triangles faces are added \n \n",
                                    "  %d missing P3-triangles faces are added \n \n",
                                    "  %d missing P4-triangles faces are added \n \n"};
const char *const kQuaMessage[5] = {nullptr, "  %d missing quadrilaterals faces are added \n \n",
                                    "  %d missing Q2-quadrilaterals faces are added \n \n",
                                    "  %d missing Q3-quadrilaterals faces are added \n \n",
                                    "  %d missing Q4-quadrilaterals faces are added \n \n"};

// Gives the temporary object count faces of a surface type (fresh arrays, 1-based); false when
// memory runs out (the kind is then left empty).
bool resize(zub_object *temp, int srfTyp, int count) {
  // The kind record holds pointers to members, so temp->*k->idx picks the arrays of whichever
  // surface type was asked for and one function serves them all.
  const ZubKind *k = zubKindOf(srfTyp);
  // One row more than count, because row 0 is unused: 10 faces of 6 nodes take 11 * 6 = 66 ints.
  // Widening to size_t before multiplying keeps large meshes from overflowing int.
  int *idx = static_cast<int *>(freeAndMalloc(sizeof(int) * (size_t(count) + 1) * size_t(k->nbrNod), temp->*k->idx));
  int *ref = static_cast<int *>(freeAndMalloc(sizeof(int) * (size_t(count) + 1), temp->*k->ref));
  temp->*k->idx = idx;
  temp->*k->ref = ref;
  if (!idx || !ref) {
    // Either allocation may have failed alone; free accepts null, so both are released and the
    // object keeps no dangling pointer.
    free(idx), free(ref);
    temp->*k->idx = temp->*k->ref = nullptr;
    temp->*k->nbr = temp->*k->max = 0;
    return false;
  }
  // Only the unused row 0 is cleared. Rows 1 to count stay uninitialized until the caller fills
  // them.
  memset(idx, 0, sizeof(int) * size_t(k->nbrNod));
  ref[0] = 0;
  temp->*k->nbr = temp->*k->max = count;
  return true;
}

}  // namespace

// Works in two passes: the first searches each kind and totals its faces, the second copies them
// into arrays sized from those totals. Both counts and types need four entries, and the degree is
// taken from types[0] alone. The result is the number of faces copied, so a surface type that got
// no memory adds nothing to it.
int zubAddMissingFaces(zub_object *obj, const int *counts, const int *types, ZubRegionFaces *faces,
                       int (*tri2vol)[6], int (*qua2vol)[6], zub_object *temp, int verbose, ZubInt_Status *status) {
  const int d = zub_MshTyp2Deg(types[0]);
  ZubKindFaces search[4];
  int totTri = 0, totQua = 0;
  // The shared structure is built only for a recognised kind list; if that test or the build
  // fails, each kind is searched on its own below.
  const bool shared = zubIsDegreeKindList(types) && zubBuildRegionFaces(obj, types, 4, faces, status) == 0;
  if (shared) zubMarkSurfaceFaces(obj, faces, status);
  for (int t = 0; t < 4; t++) {
    if (counts[t] <= 0) continue;
    ZubKindFaces &s = search[t];
    int nbrInvalid = 0;
    if (shared) {
      zubMissingFacesOfKind(obj, *faces, t, &s, tri2vol, qua2vol, status);
      nbrInvalid = faces->kinds[t].nbrInvalid;
    } else {
      zubMissingFacesAlone(obj, types[t], &s, &nbrInvalid, tri2vol, qua2vol, status);
    }
    for (int r = 0; r < s.nbrRef; r++) {
      if (s.nbrTri) totTri += s.nbrTri[r];
      if (s.nbrQua) totQua += s.nbrQua[r];
    }
    if (nbrInvalid > 0) printf(" %d topologically invalid entities are filtered !\n", nbrInvalid);
  }
  if (d < 1 || d > 4) {
    printf("Error in addSurfaceMeshFromVolumeObjects impossible degree %d", d);
    return 2;
  }
  const int srfTyp[2] = {zubSurfaceTypesOfDegree[d][0], zubSurfaceTypesOfDegree[d][1]};
  // Nodes per face: degree 2 gives 3 * 4 / 2 = 6 for a triangle and 3 * 3 = 9 for a quadrilateral.
  // These are the copy strides, so they must equal the nbrNod used by resize.
  const int nodes[2] = {(d + 1) * (d + 2) / 2, (d + 1) * (d + 1)};
  bool room[2];
  if (totTri > 0 && verbose) printf(kTriMessage[d], totTri);
  // Called even for a total of 0, which leaves temp with an empty kind instead of faces from
  // earlier use.
  room[0] = resize(temp, srfTyp[0], totTri);
  if (totQua > 0 && verbose) printf(kQuaMessage[d], totQua);
  room[1] = resize(temp, srfTyp[1], totQua);
  // Not fatal: the surface type that did get its arrays is still filled.
  if (!room[0] || !room[1]) setStatusMessage(status, "Cannot allocate the faces of degree %d\n", d);

  const ZubKind *triKind = zubKindOf(srfTyp[0]), *quaKind = zubKindOf(srfTyp[1]);
  int j = 0, q = 0;
  for (int t = 0; t < 4; t++) {
    const ZubKindFaces &s = search[t];
    for (int r = 0; r < s.nbrRef; r++) {
      // Every face of a type of degree d has the node count of the degree's surface type.
      for (int i = 0; room[0] && i < s.nbrTri[r]; i++) {
        // Incremented before the copy because the target is 1-based while the source index i
        // starts at 0. Numbering runs on across references and kinds.
        j++;
        memcpy(temp->*triKind->idx + size_t(j) * nodes[0], s.triNod[r] + size_t(i) * nodes[0],
               sizeof(int) * size_t(nodes[0]));
        (temp->*triKind->ref)[j] = s.refs[r];
      }
      for (int i = 0; room[1] && i < s.nbrQua[r]; i++) {
        q++;
        memcpy(temp->*quaKind->idx + size_t(q) * nodes[1], s.quaNod[r] + size_t(i) * nodes[1],
               sizeof(int) * size_t(nodes[1]));
        (temp->*quaKind->ref)[q] = s.refs[r];
      }
    }
  }
  if (room[0] && j != totTri) printf("Invalid number of triangles %d %d", j, totTri);
  if (room[1] && q != totQua) printf("Invalid number of quads %d %d", q, totQua);
  return j + q;
}

int addSurfaceMeshFromVolumeObjects(zub_object *obj, const int *counts, const int *types, int (*tri2vol)[6],
                                    int (*qua2vol)[6], zub_object *temp, int verbose, ZubInt_Status *status) {
  ZubRegionFaces faces;
  return zubAddMissingFaces(obj, counts, types, &faces, tri2vol, qua2vol, temp, verbose, status);
}
