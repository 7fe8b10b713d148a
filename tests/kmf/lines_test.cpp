// Keywords and single lines: KmfSetKwd, KmfStatKwd, KmfGotoKwd, KmfGetLin and KmfSetLin in both
// forms, table mode, byte flows and the real width.
#include "kmf_test_util.h"

#include <cmath>

namespace {

// Checks keywords and lines by writing small files through the library and comparing them with
// expected text, with bytes built by BinaryFile or with the values read back. A written keyword is
// announced with KmfSetKwd before its lines, and the close adds the End keyword, so files are
// compared after KmfCloseMesh. On reading, KmfGotoKwd moves to the first line of a keyword and
// successive KmfGetLin calls advance from there. Files live in the fixture's scratch directory,
// and reopening a path for writing replaces what an earlier loop pass left.
class KmfLines : public KmfTest {};

TEST_F(KmfLines, InfoKeywordGetsOneLineAndNoCount) {
  const std::string path = Path("t.mesh");
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 3);
  // The count 5 is ignored: an info keyword has one line, and neither form stores a count for it.
  ASSERT_EQ(KmfSetKwd(h, KmfTime, 5), 1);
  ASSERT_EQ(KmfSetLin(h, KmfTime, 0.5), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  EXPECT_EQ(ReadText(path), "MeshVersionFormatted 2\n\nDimension 3\n\nTime\n0.5 \n\nEnd\n");

  const std::string bin = Path("t.meshb");
  h = KmfOpenMesh(bin.c_str(), KmfWrite, 2, 3);
  ASSERT_EQ(KmfSetKwd(h, KmfTime, 5), 1);
  ASSERT_EQ(KmfSetLin(h, KmfTime, 0.5), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  BinaryFile f(2, 3);
  f.Kwd(KmfTime).Real(0.5);
  EXPECT_EQ(ReadAll(bin), f.End());
}

TEST_F(KmfLines, EmptyBinaryFileChainsTheHeaderToEnd) {
  const std::string path = Path("e.meshb");
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 3, 2);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  Bytes b;
  // The first position word holds 24, the offset of End: three 4-byte integers, the 8-byte
  // position of version 3 and the 4-byte dimension. End closes the chain with position 0.
  b.I32(1).I32(3).I32(3).I64(24).I32(2).I32(KmfEnd).I64(0);
  EXPECT_EQ(ReadAll(path), b.b);
}

TEST_F(KmfLines, SolutionKeywordHeadersAreWrittenInBothForms) {
  const int types[3] = {1, 3, 9};  // a kind above 4 is announced as a scalar
  const std::string path = Path("s.sol");
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 2);
  ASSERT_EQ(KmfSetKwd(h, KmfSolAtVertices, 1, 3, types), 1);
  const double v[4] = {1, 2, 3, 4.25};
  // A pointer to reals stands for the whole solution line, so the number of arguments does not
  // depend on the solution types.
  ASSERT_EQ(KmfSetLin(h, KmfSolAtVertices, v), 1);
  // The last two arguments, degree 1 and 2 nodes, go into the header after the types. One scalar
  // at 2 nodes makes the two reals of w, which are floats here although version 2 stores doubles.
  ASSERT_EQ(KmfSetKwd(h, KmfHOSolAtEdgesP1, 1, 1, types, 1, 2), 1);
  const float w[2] = {0.5f, 1.5f};
  ASSERT_EQ(KmfSetLin(h, KmfHOSolAtEdgesP1, w), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  EXPECT_EQ(ReadText(path),
            "MeshVersionFormatted 2\n\nDimension 2\n\nSolAtVertices\n1\n3 1 3 1 \n1 2 3 4.25 \n"
            "\nHOSolAtEdgesP1\n1\n1 1 \n1 2\n0.5 1.5 \n\nEnd\n");

  const std::string bin = Path("s.solb");
  h = KmfOpenMesh(bin.c_str(), KmfWrite, 2, 2);
  ASSERT_EQ(KmfSetKwd(h, KmfSolAtVertices, 1, 3, types), 1);
  ASSERT_EQ(KmfSetLin(h, KmfSolAtVertices, v), 1);
  ASSERT_EQ(KmfSetKwd(h, KmfHOSolAtEdgesP1, 1, 1, types, 1, 2), 1);
  ASSERT_EQ(KmfSetLin(h, KmfHOSolAtEdgesP1, w), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  BinaryFile f(2, 2);
  f.Kwd(KmfSolAtVertices).Count(1).I32(3).I32(1).I32(3).I32(1);
  f.Real(1).Real(2).Real(3).Real(4.25);
  f.Kwd(KmfHOSolAtEdgesP1).Count(1).I32(1).I32(1).I32(1).I32(2).Real(0.5).Real(1.5);
  EXPECT_EQ(ReadAll(bin), f.End());
}

TEST_F(KmfLines, StatKwdWritesNothingForAbsentKeywords) {
  const std::string path = Path("t.meshb");
  WriteAll(path, TriangleFile(2));
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  // The first three codes name no keyword and the last names one the triangle file does not hold.
  // Both cases return 0, and the -7 marks show that the outputs keep their old values.
  for (int code : {0, 228, -1, (int)KmfSolAtVertices}) {
    int nt = -7, nf = -7, types[2] = {-7, -7};
    EXPECT_EQ(KmfStatKwd(h, code, &nt, &nf, types), 0);
    EXPECT_EQ(nt, -7);
    EXPECT_EQ(nf, -7);
    EXPECT_EQ(types[0], -7);
  }
  EXPECT_EQ(KmfGotoKwd(h, KmfEdges), 0);
  EXPECT_EQ(KmfGotoKwd(h, 228), 0);
  int x = -7;
  EXPECT_EQ(KmfGetLin(h, KmfEdges, &x, &x, &x), 1);  // absent: reads nothing
  EXPECT_EQ(x, -7);
  // A code outside the keyword range fails, whereas an absent keyword returned 1 above. A result
  // of 1 is therefore no proof that a line was read; KmfGotoKwd or KmfStatKwd tells the two apart.
  EXPECT_EQ(KmfGetLin(h, 0, &x), 0);
  EXPECT_EQ(KmfGetLin(h, 228, &x), 0);
  KmfCloseMesh(h);
}

TEST_F(KmfLines, ReferenceStringsRoundTrip) {
  for (const char* name : {"r.mesh", "r.meshb"}) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 3, 3);
    ASSERT_EQ(KmfSetKwd(h, KmfReferenceStrings, 1), 1);
    // The string begins with a blank of its own. In text it follows the blank written after the
    // integer 3, so two blanks come back; the binary slot returns the string as given.
    ASSERT_EQ(KmfSetLin(h, KmfReferenceStrings, 62, 3, " pressure"), 1);
    ASSERT_EQ(KmfCloseMesh(h), 1);
    int v, d, kwd = 0, idx = 0;
    char s[256];
    h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_EQ(KmfGotoKwd(h, KmfReferenceStrings), 1);
    ASSERT_EQ(KmfGetLin(h, KmfReferenceStrings, &kwd, &idx, s), 1);
    EXPECT_EQ(kwd, 62);
    EXPECT_EQ(idx, 3);
    // Text: the rest of the line, the blank after the integers and the line break included.
    EXPECT_STREQ(s, std::strstr(name, ".meshb") ? " pressure" : "  pressure\n");
    KmfCloseMesh(h);
  }
}

