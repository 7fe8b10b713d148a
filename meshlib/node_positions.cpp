// Node positions of high-order fields: a solution file may give a field's values at positions
// of its own (the ...NodesPositions keywords). They are turned into the values that the same
// polynomial takes at the program's uniform nodes: V[r][c] = phi_c(x_r) for the uniform
// Lagrange basis phi, inverted once with LAPACK and applied to every element of every field.
#include "meshlib/meshio_tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
void dgetrf_(int *m, int *n, double *a, int *lda, int *ipiv, int *info);
void dgetri_(int *n, double *a, int *lda, int *ipiv, double *work, int *lwork, int *info);
}

namespace {

// Lattice kind of a node-positions keyword (163..190: four degrees per kind, kinds in the
// order of the lattice tables); -1 otherwise.
int kindOfPositionsKwd(int kwd) { return (kwd >= 163 && kwd <= 190) ? (kwd - 163) / 4 : -1; }

// Simplex factor prod_{j<n} (p*l - j) / n!.
double simplexFactor(int p, int n, double l) {
  double v = 1.0;
  for (int j = 0; j < n; j++) v *= (p * l - j);
  return v / factorial(n);
}

// One-dimensional uniform Lagrange factor of node b among 0..p at s.
double lineFactor(int p, int b, double s) {
  double v = 1.0;
  for (int j = 0; j <= p; j++)
    if (j != b) v *= (p * s - j) / (b - j);
  return v;
}

// Rational pyramid monomial of lattice row (a, b, d). At the apex (1 - z = 0) only the
// monomials that stay bounded on every path into the apex are defined: the constant one (a
// row of zeros) is 1 and every other one tends to 0 along the edge from vertex 0 (x = y = 0),
// where (1 - z)^d vanishes for d > 0 and (x/(1-z))^a is 0 for a > 0.
double pyramidMonomial(const int *row, const double *x) {
  double t = 1.0 - x[2];
  if (std::fabs(t) < 1e-12) return (row[0] == 0 && row[1] == 0 && row[2] == 0) ? 1.0 : 0.0;
  return std::pow(x[0] / t, row[0]) * std::pow(x[1] / t, row[1]) * std::pow(t, row[2]);
}

// In-place inverse of an n x n column-major matrix; false when singular or not finite.
bool invert(std::vector<double> &a, int n) {
  for (double v : a)
    if (!std::isfinite(v)) return false;
  std::vector<int> ipiv(n, 0);
  std::vector<double> work(n);
  int info = 0, lda = n, lwork = n;
  dgetrf_(&n, &n, a.data(), &lda, ipiv.data(), &info);
  dgetri_(&n, a.data(), &lda, ipiv.data(), work.data(), &lwork, &info);
  if (info != 0) return false;
  for (double v : a)
    if (!std::isfinite(v)) return false;
  return true;
}

void positionsError() {
  printf("#ERROR WHEN READING HO NODES POSITIONS, PLEASE CHECK YOUR DATA\n");
}

}  // namespace

int factorial(int n) {
  if (n < 0) {
    fprintf(stderr, "No negative factorial !\n");
    return 0;
  }
  return n == 0 ? 1 : n * factorial(n - 1);
}

int coordinatesPerNode(int kwd) {
  static const int perKind[7] = {2, 3, 2, 4, 3, 4, 3};
  int kind = kindOfPositionsKwd(kwd);
  return kind < 0 ? 0 : perKind[kind];
}

double *uniformNodesPositions(int kwd, int p) {
  int kind = kindOfPositionsKwd(kwd);
  if (kind < 0 || p < 1 || p > 4) return nullptr;
  const int *rows = zub_LatticeRows(kind, p);
  int n = zub_LatticeSize(kind, p), w = zub_LatticeWidth(kind);
  int k = coordinatesPerNode(kwd);
  if (!rows) return nullptr;
  double *x = (double *)malloc(sizeof(double) * n * k);
  if (!x) return nullptr;
  for (int r = 0; r < n; r++) {
    if (kind == ZUB_LAT_EDG) {
      x[r * k] = (double)(p - rows[r]) / p;
      x[r * k + 1] = (double)rows[r] / p;
    } else {
      for (int i = 0; i < w; i++) x[r * k + i] = (double)rows[r * w + i] / p;
    }
  }
  return x;
}

