// Appending one mesh object to another: vertices, corners and elements of every kind and
// degree, with vertex numbers moved past the receiving object's vertices, and the vertex fields
// extended with the appended vertices' values (fields matched by position in their lists).
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

namespace {

// Kinds appended, in this order; the order is visible when a growth fails (the kinds before
// the failing one stay appended). Each kind reports failure with the label of its family.
struct AppendRow {
  int typ;
  const char *label;
};
const AppendRow appendOrder[] = {
    {5, "triangle"},       {13, "triangle"},      {20, "triangle"},      {27, "triangle"},
    {7, "quadrilateral"},  {14, "quadrilateral"}, {21, "quadrilateral"}, {28, "quadrilateral"},
    {2, "corners"},
    {3, "edges"},          {12, "edges"},         {19, "edges"},         {26, "edges"},
    {8, "tet"},            {15, "tet"},           {22, "tet"},           {29, "tet"},
    {9, "pyramids"},       {17, "pyramids"},      {24, "pyramids"},      {31, "pyramids"},
    {10, "prisms"},        {18, "prisms"},        {25, "prisms"},        {32, "prisms"},
    {11, "hex"},           {16, "hex"},           {23, "hex"},           {30, "hex"},
};

// Components per node of a field kind in dimension dim; 0 for an unknown kind.
int components(int kind, int dim) {
  switch (kind) {
    case 1: return 1;
    case 2: return dim == 2 ? 2 : 3;
    case 3: return dim == 2 ? 3 : 6;
    case 4: return dim == 2 ? 4 : 9;
  }
  return 0;
}

// Coordinate c of vertex v of an object, from its double array or else its float array.
double coordinate(const zub_object *o, int v, int c) {
  if (o->verCrd) return o->verCrd[3 * v + c];
  if (o->verCrdFlt) return o->verCrdFlt[3 * v + c];
  return 0.0;
}

// Rebuilds A's vertex fields over newCount vertices: A's former values stay in place, the
// values of B's field at the same position follow at vertex offset+1.. when vertices were
// appended. Returns the new list, or null when memory runs out (A untouched then).
zub_solution *rebuildVertexFields(zub_object *A, zub_object *B, int formerCount, int newCount,
                                  int appended) {
  const int dim = A->dim;
  zub_solution *head = nullptr, *tail = nullptr;
  int i = 0;
  for (zub_solution *a = A->verSol; a; a = a->next) {
    i++;
    int w = components(a->kind, dim);
    if (w == 0) {
      printf("Warning: the following solution type is unknown   %d \n", a->kind);
      w = 1;  // reads no more than any known kind stores
    }
    // B's field at the same position, read through the list query so that a missing one is
    // reported the usual way.
    ZubInt_Status local{};
    int bCount = 0, bKind = 0, bIte = 0, bDeg = 0, bNod = 0;
    double bTim = 0.0;
    const double *bSol = B && B->verSol
                             ? zub_GetSolutionsArray(B, 100, i, &bCount, &bKind, &bIte, &bTim, &bDeg, &bNod, &local)
                             : nullptr;
    const int nod = a->nbrNod > 0 ? a->nbrNod : 1;
    // A field of B is taken only when its rows have the layout of A's field and cover B's
    // vertices; any other would be read out of its bounds or spread over the wrong slots.
    if (bSol && (components(bKind, dim) != components(a->kind, dim) || bNod != nod || bCount < B->nbrVer)) {
      printf("Warning: vertex solution %d of the appended mesh does not match the receiving one; "
             "its values are not taken\n", i);
      bSol = nullptr;
    }
    zub_solution *rec = zub_addsol(tail);
    if (!rec) {
      zub_freesol(head);
      return nullptr;
    }
    if (!head) head = rec;
    tail = rec;
    const size_t row = (size_t)nod * (size_t)w;
    rec->own = 1;
    rec->dim = dim;
    rec->nbrEnt = newCount;
    rec->kind = a->kind;
    memcpy(rec->name, a->name, sizeof rec->name);
    rec->ite = bSol ? bIte : a->ite;
    rec->tim = bSol ? bTim : a->tim;
    rec->deg = bSol ? bDeg : a->deg;
    rec->nbrNod = nod;
    // Zero-filled: the appended vertices of a field that B lacks read 0.
    rec->sol = (double *)calloc(((size_t)newCount + 1) * row, sizeof(double));
    if (!rec->sol) {
      zub_freesol(head);
      return nullptr;
    }
    const int kept = a->nbrEnt < formerCount ? a->nbrEnt : formerCount;
    if (a->sol && kept > 0) memcpy(&rec->sol[row], &a->sol[row], (size_t)kept * row * sizeof(double));
    if (bSol && appended > 0)
      memcpy(&rec->sol[((size_t)formerCount + 1) * row], &bSol[row], (size_t)B->nbrVer * row * sizeof(double));
  }
  return head;
}

}  // namespace

