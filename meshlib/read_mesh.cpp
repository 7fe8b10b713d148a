// The mesh reader: one file of the mesh-file format into a zub_object, high-order nodes put
// in the program's node order by the file library while the blocks are read.
//
// Beyond the plain procedure, the reader distrusts the file: every line count is checked
// against the file size before an array is sized, every block read is checked, and every node
// number of an element must name an existing vertex. A file that fails these checks is
// refused with status 2, a message naming the file and the keyword, and an emptied object, so
// that no consumer ever indexes with a number read from a damaged file.
#include "meshlib/meshio_tables.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const double kMiB = 1048576.0;

typedef ZubReadOutcome Outcome;
const Outcome kOk = zubReadOk, kAllocFailed = zubReadAllocFailed, kDataError = zubReadDataError;
typedef ZubMeshReader MeshReader;

bool optionOn(const MeshReader &r, int kwd) { return !r.options || r.options[kwd] != 0; }

}  // namespace

// Line count of a keyword, or -1 (with the message) when the file cannot hold that many lines
// of `values` values each: every value takes at least one byte in either form.
int64_t zub_CheckedLineCount(ZubMeshReader &r, int kwd, int values) {
  int64_t n = KmfStatKwd(r.h, kwd);
  if (n < 0 || n >= INT_MAX || (r.fileSize >= 0 && n * (int64_t)values > r.fileSize)) {
    setStatusMessage(r.status, "Invalid number of lines %lld for keyword %s in mesh file %s\n",
                     (long long)n, zub_KeywordName(kwd), r.file);
    return -1;
  }
  return n;
}

// Called right after the failed library call: its cause goes on the message's second line.
ZubReadOutcome zub_ReadFailed(ZubMeshReader &r, int kwd) {
  setStatusMessage(r.status, "Cannot read keyword %s in mesh file %s\n%s\n", zub_KeywordName(kwd),
                   r.file, KmfErrorText());
  return kDataError;
}

namespace {

// Arrays of 2 MB or more start on a 2 MB boundary and ask for huge pages: reading a large mesh
// otherwise spends most of its time in the page faults of the first writes (one per 4 kB).
// They are released with free() as any other.
template <typename T>
T *allocArray(T *old, int64_t count) {
  const size_t bytes = (size_t)count * sizeof(T);
  const size_t huge = (size_t)1 << 21;
  if (bytes < huge) return (T *)freeAndMalloc(bytes, old);
  free(old);
  void *p = nullptr;
  if (posix_memalign(&p, huge, bytes) != 0) return nullptr;
  madvise(p, bytes & ~(size_t)4095, MADV_HUGEPAGE);  // advice only: a refusal changes nothing
  return (T *)p;
}

}  // namespace

// Node orderings of the file, in the order of the element table.
ZubReadOutcome zub_ReadOrderings(ZubMeshReader &r) {
  for (const ZubElementKeyword &e : zubElementKeywords) {
    int64_t n = KmfStatKwd(r.h, e.ordKwd);
    if (n == 0) continue;
    int fileRows[125 * 4];
    int ok = 0;
    if (n >= e.nodes) {
      if (e.ordWidth == 1)
        ok = KmfGetBlock(r.h, e.ordKwd, 1, e.nodes, 0, nullptr, nullptr, 10, &fileRows[0],
                         &fileRows[e.nodes - 1]);
      else
        ok = KmfGetBlock(r.h, e.ordKwd, 1, e.nodes, 0, nullptr, nullptr, 14, e.ordWidth,
                         &fileRows[0], &fileRows[(e.nodes - 1) * e.ordWidth]);
      if (!ok) return zub_ReadFailed(r, e.ordKwd);
      const int *base = zub_LatticeRows(e.latKind, e.deg);
      ok = base && KmfSetHONodesOrdering(r.h, e.kwd, base, fileRows);
    }
    if (!ok)
      printf("  %%%% Error while reading %s Nodes Ordering. Default ordering used.  \n",
             e.ordWord);
  }
  return kOk;
}

