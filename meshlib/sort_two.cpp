// Ascending order of a pair of vertex numbers, the key form of an undirected edge.
#include "meshlib/meshlib.h"

void sortTwo(int *a, int *b) {
  if (*a > *b) {
    int t = *a;
    *a = *b;
    *b = t;
  }
}
