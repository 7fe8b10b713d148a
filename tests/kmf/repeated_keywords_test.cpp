// Keywords that stand more than once in a file (meshio writes one block per cell set): the
// blocks of an element or list keyword read as one list in file order, in both forms and every
// version, by blocks, by lines and by parts; a keyword whose blocks cannot be joined is refused.
#include "kmf_test_util.h"

#include <algorithm>
#include <map>

namespace {

using Lines = std::vector<std::vector<int64_t>>;

// The blocks of the fixture: code and lines (every value an integer), in file order, with the
// vertices and a field of reals between them.
struct Piece {
  int code;
  Lines lines;
};

const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces = {
      {KmfTriangles, {{1, 2, 3, 10}, {1, 2, 4, 11}}},
      {KmfCorners, {{1}}},
      {KmfEdges, {}},
      {KmfTriangles, {}},
      {KmfQuadrilaterals, {{1, 2, 3, 4, 20}}},
      {KmfTriangles, {{1, 3, 4, 12}, {2, 3, 4, 13}, {4, 3, 2, 14}}},
      {KmfQuadrilaterals, {{4, 3, 2, 1, 21}, {2, 3, 4, 1, 22}}},
      {KmfCorners, {{3}, {4}}},
      {KmfEdges, {{1, 2, 30}, {3, 4, 31}}},
      {KmfQuadrilaterals, {{1, 3, 2, 4, 23}}},
  };
  return pieces;
}

// Each keyword's lines as the file holds them, block after block.
std::map<int, Lines> Joined() {
  std::map<int, Lines> j;
  for (const Piece& p : Pieces()) j[p.code].insert(j[p.code].end(), p.lines.begin(), p.lines.end());
  return j;
}

std::vector<KeywordBlock> FixtureBlocks() {
  std::vector<KeywordBlock> blocks;
  KeywordBlock vertices{KmfVertices, 4, {}, {}};
  for (int i = 0; i < 4; i++)
    vertices.values.insert(vertices.values.end(), {R(i == 1), R(i == 2), R(i == 3), I(i + 1)});
  bool first = true;
  for (const Piece& p : Pieces()) {
    KeywordBlock b{p.code, (int64_t)p.lines.size(), {}, {}};
    for (const auto& line : p.lines)
      for (int64_t v : line) b.values.push_back(I(v));
    blocks.push_back(b);
    if (first) blocks.push_back(vertices);  // other keywords stand between the blocks
    first = false;
  }
  return blocks;
}

struct Form {
  const char* name;
  int version;
  bool binary;
  bool reversed;
};

const Form kForms[] = {
    {"text v1", 1, false, false}, {"text v2", 2, false, false}, {"text v4", 4, false, false},
    {"binary v1", 1, true, false}, {"binary v2", 2, true, false}, {"binary v3", 3, true, false},
    {"binary v4", 4, true, false}, {"binary v3 reversed", 3, true, true}, {"binary v4 reversed", 4, true, true},
};

class KmfRepeatedKeywords : public KmfTest {
 protected:
  KmfHandle Open(const Form& f) {
    const std::string path = Path(f.binary ? "m.meshb" : "m.mesh");
    if (f.binary) WriteAll(path, BinaryOf(f.version, 3, FixtureBlocks(), f.reversed));
    else WriteText(path, TextOf(f.version, 3, FixtureBlocks()));
    int v = 0, d = 0;
    return KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  }
};

// Lines FIRST to LAST of keyword CODE read by one block call into rows of WIDTH ints.
Lines ReadBlock(KmfHandle h, int code, int width, int64_t first, int64_t last, bool reversedRows = false) {
  const int64_t n = last - first + 1;
  std::vector<int> values((size_t)(n * width), -1);
  std::vector<int> rows((size_t)n + 1);
  for (int64_t r = 1; r <= n; r++) rows[(size_t)r] = (int)(reversedRows ? n + 1 - r : r);
  const int ok = width == 1 ? KmfGetBlock(h, code, first, last, reversedRows ? KmfInt : 0, rows.data(), nullptr,
                                          KmfInt, &values[0], &values[(size_t)n - 1])
                            : KmfGetBlock(h, code, first, last, reversedRows ? KmfInt : 0, rows.data(), nullptr,
                                          KmfIntVec, width, &values[0], &values[(size_t)((n - 1) * width)]);
  if (!ok) return {};
  Lines out((size_t)n);
  for (int64_t r = 0; r < n; r++) out[(size_t)r].assign(values.begin() + r * width, values.begin() + (r + 1) * width);
  if (reversedRows) std::reverse(out.begin(), out.end());
  return out;
}

