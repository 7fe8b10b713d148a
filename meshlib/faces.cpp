// Faces and edges of the element kinds, generated once from the frames below and the node
// numbering, and their use on the elements of a mesh object.
//
// The face frames and their order are read by the cut, capping and boundary-extraction code
// (local face numbers are stored in their records), so they must stay as they are.
#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

#include <array>
#include <map>
#include <vector>

namespace {

// The corners of one face, as local vertex numbers in turning order. For a triangle the fourth
// entry is unused.
struct Frame {
  int nbrVer;  // 3 or 4; 0 ends the list
  int ver[4];
};

// Face i of the tetrahedron lies opposite vertex i. With vertex 0 at the origin and 1, 2, 3 on the
// x, y, z axes, each of its faces turns counterclockwise seen from outside; reordering corners can
// flip that.
const Frame kFaces[ZUB_LAT_KINDS][6] = {
    {},  // edge
    {},  // triangle
    {},  // quadrilateral
    {{3, {1, 2, 3}}, {3, {3, 2, 0}}, {3, {3, 0, 1}}, {3, {1, 0, 2}}},
    {{3, {0, 1, 4}}, {3, {1, 2, 4}}, {3, {2, 3, 4}}, {3, {0, 4, 3}}, {4, {0, 3, 2, 1}}},
    {{3, {0, 2, 1}}, {3, {3, 4, 5}}, {4, {0, 1, 4, 3}}, {4, {1, 2, 5, 4}}, {4, {0, 3, 5, 2}}},
    {{4, {0, 3, 2, 1}}, {4, {0, 1, 5, 4}}, {4, {0, 4, 7, 3}}, {4, {6, 2, 3, 7}}, {4, {6, 5, 1, 2}},
     {4, {6, 7, 4, 5}}},
};

// The numbering's edge order, except the pyramid's lateral edges, which start at the apex.
const int kEdges[ZUB_LAT_KINDS][12][2] = {
    {{0, 1}},
    {{0, 1}, {1, 2}, {2, 0}},
    {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
    {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}},
    {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}},
    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}},
};
// The tables above are padded with zeros, so loops must stop at these counts: a padded edge row
// would read as an edge from 0 to 0.
const int kNbrEdges[ZUB_LAT_KINDS] = {1, 3, 4, 6, 8, 9, 12};
const int kNbrFaces[ZUB_LAT_KINDS] = {0, 0, 0, 4, 5, 5, 6};
const int kMaxFaceDegree = 10, kMaxEdgeDegree = 4;

using Point = std::array<int, 4>;

// Lists of local node numbers, indexed by kind, degree and face or edge. Degree 0 is never filled.
struct Tables {
  std::vector<int> faces[ZUB_LAT_KINDS][kMaxFaceDegree + 1][6];
  std::vector<int> edges[ZUB_LAT_KINDS][kMaxEdgeDegree + 1][12];
};

// Lattice coordinates of node n, padded with zeros to four, so that kinds with different numbers
// of coordinates share one point type and can be compared.
Point rowOf(int kind, int deg, int n) {
  const int w = zub_LatticeWidth(kind);
  const int *r = zub_LatticeRows(kind, deg) + n * w;
  Point p{0, 0, 0, 0};
  for (int c = 0; c < w; c++) p[size_t(c)] = r[c];
  return p;
}

// Finds the nodes of each face and edge by geometry: a point is computed from the corner
// coordinates, then looked up in the map to get its node number. The lists therefore follow the
// lattice numbering without being written by hand.
void buildKind(Tables &t, int kind, int deg) {
  std::map<Point, int> node;
  for (int n = 0; n < zub_LatticeSize(kind, deg); n++) node[rowOf(kind, deg, n)] = n;
  Point V[8];
  // The corners come first in the numbering at every degree, so the node count of degree 1 is the
  // number of corners.
  for (int v = 0; v < 8 && v < zub_LatticeSize(kind, 1); v++) V[v] = rowOf(kind, deg, v);
  // Vertex coordinates are 0 or deg, so the divisions below are exact.
  for (int f = 0; f < kNbrFaces[kind]; f++) {
    const Frame &fr = kFaces[kind][f];
    std::vector<int> &list = t.faces[kind][deg][f];
    // Triangle nodes weight the three corners. At degree 2, weights (1, 1, 0) on corners (2, 0, 0,
    // 0) and (0, 2, 0, 0) give (1, 1, 0, 0), the middle of that side.
    if (fr.nbrVer == 3) {
      for (int n = 0; n < zub_LatticeSize(ZUB_LAT_TRI, deg); n++) {
        const Point a = rowOf(ZUB_LAT_TRI, deg, n);
        Point p;
        for (size_t c = 0; c < 4; c++)
          p[c] = (a[0] * V[fr.ver[0]][c] + a[1] * V[fr.ver[1]][c] + a[2] * V[fr.ver[2]][c]) / deg;
        // The at call throws if the point is no node of the element; operator[] would silently
        // insert it as node 0.
        list.push_back(node.at(p));
      }
    } else {
      for (int n = 0; n < zub_LatticeSize(ZUB_LAT_QUA, deg); n++) {
        const Point a = rowOf(ZUB_LAT_QUA, deg, n);
        // Corners 1 and 3 span the face from corner 0, so corner 2 is not needed. At degree 2, a =
        // (1, 2) is half way towards corner 1 and all the way to corner 3.
        const Point &F0 = V[fr.ver[0]], &F1 = V[fr.ver[1]], &F3 = V[fr.ver[3]];
        Point p;
        for (size_t c = 0; c < 4; c++)
          p[c] = F0[c] + a[0] * (F1[c] - F0[c]) / deg + a[1] * (F3[c] - F0[c]) / deg;
        list.push_back(node.at(p));
      }
    }
  }
  // Face lists go up to degree 10, edge lists only to 4.
  if (deg > kMaxEdgeDegree) return;
  for (int e = 0; e < kNbrEdges[kind]; e++) {
    const Point &A = V[kEdges[kind][e][0]], &B = V[kEdges[kind][e][1]];
    std::vector<int> &list = t.edges[kind][deg][e];
    // Both ends first, then the inner nodes from the first end to the second. At degree 3, a
    // coordinate going from 3 to 0 takes the inner values 2 and 1.
    list = {kEdges[kind][e][0], kEdges[kind][e][1]};
    for (int s = 1; s < deg; s++) {
      Point p;
      for (size_t c = 0; c < 4; c++) p[c] = A[c] + s * (B[c] - A[c]) / deg;
      list.push_back(node.at(p));
    }
  }
}