namespace {

// The keywords read outside the tables of lists (the element keywords, kSingleLists,
// kVectorLists): the vertices and the three parts of the polygon structure, each with its
// values per line for the check of its count. warnUnreadKeywords takes them from here.
const int kVerticesKwd = KmfVertices;
const struct PolygonKeyword {
  int kwd, values;  // headers hold two ints, lists one
} kPolygonKeywords[] = {{KmfBoundaryPolygonHeaders, 2}, {KmfBoundaryPolygonVertices, 1},
                        {KmfInnerPolygonHeaders, 2},    {KmfInnerPolygonVertices, 1},
                        {KmfPolyhedraHeaders, 2},       {KmfPolyhedraFaces, 1}};
// The file's framing, which the file library reads (no data), and the iteration and time of a
// field, which no mesh keeps.
const int kFramingKeywords[] = {KmfMeshVersionFormatted, KmfDimension, KmfFloatingPointPrecision, KmfEnd,
                                KmfIterations, KmfTime};

Outcome readVertices(MeshReader &r) {
  zub_object *o = r.obj;
  int64_t n = zub_CheckedLineCount(r, kVerticesKwd, r.dim + 1);
  if (n < 0) return kDataError;
  o->verCrd = allocArray(o->verCrd, (n + 1) * 3);
  if (o->verCrd) o->verRef = allocArray(o->verRef, n + 1);
  if (!o->verCrd || !o->verRef) {
    setStatusMessage(r.status, "Allocation failed for vertex-arrays, size %lg Mb\n",
                     (double)(n + 1) * 24 / kMiB);
    return kAllocFailed;
  }
  double *c = o->verCrd;
  c[0] = c[1] = c[2] = 0;
  o->verRef[0] = 0;
  o->nbrVer = o->maxVer = (int)n;
  if (n == 0) return kOk;
  int ok;
  if (r.dim == 3)
    ok = KmfGetBlock(r.h, kVerticesKwd, 1, n, 0, nullptr, nullptr, 9, &c[3], &c[3 * n], 9, &c[4],
                     &c[3 * n + 1], 9, &c[5], &c[3 * n + 2], 10, &o->verRef[1], &o->verRef[n]);
  else
    ok = KmfGetBlock(r.h, kVerticesKwd, 1, n, 0, nullptr, nullptr, 9, &c[3], &c[3 * n], 9, &c[4],
                     &c[3 * n + 1], 10, &o->verRef[1], &o->verRef[n]);
  if (!ok) return zub_ReadFailed(r, kVerticesKwd);
  if (r.dim == 2)
    for (int64_t i = 1; i <= n; i++) c[3 * i + 2] = 0;
  return kOk;
}

// Every node number of an element keyword must name a vertex of the mesh. One flat pass with an
// unsigned range test (it vectorises; element files hold millions of node numbers), and only on a
// failure the element and the offending number are located for the message.
Outcome checkNodes(MeshReader &r, int kwd, int count, int nodes, const int *idx, int max) {
  const int *first = idx + nodes;
  const int64_t total = (int64_t)count * nodes;
  const unsigned span = (unsigned)max;
  unsigned bad = 0;
  for (int64_t k = 0; k < total; k++) bad |= (unsigned)first[k] - 1u >= span;
  if (!bad) return kOk;
  for (int64_t k = 0; k < total; k++) {
    int v = first[k];
    if (v < 1 || v > max) {
      setStatusMessage(r.status,
                       "Keyword %s, element %d: vertex %d is not in [1 %d] in mesh file %s\n",
                       zub_KeywordName(kwd), (int)(k / nodes) + 1, v, max, r.file);
      return kDataError;
    }
  }
  return kOk;
}

}  // namespace

