// Cholesky factorisation A = U^T U of a symmetric positive-definite matrix in skyline (profile)
// storage, and the solve with that factor. LAPACK conventions: every argument by address,
// 1-based indices in the comments, info 0 / -k / row of failure. The names carry no trailing
// underscore, so they never collide with LAPACK's own pivoted dpstrf_.
#include <cmath>

#include "support/support.h"

namespace {

// Column j (1-based) of a skyline matrix: its first stored row and its start in a (0-based).
struct Column {
  int top;
  long start;
};

// Entry (r, j) of the column j described by c, r within the profile.
inline double &Entry(double *a, const Column &c, int r) { return a[c.start + (r - c.top)]; }
inline double EntryC(const double *a, const Column &c, int r) { return a[c.start + (r - c.top)]; }

// U(r, j) = (A(r, j) - sum_k U(k, r) U(k, j)) * (1 / U(r, r)), k increasing over the rows
// common to both profiles above r. colR describes column r.
void OffDiagonal(double *a, const Column &colJ, const Column &colR, int r) {
  const int from = colJ.top > colR.top ? colJ.top : colR.top;
  double sum = 0.0;
  for (int k = from; k < r; k++) sum += EntryC(a, colR, k) * EntryC(a, colJ, k);
  const double recip = 1.0 / EntryC(a, colR, r);
  double &x = Entry(a, colJ, r);
  x = (x - sum) * recip;
}

}  // namespace

// Column by column; each entry sums over the same rows in the same order as the row-by-row
// method, so the factor is identical. On a failing pivot at row i the rows above i of the
// later columns are still completed, leaving exactly the state the row-by-row method leaves.
void dpstrf(const int *n, const int *m, const int *iprof, double *a, int *info) {
  *info = 0;
  if (*n < 0)
    *info = -1;
  else if (*m < 0)
    *info = -2;
  if (*info != 0 || *n == 0 || *m == 0) return;
  const int N = *n;
  long start = 0;
  int failed = 0;  // row of the failing pivot, 0 while none
  for (int j = 1; j <= N; j++) {
    Column cj = {j - iprof[j - 1] + 1, start};
    // Start of column cj.top, found by walking back over the heights of the columns above.
    long s = start;
    for (int r = j - 1; r >= cj.top; r--) s -= iprof[r - 1];
    const int last = failed ? (failed - 1 < j - 1 ? failed - 1 : j - 1) : j - 1;
    for (int r = cj.top; r <= last; r++) {
      Column cr = {r - iprof[r - 1] + 1, s};
      OffDiagonal(a, cj, cr, r);
      s += iprof[r - 1];
    }
    if (!failed) {
      double sum = 0.0;
      for (int r = cj.top; r < j; r++) sum += EntryC(a, cj, r) * EntryC(a, cj, r);
      double &diag = Entry(a, cj, j);
      const double c = diag - sum;
      if (c <= 0.0) {
        diag = c;
        failed = j;
      } else {
        diag = std::sqrt(c);
      }
    }
    start += iprof[j - 1];
  }
  *info = failed;
}

void dpstrs(const int *n, const int *m, const int *iprof, const int *nrhs, const double *a,
            double *b, const int *ldb, int *info) {
  *info = 0;
  const int N = *n;
  if (N < 0)
    *info = -1;
  else if (*m < 0)
    *info = -2;
  else if (*nrhs < 0)
    *info = -4;
  else if (*ldb < (N > 1 ? N : 1))
    *info = -7;
  if (*info != 0 || N == 0 || *m == 0 || *nrhs == 0) return;
  long total = 0;
  for (int j = 1; j <= N; j++) total += iprof[j - 1];
  for (int k = 0; k < *nrhs; k++) {
    double *x = b + static_cast<long>(k) * *ldb;  // x[j - 1] is entry j
    long start = 0;
    for (int j = 1; j <= N; j++) {  // U^T y = b
      const int top = j - iprof[j - 1] + 1;
      double sum = 0.0;
      for (int r = top; r < j; r++) sum += a[start + (r - top)] * x[r - 1];
      x[j - 1] = (x[j - 1] - sum) / a[start + (j - top)];
      start += iprof[j - 1];
    }
    start = total;
    for (int j = N; j >= 1; j--) {  // U x = y
      start -= iprof[j - 1];
      const int top = j - iprof[j - 1] + 1;
      x[j - 1] = x[j - 1] / a[start + (j - top)];
      for (int r = top; r < j; r++) x[r - 1] -= a[start + (r - top)] * x[j - 1];
    }
  }
}