const Tables &tables() {
  // Built once on first use (thread-safe initialisation), constant afterwards.
  static const Tables *t = [] {
    // Never deleted, so pointers handed out by the lookups stay valid until the program ends.
    Tables *x = new Tables;
    // Starts after the edge kind, whose lists stay empty.
    for (int kind = ZUB_LAT_TRI; kind < ZUB_LAT_KINDS; kind++)
      for (int deg = 1; deg <= kMaxFaceDegree; deg++) buildKind(*x, kind, deg);
    return x;
  }();
  return *t;
}

const char kNullObject[] = "NULL (ZubObject) parameter on input\n";

// Relies on the volume kinds being numbered without a gap from tetrahedron to hexahedron.
bool isVolume(int kind) { return kind >= ZUB_LAT_TET && kind <= ZUB_LAT_HEX; }

// Element iElt's node list, or null when out of range or absent.
const int *elementNodes(const zub_object *obj, int typ, int iElt) {
  const ZubKind *k = zubKindOf(typ);
  if (!k || iElt < 1 || iElt > obj->*k->nbr || !(obj->*k->idx)) return nullptr;
  // Elements count from 1 and row 0 is unused: with 4 nodes, element 2 starts at entry 8.
  return obj->*k->idx + size_t(iElt) * size_t(k->nbrNod);
}

// Common checks of the mesh functions: object, status, volume type of degree 1..4.
int volumeElement(zub_object *obj, int typ, ZubInt_Status *status, const char *name, int *kind, int *deg) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  // zubTypeLattice must run first, because it sets the kind and degree that the other two tests
  // read. The limit of 4 also bounds the row sizes of the callers.
  if (!zubTypeLattice(typ, kind, deg) || !isVolume(*kind) || *deg > 4) {
    setStatusMessage(status, "Type %d is not handled in %s ! \n", typ, name);
    return 2;
  }
  return 0;
}

}  // namespace

// Returns the local nodes of a face, or null with a count of 0 for a kind, degree or face out of
// range. Kinds without faces have a count of 0 in kNbrFaces, so any face number fails. The list
// belongs to the shared tables and must not be freed.
const int *ZubFaceTableSet::operator()(int latKind, int deg, int iFac, int *nbrNod) const {
  if (nbrNod) *nbrNod = 0;
  if (latKind < 0 || latKind >= ZUB_LAT_KINDS || deg < 1 || deg > kMaxFaceDegree || iFac < 0 ||
      iFac >= kNbrFaces[latKind])
    return nullptr;
  const std::vector<int> &l = tables().faces[latKind][deg][iFac];
  if (nbrNod) *nbrNod = int(l.size());
  return l.data();
}

const int *ZubEdgeTableSet::operator()(int latKind, int deg, int iEdg, int *nbrNod) const {
  if (nbrNod) *nbrNod = 0;
  // The edge kind is refused because its lists are never built; handing one out would give an
  // empty list.
  if (latKind < ZUB_LAT_TRI || latKind >= ZUB_LAT_KINDS || deg < 1 || deg > kMaxEdgeDegree || iEdg < 0 ||
      iEdg >= kNbrEdges[latKind])
    return nullptr;
  const std::vector<int> &l = tables().edges[latKind][deg][iEdg];
  if (nbrNod) *nbrNod = int(l.size());
  return l.data();
}

