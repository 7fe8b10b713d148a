// Jacobian fields of a whole mesh: per element type a scalar field of all nodal values of the
// normalized jacobian (capped at degree 10), or one minimum per element. Element loops run
// serially below 1,000,000 elements, else over a pool created for the one launch, its blocks
// handed out dynamically.
//
// The parallel loop writes each element's values straight into the field at the element's
// own place (the chunks are disjoint), instead of per-thread copies of the whole field that a
// join would concatenate: same values, no (count + 1) x N buffer per thread.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "meshlib/meshlib.h"
#include "support/support.h"

namespace {

typedef void (*ElementJacobian)(const double *, const int *, double *);

struct JacobianType {
  int typ, solTyp, npe, jacDeg;
  ElementJacobian fn;  // null: straight simplex, value 1
};

const JacobianType kTypes[] = {
    {5, 103, 3, 0, nullptr},
    {7, 104, 4, 1, zub_ComputeQ1QuadNormalizedJacobian},
    {8, 105, 4, 0, nullptr},
    {9, 106, 5, 2, zub_ComputeP1PyrNormalizedJacobian},
    {10, 107, 6, 2, zub_ComputeP1PrismNormalizedJacobian},
    {11, 108, 8, 2, zub_ComputeQ1HexaNormalizedJacobian},
    {13, 110, 6, 2, zub_ComputeP2TriNormalizedJacobian},
    {14, 111, 9, 3, zub_ComputeQ2QuadNormalizedJacobian},
    {15, 112, 10, 3, zub_ComputeP2TetraNormalizedJacobian},
    {16, 115, 27, 5, zub_ComputeQ2HexaNormalizedJacobian},
    {17, 113, 14, 5, zub_ComputeP2PyrNormalizedJacobian},
    {18, 114, 18, 5, zub_ComputeP2PrismNormalizedJacobian},
    {20, 117, 10, 4, zub_ComputeP3TriNormalizedJacobian},
    {21, 118, 16, 5, zub_ComputeQ3QuadNormalizedJacobian},
    {22, 119, 20, 6, zub_ComputeP3TetraNormalizedJacobian},
    {23, 122, 64, 8, zub_ComputeQ3HexaNormalizedJacobian},
    {24, 120, 30, 8, zub_ComputeP3PyrNormalizedJacobian},
    {25, 121, 40, 8, zub_ComputeP3PrismNormalizedJacobian},
    {27, 124, 15, 6, zub_ComputeP4TriNormalizedJacobian},
    {28, 125, 25, 7, zub_ComputeQ4QuadNormalizedJacobian},
    {29, 126, 35, 9, zub_ComputeP4TetraNormalizedJacobian},
    {30, 129, 125, 11, zub_ComputeQ4HexaNormalizedJacobian},
    {31, 127, 55, 11, zub_ComputeP4PyrNormalizedJacobian},
    {32, 128, 75, 11, zub_ComputeP4PrismNormalizedJacobian},
};

const JacobianType *findType(int typ) {
  for (const JacobianType &t : kTypes)
    if (t.typ == typ) return &t;
  return nullptr;
}

// Element count, node-index array and jacobian list of a type in the object.
struct TypeFields {
  int *count;
  int *idx;
  zub_solution *jac;
};
TypeFields fields(zub_object *o, int typ) {
#define ZUB_F(code, n, t) \
  case code: return {&o->n, o->t##Idx, o->t##Jac};
  switch (typ) {
    ZUB_F(5, nbrTri, tri) ZUB_F(7, nbrQua, qua) ZUB_F(8, nbrTet, tet) ZUB_F(9, nbrPyr, pyr)
    ZUB_F(10, nbrPri, pri) ZUB_F(11, nbrHex, hex) ZUB_F(13, nbrP2Tri, p2Tri) ZUB_F(14, nbrQ2Qua, q2Qua)
    ZUB_F(15, nbrP2Tet, p2Tet) ZUB_F(16, nbrQ2Hex, q2Hex) ZUB_F(17, nbrP2Pyr, p2Pyr) ZUB_F(18, nbrP2Pri, p2Pri)
    ZUB_F(20, nbrP3Tri, p3Tri) ZUB_F(21, nbrQ3Qua, q3Qua) ZUB_F(22, nbrP3Tet, p3Tet) ZUB_F(23, nbrQ3Hex, q3Hex)
    ZUB_F(24, nbrP3Pyr, p3Pyr) ZUB_F(25, nbrP3Pri, p3Pri) ZUB_F(27, nbrP4Tri, p4Tri) ZUB_F(28, nbrQ4Qua, q4Qua)
    ZUB_F(29, nbrP4Tet, p4Tet) ZUB_F(30, nbrQ4Hex, q4Hex) ZUB_F(31, nbrP4Pyr, p4Pyr) ZUB_F(32, nbrP4Pri, p4Pri)
    default: return {nullptr, nullptr, nullptr};
  }
#undef ZUB_F
}

// Samples of one element into out (N values), then its value: all samples or their minimum.
// A sample that is not a number never replaces the running minimum.
void oneElement(const JacobianType *t, const double *crd, const int *idx, int e, double *samples) {
  if (t->fn)
    t->fn(crd, idx + (size_t)e * t->npe, samples);
  else
    samples[0] = 1.0;
}
double minimumOf(const JacobianType *t, const double *samples, int N) {
  double v = samples[0];
  if (t->fn)
    for (int i = 1; i < N; i++)
      if (v > samples[i]) v = samples[i];
  return v;
}

void serialRange(const JacobianType *t, const double *crd, const int *idx, int first, int last, int N,
                 double *values, int minimum, std::vector<double> &scratch) {
  const int nv = t->fn ? N : 1;
  for (int e = first; e <= last; e++) {
    if (!minimum) {
      oneElement(t, crd, idx, e, values + (size_t)e * (t->fn ? N : 1));
    } else {
      scratch.resize((size_t)nv);
      oneElement(t, crd, idx, e, scratch.data());
      values[e] = minimumOf(t, scratch.data(), nv);
    }
  }
}

struct JacobianParArgs {
  zub_object *object;
  const double *crd;
  const int *idx;
  const JacobianType *type;
  int N;
  int minimum;
  double *values;
  int *counters;  // elements done per thread: the caller checks that every element was done
};

void loopBody(int first, int last, int thread, void *arg) {
  JacobianParArgs *a = (JacobianParArgs *)arg;
  std::vector<double> scratch;
  serialRange(a->type, a->crd, a->idx, first, last, a->N, a->values, a->minimum, scratch);
  a->counters[thread] += last - first + 1;
}

int runLoop(zub_object *obj, const double *crd, int typ, int count, int *idx, int N, double *values, int minimum,
            int threads) {
  const JacobianType *t = findType(typ);
  if (!t || count < 1 || !values) return 0;
  std::vector<double> scratch;
  if (threads <= 1 || !t->fn) {
    serialRange(t, crd, idx, 1, count, N, values, minimum, scratch);
    return 0;
  }
  int status = -1;
  ParallelContext pool = InitParallel(threads);
  if (pool) {
    int typeCount = 0;
    GetTaslibInformation(pool, &threads, &typeCount);
    std::vector<int> counters((size_t)threads + 1, 0);
    JacobianParArgs args = {obj, crd, idx, t, N, minimum, values, counters.data()};
    // Dynamic blocks (no dependencies between them): a worker slowed down by other load on the
    // machine takes fewer blocks instead of holding up the launch. The second type only selects
    // the dynamic schedule.
    const int range = NewType(pool, count), other = NewType(pool, threads);
    if (range > 0 && other > 0 && LaunchParallel(pool, range, other, loopBody, &args) > 0) {
      long done = 0;
      for (int i = 0; i < threads; i++) done += counters[i];
      if (done == count) status = 0;
    }
    StopParallel(pool);
  }
  if (status != 0) {
    printf("Error while launching the parallel loop to count jacobian. \n");
    // The values are still owed to the caller: compute them on this thread.
    serialRange(t, crd, idx, 1, count, N, values, minimum, scratch);
  }
  return status;
}

int walk(zub_object *obj, int *maxDeg, bool threeD, bool minMax) {
  if (!obj) return -1;
  if (maxDeg) *maxDeg = 0;
  static const int k2D[4][2] = {{5, 7}, {13, 14}, {20, 21}, {27, 28}};
  static const int k3D[4][4] = {{8, 10, 9, 11}, {15, 18, 17, 16}, {22, 25, 24, 23}, {29, 32, 31, 30}};
  int created = 0;
  for (int row = 0; row < 4; row++)
    for (int col = 0; col < (threeD ? 4 : 2); col++) {
      const int typ = threeD ? k3D[row][col] : k2D[row][col];
      TypeFields f = fields(obj, typ);
      if (!f.count || *f.count <= 0) continue;
      const int d = zub_GetJacobianDegree(typ);
      const int s = d >= 10 ? 10 : d;
      if (maxDeg && *maxDeg < s) *maxDeg = s;
      if (s < d)
        printf("  Warning: Jacobian of %s(degree %d) is projected onto a solution of degree %d\n",
               zub_GetTypeString(typ), d, 10);
      const int N = zub_SolTyp2NbrNod(findType(typ)->solTyp, s);
      if (f.jac) continue;
      zub_solution *sol = zub_allocsol();
      if (!sol) continue;
      const int count = *f.count, nodes = minMax ? 1 : N;
      sol->own = 1;
      sol->dim = threeD ? 3 : 2;
      sol->nbrEnt = count;
      sol->kind = 1;
      sol->deg = minMax ? 0 : s;
      sol->nbrNod = nodes;
      sol->sol = (double *)calloc(((size_t)count + 1) * (size_t)nodes, sizeof(double));
      if (!sol->sol) {
        zub_freesol(sol);
        continue;
      }
      if (minMax)
        zub_ComputeJacobianMinByTyp(obj, obj->verCrd, typ, count, f.idx, N, sol->sol);
      else
        zub_ComputeJacobianByTyp(obj, obj->verCrd, typ, count, f.idx, N, sol->sol);
      ZubInt_Status status;
      zub_SetJacobian(obj, typ, sol, &status);
      created++;
    }
  return created;
}

int threadsFor(int count) { return count >= 1000000 ? GetNumberOfCores() : 1; }

}  // namespace

int zub_GetJacobianDegree(int typ) {
  const JacobianType *t = findType(typ);
  if (!t) {
    printf("%s : no jacobian for this type of entity !\n", zub_GetTypeString(typ));
    return -1;
  }
  return t->jacDeg;
}

void zub_ComputeJacobianByTyp(zub_object *obj, double *crd, int typ, int count, int *idx, int N, double *values) {
  runLoop(obj, crd, typ, count, idx, N, values, 0, threadsFor(count));
}

void zub_ComputeJacobianMinByTyp(zub_object *obj, double *crd, int typ, int count, int *idx, int N, double *values) {
  runLoop(obj, crd, typ, count, idx, N, values, 1, threadsFor(count));
}

int zub_ComputeJacobianByTypThreads(zub_object *obj, double *crd, int typ, int count, int *idx, int N,
                                    double *values, int minimum, int threads) {
  return runLoop(obj, crd, typ, count, idx, N, values, minimum, threads);
}

int zub_ComputeJacobian2D(zub_object *obj, int *maxDeg) { return walk(obj, maxDeg, false, false); }
int zub_ComputeJacobian3D(zub_object *obj, int *maxDeg) { return walk(obj, maxDeg, true, false); }
int zub_ComputeJacobian2DMinMax(zub_object *obj, int *maxDeg) { return walk(obj, maxDeg, false, true); }
int zub_ComputeJacobian3DMinMax(zub_object *obj, int *maxDeg) { return walk(obj, maxDeg, true, true); }