double zub_UniformShapeFunctionEvaluation(int kwd, int p, int c, double *x) {
  int kind = kindOfPositionsKwd(kwd);
  if (kind < 0) return 0;
  if (kind == ZUB_LAT_PYR) {
    printf(" ##ERROR, no proper definition of Pyramids HO shape functions\n");
    return 1;
  }
  const int *rows = zub_LatticeRows(kind, p);
  int w = zub_LatticeWidth(kind);
  if (!rows || c < 0 || c >= zub_LatticeSize(kind, p)) return 0;
  const int *L = &rows[c * w];
  if (kind == ZUB_LAT_TRI || kind == ZUB_LAT_TET) {
    int k = kind == ZUB_LAT_TRI ? 3 : 4;
    for (int i = 0; i < k; i++)
      if (x[i] < -1e-14 || x[i] > 1) {
        printf("WARNING barycentric coordinate %f should be between 0 and 1 \n", x[i]);
        break;
      }
  }
  switch (kind) {
    case ZUB_LAT_EDG:
      return simplexFactor(p, p - L[0], x[0]) * simplexFactor(p, L[0], x[1]);
    case ZUB_LAT_TRI:
      return simplexFactor(p, L[0], x[0]) * simplexFactor(p, L[1], x[1]) *
             simplexFactor(p, L[2], x[2]);
    case ZUB_LAT_TET:
      return simplexFactor(p, L[0], x[0]) * simplexFactor(p, L[1], x[1]) *
             simplexFactor(p, L[2], x[2]) * simplexFactor(p, L[3], x[3]);
    case ZUB_LAT_QUA:
      return lineFactor(p, L[0], x[0]) * lineFactor(p, L[1], x[1]);
    case ZUB_LAT_HEX:
      return lineFactor(p, L[0], x[0]) * lineFactor(p, L[1], x[1]) * lineFactor(p, L[2], x[2]);
    case ZUB_LAT_PRI:
      return simplexFactor(p, L[0], x[0]) * simplexFactor(p, L[1], x[1]) *
             simplexFactor(p, L[2], x[2]) * lineFactor(p, L[3], x[3]);
  }
  return 0;
}

