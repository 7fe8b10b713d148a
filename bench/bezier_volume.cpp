// Conversions per second of the single-precision volume kernels (and of the degree-10 triangle
// and quadrilateral), one element per call with
// three components (node coordinates), single thread. Each element's values are gathered from a
// shared node array the way the dispatcher does it, converted into a scratch block, and the
// non-vertex values written back. Usage: bench_bezier_volume [elements per kernel, default
// 1000000 for the small kernels, scaled down by the node count for the large ones].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bezier/bezier.h"

namespace {

struct Case {
  const char *name;
  void (*fn)(int, const float *, float *);
  int nodes, vertices;
};

const Case kCases[] = {
    {"P2 tetrahedron", P2TetrahedronLagrangeToBezier, 10, 4},
    {"P3 tetrahedron", P3TetrahedronLagrangeToBezier, 20, 4},
    {"P4 tetrahedron", P4TetrahedronLagrangeToBezier, 35, 4},
    {"P6 tetrahedron", P6TetrahedronLagrangeToBezier, 84, 4},
    {"P2 pyramid", P2PyramidLagrangeToBezier, 14, 5},
    {"P4 pyramid", P4PyramidLagrangeToBezier, 55, 5},
    {"P6 pyramid", P6PyramidLagrangeToBezier, 140, 5},
    {"P2 prism", P2PrismLagrangeToBezier, 18, 6},
    {"P4 prism", P4PrismLagrangeToBezier, 75, 6},
    {"P6 prism", P6PrismLagrangeToBezier, 196, 6},
    {"Q2 hexahedron", Q2HexahedronLagrangeToBezier, 27, 8},
    {"Q4 hexahedron", Q4HexahedronLagrangeToBezier, 125, 8},
    {"Q6 hexahedron", Q6HexahedronLagrangeToBezier, 343, 8},
    {"P10 triangle", P10TriangleLagrangeToBezier, 66, 3},
    {"Q10 quadrilateral", Q10QuadrilateralLagrangeToBezier, 121, 4},
};

}  // namespace

int main(int argc, char **argv)
{
  const long requested = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int ncomp = 3;
  std::printf("%-18s %10s %14s %12s\n", "kernel", "elements", "conversions/s", "ns/element");
  for (const Case &c : kCases) {
    // Bound the work of the large kernels: about 20 million node values per case.
    long elements = requested;
    if (elements * c.nodes > 20000000L) elements = 20000000L / c.nodes;
    const long nodes = elements * c.nodes;  // no sharing: every element owns its nodes
    std::vector<float> values((size_t)nodes * ncomp);
    unsigned s = 12345;
    for (float &v : values) {
      s = s * 1103515245u + 12345u;
      v = (float)((s >> 8) & 0xffff) / 65536.0f;
    }
    std::vector<float> in((size_t)c.nodes * ncomp), out((size_t)c.nodes * ncomp);
    const auto t0 = std::chrono::steady_clock::now();
    for (long e = 0; e < elements; e++) {
      float *elem = values.data() + (size_t)e * c.nodes * ncomp;
      for (int k = 0; k < c.nodes * ncomp; k++) in[k] = elem[k];
      c.fn(ncomp, in.data(), out.data());
      for (int k = c.vertices * ncomp; k < c.nodes * ncomp; k++) elem[k] = out[k];
    }
    const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-18s %10ld %14.0f %12.1f\n", c.name, elements, elements / sec, sec * 1e9 / elements);
  }
  return 0;
}
