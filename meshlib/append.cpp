// Appending one mesh object to another: vertices, corners and elements of every kind and
// degree, with vertex numbers moved past the receiving object's vertices; ridges and required
// edges with edge numbers moved past its edges; required vertices, normals and tangents with
// their links; boundary polygons, inner polygons and polyhedra; and the fields of both objects
// that can still give a value to every entity of their kind; the others are left out and
// named.
//
// Everything the append needs is allocated before the receiving object changes: a failed
// allocation leaves it as it was, not three-dimensional with two-dimensional fields or with
// half of its kinds appended.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "meshlib/append_internal.h"
#include "kmf/kmf.h"
#include "meshlib/kinds.h"
#include "meshlib/meshio_tables.h"
#include "meshlib/meshlib.h"
#include "meshlib/side_lists.h"

int zubAppendFailingAllocation = 0;

namespace {

// Kinds appended, in this order. Each kind reports a failed growth with the label of its family.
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

// The allocations of one call, all through here so that the seam of append_internal.h can
// fail any one of them.
struct Allocations {
  int made = 0;
  void *grow(void *p, size_t bytes) {
    if (++made == zubAppendFailingAllocation) return nullptr;
    return realloc(p, bytes);
  }
};

// One field list of A and B (the vertex list or the list of one element kind) and what B adds
// to it: former is A's entity count before the append, added the number of B's entities
// appended after them.
struct ListPair {
  zub_solution *zub_object::*head;
  int solTyp;
  const char *entities;  // "vertices", "elements"
  int former, added;
};

// A field of a list with the keyword it is written under and its place among that keyword's
// fields (from 1), as a file shows it: a list read from SolAtTetrahedra and
// HOSolAtTetrahedraP1 holds the fields of both, the plain ones first.
struct Slot {
  const zub_solution *field;
  const char *keyword;  // null for the corners, which no keyword stores
  int place;
};

bool sameKeyword(const char *a, const char *b) { return a == b || (a && b && strcmp(a, b) == 0); }

std::vector<Slot> slotsOf(const zub_solution *list, int solTyp) {
  std::vector<Slot> slots;
  for (const zub_solution *s = list; s; s = s->next) {
    Slot slot = {s, zub_FieldListKeyword(solTyp, s->deg), 1};
    for (const Slot &before : slots) slot.place += sameKeyword(before.keyword, slot.keyword);
    slots.push_back(slot);
  }
  return slots;
}

// Copies the values of one node from a field of width `from` into one of width `to` (the
// same kind): a vector of a 2-D mesh lies in its plane and gets the component z = 0.
void copyNode(double *dst, int to, const double *src, int from) {
  for (int c = 0; c < to; c++) dst[c] = c < from ? src[c] : 0.0;
}

// The fields left out, as the entries of one line: "SolAtVertices field 2 "p" (none in b.mesh)".
struct LeftOut {
  const char *receiving, *appended;  // how the two objects are named
  // Why an object holds no field, when the caller knows more than that it has none (its field
  // file could not be read); null: "none in <name>".
  const char *receivingNone, *appendedNone;
  std::string text;

  std::string none(bool ofReceiving) const {
    const char *why = ofReceiving ? receivingNone : appendedNone;
    if (why && why[0]) return why;
    return std::string("none in ") + (ofReceiving ? receiving : appended);
  }