TEST_F(KmfRepeatedKeywords, BlocksReadAsOneListInFileOrder) {
  const std::map<int, Lines> joined = Joined();
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    for (bool valueByValue : {false, true}) {
      kmf::SetValueByValueBlocks(valueByValue);
      const KmfHandle h = Open(f);
      ASSERT_NE(h, 0) << KmfErrorText();
      for (const auto& [code, lines] : joined) {
        SCOPED_TRACE(KmfKwdFmt[code][0]);
        const int64_t n = (int64_t)lines.size();
        const int width = (int)lines[0].size();
        ASSERT_EQ(KmfStatKwd(h, code), n);
        EXPECT_EQ(ReadBlock(h, code, width, 1, n), lines);
        // Every part, within a block or across blocks, and with the rows renumbered.
        for (int64_t first = 1; first <= n; first++)
          for (int64_t last = first; last <= n; last++) {
            const Lines part(lines.begin() + first - 1, lines.begin() + last);
            EXPECT_EQ(ReadBlock(h, code, width, first, last), part) << first << " " << last;
            EXPECT_EQ(ReadBlock(h, code, width, first, last, true), part) << first << " " << last;
          }
      }
      EXPECT_EQ(KmfStatKwd(h, KmfVertices), 4);
      KmfCloseMesh(h);
    }
    kmf::SetValueByValueBlocks(false);
  }
}

TEST_F(KmfRepeatedKeywords, LinesRunOnFromBlockToBlock) {
  const std::map<int, Lines> joined = Joined();
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    const KmfHandle h = Open(f);
    ASSERT_NE(h, 0) << KmfErrorText();
    for (const auto& [code, lines] : joined) {
      SCOPED_TRACE(KmfKwdFmt[code][0]);
      const size_t width = lines[0].size();
      // Typed pointers, one per field.
      ASSERT_EQ(KmfGotoKwd(h, code), 1);
      for (const auto& want : lines) {
        int64_t v[5] = {-1, -1, -1, -1, -1};
        int ok = 0;
        if (width == 1) ok = KmfGetLin(h, code, &v[0]);
        else if (width == 3) ok = KmfGetLin(h, code, &v[0], &v[1], &v[2]);
        else if (width == 4) ok = KmfGetLin(h, code, &v[0], &v[1], &v[2], &v[3]);
        else ok = KmfGetLin(h, code, &v[0], &v[1], &v[2], &v[3], &v[4]);
        ASSERT_EQ(ok, 1) << KmfErrorText();
        EXPECT_EQ(std::vector<int64_t>(v, v + width), want);
      }
      // Table mode: the reference apart.
      ASSERT_EQ(KmfGotoKwd(h, code), 1);
      for (const auto& want : lines) {
        int ints[5] = {-1, -1, -1, -1, -1}, ref = -1;
        double reals[5];
        ASSERT_EQ(KmfGetLin(h, -code, ints, reals, &ref), 1) << KmfErrorText();
        std::vector<int64_t> got(ints, ints + width);
        if (KmfKwdRefFlag[code]) got.back() = ref;
        EXPECT_EQ(got, want);
      }
    }
    KmfCloseMesh(h);
  }
}

