// One mesh holding every element kind and degree 1 to 4, described as plain data and emitted
// by the independent writers of meshio_fixtures.h, with the checks of what a reader must give.
#ifndef ZUB_TESTS_MESHLIB_MESHIO_ALLKINDS_H
#define ZUB_TESTS_MESHLIB_MESHIO_ALLKINDS_H

#include <gtest/gtest.h>

#include "kmf/kmf.h"
#include "meshio_fixtures.h"
#include "meshlib/meshlib.h"

namespace meshio_test {

// One row drives both writers and the check: allKindsText prints name, allKindsBinary writes code,
// and expectAllKinds reaches the matching zub_object fields through the member pointers. Numbers
// come from crd, verRef, node and eltRef on both sides, so a new kind needs only a new row,
// provided it has no more than kVer nodes.
struct KindSpec {
  const char *name;
  int code;
  int nodes;
  int zub_object::*nbr;
  // Pointer to a member that is itself an int pointer: o->*k.idx yields the node array of this
  // kind in object o.
  int *zub_object::*idx;
  int *zub_object::*ref;
};

// Keyword names, codes and node counts of the format's element keywords, degrees 1 to 4.
inline const std::vector<KindSpec> &allKinds() {
  // Built on the first call and then shared by reference. The row order is the order of the
  // keywords in the files, and allFieldKeywords() lists its fields in the same order.
  static const std::vector<KindSpec> kinds = {
      {"Edges", 5, 2, &zub_object::nbrEdg, &zub_object::edgIdx, &zub_object::edgRef},
      {"EdgesP2", 25, 3, &zub_object::nbrP2Edg, &zub_object::p2EdgIdx, &zub_object::p2EdgRef},
      {"EdgesP3", 92, 4, &zub_object::nbrP3Edg, &zub_object::p3EdgIdx, &zub_object::p3EdgRef},
      {"EdgesP4", 93, 5, &zub_object::nbrP4Edg, &zub_object::p4EdgIdx, &zub_object::p4EdgRef},
      {"Triangles", 6, 3, &zub_object::nbrTri, &zub_object::triIdx, &zub_object::triRef},
      {"TrianglesP2", 24, 6, &zub_object::nbrP2Tri, &zub_object::p2TriIdx, &zub_object::p2TriRef},
      {"TrianglesP3", 90, 10, &zub_object::nbrP3Tri, &zub_object::p3TriIdx, &zub_object::p3TriRef},
      {"TrianglesP4", 91, 15, &zub_object::nbrP4Tri, &zub_object::p4TriIdx, &zub_object::p4TriRef},
      {"Quadrilaterals", 7, 4, &zub_object::nbrQua, &zub_object::quaIdx, &zub_object::quaRef},
      {"QuadrilateralsQ2", 27, 9, &zub_object::nbrQ2Qua, &zub_object::q2QuaIdx,
       &zub_object::q2QuaRef},
      {"QuadrilateralsQ3", 88, 16, &zub_object::nbrQ3Qua, &zub_object::q3QuaIdx,
       &zub_object::q3QuaRef},
      {"QuadrilateralsQ4", 89, 25, &zub_object::nbrQ4Qua, &zub_object::q4QuaIdx,
       &zub_object::q4QuaRef},
      {"Tetrahedra", 8, 4, &zub_object::nbrTet, &zub_object::tetIdx, &zub_object::tetRef},
      {"TetrahedraP2", 30, 10, &zub_object::nbrP2Tet, &zub_object::p2TetIdx, &zub_object::p2TetRef},
      {"TetrahedraP3", 96, 20, &zub_object::nbrP3Tet, &zub_object::p3TetIdx, &zub_object::p3TetRef},
      {"TetrahedraP4", 97, 35, &zub_object::nbrP4Tet, &zub_object::p4TetIdx, &zub_object::p4TetRef},
      {"Pyramids", 49, 5, &zub_object::nbrPyr, &zub_object::pyrIdx, &zub_object::pyrRef},
      {"PyramidsP2", 87, 14, &zub_object::nbrP2Pyr, &zub_object::p2PyrIdx, &zub_object::p2PyrRef},
      {"PyramidsP3", 100, 30, &zub_object::nbrP3Pyr, &zub_object::p3PyrIdx, &zub_object::p3PyrRef},
      {"PyramidsP4", 101, 55, &zub_object::nbrP4Pyr, &zub_object::p4PyrIdx, &zub_object::p4PyrRef},
      {"Prisms", 9, 6, &zub_object::nbrPri, &zub_object::priIdx, &zub_object::priRef},
      {"PrismsP2", 86, 18, &zub_object::nbrP2Pri, &zub_object::p2PriIdx, &zub_object::p2PriRef},
      {"PrismsP3", 102, 40, &zub_object::nbrP3Pri, &zub_object::p3PriIdx, &zub_object::p3PriRef},
      {"PrismsP4", 103, 75, &zub_object::nbrP4Pri, &zub_object::p4PriIdx, &zub_object::p4PriRef},
      {"Hexahedra", 10, 8, &zub_object::nbrHex, &zub_object::hexIdx, &zub_object::hexRef},
      {"HexahedraQ2", 33, 27, &zub_object::nbrQ2Hex, &zub_object::q2HexIdx, &zub_object::q2HexRef},
      {"HexahedraQ3", 98, 64, &zub_object::nbrQ3Hex, &zub_object::q3HexIdx, &zub_object::q3HexRef},
      {"HexahedraQ4", 99, 125, &zub_object::nbrQ4Hex, &zub_object::q4HexIdx,
       &zub_object::q4HexRef},
  };
  return kinds;
}

// As many vertices as the largest element, HexahedraQ4, has nodes, so even there the nodes of one
// element are all different and any misplaced node shows.
const int kVer = 125;
// Multiples of a half, a quarter and one are exact in binary, even in single precision, and short
// in decimal, so the readers' results can be compared with no tolerance.
inline double crd(int i, int c) { return c == 0 ? i * 0.5 : c == 1 ? i * 0.25 + 1 : -i; }
// Reference 0 occurs too, for instance at vertex 7.
inline int verRef(int i) { return i % 7; }
// Element e (1 or 2) of a kind: nodes 1..n, or n vertices counted down from the last one.
inline int node(int e, int j) { return e == 1 ? j + 1 : kVer - j; }
// Different for every element in the file: the second EdgesP2 element gets 25 * 10 + 2 = 252.
inline int eltRef(const KindSpec &k, int e) { return k.code * 10 + e; }

// Files written before the degree-1 orderings were left out hold them after every degree-1
// keyword, with the program's rows (DegreeOneRows::Program); Reversed lists the triangles' rows
// backwards, an ordering that puts each triangle's nodes in reverse.
enum class DegreeOneRows { None, Program, Reversed };

// Ties an element keyword's code to the code of its ordering keyword and to the lattice that
// supplies the rows.
struct DegreeOneOrdering {
  int code, ordering, lattice;
};
inline const std::vector<DegreeOneOrdering> &degreeOneOrderings() {
  static const std::vector<DegreeOneOrdering> o = {{5, 141, ZUB_LAT_EDG},  {6, 143, ZUB_LAT_TRI},
                                                   {7, 145, ZUB_LAT_QUA},  {8, 147, ZUB_LAT_TET},
                                                   {49, 149, ZUB_LAT_PYR}, {9, 151, ZUB_LAT_PRI},
                                                   {10, 153, ZUB_LAT_HEX}};
  return o;
}
// The ordering lines of element keyword CODE (empty for none): rows of lattice coordinates.
inline std::vector<std::vector<int>> degreeOneRows(int code, DegreeOneRows rows) {
  // Stays empty for a code of degree 2 or more, since only degree-1 codes are in the table. Both
  // writers take an empty result as the sign to write no ordering keyword.
  std::vector<std::vector<int>> out;
  if (rows == DegreeOneRows::None) return out;
  for (const DegreeOneOrdering &d : degreeOneOrderings()) {
    if (d.code != code) continue;
    const int n = zub_LatticeSize(d.lattice, 1), w = zub_LatticeWidth(d.lattice);
    const int *r = zub_LatticeRows(d.lattice, 1);
    for (int k = 0; k < n; k++) {
      // Only triangles (code 6) are reversed, giving rows 2, 1, 0; for every other kind Reversed
      // equals Program.
      const int row = (rows == DegreeOneRows::Reversed && code == 6) ? n - 1 - k : k;
      // Builds a vector from the w integers between the two pointers, so the result is a copy and
      // does not refer to the lattice table.
      out.emplace_back(r + row * w, r + (row + 1) * w);
    }
  }
  return out;
}
inline int degreeOneOrderingCode(int code) {
  for (const DegreeOneOrdering &d : degreeOneOrderings())
    if (d.code == code) return d.ordering;
  // 0 means that there is no ordering. The writers ask only after degreeOneRows has returned rows,
  // so they do not use it as a keyword.
  return 0;
}

inline std::string allKindsText(int version, DegreeOneRows orderings = DegreeOneRows::None) {
  std::ostringstream s;
  s << "MeshVersionFormatted " << version << "\n\nDimension 3\n\nVertices\n" << kVer << "\n";
  for (int i = 1; i <= kVer; i++)
    s << crd(i, 0) << " " << crd(i, 1) << " " << crd(i, 2) << " " << verRef(i) << "\n";
  for (const KindSpec &k : allKinds()) {
    s << "\n" << k.name << "\n2\n";
    // Element 1 counts up from vertex 1 and element 2 down from vertex 125, so a reader that mixes
    // up elements or node order is noticed.
    for (int e = 1; e <= 2; e++) {
      for (int j = 0; j < k.nodes; j++) s << node(e, j) << " ";
      s << eltRef(k, e) << "\n";
    }
    const std::vector<std::vector<int>> rows = degreeOneRows(k.code, orderings);
    if (rows.empty()) continue;
    // The ordering keyword's name is looked up by code in the format's own keyword table, and the
    // block directly follows the elements it describes.
    s << "\n" << KmfKwdFmt[degreeOneOrderingCode(k.code)][0] << "\n" << rows.size() << "\n";
    for (const auto &row : rows) {
      // A space goes between values and a newline after the last, so each row ends its own line.
      for (size_t c = 0; c < row.size(); c++) s << row[c] << (c + 1 < row.size() ? " " : "\n");
    }
  }
  s << "\nCorners\n2\n4\n125\n\nRidges\n1\n2\n";
  s << "\nNormals\n2\n1 0 0\n0 0.625 0.75\n\nNormalAtVertices\n2\n1 1\n125 2\n\nEnd\n";
  return s.str();
}

// Holds the same mesh as allKindsText, in the same order, with keywords given by code. The two
// must be changed together, because expectAllKinds checks either one.
inline std::string allKindsBinary(int version, bool swapped = false, DegreeOneRows orderings = DegreeOneRows::None) {
  BinaryWriter w(version, 3, swapped);
  w.startKeyword(4, kVer);
  for (int i = 1; i <= kVer; i++) {
    for (int c = 0; c < 3; c++) w.putReal(crd(i, c));
    w.putInt(verRef(i));
  }
  for (const KindSpec &k : allKinds()) {
    w.startKeyword(k.code, 2);
    for (int e = 1; e <= 2; e++) {
      for (int j = 0; j < k.nodes; j++) w.putInt(node(e, j));
      w.putInt(eltRef(k, e));
    }
    const std::vector<std::vector<int>> rows = degreeOneRows(k.code, orderings);
    if (rows.empty()) continue;
    w.startKeyword(degreeOneOrderingCode(k.code), (int64_t)rows.size());
    for (const auto &row : rows)
      for (int v : row) w.putInt(v);
  }
  // Codes 13, 14, 60 and 20 are the corners, ridges, normals and normals at vertices that the text
  // form writes by name.
  w.startKeyword(13, 2);
  w.putInt(4);
  w.putInt(125);
  w.startKeyword(14, 1);
  w.putInt(2);
  w.startKeyword(60, 2);
  for (double v : {1.0, 0.0, 0.0, 0.0, 0.625, 0.75}) w.putReal(v);
  w.startKeyword(20, 2);
  // Two pairs of vertex and normal: vertex 1 has normal 1, vertex 125 has normal 2.
  for (int v : {1, 1, 125, 2}) w.putInt(v);
  return w.finish();
}

// What every reader must give for the mesh above (no ordering keywords: file order).
inline void expectAllKinds(const zub_object *o) {
  EXPECT_EQ(o->dim, 3);
  // A failed ASSERT leaves only this function, not the test that called it. Counts and pointers
  // are asserted before the arrays are read, so a wrong reader gives a failure instead of a bad
  // access.
  ASSERT_EQ(o->nbrVer, kVer);
  ASSERT_NE(o->verCrd, nullptr);
  for (int i = 1; i <= kVer; i++) {
    // Arrays are indexed from 1: vertex i starts at 3 * i and the first three values are not
    // checked.
    for (int c = 0; c < 3; c++) ASSERT_EQ(o->verCrd[3 * i + c], crd(i, c)) << i;
    ASSERT_EQ(o->verRef[i], verRef(i));
  }
  for (const KindSpec &k : allKinds()) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(o->*k.nbr, 2);
    const int *idx = o->*k.idx;
    const int *ref = o->*k.ref;
    ASSERT_NE(idx, nullptr);
    for (int e = 1; e <= 2; e++) {
      // Element e starts at e * k.nodes, so for triangles element 1 fills entries 3 to 5 and
      // element 2 entries 6 to 8.
      for (int j = 0; j < k.nodes; j++) ASSERT_EQ(idx[e * k.nodes + j], node(e, j));
      EXPECT_EQ(ref[e], eltRef(k, e));
    }
  }
  ASSERT_EQ(o->nbrCor, 2);
  EXPECT_EQ(o->corIdx[1], 4);
  EXPECT_EQ(o->corIdx[2], 125);
  // The file gives no references for corners; the reader must take them from the vertices, here 4
  // and 125 % 7 = 6.
  EXPECT_EQ(o->corRef[1], verRef(4));
  EXPECT_EQ(o->corRef[2], verRef(125));
  ASSERT_EQ(o->nbrRid, 1);
  EXPECT_EQ(o->ridIdx[1], 2);
  EXPECT_EQ(o->ridRef[1], 52);  // reference of edge 2
  ASSERT_EQ(o->nbrNor, 2);
  // Normal 1 starts at entry 3 and normal 2 at entry 6, so entries 7 and 8 are the y and z of the
  // second.
  EXPECT_EQ(o->norCrd[3], 1.0);
  EXPECT_EQ(o->norCrd[7], 0.625);
  EXPECT_EQ(o->norCrd[8], 0.75);
  ASSERT_EQ(o->nbrNorAtVer, 2);
  // Pairs are counted from 1 as well, so the second pair sits in entries 4 and 5.
  EXPECT_EQ(o->norAtVer[4], 125);
  EXPECT_EQ(o->norAtVer[5], 2);
}

}  // namespace meshio_test

#endif
