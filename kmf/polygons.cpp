// Polygons and polyhedra: the header/list keywords read into one structure, single polygons
// and polyhedra handed out as arrays, a fan triangulation and the numbering-quality measure.
#include "kmf/state.h"

#include <cstdio>
#include <cstdlib>

namespace {

template <typename T>
bool Allocate(T*& array, int count) {
  array = (T*)std::calloc((size_t)count + 1, sizeof(T));
  return array != nullptr;
}

// Entries FIRST to LAST of a 1-based list for item INDEX of COUNT items. Header positions come
// from the file: they are checked against the list so that a damaged file cannot make a getter
// read outside it.
int CopyItem(int (*headers)[2], int count, const int* list, int listCount, int index, bool reverse,
             int* out) {
  if (!headers || !list || !out || index < 1 || index > count) return 0;
  const int64_t first = headers[index][0];
  int64_t last = (index == count) ? listCount : (int64_t)headers[index + 1][0] - 1;
  if (first < 1 || first > listCount) return 0;
  if (last > listCount) last = listCount;
  if (last > first + KmfMaxPolygonSize - 1) last = first + KmfMaxPolygonSize - 1;
  if (last < first) return 0;
  const int n = (int)(last - first + 1);
  for (int k = 0; k < n; k++) out[k] = reverse ? list[last - k] : list[first + k];
  return n;
}

}  // namespace

KmfPolyhedralStructure* KmfAllocatePolyhedralStructure(KmfHandle handle) {
  if (!handle) return nullptr;
  int64_t n[6];
  for (int k = 0; k < 6; k++) n[k] = KmfStatKwd(handle, KmfBoundaryPolygonHeaders + k);
  // Every array is indexed by int: counts beyond that cannot be held.
  for (int k = 0; k < 6; k++)
    if (n[k] >= INT32_MAX) return nullptr;
  const bool boundary = n[0] && n[1];
  const bool volume = n[2] && n[3] && n[4] && n[5];
  if (!boundary && !volume) return nullptr;
  auto* s = (KmfPolyhedralStructure*)std::calloc(1, sizeof(KmfPolyhedralStructure));
  if (!s) return nullptr;
  s->handle = handle;
  bool ok = true;
  if (boundary) {
    s->NmbBndHdr = (int)n[0];
    s->NmbBndVer = (int)n[1];
    ok = ok && Allocate(s->BndHdrTab, s->NmbBndHdr) && Allocate(s->BndVerTab, s->NmbBndVer);
  }
  if (volume) {
    s->NmbInnHdr = (int)n[2];
    s->NmbInnVer = (int)n[3];
    s->NmbVolHdr = (int)n[4];
    s->NmbVolFac = (int)n[5];
    ok = ok && Allocate(s->InnHdrTab, s->NmbInnHdr) && Allocate(s->InnVerTab, s->NmbInnVer) &&
         Allocate(s->VolHdrTab, s->NmbVolHdr) && Allocate(s->VolFacTab, s->NmbVolFac);
  }
  if (!ok) {
    KmfFreePolyghedralStructure(s);
    return nullptr;
  }
  return s;
}

void KmfFreePolyghedralStructure(KmfPolyhedralStructure* s) {
  if (!s) return;
  std::free(s->BndHdrTab);
  std::free(s->BndVerTab);
  std::free(s->InnHdrTab);
  std::free(s->InnVerTab);
  std::free(s->VolHdrTab);
  std::free(s->VolFacTab);
  std::free(s);
}

static int ReadHeadersAndList(KmfHandle h, int hdrCode, int count, int (*hdr)[2], int lstCode,
                              int listCount, int* list) {
  return KmfGetBlock(h, hdrCode, 1, count, 0, nullptr, nullptr, KmfIntVec, 2, &hdr[1][0], &hdr[count][0]) &&
         KmfGetBlock(h, lstCode, 1, listCount, 0, nullptr, nullptr, KmfInt, &list[1], &list[listCount]);
}

