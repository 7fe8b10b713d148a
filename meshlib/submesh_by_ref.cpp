// Entities of one reference and compact sub-meshes of them: a vertex list of their own
// (single precision, moved and scaled) and connectivity in local vertex numbers.
#include "meshlib/meshlib.h"
#include "meshlib/surface_links.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Finds the entities that carry a given reference and turns them into self-contained sub-meshes,
// or prints statistics of the tetrahedra per reference. The three sub-mesh calls differ only in
// the KindRow they pass to subMesh, which lists candidate entities, through the object's reference
// table or by a scan, and feeds them to a Builder. The Builder numbers vertices as they appear and
// fills arrays that are handed to the caller. zub_SplitFromTetRef uses the same table lookup, then
// counts vertices with stamps and boundary faces with one hash table shared by all references.
const char kNullObject[] = "NULL (ZubObject) parameter on input\n";

// Kept entities renumber their vertices by first appearance; entities outside 1..count, of
// another reference, or naming a vertex outside 1..nbrVer are dropped.
struct Builder {
  zub_object *obj;
  // Four doubles: the origin to subtract, then the scale. With {1, 0, 0, 2} an x of 3 becomes 2 *
  // (3 - 1) = 4.
  const double *transform;
  int *local = nullptr;  // local number + 1 per vertex, 0 for none yet
  float *crd = nullptr;
  int *con = nullptr;
  int nbrVer = 0, nbrLoc = 0, kept = 0;
  // Sized for the worst case, every vertex used and every entity kept, so keep never has to grow
  // anything. On false the arrays already obtained stay set for the caller to free.
  bool init(int nbrEnt, int nbrNod) {
    nbrVer = obj->nbrVer;
    local = static_cast<int *>(calloc(size_t(nbrVer) + 1, sizeof(int)));
    crd = static_cast<float *>(malloc(sizeof(float) * 3 * (size_t(nbrVer) + 1)));
    con = static_cast<int *>(malloc(sizeof(int) * size_t(nbrNod) * (size_t(nbrEnt) + 1)));
    return local && crd && con;
  }
  void keep(const int *nodes, int nbrNod) {
    // All nodes are checked before anything is written, so a dropped entity leaves no unused
    // vertices behind.
    for (int k = 0; k < nbrNod; k++)
      if (nodes[k] < 1 || nodes[k] > nbrVer) return;
    for (int k = 0; k < nbrNod; k++) {
      const int v = nodes[k];
      if (!local[v]) {
        // If vertex 7 comes first, local[7] becomes 1, its coordinates go to row 0 and con
        // receives 0.
        local[v] = ++nbrLoc;
        const double *x = obj->verCrd + 3 * size_t(v);
        for (int c = 0; c < 3; c++)
          crd[3 * size_t(nbrLoc - 1) + size_t(c)] = float(transform[3] * (x[c] - transform[c]));
      }
      con[size_t(kept) * size_t(nbrNod) + size_t(k)] = local[v] - 1;
    }
    kept++;
  }
};

struct KindRow {
  int typ, nbrNod;
  bool byTable;  // entities found through the reference table (else by a scan)
};

int subMesh(const KindRow &kind, zub_object *obj, int reference, const double *transform, int *nbrVer, int *nbrEnt,
            float **crd, int **con, int **lst, ZubInt_Status *status) {
  // Cleared before any check, so an early return leaves null pointers and zero counts.
  if (nbrVer) *nbrVer = 0;
  if (nbrEnt) *nbrEnt = 0;
  if (crd) *crd = nullptr;
  if (con) *con = nullptr;
  if (lst) *lst = nullptr;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status || !transform || !nbrVer || !nbrEnt || !crd || !con || !lst) return 2;
  int count = 0, nbrNod = 0;
  const int *idx = static_cast<const int *>(zub_GetIndicesArray(obj, kind.typ, &count, &nbrNod, status));
  const int *ref = zub_GetReferenceArray(obj, kind.typ, status);
  // Having no entities or no references is a success with empty outputs.
  if (count <= 0 || !idx || !ref) return 0;
  if (!obj->verCrd) {
    setStatusMessage(status, "No double-precision vertex coordinates\n");
    return 2;
  }
  Builder b{obj, transform};
  int n = 0;
  int *list = nullptr;
  if (kind.byTable) {
    // A reference the table does not know yields a null list and ends here with 2, whereas the
    // scan below gives an empty sub-mesh and 0.
    if (zub_GetEntititesFromReference(obj, reference, kind.typ, &n, &list, status) || !list) return 2;
  } else {
    list = static_cast<int *>(malloc(sizeof(int) * (size_t(count) + 1)));
    if (list)
      for (int i = 1; i <= count; i++)
        if (ref[i] == reference) list[n++] = i;
  }
  if (!list || !b.init(count, kind.nbrNod)) {
    // Pointers not yet allocated are still null, which free accepts.
    free(list), free(b.local), free(b.crd), free(b.con);
    setStatusMessage(status, "Allocation failed for a sub-mesh of %d entities\n", count);
    return 2;
  }
  int kept = 0;
  for (int i = 0; i < n; i++) {
    const int e = list[i];
    // Entries are checked against the count and the reference array again before being used as
    // indices.
    if (e < 1 || e > count || ref[e] != reference) continue;
    const int before = b.kept;
    // The stride of the source array is its own nbrNod; only the first kind.nbrNod nodes of a row
    // are taken.
    b.keep(idx + size_t(e) * size_t(nbrNod), kind.nbrNod);
    // Compacts list in place, which works because kept never exceeds i. Afterwards lst[k] is the
    // original number of the entity in row k of con.
    if (b.kept > before) list[kept++] = e;
  }
  // Only the renumbering is scratch; the other arrays now belong to the caller.
  free(b.local);
  *nbrVer = b.nbrLoc;
  *nbrEnt = kept;
  *crd = b.crd;
  *con = b.con;
  *lst = list;
  return 0;
}

}  // namespace

