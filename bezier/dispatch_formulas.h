// Internal to bezier/: the dispatcher's own conversions of edges, triangles and quadrilaterals of
// degrees 2 to 6, and the weight tables that the degree-5 and degree-6 ones walk.
#pragma once

namespace bezier_dispatch {

// One element: in and out hold nodes x ncomp floats, node-major (local node k, component c at
// k * ncomp + c). Fills the non-vertex slots of out (degree 6 also copies the vertices into out).
typedef void (*ElementConversion)(int ncomp, const float *in, float *out);

void EdgeP2(int ncomp, const float *in, float *out);
void EdgeP3(int ncomp, const float *in, float *out);
void EdgeP4(int ncomp, const float *in, float *out);
void EdgeP5(int ncomp, const float *in, float *out);
void EdgeP6(int ncomp, const float *in, float *out);
void TriangleP2(int ncomp, const float *in, float *out);
void TriangleP3(int ncomp, const float *in, float *out);
void TriangleP4(int ncomp, const float *in, float *out);
void TriangleP5(int ncomp, const float *in, float *out);
void TriangleP6(int ncomp, const float *in, float *out);
void QuadrilateralQ2(int ncomp, const float *in, float *out);
void QuadrilateralQ3(int ncomp, const float *in, float *out);
void QuadrilateralQ4(int ncomp, const float *in, float *out);
void QuadrilateralQ5(int ncomp, const float *in, float *out);
void QuadrilateralQ6(int ncomp, const float *in, float *out);

// A weight table: rows in evaluation order, each the sum, left to right in double, of its terms
// (weight times a value), rounded to float once when stored.
struct Term {
  double weight;            // nearest double of the exact rational weight
  short node;               // local node whose value the term reads
  unsigned char stored;     // 1: the control value already stored in out; 0: the input value
  unsigned char single;     // 1: product formed in single precision, then widened
};
struct Row {
  short node;   // local node written
  short count;  // number of terms, which follow the previous row's in Table::terms
};
struct Table {
  int nrows;
  const Row *rows;
  const Term *terms;
};

// Generated from the exact collocation inverses (bezier/dispatch_tables.cpp).
extern const Table kEdgeP6;           // nodes 2-6
extern const Table kTriangleP5Inner;  // nodes 15-20
extern const Table kQuadrilateralQ5Inner;  // nodes 20-35
extern const Table kTriangleP6;       // nodes 3-27
extern const Table kQuadrilateralQ6;  // nodes 4-48

}  // namespace bezier_dispatch
