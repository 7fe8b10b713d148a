// The node numbering: the degree 1-4 tables are a file format and are checked row for row
// against the tables that files carry; higher degrees against the rule's telling rows and a
// brute-force enumeration of each lattice.
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the data file. The coordinates lie flat in rows, width numbers per node, so node n
// starts at n * width.
struct PrintedTable {
  std::string title;
  int typ = 0;
  int nbrNod = 0;
  int width = 0;
  std::vector<int> rows;
};

// Lines such as "Edges P2, type code 12, 3 nodes: 0 (0), 1 (2), 2 (1)."
std::vector<PrintedTable> readPrintedTables() {
  // ZUB_TEST_DATA must be a string literal, as it is joined to the path at compile time. A file
  // that cannot be opened yields an empty list, which the count check in the test below turns into
  // a failure.
  std::ifstream in(ZUB_TEST_DATA "/meshlib/ordering_tables_p1_p4.txt");
  std::vector<PrintedTable> tables;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    PrintedTable t;
    t.title = line.substr(0, line.find(','));
    // Scanning starts at the words "type code", past the title. For "Edges P2, type code 12, 3
    // nodes" it gives typ 12 and nbrNod 3.
    sscanf(line.c_str() + line.find("type code"), "type code %d, %d nodes", &t.typ, &t.nbrNod);
    size_t at = line.find(':');
    int expectedNode = 0;
    // Each pass handles one parenthesised group. Moving to its closing parenthesis at the end of
    // the pass lets the next search find the following group.
    while ((at = line.find('(', at)) != std::string::npos) {
      size_t close = line.find(')', at);
      // The node number precedes the parenthesis.
      size_t numStart = line.rfind(' ', at - 2) + 1;
      // In " 1 (2)" the search back from two places before the parenthesis finds the space in
      // front of 1, and the substring is "1". Numbers must run 0, 1, 2 and so on, because rows
      // keeps no node number and relies on the order.
      EXPECT_EQ(std::stoi(line.substr(numStart, at - 1 - numStart)), expectedNode) << t.title;
      expectedNode++;
      std::stringstream coords(line.substr(at + 1, close - at - 1));
      std::string item;
      int width = 0;
      while (std::getline(coords, item, ',')) {
        t.rows.push_back(std::stoi(item));
        width++;
      }
      t.width = width;
      at = close;
    }
    tables.push_back(t);
  }
  return tables;
}

// The index in names is returned as the lattice kind, so the list must stay in the order of the
// ZUB_LAT_ constants. A title starting with none of them gives -1.
int latticeKindOfTitle(const std::string &title) {
  static const char *names[] = {"Edges", "Triangles", "Quadrilaterals", "Tetrahedra",
                                "Pyramids", "Prisms", "Hexahedra"};
  for (int k = 0; k < ZUB_LAT_KINDS; k++)
    if (title.rfind(names[k], 0) == 0) return k;
  return -1;
}

TEST(NodeNumbering, MatchesTheOrderingTablesOfDegreesOneToFour) {
  const std::vector<PrintedTable> tables = readPrintedTables();
  // Seven kinds times four degrees. Without this check, an unreadable data file would leave the
  // loop empty and the test would pass.
  ASSERT_EQ(tables.size(), 28u);
  for (const PrintedTable &t : tables) {
    SCOPED_TRACE(t.title);
    // Guards the indexing of t.rows at the end of the loop, which relies on nbrNod * width
    // entries.
    ASSERT_EQ(int(t.rows.size()), t.nbrNod * t.width);
    ZubInt_Status status{};
    const int *rows = zub_Typ2Ordering(t.typ, &status);
    ASSERT_NE(rows, nullptr);
    const int kind = latticeKindOfTitle(t.title);
    ASSERT_GE(kind, 0);
    EXPECT_EQ(zub_LatticeWidth(kind), t.width);
    // The degree is the last character of the title, 2 for "Edges P2"; this works for single
    // digits only.
    const int deg = t.title.back() - '0';
    EXPECT_EQ(zub_LatticeSize(kind, deg), t.nbrNod);
    // Compares pointers, not contents: the lookup by type code and the one by kind and degree must
    // return the same array.
    EXPECT_EQ(zubOrderingTables[kind][deg], rows);
    for (int n = 0; n < t.nbrNod; n++)
      for (int c = 0; c < t.width; c++)
        ASSERT_EQ(rows[n * t.width + c], t.rows[size_t(n * t.width + c)]) << "node " << n;
  }
}

