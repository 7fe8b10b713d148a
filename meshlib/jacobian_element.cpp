// Normalized jacobian of one element: Bezier control points, Bernstein coefficients of the
// determinant, division by their signed mean, samples at the lattice nodes of the jacobian
// degree capped at 10. Dividing by the signed mean is deliberate: a mirrored straight element
// shows 1 like the original; only a sign change inside one element shows below 0.
#include <cmath>

#include "bezier/bezier.h"
#include "meshlib/jacobian_tables.h"
#include "meshlib/meshlib.h"

namespace {

// Computes the normalized jacobian samples of one element from its node coordinates. The kind
// selects a lattice, a coefficient family and a degree formula, and the rest is one shared path:
// gather the nodes, convert them to Bezier points, accumulate determinant coefficients, divide
// them by one scale, evaluate them at the lattice nodes. The exported functions at the end only
// fix kind, degree and converter for that path. The arrays in the selector functions are indexed
// by the enumerator, so their order must follow it.
enum Kind { TRI, QUA, TET, PRI, PYR, HEX };
typedef void (*ToBezier)(int, const double *, double *);

int lattice(Kind k) {
  const int lat[] = {ZUB_LAT_TRI, ZUB_LAT_QUA, ZUB_LAT_TET, ZUB_LAT_PRI, ZUB_LAT_PYR, ZUB_LAT_HEX};
  return lat[k];
}
// Pyramids use the hexahedron family because their control net is rewritten as a hexahedron net
// before the accumulation.
int family(Kind k) {
  const int fam[] = {ZUB_JAC_TRI, ZUB_JAC_QUA, ZUB_JAC_TET, ZUB_JAC_PRI, ZUB_JAC_HEX, ZUB_JAC_HEX};
  return fam[k];
}
// The determinant is a product of two or three first derivatives, so their degrees add up. A
// simplex derivative has degree d - 1, which gives 3 * 3 = 9 for a degree-4 tetrahedron. A tensor
// direction is lowered in only one of the factors, which gives 4 + 4 + 3 = 11 for a degree-4
// hexahedron.
int jacobianDegree(Kind k, int d) {
  switch (k) {
    case TRI: return 2 * d - 2;
    case QUA: return 2 * d - 1;
    case TET: return 3 * d - 3;
    default: return 3 * d - 1;
  }
}

// Largest work arrays: the degree-4 hexahedron (125 nodes, 1,728 coefficients).
enum { MAX_NODES = 125, MAX_COEF = 1728 };

// The term table is dereferenced directly, so d must be 1 to 4, and at least 2 for TRI and TET.
// out needs room for one value per lattice node of degree s.
void normalizedJacobian(Kind kind, int d, ToBezier toBezier, const double *crd, const int *nodes, double *out) {
  if (!out) return;
  const int npe = zub_LatticeSize(lattice(kind), d);
  const int j = jacobianDegree(kind, d);
  // Only the sample positions are capped: the coefficients keep degree j, so with j = 11 the full
  // polynomial is evaluated on the degree-10 lattice.
  const int s = j > ZUB_MAX_LATTICE_DEGREE ? ZUB_MAX_LATTICE_DEGREE : j;
  const JacobianTermTable *tab = zub_GetJacobianTermTable(family(kind), d);
  double gathered[3 * MAX_NODES], bezier[3 * MAX_NODES], net[3 * MAX_NODES], raw[MAX_COEF], uni[MAX_COEF];
  for (int k = 0; k < npe; k++)
    for (int c = 0; c < 3; c++) gathered[3 * k + c] = crd[3 * (size_t)nodes[k] + c];
  const double *ctrl = gathered;
  // Without a converter the nodes are used as control points directly, which holds for degree 1,
  // where both coincide.
  if (toBezier) {
    toBezier(3, gathered, bezier);
    ctrl = bezier;
  }
  // The pyramid becomes a hexahedron net of the same degree, which is why the node map of the
  // hexahedron table is passed along and (j + 1)^3 coefficients follow.
  if (kind == PYR) {
    zub_Pyr2Hex(d, 3, ctrl, zub_GetPyramidNodeMap(d), net, tab->nodeMap);
    ctrl = net;
  }
  int ncoef;
  switch (kind) {
    case TRI: ncoef = (j + 1) * (j + 2) / 2; break;
    case QUA: ncoef = (j + 1) * (j + 1); break;
    case TET: ncoef = (j + 1) * (j + 2) * (j + 3) / 6; break;
    // Raw prism coefficients have triangle degree 3d - 2 and layer degree 3d - 1: for d = 1 that
    // is 3 * 3 = 9 values.
    case PRI: ncoef = (3 * d) * (3 * d) * (3 * d - 1) / 2; break;
    default: ncoef = (j + 1) * (j + 1) * (j + 1); break;
  }
  // The accumulation adds into its target, so the coefficients must start from zero.
  for (int i = 0; i < ncoef; i++) raw[i] = 0;
  zub_AccumulateJacobianCoefficients(tab, ctrl, raw);
  double *coef = raw;
  // The prism evaluator takes one degree for both directions, so the triangle degree is raised to
  // j first. For d = 1 the 9 coefficients become 18, and ncoef must follow because the mean runs
  // over the new set.
  if (kind == PRI) {
    zub_JacPriDegUniformization(d, raw, uni);
    coef = uni;
    ncoef = (j + 1) * (j + 1) * (j + 2) / 2;
  }
  // Normalise by the mean (pyramids: three times it); coefficients that cancel out fall back
  // to half the mean absolute value, all-zero ones stay as they are.
  const double factor = kind == PYR ? 3.0 : 1.0;
  double sum = 0;
  for (int i = 0; i < ncoef; i++) sum += coef[i];
  const double mean = sum / ncoef;
  double scale = 0;
  if (fabs(mean) >= 1e-19) {
    scale = factor * mean;
  } else {
    double abs = 0;
    for (int i = 0; i < ncoef; i++) abs += fabs(coef[i]);
    const double a = abs / (2.0 * ncoef);
    // Coefficients 1 and -1 have mean 0 and a = 2 / 4 = 0.5, so they become 2 and -2.
    if (fabs(a) >= 1e-19) scale = factor * a;
  }
  if (scale != 0)
    for (int i = 0; i < ncoef; i++) coef[i] /= scale;

  const int lat = lattice(kind), w = zub_LatticeWidth(lat);
  const int *rows = zub_LatticeRows(lat, s);
  const int nsamp = zub_LatticeSize(lat, s);
  // Hexahedra: the u reduction of the coefficients is shared by the samples of one u, at most
  // ZUB_MAX_LATTICE_DEGREE + 1 planes.
  enum { MAX_PLANE = 12 * 12 };
  double planes[(ZUB_MAX_LATTICE_DEGREE + 1) * MAX_PLANE];
  bool planeDone[ZUB_MAX_LATTICE_DEGREE + 1] = {};
  // Tetrahedra: all samples reduced together, level by level.
  if (kind == TET && j <= 16) {
    enum { MAX_SAMPLES = (ZUB_MAX_LATTICE_DEGREE + 1) * (ZUB_MAX_LATTICE_DEGREE + 2) * (ZUB_MAX_LATTICE_DEGREE + 3) / 6 };
    double x[4][MAX_SAMPLES];
    for (int k = 0; k < nsamp; k++)
      for (int c = 0; c < 4; c++) x[c][k] = (double)rows[k * w + c] / s;
    zubEvaluateTetrahedronPoints(coef, j, nsamp, x[0], x[1], x[2], x[3], out);
    return;
  }
  for (int k = 0; k < nsamp; k++) {
    const int *m = rows + k * w;
    double x[4];
    for (int c = 0; c < w; c++) x[c] = (double)m[c] / s;
    switch (kind) {
      case TRI: out[k] = zub_EvaluateJacOnTriangle(coef, j, x[0], x[1], x[2]); break;
      case QUA: out[k] = zub_EvaluateJacOnQuadrilateral(coef, j, x[0], x[1]); break;
      case TET: out[k] = zub_EvaluateJacOnTetrahedron(coef, j, x[0], x[1], x[2], x[3]); break;
      case PRI: out[k] = zub_EvaluateJacOnPrism(coef, j, x[0], x[1], x[2], x[3]); break;
      case HEX: {
        double *plane = planes + m[0] * MAX_PLANE;
        // Samples with the same m[0] have the same u, so the first one fills the plane and the
        // later ones reuse it.
        if (!planeDone[m[0]]) zubReduceHexahedronInU(coef, j, x[0], plane), planeDone[m[0]] = true;
        out[k] = zubEvaluateHexahedronPlane(plane, j, x[1], x[2]);
        break;
      }
      case PYR:
        // A pyramid point maps to the hexahedron by dividing by 1 - x[2]: (0.1, 0, 0.5) becomes
        // (0.2, 0, 0.5). At the apex that divisor is zero, so one fixed point of the top face
        // stands for it.
        if (fabs(1 - x[2]) < 0.001)
          out[k] = zub_EvaluateJacOnHexahedron(coef, j, 0, 0, 1);
        else
          out[k] = zub_EvaluateJacOnHexahedron(coef, j, x[0] / (1 - x[2]), x[1] / (1 - x[2]), x[2]);
        break;
    }
  }
}

}  // namespace

