// The capping, radial-distance and surface-check launchers: read (when not handed an object),
// compute with the mesh library, write the result and its fields, report on the console.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/tool_frame.h"

namespace {

// Degree-1 volume kinds in the order their sections are stacked: tetrahedra, pyramids,
// prisms, hexahedra.
const int kVolumeKinds[] = {8, 9, 10, 11};

// Reads the mesh and its fields for a launcher that was given names. Null after a failed
// read (or a failed explicit field read); fields are optional when sol is the mesh name.
zub_object *readForLauncher(const char *mesh, const char *sol, ZubInt_Status *status) {
  if (!mesh) {
    std::printf("  Error no input file, no mesh read \n");
    std::fflush(stdout);
    return nullptr;
  }
  zub_object *obj = zubToolReadMesh(mesh, nullptr, status);
  if (!obj) return nullptr;
  const std::string fieldName = sol ? sol : mesh;
  if (zubToolReadFields(obj, fieldName.c_str(), zubFieldsRequired(mesh, fieldName), status) < 0) {
    zubToolFree(obj);
    return nullptr;
  }
  return obj;
}

// One section piece of one volume kind: selects the cut elements and builds the surface.
using SectionBuilder = int (*)(zub_object *src, int typ, zub_object *piece, const void *shape,
                               ZubInt_Status *status);

struct Plane {
  double *abcd;
  bool connected;
};
struct Cylinder {
  double *axis, *centre, dist;
};

int cappingPiece(zub_object *src, int typ, zub_object *piece, const void *shape, ZubInt_Status *status) {
  const Plane *p = static_cast<const Plane *>(shape);
  int nbrCut = 0, *cut = nullptr, *triPar = nullptr, *quaPar = nullptr;
  int rc = zub_GetVolumeMeshCutEntitiesByTypPar(src, p->abcd, typ, &nbrCut, &cut, status);
  // A kind the plane does not cut adds an empty piece.
  if (rc == 0 && nbrCut > 0)
    rc = zub_GetSurfMeshCappingConformalByTyp(src, p->abcd, typ, nbrCut, cut, piece, &triPar, &quaPar, status);
  if (rc == 0 && nbrCut > 0 && p->connected) rc = zub_SetRefAsConnectedComponents(piece, status);
  std::free(cut), std::free(triPar), std::free(quaPar);
  return rc;
}

int radialPiece(zub_object *src, int typ, zub_object *piece, const void *shape, ZubInt_Status *status) {
  const Cylinder *c = static_cast<const Cylinder *>(shape);
  int nbrCut = 0, *cut = nullptr, *triPar = nullptr, *quaPar = nullptr;
  int rc = zub_GetVolumeMeshRadialEntitiesByTyp(src, c->axis, c->centre, typ, &nbrCut, &cut, c->dist, status);
  if (rc == 0 && nbrCut > 0)
    rc = zub_GetSurfMeshRadialConformalByTyp(src, c->axis, c->centre, c->dist, typ, nbrCut, cut, piece, &triPar,
                                             &quaPar, status);
  std::free(cut), std::free(triPar), std::free(quaPar);
  return rc;
}

// Steps shared by the capping and the radial launcher once the shape line is printed.
int sectionAndWrite(const char *out, zub_object *src, SectionBuilder build, const void *shape,
                    ZubInt_Status *status) {
  zub_object *result = nullptr;
  int made = zub_NewInterface(&result);
  if (made != 0 || !result) {
    std::printf(" zub_NewInterface  status %d \n", made);
    return kExitFailed;
  }
  int rc = kExitOk;
  for (int typ : kVolumeKinds) {
    int count = 0;
    zub_GetNumberOfEntities(src, typ, &count, status);
    if (count <= 0) continue;
    zub_object *piece = nullptr;
    made = zub_NewInterface(&piece);
    if (made != 0 || !piece) {
      std::printf(" zub_NewInterface  status %d \n", made);
      rc = kExitFailed;
      break;
    }
    if (build(src, typ, piece, shape, status) != 0) {
      std::printf("  %s", status->msg);
      zubToolFree(piece);
      rc = kExitFailed;
      break;
    }
    if (result->nbrVer <= 0) {
      zubToolFree(result);
      result = piece;
    } else {
      const int appended = zub_AddZubObjectToZubObject(result, piece, 0);
      zubToolFree(piece);
      if (appended != 0) {
        rc = kExitFailed;
        break;
      }
    }
  }
  std::fflush(stdout);
  if (rc == kExitOk && result->nbrVer > 0) {
    rc = zubToolWriteMesh(result, out, status);
    zub_PrintMeshInfo(result, status);
    if (rc == kExitOk && result->verSol) {
      const std::string fields = zubFieldsBeside(out);
      const int w = zub_WriteSolution(result, fields.c_str(), -1, status);
      if (w != 0)
        std::printf(" zub_WriteSolution failed error %3d : %s\n", w, status->msg);
      else
        std::printf("  %%%% Solution written in %s\n", status->fileName);
      zub_PrintSolutionInfo(result, status);
      if (w != 0) rc = kExitFailed;
    }
    std::fflush(stdout);
  }
  zubToolFree(result);
  return rc;
}

}  // namespace

int launchCappingSave(const char *out, double *plane, bool connected, const char *mesh, const char *sol,
                      zub_object *obj) {
  ZubInt_Status status{};
  zub_object *owned = nullptr;
  if (!obj) {
    owned = obj = readForLauncher(mesh, sol, &status);
    if (!obj) return kExitFailed;
  }
  std::printf("  CutPlane plane parameters: %.17g %.17g %.17g %.17g \n", plane[0], plane[1], plane[2], plane[3]);
  const Plane shape = {plane, connected};
  const int rc = sectionAndWrite(out, obj, cappingPiece, &shape, &status);
  zubToolFree(owned);
  return rc;
}

int launchRadialSave(const char *out, double *axis, double *centre, double dist, const char *mesh, const char *sol,
                     zub_object *obj) {
  ZubInt_Status status{};
  zub_object *owned = nullptr;
  if (!obj) {
    owned = obj = readForLauncher(mesh, sol, &status);
    if (!obj) return kExitFailed;
  }
  std::printf("  Center parameters: %.17g %.17g %.17g \n", centre[0], centre[1], centre[2]);
  std::printf("  Axis   parameters: %.17g %.17g %.17g \n", axis[0], axis[1], axis[2]);
  const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (length > 1e-8) {
    for (int c = 0; c < 3; c++) axis[c] /= length;
    std::printf("  Normalized Axis parameters: %.17g %.17g %.17g \n", axis[0], axis[1], axis[2]);
  }
  const Cylinder shape = {axis, centre, dist};
  const int rc = sectionAndWrite(out, obj, radialPiece, &shape, &status);
  zubToolFree(owned);
  return rc;
}

int launchCheckSurfMode(zub_object *obj, const char *meshOut, const char *solOut) {
  std::printf("  Launching Surface Reconstruction Mode. This may take a while\n \n");
  std::fflush(stdout);
  const std::clock_t start = std::clock();
  const int rc = zub_CheckSurfMesh(obj, meshOut, solOut, meshOut ? 1 : 0, 1);
  std::printf("  Total time to reconstruct the surface and add it %5.2f s \n",
              (double)(std::clock() - start) / CLOCKS_PER_SEC);
  std::fflush(stdout);
  return rc != 0 ? kExitFailed : kExitOk;
}