int KmfReadBoundaryPolygons(KmfPolyhedralStructure* s) {
  if (!s || !s->BndHdrTab || !s->BndVerTab) return 0;
  return ReadHeadersAndList(s->handle, KmfBoundaryPolygonHeaders, s->NmbBndHdr, s->BndHdrTab,
                            KmfBoundaryPolygonVertices, s->NmbBndVer, s->BndVerTab);
}

int KmfReadPolyhedra(KmfPolyhedralStructure* s) {
  if (!s || !s->InnHdrTab || !s->InnVerTab || !s->VolHdrTab || !s->VolFacTab) return 0;
  return ReadHeadersAndList(s->handle, KmfInnerPolygonHeaders, s->NmbInnHdr, s->InnHdrTab,
                            KmfInnerPolygonVertices, s->NmbInnVer, s->InnVerTab) &&
         ReadHeadersAndList(s->handle, KmfPolyhedraHeaders, s->NmbVolHdr, s->VolHdrTab,
                            KmfPolyhedraFaces, s->NmbVolFac, s->VolFacTab);
}

int KmfGetBoundaryPolygon(const KmfPolyhedralStructure* s, int index, int* list) {
  if (!s) return 0;
  return CopyItem(s->BndHdrTab, s->NmbBndHdr, s->BndVerTab, s->NmbBndVer, index, false, list);
}

int KmfGetInnerPolygon(const KmfPolyhedralStructure* s, int index, int* list) {
  if (!s || index == INT32_MIN) return 0;
  return CopyItem(s->InnHdrTab, s->NmbInnHdr, s->InnVerTab, s->NmbInnVer, index < 0 ? -index : index,
                  index < 0, list);
}

int KmfGetPolyhedron(const KmfPolyhedralStructure* s, int index, int* list) {
  if (!s) return 0;
  return CopyItem(s->VolHdrTab, s->NmbVolHdr, s->VolFacTab, s->NmbVolFac, index, false, list);
}

int KmfTessellatePolygon(const KmfPolyhedralStructure* s, int mode, int index, int (*tri)[3],
                         int (*flags)[3]) {
  int w[KmfMaxPolygonSize];
  int n;
  if (mode == 1) {
    n = KmfGetBoundaryPolygon(s, index, w);
  } else if (mode == 2) {
    n = KmfGetInnerPolygon(s, index, w);
  } else {
    std::printf("  Warning in KmfTessellatePolygon: unknown mode %d \n", mode);
    return 0;
  }
  const int t = n - 2;
  if (t <= 0 || !tri || !flags) return 0;
  for (int k = 0; k < t; k++) {
    tri[k][0] = w[0];
    tri[k][1] = w[k + 1];
    tri[k][2] = w[k + 2];
    // Flag m: the side opposite vertex m lies on the polygon. The side (w[k+1], w[k+2]) always
    // does; the side back to w[0] only in the first and last triangles.
    flags[k][0] = 1;
    flags[k][1] = (k == t - 1) ? 1 : 0;
    flags[k][2] = (k == 0) ? 1 : 0;
  }
  return t;
}

float KmfEvaluateNumbering(int lineCount, int valuesPerLine, const int* firstLine, const int* lastLine) {
  if (lineCount <= 0 || valuesPerLine <= 0 || !firstLine || !lastLine || lastLine < firstLine) return 0;
  const int64_t stride = lineCount > 1 ? (int64_t)(lastLine - firstLine) / (lineCount - 1) : 0;
  int cache[256] = {0};
  int64_t hits = 0;
  for (int64_t l = 0; l < lineCount; l++) {
    const int* line = firstLine + l * stride;
    for (int k = 0; k < valuesPerLine; k++) {
      const int v = line[k];
      const unsigned slot = (unsigned)v & 255u;  // v modulo 256: its low 8 bits
      if (cache[slot] == v) hits++;
      else cache[slot] = v;
    }
  }
  return (float)(100.0 * (double)hits / ((double)lineCount * (double)valuesPerLine));
}
