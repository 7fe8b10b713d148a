// Entity and solution type codes and the conversions between them.
#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

#include <cstdio>

namespace {

// Translates between entity codes, solution codes, degrees and node counts. Codes 0 to 32 are
// looked up in kTypes; codes of degree 5 and above are decoded as the first code of the degree
// plus a kind offset. Solution codes 102 to 129 run in blocks of seven per degree, but put
// pyramids and prisms before hexahedra where entity codes put hexahedra first, so going from one
// to the other passes through the lattice kind. The numeric conversions return 0 when they have no
// answer, some with a status message.
struct TypeRow {
  int nodes;     // nodes per element, -1 refused
  int vertices;  // vertices of the straight element, -1 refused
  int bezier;    // multi-index length of a Bezier coefficient, -1 refused
  int deg;
  int solTyp;    // -1 refused
  const char *name;
};

const char kUnknown[] = "unknown type";

// Codes 0..40; codes of degrees 5..10 (33-39, 41-75) follow the rule in highOrderCode().
const TypeRow kTypes[41] = {
    {-1, -1, -1, 0, -1, " Any       type   "},
    {-1, -1, -1, 0, -1, " Vertex           "},
    {1, -1, -1, 0, 101, " Corner           "},
    {2, 2, 2, 1, 102, " Edge             "},
    {1, -1, -1, 0, -1, kUnknown},
    {3, 3, 3, 1, 103, " Triangle         "},
    {-1, -1, -1, 0, -1, kUnknown},
    {4, 4, 2, 1, 104, " Quadrilateral    "},
    {4, 4, 4, 1, 105, " Tetrahedra       "},
    {5, 5, 3, 1, 106, " Pyramid          "},
    {6, 6, 4, 1, 107, " Prism            "},
    {8, 8, 3, 1, 108, " Hexahedra        "},
    {3, 2, 2, 2, 109, " P2 Edge          "},
    {6, 3, 3, 2, 110, " P2 Triangle      "},
    {9, 4, 2, 2, 111, " Q2 Quadrilateral "},
    {10, 4, 4, 2, 112, " P2 Tetrahedra    "},
    {27, 8, 3, 2, 115, " Q2 Hexahedra     "},
    {14, 5, 3, 2, 113, " P2 Pyramid       "},
    {18, 6, 4, 2, 114, " P2 Prism         "},
    {4, 2, 2, 3, 116, " P3 Edge          "},
    {10, 3, 3, 3, 117, " P3 Triangle      "},
    {16, 4, 2, 3, 118, " Q3 Quadrilateral "},
    {20, 4, 4, 3, 119, " P3 Tetrahedra    "},
    {64, 8, 3, 3, 122, " Q3 Hexahedra     "},
    {30, 5, 3, 3, 120, " P3 Pyramid       "},
    {40, 6, 4, 3, 121, " P3 Prism         "},
    {5, 2, 2, 4, 123, " P4 Edge          "},
    {15, 3, 3, 4, 124, " P4 Triangle      "},
    {25, 4, 2, 4, 125, " Q4 Quadrilateral "},
    {35, 4, 4, 4, 126, " P4 Tetrahedra    "},
    {125, 8, 3, 4, 129, " Q4 Hexahedra     "},
    {55, 5, 3, 4, 127, " P4 Pyramid       "},
    {75, 6, 4, 4, 128, " P4 Prism         "},
    {-1, -1, -1, 0, -1, kUnknown},  // 33-39: degree 5, see highOrderCode()
    {-1, -1, -1, 0, -1, kUnknown},
    {-1, -1, -1, 0, -1, kUnknown},
    {-1, -1, -1, 0, -1, kUnknown},
    {-1, -1, -1, 0, -1, kUnknown},
    {-1, -1, -1, 0, -1, kUnknown},
    {-1, -1, -1, 0, -1, kUnknown},
    {-1, -1, -1, 0, -1, " Reference        "},
};

// Kind order of the entity codes of one degree, and of the solution codes.
const int kEntKinds[7] = {ZUB_LAT_EDG, ZUB_LAT_TRI, ZUB_LAT_QUA, ZUB_LAT_TET,
                          ZUB_LAT_HEX, ZUB_LAT_PYR, ZUB_LAT_PRI};
// Indexed by (solution code - 102) % 7: 108 gives 6, a hexahedron, and 113 gives 4, a pyramid.
const int kSolKinds[7] = {ZUB_LAT_EDG, ZUB_LAT_TRI, ZUB_LAT_QUA, ZUB_LAT_TET,
                          ZUB_LAT_PYR, ZUB_LAT_PRI, ZUB_LAT_HEX};
// Degree 1 has its own table because its codes are not one run of seven.
const int kDegreeOneCodes[ZUB_LAT_KINDS] = {3, 5, 7, 8, 9, 10, 11};  // by lattice kind
const int kStraightVertices[ZUB_LAT_KINDS] = {2, 3, 4, 4, 5, 6, 8};   // by lattice kind
// First code of each degree 2..10 (degree 5 sits below the reference code 40).
const int kFirstCode[11] = {0, 0, 12, 19, 26, 33, 41, 48, 55, 62, 69};

// Degree and lattice kind of a code of degree 2..10; false for any other code.
bool highOrderCode(int typ, int *deg, int *kind) {
  // Code 44 falls in the block of degree 6, which starts at 41, and its offset 3 means a
  // tetrahedron. Code 40 belongs to no block, as degree 5 ends at 39.
  for (int d = 2; d <= 10; d++)
    if (typ >= kFirstCode[d] && typ < kFirstCode[d] + 7) {
      *deg = d;
      *kind = kEntKinds[typ - kFirstCode[d]];
      return true;
    }
  return false;
}

int refuse(ZubInt_Status *status, const char *name, int typ) {
  setStatusMessage(status, " %s is undefined for Typ %d !\n", name, typ);
  return 0;
}

}  // namespace