TEST_F(KmfLines, LongStringsKeep64CharactersInTextAndAllInBinary) {
  const std::string hundred(100, 'x');
  for (const char* name : {"c.mesh", "c.meshb"}) {
    SCOPED_TRACE(name);
    const bool binary = std::strstr(name, ".meshb") != nullptr;
    const std::string path = Path(name);
    KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 3);
    ASSERT_EQ(KmfSetKwd(h, KmfComments, 1), 1);
    ASSERT_EQ(KmfSetLin(h, KmfComments, hundred.c_str()), 1);
    ASSERT_EQ(KmfCloseMesh(h), 1);
    if (!binary) {
      // The writer cuts a text string at 64 characters, so the line break follows the 64th x.
      EXPECT_NE(ReadText(path).find("\nComments\n1\n" + std::string(64, 'x') + "\n"), std::string::npos);
    }
    int v, d;
    h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_EQ(KmfGotoKwd(h, KmfComments), 1);
    char s[300];
    // Filling the buffer with a visible character shows that the terminator comes from the read
    // and not from memory that happened to be zero.
    std::memset(s, '?', sizeof s);
    ASSERT_EQ(KmfGetLin(h, KmfComments, s), 1);
    // Text strings are read 63 characters at a time.
    EXPECT_EQ(std::string(s), binary ? hundred : std::string(63, 'x'));
    // A buffer too small for the value gets as much as fits, always NUL-terminated.
    char small[8];
    // Going to the keyword again rewinds to its first line, so the same string can be read into
    // the smaller buffer. No length is passed: the limit comes from the array type, and 8 bytes
    // leave room for seven characters and the NUL.
    ASSERT_EQ(KmfGotoKwd(h, KmfComments), 1);
    ASSERT_EQ(KmfGetLin(h, KmfComments, small), 1);
    EXPECT_STREQ(small, "xxxxxxx");
    KmfCloseMesh(h);
  }
}