ZubReadOutcome zub_ReadElementKeyword(ZubMeshReader &r, const ZubElementKeyword &e) {
  zub_object *o = r.obj;
  if (!optionOn(r, e.option)) return kOk;
  int64_t n = zub_CheckedLineCount(r, e.kwd, e.nodes + 1);
  if (n < 0) return kDataError;
  int *&idx = o->*e.idx;
  int *&ref = o->*e.ref;
  idx = allocArray(idx, (n + 1) * e.nodes);
  if (idx) ref = allocArray(ref, n + 1);
  if (!idx || !ref) {
    free(idx);
    idx = nullptr;
    setStatusMessage(r.status, "Allocation failed for %s-arrays, size %lg Mb\n", e.word,
                     (double)(n + 1) * e.nodes * 4 / kMiB);
    return kAllocFailed;
  }
  memset(idx, 0, sizeof(int) * e.nodes);
  ref[0] = 0;
  o->*e.nbr = o->*e.max = (int)n;
  if (n == 0) return kOk;
  if (!KmfGetBlock(r.h, e.kwd, 1, n, 0, nullptr, nullptr, 14, e.nodes, &idx[e.nodes],
                   &idx[n * e.nodes], 10, &ref[1], &ref[n]))
    return zub_ReadFailed(r, e.kwd);
  return checkNodes(r, e.kwd, (int)n, e.nodes, idx, o->nbrVer);
}

