// Lattice positions of Bezier multi-indices: bijection onto 0..N-1 for every kind and degree,
// the orders given as examples, and the report of a bad multi-index.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"

namespace {

// Every valid multi-index of a kind, by brute force over the box 0..d.
std::vector<int> allPositions(const std::string &kind, int d) {
  std::vector<int> out;
  for (int i = 0; i <= d; i++)
    for (int j = 0; j <= d; j++)
      for (int k = 0; k <= d; k++)
        for (int l = 0; l <= d; l++) {
          // The indices a kind does not use are pinned to zero; otherwise the four nested loops
          // would add the same position several times.
          if (kind == "edg" && j + k + l == 0) out.push_back(posEdg(d, i));
          if (kind == "hex" && l == 0) out.push_back(posHex(d, i, j, k));
          if (kind == "tet" && i + j + k + l == d) out.push_back(posTet(d, i, j, k, l));
          // The layer index l is independent of the triangle indices, so it runs over the whole
          // 0..d.
          if (kind == "pri" && i + j + k == d) out.push_back(posPri(d, i, j, k, l));
          // Layer k is a square grid with d - k + 1 positions per side, shrinking to one at the
          // apex.
          if (kind == "pyr" && l == 0 && i <= d - k && j <= d - k) out.push_back(posPyr(d, i, j, k));
        }
  return out;
}

TEST(HoevalPositions, ValidMultiIndicesMapOneToOneOntoTheLattice) {
  struct Case {
    const char *kind;
    std::function<int(int)> size;
  } cases[] = {
      {"edg", [](int d) { return d + 1; }},
      {"hex", [](int d) { return (d + 1) * (d + 1) * (d + 1); }},
      {"tet", [](int d) { return (d + 1) * (d + 2) * (d + 3) / 6; }},
      {"pri", [](int d) { return (d + 1) * (d + 1) * (d + 2) / 2; }},
      {"pyr", [](int d) { return (d + 1) * (d + 2) * (2 * d + 3) / 6; }},
  };
  for (const Case &c : cases)
    for (int d = 0; d <= 11; d++) {
      // The number of positions equals the lattice size, they are distinct, and they run from 0 to
      // size - 1. Together that proves a bijection. For a degree-2 pyramid the size is 3 * 4 * 7 /
      // 6 = 14, the layers 9 + 4 + 1.
      std::vector<int> pos = allPositions(c.kind, d);
      std::set<int> unique(pos.begin(), pos.end());
      ASSERT_EQ((int)pos.size(), c.size(d)) << c.kind << " degree " << d;
      ASSERT_EQ((int)unique.size(), c.size(d)) << c.kind << " degree " << d;
      EXPECT_EQ(*unique.begin(), 0);
      EXPECT_EQ(*unique.rbegin(), c.size(d) - 1);
    }
}

TEST(HoevalPositions, FollowTheDocumentedOrders) {
  // Component i rises slowest, j falls within it, then k rises, and l is what remains of the
  // degree.
  const int tet2[10][4] = {{0, 2, 0, 0}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 0, 0, 2}, {0, 0, 1, 1},
                           {0, 0, 2, 0}, {1, 1, 0, 0}, {1, 0, 0, 1}, {1, 0, 1, 0}, {2, 0, 0, 0}};
  for (int n = 0; n < 10; n++) EXPECT_EQ(posTet(2, tet2[n][0], tet2[n][1], tet2[n][2], tet2[n][3]), n);
  // Layers come in rising k; inside a layer both i and j fall, with j changing fastest.
  const int pyr1[5][3] = {{1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}};
  for (int n = 0; n < 5; n++) EXPECT_EQ(posPyr(1, pyr1[n][0], pyr1[n][1], pyr1[n][2]), n);
  for (int l = 0; l <= 1; l++) {
    EXPECT_EQ(posPri(1, 0, 1, 0, l), 3 * l);
    EXPECT_EQ(posPri(1, 0, 0, 1, l), 3 * l + 1);
    EXPECT_EQ(posPri(1, 1, 0, 0, l), 3 * l + 2);
  }
  // The last index runs fastest: 0 * 9 + 1 * 3 + 2 = 5.
  EXPECT_EQ(posHex(2, 0, 1, 2), 5);
  EXPECT_EQ(posMultiDegPri(1, 2, 0, 1, 0, 2), 6);
  // Degree 4 gives 15 positions per layer, so the last position of layer 5 is 5 * 15 + 14 = 89.
  EXPECT_EQ(posMultiDegPri(4, 5, 4, 0, 0, 5), 89);
  EXPECT_EQ(posMultiDegPri(1, 2, 0, 1, 0, 0), 0);
  EXPECT_EQ(posMultiDegPri(1, 2, 0, 0, 1, 0), 1);
  EXPECT_EQ(posMultiDegPri(1, 2, 1, 0, 0, 0), 2);
}

// A bad multi-index is not fatal. Two lines go to stderr and the position formula is still
// applied, so the result may name another entry: in posTet a k one too large moves one position
// on, and in posPyr an i one too large moves back by a row of two.
TEST(HoevalPositions, BadMultiIndexIsReportedAndTheFormulaReturned) {
  struct Case {
    std::function<int()> call;
    int expected;
    const char *first, *second;
  } cases[] = {
      {[] { return posTet(2, 1, 1, 1, 0); }, posTet(2, 1, 1, 0, 0) + 1,
       " #ERROR: posTet wrong coefficients in input\n", " #ERROR: posTet degree 2, i 1, j 1, k 1, l 0\n"},
      {[] { return posEdg(2, 3); }, 3, " #ERROR: posEdg wrong coefficients in input\n",
       " #ERROR: posEdg degree 2, i 3 \n"},
      {[] { return posHex(1, 0, 2, 0); }, 4, " #ERROR: posHex wrong coefficients in input\n",
       " #ERROR: posHex degree 1, i 0, j 2, k 0 \n"},
      {[] { return posPyr(2, 2, 0, 1); }, posPyr(2, 1, 0, 1) - 2, " #ERROR: posPyr wrong coefficients in input\n",
       " #ERROR: posPyr degree 2, i 2, j 0, k 1 \n"},
      {[] { return posPri(1, 1, 1, 0, 0); }, 1, " #ERROR: posPri wrong coefficients in input\n",
       " #ERROR: posPri degree 1, i 1, j 1, k 0, l 0\n"},
      {[] { return posMultiDegPri(2, 2, 1, 1, 1, 0); }, 3, " #ERROR: posMultiDegPri wrong coefficients in input\n",
       " degijk: 2 degl: 2 i: 1 j: 1 k: 1 l:  0\n"},
  };
  for (const Case &c : cases) {
    // The expected positions were computed while the array was built, from valid multi-indices, so
    // the capture sees only the output of the call under test.
    testing::internal::CaptureStderr();
    const int got = c.call();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string(c.first) + c.second);
    EXPECT_EQ(got, c.expected) << c.first;
  }
}

}  // namespace
