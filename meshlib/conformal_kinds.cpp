// The conformal section of every degree-1 volume kind of a mesh by one plane or cylinder, as
// one mesh: the elements of every kind are selected first, so that the sides of the vertices
// and of the faces on the level are decided over all of them (ZubConformalShare); then each
// kind's piece is built and appended. Built kind by kind without the share, a face on the level
// between a tetrahedron and a prism would be given by both, and a vertex near the level judged
// by each kind's cells alone.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "meshlib/cut_select.h"

namespace {

// Degree-1 volume kinds in the order their pieces are appended.
const int kVolumeKinds[] = {8, 9, 10, 11};

struct KindCut {
  int typ = 0;
  int count = 0;
  int *list = nullptr;
};

// Out takes piece's arrays when it holds nothing yet (no copy), else piece is appended to it.
// 0, or 2 when the append failed (out as it was).
int join(zub_object *out, zub_object *piece) {
  if (out->nbrVer > 0) return zub_AddZubObjectToZubObject(out, piece, 0);
  freeMeshObject(out);
  zub_optionsIO *outIO = out->optIO, *pieceIO = piece->optIO;
  memcpy((void *)out, (const void *)piece, sizeof *out);
  out->optIO = outIO;
  initMeshObject(piece);
  piece->optIO = pieceIO;
  return 0;
}

}  // namespace

int zub_GetSurfMeshConformalOfKinds(zub_object *src, const ZubConformalLevel *level, int connected, zub_object *out,
                                    int **triPar, ZubInt_Status *status) {
  if (!src) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  if (!level || !out || !triPar) {
    setStatusMessage(status, "NULL (output)       parameter on input\n");
    return 2;
  }
  *triPar = nullptr;
  freeMeshObject(out);
  out->dim = 3;

  // The on-level bound's unit, from one pass over the vertices for every step.
  const double unit = zub_CutOnLevelTolerance(src, 1);
  std::vector<KindCut> cuts;
  auto release = [&cuts] {
    for (KindCut &c : cuts) free(c.list);
  };
  for (int typ : kVolumeKinds) {
    int count = 0;
    zub_GetNumberOfEntities(src, typ, &count, status);
    if (count <= 0) continue;
    KindCut c;
    c.typ = typ;
    ZubConformalLevel l = *level;
    const int threads = zub_CutThreadsForCount(count);
    const int rc = l.radial ? zub_CappingSelectByCylinder(src, l.A, l.C, l.R, unit, typ, &c.count, &c.list, status)
                            : zub_CappingSelectByPlane(src, l.plane, unit, typ, threads, &c.count, &c.list, status);
    cuts.push_back(c);
    if (rc != 0) {
      release();
      return 2;
    }
  }
  std::vector<int> typs, counts;
  std::vector<const int *> lists;
  for (const KindCut &c : cuts) typs.push_back(c.typ), counts.push_back(c.count), lists.push_back(c.list);
  ZubConformalShare *share = nullptr;
  if (zub_NewConformalShareWithUnit(src, level, unit, (int)cuts.size(), typs.data(), counts.data(), lists.data(),
                                    &share, status) != 0) {
    release();
    return 2;
  }
  std::vector<int> parents(3, 0);  // row 0 unused
  int rc = 0;
  for (const KindCut &c : cuts) {
    if (c.count <= 0) continue;
    zub_object *piece = nullptr;
    if (zub_NewInterface(&piece) != 0 || !piece) {
      setStatusMessage(status, "Not enough memory for the section of the volume kinds\n");
      rc = 2;
      break;
    }
    int *pieceTriPar = nullptr, *quaPar = nullptr;
    rc = zub_GetSurfMeshConformalByLevel(src, level, share, c.typ, c.count, c.list, piece, &pieceTriPar, &quaPar,
                                         status);
    if (rc == 0 && connected) rc = zub_SetRefAsConnectedComponents(piece, status);
    free(quaPar);
    if (rc == 0) {
      for (int t = 1; pieceTriPar && t <= piece->nbrTri; t++)
        for (int k = 0; k < 3; k++) parents.push_back(pieceTriPar[3 * (size_t)t + k]);
      // Pieces without triangles add nothing (their arrays hold no point either).
      if (piece->nbrTri > 0 && join(out, piece) != 0) {
        setStatusMessage(status, "the sections of the volume kinds could not be joined\n");
        rc = 2;
      }
    }
    free(pieceTriPar);
    zub_FreeInterface(&piece);
    if (rc != 0) break;
  }
  zub_FreeConformalShare(share);
  release();
  if (rc == 0 && (int)parents.size() != 3 * (out->nbrTri + 1)) {
    setStatusMessage(status, "the sections of the volume kinds could not be joined\n");
    rc = 2;
  }
  if (rc == 0) {
    *triPar = (int *)malloc(parents.size() * sizeof(int));
    if (!*triPar) {
      setStatusMessage(status, "Not enough memory for the section of the volume kinds\n");
      rc = 2;
    } else {
      memcpy(*triPar, parents.data(), parents.size() * sizeof(int));
    }
  }
  if (rc != 0) {
    freeMeshObject(out);
    out->dim = 3;
  }
  return rc;
}
