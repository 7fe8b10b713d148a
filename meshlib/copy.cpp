// Deep copies of mesh objects and their solutions, and surface meshes built from the arrays of
// a CAD tessellation.
#include "kmf/kmf.h"
#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"
#include "meshlib/side_lists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Copies count, index and reference arrays of one kind (entities 1..count; slot 0 zeroed).
bool copyKind(const zub_object *src, zub_object *dst, const ZubKind &k) {
  const int count = src->*k.nbr;
  const int *idx = src->*k.idx, *ref = src->*k.ref;
  // The count stays 0 until both arrays are filled, so an early return never leaves dst claiming
  // entities it does not hold.
  dst->*k.nbr = 0;
  // A kind lacking entities, indices or references is no failure: it ends up with count 0 in dst.
  if (count <= 0 || !idx || !ref) return true;
  const size_t n = size_t(k.nbrNod);
  int *newIdx = static_cast<int *>(freeAndMalloc(sizeof(int) * (size_t(count) + 1) * n, dst->*k.idx));
  dst->*k.idx = newIdx;
  int *newRef = static_cast<int *>(freeAndMalloc(sizeof(int) * (size_t(count) + 1), dst->*k.ref));
  dst->*k.ref = newRef;
  if (!newIdx || !newRef) {
    free(newIdx), free(newRef);
    dst->*k.idx = nullptr, dst->*k.ref = nullptr;
    return false;
  }
  memset(newIdx, 0, sizeof(int) * n);
  newRef[0] = 0;
  // Entity e starts at e * n, so skipping n ints skips slot 0. With 3 nodes and 4 entities, 12
  // ints are copied from position 3 on.
  memcpy(newIdx + n, idx + n, sizeof(int) * size_t(count) * n);
  memcpy(newRef + 1, ref + 1, sizeof(int) * size_t(count));
  dst->*k.nbr = count;
  return true;
}

// Heads of the solution lists that zub_CopyZubObjectAllSolutions walks; a list not named here is
// not copied.
zub_solution *zub_object::*const kCopiedLists[29] = {
    &zub_object::verSol,   &zub_object::edgSol,   &zub_object::triSol,   &zub_object::quaSol,
    &zub_object::tetSol,   &zub_object::pyrSol,   &zub_object::priSol,   &zub_object::hexSol,
    &zub_object::p2EdgSol, &zub_object::p3EdgSol, &zub_object::p4EdgSol, &zub_object::p2TriSol,
    &zub_object::p3TriSol, &zub_object::p4TriSol, &zub_object::q2QuaSol, &zub_object::q3QuaSol,
    &zub_object::q4QuaSol, &zub_object::p2TetSol, &zub_object::p3TetSol, &zub_object::p4TetSol,
    &zub_object::q2HexSol, &zub_object::q3HexSol, &zub_object::q4HexSol, &zub_object::p2PyrSol,
    &zub_object::p3PyrSol, &zub_object::p4PyrSol, &zub_object::p2PriSol, &zub_object::p3PriSol,
    &zub_object::p4PriSol,
};

double megabytes(size_t bytes) { return double(bytes) / 1048576.0; }

// Builds a zero-filled field of one value per entity. The array has n + 1 doubles because entities
// count from 1, and a null return leaves nothing allocated.
zub_solution *newScalarRecord(int n) {
  zub_solution *s = zub_allocsol();
  if (!s) return nullptr;
  s->sol = static_cast<double *>(calloc(size_t(n) + 1, sizeof(double)));
  if (!s->sol) {
    free(s);
    return nullptr;
  }
  s->own = 1;
  s->dim = 3;
  s->nbrEnt = n;
  s->kind = 1;
  s->ite = -1;
  s->deg = 1;
  s->nbrNod = 1;
  return s;
}

// u then v in front of the vertex list, which keeps whatever it held after them.
bool makeParameterFields(zub_object *obj, int n, zub_solution **u, zub_solution **v) {
  *u = newScalarRecord(n);
  *v = newScalarRecord(n);
  // Both fields or neither: obj is not touched until the two records exist.
  if (!*u || !*v) {
    zub_freesol(*u);
    zub_freesol(*v);
    return false;
  }
  (*u)->next = *v;
  (*v)->next = obj->verSol;
  // The old head is already held by v's next pointer; overwriting it earlier would lose the list.
  // The order becomes u, v, then the former records.
  obj->verSol = *u;
  return true;
}

