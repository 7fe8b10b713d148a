// The table of stored entity kinds shared by the accessors, the solution lists and the copy.
#include "meshlib/kinds.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

// Tag and tag are pasted into member names: Tri, tri yields nbrTri, maxTri, triIdx, triRef,
// triSol, triJac and triVal, so zub_object needs all seven. The values are positional and must
// follow the field order of ZubKind.
#define ZUB_K_ELT(typ, lat, deg, nod, Tag, tag, word, Word)                                      \
  {typ, lat, deg, nod, &zub_object::nbr##Tag, &zub_object::max##Tag, &zub_object::tag##Idx,      \
   &zub_object::tag##Ref, &zub_object::tag##Sol, &zub_object::tag##Jac, &zub_object::tag##Val,  \
   word, Word}
// Edge rows carry null jac and val members, so code walking the table has to test those two before
// applying them to an object.
#define ZUB_K_EDG(typ, deg, nod, Tag, tag, word, Word)                                           \
  {typ, ZUB_LAT_EDG, deg, nod, &zub_object::nbr##Tag, &zub_object::max##Tag,                     \
   &zub_object::tag##Idx, &zub_object::tag##Ref, &zub_object::tag##Sol, nullptr, nullptr, word, \
   Word}

// forKinds visits the rows in this order, and the text of zub_ListElementsOfKinds follows it. The
// node count is the stride of the index array: 27 = 3*3*3 for the Q2 hexahedron, 40 = 10*4 for the
// P3 prism, 55 = 1+4+9+16+25 for the P4 pyramid.
const ZubKind zubKinds[30] = {
    {2, -1, 0, 1, &zub_object::nbrCor, &zub_object::maxCor, &zub_object::corIdx,
     &zub_object::corRef, &zub_object::corSol, nullptr, nullptr, "corner", "Corner"},
    ZUB_K_EDG(3, 1, 2, Edg, edg, "edge", "Edge"),
    {4, -1, 0, 1, &zub_object::nbrRid, &zub_object::maxRid, &zub_object::ridIdx,
     &zub_object::ridRef, nullptr, nullptr, nullptr, "ridge", "Ridge"},
    ZUB_K_ELT(5, ZUB_LAT_TRI, 1, 3, Tri, tri, "triangle", "Triangle"),
    ZUB_K_ELT(7, ZUB_LAT_QUA, 1, 4, Qua, qua, "quadrilateral", "Quadrilateral"),
    ZUB_K_ELT(8, ZUB_LAT_TET, 1, 4, Tet, tet, "tetrahedron", "Tetrahedron"),
    ZUB_K_ELT(9, ZUB_LAT_PYR, 1, 5, Pyr, pyr, "pyramid", "Pyramid"),
    ZUB_K_ELT(10, ZUB_LAT_PRI, 1, 6, Pri, pri, "prism", "Prism"),
    ZUB_K_ELT(11, ZUB_LAT_HEX, 1, 8, Hex, hex, "hexahedron", "Hexahedron"),
    ZUB_K_EDG(12, 2, 3, P2Edg, p2Edg, "P2-edge", "P2-Edge"),
    ZUB_K_ELT(13, ZUB_LAT_TRI, 2, 6, P2Tri, p2Tri, "P2-triangle", "P2-Triangle"),
    ZUB_K_ELT(14, ZUB_LAT_QUA, 2, 9, Q2Qua, q2Qua, "Q2-quadrilateral", "Q2-Quadrilateral"),
    ZUB_K_ELT(15, ZUB_LAT_TET, 2, 10, P2Tet, p2Tet, "P2-tetrahedron", "P2-Tetrahedron"),
    ZUB_K_ELT(16, ZUB_LAT_HEX, 2, 27, Q2Hex, q2Hex, "Q2-hexahedron", "Q2-Hexahedron"),
    ZUB_K_ELT(17, ZUB_LAT_PYR, 2, 14, P2Pyr, p2Pyr, "P2-pyramid", "P2-Pyramid"),
    ZUB_K_ELT(18, ZUB_LAT_PRI, 2, 18, P2Pri, p2Pri, "P2-prism", "P2-Prism"),
    ZUB_K_EDG(19, 3, 4, P3Edg, p3Edg, "P3-edge", "P3-Edge"),
    ZUB_K_ELT(20, ZUB_LAT_TRI, 3, 10, P3Tri, p3Tri, "P3-triangle", "P3-Triangle"),
    ZUB_K_ELT(21, ZUB_LAT_QUA, 3, 16, Q3Qua, q3Qua, "Q3-quadrilateral", "Q3-Quadrilateral"),
    ZUB_K_ELT(22, ZUB_LAT_TET, 3, 20, P3Tet, p3Tet, "P3-tetrahedron", "P3-Tetrahedron"),
    ZUB_K_ELT(23, ZUB_LAT_HEX, 3, 64, Q3Hex, q3Hex, "Q3-hexahedron", "Q3-Hexahedron"),
    ZUB_K_ELT(24, ZUB_LAT_PYR, 3, 30, P3Pyr, p3Pyr, "P3-pyramid", "P3-Pyramid"),
    ZUB_K_ELT(25, ZUB_LAT_PRI, 3, 40, P3Pri, p3Pri, "P3-prism", "P3-Prism"),
    ZUB_K_EDG(26, 4, 5, P4Edg, p4Edg, "P4-edge", "P4-Edge"),
    ZUB_K_ELT(27, ZUB_LAT_TRI, 4, 15, P4Tri, p4Tri, "P4-triangle", "P4-Triangle"),
    ZUB_K_ELT(28, ZUB_LAT_QUA, 4, 25, Q4Qua, q4Qua, "Q4-quadrilateral", "Q4-Quadrilateral"),
    ZUB_K_ELT(29, ZUB_LAT_TET, 4, 35, P4Tet, p4Tet, "P4-tetrahedron", "P4-Tetrahedron"),
    ZUB_K_ELT(30, ZUB_LAT_HEX, 4, 125, Q4Hex, q4Hex, "Q4-hexahedron", "Q4-Hexahedron"),
    ZUB_K_ELT(31, ZUB_LAT_PYR, 4, 55, P4Pyr, p4Pyr, "P4-pyramid", "P4-Pyramid"),
    ZUB_K_ELT(32, ZUB_LAT_PRI, 4, 75, P4Pri, p4Pri, "P4-prism", "P4-Prism"),
};

