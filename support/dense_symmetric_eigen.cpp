// Eigenvalues and eigenvectors of packed symmetric 2x2 and 3x3 matrices through LAPACK's dsyev.
#include <cstddef>
#include <cstdio>

#include "support/support.h"

// gfortran calling convention: every argument by address, then the hidden lengths of the two
// character arguments.
extern "C" void dsyev_(const char *jobz, const char *uplo, const int *n, double *a, const int *lda,
                       double *w, double *work, const int *lwork, int *info, size_t jobzLength,
                       size_t uploLength);

namespace {

int SymmetricEigen(int n, const double *sym, double *w, double *v) {
  // The packed upper triangle goes to the upper triangle of the column-major v.
  int k = 0;
  for (int i = 0; i < n; i++)
    for (int j = i; j < n; j++) v[j * n + i] = sym[k++];
  double work[102];
  const int lwork = 34 * n, lda = n;
  int info = 0;
  dsyev_("V", "U", &n, v, &lda, w, work, &lwork, &info, 1, 1);
  return info;
}

}  // namespace

int eigen2(const double *sym, double *w, double *v) { return SymmetricEigen(2, sym, w, v); }

int eigen3(const double *sym, double *w, double *v) {
  const int info = SymmetricEigen(3, sym, w, v);
  if (info != 0) {
    // Reported and returned: the caller decides, rather than the program ending as a success.
    std::printf(" %s\n", "  ## ERROR: EIGEN3: CANNOT COMPUTE EIGENVALUES ");
    std::printf(" %s %.17g %.17g %.17g %.17g %.17g %.17g\n", "     HESSIAN/METRIC  ", sym[0],
                sym[1], sym[2], sym[3], sym[4], sym[5]);
    std::fflush(stdout);
  }
  return info;
}
