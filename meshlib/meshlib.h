// The mesh library: one mesh in memory (zub_object), its type codes, accessors, solution
// lists, node numbering, element faces and edges, reference index, copies, and the readers
// and writers of mesh and solution files.
//
// Conventions shared by every call:
//  - Entity arrays are 1-based: entity i of a kind with n entries per entity occupies
//    entries i*n .. i*n+n-1; entity 0 stays empty.
//  - Calls return an int status: 0 on success, 2 on error with a one-line message in the
//    ZubInt_Status record. A null status record is never written.
//  - Arrays are allocated with the C allocator; the object owns what it points to, the
//    caller owns what the builders return.
#ifndef ZUB_MESHLIB_H
#define ZUB_MESHLIB_H

#include <cstddef>
#include <cstdint>

// ---- status record ----

struct ZubInt_Status {
  char msg[512];       // last message
  char fileName[512];  // name of the file a reader actually opened
};

// printf-style into status->msg, truncated to 511 characters; no-op for a null record.
void setStatusMessage(ZubInt_Status *status, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// The same into status->fileName.
void setStatusFileName(ZubInt_Status *status, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// ---- high-order node numbering ----
//
// One numbering of the nodes of every element kind and degree. A node is named by integer
// lattice coordinates (ints per row: edge 1, triangle 3, quadrilateral 2, tetrahedron 4,
// pyramid 3, prism 4, hexahedron 3). The rule: vertices in vertex order; then for each local
// edge (A,B) the points A + t(B-A)/d, t = 1..d-1; then (volume kinds) the face interiors,
// each numbered as a smaller element of the face's kind laid on the face frame; then the
// interior, numbered as a smaller element of the same kind shifted one step inwards (prism:
// interior layers from the outside in). The degree 1-4 rows are a file format: the mesh
// writer stores them as ordering keywords.

// Lattice kinds of the numbering rule, in the order of the ordering tables.
enum ZubLatticeKind {
  ZUB_LAT_EDG = 0,
  ZUB_LAT_TRI = 1,
  ZUB_LAT_QUA = 2,
  ZUB_LAT_TET = 3,
  ZUB_LAT_PYR = 4,
  ZUB_LAT_PRI = 5,
  ZUB_LAT_HEX = 6,
  ZUB_LAT_KINDS = 7
};
enum { ZUB_MAX_LATTICE_DEGREE = 10 };

// Ints per lattice row of a kind; 0 for an unknown kind.
int zub_LatticeWidth(int kind);
// Nodes of a kind at degree deg >= 0 (closed form); 0 for an unknown kind or deg < 0.
int zub_LatticeSize(int kind, int deg);
// The numbering rule itself: writes zub_LatticeSize(kind,deg) rows of zub_LatticeWidth(kind)
// ints into rows (caller-sized) and returns the node count; -1 for an unknown kind or
// deg < 0. Any degree is accepted; degree 0 is the single node (0,...,0).
int zub_LatticeRule(int kind, int deg, int *rows);
// The rule's rows of degree 0..10, built once on first use (thread-safe) and constant for
// the rest of the run; null outside that range or for an unknown kind.
const int *zub_LatticeRows(int kind, int deg);
// The position table of a triangle or quadrilateral of degree 0..10 (see posTri / posQua),
// built once with the rows; null otherwise.
const int *zub_LatticePositions(int kind, int deg);

// Constant views of the tables above, indexed directly:
//   zubOrderingTables[kind][deg]  rows of a kind at degree deg (1..4; 0..10 answered)
//   zubLatticeTables[kind][deg]   the same, for the degrees 5..10
//   zubTriLattice[d], zubQuaLattice[d]    triangle / quadrilateral rows, d = 1..10 (slot 0 null)
//   zubTriPosition[d], zubQuaPosition[d]  node number at posTri / posQua of a lattice point,
//                                         d = 0..10 (slot 0 holds the single entry 0)
struct ZubLatticeKindTables {
  // Pointer to the 11 row tables (degrees 0..10) of a kind; null for an unknown kind.
  const int *const *operator[](int kind) const;
};
struct ZubLatticeDegreeTables {
  int kind;
  int positions;  // 0: rows, 1: position table
  const int *operator[](int deg) const;
};
extern const ZubLatticeKindTables zubOrderingTables;
extern const ZubLatticeKindTables zubLatticeTables;
extern const ZubLatticeDegreeTables zubTriLattice;
extern const ZubLatticeDegreeTables zubQuaLattice;
extern const ZubLatticeDegreeTables zubTriPosition;
extern const ZubLatticeDegreeTables zubQuaPosition;

// Index of triangle lattice point (i,j,k), i+j+k = deg, listed row by row (rows i = 0..deg,
// inside a row by increasing k). Invalid coefficients are reported on stderr, not clamped.
int posTri(int deg, int i, int j, int k);
// Index of quadrilateral lattice point (i,j), listed row by row: j + i*(deg+1).
int posQua(int deg, int i, int j);
// Rows of the degree 1-4 ordering table of an element type code; null with the message
// " zub_Typ2Ordering is undefined for Typ %d !\n" for any other code.
const int *zub_Typ2Ordering(int typ, ZubInt_Status *status);

// ---- mesh and solution files ----
// (readers and writers)

#endif  // ZUB_MESHLIB_H