// Rows 0..count of `width` values each, copied into a new array; null when there is nothing to
// copy. *failed is set when the array cannot be allocated.
template <class T>
T *copyRows(const T *from, int count, int width, bool *failed) {
  // Null alone does not mean an error: callers tell "nothing to copy" from "no memory" by the
  // failed flag.
  if (!from || count <= 0) return nullptr;
  // Row 0 is copied as well, so the source must hold count + 1 rows: count 5 and width 3 give 18
  // values.
  const size_t n = (size_t(count) + 1) * size_t(width);
  T *rows = static_cast<T *>(malloc(n * sizeof(T)));
  if (!rows) {
    *failed = true;
    return nullptr;
  }
  memcpy(rows, from, n * sizeof(T));
  return rows;
}

// A copy of a polygon structure that belongs to no file; null for none, *failed set when memory
// runs out.
KmfPolyhedralStructure *copyPolygons(const KmfPolyhedralStructure *from, bool *failed) {
  if (!from) return nullptr;
  // Zeroed memory gives a part that is not kept a count and length of 0.
  auto *to = static_cast<KmfPolyhedralStructure *>(calloc(1, sizeof(KmfPolyhedralStructure)));
  if (!to) {
    *failed = true;
    return nullptr;
  }
  // A flag of its own, since *failed may already be set by an earlier list of the caller, which
  // says nothing about this structure.
  bool lost = false;
  for (const ZubPolygonPart &p : zubPolygonParts) {
    to->*p.hdr = copyRows(from->*p.hdr, from->*p.count, 1, &lost);
    to->*p.list = copyRows(from->*p.list, from->*p.length, 1, &lost);
    // A part is kept only with both its arrays.
    if (to->*p.hdr && to->*p.list) to->*p.count = from->*p.count, to->*p.length = from->*p.length;
  }
  if (lost) {
    KmfFreePolyghedralStructure(to);
    *failed = true;
    return nullptr;
  }
  return to;
}

}  // namespace

// Works in two stages: every copy is made first, and only when all have succeeded are the arrays
// of dst freed and replaced. On a failure dst therefore keeps its former lists and 2 is returned.
int zub_CopySideLists(const zub_object *src, zub_object *dst) {
  if (!src || !dst || src == dst) return 2;
  bool failed = false;
  int *idx[zubSideListCount], *ref[zubSideListCount];
  for (size_t r = 0; r < zubSideListCount; r++) {
    const ZubSideList &l = zubSideLists[r];
    idx[r] = copyRows(src->*l.idx, src->*l.nbr, l.width, &failed);
    ref[r] = l.ref ? copyRows(src->*l.ref, src->*l.nbr, 1, &failed) : nullptr;
  }
  double *vectors[zubVectorListCount];
  for (size_t r = 0; r < zubVectorListCount; r++)
    vectors[r] = copyRows(src->*zubVectorLists[r].crd, src->*zubVectorLists[r].nbr, 3, &failed);
  // This applies only without double normals, so the entry replaced below is still null and no
  // copy is lost. Row 0 is converted too: 2 normals make 9 values.
  if (!src->norCrd && src->norCrdFlt && src->nbrNor > 0) {
    // Normals read in single precision: the writer takes them in double.
    double *nor = static_cast<double *>(malloc(sizeof(double) * 3 * (size_t(src->nbrNor) + 1)));
    if (nor)
      for (size_t i = 0; i < 3 * (size_t(src->nbrNor) + 1); i++) nor[i] = src->norCrdFlt[i];
    else
      failed = true;
    // The normals' row is found by its member pointer, so the order of zubVectorLists may change
    // freely.
    for (size_t r = 0; r < zubVectorListCount; r++)
      if (zubVectorLists[r].crd == &zub_object::norCrd) vectors[r] = nor;
  }
  KmfPolyhedralStructure *pol = copyPolygons(src->polStr, &failed);
  if (failed) {
    for (size_t r = 0; r < zubSideListCount; r++) free(idx[r]), free(ref[r]);
    for (double *v : vectors) free(v);
    KmfFreePolyghedralStructure(pol);
    return 2;
  }
  // A list's count holds only over the array copied (the references of the ridges are optional).
  for (size_t r = 0; r < zubSideListCount; r++) {
    const ZubSideList &l = zubSideLists[r];
    free(dst->*l.idx);
    dst->*l.idx = idx[r];
    if (l.ref) {
      free(dst->*l.ref);
      dst->*l.ref = ref[r];
    }
    // A list absent from src also empties the one in dst, as its old array has just been freed.
    dst->*l.nbr = idx[r] ? src->*l.nbr : 0;
    // The new array has no spare rows, so the capacity equals the count; keeping the old, larger
    // maximum would invite writes past its end.
    if (l.max) dst->*l.max = dst->*l.nbr;
  }
  for (size_t r = 0; r < zubVectorListCount; r++) {
    const ZubVectorList &l = zubVectorLists[r];
    free(dst->*l.crd);
    dst->*l.crd = vectors[r];
    dst->*l.nbr = vectors[r] ? src->*l.nbr : 0;
    if (l.max) dst->*l.max = dst->*l.nbr;
  }
  KmfFreePolyghedralStructure(dst->polStr);
  dst->polStr = pol;
  return 0;
}