// Returns 0 in every case: a null list with count 0 is how a caller learns that nothing was found.
// A list that is returned is the caller's to free.
int zub_GetEntititesFromReference(zub_object *obj, int reference, int typ, int *nbrEnt, int **lst,
                                  ZubInt_Status *status) {
  if (lst) *lst = nullptr;
  if (nbrEnt) *nbrEnt = 0;
  if (!obj || !nbrEnt || !lst) return 0;
  int n = 0;
  zub_GetNumberOfEntities(obj, typ, &n, status);
  if (n <= 0 || !obj->refHash) return 0;
  const uti_HybridHashNode *node = uti_HybridHashTabFind(obj->refHash, typ, 1, &reference);
  if (!node) return 0;
  *lst = uti_GetTupleArray(node->tuple, nbrEnt);
  if (!*lst) *nbrEnt = 0;
  return 0;
}

int zub_GetSubMeshTriangles(zub_object *obj, int reference, const double *transform, int *nbrVer, int *nbrTri,
                            float **crd, int **tri, int **lst, ZubInt_Status *status) {
  return subMesh({5, 3, true}, obj, reference, transform, nbrVer, nbrTri, crd, tri, lst, status);
}

int zub_GetSubMeshEdges(zub_object *obj, int reference, const double *transform, int *nbrVer, int *nbrEdg,
                        float **crd, int **edg, int **lst, ZubInt_Status *status) {
  return subMesh({3, 2, true}, obj, reference, transform, nbrVer, nbrEdg, crd, edg, lst, status);
}

// Scans the references of all quadrilaterals on every call instead of using the table.
int zub_GetSubMeshQuadrilaterals(zub_object *obj, int reference, const double *transform, int *nbrVer, int *nbrQua,
                                 float **crd, int **qua, int **lst, ZubInt_Status *status) {
  return subMesh({7, 4, false}, obj, reference, transform, nbrVer, nbrQua, crd, qua, lst, status);
}

int zub_SplitFromTetRef(zub_object *obj, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  int nbrRef = 0, *refs = nullptr, nbrVer = 0, nbrTet = 0;
  zub_GetNumberOfEntitiesReferences(obj, 8, &nbrRef, &refs, status);
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  zub_GetNumberOfEntities(obj, 8, &nbrTet, status);
  if (nbrTet <= 0 || nbrRef <= 0) {
    free(refs);
    return 0;
  }
  // Four faces per tetrahedron bound the number of entries, reached when no face is shared.
  uti_HybridHashTable *faces = uti_NewHybridHashTable(nbrTet, 4 * nbrTet);
  int *stamp = static_cast<int *>(calloc(size_t(nbrVer) + 1, sizeof(int)));
  if (!faces || !stamp) {
    uti_FreeHybridHashTable(faces);
    free(stamp), free(refs);
    setStatusMessage(status, "Allocation failed for %d tetrahedra\n", nbrTet);
    return 2;
  }
  int now = 1;
  for (int r = 0; r < nbrRef; r++) {
    int n = 0, *tets = nullptr;
    zub_GetEntititesFromReference(obj, refs[r], 8, &n, &tets, status);
    printf("  reference %10d %10d tets. \n", refs[r], n);
    int vertices = 0, boundary = 0;
    // A new stamp per reference spares clearing the array: each vertex counts once per reference,
    // and again for another reference that uses it.
    now++;
    for (int i = 0; i < n; i++) {
      const int t = tets[i];
      int nbrNod = 0, nodes[4], ref = 0;
      if (zub_GetEntityData(obj, 8, t, &nbrNod, nodes, &ref, status)) continue;
      for (int k = 0; k < 4; k++)
        if (nodes[k] >= 1 && nodes[k] <= nbrVer && stamp[nodes[k]] != now) {
          stamp[nodes[k]] = now;
          vertices++;
        }
      int nbrFac = 0, nbrNodFac[4], lst[4][25];
      if (zub_GetEntityFaces(obj, t, 8, &nbrFac, nbrNodFac, lst, status)) continue;
      for (int f = 0; f < nbrFac; f++) {
        // Three corners as the key, then the tetrahedron that first has the face and a slot for a
        // later one, 0 while there is none.
        int entry[5] = {lst[f][0], lst[f][1], lst[f][2], t, 0};
        // Neighbours list a shared face in different orders; sorting makes their keys equal.
        zubSortCorners(3, entry);
        uti_HybridHashNode *node = uti_HybridHashTabFind(faces, 0, 3, entry);
        if (!node) {
          uti_AddHybridHashTab(faces, 0, 5, 3, entry);
          boundary++;
          continue;
        }
        // Boundary faces of this reference's region: a face met again inside the region is
        // inner; one first met in another region bounds this one too.
        const int first = node->key[3];
        // Two tetrahedra of one reference add 1 and take it back, leaving 0; a face between two
        // references adds 1 to the count of each.
        if (node->key[4] == 0 && obj->tetRef[first] == refs[r])
          boundary--;
        else
          boundary++;
        node->key[4] = t;
      }
    }
    free(tets);
    // The table keeps the faces of earlier references, so these statistics are cumulative.
    uti_HybridHashTableStat(faces);
    printf("  Number of Vertex         %d \n", vertices);
    printf("  Number of boundary faces %d \n", boundary);
  }
  uti_FreeHybridHashTable(faces);
  free(stamp);
  free(refs);
  return 0;
}
