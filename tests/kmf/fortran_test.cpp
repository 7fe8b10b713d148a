// The Fortran-callable routines: blank-padded names, table-mode lines and argument-table blocks.
#include "kmf_test_util.h"

namespace {

// Writes a small mesh through the Fortran entry points, closes it, reopens it and reads the same
// data back by block and by line, so the second half depends on the file the first half leaves.
// Handles, codes, counts and line bounds are passed by address, and the length of the name comes
// last by value, the way Fortran compilers hand over a string.
class KmfFortran : public KmfTest {};

TEST_F(KmfFortran, WritesAndReadsThroughTheReferenceRoutines) {
  std::string name = Path("f.meshb");
  const size_t length = name.size();
  name += "        ";  // Fortran's blank padding
  int mode = KmfWrite, version = 2, dim = 3;
  int64_t h = kmfopenmeshf77_(name.c_str(), &mode, &version, &dim, name.size());
  ASSERT_NE(h, 0);
  int code = KmfVertices;
  int64_t count = 2;
  int zero = 0;
  ASSERT_EQ(kmfsetkwdf77_(&h, &code, &count, &zero, nullptr, &zero, &zero), 1);
  int ints[4] = {0}, ref = 5;
  double reals[4] = {1, 2, 3};
  ASSERT_EQ(kmfsetlinef77_(&h, &code, ints, reals, &ref), 1);
  reals[0] = 4;
  ref = 6;
  ASSERT_EQ(kmfsetlinef77_(&h, &code, ints, reals, &ref), 1);
  int solCode = KmfSolAtVertices, one = 1, types[1] = {2};
  ASSERT_EQ(kmfsetkwdf77_(&h, &solCode, &count, &one, types, &zero, &zero), 1);
  // Two lines of one vector in dimension 3, hence three reals per line; the block call gets the
  // addresses of the first and last line, here 24 bytes apart.
  double sol[2][3] = {{1, 2, 3}, {4, 5, 6}};
  int64_t first = 1, last = 2;
  int noRen = 0;
  ASSERT_EQ(kmfsetblockf77_(&h, &solCode, &first, &last, &noRen, nullptr, nullptr, nullptr, &sol[0][0], &sol[1][0],
                            nullptr, nullptr), 1);
  ASSERT_EQ(kmfclosemeshf77_(&h), 1);

  mode = KmfRead;
  version = dim = 0;
  h = kmfopenmeshf77_(name.c_str(), &mode, &version, &dim, name.size());
  ASSERT_NE(h, 0);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(dim, 3);
  int nt = 0, nf = 0, tl[4] = {0}, deg = -1, nodes = -1;
  // The return value is the line count, 2, while nf is the number of reals in one line, 3.
  EXPECT_EQ(kmfstatkwdf77_(&h, &solCode, &nt, &nf, tl, &deg, &nodes), 2);
  EXPECT_EQ(nf, 3);
  EXPECT_EQ(tl[0], 2);
  EXPECT_EQ(deg, -1);  // not a high-order keyword: untouched
  double crd[2][4];
  int unused[2][4], refs[2];
  ASSERT_EQ(kmfgetblockf77_(&h, &code, &first, &last, &noRen, nullptr, &unused[0][0], &unused[1][0], &crd[0][0],
                            &crd[1][0], &refs[0], &refs[1]), 1);
  EXPECT_EQ(crd[0][2], 3.0);
  EXPECT_EQ(crd[1][0], 4.0);
  EXPECT_EQ(refs[0], 5);
  EXPECT_EQ(refs[1], 6);
  ASSERT_EQ(kmfgotokwdf77_(&h, &code), 1);
  int ri[4], rr = 0;
  double rd[4];
  ASSERT_EQ(kmfgetlinef77_(&h, &code, ri, rd, &rr), 1);
  EXPECT_EQ(rd[1], 2.0);
  EXPECT_EQ(rr, 5);
  ASSERT_EQ(kmfclosemeshf77_(&h), 1);
  EXPECT_EQ(name.substr(0, length), Path("f.meshb"));

  // With its padding removed this name is empty, so the open returns the null handle 0.
  const std::string blank(10, ' ');
  EXPECT_EQ(kmfopenmeshf77_(blank.c_str(), &mode, &version, &dim, blank.size()), 0);
  // A name of 1100 characters is refused the same way instead of being cut short.
  const std::string tooLong(1100, 'a');
  EXPECT_EQ(kmfopenmeshf77_(tooLong.c_str(), &mode, &version, &dim, tooLong.size()), 0);
}

}  // namespace
