// The degree-1 CGNS writer: one base, one unstructured zone, the coordinates, one boundary
// section per surface reference and kind, one section per volume kind.
#include "cgns/cgns.h"
#include "cgns/element_tables.h"
#include "support/support.h"

#include <cgnslib.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Work {
  double *crd = nullptr;
  int *refs = nullptr;
  int *distinct = nullptr;
  cgsize_t *elts = nullptr;
  ~Work() {
    free(crd);
    free(refs);
    free(distinct);
    free(elts);
  }
};

// The file is written under a temporary name in the target's folder and placed over the
// target (zub_PlaceOutput) only once it is complete and closed: a failure (full disk,
// file-size limit) never leaves a partial file in place of an existing one.
struct Target {
  const char *name;
  char tmp[1100];
  int fn = -1;
};

int failWrite(Target &t, ZubInt_Status *status, const char *msg) {
  if (t.fn >= 0) cg_close(t.fn);
  t.fn = -1;
  zub_RemoveTemporary(t.tmp);
  setStatusMessage(status, "%s", msg);
  return 2;
}

// A write that fails inside the HDF5 library (file-size limit, full disk) leaves the file open
// there even after cg_close, which cannot flush it; HDF5's exit handler would then close it
// again and crash the process at exit. Every file of this system is closed by the code that
// opened it, so the handler is switched off; it only takes effect before HDF5's first call,
// hence at static initialisation (looked up by name: the library comes in through libcgns).
struct NoHdf5ExitHandler {
  NoHdf5ExitHandler() {
    if (auto dontAtExit = (int (*)(void))dlsym(RTLD_DEFAULT, "H5dont_atexit")) dontAtExit();
  }
} noHdf5ExitHandler;

const char *kWriteError = "  error writing CGNS mesh file";
const char *kMallocError = "  unable to malloc CGNS I/O work array";

}  // namespace

