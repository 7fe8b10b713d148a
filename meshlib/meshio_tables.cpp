// Tables and small file helpers shared by the mesh and solution readers and writers.
#include "meshlib/meshio_tables.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>

#include "support/support.h"

// The member names of zub_object put the tag with a lower-case first letter in front of Idx
// and Ref, which the preprocessor cannot derive, so each row spells both forms.
#define ZUB_ELT(kwd, ord, typ, nodes, kind, deg, width, Tag, tag, word, ordWord)                 \
  {kwd, ord, typ, nodes, kind, deg, width, kwd, &zub_object::nbr##Tag, &zub_object::max##Tag,    \
   &zub_object::tag##Idx, &zub_object::tag##Ref, word, ordWord}

const ZubElementKeyword zubElementKeywords[28] = {
    ZUB_ELT(5, 141, 3, 2, ZUB_LAT_EDG, 1, 1, Edg, edg, "Edge", "Edges"),
    ZUB_ELT(25, 127, 12, 3, ZUB_LAT_EDG, 2, 1, P2Edg, p2Edg, "P2Edge", "EdgesP2"),
    ZUB_ELT(92, 128, 19, 4, ZUB_LAT_EDG, 3, 1, P3Edg, p3Edg, "P3Edge", "EdgesP3"),
    ZUB_ELT(93, 142, 26, 5, ZUB_LAT_EDG, 4, 1, P4Edg, p4Edg, "P4Edge", "EdgesP4"),
    ZUB_ELT(6, 143, 5, 3, ZUB_LAT_TRI, 1, 3, Tri, tri, "triangle", "Triangles"),
    ZUB_ELT(24, 129, 13, 6, ZUB_LAT_TRI, 2, 3, P2Tri, p2Tri, "P2Triangle", "TrianglesP2"),
    ZUB_ELT(90, 130, 20, 10, ZUB_LAT_TRI, 3, 3, P3Tri, p3Tri, "P3Triangle", "TrianglesP3"),
    ZUB_ELT(91, 144, 27, 15, ZUB_LAT_TRI, 4, 3, P4Tri, p4Tri, "P4Triangle", "TrianglesP4"),
    ZUB_ELT(7, 145, 7, 4, ZUB_LAT_QUA, 1, 2, Qua, qua, "Quad", "QuadrilateralsQ1"),
    ZUB_ELT(27, 131, 14, 9, ZUB_LAT_QUA, 2, 2, Q2Qua, q2Qua, "Q2Quad", "QuadrilateralsQ2"),
    ZUB_ELT(88, 132, 21, 16, ZUB_LAT_QUA, 3, 2, Q3Qua, q3Qua, "Q3Quad", "QuadrilateralsQ3"),
    ZUB_ELT(89, 146, 28, 25, ZUB_LAT_QUA, 4, 2, Q4Qua, q4Qua, "Q4Quad", "QuadrilateralsQ4"),
    ZUB_ELT(8, 147, 8, 4, ZUB_LAT_TET, 1, 4, Tet, tet, "Tet", "TetrahedraP1"),
    ZUB_ELT(30, 133, 15, 10, ZUB_LAT_TET, 2, 4, P2Tet, p2Tet, "P2Tet", "TetrahedraP2"),
    ZUB_ELT(96, 134, 22, 20, ZUB_LAT_TET, 3, 4, P3Tet, p3Tet, "P3Tet", "TetrahedraP3"),
    ZUB_ELT(97, 148, 29, 35, ZUB_LAT_TET, 4, 4, P4Tet, p4Tet, "P4Tet", "TetrahedraP4"),
    ZUB_ELT(49, 149, 9, 5, ZUB_LAT_PYR, 1, 3, Pyr, pyr, "Pyramid", "PyramidsP1"),
    ZUB_ELT(87, 135, 17, 14, ZUB_LAT_PYR, 2, 3, P2Pyr, p2Pyr, "P2Pyramid", "PyramidsP2"),
    ZUB_ELT(100, 136, 24, 30, ZUB_LAT_PYR, 3, 3, P3Pyr, p3Pyr, "P3Pyramid", "PyramidsP3"),
    ZUB_ELT(101, 150, 31, 55, ZUB_LAT_PYR, 4, 3, P4Pyr, p4Pyr, "P4Pyramid", "PyramidsP4"),
    ZUB_ELT(9, 151, 10, 6, ZUB_LAT_PRI, 1, 4, Pri, pri, "Prism", "PrismsP1"),
    ZUB_ELT(86, 137, 18, 18, ZUB_LAT_PRI, 2, 4, P2Pri, p2Pri, "P2Prism", "PrismsP2"),
    ZUB_ELT(102, 138, 25, 40, ZUB_LAT_PRI, 3, 4, P3Pri, p3Pri, "P3Prism", "PrismsP3"),
    ZUB_ELT(103, 152, 32, 75, ZUB_LAT_PRI, 4, 4, P4Pri, p4Pri, "P4Prism", "PrismsP4"),
    ZUB_ELT(10, 153, 11, 8, ZUB_LAT_HEX, 1, 3, Hex, hex, "Hex", "HexahedraQ1"),
    ZUB_ELT(33, 139, 16, 27, ZUB_LAT_HEX, 2, 3, Q2Hex, q2Hex, "Q2Hex", "HexahedraQ2"),
    ZUB_ELT(98, 140, 23, 64, ZUB_LAT_HEX, 3, 3, Q3Hex, q3Hex, "Q3Hex", "HexahedraQ3"),
    ZUB_ELT(99, 154, 30, 125, ZUB_LAT_HEX, 4, 3, Q4Hex, q4Hex, "Q4Hex", "HexahedraQ4"),
};

// Degree-1 triangle .. hexahedron, then the high-order kinds kind by kind in the order edge,
// triangle, quadrilateral, tetrahedron, hexahedron, pyramid, prism. Edges of degree 1 are
// read before the corners and ridges (ridge references come from the edges).
const int zubElementReadOrder[28] = {0,  4,  8,  12, 16, 20, 24, 1,  2,  3,  5,  6,  7,  9,
                                     10, 11, 13, 14, 15, 25, 26, 27, 17, 18, 19, 21, 22, 23};

const char *zub_KeywordName(int kwd) {
  if (kwd < 1 || kwd > KmfMaxKwd) return "?";
  return KmfKwdFmt[kwd][0];
}

int64_t zub_FileSize(const char *name) {
  struct stat st;
  if (!name || stat(name, &st) != 0) return -1;
  return (int64_t)st.st_size;
}

int zub_BeginSafeWrite(const char *name, char *tmp) {
  if (snprintf(tmp, 1024, "%s.XXXXXX", name) >= 1024) return 0;
  // Listed, so that a signal that ends the run removes it.
  int fd = zub_MakeTemporary(tmp);
  if (fd < 0) return 0;
  close(fd);
  return 1;
}

int zub_EndSafeWrite(const char *name, const char *tmp, int ok, int kind) {
  if (ok) return zub_PlaceOutputOf(tmp, name, kind);
  zub_RemoveTemporary(tmp);
  return 0;
}

KmfHandle zub_OpenSafeWrite(const char *name, char *tmp, int dim, char *cause, size_t size) {
  if (strlen(name) + 8 > 1023) {
    snprintf(cause, size, "the file name is too long");
    return 0;
  }
  if (!zub_BeginSafeWrite(name, tmp)) {
    snprintf(cause, size, "the file cannot be created: %s", strerror(errno));
    return 0;
  }
  // Text files are headed version 2, binary files version 3. In the text form the two say the
  // same (doubles, and integers of 32 bits: every integer the writers take is an int), and
  // some readers (Gmsh 4.8) refuse a text file headed 3; the binary form keeps the 64-bit
  // positions of version 3.
  // The library writes the temporary itself: one of its own beside it would be a second file
  // to leave behind.
  KmfHandle h = KmfOpenMesh(tmp, KmfWriteInPlace, KmfIsTextName(name) ? 2 : 3, dim);
  if (!h) {
    snprintf(cause, size, "%s", KmfErrorText());
    zub_EndSafeWrite(name, tmp, 0, ZUB_OUTPUT_FILE);
  }
  return h;
}

const ZubSolutionKeyword zubSolutionKeywords[38] = {
    {62, 0, 1, 100},     {63, 0, 3, 102},     {104, 163, 3, 102},  {105, 164, 12, 109},
    {106, 165, 19, 116}, {156, 166, 26, 123}, {64, 0, 5, 103},     {107, 167, 5, 103},
    {108, 168, 13, 110}, {109, 169, 20, 117}, {157, 170, 27, 124}, {65, 0, 7, 104},
    {110, 171, 7, 104},  {111, 172, 14, 111}, {112, 173, 21, 118}, {158, 174, 28, 125},
    {66, 0, 8, 105},     {113, 175, 8, 105},  {114, 176, 15, 112}, {115, 177, 22, 119},
    {159, 178, 29, 126}, {26, 0, 9, 106},     {116, 179, 9, 106},  {117, 180, 17, 113},
    {118, 181, 24, 120}, {160, 182, 31, 127}, {67, 0, 10, 107},    {119, 183, 10, 107},
    {120, 184, 18, 114}, {121, 185, 25, 121}, {161, 186, 32, 128}, {68, 0, 11, 108},
    {122, 187, 11, 108}, {123, 188, 16, 115}, {124, 189, 23, 122}, {162, 190, 30, 129},
    {218, 0, 133, 135},  {219, 0, 134, 136},
};

const char *zub_EntTypKeyword(int typ) {
  for (const ZubElementKeyword &e : zubElementKeywords)
    if (e.typ == typ) return zub_KeywordName(e.kwd);
  return nullptr;
}

const char *zub_FieldListKeyword(int solTyp, int deg) {
  // The rows of a list: its plain keyword (no node positions), taking degree 0 only, and its
  // high-order keyword, taking the other degrees, or every degree when the list has no plain one.
  const ZubSolutionKeyword *plain = nullptr, *highOrder = nullptr;
  for (const ZubSolutionKeyword &row : zubSolutionKeywords)
    if (row.solTyp == solTyp) (row.posKwd ? highOrder : plain) = &row;
  const ZubSolutionKeyword *row = plain && (deg == 0 || !highOrder) ? plain : highOrder;
  return row ? zub_KeywordName(row->kwd) : nullptr;
}

zub_solution **zub_SolutionListHead(zub_object *o, int solTyp) {
  // SolTyp 102..129: four degree groups of seven kinds (edge, triangle, quadrilateral,
  // tetrahedron, pyramid, prism, hexahedron).
  static zub_solution *zub_object::*const lists[28] = {
      &zub_object::edgSol,   &zub_object::triSol,   &zub_object::quaSol,
      &zub_object::tetSol,   &zub_object::pyrSol,   &zub_object::priSol,
      &zub_object::hexSol,   &zub_object::p2EdgSol, &zub_object::p2TriSol,
      &zub_object::q2QuaSol, &zub_object::p2TetSol, &zub_object::p2PyrSol,
      &zub_object::p2PriSol, &zub_object::q2HexSol, &zub_object::p3EdgSol,
      &zub_object::p3TriSol, &zub_object::q3QuaSol, &zub_object::p3TetSol,
      &zub_object::p3PyrSol, &zub_object::p3PriSol, &zub_object::q3HexSol,
      &zub_object::p4EdgSol, &zub_object::p4TriSol, &zub_object::q4QuaSol,
      &zub_object::p4TetSol, &zub_object::p4PyrSol, &zub_object::p4PriSol,
      &zub_object::q4HexSol};
  if (!o) return nullptr;
  if (solTyp == 100) return &o->verSol;
  if (solTyp == 135) return &o->bndPolSol;
  if (solTyp == 136) return &o->polyhSol;
  if (solTyp >= 102 && solTyp <= 129) return &(o->*lists[solTyp - 102]);
  return nullptr;
}

int zub_EntityCountOfType(const zub_object *o, int typ) {
  if (typ == 1) return o->nbrVer;
  if (typ == 133) return o->polStr ? o->polStr->NmbBndHdr : 0;
  if (typ == 134) return o->polStr ? o->polStr->NmbVolHdr : 0;
  for (const ZubElementKeyword &e : zubElementKeywords)
    if (e.typ == typ) return o->*e.nbr;
  return 0;
}

int zub_KindWidth(int dim, int kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return dim == 2 ? 2 : 3;
    case 3: return dim == 2 ? 3 : 6;
    case 4: return dim == 2 ? 4 : 9;
    default: return 0;
  }
}

int zub_IsBinaryName(const char *name) {
  // The file's own name gives its form, as it does to the file library.
  const char *own = zub_OwnFileName(name);
  if (strstr(own, ".meshb")) return 1;
  if (strstr(own, ".mesh")) return 0;
  return strstr(own, ".solb") != nullptr;
}