// Returns a new chain in the order of the source, or null for an empty one. Records that are
// skipped leave no gap, because each new record is attached to the last one copied.
zub_solution *zub_CopySolutionZubObject(const zub_solution *head) {
  zub_solution *first = nullptr, *tail = nullptr;
  for (const zub_solution *s = head; s; s = s->next) {
    if (s->kind < 1 || s->kind > 4) {
      // No value count is defined for such a record: it is not copied.
      printf("Warning: the following solution type is unknown   %d \n", s->kind);
      continue;
    }
    const int w = zub_GetSolSize(s->dim, s->kind, 1);
    // Values per node, times nodes per entity, times entities plus the unused slot 0: w = 3, one
    // node and 10 entities give 33 doubles.
    const size_t n = size_t(w) * size_t(s->nbrNod) * (size_t(s->nbrEnt) + 1);
    double *values = nullptr;
    // A record without values is still copied, with its description and a null array.
    if (s->sol && n) {
      values = static_cast<double *>(malloc(n * sizeof(double)));
      if (!values) continue;
      memcpy(values, s->sol, n * sizeof(double));
    }
    // The tail is null for the first record, which starts the chain; its address is kept in first
    // for the return.
    zub_solution *rec = zub_addsol(tail);
    if (!rec) {
      free(values);
      continue;
    }
    if (!first) first = rec;
    tail = rec;
    rec->dim = s->dim;
    rec->nbrEnt = s->nbrEnt;
    rec->kind = s->kind;
    memcpy(rec->name, s->name, sizeof rec->name);
    // Ends the name even if the source filled the whole field without a terminator.
    rec->name[sizeof rec->name - 1] = '\0';
    rec->sol = values;
    rec->ite = s->ite;
    rec->tim = s->tim;
    rec->deg = s->deg;
    rec->nbrNod = s->nbrNod;
    // The copy's array is new: the copy owns it, also when the source only borrowed its array.
    rec->own = 1;
  }
  return first;
}

// Each list head in dst is overwritten, neither freed nor joined, so dst must not hold solutions
// of its own when this is called.
int zub_CopyZubObjectAllSolutions(zub_object *src, zub_object *dst) {
  if (!src || !dst) return 2;
  for (zub_solution *zub_object::*list : kCopiedLists) dst->*list = zub_CopySolutionZubObject(src->*list);
  return 0;
}