int zub_WriteCGNSFileFromMeshArrays(const char *fileName, int nbrVer, int nbrTri, int nbrQua,
                                    int nbrTet, int nbrPyr, int nbrPri, int nbrHex,
                                    const double *ver, const int *qua, const int *quaRef,
                                    const int *tri, const int *triRef, const int *tet,
                                    const int *pyr, const int *pri, const int *hex,
                                    ZubInt_Status *status) {
  Target target;
  target.name = fileName;
  int tmpFd = -1;
  if (fileName && snprintf(target.tmp, sizeof target.tmp, "%s.XXXXXX", fileName) <
                      (int)sizeof target.tmp)
    tmpFd = zub_MakeTemporary(target.tmp);
  if (tmpFd < 0) {
    setStatusMessage(status, "  unable to open CGNS mesh file");
    return 2;
  }
  close(tmpFd);
  if (cg_open(target.tmp, CG_MODE_WRITE, &target.fn)) {
    target.fn = -1;
    return failWrite(target, status, "  unable to open CGNS mesh file");
  }
  const int fn = target.fn;
  Work w;
  int base = 0, zone = 0, idx = 0, sec = 0;
  long long nbrVol = (long long)nbrTet + nbrPyr + nbrPri + nbrHex;
  if (nbrVer < 0 || nbrTri < 0 || nbrQua < 0 || nbrTet < 0 || nbrPyr < 0 || nbrPri < 0 ||
      nbrHex < 0 || nbrVol > INT_MAX || (long long)nbrTri + nbrQua > INT_MAX)
    return failWrite(target, status, kWriteError);
  if (cg_base_write(fn, "Base", 3, 3, &base)) return failWrite(target, status, kWriteError);
  cgsize_t size[3] = {nbrVer, (cgsize_t)nbrVol, 0};
  if (cg_zone_write(fn, base, "Zone 1", size, CGNS_ENUMV(Unstructured), &zone))
    return failWrite(target, status, kWriteError);

  w.crd = (double *)malloc(((size_t)nbrVer + 1) * sizeof(double));
  if (!w.crd) return failWrite(target, status, kMallocError);
  static const char *names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
  for (int c = 0; c < 3; c++) {
    for (int i = 1; i <= nbrVer; i++) w.crd[i - 1] = ver[3 * i + c];
    if (cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), names[c], w.crd, &idx))
      return failWrite(target, status, kWriteError);
  }
  free(w.crd);
  w.crd = nullptr;

  cgsize_t running = 0;
  int nbrSrf = nbrTri + nbrQua;
  if (nbrSrf > 0) {
    w.refs = (int *)malloc((size_t)nbrSrf * sizeof(int));
    w.distinct = (int *)malloc((size_t)nbrSrf * sizeof(int));
    size_t room = (size_t)3 * nbrTri > (size_t)4 * nbrQua ? (size_t)3 * nbrTri : (size_t)4 * nbrQua;
    w.elts = (cgsize_t *)malloc(room * sizeof(cgsize_t));
    if (!w.refs || !w.distinct || !w.elts) return failWrite(target, status, kMallocError);
    for (int i = 1; i <= nbrTri; i++) w.refs[i - 1] = triRef[i];
    for (int i = 1; i <= nbrQua; i++) w.refs[nbrTri + i - 1] = quaRef[i];
    // Distinct references in increasing order, from a sorted copy: the same list as trying
    // every integer between the smallest and the largest reference, without a cost that
    // grows with their span (references 1 and 2,000,000,000 would take minutes).
    memcpy(w.distinct, w.refs, (size_t)nbrSrf * sizeof(int));
    qsort(w.distinct, (size_t)nbrSrf, sizeof(int), [](const void *a, const void *b) {
      int x = *(const int *)a, y = *(const int *)b;
      return (x > y) - (x < y);
    });
    int nbrDistinct = 0;
    for (int i = 0; i < nbrSrf; i++)
      if (nbrDistinct == 0 || w.distinct[nbrDistinct - 1] != w.distinct[i])
        w.distinct[nbrDistinct++] = w.distinct[i];
    struct Surface { int count, nodes; const int *idx, *ref; const char *fmt;
                     CGNS_ENUMT(ElementType_t) type; };
    const Surface kinds[2] = {{nbrTri, 3, tri, triRef, "Tria-%i-Bndry", CGNS_ENUMV(TRI_3)},
                              {nbrQua, 4, qua, quaRef, "Quad-%i-Bndry", CGNS_ENUMV(QUAD_4)}};
    for (const Surface &s : kinds) {
      if (s.count <= 0) continue;
      // Elements go out through the reader's node order of their type, scattered: stored
      // node q lands at CGNS position order[q], so a written element reads back as itself.
      // The degree-1 orders keep the corners as stored (a pyramid's apex is node 5 in both).
      const unsigned char *order = zubcgns::findType(s.type)->order;
      for (int d = 0; d < nbrDistinct; d++) {
        int r = w.distinct[d];
        cgsize_t n = 0;
        for (int i = 1; i <= s.count; i++) {
          if (s.ref[i] != r) continue;
          for (int q = 0; q < s.nodes; q++)
            w.elts[n * s.nodes + order[q]] = s.idx[i * s.nodes + q];
          n++;
        }
        if (n == 0) continue;
        char name[33];
        snprintf(name, sizeof name, s.fmt, r);
        if (cg_section_write(fn, base, zone, name, s.type, running + 1, running + n, 0, w.elts,
                             &sec))
          return failWrite(target, status, kWriteError);
        running += n;
      }
    }
    free(w.refs);
    free(w.distinct);
    free(w.elts);
    w.refs = w.distinct = nullptr;
    w.elts = nullptr;
  }

  // Volumes go out through the same scatter as the faces.
  struct Volume { int count, nodes; const int *idx; const char *name;
                  CGNS_ENUMT(ElementType_t) type; };
  const Volume vols[4] = {{nbrTet, 4, tet, "Tets", CGNS_ENUMV(TETRA_4)},
                          {nbrPyr, 5, pyr, "Pyramids", CGNS_ENUMV(PYRA_5)},
                          {nbrPri, 6, pri, "Prisms", CGNS_ENUMV(PENTA_6)},
                          {nbrHex, 8, hex, "Hexs", CGNS_ENUMV(HEXA_8)}};
  for (const Volume &v : vols) {
    if (v.count <= 0) continue;
    if ((long long)v.count * v.nodes > INT_MAX) return failWrite(target, status, kWriteError);
    w.elts = (cgsize_t *)malloc((size_t)v.count * v.nodes * sizeof(cgsize_t));
    if (!w.elts) return failWrite(target, status, kMallocError);
    const unsigned char *order = zubcgns::findType(v.type)->order;
    for (size_t i = 0; i < (size_t)v.count; i++)
      for (int q = 0; q < v.nodes; q++)
        w.elts[i * v.nodes + order[q]] = v.idx[(i + 1) * v.nodes + q];
    if (cg_section_write(fn, base, zone, v.name, v.type, running + 1, running + v.count, 0,
                         w.elts, &sec))
      return failWrite(target, status, kWriteError);
    free(w.elts);
    w.elts = nullptr;
    running += v.count;
  }
  target.fn = -1;
  if (cg_close(fn)) {
    zub_RemoveTemporary(target.tmp);
    setStatusMessage(status, "%s", kWriteError);
    return 2;
  }
  if (!zub_PlaceOutput(target.tmp, fileName)) {
    setStatusMessage(status, "%s", kWriteError);
    return 2;
  }
  return 0;
}
