// The dispatcher's own conversions of edges, triangles and quadrilaterals of degrees 2 to 6.
// Inputs are widened to double, products and sums are formed in double (left to right, in the
// order written), and each control value is rounded to float once, when stored. The exceptions
// are deliberate and keep the results bit for bit what stored views and files were made with:
// the bracketed groups of the degree-3 triangle centre and of the degree-2 to -4 quadrilateral
// inner nodes are added in single precision, and the products marked "single" below are formed
// in single precision before being widened. Later rows read earlier control values back from
// the output buffer as the stored floats.
#include "bezier/dispatch_formulas.h"

namespace bezier_dispatch {

namespace {

// Edge rows of degrees 2 to 5: integer weights over a common denominator, the weighted sum
// divided once at the end (a double division, not a product with the reciprocal). pos is the
// lattice position along the edge: 0 the first vertex, d the second, 1..d-1 the inner nodes.
struct IntegerRow {
  int count;
  int denominator;
  int pos[6];
  int weight[6];
};

const IntegerRow kEdgeP2Rows[1] = {{3, 2, {1, 0, 2}, {4, -1, -1}}};
const IntegerRow kEdgeP3Rows[2] = {{4, 6, {1, 2, 0, 3}, {18, -9, -5, 2}},
                                   {4, 6, {2, 1, 3, 0}, {18, -9, -5, 2}}};
const IntegerRow kEdgeP4Rows[3] = {{5, 12, {0, 4, 1, 2, 3}, {-13, -3, 48, -36, 16}},
                                   {5, 18, {0, 4, 1, 2, 3}, {13, 13, -64, 120, -64}},
                                   {5, 12, {0, 4, 1, 2, 3}, {-3, -13, 16, -36, 48}}};
const IntegerRow kEdgeP5Rows[4] = {
    {6, 60, {0, 5, 1, 2, 3, 4}, {-77, 12, 300, -300, 200, -75}},
    {6, 240, {0, 5, 1, 2, 3, 4}, {269, -154, -1450, 2950, -2300, 925}},
    {6, 240, {0, 5, 1, 2, 3, 4}, {-154, 269, 925, -2300, 2950, -1450}},
    {6, 60, {0, 5, 1, 2, 3, 4}, {12, -77, -75, 200, -300, 300}}};

const IntegerRow *const kEdgeRows[6] = {nullptr, nullptr, kEdgeP2Rows, kEdgeP3Rows, kEdgeP4Rows,
                                        kEdgeP5Rows};

// Converts the d - 1 inner nodes of one edge of degree d (2 to 5) for component c: va and vb are
// the local nodes of its first and second vertex, first the local node of its inner node next to
// va; the inner nodes are first .. first + d - 2, running from va towards vb.
void IntegerEdge(int d, int ncomp, int c, const float *in, float *out, int va, int vb, int first) {
  const IntegerRow *rows = kEdgeRows[d];
  for (int t = 1; t < d; t++) {
    const IntegerRow &row = rows[t - 1];
    double sum = 0.0;
    for (int k = 0; k < row.count; k++) {
      const int p = row.pos[k];
      const int node = p == 0 ? va : p == d ? vb : first + p - 1;
      const double term = (double)row.weight[k] * (double)in[node * ncomp + c];
      sum = k == 0 ? term : sum + term;
    }
    out[(first + t - 1) * ncomp + c] = (float)(sum / (double)row.denominator);
  }
}

// Walks a weight table for every component, components outermost.
void ApplyTable(const Table &table, int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) {
    const Term *term = table.terms;
    for (int r = 0; r < table.nrows; r++) {
      const Row &row = table.rows[r];
      double sum = 0.0;
      for (int k = 0; k < row.count; k++, term++) {
        const float x = (term->stored ? out : in)[term->node * ncomp + c];
        const double t = term->single ? (double)((float)term->weight * x) : term->weight * (double)x;
        sum = k == 0 ? t : sum + t;
      }
      out[row.node * ncomp + c] = (float)sum;
    }
  }
}

void CopyVertices(int nv, int ncomp, const float *in, float *out) {
  for (int k = 0; k < nv * ncomp; k++) out[k] = in[k];
}

}  // namespace