// These objects hold no data; the tables behind them are built at the first valid lookup.
const ZubFaceTableSet zubFaceTables{};
const ZubEdgeTableSet zubEdgeTables{};

// Needs only the type, no mesh object, and accepts every degree that has face tables, beyond 4
// too, so lstNod must have room for the largest face asked for.
int zub_GetIthEntityTypLocalId(int typ, int iFac, int *nbrNod, int *lstNod, ZubInt_Status *status) {
  if (!status) return 2;
  int kind, deg;
  if (!zubTypeLattice(typ, &kind, &deg) || !isVolume(kind)) {
    setStatusMessage(status, "Type %d is not handled in zub_GetIthEntityTypLocalId ! \n", typ);
    return 2;
  }
  int n = 0;
  const int *list = zubFaceTables(kind, deg, iFac, &n);
  // A bad face number returns 2 without a message, unlike a bad type.
  if (!list) return 2;
  if (nbrNod) *nbrNod = n;
  if (lstNod)
    for (int i = 0; i < n; i++) lstNod[i] = list[i];
  return 0;
}

// Translates the local face list into the vertex numbers of element iElt. nbrNod may be null,
// lstVer may not.
int zub_GetIthEntityFace(zub_object *obj, int iElt, int typ, int iFac, int *nbrNod, int *lstVer,
                         ZubInt_Status *status) {
  int kind, deg;
  if (volumeElement(obj, typ, status, "zub_GetIthEntityFace", &kind, &deg)) return 2;
  const int *nodes = elementNodes(obj, typ, iElt);
  int n = 0;
  const int *list = zubFaceTables(kind, deg, iFac, &n);
  if (!nodes || !list) return 2;
  if (nbrNod) *nbrNod = n;
  for (int i = 0; i < n; i++) lstVer[i] = nodes[list[i]];
  return 0;
}

namespace {

// Shared body of the two functions below. The rows array is flat, with rowSize ints per face, so
// face f starts at f * rowSize; nbrNodFac needs one entry per face.
int entityFaces(zub_object *obj, int iElt, int typ, int *nbrFac, int *nbrNodFac, int *rows, int rowSize,
                bool cornersOnly, ZubInt_Status *status) {
  if (nbrFac) *nbrFac = 0;
  int kind, deg;
  if (volumeElement(obj, typ, status, "GetEntityFaces", &kind, &deg)) return 2;
  const int *nodes = elementNodes(obj, typ, iElt);
  if (!nodes) return 2;
  for (int f = 0; f < kNbrFaces[kind]; f++) {
    int n = 0;
    const int *list = zubFaceTables(kind, deg, f, &n);
    // At degree 2 a quadrilateral face has 9 nodes and is cut to its first 4, which also keeps it
    // within a row of 4.
    if (cornersOnly) n = kFaces[kind][f].nbrVer;  // the corners open every face list
    nbrNodFac[f] = n;
    for (int i = 0; i < n; i++) rows[f * rowSize + i] = nodes[list[i]];
  }
  // Set last, so after any failure the count is 0.
  if (nbrFac) *nbrFac = kNbrFaces[kind];
  return 0;
}

}  // namespace

// A quadrilateral of degree 4 has 5 * 5 = 25 nodes and fills a whole row. A hexahedron needs 6
// rows.
int zub_GetEntityFaces(zub_object *obj, int iElt, int typ, int *nbrFac, int *nbrNodFac,
                       int (*lstNodFac)[25], ZubInt_Status *status) {
  return entityFaces(obj, iElt, typ, nbrFac, nbrNodFac, lstNodFac[0], 25, false, status);
}

int zub_GetP1EntityFaces(zub_object *obj, int iElt, int typ, int *nbrFac, int *nbrNodFac,
                         int (*lstNodFac)[4], ZubInt_Status *status) {
  return entityFaces(obj, iElt, typ, nbrFac, nbrNodFac, lstNodFac[0], 4, true, status);
}

// Takes surface elements as well as volumes, unlike the face functions. A row holds 5 numbers: two
// ends and up to three inner nodes at degree 4. A hexahedron needs 12 rows.
int zub_GetEntityEdges(zub_object *obj, int iElt, int typ, int *nbrEdg, int (*lstEdg)[5],
                       ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  int kind, deg;
  if (!zubTypeLattice(typ, &kind, &deg) || kind == ZUB_LAT_EDG || deg > 4) {
    setStatusMessage(status, "Type %d is not handled in zub_GetEntityEdges ! \n", typ);
    return 2;
  }
  const int *nodes = elementNodes(obj, typ, iElt);
  if (!nodes) return 2;
  for (int e = 0; e < kNbrEdges[kind]; e++) {
    int n = 0;
    const int *list = zubEdgeTables(kind, deg, e, &n);
    for (int i = 0; i < n; i++) lstEdg[e][i] = nodes[list[i]];
  }
  // Written only on success; a failed call leaves the caller's value.
  if (nbrEdg) *nbrEdg = kNbrEdges[kind];
  return 0;
}