TEST_F(KmfLines, EmptyTextStringsStayInTheirLines) {
  const std::string path = Path("e.mesh");
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 3);
  ASSERT_EQ(KmfSetKwd(h, KmfComments, 3), 1);
  // An empty string still takes a line of its own. If it were dropped or skipped, the second read
  // would return the third string and the count of 3 would no longer match the lines.
  for (const char* s : {"first", "", "  third"}) ASSERT_EQ(KmfSetLin(h, KmfComments, s), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  EXPECT_NE(ReadText(path).find("\nComments\n3\nfirst\n\n  third\n"), std::string::npos);
  int v, d;
  h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_EQ(KmfGotoKwd(h, KmfComments), 1);
  char s[64];
  // Reads return the line break with the string, so an empty line comes back as a lone break, and
  // the leading blanks of the third string are kept.
  for (const char* expected : {"first\n", "\n", "  third\n"}) {
    ASSERT_EQ(KmfGetLin(h, KmfComments, s), 1);
    EXPECT_STREQ(s, expected);
  }
  KmfCloseMesh(h);
}

TEST_F(KmfLines, BinaryStringFieldsFillTheirWholeSlot) {
  // 256 characters: written whole, read back NUL-terminated within a 257-byte buffer.
  const std::string full(256, 'z');
  const std::string path = Path("g.meshb");
  // Version 4 stores integers in 8 bytes, which the value 1 << 40 below needs.
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 4, 3);
  ASSERT_EQ(KmfSetKwd(h, KmfIRefGroups, 2), 1);
  ASSERT_EQ(KmfSetLin(h, KmfIRefGroups, "inlet", 1, 2, 3), 1);
  ASSERT_EQ(KmfSetLin(h, KmfIRefGroups, full.c_str(), -4, (int64_t)1 << 40, 6), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  int v, d;
  h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_EQ(KmfGotoKwd(h, KmfIRefGroups), 1);
  char s[257];
  int64_t a, b, c;
  ASSERT_EQ(KmfGetLin(h, KmfIRefGroups, s, &a, &b, &c), 1);
  EXPECT_STREQ(s, "inlet");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 3);
  // There is no KmfGotoKwd between the two reads: the second continues at the next line. It finds
  // the right place only if the first consumed the whole 256-byte slot, not just the five
  // characters of "inlet".
  ASSERT_EQ(KmfGetLin(h, KmfIRefGroups, s, &a, &b, &c), 1);
  EXPECT_EQ(std::string(s), full);
  EXPECT_EQ(a, -4);
  EXPECT_EQ(b, (int64_t)1 << 40);
  KmfCloseMesh(h);
}

