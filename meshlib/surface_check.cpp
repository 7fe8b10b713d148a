// Surface check and reconstruction: the boundary faces that a volume mesh lacks are added,
// degree by degree, with the reference of their region, and the surface fields are rebuilt
// from the volume fields.
#include "meshlib/meshlib.h"
#include "meshlib/region_faces.h"
#include "meshlib/surface_links.h"

#include <cstdio>
#include <cstdlib>

namespace {

const int kVolumeSolTypes[5][4] = {{0, 0, 0, 0}, {105, 106, 107, 108}, {112, 113, 114, 115},
                                   {119, 120, 121, 122}, {126, 127, 128, 129}};

// Zeroed Srf2Vol rows for the surface faces of each degree and kind; null where none.
struct LinkBuffers {
  int (*rows[5][2])[6] = {};
  void allocate(zub_object *obj, ZubInt_Status *status) {
    release();
    for (int d = 1; d <= 4; d++)
      for (int s = 0; s < 2; s++) {
        int n = 0;
        zub_GetNumberOfEntities(obj, zubSurfaceTypesOfDegree[d][s], &n, status);
        if (n > 0) rows[d][s] = static_cast<int(*)[6]>(calloc(size_t(n) + 1, sizeof(int[6])));
      }
  }
  void release() {
    for (int d = 1; d <= 4; d++)
      for (int s = 0; s < 2; s++) {
        free(rows[d][s]);
        rows[d][s] = nullptr;
      }
  }
  ~LinkBuffers() { release(); }
};

}  // namespace

int zub_CheckSurfMesh(zub_object *obj, const char *meshOut, const char *solOut, int write, int verbose) {
  if (!obj) return 2;
  ZubInt_Status status{};
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, &status);
  if (nbrVer < 1) {
    printf(" checksurfMesh : Mesh with no vertices\n");
    return 0;
  }
  int counts[5][4] = {};
  bool takesPart[5] = {};
  for (int d = 1; d <= 4; d++) {
    for (int k = 0; k < 4; k++) {
      zub_GetNumberOfEntities(obj, zubVolumeTypesOfDegree[d][k], &counts[d][k], &status);
      if (counts[d][k] > 0) takesPart[d] = true;
    }
  }
  LinkBuffers links;
  links.allocate(obj, &status);

  zub_object *temp = nullptr;
  const int rc = zub_NewInterface(&temp);
  if (rc != 0) printf(" zub_NewInterface  status %d \n", rc);
  // The face table of each degree serves the search of the missing faces of every kind and then
  // the links of the field transfer, which adding surface faces leaves as they are; a degree
  // without fields lets it go at once. Without the temporary object nothing can be added; the
  // fields are still rebuilt.
  ZubRegionFaces faces[5];
  if (temp) {
    for (int d = 1; d <= 4; d++) {
      if (!takesPart[d]) continue;
      zubAddMissingFaces(obj, counts[d], zubVolumeTypesOfDegree[d], &faces[d], links.rows[d][0], links.rows[d][1],
                         temp, verbose, &status);
      bool fields = false;
      for (int k = 0; k < 4; k++)
        if (counts[d][k] > 0 && zub_GetNumberOfFields(obj, kVolumeSolTypes[d][k]) > 0) fields = true;
      if (!fields) faces[d].release();
    }
    zub_AddZubObjectToZubObject(obj, temp, 1);
  }

  int result = 0;
  if (write == 1) {
    const int w = zub_WriteMeshLibKmf(obj, meshOut, &status);
    if (w != 0) result = 2;
    if (w != 0)
      printf(" zub_WriteMeshLibKmf failed error %3d : %s\n", w, status.msg);
    else
      zub_ReportOutput("  %%%% Mesh written in %s\n", status.fileName);
  }
  if (verbose) zub_PrintMeshInfo(obj, &status);

  links.allocate(obj, &status);
  for (int d = 1; d <= 4; d++)
    if (takesPart[d])
      zubAddSurfaceFields(obj, counts[d], zubVolumeTypesOfDegree[d], kVolumeSolTypes[d], &faces[d], links.rows[d][0],
                          links.rows[d][1], &status);

  if (write == 1 && solOut) {
    const int w = zub_WriteSolutionLibKmf(obj, solOut, -1, &status);
    if (w != 0) result = 2;
    if (w != 0)
      printf(" zub_WriteSolutionLibKmf failed error %3d : %s\n", w, status.msg);
    else
      zub_ReportOutput("  %%%% Solution written in %s\n", status.fileName);
  }
  if (verbose) zub_PrintSolutionInfo(obj, &status);
  zub_FreeInterface(&temp);
  return result;
}
