// Widening of a value range to the values a Bezier field takes between its nodes: split the
// control values, and for every sub-element whose control values leave the range add its
// corner values (values the field takes) and refine it again, down to a depth. Sub-elements
// inside the range stop there (convex hull).
#include <cstdlib>
#include <vector>

#include "meshlib/meshlib.h"

namespace {

enum Shape { EDGE, TRIANGLE, QUAD };

void refine(Shape shape, int nbrSub, const float *c, int d, float a, float b, float w, float *range, int depth) {
  float *sub = nullptr;
  int n = 0, count = 0;
  std::vector<int> corners;
  switch (shape) {
    case EDGE:
      zub_SubdivideEdge(c, &sub, d, a, b);
      n = d + 1, count = 2, corners = {0, d};
      break;
    case TRIANGLE:
      zub_SubdivideTriangle(nbrSub, c, &sub, d, a, b, w);
      n = (d + 1) * (d + 2) / 2, count = nbrSub, corners = {posTri(d, d, 0, 0), posTri(d, 0, d, 0), posTri(d, 0, 0, d)};
      break;
    case QUAD:
      zub_SubdivideQuad(c, &sub, d, a, b);
      n = (d + 1) * (d + 1), count = 4, corners = {posQua(d, 0, 0), posQua(d, d, 0), posQua(d, 0, d), posQua(d, d, d)};
      break;
  }
  if (!sub) return;  // nothing to split: the range stays as it is
  std::vector<float> copy(n);
  for (int q = 0; q < count; q++) {
    float lo = sub[q * n], hi = sub[q * n];
    for (int k = 0; k < n; k++) {
      copy[k] = sub[q * n + k];
      if (copy[k] < lo) lo = copy[k];
      if (copy[k] > hi) hi = copy[k];
    }
    const float above = hi - range[1], below = lo - range[0];
    if (!((double)above > 1e-16 || (double)below < -1e-16)) continue;
    for (int k : corners) {
      if (copy[k] < range[0]) range[0] = copy[k];
      if (copy[k] > range[1]) range[1] = copy[k];
    }
    if (depth > 0) {
      float local[2] = {range[0], range[1]};
      refine(shape, nbrSub, copy.data(), d, a, b, w, local, depth - 1);
      if (local[0] < range[0]) range[0] = local[0];
      if (local[1] > range[1]) range[1] = local[1];
    }
  }
  free(sub);
}

}  // namespace

void zub_RefineSolutionBoundsOnEdge(const float *c, int d, float s, float t, float *range, int depth) {
  refine(EDGE, 2, c, d, s, t, 0, range, depth);
}

void zub_RefineSolutionBoundsOnTriangle(int nbrSub, const float *c, int d, float u, float v, float w, float *range,
                                        int depth) {
  refine(TRIANGLE, nbrSub, c, d, u, v, w, range, depth);
}

void zub_RefineSolutionBoundsOnQuad(const float *c, int d, float u, float v, float *range, int depth) {
  refine(QUAD, 4, c, d, u, v, 0, range, depth);
}
