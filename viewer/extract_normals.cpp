// Vertex normals of 2-D boundary edges (-normalsveredg): each vertex of the degree-1 edges of
// the listed references gets the normalised mean of the unit normals of its edges, each edge
// normal turned away from the centroid of those vertices; written as a data file and as a mesh
// of one edge from each vertex to the vertex moved by the distance along its normal.
//
// An edge of zero length has no normal and adds none; a vertex whose edge normals cancel has no
// direction and keeps the zero normal (with a warning) instead of writing NaN.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "meshlib/meshlib.h"
#include "viewer/viewer_tools.h"

int zubExtrNormalsFromEdgesAtVertices2D(zub_object* obj, int nbrRef, const int* refs,
                                        double dist, const char* outName,
                                        std::vector<ZubUnwrittenOutput>* unwritten) {
  if (!obj) {
    std::printf("ExtrNormalsFromEdgesAtVertices2D: no object found!");
    return 0;
  }
  if (outName) std::printf("  Output is not already implemented, a default name will be used \n");
  if (dist > 0) std::printf("Distance %f asked \n", dist);
  if (nbrRef < 0 || (nbrRef > 0 && !refs)) nbrRef = 0;
  std::printf("Number of references of edges to be extracted: %d \n", nbrRef);
  std::printf("List of references to extract \n");
  for (int i = 0; i < nbrRef; i++) std::printf("Refs[%d] = %d \n", i, refs[i]);

  ZubInt_Status st = {};
  int nbrVer = 0, nbrEdg = 0, npe = 0, nbrDistinct = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, &st);
  int* edg = (int*)zub_GetIndicesArray(obj, 3, &nbrEdg, &npe, &st);
  int* edgRef = zub_GetReferenceArray(obj, 3, &st);
  int* refValues = nullptr;
  zub_RefList* list = nullptr;
  if (edg && edgRef && nbrEdg > 0 && nbrVer > 0 && obj->verCrd)
    list = zub_GetListOfReferences(3, nbrVer, nbrEdg, edg + 2, edg + 2 * nbrEdg, edgRef + 1,
                                   edgRef + nbrEdg, &nbrDistinct, &refValues, &st);
  std::printf("Number of references of the mesh %d \n", list ? nbrDistinct : 0);

  // Visits: every listed entry equal to a mesh reference visits that reference's edges.
  std::vector<int> visits;
  for (int r = 0; list && r < nbrDistinct; r++)
    for (int i = 0; i < nbrRef; i++)
      if (refs[i] == list[r].ref)
        visits.insert(visits.end(), list[r].valid, list[r].valid + list[r].nbrValid);
  zub_FreeRefList(list);
  std::free(refValues);

  const double* crd = obj->verCrd;
  double gx = 0, gy = 0;
  std::unordered_map<int, int> seen;
  for (int e : visits)
    for (int k = 0; k < 2; k++) {
      const int v = edg[2 * e + k];
      if (seen.emplace(v, 0).second) gx += crd[3 * v], gy += crd[3 * v + 1];
    }
  std::printf("Number of edges found %d \n", (int)visits.size());
  std::printf("Number of vertices found %d \n", (int)seen.size());
  if (!seen.empty()) gx /= (double)seen.size(), gy /= (double)seen.size();

  struct Out {
    int v, count;
    double nx, ny;
  };
  std::vector<Out> out;
  std::unordered_map<int, int> index;
  for (int e : visits) {
    const int P = edg[2 * e], Q = edg[2 * e + 1];
    const double px = crd[3 * P], py = crd[3 * P + 1], qx = crd[3 * Q], qy = crd[3 * Q + 1];
    double nx = py - qy, ny = qx - px;
    const double len = std::sqrt(nx * nx + ny * ny);
    if (len > 0) {
      nx /= len, ny /= len;
      const double mx = 0.5 * (px + qx), my = 0.5 * (py + qy);
      if (nx * (gx - mx) + ny * (gy - my) > 0) nx = -nx, ny = -ny;
    } else {
      std::printf("  %%%% Warning: edge %d has zero length, it adds no normal\n", e);
      nx = ny = 0;
    }
    for (int v : {P, Q}) {
      auto it = index.find(v);
      if (it == index.end()) {
        index.emplace(v, (int)out.size());
        out.push_back({v, 1, nx, ny});
      } else {
        Out& o = out[it->second];
        o.count++, o.nx += nx, o.ny += ny;
      }
    }
  }
  for (Out& o : out) {
    o.nx /= o.count, o.ny /= o.count;
    const double len = std::sqrt(o.nx * o.nx + o.ny * o.ny);
    if (len > 0) {
      o.nx /= len, o.ny /= len;
    } else {
      std::printf("  %%%% Warning: the normals of the edges at vertex %d cancel, its normal is 0\n",
                  o.v);
      o.nx = o.ny = 0;
    }
  }
  const int m = (int)out.size();
  if (m == 0) {
    // The files of an earlier run under these names are no normals of this one.
    for (const char* name : {"normals_vertices_edges.dat", "normals.mesh"})
      if (unwritten) unwritten->push_back({name, "no edge has a listed reference"});
    return 0;
  }

  {
    ZubSafeOutput f("normals_vertices_edges.dat");
    if (!f.file()) {
      zubOutputFailureLines(f);
      return 1;
    }
    f.print("# X Y normal_X normal_Y X+d*normal_X Y+d*normal_Y\n");
    for (const Out& o : out) {
      const double x = crd[3 * o.v], y = crd[3 * o.v + 1];
      f.print("%.17g %.17g ", x, y);
      f.print("%.17g %.17g ", o.nx, o.ny);
      f.print("%.17g %.17g ", x + dist * o.nx, y + dist * o.ny);
      f.print("  \n");
    }
    if (!f.commit()) {
      zubOutputFailureLines(f);
      return 1;
    }
  }
  std::printf("  Writing mesh of normals from vertices of edges: normals.mesh\n");
  ZubSafeOutput f("normals.mesh", ZUB_OUTPUT_MESH);
  if (!f.file()) {
    zubOutputFailureLines(f);
    return 1;
  }
  // In the dimension of the input: a planar mesh written with Dimension 3 (as Gmsh writes one)
  // gets its normals in Dimension 3, each tip at the z of its vertex; Gmsh reads a Dimension 2
  // file with each reference as a z.
  const bool threeD = obj->dim == 3;
  f.print("MeshVersionFormatted 2\n  \nDimension\n%d\n\n", threeD ? 3 : 2);
  f.print("Vertices \n%d \n", 2 * m);
  // The digits that read back, as in the data file: a mesh in small units keeps its places.
  for (int tip = 0; tip < 2; tip++)
    for (const Out& o : out) {
      const double x = crd[3 * o.v], y = crd[3 * o.v + 1];
      f.number(tip ? x + dist * o.nx : x);
      f.number(tip ? y + dist * o.ny : y);
      if (threeD) f.number(crd[3 * o.v + 2]);
      f.print("%d \n", tip);
    }
  f.print("\nEdges \n%d \n", m);
  for (int i = 1; i <= m; i++) f.print("%d %d %d\n", i, i + m, 2);
  f.print("\nEnd \n\n");
  if (!f.commit()) {
    zubOutputFailureLines(f);
    return 1;
  }
  return 0;
}