// ---- edges ----------------------------------------------------------------------------------

void EdgeP2(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) IntegerEdge(2, ncomp, c, in, out, 0, 1, 2);
}
void EdgeP3(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) IntegerEdge(3, ncomp, c, in, out, 0, 1, 2);
}
void EdgeP4(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) IntegerEdge(4, ncomp, c, in, out, 0, 1, 2);
}
void EdgeP5(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) IntegerEdge(5, ncomp, c, in, out, 0, 1, 2);
}
void EdgeP6(int ncomp, const float *in, float *out) {
  CopyVertices(2, ncomp, in, out);
  ApplyTable(kEdgeP6, ncomp, in, out);
}

// ---- triangles --------------------------------------------------------------------------------

void TriangleP2(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) {
    IntegerEdge(2, ncomp, c, in, out, 0, 1, 3);
    IntegerEdge(2, ncomp, c, in, out, 1, 2, 4);
    // Edge 2 runs from vertex 2 to vertex 0, yet vertex 0 is subtracted first.
    const double v0 = in[0 * ncomp + c], v2 = in[2 * ncomp + c], l5 = in[5 * ncomp + c];
    out[5 * ncomp + c] = (float)((4.0 * l5 - v0 - v2) / 2.0);
  }
}

void TriangleP3(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) {
    IntegerEdge(3, ncomp, c, in, out, 0, 1, 3);
    IntegerEdge(3, ncomp, c, in, out, 1, 2, 5);
    IntegerEdge(3, ncomp, c, in, out, 2, 0, 7);
    auto V = [&](int k) { return in[k * ncomp + c]; };
    auto P = [&](int k) { return out[k * ncomp + c]; };
    // Both sums in single precision, in this order.
    const float sv = (V(0) + V(1)) + V(2);
    const float se = ((((P(3) + P(4)) + P(8)) + P(7)) + P(5)) + P(6);
    const double centre = (4.5 * (double)V(9) - 0.16666666666666666 * (double)sv) - 0.5 * (double)se;
    out[9 * ncomp + c] = (float)centre;
  }
}

namespace {

// Inner nodes of the degree-4 triangle. Each row: the node's own Lagrange value (weight 8, the
// product formed in single precision), the two other inner values, the three vertices, then the
// nine edge control values, in this order.
struct TriangleP4Row {
  int node;
  int lagrange[3];
  int vertex[3];
  int edge[9];
};
const TriangleP4Row kTriangleP4Rows[3] = {
    {12, {12, 13, 14}, {0, 1, 2}, {3, 4, 5, 11, 10, 9, 6, 7, 8}},
    {13, {13, 14, 12}, {1, 2, 0}, {6, 7, 8, 5, 4, 3, 9, 10, 11}},
    {14, {14, 12, 13}, {2, 0, 1}, {8, 7, 6, 9, 10, 11, 3, 4, 5}}};
// Weights by role: the two edges through the node's own vertex (nearest node first), then the
// opposite edge.
const double kTriangleP4EdgeWeight[9] = {-7.0 / 8, -7.0 / 16, 1.0 / 8,  -7.0 / 8, -7.0 / 16,
                                         1.0 / 8,  7.0 / 24,  5.0 / 16, 7.0 / 24};

}  // namespace

