// Lattice positions of Bezier multi-indices: edges, tetrahedra, prisms, pyramids, hexahedra,
// and the mixed-degree prism space of the prism jacobian. Pure arithmetic: these sit in the
// innermost loops of every high-order routine. A bad multi-index is reported on stderr and the
// formula's value is returned all the same (callers only pass indices of their own loops).
#include <cstdio>
#include <initializer_list>

#include "meshlib/meshlib.h"

namespace {
bool outside(int v, int d) { return v < 0 || v > d; }
}  // namespace

int posEdg(int d, int i) {
  if (outside(i, d)) {
    fprintf(stderr, " #ERROR: posEdg wrong coefficients in input\n");
    fprintf(stderr, " #ERROR: posEdg degree %d, i %d \n", d, i);
  }
  return i;
}

int posHex(int d, int i, int j, int k) {
  if (outside(i, d) || outside(j, d) || outside(k, d)) {
    fprintf(stderr, " #ERROR: posHex wrong coefficients in input\n");
    fprintf(stderr, " #ERROR: posHex degree %d, i %d, j %d, k %d \n", d, i, j, k);
  }
  return (i * (d + 1) + j) * (d + 1) + k;
}

int posTet(int d, int i, int j, int k, int l) {
  if (i + j + k + l != d || outside(i, d) || outside(j, d) || outside(k, d) || outside(l, d)) {
    fprintf(stderr, " #ERROR: posTet wrong coefficients in input\n");
    fprintf(stderr, " #ERROR: posTet degree %d, i %d, j %d, k %d, l %d\n", d, i, j, k, l);
  }
  return (3 * d * d * i + 3 * d * d + 6 * d * i + 3 * d + 8 * i - 3 * d * i * i - 3 * i * i + i * i * i -
          6 * d * j + 6 * i * j + 3 * j * j - 3 * j + 6 * k) /
         6;
}

int posPri(int d, int i, int j, int k, int l) {
  if (i + j + k != d || outside(i, d) || outside(j, d) || outside(k, d) || outside(l, d)) {
    fprintf(stderr, " #ERROR: posPri wrong coefficients in input\n");
    fprintf(stderr, " #ERROR: posPri degree %d, i %d, j %d, k %d, l %d\n", d, i, j, k, l);
  }
  return l * (d + 1) * (d + 2) / 2 + i * d - (i - 1) * i / 2 + (d - j);
}

int posPyr(int d, int i, int j, int k) {
  if (outside(k, d) || outside(i, d - k) || outside(j, d - k)) {
    fprintf(stderr, " #ERROR: posPyr wrong coefficients in input\n");
    fprintf(stderr, " #ERROR: posPyr degree %d, i %d, j %d, k %d \n", d, i, j, k);
  }
  return (k + 1) * (2 * k * k - 6 * d * k - 5 * k + 6 * d * d + 12 * d + 6) / 6 - i * (d + 1 - k) - j - 1;
}

int posMultiDegPri(int degijk, int degl, int i, int j, int k, int l) {
  int lo = i, hi = i;
  for (int v : {j, k, l}) lo = v < lo ? v : lo;
  for (int v : {j, k}) hi = v > hi ? v : hi;
  if (i + j + k != degijk || lo < 0 || hi > degijk || l > degl) {
    fprintf(stderr, " #ERROR: posMultiDegPri wrong coefficients in input\n");
    fprintf(stderr, " degijk: %d degl: %d i: %d j: %d k: %d l:  %d\n", degijk, degl, i, j, k, l);
  }
  return l * (degijk + 2) * (degijk + 1) / 2 + degijk * i - (i - 1) * i / 2 + (degijk - j);
}
