// Conversions per second of LagrangeToBezier on structured meshes of about one million elements
// with shared nodes (coordinates, ncomp 3), single thread: P2 tetrahedra, Q2 and Q4 hexahedra,
// P4 pyramids. Each mesh fills a grid of G^3 unit cubes: a cube is one hexahedron, six
// tetrahedra (Kuhn split) or three pyramids with their apex at the cube's far corner; an
// element's node (its reference lattice point) is the point of the d-times refined grid it maps
// to, so neighbouring elements share their face and edge nodes as in a real upload.
// Beside each figure, in the same run: a memcpy of as many bytes as the conversion reads (every
// element's nodes) and writes (every node), the bound of a conversion that only moves its data.
// Figures are the best of five runs.
// Usage: bench_bezier_dispatch [elements] [kinds]   (default 1000000, all four kinds; kinds is
// a string of letters t (P2 tetrahedra), h (Q2 hexahedra), q (Q4 hexahedra), p (P4 pyramids))
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bezier/bezier.h"
#include "tests/bezier/double_reference.h"

namespace {

using reference::Point;
using P3 = std::array<int, 3>;

struct Mesh {
  int degree = 0, npe = 0, nbElements = 0, nbNodes = 0;
  std::vector<int> elemNodes;
  std::vector<float> xyz;
};

// Point of the refined grid that reference lattice point q of an element of degree d maps to;
// v holds the element's vertices, already scaled by d.
P3 MapNode(reference::Kind kind, int d, const Point &q, const std::vector<P3> &v) {
  P3 p{0, 0, 0};
  if (kind == reference::Tetrahedron) {  // barycentric (a, b, c, e) / d
    for (int i = 0; i < 4; i++)
      for (int k = 0; k < 3; k++) p[k] += q[i] * v[i][k];
    for (int k = 0; k < 3; k++) p[k] /= d;
    return p;
  }
  // hexahedron and pyramid, lattice (i, j, k): v0 + (i (v1 - v0) + j (v3 - v0) + k (v4 - v0)) / d
  for (int k = 0; k < 3; k++)
    p[k] = v[0][k] + (q[0] * (v[1][k] - v[0][k]) + q[1] * (v[3][k] - v[0][k]) + q[2] * (v[4][k] - v[0][k])) / d;
  return p;
}

Mesh Build(reference::Kind kind, int d, int target) {
  const int perCube = kind == reference::Tetrahedron ? 6 : kind == reference::Pyramid ? 3 : 1;
  const int g = std::max(1, (int)std::lround(std::cbrt((double)target / perCube)));
  const int side = d * g + 1;
  const std::vector<Point> lattice = reference::Nodes(kind, d);
  Mesh m;
  m.degree = d;
  m.npe = (int)lattice.size();
  m.nbNodes = side * side * side;
  std::vector<std::vector<P3>> shapes;  // vertices of each element of the unit cube, in units of 1
  if (kind == reference::Hexahedron) {
    shapes.push_back({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
  } else if (kind == reference::Tetrahedron) {
    int perm[3] = {0, 1, 2};
    do {
      P3 a{0, 0, 0}, b = a, c = a, e{1, 1, 1};
      b[perm[0]] = 1;
      c = b;
      c[perm[1]] = 1;
      shapes.push_back({a, b, c, e});
    } while (std::next_permutation(perm, perm + 3));
  } else {  // three pyramids on the faces through corner 0, apex at corner (1, 1, 1)
    shapes.push_back({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 1}});
    shapes.push_back({{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1}});
    shapes.push_back({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {1, 1, 1}});
  }
  for (int z = 0; z < g; z++)
    for (int y = 0; y < g; y++)
      for (int x = 0; x < g; x++)
        for (const auto &shape : shapes) {
          std::vector<P3> v;
          for (const P3 &c : shape) v.push_back(P3{(x + c[0]) * d, (y + c[1]) * d, (z + c[2]) * d});
          for (const Point &q : lattice) {
            const P3 p = MapNode(kind, d, q, v);
            m.elemNodes.push_back((p[2] * side + p[1]) * side + p[0]);
          }
        }
  m.nbElements = (int)(m.elemNodes.size() / m.npe);
  m.xyz.resize((size_t)m.nbNodes * 3);
  for (int n = 0; n < m.nbNodes; n++) {
    const int i = n % side, j = (n / side) % side, k = n / (side * side);
    // a gently curved map so that the conversion has real work
    m.xyz[3 * (size_t)n + 0] = (float)(i + 0.1 * std::sin(0.01 * j));
    m.xyz[3 * (size_t)n + 1] = (float)(j + 0.1 * std::sin(0.01 * k));
    m.xyz[3 * (size_t)n + 2] = (float)(k + 0.1 * std::sin(0.01 * i));
  }
  return m;
}

void Run(const char *name, reference::Kind kind, int d, int target) {
  Mesh m = Build(kind, d, target);
  std::vector<float> work = m.xyz;
  const size_t bytes = ((size_t)m.nbElements * m.npe + (size_t)m.nbNodes) * 3 * sizeof(float);
  std::vector<char> from(bytes, 1), to(bytes, 0);
  double best = 1e30, bestCopy = 1e30;
  for (int rep = 0; rep < 5; rep++) {
    work = m.xyz;
    auto t0 = std::chrono::steady_clock::now();
    LagrangeToBezier(m.nbNodes, m.degree, work.data(), 3, m.nbElements, m.elemNodes.data(), m.npe);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s);
    t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    bestCopy = std::min(bestCopy, s);
  }
  uint32_t sum = 2166136261u;  // FNV-1a over the converted values' bits
  for (float v : work) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    sum = (sum ^ b) * 16777619u;
  }
  printf("%-14s %9d elements %10d nodes  %7.3f s  %7.2f million conversions/s; memcpy of the same bytes %7.3f s, "
         "%.1fx faster; checksum %08x\n",
         name, m.nbElements, m.nbNodes, best, m.nbElements / best / 1e6, bestCopy, best / bestCopy, sum);
}

}  // namespace

int main(int argc, char **argv) {
  const int target = argc > 1 ? atoi(argv[1]) : 1000000;
  const char *kinds = argc > 2 ? argv[2] : "thqp";
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  if (strchr(kinds, 't')) Run("P2 tetrahedra", reference::Tetrahedron, 2, target);
  if (strchr(kinds, 'h')) Run("Q2 hexahedra", reference::Hexahedron, 2, target);
  if (strchr(kinds, 'q')) Run("Q4 hexahedra", reference::Hexahedron, 4, target);
  if (strchr(kinds, 'p')) Run("P4 pyramids", reference::Pyramid, 4, target);
  return 0;
}