namespace {

// The lists of one number per line: corners (13) and ridges (14), whose reference is taken
// from the vertex or edge they name, and required vertices (15) and edges (16).
struct SingleList {
  int kwd;
  int zub_object::*nbr;
  int zub_object::*max;    // null member: the list keeps no capacity
  int *zub_object::*idx;
  int *zub_object::*ref;   // null member: no reference
  bool ofVertices;         // names vertices, else degree-1 edges
  const char *words;       // "corners": the warning
  const char *word;        // "corner": the warning's entry
  const char *arrays;      // "corners": the allocation message
};
const SingleList kSingleLists[] = {
    {13, &zub_object::nbrCor, &zub_object::maxCor, &zub_object::corIdx, &zub_object::corRef, true, "corners",
     "corner", "corners"},
    {14, &zub_object::nbrRid, &zub_object::maxRid, &zub_object::ridIdx, &zub_object::ridRef, false, "ridges",
     "ridge", "ridges"},
    {15, &zub_object::nbrReqVer, nullptr, &zub_object::reqVer, nullptr, true, "required vertices",
     "required vertex", "required-vertex"},
    {16, &zub_object::nbrReqEdg, nullptr, &zub_object::reqEdg, nullptr, false, "required edges", "required edge",
     "required-edge"},
};

// One number per line. A number that names no vertex or edge would be an index out of bounds
// for every user of the list: such lines are dropped with a warning, the others kept in order.
Outcome readSingles(MeshReader &r, const SingleList &l) {
  zub_object *o = r.obj;
  if (!optionOn(r, l.kwd)) return kOk;
  int64_t n = zub_CheckedLineCount(r, l.kwd, 1);
  if (n < 0) return kDataError;
  int *&idx = o->*l.idx;
  int *unusedRef = nullptr;
  int *&ref = l.ref ? o->*l.ref : unusedRef;
  idx = allocArray(idx, n + 1);
  if (idx && l.ref) ref = allocArray(ref, n + 1);
  if (!idx || (l.ref && !ref)) {
    free(idx);
    idx = nullptr;
    setStatusMessage(r.status, "Allocation failed for %s-arrays, size %lg Mb\n", l.arrays,
                     (double)(n + 1) * 4 / kMiB);
    return kAllocFailed;
  }
  idx[0] = 0;
  if (l.ref) ref[0] = 0;
  o->*l.nbr = (int)n;
  if (l.max) o->*l.max = (int)n;
  if (n == 0) return kOk;
  if (!KmfGetBlock(r.h, l.kwd, 1, n, 0, nullptr, nullptr, 10, &idx[1], &idx[n]))
    return zub_ReadFailed(r, l.kwd);
  int max = l.ofVertices ? o->nbrVer : o->nbrEdg;
  const int *from = l.ofVertices ? o->verRef : o->edgRef;
  int64_t kept = 0, dropped = 0, first = 0;
  int firstValue = 0;  // kept aside: the lines after it move down over it
  for (int64_t i = 1; i <= n; i++) {
    int v = idx[i];
    if (!from || v < 1 || v > max) {
      if (!dropped++) first = i, firstValue = v;
      continue;
    }
    kept++;
    idx[kept] = v;
    if (l.ref) ref[kept] = from[v];
  }
  if (dropped) {
    const char *entity = l.ofVertices ? "vertex" : "edge";
    // The first is named by its place in the list and, in a text file, by its line there.
    char where[64] = "";
    if (const int64_t line = KmfLineOfEntry(r.h, l.kwd, first))
      snprintf(where, sizeof where, " at line %lld", (long long)line);
    printf("  Warning: %lld %s of %lld in mesh file %s name no %s in [1 %d] (the first: %s %lld%s, %s %d); they "
           "are dropped\n",
           (long long)dropped, l.words, (long long)n, r.file, entity, max, l.word, (long long)first, where, entity,
           firstValue);
    o->*l.nbr = (int)kept;
  }
  return kOk;
}

// Vectors at vertices and their links (vertex number, vector number): normals (60, 20) and
// tangents (59, 61).
struct VectorList {
  int kwd, linkKwd;
  int zub_object::*nbr;
  int zub_object::*max;  // null member: no capacity kept
  double *zub_object::*crd;
  int zub_object::*nbrLinks;
  int *zub_object::*links;
  const char *word;  // "normal": messages
};
const VectorList kVectorLists[] = {
    {60, 20, &zub_object::nbrNor, &zub_object::maxNor, &zub_object::norCrd, &zub_object::nbrNorAtVer,
     &zub_object::norAtVer, "normal"},
    {59, 61, &zub_object::nbrTan, nullptr, &zub_object::tanCrd, &zub_object::nbrTanAtVer, &zub_object::tanAtVer,
     "tangent"},
};

Outcome readVectors(MeshReader &r, const VectorList &l) {
  zub_object *o = r.obj;
  if (optionOn(r, l.kwd)) {
    int64_t n = zub_CheckedLineCount(r, l.kwd, r.dim);
    if (n < 0) return kDataError;
    double *&crd = o->*l.crd;
    crd = allocArray(crd, (n + 1) * 3);
    if (!crd) {
      setStatusMessage(r.status, "Allocation failed for %s-arrays, size %lg Mb\n", l.word,
                       (double)(n + 1) * 24 / kMiB);
      return kAllocFailed;
    }
    double *c = crd;
    c[0] = c[1] = c[2] = 0;
    o->*l.nbr = (int)n;
    if (l.max) o->*l.max = (int)n;
    if (n > 0) {
      int ok;
      if (r.dim == 3)
        ok = KmfGetBlock(r.h, l.kwd, 1, n, 0, nullptr, nullptr, 9, &c[3], &c[3 * n], 9, &c[4],
                         &c[3 * n + 1], 9, &c[5], &c[3 * n + 2]);
      else
        ok = KmfGetBlock(r.h, l.kwd, 1, n, 0, nullptr, nullptr, 9, &c[3], &c[3 * n], 9, &c[4],
                         &c[3 * n + 1]);
      if (!ok) return zub_ReadFailed(r, l.kwd);
      if (r.dim == 2)
        for (int64_t i = 1; i <= n; i++) c[3 * i + 2] = 0;
    }
  }
  if (optionOn(r, l.linkKwd)) {
    int64_t n = zub_CheckedLineCount(r, l.linkKwd, 2);
    if (n < 0) return kDataError;
    int *&links = o->*l.links;
    links = allocArray(links, (n + 1) * 2);
    if (!links) {
      setStatusMessage(r.status, "Allocation failed for %s-arrays, size %lg Mb\n", l.word,
                       (double)(n + 1) * 8 / kMiB);
      return kAllocFailed;
    }
    int *k = links;
    k[0] = k[1] = 0;
    o->*l.nbrLinks = (int)n;
    if (n > 0) {
      if (!KmfGetBlock(r.h, l.linkKwd, 1, n, 0, nullptr, nullptr, 14, 2, &k[2], &k[2 * n]))
        return zub_ReadFailed(r, l.linkKwd);
      // A link names a vertex and a vector, both used as indices by the viewer.
      for (int64_t i = 1; i <= n; i++) {
        int v = k[2 * i], m = k[2 * i + 1];
        bool vectorOk = !optionOn(r, l.kwd) || (m >= 1 && m <= o->*l.nbr);
        if (v < 1 || v > o->nbrVer || !vectorOk) {
          setStatusMessage(r.status,
                           "Keyword %s, link %lld: vertex %d or %s %d out of range in mesh file "
                           "%s\n",
                           zub_KeywordName(l.linkKwd), (long long)i, v, l.word, m, r.file);
          return kDataError;
        }
      }
    }
  }
  return kOk;
}

// The polygons and polyhedra are held whole, and written back whole, but the getters hand out
// at most KmfMaxPolygonSize numbers of one: a longer one is drawn, picked and cut by its first
// numbers only. Each such item is named with its size (the first ten of a part, then a count).
void warnLongPolygons(const char *file, const KmfPolyhedralStructure *p) {
  const struct {
    int count;
    const int (*hdr)[2];
    int listCount;
    const char *item, *items, *members;
  } parts[] = {{p->NmbBndHdr, p->BndHdrTab, p->NmbBndVer, "boundary polygon", "boundary polygons", "vertices"},
               {p->NmbInnHdr, p->InnHdrTab, p->NmbInnVer, "inner polygon", "inner polygons", "vertices"},
               {p->NmbVolHdr, p->VolHdrTab, p->NmbVolFac, "polyhedron", "polyhedra", "faces"}};
  for (const auto &part : parts) {
    int named = 0, more = 0;
    for (int i = 1; i <= part.count; i++) {
      const int last = i == part.count ? part.listCount : part.hdr[i + 1][0] - 1;
      const int size = last - part.hdr[i][0] + 1;
      if (size <= KmfMaxPolygonSize) continue;
      if (named == 10) {
        more++;
        continue;
      }
      named++;
      printf("  Warning: %s %d of mesh file %s has %d %s: it is drawn, picked and cut by its first %d only "
             "(it is kept and written whole)\n",
             part.item, i, file, size, part.members, KmfMaxPolygonSize);
    }
    if (more)
      printf("  Warning: %d more %s of mesh file %s have over %d %s\n", more, part.items, file, KmfMaxPolygonSize,
             part.members);
  }
}

// Polygon keywords: the structure's arrays are sized from the line counts, so those are
// checked against the file size first, and what was read must describe valid polygons.
Outcome readPolygons(MeshReader &r) {
  zub_object *o = r.obj;
  for (const PolygonKeyword &k : kPolygonKeywords)
    if (zub_CheckedLineCount(r, k.kwd, k.values) < 0) return kDataError;
  KmfFreePolyghedralStructure(o->polStr);
  o->polStr = KmfAllocatePolyhedralStructure(r.h);
  KmfPolyhedralStructure *p = o->polStr;
  if (!p) return kOk;
  if (p->NmbBndHdr > 0 && !KmfReadBoundaryPolygons(p)) return zub_ReadFailed(r, 203);
  if (p->NmbVolHdr > 0 && !KmfReadPolyhedra(p)) return zub_ReadFailed(r, 205);
  if (int bad = zub_FindPolyhedralFault(p, o->nbrVer)) {
    setStatusMessage(r.status, "Invalid polygon or polyhedron data in keyword %s of mesh file %s\n",
                     zub_KeywordName(bad), r.file);
    return kDataError;
  }
  warnLongPolygons(r.file, p);
  return kOk;
}

// Keywords of the file that no list of the object takes: a mesh written from the object leaves
// them out, so they are named once, with their line counts, when the mesh is read. The taken
// ones come from the tables the reader reads with; field keywords belong to the solution reader.
void warnUnreadKeywords(const MeshReader &r) {
  bool taken[KmfMaxKwd + 1] = {};
  for (int k : kFramingKeywords) taken[k] = true;
  taken[kVerticesKwd] = true;
  for (const ZubElementKeyword &e : zubElementKeywords) taken[e.kwd] = taken[e.ordKwd] = true;
  for (const SingleList &l : kSingleLists) taken[l.kwd] = true;
  for (const VectorList &l : kVectorLists) taken[l.kwd] = taken[l.linkKwd] = true;
  for (const PolygonKeyword &k : kPolygonKeywords) taken[k.kwd] = true;
  std::string named;
  for (int k = 1; k <= KmfMaxKwd; k++) {
    if (taken[k] || strstr(zub_KeywordName(k), "SolAt")) continue;
    const int64_t n = KmfStatKwd(r.h, k);
    if (n <= 0) continue;
    char one[96];
    snprintf(one, sizeof one, "%s%s (%lld line%s)", named.empty() ? "" : ", ", zub_KeywordName(k), (long long)n,
             n == 1 ? "" : "s");
    named += one;
  }
  if (!named.empty())
    printf("  Warning: mesh file %s holds keywords this program does not read: %s; a mesh written from it "
           "leaves them out\n",
           r.file, named.c_str());
}

}  // namespace

