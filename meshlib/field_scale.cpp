// Scaling and shifting of one vertex field: v -> factor * v, v - value, (v - value) * factor.
#include <cmath>
#include <cstdio>

#include "meshlib/meshlib.h"

namespace {

// The components of vertex field k, in [*first, *end) of the returned array (every node of a
// high-order field alike); null after the line or the status message of its failure.
double *fieldComponents(zub_object *obj, int k, long *first, long *end, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return nullptr;
  }
  ZubInt_Status local{};
  int count = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  double *sol = zub_GetSolutionsArray(obj, 100, k, &count, &kind, &ite, &tim, &deg, &nbrNod, &local);
  static const int byKind2[] = {0, 1, 2, 3, 4};
  static const int byKind3[] = {0, 1, 3, 6, 9};
  if (kind < 1 || kind > 4 || !sol) {
    printf("Warning: the following solution type is unknown   %d \n", kind);
    return nullptr;
  }
  int w = obj->dim == 2 ? byKind2[kind] : byKind3[kind];
  if (nbrNod > 1) w *= nbrNod;
  *first = w;
  *end = (long)(count + 1) * w;
  return sol;
}

// mode 0 scale, 1 subtract, 2 subtract then scale.
int transformField(zub_object *obj, int k, int mode, double value, double factor, ZubInt_Status *status) {
  long first = 0, end = 0;
  double *sol = fieldComponents(obj, k, &first, &end, status);
  if (!sol) return 2;
  if (mode == 0) printf("  Scale solution at vertices %d with value %f \n", k, factor);
  if (mode == 1) printf("  Subtract solution at vertices %d with value %f \n", k, value);
  if (mode == 2) printf("  Subtract and scale solution at vertices %d with values %f and %f\n", k, value, factor);
  for (long i = first; i < end; i++) {
    double v = sol[i];
    sol[i] = mode == 0 ? factor * v : mode == 1 ? v - value : (v - value) * factor;
  }
  return 0;
}

}  // namespace

int zub_ScaleSolutionVertices(zub_object *obj, int k, double factor, ZubInt_Status *status) {
  return transformField(obj, k, 0, 0.0, factor, status);
}

int zub_SubtractSolutionVertices(zub_object *obj, int k, double value, ZubInt_Status *status) {
  return transformField(obj, k, 1, value, 1.0, status);
}

int zub_SubtractScaleSolutionVertices(zub_object *obj, int k, double value, double factor, ZubInt_Status *status) {
  return transformField(obj, k, 2, value, factor, status);
}

int zub_GetSolutionVerticesRange(zub_object *obj, int k, double *lo, double *hi, ZubInt_Status *status) {
  *lo = INFINITY;
  *hi = -INFINITY;
  long first = 0, end = 0;
  const double *sol = fieldComponents(obj, k, &first, &end, status);
  if (!sol) return 2;
  for (long i = first; i < end; i++)
    if (std::isfinite(sol[i])) *lo = std::fmin(*lo, sol[i]), *hi = std::fmax(*hi, sol[i]);
  return 0;
}