// Binary blocks of the call go on across the blocks of the file: 7,000 and 8,000 lines with an
// empty block between them are read in calls of 10,000 and 5,000 lines.
TEST_F(KmfRepeatedKeywords, BinaryCallBlocksSpanTheFileBlocks) {
  for (int version : {2, 4}) {
    SCOPED_TRACE(version);
    std::vector<KeywordBlock> blocks = {{KmfCorners, 7000, {}, {}}, {KmfRidges, 1, {}, {I(9)}},
                                        {KmfCorners, 0, {}, {}}, {KmfCorners, 8000, {}, {}}};
    for (int k = 1; k <= 7000; k++) blocks[0].values.push_back(I(k));
    for (int k = 7001; k <= 15000; k++) blocks[3].values.push_back(I(k));
    const std::string path = Path("big.meshb");
    WriteAll(path, BinaryOf(version, 3, blocks));
    int v, d;
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_NE(h, 0);
    ASSERT_EQ(KmfStatKwd(h, KmfCorners), 15000);
    std::vector<int> c(15001, 0);
    std::vector<std::pair<int64_t, int64_t>> calls;
    auto proc = [](int64_t first, int64_t last, void* arg) {
      static_cast<std::vector<std::pair<int64_t, int64_t>>*>(arg)->push_back({first, last});
    };
    ASSERT_EQ(KmfGetBlock(h, KmfCorners, 1, 15000, 0, nullptr, proc, &calls, KmfInt, &c[1], &c[15000]), 1);
    for (int k = 1; k <= 15000; k++) ASSERT_EQ(c[(size_t)k], k);
    EXPECT_EQ(calls, (std::vector<std::pair<int64_t, int64_t>>{{1, 10000}, {10001, 15000}}));
    // From the middle of the first block into the second.
    std::vector<int> part(4001, 0);
    ASSERT_EQ(KmfGetBlock(h, KmfCorners, 6001, 10000, 0, nullptr, nullptr, KmfInt, &part[1], &part[4000]), 1);
    for (int k = 1; k <= 4000; k++) ASSERT_EQ(part[(size_t)k], 6000 + k);
    KmfCloseMesh(h);
  }
}

// String lines of "ReferenceStrings" in two blocks are read one after the other.
TEST_F(KmfRepeatedKeywords, StringListsRunOnAcrossBlocks) {
  const std::string text = Path("s.sol"), binary = Path("s.solb");
  WriteText(text, "MeshVersionFormatted 2\nDimension 3\nReferenceStrings\n1\n62 1 pressure\n"
                  "Time\n0.5\nReferenceStrings\n2\n62 2 speed\n63 1 Vertices\nEnd\n");
  BinaryFile f(2, 3);
  f.Kwd(KmfReferenceStrings).Count(1).Int(62).Int(1).Str("pressure");
  f.Kwd(KmfTime).Real(0.5);
  f.Kwd(KmfReferenceStrings).Count(2).Int(62).Int(2).Str("speed").Int(63).Int(1).Str("Vertices");
  WriteAll(binary, f.End());
  const struct {
    int kwd, index;
    const char* name;
  } want[] = {{62, 1, "pressure"}, {62, 2, "speed"}, {63, 1, "Vertices"}};
  for (const std::string& path : {text, binary}) {
    SCOPED_TRACE(path);
    int v, d;
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_NE(h, 0) << KmfErrorText();
    ASSERT_EQ(KmfStatKwd(h, KmfReferenceStrings), 3);
    EXPECT_EQ(KmfStatKwd(h, KmfVertices), 0);  // a string value, not a keyword
    ASSERT_EQ(KmfGotoKwd(h, KmfReferenceStrings), 1);
    for (const auto& w : want) {
      int kwd = 0, index = 0;
      char name[300] = "";
      ASSERT_EQ(KmfGetLin(h, KmfReferenceStrings, &kwd, &index, name), 1) << KmfErrorText();
      EXPECT_EQ(kwd, w.kwd);
      EXPECT_EQ(index, w.index);
      std::string s = name;
      s.erase(0, s.find_first_not_of(' '));
      s.erase(s.find_last_not_of("\n") + 1);
      EXPECT_EQ(s, w.name);
    }
    KmfCloseMesh(h);
  }
}

