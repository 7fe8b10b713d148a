// Jacobian coefficients over resolved tables, shared by the term tables and the element code.
#pragma once

#include "meshlib/meshlib.h"

// The accumulation of zub_Compute{Triangle,Quad,Tetra,Prism,Hexa}ControlCoefficients for a
// table of zub_GetJacobianTermTable, with every lattice position of the table resolved once,
// when the table is built: the same operations in the same order, so coef (zeroed by the
// caller) receives the same values.
void zub_AccumulateJacobianCoefficients(const JacobianTermTable *table, const double *ctrl, double *coef);
