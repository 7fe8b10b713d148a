// Polyhedra of the object's polygon structure cut by a plane: a polyhedron is cut when the
// vertices of its faces take both signs.
#include <cstdio>
#include <cstdlib>

#include "kmf/kmf.h"
#include "meshlib/cut_select.h"

namespace {

// -1 when a face names a vertex outside 1..nbrVer, else 1 when cut, 0 when not.
int polyhedronIsCut(const KmfPolyhedralStructure *pol, int i, int nbrVer, const signed char *signs) {
  int faces[KmfMaxPolygonSize], vertices[KmfMaxPolygonSize];
  const int nf = KmfGetPolyhedron(pol, i, faces);
  for (int k = 0; k < nf; k++) {
    const int nv = KmfGetInnerPolygon(pol, faces[k], vertices);
    for (int j = 0; j < nv; j++)
      if (vertices[j] <= 0 || vertices[j] > nbrVer) return -1;
  }
  // The counters run over all faces (a vertex shared by faces counts each time); the scan
  // stops after the first face once both sides have been seen.
  int pos = 0, neg = 0;
  for (int k = 0; k < nf; k++) {
    const int nv = KmfGetInnerPolygon(pol, faces[k], vertices);
    for (int j = 0; j < nv; j++) {
      if (signs[vertices[j]] > 0)
        pos++;
      else
        neg++;
    }
    if (pos && neg) return 1;
  }
  return 0;
}

}  // namespace

void CountAndSetPolygonLstCutPar(int begin, int end, int thread, void *argument) {
  CutParallelData *rec = (CutParallelData *)argument;
  ZubInt_Status local;
  int nbrVer = 0;
  zub_GetNumberOfVertices(rec->obj, &nbrVer, &local);
  rec->counters[thread] = 0;
  int *list = rec->lists[thread];
  int count = 0;
  for (int i = begin; i <= end; i++)
    if (polyhedronIsCut(rec->obj->polStr, i, nbrVer, rec->signs) == 1) list[count++] = i;
  rec->counters[thread] = count;
}

int zub_GetPolygonVolumeMeshCutEntitiesThreads(zub_object *obj, double *plane, int threads, int *nbrCutEnt,
                                               int **lstCutEnt, ZubInt_Status *status) {
  if (zub_CutCheckArguments(obj, nbrCutEnt, lstCutEnt, status)) return 2;
  if (!plane) {
    setStatusMessage(status, "NULL (plane)        parameter on input\n");
    return 2;
  }
  const int n = obj->polStr ? obj->polStr->NmbVolHdr : 0;
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (n <= 0 || nbrVer <= 0) return 0;

  CutParallelData rec = {};
  rec.obj = obj;
  rec.a = plane[0];
  rec.b = plane[1];
  rec.c = plane[2];
  rec.d = plane[3];
  rec.signs = (signed char *)malloc((size_t)nbrVer + 1);
  if (!rec.signs) {
    setStatusMessage(status, "Not enough memory for the vertex signs of the cut\n");
    return 2;
  }
  rec.signs[0] = 0;
  SetSignsPar(1, nbrVer, 0, &rec);
  int res = 0;
  if (zub_CutRunPool(&rec, n, nbrVer, nullptr, CountAndSetPolygonLstCutPar, threads, nbrCutEnt, lstCutEnt)) {
    // The serial way keeps room for every polyhedron.
    int *lst = (int *)malloc(sizeof(int) * (size_t)n);
    if (!lst) {
      setStatusMessage(status, "Not enough memory for the list of cut polyhedra\n");
      res = 2;
    } else {
      int count = 0;
      for (int i = 1; i <= n; i++)
        if (polyhedronIsCut(obj->polStr, i, nbrVer, rec.signs) == 1) lst[count++] = i;
      *nbrCutEnt = count;
      *lstCutEnt = lst;
    }
  }
  free(rec.signs);
  return res;
}

int zub_GetPolygonVolumeMeshCutEntities(zub_object *obj, double *plane, int *nbrCutEnt, int **lstCutEnt,
                                        ZubInt_Status *status) {
  const int n = obj && obj->polStr ? obj->polStr->NmbVolHdr : 0;
  return zub_GetPolygonVolumeMeshCutEntitiesThreads(obj, plane, zub_CutThreadsForCount(n), nbrCutEnt, lstCutEnt,
                                                    status);
}
