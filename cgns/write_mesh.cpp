// The degree-1 CGNS writer: one base, one unstructured zone, the coordinates, one boundary
// section per surface reference and kind, one section per volume kind.
#include "cgns/cgns.h"

#include <cgnslib.h>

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

int failWrite(int fn, ZubInt_Status *status, const char *msg) {
  cg_close(fn);
  setStatusMessage(status, "%s", msg);
  return 2;
}

const char *kWriteError = "  error writing CGNS mesh file";
const char *kMallocError = "  unable to malloc CGNS I/O work array";

}  // namespace

int zub_WriteCGNSFileFromMeshArrays(const char *fileName, int nbrVer, int nbrTri, int nbrQua,
                                    int nbrTet, int nbrPyr, int nbrPri, int nbrHex,
                                    const double *ver, const int *qua, const int *quaRef,
                                    const int *tri, const int *triRef, const int *tet,
                                    const int *pyr, const int *pri, const int *hex,
                                    ZubInt_Status *status) {
  int fn = -1;
  if (!fileName || cg_open(fileName, CG_MODE_WRITE, &fn)) {
    setStatusMessage(status, "  unable to open CGNS mesh file");
    return 2;
  }
  Work w;
  int base = 0, zone = 0, idx = 0, sec = 0;
  long long nbrVol = (long long)nbrTet + nbrPyr + nbrPri + nbrHex;
  if (nbrVer < 0 || nbrTri < 0 || nbrQua < 0 || nbrTet < 0 || nbrPyr < 0 || nbrPri < 0 ||
      nbrHex < 0 || nbrVol > INT_MAX || (long long)nbrTri + nbrQua > INT_MAX)
    return failWrite(fn, status, kWriteError);
  if (cg_base_write(fn, "Base", 3, 3, &base)) return failWrite(fn, status, kWriteError);
  cgsize_t size[3] = {nbrVer, (cgsize_t)nbrVol, 0};
  if (cg_zone_write(fn, base, "Zone 1", size, CGNS_ENUMV(Unstructured), &zone))
    return failWrite(fn, status, kWriteError);

  w.crd = (double *)malloc(((size_t)nbrVer + 1) * sizeof(double));
  if (!w.crd) return failWrite(fn, status, kMallocError);
  static const char *names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
  for (int c = 0; c < 3; c++) {
    for (int i = 1; i <= nbrVer; i++) w.crd[i - 1] = ver[3 * i + c];
    if (cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), names[c], w.crd, &idx))
      return failWrite(fn, status, kWriteError);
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
    if (!w.refs || !w.distinct || !w.elts) return failWrite(fn, status, kMallocError);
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
      for (int d = 0; d < nbrDistinct; d++) {
        int r = w.distinct[d];
        cgsize_t n = 0;
        for (int i = 1; i <= s.count; i++) {
          if (s.ref[i] != r) continue;
          for (int q = 0; q < s.nodes; q++) w.elts[n * s.nodes + q] = s.idx[i * s.nodes + q];
          n++;
        }
        if (n == 0) continue;
        char name[33];
        snprintf(name, sizeof name, s.fmt, r);
        if (cg_section_write(fn, base, zone, name, s.type, running + 1, running + n, 0, w.elts,
                             &sec))
          return failWrite(fn, status, kWriteError);
        running += n;
      }
    }
    free(w.refs);
    free(w.distinct);
    free(w.elts);
    w.refs = w.distinct = nullptr;
    w.elts = nullptr;
  }

  // Pyramids go out in the mesh object's node order: its apex is node 5, as in PYRA_5, so
  // a written pyramid reads back as itself.
  struct Volume { int count, nodes; const int *idx; const char *name;
                  CGNS_ENUMT(ElementType_t) type; };
  const Volume vols[4] = {{nbrTet, 4, tet, "Tets", CGNS_ENUMV(TETRA_4)},
                          {nbrPyr, 5, pyr, "Pyramids", CGNS_ENUMV(PYRA_5)},
                          {nbrPri, 6, pri, "Prisms", CGNS_ENUMV(PENTA_6)},
                          {nbrHex, 8, hex, "Hexs", CGNS_ENUMV(HEXA_8)}};
  for (const Volume &v : vols) {
    if (v.count <= 0) continue;
    if ((long long)v.count * v.nodes > INT_MAX) return failWrite(fn, status, kWriteError);
    w.elts = (cgsize_t *)malloc((size_t)v.count * v.nodes * sizeof(cgsize_t));
    if (!w.elts) return failWrite(fn, status, kMallocError);
    for (size_t i = 0; i < (size_t)v.count * v.nodes; i++) w.elts[i] = v.idx[v.nodes + i];
    if (cg_section_write(fn, base, zone, v.name, v.type, running + 1, running + v.count, 0,
                         w.elts, &sec))
      return failWrite(fn, status, kWriteError);
    free(w.elts);
    w.elts = nullptr;
    running += v.count;
  }
  cg_close(fn);
  return 0;
}