// Empties the object after a data error: arrays released, every count and capacity 0.
void zub_ClearMeshObject(zub_object *o) {
  freeMeshObject(o);
  KmfFreePolyghedralStructure(o->polStr);
  o->polStr = nullptr;
  zub_ZeroMeshCounts(o);
}

void zub_ZeroMeshCounts(zub_object *o) {
  o->nbrVer = o->maxVer = 0;
  o->nbrCor = o->maxCor = 0;
  o->nbrRid = o->maxRid = 0;
  o->nbrNor = o->maxNor = 0;
  o->nbrNorAtVer = 0;
  o->nbrReqVer = o->nbrReqEdg = o->nbrTan = o->nbrTanAtVer = 0;
  for (const ZubElementKeyword &e : zubElementKeywords) o->*e.nbr = o->*e.max = 0;
}

int zub_CheckPolyhedralStructure(const KmfPolyhedralStructure *p, int nbrVer) {
  return zub_FindPolyhedralFault(p, nbrVer) == 0;
}

int zub_FindPolyhedralFault(const KmfPolyhedralStructure *p, int nbrVer) {
  if (!p) return 0;
  // Headers point into their lists: first positions within the list and never decreasing.
  auto headersOk = [](int n, const int (*hdr)[2], int len) {
    if (n > 0 && !hdr) return false;
    int prev = 1;
    for (int i = 1; i <= n; i++) {
      int first = hdr[i][0];
      if (first < prev || first > len + 1) return false;
      prev = first;
    }
    return true;
  };
  if (!headersOk(p->NmbBndHdr, p->BndHdrTab, p->NmbBndVer)) return KmfBoundaryPolygonHeaders;
  for (int i = 1; i <= p->NmbBndVer; i++)
    if (p->BndVerTab[i] < 1 || p->BndVerTab[i] > nbrVer) return KmfBoundaryPolygonVertices;
  if (!headersOk(p->NmbInnHdr, p->InnHdrTab, p->NmbInnVer)) return KmfInnerPolygonHeaders;
  for (int i = 1; i <= p->NmbInnVer; i++)
    if (p->InnVerTab[i] < 1 || p->InnVerTab[i] > nbrVer) return KmfInnerPolygonVertices;
  if (!headersOk(p->NmbVolHdr, p->VolHdrTab, p->NmbVolFac)) return KmfPolyhedraHeaders;
  for (int i = 1; i <= p->NmbVolFac; i++) {
    int f = p->VolFacTab[i];
    if (f == 0 || f == INT_MIN || abs(f) > p->NmbInnHdr) return KmfPolyhedraFaces;
  }
  return 0;
}

