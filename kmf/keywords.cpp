// The keyword table and the expansion of a keyword's field format for one file.
#include "kmf/state.h"

#include <cstring>

const char* const KmfKwdFmt[228][3] = {
#define KMF_KWD(code, name, count, format, ref) {#name, count, format},
#define KMF_RESERVED(code) {"Reserved", "", ""},
#include "kmf/keywords.def"
#undef KMF_KWD
#undef KMF_RESERVED
};

const unsigned char KmfKwdRefFlag[228] = {
#define KMF_KWD(code, name, count, format, ref) ref,
#define KMF_RESERVED(code) 0,
#include "kmf/keywords.def"
#undef KMF_KWD
#undef KMF_RESERVED
};

namespace kmf {

bool IsSolutionFormat(int code) {
  const char* f = KmfKwdFmt[code][2];
  return std::strcmp(f, "sr") == 0 || std::strcmp(f, "hr") == 0;
}

bool IsHighOrderFormat(int code) { return std::strcmp(KmfKwdFmt[code][2], "hr") == 0; }

int KeywordKind(int code) {
  if (KmfKwdFmt[code][1][0] == '\0') return KmfKwdInfo;
  return IsSolutionFormat(code) ? KmfKwdSolution : KmfKwdRegular;
}

bool JoinsBlocks(int code) {
  if (KeywordKind(code) != KmfKwdRegular) return false;  // one line, or a field's header
  // Not the vertices: the elements number them from the first, and a second block reads rather
  // as a second mesh pasted in than as a continuation. Not the lists read as one table of a
  // known size (the byte flow after its byte count, one element's node ordering or node
  // positions), nor the polygon headers and their lists, whose positions point into a list
  // that a second block would shift.
  if (code == KmfVertices || code == KmfByteFlow) return false;
  if (code >= KmfEdgesP2Ordering && code <= KmfHexahedraQ4Ordering) return false;
  if (code >= KmfHOSolAtEdgesP1NodesPositions && code <= KmfHOSolAtHexahedraQ4NodesPositions) return false;
  if (code >= KmfBoundaryPolygonHeaders && code <= KmfPolyhedraFaces) return false;
  return true;
}

void ExpandKeywordFormat(FileState& st, int code) {
  KeywordRecord& kw = st.keywords[code];
  kw.kind = KeywordKind(code);

  int64_t solSize = 0;
  if (kw.kind == KmfKwdSolution)
    for (int kind : kw.types)
      if (kind >= 1 && kind <= 4) solSize += st.kindSizes[kind];

  std::string fields;
  const char* f = KmfKwdFmt[code][2];
  for (size_t i = 0; f[i] != '\0';) {
    const char c = f[i];
    if ((c == 'd' || c == 's' || c == 'h') && f[i + 1] != '\0') {
      const int64_t repeat = (c == 'd') ? st.dimension : solSize;
      if ((int64_t)fields.size() + repeat > KmfMaxFields) Fail(ErrHeaderRange);
      fields.append((size_t)repeat, f[i + 1]);
      i += 2;
    } else {
      fields.push_back(c);
      i += 1;
    }
  }

  int64_t words = 0;
  for (char c : fields) {
    if (c == 'c') words += 64;
    else if (c == 'i') words += (st.version == 4) ? 2 : 1;
    else if (c == 'r') words += (st.realWidth == 64) ? 2 : 1;
  }

  if (IsHighOrderFormat(code) && kw.nodeCount > 1 && !fields.empty()) {
    // The whole line is repeated once per node of the element, node after node.
    if ((int64_t)fields.size() * kw.nodeCount > KmfMaxFields) Fail(ErrHeaderRange);
    std::string one = fields;
    for (int n = 1; n < kw.nodeCount; n++) fields += one;
    words *= kw.nodeCount;
  }
  kw.fields = std::move(fields);
  kw.fieldCount = (int)kw.fields.size();
  kw.lineSize = (int)words;
}

}  // namespace kmf