// CopyMod 0 copies all kinds but the ridges; 1 also leaves out those classed as surface below. A
// failed kind does not stop the others, so dst may be partly filled when 2 is returned. The lists
// handled by zub_CopySideLists need a separate call.
int zub_CopyZubObject(zub_object *src, zub_object *dst, int CopyMod) {
  if (!src || !dst || src == dst) return 2;
  if (CopyMod != 0 && CopyMod != 1) {
    printf("zub_CopyZubObject: unknown CopyMod %d \n", CopyMod);
    return 2;
  }
  // Empties dst before anything is copied, which is why src and dst must differ: otherwise the
  // source would be gone.
  freeMeshObject(dst);
  dst->dim = src->dim;
  bool ok = true;
  if (src->nbrVer > 0 && src->verCrd && src->verRef) {
    const size_t n = size_t(src->nbrVer) + 1;
    dst->verCrd = static_cast<double *>(freeAndMalloc(sizeof(double) * 3 * n, dst->verCrd));
    dst->verRef = static_cast<int *>(freeAndMalloc(sizeof(int) * n, dst->verRef));
    if (dst->verCrd && dst->verRef) {
      memset(dst->verCrd, 0, 3 * sizeof(double));
      dst->verRef[0] = 0;
      memcpy(dst->verCrd + 3, src->verCrd + 3, sizeof(double) * 3 * size_t(src->nbrVer));
      memcpy(dst->verRef + 1, src->verRef + 1, sizeof(int) * size_t(src->nbrVer));
      // Set last, once both arrays are filled, as copyKind does for the other entities.
      dst->nbrVer = src->nbrVer;
    } else {
      free(dst->verCrd), free(dst->verRef);
      dst->verCrd = nullptr, dst->verRef = nullptr;
      ok = false;
    }
  }
  // Corners, edges, then (CopyMod 0) triangles and quadrilaterals, then the volume kinds.
  for (const ZubKind &k : zubKinds) {
    if (k.typ == 4) continue;  // ridges are never copied
    const bool surface = k.typ == 2 || k.latKind == ZUB_LAT_TRI || k.latKind == ZUB_LAT_QUA;
    if (surface && CopyMod == 1) continue;
    // copyKind stands before the && so that it runs even when an earlier kind has failed.
    ok = copyKind(src, dst, k) && ok;
  }
  zub_CopyZubObjectAllSolutions(src, dst);
  return ok ? 0 : 2;
}

// Joins per-face and per-edge arrays into one mesh: all face vertices come first, face by face,
// then the points of the CAD edges. Points shared by faces or edges are not merged. Faces of 4 and
// 3 vertices plus one edge of 3 points give 10 vertices and 2 edges. The new arrays overwrite the
// pointers in obj, so it must come in without any.
int zub_CreateTessMeshFromMultipleArrays(zub_object *obj, int nbrFac, int nbrCadEdg, double *const *facCrd,
                                         float *const *facNor, const int *facNbrVer, const int *facNbrTri,
                                         int *const *facTri, const int *facRef, const int *cadEdgNbrVer,
                                         double *const *cadEdgCrd, const int *cadEdgRef, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  obj->dim = 3;
  int nbrVer = 0, nbrTri = 0, nbrEdg = 0;
  for (int f = 0; f < nbrFac; f++) nbrVer += facNbrVer[f], nbrTri += facNbrTri[f];
  // A CAD edge of p points becomes p - 1 mesh edges, so each must have at least one point.
  for (int e = 0; e < nbrCadEdg; e++) nbrVer += cadEdgNbrVer[e], nbrEdg += cadEdgNbrVer[e] - 1;

  const size_t nv = size_t(nbrVer) + 1;
  float *nor = static_cast<float *>(calloc(3 * nv, sizeof(float)));
  double *crd = static_cast<double *>(calloc(3 * nv, sizeof(double)));
  int *ref = static_cast<int *>(calloc(nv, sizeof(int)));
  if (!nor || !crd || !ref) {
    free(nor), free(crd), free(ref);
    setStatusMessage(status, "Allocation failed for Vertex-arrays, size %lg Mb\n", megabytes(nv * 24));
    return 2;
  }
  // From here obj holds the vertex arrays; if a later allocation fails, they stay there with a
  // matching count.
  obj->norCrdFlt = nor, obj->verCrd = crd, obj->verRef = ref;
  obj->nbrVer = nbrVer;
  int v = 0;
  for (int f = 0; f < nbrFac; f++)
    for (int j = 1; j <= facNbrVer[f]; j++) {
      v++;
      for (int c = 0; c < 3; c++) {
        crd[3 * v + c] = facCrd[f][3 * (j - 1) + c];
        // Normals are read from row 1 on, coordinates from row 0: the first vertex takes facCrd
        // entries 0 to 2 but facNor entries 3 to 5.
        nor[3 * v + c] = facNor[f][3 * j + c];
      }
      // Vertices carry the position of their face, counted from 1, whereas triangles carry the
      // caller's facRef value.
      ref[v] = f + 1;
    }
  const int firstEdgeVertex = v;
  for (int e = 0; e < nbrCadEdg; e++)
    for (int j = 1; j <= cadEdgNbrVer[e]; j++) {
      v++;
      for (int c = 0; c < 3; c++) crd[3 * v + c] = cadEdgCrd[e][3 * (j - 1) + c];
      // Numbering restarts at 1, so an edge point can share its reference with a face vertex. Its
      // normal stays zero from calloc.
      ref[v] = e + 1;
    }

  const size_t nt = size_t(nbrTri) + 1;
  int *triIdx = static_cast<int *>(calloc(3 * nt, sizeof(int)));
  int *triRef = static_cast<int *>(calloc(nt, sizeof(int)));
  if (!triIdx || !triRef) {
    free(triIdx), free(triRef);
    setStatusMessage(status, "Allocation failed for Tria-arrays, size %lg Mb\n", megabytes(nt * 12));
    return 2;
  }
  obj->triIdx = triIdx, obj->triRef = triRef;
  obj->nbrTri = nbrTri;
  int t = 0, offset = 0;
  for (int f = 0; f < nbrFac; f++) {
    for (int k = 0; k < facNbrTri[f]; k++) {
      t++;
      // Triangles name vertices from 1 within their own face. After a first face of 4 vertices, 1
      // 2 3 of the second becomes 5 6 7.
      for (int c = 0; c < 3; c++) triIdx[3 * t + c] = facTri[f][3 * k + c] + offset;
      triRef[t] = facRef[f];
    }
    offset += facNbrVer[f];
  }

  const size_t ne = size_t(nbrEdg) + 1;
  int *edgIdx = static_cast<int *>(calloc(2 * ne, sizeof(int)));
  int *edgRef = static_cast<int *>(calloc(ne, sizeof(int)));
  if (!edgIdx || !edgRef) {
    free(edgIdx), free(edgRef);
    setStatusMessage(status, "Allocation failed for Edge-arrays, size %lg Mb\n", megabytes(ne * 8));
    return 2;
  }
  obj->edgIdx = edgIdx, obj->edgRef = edgRef;
  obj->nbrEdg = nbrEdg;
  // Here first is the number of the vertex just before the current CAD edge. With 7 face vertices,
  // an edge of 3 points gives 8-9 and 9-10, and the next one starts from 10.
  int s = 0, first = firstEdgeVertex;
  for (int e = 0; e < nbrCadEdg; e++) {
    for (int j = 1; j < cadEdgNbrVer[e]; j++) {
      s++;
      edgIdx[2 * s] = first + j;
      edgIdx[2 * s + 1] = first + j + 1;
      edgRef[s] = cadEdgRef[e];
    }
    first += cadEdgNbrVer[e];
  }
  return 0;
}