zub_optionsIO *zub_initOptionsIO(void) {
  zub_optionsIO *opt = (zub_optionsIO *)malloc(sizeof(zub_optionsIO));
  if (!opt) return nullptr;
  for (int &v : opt->opt) v = 1;
  return opt;
}

// Opens `name`, then (names without ".mesh") the name with ".meshb" and ".mesh" appended.
// Returns the handle and leaves the name that opened in `opened`.
namespace {

// How much a cause says about the file the user meant: a name without a mesh suffix was only
// one of the tries, a missing file says little, anything else is about a file that exists.
int causeWeight(const char *cause) {
  if (!cause[0] || strstr(cause, "holds none of")) return 0;
  if (strstr(cause, "No such file")) return 1;
  return 2;
}

}  // namespace

void zub_KeepOpenCause(char *cause, size_t size) {
  const char *now = KmfErrorText();
  if (!cause[0] || causeWeight(now) > causeWeight(cause)) snprintf(cause, size, "%s", now);
}

KmfHandle zub_OpenMeshFileWithRetries(const char *name, ZubInt_Status *status, char *opened,
                                      int *version, int *dim) {
  char cause[256] = "";
  KmfHandle h = KmfOpenMesh(name, 1, version, dim);
  if (h) {
    snprintf(opened, 1024, "%s", name);
    return h;
  }
  zub_KeepOpenCause(cause, sizeof cause);
  // A name whose own name holds ".mesh" is tried alone; a folder named run.meshes does not
  // keep run.meshes/wing from being tried as wing.meshb and wing.mesh.
  if (strstr(zub_OwnFileName(name), ".mesh")) {
    setStatusMessage(status, "Cannot open mesh file %s\n%s\n", name, cause);
    return 0;
  }
  // A file of that very name (notes.txt) that exists: the other names tried are not there, but
  // what concerns the user is that this one is no mesh.
  struct stat st;
  const bool exists = stat(name, &st) == 0 && S_ISREG(st.st_mode);
  const std::string own = std::string("the file exists but is not a mesh: ") + cause;
  for (const char *ext : {".meshb", ".mesh"}) {
    if (snprintf(opened, 1024, "%s%s", name, ext) >= 1024) continue;
    h = KmfOpenMesh(opened, 1, version, dim);
    if (h) return h;
    zub_KeepOpenCause(cause, sizeof cause);
  }
  // Unless a file of another name was found and could not be read: that says more.
  if (exists && causeWeight(cause) < 2) snprintf(cause, sizeof cause, "%s", own.c_str());
  // The names tried, in their order.
  setStatusMessage(status, "Cannot open mesh file %s, %s.meshb or %s.mesh\n%s\n", name, name, name, cause);
  return 0;
}

