// The customer variant of the mesh reader (coordinates and normals in single precision, only
// vertices, normals and elements) and the sub-mesh reader of a surface piece of a file the
// caller has open. Both share the checks of the main reader: counts against the file size,
// every block read, node numbers against the vertex count.
#include "meshlib/meshio_tables.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Divides byte counts for the "size ... Mb" messages. With 1048575 vertices, (1048575 + 1) * 12 /
// kMiB prints 12; the 12 is three 4-byte floats, so the reference array is not part of the figure.
const double kMiB = 1048576.0;

void (*const meshGuard[5])(int) = {readMshErr, readMshErr, readMshErr, readMshErr, readMshErr};

// Vertices (and, in a 3-D version-1 file, the normals before them) in single precision.
ZubReadOutcome readFloatVertices(ZubMeshReader &r, int version) {
  zub_object *o = r.obj;
  // A vertex line holds dim coordinates and one reference, hence dim + 1 values. The count is
  // taken before the normals are looked at because they are compared with it.
  int64_t nv = zub_CheckedLineCount(r, 4, r.dim + 1);
  if (nv < 0) return zubReadDataError;
  if (version == 1 && r.dim == 3) {
    int64_t n = zub_CheckedLineCount(r, 60, 3);
    if (n < 0) return zubReadDataError;
    // Normal i belongs to vertex i: a count other than the vertex count would let the users
    // of the normals read past them, so such normals are left out.
    if (n != 0 && n != nv) {
      printf("  Warning: %lld normals for %lld vertices are ignored\n", (long long)n,
             (long long)nv);
      // A zero count makes nbrNor 0 and skips the allocation and the read below, so the mesh still
      // loads without normals.
      n = 0;
    }
    o->nbrNor = (int)n;
    if (n > 0) {
      // Entries are numbered from 1, so there is one slot more than normals and slot 0 is zeroed.
      // With n = 2 the array has 9 floats: normal 1 is at 3 to 5, normal 2 at 6 to 8.
      o->norCrdFlt = (float *)malloc(sizeof(float) * 3 * (n + 1));
      if (!o->norCrdFlt) {
        o->nbrNor = 0;
        setStatusMessage(r.status, "Allocation failed for normal-arrays, size %lg Mb\n",
                         (double)(n + 1) * 12 / kMiB);
        return zubReadAllocFailed;
      }
      float *c = o->norCrdFlt;
      c[0] = c[1] = c[2] = 0;
      // Each component is given by the address of its first and last entry: for n = 2, x runs from
      // c[3] to c[6] and y from c[4] to c[7].
      if (!KmfGetBlock(r.h, 60, 1, n, 0, nullptr, nullptr, KmfFloat, &c[3], &c[3 * n], KmfFloat,
                       &c[4], &c[3 * n + 1], KmfFloat, &c[5], &c[3 * n + 2]))
        return zub_ReadFailed(r, 60);
    }
  }
  o->verCrdFlt = (float *)freeAndMalloc(sizeof(float) * 3 * (nv + 1), o->verCrdFlt);
  if (o->verCrdFlt) o->verRef = (int *)freeAndMalloc(sizeof(int) * (nv + 1), o->verRef);
  if (!o->verCrdFlt || !o->verRef) {
    setStatusMessage(r.status, "Allocation failed for vertex-arrays, size %lg Mb\n",
                     (double)(nv + 1) * 12 / kMiB);
    return zubReadAllocFailed;
  }
  float *c = o->verCrdFlt;
  c[0] = c[1] = c[2] = 0;
  o->verRef[0] = 0;
  o->nbrVer = o->maxVer = (int)nv;
  // With no vertices the arrays hold slot 0 alone and &c[3] is already past the end, so the block
  // read must not be reached.
  if (nv == 0) return zubReadOk;
  int ok;
  if (r.dim == 3)
    ok = KmfGetBlock(r.h, 4, 1, nv, 0, nullptr, nullptr, KmfFloat, &c[3], &c[3 * nv], KmfFloat,
                     &c[4], &c[3 * nv + 1], KmfFloat, &c[5], &c[3 * nv + 2], KmfInt,
                     &o->verRef[1], &o->verRef[nv]);
  else
    ok = KmfGetBlock(r.h, 4, 1, nv, 0, nullptr, nullptr, KmfFloat, &c[3], &c[3 * nv], KmfFloat,
                     &c[4], &c[3 * nv + 1], KmfInt, &o->verRef[1], &o->verRef[nv]);
  if (!ok) return zub_ReadFailed(r, 4);
  // A 2-D file fills only x and y, but the layout stays three floats per vertex. Without this loop
  // z would keep whatever the allocation contained.
  if (r.dim == 2)
    for (int64_t i = 1; i <= nv; i++) c[3 * i + 2] = 0;
  return zubReadOk;
}

}  // namespace

