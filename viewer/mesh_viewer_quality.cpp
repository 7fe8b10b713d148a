// The tetrahedron quality display: the quality of every degree-1 tetrahedron (computed by the
// mesh library, kept in the mesh object), its extrema and mean, and its values on the surface
// elements lying on tetrahedra and on the boundary faces of the tetrahedra, drawn with the
// value palette. Nothing here renders: the callers do.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "viewer/degree_tables.h"
#include "viewer/mesh_viewer_private.h"
#include "viewer/zubmeshviewer.h"

// Computes tetrahedron qualities and carries them to the surfaces on display. performQuality first
// calls performQualityMinMax, which fills qualValues and the statistics, then makes sure that the
// surfaces derived from volumes exist. For degrees 1 to 4 it next transfers the volume values to
// the surface elements and to the faces created from volumes, attaching each result with the value
// palette. resetValues returns the shared statistics to their empty state and detaches the values
// stored in a mesh.
void ZubMeshViewer::performQualityMinMax() {
  if (!obj) return;
  ZubInt_Status status = {};
  int N = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Tetrahedron, &N, &status);
  const double t0 = getmyTimer().elapsed() / 1000.0;
  // Cleared first, so that without tetrahedra the test below finds null and not the array of an
  // earlier run.
  qualValues = nullptr;
  if (N > 0) {
    zub_ComputeQualityTet(obj, &qualValues);
    qualDim = 3;
  }
  const double t1 = getmyTimer().elapsed() / 1000.0;
  std::printf("  Time to compute quality for tetrahedra %5.2f s \n", t1 - t0);
  // The extrema start inverted so that the first quality replaces both: after 0.4 and 0.9 they are
  // 0.4 and 0.9.
  qualMin = std::numeric_limits<double>::infinity();
  qualMax = -std::numeric_limits<double>::infinity();
  if (N <= 0 || !qualValues) {
    // No mean of nothing: the statistics keep their "none" values.
    qualMean = std::numeric_limits<double>::infinity();
    return;
  }
  qualMean = 0;
  // Qualities are numbered from 1. A NaN fails both comparisons and leaves the extrema alone, but
  // it makes the mean NaN.
  for (int i = 1; i <= N; i++) {
    const double q = qualValues[i];
    qualMean += q;
    if (q < qualMin) qualMin = q;
    if (q > qualMax) qualMax = q;
  }
  qualMean /= N;
}

