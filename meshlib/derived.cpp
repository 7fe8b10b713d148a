// Arrays derived from solutions (components, lengths, determinants, sub-arrays, gathers at
// element nodes) and the two solution reports.
#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Any dimension other than 2 reads three components.
double vectorNorm(int dim, const double *v) {
  if (dim == 2) return sqrt(v[0] * v[0] + v[1] * v[1]);
  return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Kind 3 is a symmetric tensor stored as its upper triangle, row by row: in 2-D the values (2, 1,
// 3) stand for the rows (2, 1) and (1, 3), with determinant 2 * 3 - 1 * 1 = 5.
double tensorDeterminant(int dim, int kind, const double *m) {
  if (kind == 3) {
    if (dim == 2) return m[0] * m[2] - m[1] * m[1];
    return m[0] * (m[3] * m[5] - m[4] * m[4]) + m[1] * (m[2] * m[4] - m[1] * m[5]) +
           m[2] * (m[1] * m[4] - m[2] * m[3]);
  }
  // Full matrix. Row or column storage makes no difference, since a transposed matrix has the same
  // determinant.
  if (dim == 2) return m[0] * m[3] - m[1] * m[2];
  return m[0] * (m[4] * m[8] - m[7] * m[5]) + m[3] * (m[7] * m[2] - m[1] * m[8]) +
         m[6] * (m[1] * m[5] - m[4] * m[2]);
}

// Zeroed memory gives defined values to row 0 and to skipped nodes. At least one value is
// requested, so that an empty array is not mistaken for a failed allocation.
double *newValues(size_t n) { return static_cast<double *>(calloc(n ? n : 1, sizeof(double))); }

// Copies the vertex values to each node of each element, so a vertex used by several elements is
// repeated. The result is indexed by element from 1, then node, then component, and the caller
// frees it. Null means a kind outside 1 to 4, a negative count or no memory.
double *gather(zub_object *obj, const double *verSol, int nbrVer, int kind, const int *eltNod,
               int nbrNodElt, int nbrElt, bool created) {
  if (kind < 1 || kind > 4 || nbrElt < 0 || nbrNodElt < 0) return nullptr;
  const int w = zub_FieldTyp2Siz(obj->dim, kind);
  double *out = newValues((size_t(nbrElt) + 1) * size_t(nbrNodElt) * size_t(w));
  if (!out) return nullptr;
  for (int k = 1; k <= nbrElt; k++) {
    // Created elements are stored from row 0, mesh elements from row 1. With 3 nodes per element,
    // element 1 starts at entry 0 or at entry 3; the output uses row k in both cases.
    const int *row = eltNod + size_t(created ? k - 1 : k) * size_t(nbrNodElt);
    for (int j = 0; j < nbrNodElt; j++) {
      const int v = row[j];
      // Numbers below 1 name no vertex either: reported like those above the count.
      if (v > nbrVer || v < 1) {
        if (created)
          printf("error when creating solution at elements from solution at vertices\n");
        else
          printf("error: impossible to get solution of index %d of entity %d: invalid vertex %d / %d \n", j, k, v,
                 nbrVer);
        // The values of this node stay 0 and the other nodes are still filled.
        continue;
      }
      // With w = 3 and 4 nodes per element, node 1 of element 2 starts at (2 * 4 + 1) * 3 = 27,
      // and vertex 5 is read from 15.
      for (int c = 0; c < w; c++) out[(size_t(k) * size_t(nbrNodElt) + size_t(j)) * size_t(w) + size_t(c)] =
          verSol[size_t(v) * size_t(w) + size_t(c)];
    }
  }
  return out;
}

}  // namespace

// One number per node: mode 1 up to the dimension picks that component, other modes give the
// length, apart from mode 3 in 2-D. The layout follows the input, with entities from 1, and the
// caller frees the result.
double *zub_GetSolutionsNormArray(zub_object *obj, int mode, const double *sol, int nbrEnt, int nbrNod) {
  const int d = obj->dim;
  const int w = d == 2 ? 2 : 3;
  double *out = newValues((size_t(nbrEnt) + 1) * size_t(nbrNod));
  if (!out) return nullptr;
  for (int k = 1; k <= nbrEnt; k++)
    for (int m = 0; m < nbrNod; m++) {
      const size_t a = size_t(k) * size_t(nbrNod) + size_t(m);
      const double *v = sol + a * size_t(w);
      // In 2-D, w is 2, so mode 3 falls through to the next test instead of reading the first
      // value of the following vector.
      if (mode >= 1 && mode <= w)
        out[a] = v[mode - 1];
      else if (mode == 3)
        out[a] = 0.0;  // the z component of a 2-D vector
      else
        out[a] = vectorNorm(d, v);
    }
  return out;
}

double *zub_GetSolutionsDetArray(zub_object *obj, const double *sol, int nbrEnt, int nbrNod, int kind) {
  const int d = obj->dim == 2 ? 2 : 3;
  // Values per node: 3 in 2-D or 6 in 3-D for a symmetric tensor, 4 or 9 for a full matrix. Every
  // kind other than 3 is taken as a full matrix.
  const int s = kind == 3 ? d * (d + 1) / 2 : d * d;
  double *out = newValues((size_t(nbrEnt) + 1) * size_t(nbrNod));
  if (!out) return nullptr;
  for (int k = 1; k <= nbrEnt; k++)
    for (int m = 0; m < nbrNod; m++) {
      const size_t a = size_t(k) * size_t(nbrNod) + size_t(m);
      out[a] = tensorDeterminant(obj->dim, kind, sol + size_t(s) * a);
    }
  return out;
}

// Picks the rows named in lst, which is read from 0, and stores them from row 1 on in list order;
// row 0 stays zero. The numbers in lst are not checked against the size of sol, so they must be
// valid; repeated numbers simply repeat the row.
double *zub_GetEntitySubArraySolution(const double *sol, int w, int n, const int *lst) {
  double *out = newValues((size_t(n) + 1) * size_t(w));
  if (!out) return nullptr;
  for (int r = 1; r <= n; r++)
    for (int c = 0; c < w; c++)
      out[size_t(r) * size_t(w) + size_t(c)] = sol[size_t(lst[r - 1]) * size_t(w) + size_t(c)];
  return out;
}

double *zub_GetSolAtElementsFromSolAtVertices(zub_object *obj, const double *verSol, int nbrVer, int kind,
                                              const int *eltNod, int nbrNodElt, int nbrElt) {
  // Here eltNod has an unused row 0, as in the arrays of a mesh object.
  return gather(obj, verSol, nbrVer, kind, eltNod, nbrNodElt, nbrElt, false);
}

double *zub_GetSolAtCreatedElementsFromSolAtVertices(zub_object *obj, const double *verSol, int nbrVer,
                                                     int kind, const int *eltNod, int nbrNodElt,
                                                     int nbrElt) {
  // Here the first element stands at the very start of eltNod.
  return gather(obj, verSol, nbrVer, kind, eltNod, nbrNodElt, nbrElt, true);
}

int zub_PrintSolutionInfo(zub_object *obj, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  // Time and iteration are printed only when positive, so 0 counts as not set.
  if (obj->time > 0) printf("  Time:      %12lg\n", obj->time);
  if (obj->iter > 0) printf("  Iteration: %12d\n", obj->iter);
  bool any = false;
  if (obj->verSol) {
    printf("  Isoparametric SolAtVertices\n");
    any = true;
  }
  // Kinds in the order of the solution codes, degrees 1 to 4 inside a kind.
  static const char *const labels[7] = {"SolAtEdgesP", "SolAtTrianglesP", "SolAtQuadrilateralsQ",
                                        "SolAtTetrahedraP", "SolAtPyramidsP", "SolAtPrismsP",
                                        "SolAtHexahedraQ"};
  for (int kind = 0; kind < 7; kind++)
    for (int deg = 1; deg <= 4; deg++) {
      // Seven codes per degree, starting at 102: triangles (kind 1) of degree 2 give 102 + 7 + 1 =
      // 110.
      const zub_solution *head = obj->*zubSolutionList(102 + 7 * (deg - 1) + kind);
      if (!head) continue;
      char label[32];
      snprintf(label, sizeof label, "%s%d", labels[kind], deg);
      // A list read from a plain and a high-order keyword holds fields of two degrees: one line
      // for each degree, in list order.
      for (const zub_solution *s = head; s; s = s->next) {
        // Looks for the first field of the list with the same degree; only if that is s itself is
        // a line printed. Degrees 1, 2, 1 give two lines, for 1 and 2. The search ends at s at the
        // latest.
        const zub_solution *seen = head;
        while (seen != s && seen->deg != s->deg) seen = seen->next;
        if (seen == s) printf("  Degree of %-22s%12d \n", label, s->deg);
      }
      any = true;
    }
  if (any) printf("\n");
  return 0;
}

// Prints the range of every vertex solution: the values of a scalar, the component or length
// chosen by mode for a vector, the determinant for a tensor. It returns 0 in every case, so the
// result does not tell whether anything was printed.
int zub_PrintExtremaSolution(zub_object *obj, int mode, ZubInt_Status *status) {
  if (!obj) return 0;
  int n = 0;
  for (const zub_solution *s = obj->verSol; s; s = s->next) n++;
  if (n == 0) return 0;
  double *lo = static_cast<double *>(malloc(sizeof(double) * size_t(n)));
  double *hi = static_cast<double *>(malloc(sizeof(double) * size_t(n)));
  if (!lo || !hi) {
    free(lo), free(hi);
    return 0;
  }
  int nbrVer = 0;
  zub_GetNumberOfEntities(obj, 1, &nbrVer, status);
  for (int i = 1; i <= n; i++) {
    // An empty range turned inside out, so the first number read replaces both bounds. A field
    // that is skipped below prints as [inf, -inf].
    lo[i - 1] = INFINITY;
    hi[i - 1] = -INFINITY;
    int nbrEnt, kind, ite, deg, nbrNod;
    double tim;
    double *sol = zub_GetSolutionsArray(obj, 100, i, &nbrEnt, &kind, &ite, &tim, &deg, &nbrNod, status);
    if (!sol) continue;
    if (nbrEnt != nbrVer) printf("error\n");
    double *values = nullptr;
    if (kind == 1)
      values = sol;
    else if (kind == 2)
      values = zub_GetSolutionsNormArray(obj, mode, sol, nbrEnt, nbrNod);
    else if (kind == 3 || kind == 4)
      values = zub_GetSolutionsDetArray(obj, sol, nbrEnt, nbrNod, kind);
    // Reached with null for a kind outside 1 to 4 or when the derived array could not be
    // allocated.
    if (!values) continue;
    for (int k = 1; k <= nbrEnt; k++) {
      // A NaN fails both comparisons and so leaves the range unchanged.
      if (values[k] < lo[i - 1]) lo[i - 1] = values[k];
      if (values[k] > hi[i - 1]) hi[i - 1] = values[k];
    }
    // For a scalar, values is the solution array itself, which is not this function's to free.
    if (values != sol) free(values);
  }
  static const char *const labels[5] = {"", "  Scalar", "  Vector", "  Metric", "  Matrix"};
  int i = 1;
  // The counter i must advance with the list, since it selects the range computed for that
  // position above.
  for (const zub_solution *s = obj->verSol; s; s = s->next, i++) {
    const int kind = s->kind;
    if (kind >= 1 && kind <= 4) printf("%s", labels[kind]);
    printf(" %2d: [%17g, %17g]", i, lo[i - 1], hi[i - 1]);
    if (s->name[0]) printf("  %s", s->name);
    printf("\n");
  }
  free(lo), free(hi);
  return 0;
}

// Angle in degrees between a and the opposite of b: equal unit vectors give 180, opposite ones 0,
// perpendicular ones 90. Nothing is normalised here, so both must have length 1; acos yields NaN
// outside -1 to 1.
double zubAngle(const double *a, const double *b) {
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return acos(-dot) * 180.0 / M_PI;
}
