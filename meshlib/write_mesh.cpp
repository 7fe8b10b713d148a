// The mesh writer: a zub_object to a file of the mesh-file format (the binary form of version 3,
// the text form of version 2: zub_OpenSafeWrite), every high-order element keyword followed by
// the ordering keyword of the program's node order, so that any reader can map the nodes and
// this program's reader finds the identity order. Degree-1 keywords get none: their nodes are
// the element's vertices in the format's own order, which an ordering would only restate, and
// readers of the text form such as meshio refuse the file for it.
//
// Besides the elements it writes the lists read with them: corners, ridges, required vertices
// and edges, normals and tangents with their links to vertices, and the boundary polygons,
// inner polygons and polyhedra with their references.
//
// The file is written to a temporary next to the target and renamed over it only when every
// keyword, block and the close succeeded: a failed write (full disk, bad medium) is reported
// with status 2 and leaves an existing file as it was.
#include "meshlib/meshio_tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct MeshWriter {
  KmfHandle h;
  int dim;
  bool ok;
  int failedKwd;
  int error = 0;  // errno of the system write that failed, 0 for none
};

void fail(MeshWriter &w, int kwd) {
  if (w.ok) {
    w.failedKwd = kwd;
    w.error = KmfErrorNumber();
  }
  w.ok = false;
}

// `dims` doubles per line taken from a 3-per-entry array (vertices and normals), then an
// optional reference.
void writeCoordinates(MeshWriter &w, int kwd, int n, const double *c, const int *ref) {
  if (!w.ok) return;
  if (!KmfSetKwd(w.h, kwd, (int64_t)n)) return fail(w, kwd);
  if (n == 0) return;
  int ok;
  int64_t m = n;
  if (w.dim == 3 && ref)
    ok = KmfSetBlock(w.h, kwd, 1, m, 0, nullptr, nullptr, 9, &c[3], &c[3 * m], 9, &c[4],
                     &c[3 * m + 1], 9, &c[5], &c[3 * m + 2], 10, &ref[1], &ref[m]);
  else if (w.dim == 3)
    ok = KmfSetBlock(w.h, kwd, 1, m, 0, nullptr, nullptr, 9, &c[3], &c[3 * m], 9, &c[4],
                     &c[3 * m + 1], 9, &c[5], &c[3 * m + 2]);
  else if (ref)
    ok = KmfSetBlock(w.h, kwd, 1, m, 0, nullptr, nullptr, 9, &c[3], &c[3 * m], 9, &c[4],
                     &c[3 * m + 1], 10, &ref[1], &ref[m]);
  else
    ok = KmfSetBlock(w.h, kwd, 1, m, 0, nullptr, nullptr, 9, &c[3], &c[3 * m], 9, &c[4],
                     &c[3 * m + 1]);
  if (!ok) fail(w, kwd);
}

// `width` ints per line from a 1-based array, then an optional reference.
void writeInts(MeshWriter &w, int kwd, int n, int width, const int *v, const int *ref) {
  if (!w.ok || n == 0) return;
  if (!KmfSetKwd(w.h, kwd, (int64_t)n)) return fail(w, kwd);
  int64_t m = n;
  int ok;
  if (width == 1 && !ref)
    ok = KmfSetBlock(w.h, kwd, 1, m, 0, nullptr, nullptr, 10, &v[1], &v[m]);
  else if (ref)
    ok = KmfSetBlock(w.h, kwd, 1, m, 0, nullptr, nullptr, 14, width, &v[width],
                     &v[m * width], 10, &ref[1], &ref[m]);
  else
    ok = KmfSetBlock(w.h, kwd, 1, m, 0, nullptr, nullptr, 14, width, &v[width],
                     &v[m * width]);
  if (!ok) fail(w, kwd);
}

// An element keyword and, right after it when its degree is above 1, the rows of the program's
// node order. The reader takes the nodes of a keyword without ordering in the file's order,
// which for degree 1 is the program's: files written with those rows read the same.
void writeElements(MeshWriter &w, const zub_object *o, const ZubElementKeyword &e) {
  int n = o->*e.nbr;
  if (!w.ok || n <= 0) return;
  writeInts(w, e.kwd, n, e.nodes, o->*e.idx, o->*e.ref);
  if (!w.ok || e.deg == 1) return;
  const int *rows = zub_LatticeRows(e.latKind, e.deg);
  if (!rows) return fail(w, e.ordKwd);
  if (!KmfSetKwd(w.h, e.ordKwd, (int64_t)e.nodes)) return fail(w, e.ordKwd);
  int ok;
  if (e.ordWidth == 1)
    ok = KmfSetBlock(w.h, e.ordKwd, 1, e.nodes, 0, nullptr, nullptr, 10, &rows[0],
                     &rows[e.nodes - 1]);
  else
    ok = KmfSetBlock(w.h, e.ordKwd, 1, e.nodes, 0, nullptr, nullptr, 14, e.ordWidth, &rows[0],
                     &rows[(e.nodes - 1) * e.ordWidth]);
  if (!ok) fail(w, e.ordKwd);
}

}  // namespace