TEST_F(KmfLines, CallerWidthsNeverFollowTheFile) {
  // The same int and int64_t variables read files of every version: the widths convert.
  for (int version = 1; version <= 4; version++) {
    for (const char* name : {"w.mesh", "w.meshb"}) {
      SCOPED_TRACE(testing::Message() << name << " v" << version);
      const std::string path = Path(name);
      KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, version, 3);
      ASSERT_EQ(KmfSetKwd(h, KmfEdges, 1), 1);
      ASSERT_EQ(KmfSetLin(h, KmfEdges, 5, 6, -7), 1);
      ASSERT_EQ(KmfSetKwd(h, KmfVertices, 1), 1);
      // Dimension 3 makes this three coordinates and a reference. The integer 1 fills a real field
      // and is read back as 1.0.
      ASSERT_EQ(KmfSetLin(h, KmfVertices, 0.1f, 0.2, 1, 3), 1);  // any numeric types
      ASSERT_EQ(KmfCloseMesh(h), 1);
      int v, d;
      h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
      int a = 0;
      int64_t b = 0;
      short guard[2] = {11, 11};
      int c = 0;
      ASSERT_EQ(KmfGotoKwd(h, KmfEdges), 1);
      ASSERT_EQ(KmfGetLin(h, KmfEdges, &a, &b, &c), 1);
      EXPECT_EQ(a, 5);
      EXPECT_EQ(b, 6);
      EXPECT_EQ(c, -7);
      EXPECT_EQ(guard[0], 11);
      float x;
      double y, z;
      int64_t ref;
      ASSERT_EQ(KmfGotoKwd(h, KmfVertices), 1);
      ASSERT_EQ(KmfGetLin(h, KmfVertices, &x, &y, &z, &ref), 1);
      EXPECT_EQ(x, 0.1f);
      // Version 1 keeps reals in 4 bytes, so 0.2 returns as the nearest float widened to double.
      // The 0.1f above survives in every version, because widening a float and narrowing it again
      // is exact.
      EXPECT_EQ(y, version == 1 ? (double)0.2f : 0.2);
      EXPECT_EQ(z, 1.0);
      EXPECT_EQ(ref, 3);
      KmfCloseMesh(h);
    }
  }
}

TEST_F(KmfLines, RefusesArgumentsThatDoNotMatchTheFields) {
  const std::string path = Path("m.meshb");
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 3, 3);
  ASSERT_EQ(KmfSetKwd(h, KmfEdges, 1), 1);
  // An edge line takes three integers, two vertices and a reference; the calls below each break
  // that in one way.
  EXPECT_EQ(KmfSetLin(h, KmfEdges, 1, 2), 0);           // too few
  EXPECT_EQ(KmfSetLin(h, KmfEdges, 1, 2, 3, 4), 0);     // too many
  EXPECT_EQ(KmfSetLin(h, KmfEdges, 1, 2.5, 3), 0);      // a real for an integer
  // Version 3 stores integers in 4 bytes, and 1 << 31 is 2147483648, one more than the largest
  // value they hold. It is refused, not wrapped to a negative number.
  EXPECT_EQ(KmfSetLin(h, KmfEdges, 1, 2, (int64_t)1 << 31), 0);  // does not fit 32 bits
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrValueTooWide);
  // The refused lines do not use up the keyword: a correct line is still accepted after them.
  EXPECT_EQ(KmfSetLin(h, KmfEdges, 1, 2, 3), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  int v, d;
  h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  int a, b;
  double c;
  ASSERT_EQ(KmfGotoKwd(h, KmfEdges), 1);
  EXPECT_EQ(KmfGetLin(h, KmfEdges, &a, &b, &c), 0);  // a double* for an integer field
  EXPECT_EQ(KmfGetLin(h, KmfEdges, &a, &b), 0);
  EXPECT_EQ(KmfGetLin(h, KmfEdges, &a, &b, (int*)nullptr), 0);
  EXPECT_EQ(KmfSetLin(h, KmfEdges, 1, 2, 3), 0);  // not a file being written
  KmfCloseMesh(h);
}

TEST_F(KmfLines, TableModeCarriesFieldsByPosition) {
  for (const char* name : {"t.mesh", "t.meshb"}) {
    // Versions 1 and 4 are the extremes: 4-byte reals with 4-byte integers, and 8-byte ones for
    // both. The coordinates 0.5, 1.5 and -2.25 are exact as floats, so version 1 can be compared
    // for equality too.
    for (int version : {1, 4}) {
      SCOPED_TRACE(testing::Message() << name << " v" << version);
      const std::string path = Path(name);
      KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, version, 3);
      int ints[8] = {0}, ref = 9;
      double reals[8] = {0.5, 1.5, -2.25};
      ASSERT_EQ(KmfSetKwd(h, KmfVertices, 1), 1);
      // A negative keyword code selects table mode: one integer table, one real table and a
      // separate reference, whatever the keyword. A table the keyword has no fields for must still
      // be passed to keep the positions.
      ASSERT_EQ(KmfSetLin(h, -KmfVertices, ints, reals, &ref), 1);
      ints[0] = 4;
      ints[1] = 5;
      ints[2] = 6;
      ref = 12;
      ASSERT_EQ(KmfSetKwd(h, KmfTriangles, 1), 1);
      ASSERT_EQ(KmfSetLin(h, -KmfTriangles, ints, reals, &ref), 1);
      ASSERT_EQ(KmfCloseMesh(h), 1);

      int v, d;
      h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
      int ri[8] = {0}, rref = 0;
      double rr[8] = {0};
      ASSERT_EQ(KmfGotoKwd(h, KmfVertices), 1);
      ASSERT_EQ(KmfGetLin(h, -KmfVertices, ri, rr, &rref), 1);
      EXPECT_EQ(rr[0], 0.5);
      EXPECT_EQ(rr[1], 1.5);
      EXPECT_EQ(rr[2], -2.25);
      EXPECT_EQ(rref, 9);
      ASSERT_EQ(KmfGotoKwd(h, KmfTriangles), 1);
      ASSERT_EQ(KmfGetLin(h, -KmfTriangles, ri, rr, &rref), 1);
      EXPECT_EQ(ri[0], 4);
      EXPECT_EQ(ri[1], 5);
      EXPECT_EQ(ri[2], 6);
      EXPECT_EQ(ri[3], 0);  // the reference is not stored in the int table
      EXPECT_EQ(rref, 12);
      KmfCloseMesh(h);
    }
  }
}