void ZubMeshViewer::performQuality() {
  if (!obj) return;
  performQualityMinMax();
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0;
  double(*crd)[3] = (double(*)[3])zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  // The loops below look up links and face objects, so the surfaces have to be made before them;
  // checkSurfOn keeps later calls from making them again.
  if (!checkSurfOn) {
    setSurfaceFromVolume(nbrVer, crd, &status);
    updateContext();
    updateSolution(0);
    checkSurfOn = 1;
  }
  const int faceTypes[4][2] = {{EntTyp::Triangle, EntTyp::Quadrilateral},
                               {EntTyp::P2Triangle, EntTyp::Q2Quadrilateral},
                               {EntTyp::P3Triangle, EntTyp::Q3Quadrilateral},
                               {EntTyp::P4Triangle, EntTyp::Q4Quadrilateral}};
  for (int d = 1; d <= 4; d++) {
    const ZubDegreeTables& tab = kZubDegreeTables[d - 1];
    double* A[4] = {nullptr, nullptr, nullptr, nullptr};
    int counts[4] = {0, 0, 0, 0}, solTypes[4], volTypes[4];
    const int zeros[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; k++) {
      solTypes[k] = tab.volSolTypes[k];
      volTypes[k] = tab.volTypes[k];
      zub_GetNumberOfEntities(obj, volTypes[k], &counts[k], &status);
      // A type without elements keeps a null array and a count of 0 in its slot, so the four slots
      // stay aligned with solTypes and volTypes.
      if (counts[k] <= 0) continue;
      ZubInt_Status local = {};
      A[k] = zub_GetValuesArrray(obj, volTypes[k], &local);
      if (!A[k]) std::printf(" performQuality failed as %s\n", local.msg);
    }
    for (int face = 0; face < 2; face++) {
      const int t = faceTypes[d - 1][face];
      int N = 0;
      zub_GetNumberOfEntities(obj, t, &N, &status);
      if (N <= 0) continue;
      // The key shifts the entity type by 85 per degree: t - 255 for degree 1, up to t itself for
      // degree 4.
      ZubDrawObject* o = surfaceObjects.value(85 * d + t - 340, nullptr);
      if (!o) std::printf("Warning:performQuality ZubDrawObject should exist ? \n");
      const int slot = zubSurfaceLinkSlot(t);
      if (slot < 0 || !srfVolLinks[slot]) continue;
      double* values = zub_GetSurfaceSolutionFromVolumeSolutionMultiDeg(
          zeros, 0, 0, solTypes, A, volTypes, 4, t, N, srfVolLinks[slot], &status);
      if (!values) continue;
      std::vector<double> gathered;
      ZubRefGrouping g = zubGroupByReference(obj, t, nbrVer, &status);
      // Values arrive by element number but are drawn grouped by reference, so they are reordered:
      // groups {2, 5} and {1} give values[2], values[5], values[1].
      for (int r = 0; r < g.nbrRef; r++)
        for (int i = 0; i < g.list[r].nbrValid; i++)
          if (g.list[r].valid[i] >= 1 && g.list[r].valid[i] <= N)
            gathered.push_back(values[g.list[r].valid[i]]);
      ZubDrawValue* record = new ZubDrawValue(0);
      ownedObjects.emplace_back(record);
      attachData(record, o, getValPal(), gathered.data(), (int)gathered.size(), 1);
      zub_FreeRefList(g.list);
      std::free(g.refs);
      std::free(values);
    }
    // The created faces take their values from the degree's first volume type alone.
    if (counts[0] <= 0 || !A[0]) continue;
    // Gives -12, -8, -4 and 0 for degrees 1 to 4.
    const int key = 4 * d - 16;
    ZubDrawObject* objects[2] = {srfTriObjects.value(key, nullptr), srfQuaObjects.value(key, nullptr)};
    for (int face = 0; face < 2; face++) {
      ZubDrawObject* o = objects[face];
      int M = 0;
      int* faceNodes = nullptr;
      int(*triples)[3] = nullptr;
      if (!o || !getSurfaceFromVolumeData(o, &M, &faceNodes, &triples)) continue;
      double* values = zub_GetCreatedSurfaceSolutionFromVolumeSolution(
          0, solTypes[0], A[0], faceTypes[d - 1][face], M, triples, &status);
      if (values && M > 0) {
        // A record already filed for this object is reused; only a new one is added to the scene.
        ZubDrawValue* record = valueObjects.value(o, nullptr);
        if (!record) {
          record = new ZubDrawValue(0);
          ownedObjects.emplace_back(record);
          addObject(record);
        }
        // The faces are already in drawing order, so no regrouping is needed; only the unused
        // entry 0 is skipped.
        attachData(record, o, getValPal(), values + 1, M, 1);
      }
      std::free(values);
      std::free(faceNodes);
      std::free(triples);
    }
  }
  int nbrTet = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Tetrahedron, &nbrTet, &status);
  if (nbrTet > 0 && qualValues)
    std::printf("  Quality extrema: [%15.7e %15.7e] \n", qualMin, qualMax);
  else
    std::printf("  Quality extrema: no tetrahedra \n");
  valMode = 1;
}

// Resets the viewer's statistics even when o is null; with a mesh, it also clears the stored
// values of each volume and surface type in the degree tables.
void ZubMeshViewer::resetValues(zub_object* o) {
  qualDim = -1;
  qualMin = qualMean = std::numeric_limits<double>::infinity();
  qualMax = -std::numeric_limits<double>::infinity();
  qualValues = nullptr;
  if (!o) return;
  ZubInt_Status status = {};
  for (const ZubDegreeTables& tab : kZubDegreeTables) {
    for (int t : tab.volTypes) zub_SetValues(o, t, nullptr, &status);
    for (int t : tab.srfTypes) zub_SetValues(o, t, nullptr, &status);
  }
}
