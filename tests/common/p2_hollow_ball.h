// An unstructured P2 hollow ball 0.5 <= r <= 1 in the text form of the mesh-file format,
// reference 1: the cube-sphere of n x n cells a face and `layers` shells, every cell split
// through a centre point into twelve tetrahedra (each cell face cut from its lowest-numbered
// vertex, so neighbours agree), every vertex moved at random by a quarter of a cell (those on
// the two spheres along them, and back onto them), the mid-edge nodes of the edges lying on a
// sphere projected onto it, the other mid-edge nodes the midpoints. No two cells are alike, as
// in a mesher's ball; its sections are thin, bent faces wherever they run along the spheres.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

inline std::string p2HollowBallMesh(int n, int layers, uint32_t seed = 7) {
  const double r0 = 0.5, r1 = 1.0, jitter = 0.25;
  uint32_t state = seed;
  auto uniform = [&state]() {  // in [-1, 1)
    state = state * 1664525u + 1013904223u;
    return (double)(state >> 8) / (double)(1u << 23) - 1.0;
  };
  using P = std::array<double, 3>;
  std::vector<P> pts;
  std::vector<int> sphere;  // 0 inner, 1 outer, -1 inside
  std::map<std::array<int, 4>, int> ids;
  auto vertex = [&](int f, int i, int j, int k) {
    // The point of face f (axis f / 2, side by f % 2) at (i, j) of the cube [-n, n]^3.
    std::array<int, 3> c{};
    const int a = f / 2;
    c[a] = f % 2 ? n : -n;
    c[(a + 1) % 3] = -n + 2 * i;
    c[(a + 2) % 3] = -n + 2 * j;
    const std::array<int, 4> key = {c[0], c[1], c[2], k};
    auto it = ids.find(key);
    if (it != ids.end()) return it->second;
    const double l = std::sqrt((double)c[0] * c[0] + (double)c[1] * c[1] + (double)c[2] * c[2]);
    const double r = r0 + (r1 - r0) * k / layers;
    P d = {c[0] / l, c[1] / l, c[2] / l}, t;
    const double h = r / n;
    for (double &x : t) x = uniform() * jitter * h;
    const double along = t[0] * d[0] + t[1] * d[1] + t[2] * d[2];
    const double radial = (k > 0 && k < layers) ? uniform() * jitter * (r1 - r0) / layers : 0;
    P p;
    for (int q = 0; q < 3; q++) p[q] = (r + radial) * d[q] + t[q] - along * d[q];
    if (k == 0 || k == layers) {
      const double lp = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      for (double &x : p) x *= r / lp;
    }
    pts.push_back(p);
    sphere.push_back(k == 0 ? 0 : k == layers ? 1 : -1);
    return ids[key] = (int)pts.size() - 1;
  };
  std::vector<std::array<int, 4>> tets;
  static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (int f = 0; f < 6; f++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++)
        for (int k = 0; k < layers; k++) {
          int c[8];
          for (int b = 0; b < 8; b++) c[b] = vertex(f, i + (b & 1), j + ((b >> 1) & 1), k + (b >> 2));
          P centre = {0, 0, 0};
          for (int b = 0; b < 8; b++)
            for (int q = 0; q < 3; q++) centre[q] += pts[c[b]][q] / 8;
          pts.push_back(centre);
          sphere.push_back(-1);
          const int mid = (int)pts.size() - 1;
          for (const auto &face : kFaces) {
            int q[4], low = 0;
            for (int m = 0; m < 4; m++) q[m] = c[face[m]];
            for (int m = 1; m < 4; m++)
              if (q[m] < q[low]) low = m;
            const int a = q[low], b = q[(low + 1) % 4], cc = q[(low + 2) % 4], d = q[(low + 3) % 4];
            tets.push_back({a, b, cc, mid});
            tets.push_back({a, cc, d, mid});
          }
        }
  auto volume = [&](const std::array<int, 4> &t) {
    P u, v, w;
    for (int q = 0; q < 3; q++) {
      u[q] = pts[t[1]][q] - pts[t[0]][q];
      v[q] = pts[t[2]][q] - pts[t[0]][q];
      w[q] = pts[t[3]][q] - pts[t[0]][q];
    }
    return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
           u[2] * (v[0] * w[1] - v[1] * w[0]);
  };
  for (auto &t : tets)
    if (volume(t) < 0) std::swap(t[0], t[1]);
  std::map<std::pair<int, int>, int> mids;
  auto midNode = [&](int a, int b) {
    const std::pair<int, int> key = {std::min(a, b), std::max(a, b)};
    auto it = mids.find(key);
    if (it != mids.end()) return it->second;
    P p;
    for (int q = 0; q < 3; q++) p[q] = (pts[a][q] + pts[b][q]) / 2;
    if (sphere[a] >= 0 && sphere[a] == sphere[b]) {
      const double r = sphere[a] ? r1 : r0, l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      for (double &x : p) x *= r / l;
    }
    pts.push_back(p);
    sphere.push_back(-1);
    return mids[key] = (int)pts.size() - 1;
  };
  static const int kEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  std::vector<std::array<int, 10>> rows;
  for (const auto &t : tets) {
    std::array<int, 10> r;
    for (int m = 0; m < 4; m++) r[m] = t[m];
    for (int e = 0; e < 6; e++) r[4 + e] = midNode(t[kEdges[e][0]], t[kEdges[e][1]]);
    rows.push_back(r);
  }
  std::ostringstream out;
  out.precision(17);
  out << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << pts.size() << "\n";
  for (const P &p : pts) out << p[0] << " " << p[1] << " " << p[2] << " 0\n";
  out << "TetrahedraP2\n" << rows.size() << "\n";
  for (const auto &r : rows) {
    for (int v : r) out << v + 1 << " ";
    out << "1\n";
  }
  out << "End\n";
  return out.str();
}
