// Helpers shared by the boundary-surface extractors, the per-reference surface search and the
// surface reconstruction of the mesh library, and by the viewer's faces of volume elements and
// caps.
#ifndef ZUB_MESHLIB_SURFACE_LINKS_H
#define ZUB_MESHLIB_SURFACE_LINKS_H

#include "meshlib/meshlib.h"

// Volume type codes of degree 1..4 in the order tetrahedron, pyramid, prism, hexahedron, and
// the surface triangle and quadrilateral codes of the same degree (row 0 unused).
extern const int zubVolumeTypesOfDegree[5][4];
extern const int zubSurfaceTypesOfDegree[5][2];

// Ascending order of the c (3 or 4) corner ids of a face key, in place.
inline void zubSortCorners(int c, int *v) {
  for (int i = 1; i < c; i++)
    for (int j = i; j > 0 && v[j - 1] > v[j]; j--) {
      const int t = v[j];
      v[j] = v[j - 1];
      v[j - 1] = t;
    }
}

// Counts one more element having the face whose c sorted corners start entry: adds one to the
// counter that follows the corners in the table's entry, or enters the face with counter 1 and
// storedLen ints of entry (room for storedLen ints needed).
inline void zubCountFace(uti_HybridHashTable *table, int c, int *entry, int storedLen) {
  if (uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, c, entry)) {
    node->key[c]++;
  } else {
    entry[c] = 1;
    uti_AddHybridHashTab(table, 0, storedLen, c, entry);
  }
}

// Corner count of a face list of n nodes: 3 for 3, 6, 10, 15; 4 for 4, 9, 16, 25; else 0.
inline int zubFaceCorners(int n) {
  switch (n) {
    case 3: case 6: case 10: case 15: return 3;
    case 4: case 9: case 16: case 25: return 4;
    default: return 0;
  }
}

// Link fields 3..5 of a triangle row: for each corner k of the volume face, its position among
// the three surface corners. Returns false (fields of corners not found left as they were)
// when a face corner is not a surface corner.
inline bool zubTriangleLink(int *row, const int *face, const int *srf) {
  bool all = true;
  for (int k = 0; k < 3; k++) {
    int at = -1;
    for (int p = 0; p < 3; p++)
      if (face[k] == srf[p]) {
        at = p;
        break;
      }
    if (at < 0)
      all = false;
    else
      row[3 + k] = at;
  }
  return all;
}

// Link fields 3..5 of a quadrilateral row: (1, 0) when the volume face, read on from the surface
// corner 0, does not continue with surface corner 1, else (0, 1); then the position of surface
// corner 0 in the face. Fields left as they were when corner 0 is not a face corner.
inline void zubQuadrilateralLink(int *row, const int *face, const int *srf) {
  for (int j = 0; j < 4; j++)
    if (face[j] == srf[0]) {
      const bool same = face[(j + 1) % 4] == srf[1];
      row[3] = same ? 0 : 1;
      row[4] = same ? 1 : 0;
      row[5] = j;
    }
}

#endif  // ZUB_MESHLIB_SURFACE_LINKS_H
