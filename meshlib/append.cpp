// Appending one mesh object to another: vertices, corners and elements of every kind and
// degree, with vertex numbers moved past the receiving object's vertices, and every field of
// both objects carried over so that each field still has a value for every entity of its kind.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "meshlib/kinds.h"
#include "meshlib/meshio_tables.h"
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

// Coordinate c of vertex v of an object, from its double array or else its float array.
double coordinate(const zub_object *o, int v, int c) {
  if (o->verCrd) return o->verCrd[3 * v + c];
  if (o->verCrdFlt) return o->verCrdFlt[3 * v + c];
  return 0.0;
}

// One field list of A and B (the vertex list or the list of one element kind) and what B adds
// to it: former is A's entity count before the append, added the number of B's entities
// appended after them.
struct ListPair {
  zub_solution *zub_object::*head;
  const char *word;  // "vertex", "tetrahedron", "P2-triangle"...
  int former, added;
};

int listLength(const zub_solution *s) {
  int n = 0;
  for (; s; s = s->next) n++;
  return n;
}

// Copies the values of one node from a field of width `from` into one of width `to` (the
// same kind): a vector of a 2-D mesh lies in its plane and gets the component z = 0.
void copyNode(double *dst, int to, const double *src, int from) {
  for (int c = 0; c < to; c++) dst[c] = c < from ? src[c] : 0.0;
}

// Why one field of the pair cannot be carried, as a line of the refusal; empty when it can.
// a or b may be null when its object adds no entity to the list.
std::string refusal(const ListPair &p, int i, const zub_solution *a, int aDim, const zub_solution *b, int bDim,
                    int dim) {
  char line[512];
  for (const zub_solution *s : {a, b}) {
    if (!s) continue;
    const int have = s == a ? aDim : bDim;
    const int w = zub_KindWidth(have, s->kind);
    const int n = s == a ? p.former : p.added;
    if (w == 0) {
      std::printf("Warning: the following solution type is unknown   %d \n", s->kind);
      snprintf(line, sizeof line, "field %d is of the unknown kind %d", i, s->kind);
      return line;
    }
    if (!s->sol || s->nbrEnt < n || s->nbrNod < 1) {
      snprintf(line, sizeof line, "field %d of the %s mesh holds values for %d of its %d entities", i,
               s == a ? "receiving" : "appended", s->sol ? s->nbrEnt : 0, n);
      return line;
    }
    // Matrices of a 2-D mesh say nothing of the z components a 3-D mesh needs.
    if (w != zub_KindWidth(dim, s->kind) && s->kind != 2) {
      snprintf(line, sizeof line, "field %d is a matrix of the %d-D %s mesh and the result is %d-D", i, have,
               s == a ? "receiving" : "appended", dim);
      return line;
    }
  }
  if (a && b && (a->kind != b->kind || a->deg != b->deg || a->nbrNod != b->nbrNod)) {
    snprintf(line, sizeof line,
             "field %d differs: kind %d, degree %d, nodes %d in the receiving mesh; kind %d, degree %d, nodes %d in "
             "the appended mesh",
             i, a->kind, a->deg, a->nbrNod, b->kind, b->deg, b->nbrNod);
    return line;
  }
  return std::string();
}

// Result of planning one list: the list that replaces A's (null when A's list stays).
struct Planned {
  zub_solution *zub_object::*head;
  zub_solution *list;
  bool replace;
};

// Builds the list that A's list of the pair becomes: field i is A's i-th field over A's
// former entities followed by B's i-th field over the entities B adds; a side that adds no
// entity brings no field. Fields keep A's names (B's when A had no entity of the list).
// Returns 0 and sets out, or 2 after a line saying why the fields cannot be carried.
int planList(zub_object *A, zub_object *B, const ListPair &p, int dim, Planned *out) {
  out->head = p.head;
  out->list = nullptr;
  out->replace = false;
  const zub_solution *aList = p.former > 0 ? A->*p.head : nullptr;
  const zub_solution *bList = p.added > 0 ? B->*p.head : nullptr;
  const bool widen = dim != A->dim;
  if (p.added == 0 && !widen) return 0;  // nothing of A's list changes
  if (!aList && !bList) {
    // Neither side brings a field: a list A held without any entity to carry it is dropped.
    out->replace = A->*p.head != nullptr;
    return 0;
  }
  const int na = listLength(aList), nb = listLength(bList);
  if (p.former > 0 && p.added > 0 && na != nb) {
    std::printf("Cannot append the %s fields: the receiving mesh has %d of them and the appended mesh %d, so "
                "field %d would have no value at some %s\n",
                p.word, na, nb, (na < nb ? na : nb) + 1, p.head == &zub_object::verSol ? "vertices" : "elements");
    return 2;
  }
  const int n = na > nb ? na : nb;
  const zub_solution *a = aList, *b = bList;
  zub_solution *head = nullptr, *tail = nullptr;
  for (int i = 1; i <= n; i++, a = a ? a->next : nullptr, b = b ? b->next : nullptr) {
    const std::string why = refusal(p, i, a, A->dim, b, B->dim, dim);
    if (!why.empty()) {
      std::printf("Cannot append the %s fields: %s\n", p.word, why.c_str());
      zub_freesol(head);
      return 2;
    }
    const zub_solution *t = a ? a : b;  // kind, name, degree and nodes of the result
    const int nod = t->nbrNod, w = zub_KindWidth(dim, t->kind);
    const int count = p.former + p.added;
    zub_solution *rec = zub_addsol(tail);
    double *vals = rec ? (double *)calloc(((size_t)count + 1) * nod * w, sizeof(double)) : nullptr;
    if (!rec || !vals) {
      std::printf("Allocation failed for solution-arrays, size %lg Mb\n",
                  ((double)count + 1) * nod * w * 8 / 1048576.0);
      free(vals);
      if (rec && !head) zub_freesol(rec);
      zub_freesol(head);
      return 2;
    }
    if (!head) head = rec;
    tail = rec;
    rec->own = 1;
    rec->dim = dim;
    rec->nbrEnt = count;
    rec->kind = t->kind;
    memcpy(rec->name, t->name, sizeof rec->name);
    // The appended field's iteration and time, as the vertex fields always took them.
    rec->ite = b ? b->ite : a->ite;
    rec->tim = b ? b->tim : a->tim;
    rec->deg = t->deg;
    rec->nbrNod = nod;
    rec->sol = vals;
    const struct {
      const zub_solution *s;
      int objDim, first, n;
    } parts[] = {{a, A->dim, 0, a ? p.former : 0}, {b, B->dim, p.former, b ? p.added : 0}};
    for (const auto &part : parts) {
      const int from = part.s ? zub_KindWidth(part.objDim, part.s->kind) : 0;
      for (size_t e = 1; e <= (size_t)part.n; e++)
        for (int j = 0; j < nod; j++)
          copyNode(&vals[(((size_t)part.first + e) * nod + j) * w], w, &part.s->sol[(e * nod + j) * from], from);
    }
  }
  out->list = head;
  out->replace = true;
  return 0;
}

