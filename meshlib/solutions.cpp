// The solution lists of a mesh object and their accessors by code.
#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Keeps the solution fields of a mesh object as linked lists of records, one list per solution
// code, and reads them back by position counted from 1. Attaching appends at the tail, so
// positions follow the order of attachment. The array and info calls turn a code into a list
// through zubSolutionList and let zub_getIthSolInfo walk it; they hand out the record's own array,
// not a copy. The own flag set at attach decides whether freeing a list frees the array too.
// Jacobian lists and value arrays are reached through the ZubKind row of an entity type instead.
const char kNullObject[] = "NULL (ZubObject) parameter on input\n";
const char kInvalidRequest[] = "Invalid request to get a solution\n";

// The 28 element lists, kind by kind (edge, triangle, quadrilateral, tetrahedron, pyramid,
// prism, hexahedron), degrees 1 to 4 inside a kind: the order of the element name table.
int elementSolTyp(int kindIndex, int deg) { return 102 + 7 * (deg - 1) + kindIndex; }

// dst must have room for 2048 bytes: a longer name is cut to 2047 characters, and the terminator
// goes right behind what was copied.
void copyName(char *dst, const char *src) {
  const size_t n = strnlen(src, 2047);
  memcpy(dst, src, n);
  dst[n] = '\0';
}

int listLength(const zub_solution *head) {
  int n = 0;
  for (; head; head = head->next) n++;
  return n;
}

// Element types with a jacobian list and a value array: every stored element kind but edges.
const ZubKind *jacobianKind(int entTyp) {
  const ZubKind *k = zubKindOf(entTyp);
  return k && k->jac ? k : nullptr;
}

// For example, 110 gives (110 - 102) % 7 = 1 and is accepted, while 109 gives 0 and is refused.
bool servedBySolutionsArray(int solTyp) {
  if (solTyp == 100 || solTyp == 135 || solTyp == 136) return true;
  // Every element list of 103 to 129 except the edges (102, 109, 116, 123).
  return solTyp >= 103 && solTyp <= 129 && (solTyp - 102) % 7 != 0;
}

// Takes codes 101 to 129 only, so 100, under which the attach files entity type 1, gets the
// warning and null. obj is not checked and must not be null.
zub_solution *byCode(zub_object *obj, int solTyp, const char *name) {
  if (solTyp < 101 || solTyp > 129) {
    printf("Warning: %s: case not considered", name);
    return nullptr;
  }
  return obj->*zubSolutionList(solTyp);
}

}  // namespace

// Each head is reset after its list is freed, so a second call finds empty lists. Arrays of
// records with own 0 stay with whoever supplied them.
int zub_FreeSolution(zub_object *obj) {
  if (!obj) return 1;
  zub_freesol(obj->verSol);
  obj->verSol = nullptr;
  for (int solTyp = 102; solTyp <= 129; solTyp++) {
    zub_solution *zub_object::*list = zubSolutionList(solTyp);
    zub_freesol(obj->*list);
    obj->*list = nullptr;
  }
  if (obj->polStr) {
    zub_freesol(obj->bndPolSol);
    zub_freesol(obj->polyhSol);
    obj->bndPolSol = obj->polyhSol = nullptr;
  }
  return 0;
}

// Exchanges list heads only: no record is copied, and ownership of the arrays moves along with the
// records. The records keep the dim and nbrEnt noted when they were attached.
int zub_SwapSolutions(zub_object *a, zub_object *b) {
  if (!a || !b) return 1;
  std::swap(a->verSol, b->verSol);
  for (int solTyp = 102; solTyp <= 129; solTyp++) {
    zub_solution *zub_object::*list = zubSolutionList(solTyp);
    std::swap(a->*list, b->*list);
  }
  std::swap(a->bndPolSol, b->bndPolSol);
  std::swap(a->polyhSol, b->polyhSol);
  return 0;
}