// Gives each combination the common signature that the element loops store as a function pointer.
#define ZUB_NJ_DEF(name, kind, d, conv) \
  void name(const double *crd, const int *nodes, double *out) { normalizedJacobian(kind, d, conv, crd, nodes, out); }

ZUB_NJ_DEF(zub_ComputeQ1QuadNormalizedJacobian, QUA, 1, nullptr)
ZUB_NJ_DEF(zub_ComputeP1PrismNormalizedJacobian, PRI, 1, nullptr)
ZUB_NJ_DEF(zub_ComputeP1PyrNormalizedJacobian, PYR, 1, nullptr)
ZUB_NJ_DEF(zub_ComputeQ1HexaNormalizedJacobian, HEX, 1, nullptr)
ZUB_NJ_DEF(zub_ComputeP2TriNormalizedJacobian, TRI, 2, P2TriangleLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeQ2QuadNormalizedJacobian, QUA, 2, Q2QuadrilateralLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP2TetraNormalizedJacobian, TET, 2, P2TetrahedronLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP2PrismNormalizedJacobian, PRI, 2, P2PrismLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP2PyrNormalizedJacobian, PYR, 2, P2PyramidLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeQ2HexaNormalizedJacobian, HEX, 2, Q2HexahedronLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP3TriNormalizedJacobian, TRI, 3, P3TriangleLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeQ3QuadNormalizedJacobian, QUA, 3, Q3QuadrilateralLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP3TetraNormalizedJacobian, TET, 3, P3TetrahedronLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP3PrismNormalizedJacobian, PRI, 3, P3PrismLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP3PyrNormalizedJacobian, PYR, 3, P3PyramidLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeQ3HexaNormalizedJacobian, HEX, 3, Q3HexahedronLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP4TriNormalizedJacobian, TRI, 4, P4TriangleLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeQ4QuadNormalizedJacobian, QUA, 4, Q4QuadrilateralLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP4TetraNormalizedJacobian, TET, 4, P4TetrahedronLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP4PrismNormalizedJacobian, PRI, 4, P4PrismLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeP4PyrNormalizedJacobian, PYR, 4, P4PyramidLagrangeToBezier_Double)
ZUB_NJ_DEF(zub_ComputeQ4HexaNormalizedJacobian, HEX, 4, Q4HexahedronLagrangeToBezier_Double)
