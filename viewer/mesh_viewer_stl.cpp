// Degree-1 triangles: the per-reference lists uploaded as flat triangles (three vertex
// records of coordinates and two barycentric weights per triangle), and the same triangles
// carrying a whole vector field at their corners.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "viewer/mesh_viewer_private.h"
#include "viewer/zubmeshviewer.h"

// Fills in a request and leaves the making of objects to buildReferenceLists; the choices made
// here are the plain triangle options and slot 0 of the kept lists. A count of zero or less
// returns before that slot is touched, so the lists of an earlier build stay in place.
int ZubMeshViewer::addSTLObjectsLst(int nbrVer, double (*crd)[3], double* box, int count,
                                    int (*links)[6], int* volCounts, int* volTypes,
                                    int* volSolTypes, bool verbose, ZubInt_Status* status) {
  if (count <= 0) return 0;
  // The old lists are released and their pointers nulled before the request takes the addresses of
  // these members: a build that fills nothing then leaves an empty slot instead of freed memory.
  zub_FreeRefList(srfRefLst[0]);
  std::free(srfRefVal[0]);
  srfRefLst[0] = nullptr;
  srfRefVal[0] = nullptr;
  nbrSrfRefLst[0] = 0;
  ZubListRequest q(nbrVer, crd, box, EntTyp::Triangle, ZubObjTyp2DrawTyp(EntTyp::Triangle), count);
  q.links = links;
  q.volCounts = volCounts;
  q.volTypes = volTypes;
  q.volSolTypes = volSolTypes;
  q.verbose = verbose;
  q.withField = true;
  q.vertexStyle = q.otherStyle = q.perRefStyle = ZubMismatchStyle::Short;
  q.flatTriangles = true;
  q.refLine = "  Number of references list created %16s %9d [%9d, %9d]\n";
  q.keepList = &srfRefLst[0];
  q.keepRefs = &srfRefVal[0];
  q.keepNbrRef = &nbrSrfRefLst[0];
  q.fileGroup = [](ZubMeshViewer* v, ZubDrawObject* group) {
    v->addDrawSurface(1, EntTyp::Triangle, -1, group);
  };
  return buildReferenceLists(q, status);
}

// Returns the number of triangles laid out, or 0 when the field is scalar or a matrix. With no
// vertex field, one whose size is not the vertex count, or a field at elements, E stays null and
// the triangles are still built, without a solution attached.
int ZubMeshViewer::addSTLVecObjectsLst(int nbrVer, double (*crd)[3], double* box, int count,
                                       ZubInt_Status* status) {
  if (count <= 0) return 0;
  // The field decides first: a field that is not a vector makes nothing at all.
  double* E = nullptr;
  int w = 0;
  if (solLocation == 1) {
    int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
    double tim = 0;
    double* F = zub_GetSolutionsArray(obj, SolTyp::Vertex, ithVerSol, &nbrEnt, &kind, &ite, &tim,
                                      &deg, &nbrNod, status);
    if (F && nbrEnt != nbrVer) {
      std::printf("error\n");
    } else if (F) {
      if (kind == 1) {
        std::printf("scalar solution, skip \n");
        return 0;
      }
      if (kind == 3 || kind == 4) {
        std::printf("matrix solution, skip \n");
        return 0;
      }
      std::printf("vector solution, use all the vector \n");
      // setVectorSolution tests this flag to avoid building the same triangles twice; the scalar
      // and matrix returns above leave it as it was.
      vectorSolution = true;
      int meshDim = 3;
      zub_GetDimension(obj, &meshDim, status);
      // One record per triangle, three corners times the mesh dimension: 9 values in 3-D, 6 in
      // 2-D.
      w = 3 * meshDim;
      int n = 0, stride = 0;
      const int* nodes = (const int*)zub_GetIndicesArray(obj, EntTyp::Triangle, &n, &stride, status);
      E = zub_GetSolAtElementsFromSolAtVertices(obj, F, nbrEnt, kind, nodes, 3, n);
    }
  } else if (solLocation == 2) {
    std::printf("Case sol at elements not implemented \n");
  }

  ZubRefGrouping g = zubGroupByReference(obj, EntTyp::Triangle, nbrVer, status);
  ZubDrawObject** perRef = ownObjectList((size_t)g.nbrRef);
  std::vector<double> flat;
  flat.reserve((size_t)15 * g.count);
  std::vector<double> values;
  // One record more than there are triangles: written is raised before each copy, so record 0
  // stays unused and the upload starts at values.data() + w. With w = 9 the first triangle fills
  // values[9] to values[17].
  if (E && g.nbrRef > 0) values.assign((size_t)w * ((size_t)g.count + 1), 0.0);
  int total = 0, nbrInvalid = 0, written = 0;
  for (int r = 0; r < g.nbrRef; r++) {
    const zub_RefList& rec = g.list[r];
    ZubDrawObject* o = makeObject(kDrawVecTriangle, g.refs[r]);
    perRef[r] = o;
    addObject(o);
    // total counts triangles, not corners, so the offset is the number of valid triangles in the
    // references before this one: references with 4 and 3 of them start at 0 and 4.
    o->setOffset(total);
    for (int i = 0; i < rec.nbrValid; i++) {
      const int e = rec.valid[i];
      static const double kWeights[3][2] = {{1, 0}, {0, 1}, {0, 0}};
      for (int c = 0; c < 3; c++) {
        const double* p = crd[g.nodes[3 * (size_t)e + c]];
        flat.insert(flat.end(), {p[0], p[1], p[2], kWeights[c][0], kWeights[c][1]});
      }
      if (!values.empty()) {
        written++;
        std::memcpy(&values[(size_t)written * w], E + (size_t)e * w, sizeof(double) * w);
      }
      total++;
    }
    o->setNbrEnt(rec.nbrValid);
    o->setVisible(true);
    nbrInvalid += rec.nbrInvalid;
  }
  ZubDrawObject* group = makeObject(kDrawVecTriangle, -1);
  addObject(group);
  addDrawObject(group);
  group->setObjectsList(g.nbrRef, perRef);
  group->setVisible(true);
  // Each triangle gave three records of five doubles to flat, in the same order as its record in
  // values, so a triangle and its field share one rank.
  attachData(group, obj, 3 * total, (double(*)[5])flat.data(), nullptr, box);
  addDrawSurface(1, EntTyp::Triangle, -1, group);
  if (g.nbrRef == 0) {
    std::printf("nbrRef = %d, nbrRefSol = %d \n", 0, 0);
    std::printf("warning missing solutions \n");
  } else if (!values.empty()) {
    if (written != g.count) std::printf("STL: iord = %d, nbrent = %d \n", written, g.count);
    attachData(solutionCarrier(group), group, getpal(), values.data() + w, total, w, true);
  }
  std::free(E);
  zub_FreeRefList(g.list);
  std::free(g.refs);
  zubReportInvalid(kDrawTriangle, {}, nbrInvalid, g.nodes, 3, false, false);
  return total;
}

void ZubMeshViewer::setVectorSolution() {
  if (!obj) return;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0, nbrTri = 0;
  double(*crd)[3] =
      (double(*)[3])zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  zub_GetNumberOfEntities(obj, EntTyp::Triangle, &nbrTri, &status);
  if (vectorSolution) return;
  addSTLVecObjectsLst(nbrVer, crd, bbox, nbrTri, &status);
}