int zub_WriteMeshLibKmf(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!MshFile) {
    setStatusMessage(status, "NULL (MshFile)   parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  char tmp[1024], cause[256];
  KmfHandle h = zub_OpenSafeWrite(MshFile, tmp, obj->dim, cause, sizeof cause);
  if (!h) {
    setStatusMessage(status, "Cannot open mesh file %s\n%s\n", MshFile, cause);
    return 2;
  }
  setStatusFileName(status, "%s", MshFile);

  MeshWriter w{h, obj->dim, true, 0};
  writeCoordinates(w, 4, obj->nbrVer, obj->verCrd, obj->verRef);
  writeInts(w, 13, obj->nbrCor, 1, obj->corIdx, nullptr);
  writeInts(w, 15, obj->nbrReqVer, 1, obj->reqVer, nullptr);
  writeElements(w, obj, zubElementKeywords[0]);  // Edges
  if (obj->nbrNor > 0) writeCoordinates(w, 60, obj->nbrNor, obj->norCrd, nullptr);
  writeInts(w, 20, obj->nbrNorAtVer, 2, obj->norAtVer, nullptr);
  if (obj->nbrTan > 0) writeCoordinates(w, 59, obj->nbrTan, obj->tanCrd, nullptr);
  writeInts(w, 61, obj->nbrTanAtVer, 2, obj->tanAtVer, nullptr);
  writeInts(w, 14, obj->nbrRid, 1, obj->ridIdx, nullptr);
  writeInts(w, 16, obj->nbrReqEdg, 1, obj->reqEdg, nullptr);
  for (int k = 1; k < 4; k++) writeElements(w, obj, zubElementKeywords[k]);
  for (int k = 4; k < 28; k++) writeElements(w, obj, zubElementKeywords[k]);
  if (const KmfPolyhedralStructure *p = obj->polStr) {
    // Each header holds the first position of its item in the list and its reference.
    writeInts(w, KmfBoundaryPolygonHeaders, p->NmbBndHdr, 2, p->BndHdrTab ? p->BndHdrTab[0] : nullptr, nullptr);
    writeInts(w, KmfBoundaryPolygonVertices, p->NmbBndVer, 1, p->BndVerTab, nullptr);
    writeInts(w, KmfInnerPolygonHeaders, p->NmbInnHdr, 2, p->InnHdrTab ? p->InnHdrTab[0] : nullptr, nullptr);
    writeInts(w, KmfInnerPolygonVertices, p->NmbInnVer, 1, p->InnVerTab, nullptr);
    writeInts(w, KmfPolyhedraHeaders, p->NmbVolHdr, 2, p->VolHdrTab ? p->VolHdrTab[0] : nullptr, nullptr);
    writeInts(w, KmfPolyhedraFaces, p->NmbVolFac, 1, p->VolFacTab, nullptr);
  }

  int closed = KmfCloseMesh(h);
  if (w.ok && !closed) fail(w, 54);
  bool ok = w.ok && closed;
  if (!zub_EndSafeWrite(MshFile, tmp, ok, ZUB_OUTPUT_MESH)) {
    if (ok)
      setStatusMessage(status, "Cannot replace mesh file %s\n", MshFile);
    else
      setStatusMessage(status, "Cannot write keyword %s to mesh file %s%s%s\n", zub_KeywordName(w.failedKwd),
                       MshFile, w.error ? ": " : "", w.error ? strerror(w.error) : "");
    return 2;
  }
  return 0;
}

int zub_WriteMeshLibKmf3DOfDeg1FromCrd(const char *MshFile, int *nbTet, double (**crd)[3]) {
  printf("write mesh: %s\n", MshFile);
  FILE *f = fopen(MshFile, "w");
  if (!f) {
    printf("Error opening file!\n");
    exit(1);
  }
  int n = *nbTet;
  fprintf(f, "MeshVersionFormatted 2\n");
  fprintf(f, "  \n");
  fprintf(f, "Dimension\n");
  fprintf(f, "3\n");
  fprintf(f, "\n");
  fprintf(f, "Vertices \n");
  fprintf(f, "%d \n", 4 * n);
  for (int i = 0; i < 4 * n; i++)
    fprintf(f, "%.17g %.17g %.17g %d \n", (*crd)[i][0], (*crd)[i][1], (*crd)[i][2], 1);
  fprintf(f, "\n");
  fprintf(f, "Tetrahedra \n");
  fprintf(f, "%d \n", n);
  for (int t = 0; t < n; t++)
    fprintf(f, "%d %d %d %d 1  \n", 4 * t + 1, 4 * t + 2, 4 * t + 3, 4 * t + 4);
  fprintf(f, "\n");
  fprintf(f, "End \n");
  fprintf(f, "\n");
  fclose(f);
  return 0;
}
