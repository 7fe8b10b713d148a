// LagrangeToBezier: the whole-array dispatcher. Gathers each element into a buffer, converts it
// with the conversion of its kind and degree, and writes its non-vertex nodes back, the first
// element to reach a shared node keeping it.
#include "bezier/bezier.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bezier/dispatch_formulas.h"
#include "bezier/generated/float_tetrahedron_2_rows.h"

namespace {

using bezier_dispatch::ElementConversion;

enum Kind { kEdge, kTriangle, kQuadrilateral, kTetrahedron, kPyramid, kPrism, kHexahedron, kKinds };

// Vertex count of each kind, and the name the warning of degrees 7 to 10 gives it.
const int kVertexCount[kKinds] = {2, 3, 4, 4, 5, 6, 8};
const char *const kWarningName[kKinds] = {"", "", "", "TetraP", "PyramidP", "PrismP", "HexaQ"};

int NodeCount(Kind kind, int d) {
  switch (kind) {
    case kEdge: return d + 1;
    case kTriangle: return (d + 1) * (d + 2) / 2;
    case kQuadrilateral: return (d + 1) * (d + 1);
    case kTetrahedron: return (d + 1) * (d + 2) * (d + 3) / 6;
    case kPyramid: return (d + 1) * (d + 2) * (2 * d + 3) / 6;
    case kPrism: return (d + 1) * (d + 1) * (d + 2) / 2;
    default: return (d + 1) * (d + 1) * (d + 1);
  }
}

using namespace bezier_dispatch;

// What each degree (2 to 10) and kind does: the dispatcher's own formulas (edges, triangles and
// quadrilaterals of degrees 2 to 6), a one-element kernel, or nothing (volume kinds of degrees 7
// to 10: warning, no conversion).
const ElementConversion kTable[9][kKinds] = {
    {EdgeP2, TriangleP2, QuadrilateralQ2,
     P2TetrahedronLagrangeToBezier, P2PyramidLagrangeToBezier, P2PrismLagrangeToBezier, Q2HexahedronLagrangeToBezier},
    {EdgeP3, TriangleP3, QuadrilateralQ3,
     P3TetrahedronLagrangeToBezier, P3PyramidLagrangeToBezier, P3PrismLagrangeToBezier, Q3HexahedronLagrangeToBezier},
    {EdgeP4, TriangleP4, QuadrilateralQ4,
     P4TetrahedronLagrangeToBezier, P4PyramidLagrangeToBezier, P4PrismLagrangeToBezier, Q4HexahedronLagrangeToBezier},
    {EdgeP5, TriangleP5, QuadrilateralQ5,
     P5TetrahedronLagrangeToBezier, P5PyramidLagrangeToBezier, P5PrismLagrangeToBezier, Q5HexahedronLagrangeToBezier},
    {EdgeP6, TriangleP6, QuadrilateralQ6,
     P6TetrahedronLagrangeToBezier, P6PyramidLagrangeToBezier, P6PrismLagrangeToBezier, Q6HexahedronLagrangeToBezier},
    {P7EdgeLagrangeToBezier, P7TriangleLagrangeToBezier, Q7QuadrilateralLagrangeToBezier,
     nullptr, nullptr, nullptr, nullptr},
    {P8EdgeLagrangeToBezier, P8TriangleLagrangeToBezier, Q8QuadrilateralLagrangeToBezier,
     nullptr, nullptr, nullptr, nullptr},
    {P9EdgeLagrangeToBezier, P9TriangleLagrangeToBezier, Q9QuadrilateralLagrangeToBezier,
     nullptr, nullptr, nullptr, nullptr},
    {P10EdgeLagrangeToBezier, P10TriangleLagrangeToBezier, Q10QuadrilateralLagrangeToBezier,
     nullptr, nullptr, nullptr, nullptr},
};

// The pointer is not const: the advice reads nothing, and a pointer to const would tell the
// compiler that the (still unwritten) array is read here.
void HugePages(void *p, size_t bytes) {
  if (!p || bytes < ((size_t)1 << 21)) return;
  const uintptr_t a = ((uintptr_t)p + 4095) & ~(uintptr_t)4095, b = ((uintptr_t)p + bytes) & ~(uintptr_t)4095;
  if (b > a) madvise((void *)a, b - a, MADV_HUGEPAGE);
}

[[noreturn]] void Fail() {
  fflush(stdout);
  exit(1);
}

// Control values are not written into values during the loop: every element must be gathered
// from the caller's unconverted values. Each node's first control value is appended, with the
// node's number, to a pending list (a node enters it at most once), and the list is scattered
// into values after the loop; this keeps the result of a full result copy without copying the
// whole array twice.
struct Pending {
  float *values;
  int *nodes;
  size_t count;
};

// The element loop for one ncomp; NCOMP > 0 fixes it at compile time for the common cases.
template <int NCOMP>
void ConvertElements(int ncompArg, const float *values, Pending &pending, unsigned char *written,
                     float *in, float *out, int nbElements, const int *elemNodes, int npe, int nv,
                     ElementConversion convert) {
  const int ncomp = NCOMP > 0 ? NCOMP : ncompArg;
  for (int e = 0; e < nbElements; e++) {
    const int *nodes = elemNodes + (size_t)e * npe;
    // An element whose non-vertex nodes all have their value already gives nothing: it is
    // neither gathered nor converted.
    int fresh = nv;
    while (fresh < npe && written[nodes[fresh]]) fresh++;
    if (fresh == npe) continue;
    for (int j = 0; j < npe; j++) {
      const float *src = values + (size_t)nodes[j] * ncomp;
      float *dst = in + (size_t)j * ncomp;
      for (int c = 0; c < ncomp; c++) dst[c] = src[c];
    }
    convert(ncomp, in, out);
    // Vertex positions neither write nor flag: a vertex of one element may still receive the
    // control value of an element that holds it as a non-vertex node.
    for (int j = fresh; j < npe; j++) {
      const int n = nodes[j];
      if (written[n]) continue;
      written[n] = 1;
      const float *src = out + (size_t)j * ncomp;
      float *dst = pending.values + pending.count * ncomp;
      for (int c = 0; c < ncomp; c++) dst[c] = src[c];
      pending.nodes[pending.count++] = n;
    }
  }
}

// Degree-2 tetrahedra with three components, the common upload of curved-mesh coordinates:
// the element's values are read straight from the array and only the edge nodes it claims are
// computed, each with the generated kernel's own row (its constants, terms and order), which
// reads the element's vertices and the node's own value only. Each step is an IEEE operation,
// so every result that is not a NaN has the kernel's bits whatever the instruction order. Which
// NaN an operation passes on when two meet depends on the operand order the compiler chose
// inside the kernel: a node with a NaN control value takes the kernel's own output for its
// element.
// Local node J of one element: claimed if nobody has it yet, its three control values appended
// to the pending list.
template <int J>
inline void ClaimP2TetrahedronNode(const float *values, const int *nodes, const float (&v)[3][4],
                                   Pending &pending, unsigned char *written) {
  const int n = nodes[J];
  if (written[n]) return;
  written[n] = 1;
  const float *l = values + (size_t)n * 3;
  float *dst = pending.values + pending.count * 3;
  pending.nodes[pending.count++] = n;
  for (int c = 0; c < 3; c++) dst[c] = bezier_rows::P2TetrahedronRow<J>(v[c], l[c]);
  if (dst[0] == dst[0] && dst[1] == dst[1] && dst[2] == dst[2]) return;
  float in[30], out[30];
  for (int k = 0; k < 10; k++)
    for (int c = 0; c < 3; c++) in[3 * k + c] = values[(size_t)nodes[k] * 3 + c];
  P2TetrahedronLagrangeToBezier(3, in, out);
  for (int c = 0; c < 3; c++) dst[c] = out[3 * J + c];
}

void ConvertP2Tetrahedra3(const float *values, Pending &pending, unsigned char *written, int nbElements,
                          const int *elemNodes) {
  for (int e = 0; e < nbElements; e++) {
    const int *nodes = elemNodes + (size_t)e * 10;
    if (written[nodes[4]] & written[nodes[5]] & written[nodes[6]] & written[nodes[7]] &
        written[nodes[8]] & written[nodes[9]])
      continue;
    float v[3][4];  // component, vertex
    for (int k = 0; k < 4; k++)
      for (int c = 0; c < 3; c++) v[c][k] = values[(size_t)nodes[k] * 3 + c];
    ClaimP2TetrahedronNode<4>(values, nodes, v, pending, written);
    ClaimP2TetrahedronNode<5>(values, nodes, v, pending, written);
    ClaimP2TetrahedronNode<6>(values, nodes, v, pending, written);
    ClaimP2TetrahedronNode<7>(values, nodes, v, pending, written);
    ClaimP2TetrahedronNode<8>(values, nodes, v, pending, written);
    ClaimP2TetrahedronNode<9>(values, nodes, v, pending, written);
  }
}

}  // namespace

