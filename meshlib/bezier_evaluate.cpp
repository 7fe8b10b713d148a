// Value of a scalar Bezier field inside one element at reference coordinates. The control
// values arrive in node order and are placed on the Bezier lattice through the inverse of the
// node lattice (built once per kind and degree), then reduced by de Casteljau.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "meshlib/meshlib.h"

namespace {

// Only the default branch covers hexahedra, so an edge kind passed here would be placed as one;
// zubLatticeToNode fills the edge table itself and returns before reaching this.
int position(int kind, int d, const int *m) {
  switch (kind) {
    case ZUB_LAT_TRI: return posTri(d, m[0], m[1], m[2]);
    case ZUB_LAT_QUA: return posQua(d, m[0], m[1]);
    case ZUB_LAT_TET: return posTet(d, m[0], m[1], m[2], m[3]);
    case ZUB_LAT_PYR: return posPyr(d, m[0], m[1], m[2]);
    case ZUB_LAT_PRI: return posPri(d, m[0], m[1], m[2], m[3]);
    default: return posHex(d, m[0], m[1], m[2]);
  }
}

// Each table is filled on the first request for its kind and degree, and call_once makes
// concurrent first callers wait for it. It is not resized afterwards, so the pointers handed out
// stay valid.
std::once_flag gOnce[ZUB_LAT_KINDS][ZUB_MAX_LATTICE_DEGREE + 1];
std::vector<int> gTables[ZUB_LAT_KINDS][ZUB_MAX_LATTICE_DEGREE + 1];

}  // namespace

// Entry p: the node whose lattice multi-index has position p. Edges: the two ends are nodes 0
// and 1, the inner positions follow from node 2.
const int *zubLatticeToNode(int kind, int d) {
  // Out-of-range input gives null, which load does not test for: callers run degreeCheck first.
  if (kind < 0 || kind >= ZUB_LAT_KINDS || d < 0 || d > ZUB_MAX_LATTICE_DEGREE) return nullptr;
  std::call_once(gOnce[kind][d], [kind, d] {
    std::vector<int> &t = gTables[kind][d];
    if (kind == ZUB_LAT_EDG) {
      t.resize(d + 1);
      // For d = 3, positions 0, 1, 2, 3 hold nodes 0, 2, 3, 1. For d = 0 the first test wins and
      // the single position holds node 0.
      for (int p = 0; p <= d; p++) t[p] = p == 0 ? 0 : p == d ? 1 : p + 1;
      return;
    }
    const int n = zub_LatticeSize(kind, d), w = zub_LatticeWidth(kind);
    const int *rows = zub_LatticeRows(kind, d);
    t.assign(n, 0);
    // Row k is the multi-index of node k, so writing k at that row's position inverts the
    // numbering.
    for (int k = 0; k < n; k++) t[position(kind, d, rows + k * w)] = k;
  });
  return gTables[kind][d].data();
}

namespace {

void degreeCheck(const char *name, int d) {
  if (d > ZUB_MAX_LATTICE_DEGREE || d < 0) {
    printf(" ERROR : in %s case %d not considered \n", name, d);
    exit(1);
  }
}
// Control values in lattice-position order, as doubles.
std::vector<double> load(const float *values, int kind, int d) {
  const int *t = zubLatticeToNode(kind, d);
  const int n = kind == ZUB_LAT_EDG ? d + 1 : zub_LatticeSize(kind, d);
  std::vector<double> c(n);
  for (int p = 0; p < n; p++) c[p] = (double)values[t[p]];
  return c;
}
// In-place de Casteljau on n + 1 values lying stride apart; the result ends in b[0] and the other
// entries are overwritten. Ascending i matters: b[i + 1] must still hold the previous round's
// value. With values 0, 4, 0 and s = 0.5, the rounds give 2, 2 and then 2. For n = 0, b[0] is left
// as it is.
void reduce(double *b, int n, int stride, double s) {
  for (int r = 0; r < n; r++)
    for (int i = 0; i < n - r; i++) b[i * stride] = (1 - s) * b[i * stride] + s * b[(i + 1) * stride];
}

}  // namespace

double zub_EvaluateValueOnEdge(const float *values, int d, double t) {
  degreeCheck("zub_EvaluateValueOnEdge", d);
  std::vector<double> b = load(values, ZUB_LAT_EDG, d);
  reduce(b.data(), d, 1, t);
  return b[0];
}