int zub_AddZubObjectToZubObject(zub_object *A, zub_object *B, int sharedVertices) {
  if (!B || !A || A == B) return 2;
  if (!sharedVertices && B->nbrVer < 1) return 0;

  const int formerVer = A->nbrVer;
  const int offset = sharedVertices ? 0 : formerVer;
  const int appended = sharedVertices ? 0 : B->nbrVer;
  if (appended > INT_MAX - formerVer) return 2;
  const int newVer = formerVer + appended;

  // Vertices: both arrays are grown before any count changes, so a failure leaves A as it was.
  if (appended > 0) {
    double *crd = (double *)realloc(A->verCrd, sizeof(double) * 3 * ((size_t)newVer + 1));
    if (!crd) return 2;
    if (!A->verCrd) {
      // A held its coordinates in single precision only: the double array now takes over, so it
      // must start with A's own vertices.
      for (int v = 0; v <= formerVer; v++)
        for (int c = 0; c < 3; c++) crd[3 * v + c] = v ? coordinate(A, v, c) : 0.0;
    }
    A->verCrd = crd;
    int *ref = (int *)realloc(A->verRef, sizeof(int) * ((size_t)newVer + 1));
    if (!ref) return 2;
    if (!A->verRef) memset(ref, 0, sizeof(int) * ((size_t)formerVer + 1));
    A->verRef = ref;
  }

  if (A->verSol) {
    zub_solution *fields = rebuildVertexFields(A, B, formerVer, newVer, appended);
    if (!fields) return 2;
    zub_freesol(A->verSol);
    A->verSol = fields;
  }

  if (appended > 0) {
    for (int i = 1; i <= appended; i++) {
      for (int c = 0; c < 3; c++) A->verCrd[3 * (formerVer + i) + c] = coordinate(B, i, c);
      A->verRef[formerVer + i] = B->verRef ? B->verRef[i] : 0;
    }
    A->nbrVer = A->maxVer = newVer;
  }

  for (const AppendRow &row : appendOrder) {
    const ZubKind *k = zubKindOf(row.typ);
    const int count = B->*k->nbr;
    const int *bIdx = B->*k->idx;
    if (count < 1 || !bIdx) continue;
    const int former = A->*k->nbr;
    const int nod = k->nbrNod;
    const double size = ((double)former + (double)count + 1.0) * nod * 4.0 / 1048576.0;
    int *idx = nullptr, *ref = nullptr;
    if (count <= INT_MAX - 1 - former) {
      const size_t rows = (size_t)former + (size_t)count + 1;
      idx = (int *)realloc(A->*k->idx, sizeof(int) * rows * (size_t)nod);
      if (idx) A->*k->idx = idx;
      ref = idx ? (int *)realloc(A->*k->ref, sizeof(int) * rows) : nullptr;
      if (ref) A->*k->ref = ref;
    }
    if (!idx || !ref) {
      // The count is raised only after both arrays are grown: A's rows stay consistent.
      ZubInt_Status local{};
      setStatusMessage(&local, "Allocation failed for %s-arrays, size %lg Mb\n", row.label, size);
      fputs(local.msg, stdout);
      return 2;
    }
    const int newCount = former + count;
    const int *bRef = B->*k->ref;
    for (int i = 1; i <= count; i++) {
      int *dst = &idx[(size_t)(former + i) * nod];
      const int *src = &bIdx[(size_t)i * nod];
      for (int j = 0; j < nod; j++) dst[j] = src[j] + offset;
      ref[former + i] = bRef ? bRef[i] : 0;
    }
    A->*k->nbr = newCount;
    A->*k->max = newCount;
  }
  return 0;
}
