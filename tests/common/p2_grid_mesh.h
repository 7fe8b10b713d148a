// The unit cube of n x n x n cells, six P2 tetrahedra a cell (the six monotone paths from the
// cell's corner (0,0,0) to (1,1,1)), in the text form of the mesh-file format, reference 1:
// one builder for the viewer's and the main window's tests. The nodes are the points of the
// half-step grid, (i, j, k) at (i, j, k) / (2n), number 1 + i + (2n + 1)(j + (2n + 1) k); the
// mid-edge nodes are the half-step points between the corners. `place`, when given, takes a
// node's number and grid point and returns the point written: a smooth map of the cube puts
// every node, the mid-edge ones too, on the mapped shape, whose elements are then curved.
#pragma once

#include <array>
#include <functional>
#include <sstream>
#include <string>

using P2GridPlace = std::function<std::array<double, 3>(int v, std::array<double, 3> p)>;

inline std::string p2GridMesh(int n, const P2GridPlace& place = nullptr) {
  std::ostringstream out;
  out.precision(17);
  const int m = 2 * n + 1;
  out << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << m * m * m << "\n";
  for (int k = 0; k < m; k++)
    for (int j = 0; j < m; j++)
      for (int i = 0; i < m; i++) {
        const int v = 1 + i + m * (j + m * k);
        std::array<double, 3> p = {(double)i / (2 * n), (double)j / (2 * n), (double)k / (2 * n)};
        if (place) p = place(v, p);
        out << p[0] << " " << p[1] << " " << p[2] << " 0\n";
      }
  auto id = [m](const int* g) { return 1 + g[0] + m * (g[1] + m * g[2]); };
  static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
  static const int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  out << "TetrahedraP2\n" << 6 * n * n * n << "\n";
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++)
        for (const auto& p : path) {
          // Corners 0, a, b, 7 of the cell (bits x = 1, y = 2, z = 4) on the half-step grid.
          int g[4][3];
          const int c[4] = {0, p[0], p[1], 7};
          for (int q = 0; q < 4; q++) {
            g[q][0] = 2 * (i + (c[q] & 1));
            g[q][1] = 2 * (j + ((c[q] >> 1) & 1));
            g[q][2] = 2 * (k + ((c[q] >> 2) & 1));
          }
          for (const auto& q : g) out << id(q) << " ";
          for (const auto& e : edge) {
            const int mid[3] = {(g[e[0]][0] + g[e[1]][0]) / 2, (g[e[0]][1] + g[e[1]][1]) / 2,
                                (g[e[0]][2] + g[e[1]][2]) / 2};
            out << id(mid) << " ";
          }
          out << "1\n";
        }
  out << "End\n";
  return out.str();
}