double zub_EvaluateValueOnQuadrilateral(const float *values, int d, double u, double v) {
  degreeCheck("zub_EvaluateValueOnQuadrilateral", d);
  // The temporary vector lives until the end of the full expression, so its data outlasts the
  // call.
  return zub_EvaluateJacOnQuadrilateral(load(values, ZUB_LAT_QUA, d).data(), d, u, v);
}

double zub_EvaluateValueOnHexahedra(const float *values, int d, double u, double v, double w) {
  degreeCheck("zub_EvaluateValueOnHexahedra", d);
  return zub_EvaluateJacOnHexahedron(load(values, ZUB_LAT_HEX, d).data(), d, u, v, w);
}

double zub_EvaluateValueOnTriangle(const float *values, int d, double u, double v, double w) {
  printf("Init de zub_EvaluateValueOnTriangle \n");
  printf("coord bary : u = %f, v = %f, w = %f \n", u, v, w);
  if (d != 1) {
    printf(" ERROR : in zub_EvaluateValueOnTriangle case %d not considered \n", d);
    exit(1);
  }
  // Positions (1,0,0), (0,1,0), (0,0,1) hold nodes 0, 1, 2.
  const double c0 = values[0], c1 = values[1], c2 = values[2];
  printf("Init de zub_EvaluateValueOnTriangle OK \n");
  return u * c0 + v * c1 + w * c2;
}

double zub_EvaluateValueOnTetrahedra(const float *values, int d, double u, double v, double w, double t) {
  const double sum = u + v + w + t;
  if (fabs(sum - 1) > 1e-4) {
    printf("ERROR zub_EvaluateValueOnTetrahedra : u = %f, v = %f, w = %f, t = %f \n", u, v, w, t);
    printf("ERROR u + v + w + t = %f \n", sum);
    printf("ERROR u + v + w + t should be equal to 1 \n");
    exit(1);
  }
  degreeCheck("zub_EvaluateValueOnTetrahedra", d);
  return zub_EvaluateJacOnTetrahedron(load(values, ZUB_LAT_TET, d).data(), d, u, v, w, t);
}

double zub_EvaluateValueOnPrism(const float *values, int d, double u1, double u2, double u3, double t) {
  // t runs along the prism and is not part of the barycentric sum.
  const double sum = u1 + u2 + u3;
  if (fabs(sum - 1) > 1e-4) {
    printf("ERROR zub_EvaluateValueOnPrism : u1 = %f, u2 = %f, u3 = %f \n", u1, u2, u3);
    printf("ERROR u1 + u2 + u3 = %f \n", sum);
    printf("ERROR u1 + u2 + u3 should be equal to 1 \n");
    exit(1);
  }
  degreeCheck("zub_EvaluateValueOnPrism", d);
  return zub_EvaluateJacOnPrism(load(values, ZUB_LAT_PRI, d).data(), d, u1, u2, u3, t);
}

double zub_EvaluateValueOnPyramid(const float *values, int d, double u, double v, double w) {
  degreeCheck("zub_EvaluateValueOnPyramid", d);
  std::vector<double> c = load(values, ZUB_LAT_PYR, d);
  // At the apex the division below would be by zero; only the top layer, a single control value,
  // counts there.
  if (fabs(1 - w) < 1e-10) return c[posPyr(d, 0, 0, d)];
  // Scales the section at height w to the unit square.
  const double x = u / (1 - w), y = v / (1 - w);
  std::vector<double> L(d + 1), net((size_t)(d + 1) * (d + 1));
  // Layer k is a square net of degree d - k: for d = 2 the layers hold 9, 4 and 1 values. The
  // buffer fits the largest and is repacked with row length n + 1 each time.
  for (int k = 0; k <= d; k++) {
    const int n = d - k;
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n; j++) net[i * (n + 1) + j] = c[posPyr(d, i, j, k)];
    // Collapses i for each column, leaving one row of n + 1 values for the reduction in j.
    for (int j = 0; j <= n; j++) reduce(net.data() + j, n, n + 1, x);
    reduce(net.data(), n, 1, y);
    L[k] = net[0];
  }
  // The layer values are themselves control values in w: for d = 1 with a base of 0 and an apex of
  // 1, the result is w.
  reduce(L.data(), d, 1, w);
  return L[0];
}