// Searches instead of indexing, since code 6 has no row and breaks a fixed offset: triangle 5 is
// row 3, but quadrilateral 7 is row 4.
const ZubKind *zubKindOf(int typ) {
  for (const ZubKind &k : zubKinds)
    if (k.typ == typ) return &k;
  return nullptr;
}

zub_solution *zub_object::*zubSolutionList(int solTyp) {
  switch (solTyp) {
    case 100: return &zub_object::verSol;
    case 101: return &zub_object::corSol;
    case 135: return &zub_object::bndPolSol;
    case 136: return &zub_object::polyhSol;
  }
  // Codes 102 to 129 form four blocks of seven, one per degree, so the division gives the degree:
  // 108 gives 1 + 6/7 = 1, 109 gives 1 + 7/7 = 2 and 129 gives 1 + 27/7 = 4.
  if (solTyp < 102 || solTyp > 129) return nullptr;
  const int typ = zub_SolTyp2EntTyp(solTyp, 1 + (solTyp - 102) / 7);
  const ZubKind *k = zubKindOf(typ);
  return k ? k->sol : nullptr;
}

namespace {

// The element kinds of the families and degrees, in type-code order; corners and ridges have
// no family.
template <class F>
int forKinds(const zub_object *obj, unsigned families, int minDeg, int maxDeg, F each) {
  int total = 0;
  if (!obj) return 0;
  for (const ZubKind &k : zubKinds) {
    // The negative test has to come first: corners and ridges have latKind -1, and shifting by it
    // is undefined.
    if (k.latKind < 0 || !(families & (1u << k.latKind)) || k.deg < minDeg || k.deg > maxDeg) continue;
    const int n = obj->*k.nbr;
    if (n <= 0) continue;
    total += n;
    each(k, n);
  }
  return total;
}

}  // namespace

int zub_CountElementsOfKinds(const zub_object *obj, unsigned families, int minDeg, int maxDeg) {
  return forKinds(obj, families, minDeg, maxDeg, [](const ZubKind &, int) {});
}

int zub_WorkingDimension(const zub_object *obj) {
  if (!obj) return 0;
  // Only a stored dimension of 3 is questioned, and one volume element is enough to confirm it;
  // otherwise the z extent decides.
  if (obj->dim != 3 || zub_CountElementsOfKinds(obj, ZUB_FAMILY_VOLUMES, 1, 4) > 0) return obj->dim;
  const int n = obj->nbrVer;
  if (n < 1 || (!obj->verCrd && !obj->verCrdFlt)) return 3;
  double lo = INFINITY, hi = -INFINITY, side = 0;
  for (int c = 0; c < 3; c++) {
    double a = INFINITY, b = -INFINITY;
    // Vertices are numbered from 1 and the triple of vertex v starts at 3*v, so the first triple
    // is not read.
    for (int v = 1; v <= n; v++) {
      const double x = obj->verCrd ? obj->verCrd[3 * (size_t)v + c] : obj->verCrdFlt[3 * (size_t)v + c];
      a = std::fmin(a, x);
      b = std::fmax(b, x);
    }
    side = std::fmax(side, b - a);
    if (c == 2) lo = a, hi = b;
  }
  // Relative to the mesh's size, so that coordinates written with rounding still count as one
  // plane at every scale; and within the rounding of the z values themselves, which is relative
  // to their magnitude: a plane mesh far from z = 0 (2 wide at z = 1e4, or 2e-8 wide at z = 5)
  // whose z a writer rounded to 16 digits, or moved by a few operations, differs by a few ulps
  // of its z, more than 1e-12 of its size.
  const double magnitude = std::fmax(std::fabs(lo), std::fabs(hi));
  // With z near 1e4 and a width of 2, the size term is 2e-12 and the magnitude term about 1.8e-11,
  // so a z spread of 1e-11 still gives 2. Equality counts because both terms are 0 for a single
  // vertex at the origin.
  return hi - lo <= std::fmax(1e-12 * side, 8 * DBL_EPSILON * magnitude) ? 2 : 3;
}

int zub_ListElementsOfKinds(const zub_object *obj, unsigned families, int minDeg, int maxDeg, char *text,
                            size_t size) {
  size_t used = 0;
  if (text && size) text[0] = '\0';
  return forKinds(obj, families, minDeg, maxDeg, [&](const ZubKind &k, int n) {
    // A full or null buffer stops only the writing; forKinds keeps adding, so the returned total
    // includes kinds that did not fit.
    if (!text || used >= size) return;
    const int w = snprintf(text + used, size - used, "%s%d %s", used ? ", " : "", n, zub_EntTypKeyword(k.typ));
    // snprintf returns the length it wanted, so a truncated entry pushes used to size or beyond
    // and ends the writing: 11 characters into 10 bytes leave 9 and set used to 11.
    used = w < 0 ? size : used + (size_t)w;
  });
}
