// Jacobian coefficients over resolved tables, shared by the term tables and the element code.
#pragma once

#include "meshlib/meshlib.h"

// The accumulation of zub_Compute{Triangle,Quad,Tetra,Prism,Hexa}ControlCoefficients for a
// table of zub_GetJacobianTermTable, with every lattice position of the table resolved once,
// when the table is built: the same operations in the same order, so coef (zeroed by the
// caller) receives the same values.
void zub_AccumulateJacobianCoefficients(const JacobianTermTable *table, const double *ctrl, double *coef);

// zub_EvaluateJacOnHexahedron in two steps: the reduction of every line along u to the plane of
// (m = n + 1)^2 values, then the reductions along v and w of a plane. The same operations, so
// samples that share u can share the first step and still get the same values.
void zubReduceHexahedronInU(const double *coef, int n, double u, double *plane);
double zubEvaluateHexahedronPlane(const double *plane, int n, double v, double w);

// zub_EvaluateJacOnTetrahedron at count points at once (barycentric u, v, w, t given per point),
// for degree n <= 16: every point reduced with the same operations in the same order as the
// one-point function, level by level across the points, so out[k] receives the same value.
// The points must lie in the tetrahedron (no check of their sum).
void zubEvaluateTetrahedronPoints(const double *coef, int n, int count, const double *u, const double *v,
                                  const double *w, const double *t, double *out);