int zub_OpenMeshLibKmfKavra(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!MshFile) {
    setStatusMessage(status, "NULL (MshFile)   parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  char opened[1024];
  int version = 0, dim = 0;
  KmfHandle h = zub_OpenMeshFileWithRetries(MshFile, status, opened, &version, &dim);
  if (!h) return 2;
  setStatusFileName(status, "%s", opened);
  // The object is emptied only once the file is open, so a failed open leaves the mesh it held
  // untouched.
  freeMeshObject(obj);
  zub_ZeroMeshCounts(obj);
  obj->dim = dim;
  ZubMeshReader r{obj, h, opened, status, dim, zub_FileSize(opened), nullptr};
  ZubReadOutcome out = zub_ReadOrderings(r);
  if (out == zubReadOk) out = readFloatVertices(r, version);
  // The first outcome other than zubReadOk ends the loop, and control still falls through to the
  // close below.
  for (int k = 0; k < 28 && out == zubReadOk; k++)
    out = zub_ReadElementKeyword(r, zubElementKeywords[zubElementReadOrder[k]]);
  KmfCloseMesh(h);
  // Only a data error clears the object here. Status 2 alone therefore does not tell the caller
  // that the object is empty.
  if (out == zubReadDataError) zub_ClearMeshObject(obj);
  return out == zubReadOk ? 0 : 2;
}

int zub_OpenMeshKavra(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  // The guard must be removed on every outcome, which is why the reader's result is kept and
  // returned after the removal.
  zub_InstallReadGuard(meshGuard);
  int result = zub_OpenMeshLibKmfKavra(obj, MshFile, status);
  zub_RemoveReadGuard();
  return result;
}

// Loads the given line ranges, both ends included, as a mesh of its own numbered from 1. norRange
// may be null, verRange and triRange may not. The handle stays open on success and on failure,
// since it belongs to the caller.
int zub_OpenSubMeshLibKmfV1(zub_object *obj, KmfHandle h, int *verRange, int *triRange,
                            int *norRange, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  freeMeshObject(obj);
  zub_ZeroMeshCounts(obj);
  obj->dim = 3;
  // Ranges are taken as given; an empty or reversed range reads nothing.
  auto size = [](const int *range) { return range[1] >= range[0] ? range[1] - range[0] + 1 : 0; };
  // A range of 5 to 9 gives 5 vertices, and 5 to 4 gives 0.
  int nv = size(verRange);
  obj->verCrdFlt = (float *)malloc(sizeof(float) * 3 * ((size_t)nv + 1));
  obj->verRef = obj->verCrdFlt ? (int *)malloc(sizeof(int) * ((size_t)nv + 1)) : nullptr;
  if (!obj->verCrdFlt || !obj->verRef) {
    setStatusMessage(status, "Allocation failed for vertex-arrays, size %lg Mb\n",
                     (nv + 1.0) * 12 / kMiB);
    return 2;
  }
  // From here on a failure sets result instead of returning, so that the cleanup and the guard
  // removal at the end are always reached.
  zub_InstallReadGuard(meshGuard);
  int result = 0;
  float *c = obj->verCrdFlt;
  obj->nbrVer = obj->maxVer = nv;
  if (nv > 0 && !KmfGetBlock(h, 4, verRange[0], verRange[1], 0, nullptr, nullptr, KmfFloat,
                             &c[3], &c[3 * nv], KmfFloat, &c[4], &c[3 * nv + 1], KmfFloat, &c[5],
                             &c[3 * nv + 2], KmfInt, &obj->verRef[1], &obj->verRef[nv])) {
    setStatusMessage(status, "Cannot read keyword Vertices in lines %d to %d\n", verRange[0],
                     verRange[1]);
    result = 2;
  }
  if (!result && norRange) {
    int n = size(norRange);
    obj->norCrdFlt = (float *)malloc(sizeof(float) * 3 * ((size_t)n + 1));
    if (!obj->norCrdFlt) {
      setStatusMessage(status, "Allocation failed for normal-arrays, size %lg Mb\n",
                       (n + 1.0) * 12 / kMiB);
      result = 2;
    } else {
      float *m = obj->norCrdFlt;
      obj->nbrNor = n;
      if (n > 0 && !KmfGetBlock(h, 60, norRange[0], norRange[1], 0, nullptr, nullptr, KmfFloat,
                                &m[3], &m[3 * n], KmfFloat, &m[4], &m[3 * n + 1], KmfFloat,
                                &m[5], &m[3 * n + 2])) {
        setStatusMessage(status, "Cannot read keyword Normals in lines %d to %d\n", norRange[0],
                         norRange[1]);
        result = 2;
      }
    }
  }
  if (!result) {
    int nt = size(triRange);
    obj->triIdx = (int *)malloc(sizeof(int) * 3 * ((size_t)nt + 1));
    obj->triRef = obj->triIdx ? (int *)malloc(sizeof(int) * ((size_t)nt + 1)) : nullptr;
    if (!obj->triIdx || !obj->triRef) {
      setStatusMessage(status, "Allocation failed for triangle-arrays, size %lg Mb\n",
                       (nt + 1.0) * 12 / kMiB);
      result = 2;
    } else {
      obj->nbrTri = obj->maxTri = nt;
      if (nt > 0 && !KmfGetBlock(h, 6, triRange[0], triRange[1], 0, nullptr, nullptr, KmfIntVec,
                                 3, &obj->triIdx[3], &obj->triIdx[3 * nt], KmfInt,
                                 &obj->triRef[1], &obj->triRef[nt])) {
        setStatusMessage(status, "Cannot read keyword Triangles in lines %d to %d\n",
                         triRange[0], triRange[1]);
        result = 2;
      }
      // Renumber onto the vertex range; a node outside it would index past the vertices.
      int shift = 1 - verRange[0];
      // With verRange 101 to 150, shift is -100 and nv is 50: file node 101 becomes 1, 150 becomes
      // 50, and 151 becomes 51, which is refused.
      for (int i = 1; !result && i <= nt; i++)
        for (int j = 0; j < 3; j++) {
          int v = obj->triIdx[3 * i + j] + shift;
          obj->triIdx[3 * i + j] = v;
          if (v < 1 || v > nv) {
            // Both numbers are local to the piece: the triangle's line in the file is triRange[0]
            // + i - 1 and the node's is v + verRange[0] - 1.
            setStatusMessage(status, "Keyword Triangles, element %d: vertex %d is not in [1 %d]\n",
                             i, v, nv);
            result = 2;
            // Leaves the corner loop only; the test of result in the outer loop stops the
            // remaining triangles.
            break;
          }
        }
    }
  }
  // Arrays and counts are dropped together, so a failure in a late step does not leave vertices
  // without their triangles or triangles only partly renumbered.
  if (result) {
    freeMeshObject(obj);
    zub_ZeroMeshCounts(obj);
  }
  zub_RemoveReadGuard();
  return result;
}