// Every lattice point of a kind at degree d, enumerated from the kind's definition.
std::set<std::vector<int>> bruteForceLattice(int kind, int d) {
  // Four counters serve every kind, and those a kind does not use are pinned to 0. Degree 2 gives
  // a triangle 6 points, a pyramid 9 + 4 + 1 = 14 and a prism 6 * 3 = 18, its fourth number being
  // the layer.
  std::set<std::vector<int>> pts;
  for (int a = 0; a <= d; a++)
    for (int b = 0; b <= d; b++)
      for (int c = 0; c <= d; c++)
        for (int e = 0; e <= d; e++) {
          switch (kind) {
            case ZUB_LAT_EDG: if (b == 0 && c == 0 && e == 0) pts.insert({a}); break;
            case ZUB_LAT_TRI: if (e == 0 && a + b + c == d) pts.insert({a, b, c}); break;
            case ZUB_LAT_QUA: if (c == 0 && e == 0) pts.insert({a, b}); break;
            case ZUB_LAT_TET: if (a + b + c + e == d) pts.insert({a, b, c, e}); break;
            case ZUB_LAT_PYR: if (e == 0 && a <= d - c && b <= d - c) pts.insert({a, b, c}); break;
            case ZUB_LAT_PRI: if (a + b + c == d) pts.insert({a, b, c, e}); break;
            case ZUB_LAT_HEX: if (e == 0) pts.insert({a, b, c}); break;
          }
        }
  return pts;
}

// Equal sizes, no row outside the lattice and no row twice together prove that the numbering
// visits each point exactly once. Degree 0 is included.
TEST(NodeNumbering, EveryKindAndDegreeCoversItsLatticeOnce) {
  for (int kind = 0; kind < ZUB_LAT_KINDS; kind++)
    for (int d = 0; d <= ZUB_MAX_LATTICE_DEGREE; d++) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " degree " << d);
      const std::set<std::vector<int>> lattice = bruteForceLattice(kind, d);
      const int w = zub_LatticeWidth(kind);
      ASSERT_EQ(zub_LatticeSize(kind, d), int(lattice.size()));
      const int *rows = zub_LatticeRows(kind, d);
      ASSERT_NE(rows, nullptr);
      std::set<std::vector<int>> seen;
      for (size_t n = 0; n < lattice.size(); n++) {
        std::vector<int> row(rows + n * size_t(w), rows + (n + 1) * size_t(w));
        ASSERT_TRUE(lattice.count(row)) << "node " << n << " lies outside the lattice";
        ASSERT_TRUE(seen.insert(row).second) << "node " << n << " repeats a point";
      }
      // The cached tables are the rule's output.
      std::vector<int> fresh(lattice.size() * size_t(w));
      // The rule writes into the caller's buffer, which needs nodes times width integers, and
      // returns the node count.
      EXPECT_EQ(zub_LatticeRule(kind, d, fresh.data()), int(lattice.size()));
      EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), rows));
    }
}

// Copies one row for comparison. The table pointer is not checked, so kind and degree must be in
// range and n below zub_LatticeSize.
std::vector<int> row(int kind, int d, int n) {
  const int w = zub_LatticeWidth(kind);
  const int *r = zub_LatticeRows(kind, d) + n * w;
  return std::vector<int>(r, r + w);
}

TEST(NodeNumbering, HighDegreesFollowTheRule) {
  using V = std::vector<int>;
  // Triangle P5 interior: a P2 triangle shifted by one.
  const V triP5[] = {{3, 1, 1}, {1, 3, 1}, {1, 1, 3}, {2, 2, 1}, {1, 2, 2}, {2, 1, 2}};
  // Three vertices and three edges of four inner nodes make 15, so the interior starts there.
  // Taking 1 from each coordinate leaves rows that sum to 2.
  for (int n = 0; n < 6; n++) EXPECT_EQ(row(ZUB_LAT_TRI, 5, 15 + n), triP5[n]);
  // Prism P6: 146 boundary nodes, then the layers 1, 5, 2, 4, 3 of ten nodes each.
  const int layers[] = {1, 5, 2, 4, 3};
  // Each layer starts with the interior triangle node (4, 1, 1). The layers go from the outside
  // inwards, and 146 + 5 * 10 gives the full 196, which is also 28 triangle nodes times 7 layers.
  for (int l = 0; l < 5; l++) EXPECT_EQ(row(ZUB_LAT_PRI, 6, 146 + 10 * l), (V{4, 1, 1, layers[l]}));
  EXPECT_EQ(zub_LatticeSize(ZUB_LAT_PRI, 6), 196);
  // Pyramid P5 ends with the interior P2 pyramid shifted by (1,1,1).
  EXPECT_EQ(row(ZUB_LAT_PYR, 5, 90), (V{2, 2, 1}));
  // The P2 pyramid has 14 nodes, so the shifted one fills nodes 77 to 90 and starts at its own
  // origin moved to (1, 1, 1).
  EXPECT_EQ(row(ZUB_LAT_PYR, 5, 77), (V{1, 1, 1}));
  // Edges of any degree: the two ends, then 1..d-1.
  for (int n = 2; n <= 9; n++) EXPECT_EQ(row(ZUB_LAT_EDG, 9, n), (V{n - 1}));
  // Degree 0 is the single node at the origin.
  EXPECT_EQ(row(ZUB_LAT_TET, 0, 0), (V{0, 0, 0, 0}));
}