void zub_ConvertHOSolutionInZubelBasis(KmfHandle file, int kwd, zub_solution *fields) {
  if (!fields) return;
  int p = fields->deg, N = fields->nbrNod;
  if (p < 1 || p > 10) return;
  int k = coordinatesPerNode(kwd);
  if (k != 2 && k != 3 && k != 4) {
    printf("Wrong keyword for HO solution Nodes positions conversion\n");
    return;
  }
  int kind = kindOfPositionsKwd(kwd);
  // The field header must agree with the kind: N nodes of degree p.
  if (N != zub_LatticeSize(kind, p)) {
    positionsError();
    printf("#Degree %d and %d nodes do not match the element kind\n", p, N);
    printf("#Classic Nodes Positions are used\n");
    return;
  }
  if (kind == ZUB_LAT_PYR && p > 4) {
    printf("HO solution Nodes positions conversion is not available for pyramids of degree %d. "
           "Display of the nodes in zubel uniform nodes distribution \n",
           p);
    return;
  }
  std::vector<double> x((size_t)N * k, -1000.0);
  if (k == 2)
    KmfGetBlock(file, kwd, 1, N, 0, nullptr, nullptr, 9, &x[0], &x[(N - 1) * k], 9, &x[1],
                &x[(N - 1) * k + 1]);
  else
    KmfGetBlock(file, kwd, 1, N, 0, nullptr, nullptr, KmfDoubleVec, k, &x[0], &x[(N - 1) * k]);
  for (double v : x) {
    if (v < -999) {
      positionsError();
      printf("#Classic Nodes Positions are used\n");
      return;
    }
    if (v < -1e-6 || v > 1.000001) {
      positionsError();
      printf("#Value %f should be between 0 and 1\n", v);
      printf("#Classic Nodes Positions are used\n");
      return;
    }
  }
  int summed = (kind == ZUB_LAT_EDG || kind == ZUB_LAT_TRI || kind == ZUB_LAT_TET) ? k
               : kind == ZUB_LAT_PRI                                               ? 3
                                                                                   : 0;
  for (int r = 0; summed && r < N; r++) {
    double sum = 0;
    for (int i = 0; i < summed; i++) sum += x[r * k + i];
    if (std::fabs(1 - sum) > 1e-6) {
      positionsError();
      printf("#SUM OF BARYCENTRIC COORDINATES IS NOT EQUAL TO 1 !!\n");
      printf("#Node %d, Barycentric coordinates", r + 1);
      for (int i = 0; i < summed; i++) printf(" %f", x[r * k + i]);
      printf(", sum %f \n", sum);
      printf("#Classic Nodes Positions are used\n");
      return;
    }
  }

  // inv ends up holding the map from the file's values to the uniform-node values, column
  // major: new value at node c = sum_r out[c + r*N] * v_r.
  std::vector<double> out((size_t)N * N);
  if (kind != ZUB_LAT_PYR) {
    std::vector<double> V((size_t)N * N);
    for (int r = 0; r < N; r++)
      for (int c = 0; c < N; c++)
        V[r + (size_t)c * N] = zub_UniformShapeFunctionEvaluation(kwd, p, c, &x[r * k]);
    if (!invert(V, N)) {
      printf("HO solution Nodes positions conversion failed as the matrix cannot be inverted. "
             "\nDisplay of the nodes in zubel uniform nodes distribution. \n");
      return;
    }
    out.swap(V);
  } else {
    const int *rows = zub_LatticeRows(kind, p);
    double *u = uniformNodesPositions(kwd, p);
    if (!rows || !u) {
      free(u);
      return;
    }
    std::vector<double> M((size_t)N * N), M2((size_t)N * N);
    for (int r = 0; r < N; r++)
      for (int c = 0; c < N; c++) {
        M[r + (size_t)c * N] = pyramidMonomial(&rows[c * 3], &x[r * k]);
        M2[r + (size_t)c * N] = pyramidMonomial(&rows[c * 3], &u[r * 3]);
      }
    free(u);
    if (!invert(M, N)) {
      printf("HO solution Nodes positions conversion failed for pyramid as the matrix cannot be "
             "inverted. Display of the nodes in zubel uniform nodes distribution \n");
      return;
    }
    // M2 * M^-1, both column major.
    for (int s = 0; s < N; s++)
      for (int r = 0; r < N; r++) {
        double v = 0;
        for (int c = 0; c < N; c++) v += M2[s + (size_t)c * N] * M[c + (size_t)r * N];
        out[s + (size_t)r * N] = v;
      }
  }

  std::vector<double> v(N);
  for (zub_solution *f = fields; f; f = f->next) {
    if (f->nbrNod != N || !f->sol) continue;
    int w = zub_KindWidth(f->dim, f->kind);
    for (int i = 0; i < w; i++)
      for (int64_t e = 1; e <= f->nbrEnt; e++) {
        double *vals = &f->sol[w * (e * N)];
        for (int r = 0; r < N; r++) v[r] = vals[(size_t)w * r + i];
        for (int c = 0; c < N; c++) {
          double s = 0;
          for (int r = 0; r < N; r++) s += out[c + (size_t)r * N] * v[r];
          vals[(size_t)w * c + i] = s;
        }
      }
  }
}