void LagrangeToBezier(int nbNodes, int degree, float *values, int ncomp, int nbElements,
                      const int *elemNodes, int nodesPerElement) {
  if (degree < 1 || degree > 10) {
    printf("error : degree %d not supported for vizualisation \n", degree);
    Fail();
  }
  if (degree == 1) return;

  int kind = 0;
  while (kind < kKinds && NodeCount(Kind(kind), degree) != nodesPerElement) kind++;
  if (kind == kKinds) {
    printf(" error : no element of degree %d with %d vertices \n", degree, nodesPerElement);
    Fail();
  }
  const ElementConversion convert = kTable[degree - 2][kind];
  if (!convert) {
    printf("warning: conversion LagrangeToBezier not done for %s%d, solution capping possibly not "
           "accurate \n", kWarningName[kind], degree);
    return;
  }
  if (nbElements <= 0 || ncomp <= 0 || nbNodes <= 0) return;

  // Index arithmetic below is done in size_t; the guard keeps the documented int contract
  // honest instead of letting a wrapped size allocate a short buffer.
  if ((long long)nbNodes * ncomp > INT_MAX) {
    printf("  ## ERROR LagrangeToBezier: %d nodes x %d components exceed the int range\n",
           nbNodes, ncomp);
    Fail();
  }
  const int nv = kVertexCount[kind];
  // At most one pending entry per node, and at most one per non-vertex position.
  const size_t capacity = std::min((size_t)nbNodes, (size_t)nbElements * (size_t)(nodesPerElement - nv));
  const size_t elementSize = (size_t)nodesPerElement * ncomp;
  Pending pending = {(float *)malloc(capacity * ncomp * sizeof(float)), (int *)malloc(capacity * sizeof(int)), 0};
  unsigned char *written = (unsigned char *)calloc((size_t)nbNodes, 1);
  float *in = (float *)malloc(elementSize * sizeof(float));
  float *out = (float *)malloc(elementSize * sizeof(float));
  // The pending list and the flags are written at random places: huge pages over their whole
  // pages spare a fault per 4 kB (advice only).
  HugePages(pending.values, capacity * ncomp * sizeof(float));
  HugePages(pending.nodes, capacity * sizeof(int));
  HugePages(written, (size_t)nbNodes);
  if (!pending.values || !pending.nodes || !written || !in || !out) {
    printf("  ## ERROR LagrangeToBezier: cannot allocate the working memory for %d nodes x %d "
           "components\n", nbNodes, ncomp);
    Fail();
  }

  if (ncomp == 3 && convert == P2TetrahedronLagrangeToBezier)
    ConvertP2Tetrahedra3(values, pending, written, nbElements, elemNodes);
  else if (ncomp == 3)
    ConvertElements<3>(ncomp, values, pending, written, in, out, nbElements, elemNodes,
                       nodesPerElement, nv, convert);
  else if (ncomp == 1)
    ConvertElements<1>(ncomp, values, pending, written, in, out, nbElements, elemNodes,
                       nodesPerElement, nv, convert);
  else
    ConvertElements<0>(ncomp, values, pending, written, in, out, nbElements, elemNodes,
                       nodesPerElement, nv, convert);

  for (size_t k = 0; k < pending.count; k++) {
    const float *src = pending.values + k * ncomp;
    float *dst = values + (size_t)pending.nodes[k] * ncomp;
    for (int c = 0; c < ncomp; c++) dst[c] = src[c];
  }
  free(out);
  free(in);
  free(written);
  free(pending.nodes);
  free(pending.values);
}