// The vertex code 1 is refused, while the corner code 2 counts as one node.
int zub_MshTyp2Siz(int typ, ZubInt_Status *status) {
  int deg, kind;
  if (typ >= 0 && typ <= 32 && kTypes[typ].nodes > 0) return kTypes[typ].nodes;
  if (typ >= 33 && typ != 40 && highOrderCode(typ, &deg, &kind)) return zub_LatticeSize(kind, deg);
  return refuse(status, "zub_MshTyp2Siz", typ);
}

// Corners of the element whatever its degree: code 15, the P2 tetrahedron, gives 4 here and 10
// from zub_MshTyp2Siz.
int zub_MshTyp2SizElt(int typ, ZubInt_Status *status) {
  int deg, kind;
  if (typ >= 0 && typ <= 32 && kTypes[typ].vertices > 0) return kTypes[typ].vertices;
  if (typ >= 33 && typ != 40 && highOrderCode(typ, &deg, &kind)) return kStraightVertices[kind];
  return refuse(status, "zub_MshTyp2SizElt", typ);
}

// Table lookup alone, so codes from 33 on are refused.
int zub_Typ2NbrBezCoe(int typ, ZubInt_Status *status) {
  if (typ >= 0 && typ <= 32 && kTypes[typ].bezier > 0) return kTypes[typ].bezier;
  return refuse(status, "zub_Typ2NbrBezCoe", typ);
}

// 0 stands for no degree and comes without a message, for code 2 as well as for codes outside 0 to
// 32.
int zub_MshTyp2Deg(int typ) { return typ >= 0 && typ <= 32 ? kTypes[typ].deg : 0; }
int zub_Typ2Deg(int typ) { return zub_MshTyp2Deg(typ); }

// The corner's 101 cannot be turned back, as zub_SolTyp2EntTyp starts at 102.
int zub_EntTyp2SolTyp(int typ, ZubInt_Status *status) {
  if (typ >= 0 && typ <= 32 && kTypes[typ].solTyp > 0) return kTypes[typ].solTyp;
  if (typ == 133) return 135;
  if (typ == 134) return 136;
  return refuse(status, "zub_EntTyp2SolTyp", typ);
}

// solTyp supplies the kind and deg the degree. For 105 and degree 3 the kind is the tetrahedron,
// at offset 3 among the entity codes, which gives 19 + 3 = 22.
int zub_SolTyp2EntTyp(int solTyp, int deg) {
  if (solTyp < 102 || solTyp > 129 || deg < 1 || deg > 10) return 0;
  const int kind = kSolKinds[(solTyp - 102) % 7];
  if (deg == 1) return kDegreeOneCodes[kind];
  for (int i = 0; i < 7; i++)
    if (kEntKinds[i] == kind) return kFirstCode[deg] + i;
  return 0;
}