// Adds the surface parameters as two scalar vertex fields, u and v, in the face-by-face vertex
// order used by zub_CreateTessMeshFromMultipleArrays.
int zub_CreateTessSolutionFromMultipleArrays(zub_object *obj, int nbrFac, double *const *facPar,
                                             const double *facRange, const int *facNbrVer) {
  if (!obj) return 2;
  int n = 0;
  for (int f = 0; f < nbrFac; f++) n += facNbrVer[f];
  zub_solution *u, *v;
  if (!makeParameterFields(obj, n, &u, &v)) return 2;
  int k = 0;
  for (int f = 0; f < nbrFac; f++) {
    // Four values per face: lower and upper bound of u, then of v.
    const double *range = facRange + 4 * f;
    for (int j = 1; j <= facNbrVer[f]; j++) {
      k++;
      // Maps the parameter to 0..1 over the face's range: 3 in a range from 2 to 6 gives 0.25. The
      // bounds must differ, since their distance is the divisor.
      u->sol[k] = (facPar[f][2 * (j - 1)] - range[0]) / (range[1] - range[0]);
      v->sol[k] = (facPar[f][2 * (j - 1) + 1] - range[2]) / (range[3] - range[2]);
    }
  }
  return 0;
}

// The same mapping for a single array of u, v pairs, with one range shared by all vertices.
int zub_CreateTessSolutionFromArrays(zub_object *obj, const double *par, const double *range, int nbrVer) {
  if (!obj) return 2;
  zub_solution *u, *v;
  if (!makeParameterFields(obj, nbrVer, &u, &v)) return 2;
  for (int i = 1; i <= nbrVer; i++) {
    // Pairs start at 0 and vertices at 1, so vertex 2 reads par entries 2 and 3.
    u->sol[i] = (par[2 * (i - 1)] - range[0]) / (range[1] - range[0]);
    v->sol[i] = (par[2 * (i - 1) + 1] - range[2]) / (range[3] - range[2]);
  }
  return 0;
}
