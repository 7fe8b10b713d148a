// Fields on the all-kinds mesh of meshio_allkinds.h: four vertex fields (one of each kind) and
// one scalar field of the element's own degree on every element kind and degree, with names,
// time and iteration, emitted by the independent writers.
#ifndef ZUB_TESTS_MESHLIB_MESHIO_ALLSOLUTIONS_H
#define ZUB_TESTS_MESHLIB_MESHIO_ALLSOLUTIONS_H

#include "meshio_allkinds.h"

namespace meshio_test {

// One row per high-order field keyword, used by the text writer, the binary writer and the check
// alike. Both writers take their values from verValue and eltValue, and expectAllSolutions
// recomputes the same numbers, so a value that lands in the wrong place is found. The meshes and
// fields are separate: these files carry no elements.
struct HOSpec {
  const char *name;
  int code;
  int degree;
  // Values per element for one scalar field, equal to the node count of the matching kind in
  // allKinds().
  int nodes;
  // Names the head of the solution list in zub_object that this keyword must fill.
  zub_solution *zub_object::*list;
};

// High-order field keywords in the order of allKinds(), with the list each one fills.
inline const std::vector<HOSpec> &allFieldKeywords() {
  static const std::vector<HOSpec> specs = {
      {"HOSolAtEdgesP1", 104, 1, 2, &zub_object::edgSol},
      {"HOSolAtEdgesP2", 105, 2, 3, &zub_object::p2EdgSol},
      {"HOSolAtEdgesP3", 106, 3, 4, &zub_object::p3EdgSol},
      {"HOSolAtEdgesP4", 156, 4, 5, &zub_object::p4EdgSol},
      {"HOSolAtTrianglesP1", 107, 1, 3, &zub_object::triSol},
      {"HOSolAtTrianglesP2", 108, 2, 6, &zub_object::p2TriSol},
      {"HOSolAtTrianglesP3", 109, 3, 10, &zub_object::p3TriSol},
      {"HOSolAtTrianglesP4", 157, 4, 15, &zub_object::p4TriSol},
      {"HOSolAtQuadrilateralsQ1", 110, 1, 4, &zub_object::quaSol},
      {"HOSolAtQuadrilateralsQ2", 111, 2, 9, &zub_object::q2QuaSol},
      {"HOSolAtQuadrilateralsQ3", 112, 3, 16, &zub_object::q3QuaSol},
      {"HOSolAtQuadrilateralsQ4", 158, 4, 25, &zub_object::q4QuaSol},
      {"HOSolAtTetrahedraP1", 113, 1, 4, &zub_object::tetSol},
      {"HOSolAtTetrahedraP2", 114, 2, 10, &zub_object::p2TetSol},
      {"HOSolAtTetrahedraP3", 115, 3, 20, &zub_object::p3TetSol},
      {"HOSolAtTetrahedraP4", 159, 4, 35, &zub_object::p4TetSol},
      {"HOSolAtPyramidsP1", 116, 1, 5, &zub_object::pyrSol},
      {"HOSolAtPyramidsP2", 117, 2, 14, &zub_object::p2PyrSol},
      {"HOSolAtPyramidsP3", 118, 3, 30, &zub_object::p3PyrSol},
      {"HOSolAtPyramidsP4", 160, 4, 55, &zub_object::p4PyrSol},
      {"HOSolAtPrismsP1", 119, 1, 6, &zub_object::priSol},
      {"HOSolAtPrismsP2", 120, 2, 18, &zub_object::p2PriSol},
      {"HOSolAtPrismsP3", 121, 3, 40, &zub_object::p3PriSol},
      {"HOSolAtPrismsP4", 161, 4, 75, &zub_object::p4PriSol},
      {"HOSolAtHexahedraQ1", 122, 1, 8, &zub_object::hexSol},
      {"HOSolAtHexahedraQ2", 123, 2, 27, &zub_object::q2HexSol},
      {"HOSolAtHexahedraQ3", 124, 3, 64, &zub_object::q3HexSol},
      {"HOSolAtHexahedraQ4", 162, 4, 125, &zub_object::q4HexSol},
  };
  return specs;
}

// Vertex fields: scalar, vector, symmetric matrix, matrix: 19 values per line in 3-D.
inline double verValue(int k, int f) { return k * 100 + f; }
// With at most 125 nodes the ranges of the two elements stay apart, and the exact half shows
// whether a value was cut to an integer.
inline double eltValue(int e, int j) { return e * 1000 + j + 0.5; }

inline std::string allSolutionsText() {
  std::ostringstream s;
  s << "MeshVersionFormatted 2\n\nDimension 3\n\nIterations\n7\n\nTime\n0.5\n";
  // Four fields, of kinds 1 to 4, share one line per vertex: 1 + 3 + 6 + 9 = 19 values.
  s << "\nSolAtVertices\n" << kVer << "\n4 1 2 3 4\n";
  for (int k = 1; k <= kVer; k++) {
    for (int f = 0; f < 19; f++) s << verValue(k, f) << " ";
    s << "\n";
  }
  for (const HOSpec &h : allFieldKeywords()) {
    // Two elements, then one field of kind 1, then its degree and its number of nodes.
    s << "\n" << h.name << "\n2\n1 1\n" << h.degree << " " << h.nodes << "\n";
    for (int e = 1; e <= 2; e++) {
      for (int j = 0; j < h.nodes; j++) s << eltValue(e, j) << " ";
      s << "\n";
    }
  }
  // Each line gives a keyword code, the field's number within that keyword and a name, which may
  // contain spaces. Vertex fields 2 and 4 are left without a name on purpose of the check below.
  s << "\nReferenceStrings\n3\n62 1 pressure\n62 3 metric tensor\n108 1 p2 field\n\nEnd\n";
  return s.str();
}

inline std::string allSolutionsBinary(int version) {
  BinaryWriter w(version, 3);
  // Iterations and Time hold a single value and no list, so -1 is passed where the other keywords
  // give their count.
  w.startKeyword(77, -1);
  w.putInt(7);
  w.startKeyword(78, -1);
  w.putReal(0.5);
  w.startKeyword(62, kVer);
  w.solHeader({1, 2, 3, 4});
  for (int k = 1; k <= kVer; k++)
    for (int f = 0; f < 19; f++) w.putReal(verValue(k, f));
  for (const HOSpec &h : allFieldKeywords()) {
    w.startKeyword(h.code, 2);
    // Unlike the vertex header, this one also carries the degree and node count, as in the text
    // form.
    w.solHeader({1}, h.degree, h.nodes);
    for (int e = 1; e <= 2; e++)
      for (int j = 0; j < h.nodes; j++) w.putReal(eltValue(e, j));
  }
  w.startKeyword(199, 3);
  const std::pair<int, const char *> names[] = {{1, "pressure"}, {3, "metric tensor"}, {1, "p2 field"}};
  // Runs parallel to names: entry i is the keyword to which name i belongs.
  const int kwds[] = {62, 62, 108};
  for (int i = 0; i < 3; i++) {
    w.putInt(kwds[i]);
    w.putInt(names[i].first);
    w.putString(names[i].second);
  }
  return w.finish();
}

// The object must come from one of the writers above. With checkNames false everything except the
// field names is still checked.
inline void expectAllSolutions(zub_object *o, bool checkNames = true) {
  EXPECT_EQ(o->iter, 7);
  EXPECT_EQ(o->time, 0.5);
  // Vertex list: one record per kind, in the type list's order.
  zub_solution *s = o->verSol;
  // Values per vertex for kinds 1 to 4 in 3-D.
  const int widths[] = {1, 3, 6, 9};
  // Column at which the current field starts in the file's line of 19: 0, 1, 4 and 10 for the four
  // kinds.
  int offset = 0;
  for (int kind = 1; kind <= 4; kind++) {
    ASSERT_NE(s, nullptr) << kind;
    EXPECT_EQ(s->kind, kind);
    EXPECT_EQ(s->nbrEnt, kVer);
    EXPECT_EQ(s->deg, 0);
    EXPECT_EQ(s->nbrNod, 1);
    EXPECT_EQ(s->ite, 7);
    EXPECT_EQ(s->tim, 0.5);
    EXPECT_EQ(s->own, 1);
    int w = widths[kind - 1];
    for (int k = 1; k <= kVer; k++)
      for (int c = 0; c < w; c++) {
        // The symmetric matrix is stored as the upper triangle row by row: the file's third
        // and fourth values trade places.
        int fc = (w == 6 && c == 2) ? 3 : (w == 6 && c == 3) ? 2 : c;
        // For kind 3 at vertex 1, c = 2 is entry 8 of sol and must hold column 4 + 3 = 7, which is
        // 107.
        ASSERT_EQ(s->sol[k * w + c], verValue(k, offset + fc)) << kind << " " << k << " " << c;
      }
    offset += w;
    s = s->next;
  }
  // After four records the list must end, so a field split in two or read twice fails here.
  EXPECT_EQ(s, nullptr);
  for (const HOSpec &h : allFieldKeywords()) {
    SCOPED_TRACE(h.name);
    zub_solution *r = o->*h.list;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->next, nullptr);
    EXPECT_EQ(r->kind, 1);
    EXPECT_EQ(r->deg, h.degree);
    EXPECT_EQ(r->nbrNod, h.nodes);
    EXPECT_EQ(r->nbrEnt, 2);
    for (int e = 1; e <= 2; e++)
      for (int j = 0; j < h.nodes; j++) ASSERT_EQ(r->sol[e * h.nodes + j], eltValue(e, j));
  }
  if (checkNames) {
    EXPECT_STREQ(o->verSol->name, "pressure");
    // A field without a name must give an empty string, and the name of field 3 must not slip onto
    // field 2.
    EXPECT_STREQ(o->verSol->next->name, "");
    EXPECT_STREQ(o->verSol->next->next->name, "metric tensor");
    EXPECT_STREQ(o->p2TriSol->name, "p2 field");
  }
}

}  // namespace meshio_test

#endif