// A keyword that stands for one thing (the dimension, the vertices, a field's header, a table
// of one element's nodes, the positions of polygon lists) is refused the second time, in both
// forms, with its name; "End" twice changes nothing.
TEST_F(KmfRepeatedKeywords, KeywordsWhoseBlocksCannotBeJoinedAreRefused) {
  std::vector<Value> p2Rows;
  for (int k = 0; k < 18; k++) p2Rows.push_back(I(k % 3 == 0 ? 2 : 0));
  const struct Case {
    const char* name;
    KeywordBlock block;
    bool binary;    // also in the binary form
    bool inHeader;  // the file's header holds it already: once in the data is twice
  } cases[] = {
      {"Vertices", {KmfVertices, 1, {}, {R(0), R(0), R(0), I(1)}}, true, false},
      {"Dimension", {KmfDimension, -1, {}, {I(3)}}, true, true},
      // A binary file states its version in a plain word, not under this keyword.
      {"MeshVersionFormatted", {KmfMeshVersionFormatted, -1, {}, {I(2)}}, false, true},
      {"Time", {KmfTime, -1, {}, {R(0.5)}}, true, false},
      {"Iterations", {KmfIterations, -1, {}, {I(7)}}, true, false},
      {"SolAtVertices", {KmfSolAtVertices, 1, {1, 1}, {R(1.5)}}, true, false},
      {"HOSolAtTrianglesP1", {KmfHOSolAtTrianglesP1, 1, {1, 1, 1, 3}, {R(1), R(2), R(3)}}, true, false},
      {"TrianglesP2Ordering", {KmfTrianglesP2Ordering, 6, {}, p2Rows}, true, false},
      {"HOSolAtEdgesP1NodesPositions", {KmfHOSolAtEdgesP1NodesPositions, 2, {}, {R(1), R(0), R(0), R(1)}}, true, false},
      {"BoundaryPolygonHeaders", {KmfBoundaryPolygonHeaders, 1, {}, {I(1), I(0)}}, true, false},
      {"PolyhedraFaces", {KmfPolyhedraFaces, 1, {}, {I(1)}}, true, false},
      {"ByteFlow", {KmfByteFlow, 1, {}, {I(4), I(77)}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool binary : {false, true}) {
      if (binary && !c.binary) continue;
      SCOPED_TRACE(binary ? "binary" : "text");
      const std::string once = Path(binary ? "once.meshb" : "once.mesh"), twice = Path(binary ? "r.meshb" : "r.mesh");
      // Once is well (but for the header's keywords); the keyword, another one, the keyword
      // again is not.
      const std::vector<KeywordBlock> one = {c.block};
      const std::vector<KeywordBlock> two = {c.block, {KmfCorners, 1, {}, {I(1)}}, c.block};
      if (binary) {
        WriteAll(once, BinaryOf(3, 3, one));
        WriteAll(twice, BinaryOf(3, 3, two));
      } else {
        WriteText(once, TextOf(2, 3, one));
        WriteText(twice, TextOf(2, 3, two));
      }
      int v, d;
      if (!c.inHeader) {
        const KmfHandle h = KmfOpenMesh(once.c_str(), KmfRead, &v, &d);
        EXPECT_NE(h, 0) << KmfErrorText();
        KmfCloseMesh(h);
      }
      EXPECT_EQ(KmfOpenMesh(twice.c_str(), KmfRead, &v, &d), 0);
      EXPECT_EQ(kmf::LastFailure(), kmf::ErrRepeatedKeyword);
      EXPECT_EQ(std::string(KmfErrorText()),
                std::string("the keyword stands more than once and its blocks cannot be read as one (keyword ") + c.name +
                    ")");
    }
  }
  const std::string ends = Path("ends.mesh");
  WriteText(ends, "MeshVersionFormatted 2\nDimension 3\nCorners\n1\n1\nEnd\nEnd\n");
  int v, d;
  const KmfHandle h = KmfOpenMesh(ends.c_str(), KmfRead, &v, &d);
  EXPECT_NE(h, 0) << KmfErrorText();
  EXPECT_EQ(KmfStatKwd(h, KmfCorners), 1);
  KmfCloseMesh(h);
}

}  // namespace
