// Scaling and shifting of one vertex field: v -> factor * v, v - value, (v - value) * factor.
#include <cstdio>

#include "meshlib/meshlib.h"

namespace {

// mode 0 scale, 1 subtract, 2 subtract then scale.
int transformField(zub_object *obj, int k, int mode, double value, double factor, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  ZubInt_Status local{};
  int count = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  double *sol = zub_GetSolutionsArray(obj, 100, k, &count, &kind, &ite, &tim, &deg, &nbrNod, &local);
  static const int byKind2[] = {0, 1, 2, 3, 4};
  static const int byKind3[] = {0, 1, 3, 6, 9};
  if (kind < 1 || kind > 4 || !sol) {
    printf("Warning: the following solution type is unknown   %d \n", kind);
    return 2;
  }
  int w = obj->dim == 2 ? byKind2[kind] : byKind3[kind];
  if (nbrNod > 1) w *= nbrNod;  // every node of a high-order field is transformed alike
  if (mode == 0) printf("  Scale solution at vertices %d with value %f \n", k, factor);
  if (mode == 1) printf("  Subtract solution at vertices %d with value %f \n", k, value);
  if (mode == 2) printf("  Subtract and scale solution at vertices %d with values %f and %f\n", k, value, factor);
  for (long i = w; i < (long)(count + 1) * w; i++) {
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
