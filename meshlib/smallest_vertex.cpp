// Comparisons on global vertex numbers that decide how pyramids, prisms and hexahedra are split
// into tetrahedra. Their tie rules are part of the split: neighbouring elements only agree on
// the diagonal of a shared face if both apply exactly the same rules.
#include "meshlib/meshlib.h"

int indexOfSmallest(int n, const int *values) {
  int best = 0;
  for (int i = 1; i < n; i++)
    if (values[i] < values[best]) best = i;  // strictly smaller: the first position wins ties
  return best;
}

double minOfTwo(double a, double b) { return a < b ? a : b; }