void TriangleP4(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) {
    IntegerEdge(4, ncomp, c, in, out, 0, 1, 3);
    IntegerEdge(4, ncomp, c, in, out, 1, 2, 6);
    IntegerEdge(4, ncomp, c, in, out, 2, 0, 9);
    for (const TriangleP4Row &row : kTriangleP4Rows) {
      auto L = [&](int k) { return (double)in[k * ncomp + c]; };
      double s = (double)(8.0f * in[row.lagrange[0] * ncomp + c]);
      s += (-8.0 / 3) * L(row.lagrange[1]);
      s += (-8.0 / 3) * L(row.lagrange[2]);
      s += (-23.0 / 48) * L(row.vertex[0]);
      s += (7.0 / 48) * L(row.vertex[1]);
      s += (7.0 / 48) * L(row.vertex[2]);
      for (int k = 0; k < 9; k++) s += kTriangleP4EdgeWeight[k] * (double)out[row.edge[k] * ncomp + c];
      out[row.node * ncomp + c] = (float)s;
    }
  }
}

void TriangleP5(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) {
    IntegerEdge(5, ncomp, c, in, out, 0, 1, 3);
    IntegerEdge(5, ncomp, c, in, out, 1, 2, 7);
    IntegerEdge(5, ncomp, c, in, out, 2, 0, 11);
  }
  ApplyTable(kTriangleP5Inner, ncomp, in, out);
}

void TriangleP6(int ncomp, const float *in, float *out) {
  CopyVertices(3, ncomp, in, out);
  ApplyTable(kTriangleP6, ncomp, in, out);
}

// ---- quadrilaterals ---------------------------------------------------------------------------

namespace {

// The inner formulas of degrees 3 and 4 are written for one node and turned to the others: the
// quarter turn (i, j) -> (d - j, i) takes vertex v to v + 1, the k-th node of edge e to the k-th
// node of edge e + 1, and each group of inner nodes (4 nodes each) to its next member.
struct QuadTurn {
  int d, r;
  int operator()(int node) const {
    const int ne = 4 + 4 * (d - 1);
    if (node < 4) return (node + r) % 4;
    if (node < ne) {
      const int e = (node - 4) / (d - 1), k = (node - 4) % (d - 1);
      return 4 + ((e + r) % 4) * (d - 1) + k;
    }
    const int g = (node - ne) / 4, k = (node - ne) % 4;
    if (ne + 4 * g + 3 >= (d + 1) * (d + 1)) return node;  // the centre of degree 4
    return ne + 4 * g + (k + r) % 4;
  }
};

}  // namespace

void QuadrilateralQ2(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) {
    IntegerEdge(2, ncomp, c, in, out, 0, 1, 4);
    IntegerEdge(2, ncomp, c, in, out, 1, 2, 5);
    IntegerEdge(2, ncomp, c, in, out, 2, 3, 6);
    IntegerEdge(2, ncomp, c, in, out, 3, 0, 7);
    auto V = [&](int k) { return in[k * ncomp + c]; };
    auto P = [&](int k) { return out[k * ncomp + c]; };
    const float sv = ((V(0) + V(2)) + V(1)) + V(3);
    const float se = ((P(4) + P(5)) + P(6)) + P(7);
    const double inner = ((double)sv + 2.0 * (double)se) / 4.0;
    out[8 * ncomp + c] = (float)(4.0 * (double)V(8) - inner);
  }
}

void QuadrilateralQ3(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) {
    for (int e = 0; e < 4; e++) IntegerEdge(3, ncomp, c, in, out, e, (e + 1) % 4, 4 + 2 * e);
    for (int r = 0; r < 4; r++) {
      const QuadTurn n{3, r};
      auto L = [&](int k) { return in[n(k) * ncomp + c]; };
      auto P = [&](int k) { return out[n(k) * ncomp + c]; };
      double s = 9.0 * (double)L(12);
      s += (-9.0 / 2) * (double)(L(13) + L(15));
      s += (9.0 / 4) * (double)L(14);
      s += (-1.0 / 9) * (double)L(2);
      s += (-25.0 / 36) * (double)L(0);
      s += (5.0 / 18) * (double)(L(3) + L(1));
      s += (-5.0 / 6) * (double)(P(11) + P(4));
      s += (1.0 / 3) * (double)(P(6) + P(9));
      out[n(12) * ncomp + c] = (float)s;
    }
  }
}

