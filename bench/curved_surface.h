// Pieces shared by the frame benchmarks: a large curved surface of degree-2 triangles with a
// field, and the colormap entry of a colour read back from a picture.
#ifndef ZUB_BENCH_CURVED_SURFACE_H
#define ZUB_BENCH_CURVED_SURFACE_H

#include <cmath>
#include <vector>

struct Surface {
  int nodes = 0;
  std::vector<double> xyz;    // rows of 3
  std::vector<int> tris;      // 6 node numbers (1-based) per triangle
  std::vector<double> field;  // one value per node
};

// m x m squares of [0,1]^2, each split into two degree-2 triangles with their mid-side nodes on
// the wavy surface z = 0.05 sin(12 x) cos(9 y), carrying the field f = x at its nodes. Node grid
// at half steps: (2m + 1)^2 nodes, vertices at even (i, j), mid-side nodes between; a
// triangle's nodes are its three vertices, then the middles of its sides 1-2, 2-3 and 3-1.
inline Surface makeSurface(int m) {
  Surface s;
  const int n = 2 * m + 1;
  s.nodes = n * n;
  s.xyz.resize(3 * (size_t)s.nodes);
  s.field.resize((size_t)s.nodes);
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      const double x = (double)i / (n - 1), y = (double)j / (n - 1);
      const size_t k = (size_t)j * n + i;
      s.xyz[3 * k] = x;
      s.xyz[3 * k + 1] = y;
      s.xyz[3 * k + 2] = 0.05 * std::sin(12 * x) * std::cos(9 * y);
      s.field[k] = x;
    }
  auto id = [n](int i, int j) { return j * n + i + 1; };
  for (int b = 0; b < m; b++)
    for (int a = 0; a < m; a++) {
      const int i = 2 * a, j = 2 * b;
      // Lower triangle (i,j), (i+2,j), (i,j+2); upper (i+2,j+2), (i,j+2), (i+2,j).
      const int lower[6] = {id(i, j), id(i + 2, j), id(i, j + 2),
                            id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
      const int upper[6] = {id(i + 2, j + 2), id(i, j + 2), id(i + 2, j),
                            id(i + 1, j + 2), id(i + 1, j + 1), id(i + 2, j + 1)};
      s.tris.insert(s.tris.end(), lower, lower + 6);
      s.tris.insert(s.tris.end(), upper, upper + 6);
    }
  return s;
}

// Position in the colormap (0 .. n - 1) of the entry nearest to an 8-bit colour, or -1 for a
// colour farther than a few levels from every entry (background, lines, another colormap).
inline int nearestEntry(const float* table, int n, const unsigned char* rgb) {
  int best = -1;
  double bestDistance = 1e30;
  for (int i = 0; i < n; i++) {
    double d = 0;
    for (int c = 0; c < 3; c++) {
      const double diff = table[3 * i + c] * 255.0 - rgb[c];
      d += diff * diff;
    }
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return bestDistance <= 3 * 4.0 * 4.0 ? best : -1;
}

#endif