int zub_OpenMeshLibKmf(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!MshFile) {
    setStatusMessage(status, "NULL (MshFile)   parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  if (!obj->optIO) obj->optIO = zub_initOptionsIO();

  char opened[1024];
  int version = 0, dim = 0;
  KmfHandle h = zub_OpenMeshFileWithRetries(MshFile, status, opened, &version, &dim);
  if (!h) return 2;
  setStatusFileName(status, "%s", opened);

  freeMeshObject(obj);
  zub_ZeroMeshCounts(obj);
  obj->dim = dim;

  MeshReader r{obj, h, opened, status, dim, zub_FileSize(opened),
               obj->optIO ? obj->optIO->opt : nullptr};
  Outcome out = zub_ReadOrderings(r);
  if (out == kOk) out = readVertices(r);
  if (out == kOk) out = zub_ReadElementKeyword(r, zubElementKeywords[zubElementReadOrder[0]]);
  for (const SingleList &l : kSingleLists)
    if (out == kOk) out = readSingles(r, l);
  for (const VectorList &l : kVectorLists)
    if (out == kOk) out = readVectors(r, l);
  for (int k = 1; k < 28 && out == kOk; k++)
    out = zub_ReadElementKeyword(r, zubElementKeywords[zubElementReadOrder[k]]);
  if (out == kOk) out = readPolygons(r);
  if (out == kOk) warnUnreadKeywords(r);
  KmfCloseMesh(h);
  if (out == kDataError) zub_ClearMeshObject(obj);
  return out == kOk ? 0 : 2;
}