void QuadrilateralQ4(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++) {
    for (int e = 0; e < 4; e++) IntegerEdge(4, ncomp, c, in, out, e, (e + 1) % 4, 4 + 3 * e);
    // Corners of the inner square, 16 to 19: 16 L(own), 9 L24 and the groups weighted 12 and 4
    // are single-precision products. Node 18 subtracts its 4-group before its 12-group.
    for (int r = 0; r < 4; r++) {
      const QuadTurn n{4, r};
      auto L = [&](int k) { return in[n(k) * ncomp + c]; };
      auto P = [&](int k) { return out[n(k) * ncomp + c]; };
      double s = (-13.0 / 48) * (double)(L(1) + L(3));
      s += (-169.0 / 144) * (double)L(0);
      s += (-1.0 / 16) * (double)L(2);
      s += (double)(16.0f * L(16));
      s += (16.0 / 9) * (double)L(18);
      s += (16.0 / 3) * (double)(L(19) + L(17));
      s += (double)(9.0f * in[24 * ncomp + c]);
      const double twelve = (double)(12.0f * (L(20) + L(23)));
      const double four = (double)(4.0f * (L(21) + L(22)));
      if (r == 2) {
        s -= four;
        s -= twelve;
      } else {
        s -= twelve;
        s -= four;
      }
      s += (-13.0 / 12) * (double)(P(15) + P(4));
      s += (-1.0 / 4) * (double)(P(7) + P(12));
      out[n(16) * ncomp + c] = (float)s;
    }
    // Middles of the inner square's sides, 20 to 23: 20 L24 is a single-precision product.
    for (int r = 0; r < 4; r++) {
      const QuadTurn n{4, r};
      auto L = [&](int k) { return in[n(k) * ncomp + c]; };
      auto P = [&](int k) { return out[n(k) * ncomp + c]; };
      double s = (169.0 / 216) * (double)(L(1) + L(0));
      s += (13.0 / 72) * (double)(L(2) + L(3));
      s += (80.0 / 3) * (double)L(20);
      s += (80.0 / 9) * (double)L(22);
      s += (32.0 / 3) * (double)(L(23) + L(21));
      s -= (double)(20.0f * in[24 * ncomp + c]);
      s += (-128.0 / 9) * (double)(L(16) + L(17));
      s += (-128.0 / 27) * (double)(L(19) + L(18));
      s += (-13.0 / 12) * (double)P(5);
      s += (13.0 / 18) * (double)(P(15) + P(7));
      s += (-1.0 / 4) * (double)P(11);
      out[n(20) * ncomp + c] = (float)s;
    }
    auto L = [&](int k) { return in[k * ncomp + c]; };
    auto P = [&](int k) { return out[k * ncomp + c]; };
    double s = (-169.0 / 324) * (double)(((L(0) + L(1)) + L(2)) + L(3));
    s += (400.0 / 9) * (double)L(24);
    s += (-640.0 / 27) * (double)(((L(20) + L(23)) + L(22)) + L(21));
    s += (1024.0 / 81) * (double)(((L(19) + L(18)) + L(16)) + L(17));
    s += (13.0 / 18) * (double)(((P(5) + P(14)) + P(8)) + P(11));
    out[24 * ncomp + c] = (float)s;
  }
}

void QuadrilateralQ5(int ncomp, const float *in, float *out) {
  for (int c = 0; c < ncomp; c++)
    for (int e = 0; e < 4; e++) IntegerEdge(5, ncomp, c, in, out, e, (e + 1) % 4, 4 + 4 * e);
  ApplyTable(kQuadrilateralQ5Inner, ncomp, in, out);
}

void QuadrilateralQ6(int ncomp, const float *in, float *out) {
  CopyVertices(4, ncomp, in, out);
  ApplyTable(kQuadrilateralQ6, ncomp, in, out);
}

}  // namespace bezier_dispatch