namespace {

// The two forms of the attach: own says whether the record takes solArray.
int attachSolution(zub_object *obj, int entTyp, int kind, int nbrEnt, int deg, int nbrNod, double tim, int width,
                   int ite, double *solArray, int own, ZubInt_Status *status, bool *attached = nullptr) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!solArray) {
    setStatusMessage(status, "NULL (solArray) parameter on input\n");
    return 2;
  }
  // Checked after the two parameters above because setStatusMessage accepts a null status.
  if (!status) return 2;
  // Takes the messages of the count and the code lookup, so that they do not overwrite the
  // caller's status.
  ZubInt_Status quiet{};
  int count = 0;
  zub_GetNumberOfEntities(obj, entTyp, &count, &quiet);
  // An object without such entities is no error, yet nothing is attached; the return value alone
  // cannot tell this from success, hence the attached flag.
  if (count <= 0) return 0;
  // width is the number of values per entity, all its solution nodes together, and has to agree
  // with the object's dimension, kind and nbrNod.
  if (zub_GetSolSize(obj->dim, kind, nbrNod) != width) {
    setStatusMessage(status, " Invalid solutions size (width) \n");
    return 2;
  }
  if (count != nbrEnt) {
    setStatusMessage(status, " Invalid solutions size (height) \n");
    return 2;
  }
  const bool served = entTyp == 1 || entTyp == 5 || (entTyp >= 7 && entTyp <= 11) ||
                      (entTyp >= 13 && entTyp <= 18) || (entTyp >= 20 && entTyp <= 25);
  if (!served) {
    setStatusMessage(status, "solution creation not implemented \n");
    return 2;
  }
  const int solTyp = entTyp == 1 ? 100 : zub_EntTyp2SolTyp(entTyp, &quiet);
  zub_solution *zub_object::*list = zubSolutionList(solTyp);
  // The walk to the last record keeps earlier positions unchanged, since readers ask for the i-th
  // record.
  zub_solution *tail = obj->*list;
  while (tail && tail->next) tail = tail->next;
  zub_solution *rec = zub_addsol(tail);
  if (!rec) {
    setStatusMessage(status, "Allocation failed for solution record\n");
    return 2;
  }
  // With a null tail zub_addsol returns an unlinked record, which becomes the head; otherwise it
  // has already linked the record behind the tail.
  if (!tail) obj->*list = rec;
  rec->own = own;
  rec->dim = obj->dim;
  rec->nbrEnt = count;
  rec->kind = kind;
  rec->sol = solArray;
  rec->ite = ite;
  rec->tim = tim;
  rec->deg = deg;
  rec->nbrNod = nbrNod;
  if (attached) *attached = true;
  return 0;
}

}  // namespace

// The record borrows solArray (own 0): the array must outlive the record, and zub_freesol leaves
// it alone.
int zub_AttachSolution(zub_object *obj, int entTyp, int kind, int nbrEnt, int deg, int nbrNod,
                       double tim, int width, int ite, double *solArray, ZubInt_Status *status) {
  return attachSolution(obj, entTyp, kind, nbrEnt, deg, nbrNod, tim, width, ite, solArray, 0, status);
}

// Takes over solArray whatever the outcome, so it must come from malloc or its relatives and the
// caller must not free it afterwards.
int zub_AttachOwnedSolution(zub_object *obj, int entTyp, int kind, int nbrEnt, int deg, int nbrNod, double tim,
                            int width, int ite, double *solArray, ZubInt_Status *status) {
  bool attached = false;
  const int rc = attachSolution(obj, entTyp, kind, nbrEnt, deg, nbrNod, tim, width, ite, solArray, 1, status,
                                &attached);
  // Covers the errors as well as the return of 0 for an object without such entities, where no
  // record holds the array.
  if (!attached) free(solArray);
  return rc;
}