TEST_F(KmfLines, ByteFlowOfTenBytesTakesFourLines) {
  // Values above 127 are negative where char is signed; they would spoil neighbouring bytes if a
  // word were put together with sign extension.
  const char bytes[10] = {'a', 'b', 'c', 'd', (char)200, (char)128, 'g', 'h', (char)255, 'j'};
  for (int version : {2, 4}) {
    SCOPED_TRACE(version);
    const std::string path = Path("f.meshb");
    KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, version, 3);
    ASSERT_EQ(KmfWriteByteFlow(h, bytes, 10), 1);
    ASSERT_EQ(KmfCloseMesh(h), 1);

    // The lines as built by hand: count 3, then 10, two full words and the last two bytes.
    BinaryFile f(version, 3);
    // The count 3 covers the data words, 4 + 4 + 2 bytes, and leaves out the leading line that
    // holds the length 10.
    f.Kwd(KmfByteFlow).Count(3).Int(10);
    int32_t w0, w1;
    std::memcpy(&w0, bytes, 4);
    std::memcpy(&w1, bytes + 4, 4);
    // The last word has the two remaining bytes in its low end and zeros above: 255 + 106 * 256 =
    // 27391.
    f.Int(w0).Int(w1).Int((int32_t)(255u | ((uint32_t)'j' << 8)));
    EXPECT_EQ(ReadAll(path), f.End());

    int v, d, n = 0;
    h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    int* words = KmfReadByteFlow(h, &n);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(std::memcmp(words, bytes, 10), 0);
    // The returned words belong to the caller, who releases them with free.
    std::free(words);
    KmfCloseMesh(h);
  }
}

TEST_F(KmfLines, ByteFlowWithAnInconsistentCountIsRefused) {
  BinaryFile f(2, 3);
  f.Kwd(KmfByteFlow).Count(1).Int(400).Int(7);  // 400 bytes announced in one word
  const std::string path = Path("f.meshb");
  WriteAll(path, f.End());
  int v, d, n = -1;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  // One word holds 4 bytes, so a length of 400 contradicts the count. The result is null and n
  // keeps its old value, so a caller must test the pointer before using n.
  EXPECT_EQ(KmfReadByteFlow(h, &n), nullptr);
  EXPECT_EQ(n, -1);
  KmfCloseMesh(h);
}

TEST_F(KmfLines, FloatingPointPrecisionChangesTheWidthOfLaterReals) {
  const std::string path = Path("p.meshb");
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 3);
  KmfSetFloatPrecision(h, 16);  // not a width: nothing written
  ASSERT_EQ(KmfSetKwd(h, KmfTime, 1), 1);
  ASSERT_EQ(KmfSetLin(h, KmfTime, 0.1), 1);
  // The change applies from here on: the time written before keeps 8 bytes, and the coordinates
  // that follow take 4 each although the file is version 2.
  KmfSetFloatPrecision(h, 32);
  ASSERT_EQ(KmfSetKwd(h, KmfVertices, 1), 1);
  ASSERT_EQ(KmfSetLin(h, KmfVertices, 0.1, 0.2, 0.3, 4), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);

  BinaryFile f(2, 3);
  f.Kwd(KmfTime).Real(0.1);
  // The precision is stored as a keyword without a count, so the expected file has just the value
  // 32 after its position word.
  f.Kwd(KmfFloatingPointPrecision).I32(32);
  f.Kwd(KmfVertices).Count(1);
  f.w.F32(0.1f).F32(0.2f).F32(0.3f);
  f.I32(4);
  EXPECT_EQ(ReadAll(path), f.End());

  int v, d;
  h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  // The precision is known as soon as the file is open, without going to its keyword first.
  EXPECT_EQ(KmfGetFloatPrecision(h), 32);
  double crd[2][3];
  int ref[2];
  ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 1, 0, nullptr, nullptr, KmfDoubleVec, 3, &crd[1][0], &crd[1][0],
                        KmfInt, &ref[1], &ref[1]), 1);
  EXPECT_EQ(crd[1][1], (double)0.2f);
  EXPECT_EQ(ref[1], 4);
  KmfCloseMesh(h);
}

