// Split of degree-1 pyramids, prisms and hexahedra into tetrahedra. Every quadrilateral face is
// cut along the diagonal through its smallest global vertex number, so two elements sharing a
// face cut it alike whatever their local numbering. Each kind is first turned (a rotation, which
// keeps the orientation) so that its smallest number stands at local position 0; a case number
// then picks fixed rows of local positions.
#include "meshlib/meshlib.h"

const int pyramidTets[2][2][4] = {
    {{0, 1, 2, 4}, {0, 2, 3, 4}},
    {{1, 2, 3, 4}, {1, 3, 0, 4}},
};

const int prismTets[2][3][4] = {
    {{0, 1, 2, 5}, {0, 1, 5, 4}, {0, 4, 5, 3}},
    {{0, 1, 2, 4}, {0, 4, 2, 5}, {0, 4, 5, 3}},
};

const int hexahedronTetCount[8] = {5, 6, 6, 6, 6, 6, 6, 6};

const int hexahedronTets[8][6][4] = {
    {{0, 1, 2, 5}, {0, 2, 7, 5}, {0, 2, 3, 7}, {0, 5, 7, 4}, {2, 7, 5, 6}, {0, 0, 0, 0}},
    {{0, 5, 7, 4}, {0, 1, 7, 5}, {1, 6, 7, 5}, {0, 7, 2, 3}, {0, 7, 1, 2}, {1, 7, 6, 2}},
    {{0, 5, 7, 4}, {0, 1, 6, 5}, {0, 6, 7, 5}, {0, 7, 2, 3}, {0, 7, 6, 2}, {1, 0, 6, 2}},
    {{0, 4, 5, 6}, {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 1, 2, 5}, {0, 3, 6, 2}, {0, 6, 5, 2}},
    {{0, 2, 3, 6}, {0, 4, 6, 7}, {0, 6, 3, 7}, {0, 1, 2, 5}, {0, 6, 4, 5}, {0, 2, 6, 5}},
    {{0, 2, 3, 6}, {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 5, 6, 4}, {1, 5, 6, 0}, {1, 6, 2, 0}},
    {{0, 1, 6, 5}, {0, 6, 7, 4}, {0, 5, 6, 4}, {0, 6, 1, 2}, {0, 7, 6, 3}, {0, 6, 2, 3}},
    {{0, 1, 6, 5}, {0, 1, 2, 6}, {0, 2, 3, 6}, {0, 5, 6, 4}, {0, 6, 3, 7}, {0, 6, 7, 4}},
};

// Rotations bringing local position m to position 0: entry k of the output is entry perm[m][k]
// of the input.
static const int kPyramidTurn[4][5] = {
    {0, 1, 2, 3, 4}, {1, 2, 3, 0, 4}, {2, 3, 0, 1, 4}, {3, 0, 1, 2, 4}};
static const int kPrismTurn[6][6] = {
    {0, 1, 2, 3, 4, 5}, {1, 2, 0, 4, 5, 3}, {2, 0, 1, 5, 3, 4},
    {3, 5, 4, 0, 2, 1}, {4, 3, 5, 1, 0, 2}, {5, 4, 3, 2, 1, 0}};
static const int kHexahedronTurn[8][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {1, 0, 4, 5, 2, 3, 7, 6}, {2, 1, 5, 6, 3, 0, 4, 7},
    {3, 0, 1, 2, 7, 4, 5, 6}, {4, 0, 3, 7, 5, 1, 2, 6}, {5, 1, 0, 4, 6, 2, 3, 7},
    {6, 2, 1, 5, 7, 3, 0, 4}, {7, 3, 2, 6, 4, 0, 1, 5}};

void reorderPyramid(const int *in, int *out) {
  int m = indexOfSmallest(4, in);  // the apex takes no part: it stays last
  for (int k = 0; k < 5; k++) out[k] = in[kPyramidTurn[m][k]];
}

// Diagonal minima compare as ints after the round trip through double, as the callers fix it;
// vertex numbers are exact in doubles.
int pyramidSplitCase(const int *v) {
  int a = (int)minOfTwo(v[0], v[2]);
  int b = (int)minOfTwo(v[1], v[3]);
  return a >= b ? 1 : 0;
}

void reorderPrism(const int *in, int *out) {
  int m = indexOfSmallest(6, in);
  for (int k = 0; k < 6; k++) out[k] = in[kPrismTurn[m][k]];
}

int prismSplitCase(const int *v) {
  int a = (int)minOfTwo(v[1], v[5]);
  int b = (int)minOfTwo(v[2], v[4]);
  return a >= b ? 1 : 0;
}

void reorderHexahedron(const int *in, int *out) {
  int m = indexOfSmallest(8, in);
  for (int k = 0; k < 8; k++) out[k] = in[kHexahedronTurn[m][k]];
}

void hexahedronSplitCase(int *v, int *count, int *cases) {
  int f1 = minOfTwo(v[1], v[6]) < minOfTwo(v[2], v[5]) ? 1 : 0;
  int f2 = minOfTwo(v[3], v[6]) < minOfTwo(v[2], v[7]) ? 1 : 0;
  int f3 = minOfTwo(v[4], v[6]) < minOfTwo(v[5], v[7]) ? 1 : 0;
  int n = f1 + f2 + f3;
  int o[8];
  for (int k = 0; k < 8; k++) o[k] = v[k];
  // A third of a turn about the diagonal 0-6 (one way or the other) brings the odd face to
  // (1, 2, 6, 5).
  if ((f1 == 0 && f2 == 0 && f3 == 1) || (f1 == 1 && f2 == 1 && f3 == 0)) {
    v[1] = o[4]; v[4] = o[3]; v[3] = o[1]; v[5] = o[7]; v[7] = o[2]; v[2] = o[5];
  } else if ((f1 == 0 && f2 == 1 && f3 == 0) || (f1 == 1 && f2 == 0 && f3 == 1)) {
    v[1] = o[3]; v[3] = o[4]; v[4] = o[1]; v[5] = o[2]; v[2] = o[7]; v[7] = o[5];
  }
  static const int kCases[4][4] = {{1, 0}, {2, 1, 2}, {2, 3, 4}, {3, 5, 6, 7}};
  *count = kCases[n][0];
  for (int i = 0; i < *count; i++) cases[i] = kCases[n][1 + i];
}

int zub_SplitElementIntoTetrahedra(int typ, const int *ver, int (*tet)[4]) {
  int r[8];
  const int(*rows)[4] = nullptr;
  int nbrTet = 0;
  switch (typ) {
    case 8:
      for (int k = 0; k < 4; k++) tet[0][k] = ver[k];
      return 1;
    case 9:
      reorderPyramid(ver, r);
      rows = pyramidTets[pyramidSplitCase(r)];
      nbrTet = 2;
      break;
    case 10:
      reorderPrism(ver, r);
      rows = prismTets[prismSplitCase(r)];
      nbrTet = 3;
      break;
    case 11: {
      int count = 0, cases[3];
      reorderHexahedron(ver, r);
      hexahedronSplitCase(r, &count, cases);
      rows = hexahedronTets[cases[0]];
      nbrTet = hexahedronTetCount[cases[0]];
      break;
    }
    default:
      return 0;
  }
  for (int t = 0; t < nbrTet; t++)
    for (int k = 0; k < 4; k++) tet[t][k] = r[rows[t][k]];
  return nbrTet;
}