// Null output pointers are skipped, and none is written unless the record exists.
int zub_getIthSolInfo(zub_solution *head, int i, int *nbrEnt, int *kind, int *ite, double *tim,
                      int *deg, int *nbrNod, double **sol, ZubInt_Status *status) {
  if (!head) {
    setStatusMessage(status, kInvalidRequest);
    return 2;
  }
  zub_solution *cur = head;
  // With two records, i = 3 leaves cur null just as pos reaches 3, so the call fails without the
  // printed warning; i = 4 prints it. An i below 1 is never met by pos, so the walk runs off the
  // end and fails too.
  for (int pos = 1; pos != i; pos++) {
    if (!cur) {
      printf(" warning : unsucessfully attempting to access to solution %d\n", i);
      break;
    }
    cur = cur->next;
  }
  if (!cur) {
    setStatusMessage(status, kInvalidRequest);
    return 2;
  }
  if (nbrEnt) *nbrEnt = cur->nbrEnt;
  if (kind) *kind = cur->kind;
  if (ite) *ite = cur->ite;
  if (tim) *tim = cur->tim;
  if (deg) *deg = cur->deg;
  if (nbrNod) *nbrNod = cur->nbrNod;
  if (sol) *sol = cur->sol;
  return 0;
}

namespace {

// ite is not among these: callers that do not clear it themselves leave the caller's value there
// when they fail.
void clearOutputs(int *nbrEnt, int *kind, double *tim, int *deg, int *nbrNod) {
  if (nbrEnt) *nbrEnt = 0;
  if (kind) *kind = 0;
  if (tim) *tim = 0.0;
  if (deg) *deg = 0;
  if (nbrNod) *nbrNod = 0;
}

}  // namespace

// The pointer returned belongs to the record and must not be freed by the caller. Code 0 gives
// null without a message.
double *zub_GetSolutionsArray(zub_object *obj, int solTyp, int i, int *nbrEnt, int *kind, int *ite,
                              double *tim, int *deg, int *nbrNod, ZubInt_Status *status) {
  clearOutputs(nbrEnt, kind, tim, deg, nbrNod);
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return nullptr;
  }
  if (!status || solTyp == 0) return nullptr;
  if (!servedBySolutionsArray(solTyp)) {
    setStatusMessage(status, " zub_GetSolutionArray is undefined for Typ %d !\n", solTyp);
    return nullptr;
  }
  double *sol = nullptr;
  if (zub_getIthSolInfo(obj->*zubSolutionList(solTyp), i, nbrEnt, kind, ite, tim, deg, nbrNod, &sol,
                        status))
    return nullptr;
  return sol;
}

// Selected by entity type, not by solution code. Types 0 and 1 return null silently, others
// without a jacobian list with a message.
double *zub_GetJacobiansArray(zub_object *obj, int entTyp, int i, int *nbrEnt, int *kind, int *ite,
                              double *tim, int *deg, int *nbrNod, ZubInt_Status *status) {
  clearOutputs(nbrEnt, kind, tim, deg, nbrNod);
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return nullptr;
  }
  if (!status || entTyp == 0 || entTyp == 1) return nullptr;
  const ZubKind *k = jacobianKind(entTyp);
  if (!k) {
    setStatusMessage(status, " zub_GetJacobiansArray is undefined for Typ %d !\n", entTyp);
    return nullptr;
  }
  double *sol = nullptr;
  if (zub_getIthSolInfo(obj->*k->jac, i, nbrEnt, kind, ite, tim, deg, nbrNod, &sol, status)) return nullptr;
  return sol;
}