  void add(const Slot &slot, bool ofAppended, const std::string &why) {
    std::string entry = (slot.keyword ? std::string(slot.keyword) : std::string("corner")) + " field " +
                        std::to_string(slot.place);
    if (slot.field->name[0]) entry += " \"" + std::string(slot.field->name) + "\"";
    if (ofAppended) entry += std::string(" of ") + appended;
    text += (text.empty() ? "" : ", ") + entry + " (" + why + ")";
  }
};

// Why a field of A matched with one of B cannot give a value to every entity of the list in the
// result, and whether that is said of B's field; an empty reason when it can. a or b is null
// when its object holds no such field, or adds no entity to the list.
struct Verdict {
  std::string why;
  bool ofAppended = false;
};
Verdict cannotCover(const ListPair &p, const zub_solution *a, int aDim, const zub_solution *b, int bDim, int dim,
                    const LeftOut &names) {
  char line[512];
  for (const zub_solution *s : {a, b}) {
    if (!s) continue;
    const bool ofB = s == b;
    const char *holder = ofB ? names.appended : names.receiving;
    const int have = ofB ? bDim : aDim;
    const int w = zub_KindWidth(have, s->kind);
    const int n = ofB ? p.added : p.former;
    if (w == 0) {
      printf("Warning: the following solution type is unknown   %d \n", s->kind);
      snprintf(line, sizeof line, "the unknown kind %d in %s", s->kind, holder);
      return {line, ofB && !a};
    }
    if (!s->sol || s->nbrEnt < n || s->nbrNod < 1) {
      snprintf(line, sizeof line, "values for %d of the %d %s in %s", s->sol ? s->nbrEnt : 0, n, p.entities, holder);
      return {line, ofB && !a};
    }
    // Matrices of a 2-D mesh say nothing of the z components a 3-D mesh needs.
    if (w != zub_KindWidth(dim, s->kind) && s->kind != 2) {
      snprintf(line, sizeof line, "%s is %d-D and the result %d-D", holder, have, dim);
      return {line, ofB && !a};
    }
  }
  if (p.former > 0 && p.added > 0 && (!a || !b)) return {names.none(!a), !a};
  if (a && b && (a->kind != b->kind || a->deg != b->deg || a->nbrNod != b->nbrNod))
    return {std::string("its kind, degree or node count differs in ") + names.appended, false};
  return {};
}

// Result of planning one list: the list that replaces A's (when replace is set).
struct Planned {
  zub_solution *zub_object::*head;
  zub_solution *list;
  bool replace;
};

// Builds the list that A's list of the pair becomes: each of A's fields over A's former
// entities followed by the field of B with the same keyword and place over the entities B
// adds; a side that adds no entity brings no field. A field that cannot give a value to every
// entity is left out and named in left. Fields keep A's names (B's when A had no entity of the
// list). Returns 0 and sets out, or 2 after a line when memory runs out.
int planList(zub_object *A, zub_object *B, const ListPair &p, int dim, Allocations &alloc, LeftOut &left,
             Planned *out) {
  out->head = p.head;
  out->list = nullptr;
  out->replace = false;
  const zub_solution *aList = p.former > 0 ? A->*p.head : nullptr;
  const zub_solution *bList = p.added > 0 ? B->*p.head : nullptr;
  const bool widen = dim != A->dim;
  if (p.added == 0 && !widen) return 0;  // nothing of A's list changes
  // From here A's list is rebuilt: a list A held without any entity to carry it is dropped.
  out->replace = true;
  // The pairs: A's fields in order with their match in B, then B's fields that match none.
  const std::vector<Slot> as = slotsOf(aList, p.solTyp), bs = slotsOf(bList, p.solTyp);
  std::vector<bool> matched(bs.size(), false);
  std::vector<std::pair<const Slot *, const Slot *>> pairs;
  for (const Slot &a : as) {
    const Slot *b = nullptr;
    for (size_t j = 0; j < bs.size() && !b; j++)
      if (!matched[j] && sameKeyword(bs[j].keyword, a.keyword) && bs[j].place == a.place) {
        matched[j] = true;
        b = &bs[j];
      }
    pairs.emplace_back(&a, b);
  }
  for (size_t j = 0; j < bs.size(); j++)
    if (!matched[j]) pairs.emplace_back(nullptr, &bs[j]);
  zub_solution *head = nullptr, *tail = nullptr;
  for (const auto &pair : pairs) {
    const zub_solution *a = pair.first ? pair.first->field : nullptr;
    const zub_solution *b = pair.second ? pair.second->field : nullptr;
    const Verdict v = cannotCover(p, a, A->dim, b, B->dim, dim, left);
    if (!v.why.empty()) {
      left.add(v.ofAppended ? *pair.second : *pair.first, v.ofAppended, v.why);
      continue;
    }
    const zub_solution *t = a ? a : b;  // kind, name, degree and nodes of the result
    const int nod = t->nbrNod, w = zub_KindWidth(dim, t->kind);
    const int count = p.former + p.added;
    const size_t values = ((size_t)count + 1) * nod * w;
    zub_solution *rec = zub_addsol(tail);
    double *vals = rec ? (double *)alloc.grow(nullptr, values * sizeof(double)) : nullptr;
    if (!rec || !vals) {
      printf("Allocation failed for solution-arrays, size %lg Mb\n", (double)values * 8 / 1048576.0);
      if (rec && !head) zub_freesol(rec);
      zub_freesol(head);
      out->replace = false;
      return 2;
    }
    if (!head) head = rec;
    tail = rec;
    memset(vals, 0, (size_t)nod * w * sizeof(double));  // row 0 stays empty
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

// An array of A grown for the append. One A already had takes the new block at once (realloc
// may have released the old one); it holds A's contents, and A's counts still end at them, so
// A says what it said before. One A did not have waits here until everything has grown.
template <class T>
struct Grown {
  T *block = nullptr;
  bool fresh = false;  // A had no array: block is not A's yet

  bool grow(Allocations &alloc, T *&slot, size_t n) {
    T *p = (T *)alloc.grow(slot, n * sizeof(T));
    if (!p) return false;
    fresh = slot == nullptr;
    if (!fresh) slot = p;
    block = p;
    return true;
  }
  // Makes the block A's array (after a successful growth of everything).
  void place(T *&slot) {
    if (fresh) slot = block;
    fresh = false;
  }
  // Gives back a block A never took (after a failure).
  void drop() {
    if (fresh) free(block);
    block = nullptr;
    fresh = false;
  }
};

const size_t kKinds = sizeof appendOrder / sizeof appendOrder[0];

// The rows of a list beside the elements (side_lists.h) that B adds: a number in them moves
// past what A held of what it names.
int addedRows(const zub_object *B, const ZubSideList &l) { return B->*l.idx && B->*l.nbr > 0 ? B->*l.nbr : 0; }
int addedVectors(const zub_object *B, const ZubVectorList &l) { return B->*l.crd && B->*l.nbr > 0 ? B->*l.nbr : 0; }

// One append, in the order that keeps A whole: plan every field list and grow every array
// (nothing of A says anything new yet), then take it all in, where nothing can fail.
struct Append {
  zub_object *A, *B;
  bool shared;
  int formerVer, offset, appendedVer, newVer, dim;
  Allocations alloc;
  LeftOut left;

  Append(zub_object *a, zub_object *b, bool sharedVertices, int dimension, const char *receiving,
         const char *appended, const char *receivingNone, const char *appendedNone)
      : A(a),
        B(b),
        shared(sharedVertices),
        formerVer(a->nbrVer),
        offset(sharedVertices ? 0 : a->nbrVer),
        appendedVer(sharedVertices ? 0 : b->nbrVer),
        newVer(formerVer + appendedVer),
        dim(dimension),
        left{receiving, appended, receivingNone, appendedNone, {}} {}
  // What has been made so far, given back when something cannot be.
  std::vector<Planned> kindPlans = std::vector<Planned>(kKinds), otherPlans = std::vector<Planned>(3);
  Grown<double> crd;
  Grown<int> verRef;
  std::vector<Grown<int>> idx = std::vector<Grown<int>>(kKinds), ref = std::vector<Grown<int>>(kKinds);
  std::vector<Grown<int>> sideIdx = std::vector<Grown<int>>(zubSideListCount), sideRef = std::vector<Grown<int>>(zubSideListCount);
  std::vector<Grown<double>> vectors = std::vector<Grown<double>>(zubVectorListCount);
  KmfPolyhedralStructure *joined = nullptr;  // the polygons of the result, when B has any
  int shift[zubNamedKinds] = {};                    // what a number of B's side lists moves by

  int abandon() {
    release(otherPlans);
    release(kindPlans);
    crd.drop();
    verRef.drop();
    for (Grown<int> &g : idx) g.drop();
    for (Grown<int> &g : ref) g.drop();
    for (Grown<int> &g : sideIdx) g.drop();
    for (Grown<int> &g : sideRef) g.drop();
    for (Grown<double> &g : vectors) g.drop();
    KmfFreePolyghedralStructure(joined);
    joined = nullptr;
    return 2;
  }

  // The field lists. With shared vertices B's faces are added onto A's own mesh and the caller
  // derives their fields: A's fields of the vertices and elements stay as they are; those of
  // the polygons still follow the polygons B adds. false when memory runs out.
  bool planFields() {
    const ListPair others[] = {
        {&zub_object::verSol, 100, "vertices", formerVer, appendedVer},
        {&zub_object::bndPolSol, 135, "elements", zub_EntityCountOfType(A, 133), zub_EntityCountOfType(B, 133)},
        {&zub_object::polyhSol, 136, "elements", zub_EntityCountOfType(A, 134), zub_EntityCountOfType(B, 134)}};
    for (size_t r = shared ? 1 : 0; r < 3; r++)
      if (planList(A, B, others[r], dim, alloc, left, &otherPlans[r]) != 0) return false;
    if (shared) return true;
    for (size_t r = 0; r < kKinds; r++) {
      const ZubKind *k = zubKindOf(appendOrder[r].typ);
      ZubInt_Status local{};
      const ListPair pair = {k->sol, zub_EntTyp2SolTyp(k->typ, &local), "elements", A->*k->nbr, addedCount(B, k)};
      if (k->sol && planList(A, B, pair, dim, alloc, left, &kindPlans[r]) != 0) return false;
    }
    return true;
  }

  // The vertex arrays, then those of every kind B adds to (a line names a kind that cannot
  // grow). false when memory runs out.
  bool growArrays() {
    if (appendedVer > 0 &&
        (!crd.grow(alloc, A->verCrd, 3 * ((size_t)newVer + 1)) || !verRef.grow(alloc, A->verRef, (size_t)newVer + 1)))
      return false;
    for (size_t r = 0; r < kKinds; r++) {
      const ZubKind *k = zubKindOf(appendOrder[r].typ);
      const int count = addedCount(B, k);
      if (count < 1) continue;
      const int former = A->*k->nbr;
      const int nod = k->nbrNod;
      const bool fits = count <= INT_MAX - 1 - former;
      const size_t rows = (size_t)former + (size_t)count + 1;
      if (!fits || !idx[r].grow(alloc, A->*k->idx, rows * (size_t)nod) || !ref[r].grow(alloc, A->*k->ref, rows)) {
        ZubInt_Status local{};
        setStatusMessage(&local, "Allocation failed for %s-arrays, size %lg Mb\n", appendOrder[r].label,
                         ((double)former + (double)count + 1.0) * nod * 4.0 / 1048576.0);
        fputs(local.msg, stdout);
        return false;
      }
    }
    return true;
  }

  // The lists beside the elements and the vectors their links name, grown like the kinds'
  // arrays. false (after the line) when memory runs out.
  bool growSides() {
    shift[zubNamesVertex] = offset;
    shift[zubNamesEdge] = A->nbrEdg;
    shift[zubNamesNormal] = A->nbrNor;
    shift[zubNamesTangent] = A->nbrTan;
    auto failed = [](const char *label, double count, int width) {
      ZubInt_Status local{};
      setStatusMessage(&local, "Allocation failed for %s-arrays, size %lg Mb\n", label,
                       (count + 1.0) * width * 4.0 / 1048576.0);
      fputs(local.msg, stdout);
      return false;
    };
    for (size_t r = 0; r < zubSideListCount; r++) {
      const ZubSideList &l = zubSideLists[r];
      const int count = addedRows(B, l);
      if (count < 1) continue;
      const int former = A->*l.nbr;
      const size_t rows = (size_t)former + (size_t)count + 1;
      if (count > INT_MAX - 1 - former || !sideIdx[r].grow(alloc, A->*l.idx, rows * (size_t)l.width) ||
          (l.ref && !sideRef[r].grow(alloc, A->*l.ref, rows)))
        return failed(l.label, (double)former + count, l.width);
    }
    for (size_t r = 0; r < zubVectorListCount; r++) {
      const ZubVectorList &l = zubVectorLists[r];
      const int count = addedVectors(B, l);
      if (count < 1) continue;
      const int former = A->*l.nbr;
      if (count > INT_MAX - 1 - former ||
          !vectors[r].grow(alloc, A->*l.crd, 3 * ((size_t)former + (size_t)count + 1)))
        return failed(l.label, (double)former + count, 6);
    }
    return true;
  }

  // The polygon structure of the result, made whole before A changes: A's parts followed by
  // B's, B's vertex numbers moved past A's vertices, its first positions past A's lists, its
  // face numbers past A's inner polygons (with the sign that says a face is taken reversed).
  // false (after the line) when memory runs out.
  bool joinPolygons() {
    const KmfPolyhedralStructure *a = A->polStr, *b = B->polStr;
    if (!b || (b->NmbBndHdr <= 0 && b->NmbInnHdr <= 0 && b->NmbVolHdr <= 0)) return true;
    joined = (KmfPolyhedralStructure *)alloc.grow(nullptr, sizeof *joined);
    if (!joined) return false;
    memset(joined, 0, sizeof *joined);
    const int innerShift = a ? a->NmbInnHdr : 0;
    for (const ZubPolygonPart &part : zubPolygonParts) {
      const int aCount = a ? a->*part.count : 0, bCount = b->*part.count;
      const int aLength = a ? a->*part.length : 0, bLength = b->*part.length;
      if (aCount + (int64_t)bCount == 0) continue;
      int(*hdr)[2] = nullptr;
      int *list = nullptr;
      const bool fits = bCount <= INT_MAX - 1 - aCount && bLength <= INT_MAX - 1 - aLength;
      if (fits) hdr = (int(*)[2])alloc.grow(nullptr, ((size_t)aCount + bCount + 1) * sizeof(int[2]));
      if (hdr) list = (int *)alloc.grow(nullptr, ((size_t)aLength + bLength + 1) * sizeof(int));
      joined->*part.hdr = hdr;
      joined->*part.list = list;
      if (!hdr || !list) {
        printf("Allocation failed for polygon-arrays, size %lg Mb\n",
               (((double)aCount + bCount + 1) * 8.0 + ((double)aLength + bLength + 1) * 4.0) / 1048576.0);
        return false;
      }
      joined->*part.count = aCount + bCount;
      joined->*part.length = aLength + bLength;
      hdr[0][0] = hdr[0][1] = 0;
      list[0] = 0;
      if (aCount > 0) memcpy(&hdr[1], &(a->*part.hdr)[1], sizeof(int[2]) * (size_t)aCount);
      if (aLength > 0) memcpy(&list[1], &(a->*part.list)[1], sizeof(int) * (size_t)aLength);
      const int(*bHdr)[2] = b->*part.hdr;
      const int *bList = b->*part.list;
      for (int i = 1; i <= bCount; i++) {
        hdr[aCount + i][0] = bHdr[i][0] + aLength;
        hdr[aCount + i][1] = bHdr[i][1];
      }
      for (int i = 1; i <= bLength; i++) {
        const int v = bList[i];
        list[aLength + i] = !part.faces ? v + offset : v > 0 ? v + innerShift : v - innerShift;
      }
    }
    return true;
  }

  void takeSides() {
    for (size_t r = 0; r < zubSideListCount; r++) {
      const ZubSideList &l = zubSideLists[r];
      const int count = addedRows(B, l);
      if (count < 1) continue;
      sideIdx[r].place(A->*l.idx);
      if (l.ref) sideRef[r].place(A->*l.ref);
      const int former = A->*l.nbr;
      int *dst = A->*l.idx;
      const int *src = B->*l.idx;
      if (former == 0)
        for (int j = 0; j < l.width; j++) dst[j] = 0;
      for (int i = 1; i <= count; i++)
        for (int j = 0; j < l.width; j++)
          dst[(size_t)(former + i) * l.width + j] = src[(size_t)i * l.width + j] + shift[l.names[j]];
      if (l.ref) {
        if (former == 0) (A->*l.ref)[0] = 0;
        for (int i = 1; i <= count; i++) (A->*l.ref)[former + i] = B->*l.ref ? (B->*l.ref)[i] : 0;
      }
      A->*l.nbr = former + count;
      if (l.max) A->*l.max = former + count;
    }
    for (size_t r = 0; r < zubVectorListCount; r++) {
      const ZubVectorList &l = zubVectorLists[r];
      const int count = addedVectors(B, l);
      if (count < 1) continue;
      vectors[r].place(A->*l.crd);
      const int former = A->*l.nbr;
      double *dst = A->*l.crd;
      if (former == 0) dst[0] = dst[1] = dst[2] = 0;
      memcpy(&dst[3 * ((size_t)former + 1)], &(B->*l.crd)[3], sizeof(double) * 3 * (size_t)count);
      A->*l.nbr = former + count;
      if (l.max) A->*l.max = former + count;
    }
    if (joined) {
      zub_ReleasePolygons(A);
      A->polStr = joined;
      joined = nullptr;
    }
  }

  void takeVertices() {
    for (Planned &p : otherPlans) install(A, p);
    A->dim = dim;
    if (appendedVer <= 0) return;
    if (crd.fresh) {
      // A held its coordinates in single precision only: the double array now takes over, so it
      // must start with A's own vertices.
      for (int v = 0; v <= formerVer; v++)
        for (int c = 0; c < 3; c++) crd.block[3 * v + c] = v ? coordinate(A, v, c) : 0.0;
    }
    if (verRef.fresh) memset(verRef.block, 0, sizeof(int) * ((size_t)formerVer + 1));
    crd.place(A->verCrd);
    verRef.place(A->verRef);
    for (int i = 1; i <= appendedVer; i++) {
      for (int c = 0; c < 3; c++) A->verCrd[3 * (formerVer + i) + c] = coordinate(B, i, c);
      A->verRef[formerVer + i] = B->verRef ? B->verRef[i] : 0;
    }
    A->nbrVer = A->maxVer = newVer;
  }

  void takeKinds() {
    for (size_t r = 0; r < kKinds; r++) {
      const ZubKind *k = zubKindOf(appendOrder[r].typ);
      const int count = addedCount(B, k);
      if (count >= 1) {
        idx[r].place(A->*k->idx);
        ref[r].place(A->*k->ref);
        const int former = A->*k->nbr;
        const int nod = k->nbrNod;
        const int *bIdx = B->*k->idx, *bRef = B->*k->ref;
        int *aIdx = A->*k->idx, *aRef = A->*k->ref;
        for (int i = 1; i <= count; i++) {
          int *dst = &aIdx[(size_t)(former + i) * nod];
          const int *src = &bIdx[(size_t)i * nod];
          for (int j = 0; j < nod; j++) dst[j] = src[j] + offset;
          aRef[former + i] = bRef ? bRef[i] : 0;
        }
        A->*k->nbr = A->*k->max = former + count;
      }
      install(A, kindPlans[r]);  // also a list A keeps, widened to a new dimension
    }
  }
};

}  // namespace

int zub_AppendObject(zub_object *A, zub_object *B, int sharedVertices, const char *receiving,
                     const char *appended, char *leftOut, size_t size, const char *receivingNone,
                     const char *appendedNone) {
  if (leftOut && size) leftOut[0] = '\0';
  if (!B || !A || A == B) return 2;
  if (!sharedVertices && B->nbrVer < 1) return 0;
  const int formerVer = A->nbrVer;
  const int appendedVer = sharedVertices ? 0 : B->nbrVer;
  if (appendedVer > INT_MAX - formerVer) return 2;
  // A 2-D mesh appended to a 3-D one (or the reverse) gives a 3-D mesh: a 2-D mesh's vertices
  // already hold z = 0.
  const int dim = appendedVer > 0 && B->dim > A->dim ? B->dim : A->dim;
  Append run(A, B, sharedVertices != 0, dim, receiving ? receiving : "the receiving mesh",
             appended ? appended : "the appended mesh", receivingNone, appendedNone);
  if (!run.planFields() || !run.growArrays() || !run.growSides() || !run.joinPolygons()) return run.abandon();
  run.takeVertices();
  run.takeKinds();
  run.takeSides();
  if (leftOut && size) snprintf(leftOut, size, "%s", run.left.text.c_str());
  return 0;
}

int zub_AddZubObjectToZubObject(zub_object *A, zub_object *B, int sharedVertices) {
  char leftOut[4096];
  const int rc = zub_AppendObject(A, B, sharedVertices, nullptr, nullptr, leftOut, sizeof leftOut);
  if (rc == 0 && leftOut[0]) printf("  Fields left out: %s\n", leftOut);
  return rc;
}