// Puts a planned list in place of A's.
void install(zub_object *A, Planned &p) {
  if (!p.replace) return;
  zub_freesol(A->*p.head);
  A->*p.head = p.list;
  p.list = nullptr;
  p.replace = false;
}

void release(std::vector<Planned> &plans) {
  for (Planned &p : plans) zub_freesol(p.list);
}

// The entities of a kind that B adds to A (0 when B has none, or no index array for them).
int addedCount(const zub_object *B, const ZubKind *k) {
  return B->*k->idx && B->*k->nbr > 0 ? B->*k->nbr : 0;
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
  // A 2-D mesh appended to a 3-D one (or the reverse) gives a 3-D mesh: a 2-D mesh's vertices
  // already hold z = 0.
  const int dim = appended > 0 && B->dim > A->dim ? B->dim : A->dim;

  // Every field list is planned before anything of A changes, so that a field that cannot be
  // carried leaves A as it was. With shared vertices B's faces are added onto A's own mesh and
  // the caller derives their fields: A's fields stay as they are. The polygons are not appended;
  // their fields only follow a change of dimension.
  const size_t kinds = sizeof appendOrder / sizeof appendOrder[0];
  std::vector<Planned> kindPlans(kinds), otherPlans(3);
  if (!sharedVertices) {
    const ListPair others[] = {{&zub_object::verSol, "vertex", formerVer, appended},
                               {&zub_object::bndPolSol, "boundary polygon", zub_EntityCountOfType(A, 133), 0},
                               {&zub_object::polyhSol, "polyhedron", zub_EntityCountOfType(A, 134), 0}};
    bool refused = false;
    for (size_t r = 0; r < 3 && !refused; r++) refused = planList(A, B, others[r], dim, &otherPlans[r]) != 0;
    for (size_t r = 0; r < kinds && !refused; r++) {
      const ZubKind *k = zubKindOf(appendOrder[r].typ);
      if (k->sol) refused = planList(A, B, {k->sol, k->word, A->*k->nbr, addedCount(B, k)}, dim, &kindPlans[r]) != 0;
    }
    if (refused) {
      release(otherPlans);
      release(kindPlans);
      return 2;
    }
  }

  // Vertices: both arrays are grown before any count changes, so a failure leaves A as it was.
  if (appended > 0) {
    double *crd = (double *)realloc(A->verCrd, sizeof(double) * 3 * ((size_t)newVer + 1));
    if (crd && !A->verCrd) {
      // A held its coordinates in single precision only: the double array now takes over, so it
      // must start with A's own vertices.
      for (int v = 0; v <= formerVer; v++)
        for (int c = 0; c < 3; c++) crd[3 * v + c] = v ? coordinate(A, v, c) : 0.0;
    }
    if (crd) A->verCrd = crd;
    int *ref = crd ? (int *)realloc(A->verRef, sizeof(int) * ((size_t)newVer + 1)) : nullptr;
    if (ref && !A->verRef) memset(ref, 0, sizeof(int) * ((size_t)formerVer + 1));
    if (ref) A->verRef = ref;
    if (!crd || !ref) {
      release(otherPlans);
      release(kindPlans);
      return 2;
    }
  }

  for (Planned &p : otherPlans) install(A, p);
  A->dim = dim;

  if (appended > 0) {
    for (int i = 1; i <= appended; i++) {
      for (int c = 0; c < 3; c++) A->verCrd[3 * (formerVer + i) + c] = coordinate(B, i, c);
      A->verRef[formerVer + i] = B->verRef ? B->verRef[i] : 0;
    }
    A->nbrVer = A->maxVer = newVer;
  }

  for (size_t r = 0; r < kinds; r++) {
    const AppendRow &row = appendOrder[r];
    const ZubKind *k = zubKindOf(row.typ);
    const int count = addedCount(B, k);
    if (count < 1) {
      install(A, kindPlans[r]);  // a list A keeps, widened to a new dimension
      continue;
    }
    const int *bIdx = B->*k->idx;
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
      release(kindPlans);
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
    install(A, kindPlans[r]);
  }
  return 0;
}
