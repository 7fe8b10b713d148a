// Eigenvalues and eigenvectors of packed symmetric 2x2 and 3x3 matrices through LAPACK's dsyev.
// The support library is not linked with LAPACK, so dsyev is looked up at first use: in the
// running program when it already carries LAPACK, else in the system's liblapack.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>

#include "support/support.h"

namespace {

// gfortran calling convention: every argument by address, then the hidden lengths of the two
// character arguments.
typedef void (*DsyevFunction)(const char *jobz, const char *uplo, const int *n, double *a,
                              const int *lda, double *w, double *work, const int *lwork,
                              int *info, size_t jobzLength, size_t uploLength);

DsyevFunction FindDsyev() {
  // The pointer is found once per process and never changes: a function-local static is
  // initialised thread-safely.
  static const DsyevFunction found = []() -> DsyevFunction {
    void *symbol = dlsym(RTLD_DEFAULT, "dsyev_");
    if (!symbol) {
      void *library = dlopen("liblapack.so.3", RTLD_NOW | RTLD_LOCAL);
      if (library) symbol = dlsym(library, "dsyev_");
    }
    return reinterpret_cast<DsyevFunction>(symbol);
  }();
  return found;
}

const int kNoLapack = -1000;

int SymmetricEigen(int n, const double *sym, double *w, double *v) {
  DsyevFunction dsyev = FindDsyev();
  if (!dsyev) {
    std::fprintf(stderr, "  ## ERROR: LAPACK (dsyev) cannot be found.\n");
    return kNoLapack;
  }
  // The packed upper triangle goes to the upper triangle of the column-major v.
  int k = 0;
  for (int i = 0; i < n; i++)
    for (int j = i; j < n; j++) v[j * n + i] = sym[k++];
  double work[102];
  const int lwork = 34 * n, lda = n;
  int info = 0;
  dsyev("V", "U", &n, v, &lda, w, work, &lwork, &info, 1, 1);
  return info;
}

}  // namespace

int eigen2(const double *sym, double *w, double *v) { return SymmetricEigen(2, sym, w, v); }

int eigen3(const double *sym, double *w, double *v) {
  const int info = SymmetricEigen(3, sym, w, v);
  if (info != 0 && info != kNoLapack) {
    // Reported and returned: the caller decides, rather than the program ending as a success.
    std::printf(" %s\n", "  ## ERROR: EIGEN3: CANNOT COMPUTE EIGENVALUES ");
    std::printf(" %s %.17g %.17g %.17g %.17g %.17g %.17g\n", "     HESSIAN/METRIC  ", sym[0],
                sym[1], sym[2], sym[3], sym[4], sym[5]);
    std::fflush(stdout);
  }
  return info;
}