TEST_F(KmfLines, CountsBeyondThe32BitWordsAreRefused) {
  const std::string path = Path("big.meshb");
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 3, 3);
  // Version 3 has 4-byte counts, so 2^31 does not fit; version 4 below accepts the same count in 8
  // bytes.
  EXPECT_EQ(KmfSetKwd(h, KmfVertices, (int64_t)INT32_MAX + 1), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrValueTooWide);
  EXPECT_EQ(KmfSetKwd(h, KmfVertices, -1), 0);
  EXPECT_EQ(KmfSetKwd(h, 228, 1), 0);
  EXPECT_EQ(KmfSetKwd(h, 0, 1), 0);
  // The refused keywords leave the file in a state that can still be closed normally.
  EXPECT_EQ(KmfCloseMesh(h), 1);
  h = KmfOpenMesh(path.c_str(), KmfWrite, 4, 3);
  EXPECT_EQ(KmfSetKwd(h, KmfCorners, (int64_t)INT32_MAX + 1), 1);
  KmfCloseMesh(h);  // the lines are missing: what the file holds is not checked here
}

TEST(KmfPositionWords, AreRefusedWhenTheVersionCannotHoldThem) {
  // A version-1 or -2 file cannot point beyond 2 GiB: such a position is refused rather than
  // written truncated (making such a file in a test would take gigabytes).
  kmf::FileState st;
  // The state is filled in by hand with just the fields this test needs, and tmpfile removes the
  // file when it is closed.
  st.mode = KmfWrite;
  st.file = std::tmpfile();
  ASSERT_NE(st.file, nullptr);
  st.version = 2;
  EXPECT_NO_THROW(kmf::WritePosition(st, INT32_MAX));
  try {
    kmf::WritePosition(st, (int64_t)INT32_MAX + 1);
    // Reached only if the call above returns without throwing.
    ADD_FAILURE() << "a 32-bit position word took 2^31";
  } catch (const kmf::Failure& f) {
    EXPECT_EQ(f.code, kmf::ErrValueTooWide);
  }
  st.version = 3;
  EXPECT_NO_THROW(kmf::WritePosition(st, (int64_t)1 << 40));
  std::fflush(st.file);
  // One 4-byte word from version 2 and one 8-byte word from version 3 make 12, which shows that
  // the refused position left no bytes behind.
  EXPECT_EQ(std::ftell(st.file), 12);
  std::fclose(st.file);
}

TEST_F(KmfLines, RealsKeepEveryBitThroughText) {
  // The values include the smallest subnormal and the largest finite double. Seventeen significant
  // digits are enough to bring back any finite double exactly, so the comparisons below use plain
  // equality. Version 2 is needed here, as version 1 would narrow the values to floats.
  const double values[] = {0.1, 1.0 / 3.0, -1e-300, 6.02214076e23, 5e-324, 1.7976931348623157e308};
  const std::string path = Path("r.mesh");
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 2);
  // The count must equal the number of values above, since each gives one line.
  ASSERT_EQ(KmfSetKwd(h, KmfVertices, 6), 1);
  for (double x : values) ASSERT_EQ(KmfSetLin(h, KmfVertices, x, -x, 0), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  int v, d;
  h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_EQ(KmfGotoKwd(h, KmfVertices), 1);
  for (double x : values) {
    double a, b;
    int r;
    ASSERT_EQ(KmfGetLin(h, KmfVertices, &a, &b, &r), 1);
    EXPECT_EQ(a, x);
    EXPECT_EQ(b, -x);
  }
  KmfCloseMesh(h);
}

}  // namespace