// Reports a size in place of the kind and the array, and serves only codes 100, 103 and 105.
int zub_GetSolutionsInfo(zub_object *obj, int solTyp, int i, int *nbrEnt, int *size, int *ite,
                         double *tim, int *deg, int *nbrNod, ZubInt_Status *status) {
  clearOutputs(nbrEnt, nullptr, tim, deg, nbrNod);
  if (size) *size = 0;
  if (ite) *ite = 0;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status || solTyp == 0) return 2;
  if (solTyp != 100 && solTyp != 103 && solTyp != 105) {
    setStatusMessage(status, " zub_GetSolutionInfo is undefined for Typ %d !\n", solTyp);
    return 2;
  }
  int kind = 0;
  double *sol = nullptr;
  if (zub_getIthSolInfo(obj->*zubSolutionList(solTyp), i, nbrEnt, &kind, ite, tim, deg, nbrNod, &sol,
                        status))
    return 2;
  // Asking for one node gives the values per node, whatever nbrNod the record has.
  if (size) *size = zub_GetSolSize(obj->dim, kind, 1);
  return 0;
}

// The object takes over the whole chain starting at rec; null just empties the list.
void zub_SetJacobian(zub_object *obj, int entTyp, zub_solution *rec, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return;
  }
  if (!status) return;
  const ZubKind *k = jacobianKind(entTyp);
  if (!k) {
    setStatusMessage(status, " zub_SetJacobian is undefined for Typ %d !\n", entTyp);
    return;
  }
  // Setting the current head again must not free it. A later record of the old list cannot be
  // passed as rec, because it is freed here with the rest.
  if (obj->*k->jac != rec) zub_freesol(obj->*k->jac);
  obj->*k->jac = rec;
}

// The object takes over values, which must be malloc'ed since the next replacement frees it.
void zub_SetValues(zub_object *obj, int entTyp, double *values, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return;
  }
  if (!status) return;
  const ZubKind *k = jacobianKind(entTyp);
  if (!k) {
    setStatusMessage(status, " zub_SetValues is undefined for Typ %d !\n", entTyp);
    return;
  }
  if (obj->*k->val != values) free(obj->*k->val);
  obj->*k->val = values;
}

double *zub_GetValuesArrray(zub_object *obj, int entTyp, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return nullptr;
  }
  if (!status) return nullptr;
  if (entTyp != 8) {
    setStatusMessage(status, " zub_GetValuesArrray is undefined for Typ %d !\n", entTyp);
    return nullptr;
  }
  return obj->tetVal;
}

zub_solution *zub_GetSolutionByTyp(zub_object *obj, int solTyp) {
  return byCode(obj, solTyp, "zub_GetSolutionByTyp");
}

// A refused code returns 0 just like an empty list; only the printed warning tells them apart.
int zub_GetNumberOfFields(zub_object *obj, int solTyp) {
  if (solTyp < 101 || solTyp > 129) {
    printf("Warning: zub_GetNumberOfFields: case not considered");
    return 0;
  }
  return listLength(obj->*zubSolutionList(solTyp));
}

// Adds up the sizes zub_FieldTyp2Siz gives for the records' kinds in the object's dimension.
int zub_GetTotalSizeOfFields(zub_object *obj, int solTyp) {
  if (solTyp < 101 || solTyp > 129) {
    printf("Warning: zub_GetTotalSizeOfFields: case not considered");
    return 0;
  }
  int total = 0;
  for (const zub_solution *s = obj->*zubSolutionList(solTyp); s; s = s->next)
    total += zub_FieldTyp2Siz(obj->dim, s->kind);
  return total;
}

// Resizes the arrays of the first n records, or of fewer when the list is shorter, and returns how
// many succeeded. comps needs n entries. Pointers obtained earlier may be stale afterwards, and
// doubles beyond the old size are uninitialised.
int zub_reallocSolutionByTyp(zub_object *obj, int solTyp, int n, int nbrEnt, int nbrNod, const int *comps) {
  if (solTyp < 101 || solTyp > 129) {
    printf("Warning: zub_reallocSolutionByTyp: case not considered");
    return 0;
  }
  int resized = 0;
  zub_solution *s = obj->*zubSolutionList(solTyp);
  for (int k = 0; k < n && s; k++, s = s->next) {
    // One row more than there are entities: nbrNod 4, comps[k] 3 and nbrEnt 10 give 4 * 3 * 11 =
    // 132 doubles. The casts keep the product out of int range limits.
    const size_t count = size_t(nbrNod) * size_t(comps[k]) * (size_t(nbrEnt) + 1);
    // A failed resize keeps the record as it was (array and count agree).
    double *grown = static_cast<double *>(realloc(s->sol, count * sizeof(double)));
    // For a count of 0 realloc may return null without having failed.
    if (!grown && count) continue;
    s->sol = grown;
    s->nbrEnt = nbrEnt;
    resized++;
  }
  return resized;
}