// The position tables map the index from posTri or posQua back to the node number. In degree 2,
// posTri(2, 2, 0, 0) is 5 and entry 5 is 0, the first vertex.
TEST(NodeNumbering, PositionTablesInvertTheLattices) {
  const int triP2[] = {1, 4, 2, 3, 5, 0};
  const int quaQ2[] = {0, 7, 3, 4, 8, 6, 1, 5, 2};
  EXPECT_TRUE(std::equal(triP2, triP2 + 6, zubTriPosition[2]));
  EXPECT_TRUE(std::equal(quaQ2, quaQ2 + 9, zubQuaPosition[2]));
  // Degree 0 has no lattice table here but does have a position table with the single entry 0,
  // hence the loop below starts at 1.
  EXPECT_EQ(zubTriLattice[0], nullptr);
  EXPECT_EQ(zubQuaLattice[0], nullptr);
  EXPECT_EQ(zubTriPosition[0][0], 0);
  EXPECT_EQ(zubQuaPosition[0][0], 0);
  for (int d = 1; d <= ZUB_MAX_LATTICE_DEGREE; d++) {
    const int *tri = zubTriLattice[d], *qua = zubQuaLattice[d];
    for (int n = 0; n < zub_LatticeSize(ZUB_LAT_TRI, d); n++)
      ASSERT_EQ(zubTriPosition[d][posTri(d, tri[3 * n], tri[3 * n + 1], tri[3 * n + 2])], n);
    for (int n = 0; n < zub_LatticeSize(ZUB_LAT_QUA, d); n++)
      ASSERT_EQ(zubQuaPosition[d][posQua(d, qua[2 * n], qua[2 * n + 1])], n);
  }
}

TEST(NodeNumbering, IndexFunctionsListPointsRowByRowAndReportBadCoefficients) {
  // Points are counted by rising i, then by rising k. For degree 3 the row i = 0 holds four
  // points, so (1, 0, 2) gets 4 + 2 = 6.
  struct { int d, i, j, k, expected; } tri[] = {
      {2, 0, 2, 0, 0}, {2, 0, 0, 2, 2}, {2, 1, 1, 0, 3}, {2, 2, 0, 0, 5}, {3, 1, 0, 2, 6}};
  testing::internal::CaptureStderr();
  for (auto &c : tri) EXPECT_EQ(posTri(c.d, c.i, c.j, c.k), c.expected);
  // For quadrilaterals the index is i * (d + 1) + j: 2 * 3 + 2 = 8, and 1 * 4 + 2 = 6 below.
  EXPECT_EQ(posQua(2, 2, 2), 8);
  EXPECT_EQ(posQua(3, 1, 2), 6);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  // The three coefficients sum to 3 instead of the degree 2. Only the message is checked, not the
  // returned index.
  posTri(2, 1, 1, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " #ERROR: posTri wrong coefficients in input\n"
            " #ERROR: posTri degree 2, i 1, j 1, k 1 \n");
  testing::internal::CaptureStderr();
  // The sum is 2 here, but 3 exceeds the degree and -1 is negative: each coefficient is checked
  // for its own range.
  posQua(2, 3, -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " #ERROR: posQua wrong coefficients in input\n"
            " #ERROR: posQua degree 2, i 3, j -1 \n");
}

TEST(NodeNumbering, CodesWithoutTableGiveNullAndTheirMessage) {
  // Code 33 is an edge of degree 5, a known type whose degree lies beyond the tables by type code.
  for (int typ : {0, 1, 2, 4, 6, 33, 40, 130}) {
    ZubInt_Status status{};
    EXPECT_EQ(zub_Typ2Ordering(typ, &status), nullptr);
    EXPECT_EQ(std::string(status.msg),
              " zub_Typ2Ordering is undefined for Typ " + std::to_string(typ) + " !\n");
  }
  EXPECT_EQ(zub_Typ2Ordering(4, nullptr), nullptr);
  // Code 5 is the P1 triangle and has a table, yet a null status gives null as well. Callers must
  // pass a status to obtain any table.
  EXPECT_EQ(zub_Typ2Ordering(5, nullptr), nullptr);
  // One past the last kind, then one past degree 10: both are refused with null rather than read
  // out of bounds.
  EXPECT_EQ(zub_LatticeRows(ZUB_LAT_KINDS, 2), nullptr);
  EXPECT_EQ(zub_LatticeRows(ZUB_LAT_TRI, 11), nullptr);
  // Kind -1 must be answerable too and gives null, so the lookup cannot become a plain array that
  // begins at kind 0.
  EXPECT_EQ(zubOrderingTables[-1], nullptr);
}

}  // namespace