// The degree built into solTyp is ignored: 105 and 112 give the same count for the same deg.
int zub_SolTyp2NbrNod(int solTyp, int deg) {
  if (solTyp < 102 || solTyp > 129) return 0;
  return zub_LatticeSize(kSolKinds[(solTyp - 102) % 7], deg);
}

// Values per node for a scalar, vector, symmetric matrix and full matrix, kinds 1 to 4. Any dim
// other than 2 is taken as 3.
int zub_FieldTyp2Siz(int dim, int kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return dim == 2 ? 2 : 3;
    case 3: return dim == 2 ? 3 : 6;
    case 4: return dim == 2 ? 4 : 9;
  }
  printf("Warning: the following solution type is unknown   %d \n", kind);
  return 0;
}

// The range test comes first, so an unknown kind gives 0 without the warning zub_FieldTyp2Siz
// prints. Ten symmetric matrices in 3-D take 60 values.
int zub_GetSolSize(int dim, int kind, int n) {
  if (kind < 1 || kind > 4) return 0;
  return n * zub_FieldTyp2Siz(dim, kind);
}

// Not a plain yes or no: 2 reports a null argument, so callers must compare with 1.
int zub_IsSolAtVertices(zub_object *obj, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  return obj->verSol ? 1 : 0;
}

const char *zub_GetTypeString(int typ) {
  return typ >= 0 && typ <= 40 ? kTypes[typ].name : kUnknown;
}

// The getters down to zub_GeRefType repeat codes also held by the tables above; a renumbering must
// change both together.
int zub_GetAnyType(void) { return 0; }
int zub_GetVertexType(void) { return 1; }
int zub_GetEdgeType(void) { return 3; }
int zub_GetTriangleType(void) { return 5; }
int zub_GetQuadrilateralType(void) { return 7; }
int zub_GetTetrahedronType(void) { return 8; }
int zub_GetPyramidType(void) { return 9; }
int zub_GetPrismType(void) { return 10; }
int zub_GetHexahedronType(void) { return 11; }
int zub_GetP2EdgeType(void) { return 12; }
int zub_GetP3EdgeType(void) { return 19; }
int zub_GetP4EdgeType(void) { return 26; }
int zub_GetP2TriangleType(void) { return 13; }
int zub_GetP3TriangleType(void) { return 20; }
int zub_GetP4TriangleType(void) { return 27; }
int zub_GetQ2QuadrilateralType(void) { return 14; }
int zub_GetQ3QuadrilateralType(void) { return 21; }
int zub_GetQ4QuadrilateralType(void) { return 28; }
int zub_GetP2TetrahedronType(void) { return 15; }
int zub_GetP3TetrahedronType(void) { return 22; }
int zub_GetP4TetrahedronType(void) { return 29; }
int zub_GetQ2HexahedronType(void) { return 16; }
int zub_GetQ3HexahedronType(void) { return 23; }
int zub_GetQ4HexahedronType(void) { return 30; }
int zub_GetP2PyramidType(void) { return 17; }
int zub_GetP3PyramidType(void) { return 24; }
int zub_GetP4PyramidType(void) { return 31; }
int zub_GetP2PrismType(void) { return 18; }
int zub_GetP3PrismType(void) { return 25; }
int zub_GetP4PrismType(void) { return 32; }
int zub_GeRefType(void) { return 40; }
int zub_GetNumberOfTypes(void) { return 40; }

// Both outputs are written on success alone. highOrderCode takes the degree before the kind, the
// reverse of this function, and as both are int pointers the compiler would not notice a swap.
bool zubTypeLattice(int typ, int *latKind, int *deg) {
  for (int kind = 0; kind < ZUB_LAT_KINDS; kind++)
    if (kDegreeOneCodes[kind] == typ) {
      *latKind = kind;
      *deg = 1;
      return true;
    }
  return typ >= 12 && typ != 40 && highOrderCode(typ, deg, latKind);
}