int zub_GetVerSolutionFieldMax(zub_object *obj) { return listLength(obj->verSol); }

// Rows are filled from 1 and row 0 is untouched, so names needs zub_GetVerSolutionFieldMax + 1
// rows.
void zub_SetVerSolutionFieldNames(zub_object *obj, char (*names)[2048]) {
  if (!names) return;
  int i = 1;
  for (const zub_solution *s = obj->verSol; s; s = s->next, i++) {
    copyName(names[i], s->name);
  }
}

// The longest list, not the sum: the i-th records of the different lists share one field number.
int zub_GetEltSolutionFieldMax(zub_object *obj) {
  int m = 0;
  for (int solTyp = 102; solTyp <= 129; solTyp++) {
    const int n = listLength(obj->*zubSolutionList(solTyp));
    if (n > m) m = n;
  }
  if (obj->polStr) {
    const int b = listLength(obj->bndPolSol), p = listLength(obj->polyhSol);
    if (b > m) m = b;
    if (p > m) m = p;
  }
  return m;
}

// Row i gets the first non-empty name found among the i-th records, trying degrees 1 to 4 of a
// kind before the next kind. The caller must blank the rows beforehand, as their first character
// decides whether they are still free. The polygon lists supply no names.
void zub_SetEltSolutionFieldNames(zub_object *obj, char (*names)[2048]) {
  if (!names) return;
  for (int kind = 0; kind < 7; kind++)
    for (int deg = 1; deg <= 4; deg++) {
      int i = 1;
      for (const zub_solution *s = obj->*zubSolutionList(elementSolTyp(kind, deg)); s; s = s->next, i++)
        if (names[i][0] == '\0') {
          copyName(names[i], s->name);
        }
    }
}

// Boundary elements are edges in dimension 2 and triangles and quadrilaterals in dimension 3;
// other dimensions give 0.
int zub_GetBdyEltSolutionFieldMax(zub_object *obj, int dim) {
  int first, last;  // kind indices in the solution order
  if (dim == 2)
    first = last = 0;
  else if (dim == 3)
    first = 1, last = 2;
  else
    return 0;
  int m = 0;
  for (int kind = first; kind <= last; kind++)
    for (int deg = 1; deg <= 4; deg++) {
      const int n = listLength(obj->*zubSolutionList(elementSolTyp(kind, deg)));
      if (n > m) m = n;
    }
  return m;
}

// Looks at the element lists only; 0 means that they hold no record of positive degree.
int zub_GetSolutionDegMax(zub_object *obj) {
  int m = 0;
  for (int solTyp = 102; solTyp <= 129; solTyp++)
    for (const zub_solution *s = obj->*zubSolutionList(solTyp); s; s = s->next)
      if (s->deg > m) m = s->deg;
  return m;
}

// The result is the number of entities of the listed types, not a level; a type whose count fails
// adds nothing.
int zub_SetTessLevelHO(zub_object *obj, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  // Degree-1 edges, triangles and tetrahedra are drawn without tessellation.
  static const int tessellated[] = {12, 19, 26, 13, 20, 27, 7, 14, 21, 28, 15, 22, 29,
                                    10, 18, 25, 32, 11, 16, 23, 30, 9, 17, 24, 31};
  int total = 0;
  for (int typ : tessellated) {
    int count = 0;
    if (zub_GetNumberOfEntities(obj, typ, &count, status) == 0 && count > 0) total += count;
  }
  return total;
}
