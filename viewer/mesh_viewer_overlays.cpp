// The overlay hooks of the viewer, called by the scene window's render loop with the context
// current: vertex numbers, the picked-vertex marker, metric glyphs, matrix crosses, the axis
// triad, normal arrows and vector arrows; the records they draw from (made when their program
// is compiled, released with the viewer); and the visible-surface vertex list they are drawn
// at, with the per-vertex size of the element-size modes.
//
// A draw never reads more vertices than its record was built with: the record keeps the count
// of its last build, whatever the vertex list has become since.
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kmf/kmf.h"
#include "support/support.h"
#include "viewer/overlays.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Row d-1 holds the triangle type, then the quadrilateral type, of degree d. The loops below index
// it as kSurfaceTypes[d - 1], and updateAllNormals compares against column 0 to tell triangles
// from quadrilaterals, so the order of both rows and columns matters.
const int kSurfaceTypes[4][2] = {{EntTyp::Triangle, EntTyp::Quadrilateral},
                                 {EntTyp::P2Triangle, EntTyp::Q2Quadrilateral},
                                 {EntTyp::P3Triangle, EntTyp::Q3Quadrilateral},
                                 {EntTyp::P4Triangle, EntTyp::Q4Quadrilateral}};

// Moves a mesh point into the drawn frame: scaling[0..2] is subtracted, then scaling[3]
// multiplies. With scaling (1, 1, 1, 0.5) the point (3, 2, 1) becomes (1, 0.5, 0). Directions such
// as normals must take only the factor scaling[3], never the shift.
void sceneCoords(const double* p, const double* scaling, double* out) {
  for (int c = 0; c < 3; c++) out[c] = (p[c] - scaling[c]) * scaling[3];
}

}  // namespace

// --- visible surface vertices -------------------------------------------------------------------

void ZubMeshViewer::resetVerticesOnSurf() {
  // The flags are cleared before the mesh is tested, so they drop even when no mesh is loaded.
  metrixReady = false;
  vecArrowsReady = false;
  normalsArrowsReady = false;
  verNormalsArrowsReady = false;
  if (!obj) return;
  // A zero count is what makes cachedSurfaceVertices walk the surface again. The pointer is nulled
  // after the free because zub_GetListOfVerticesSurf frees it once more before it stores a new
  // list.
  obj->nbrSrfVer = 0;
  std::free(obj->srfVer);
  obj->srfVer = nullptr;
}

// Builds the list twice: one malloc'd copy goes to the caller, who must free it, and one stays in
// obj->srfVer for the draws. Vertices appear in the order they are first met. The return value is
// 0 on every path, so callers have to look at the count to learn whether there is a list.
int ZubMeshViewer::zub_GetListOfVerticesSurf(int* count, int** list) {
  *count = 0;
  *list = nullptr;
  if (!obj) return 0;
  ZubInt_Status status = {};
  int nbrVer = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  // Vertex numbers run from 1 to nbrVer, hence the extra entry. The marks keep a vertex shared by
  // several elements from being listed more than once.
  std::vector<char> met((size_t)nbrVer + 1, 0);
  std::vector<int> seen;
  // Every node of every entity of the visible sub-objects of `group`, s nodes an entity.
  auto walk = [&](ZubDrawObject* group, int s) {
    if (!group || s <= 0) return;
    ZubDrawObject** subs = group->getObjectsList();
    for (int r = 0; subs && r < group->getNbrObjects(); r++) {
      ZubDrawObject* o = subs[r];
      if (!o || !o->getVisibility() || !o->getIdxEnt()) continue;
      // The offset counts entities, not integers: with 3 nodes an entity and an offset of 10, the
      // reading starts at integer 30.
      const int* idx = o->getIdxEnt() + (size_t)s * o->getOffset();
      for (size_t i = 0; i < (size_t)s * o->getNbrEnt(); i++) {
        const int v = idx[i];
        // The range test has to come before met[v] is read, since a node number outside 1..nbrVer
        // would index past the marks.
        if (v >= 1 && v <= nbrVer && !met[v]) {
          met[v] = 1;
          seen.push_back(v);
        }
      }
    }
  };
  // The key in surfaceObjects depends on degree and type: t - 255 for degree 1, t - 170 for degree
  // 2, t - 85 for degree 3 and t itself for degree 4. A missing key yields null, which the walk
  // ignores. updateAllNormals uses the same formula, so the two must change together.
  for (int d = 1; d <= 4; d++)
    for (int t : kSurfaceTypes[d - 1])
      walk(surfaceObjects.value(-340 + 85 * d + t, nullptr), zub_MshTyp2Siz(t, &status));
  // The index list of the polygon group is read three nodes at a time, whatever the number of
  // sides of the polygons themselves.
  if (obj->polStr && obj->polStr->NmbBndHdr > 0) walk(polygonObjects.value(-11, nullptr), 3);
  for (int t : {EntTyp::Edge, EntTyp::P2Edge, EntTyp::P3Edge, EntTyp::P4Edge}) {
    int n = 0;
    zub_GetNumberOfEntities(obj, t, &n, &status);
    if (n > 0) walk(edgeObjects.value(4 * zub_MshTyp2Deg(t) + t, nullptr), zub_MshTyp2Siz(t, &status));
  }
  // The old cache is dropped before the empty test, so a surface with nothing visible leaves an
  // empty cache and not the vertices of an earlier state.
  obj->nbrSrfVer = 0;
  std::free(obj->srfVer);
  obj->srfVer = nullptr;
  if (seen.empty()) return 0;
  // One integer more than the vertices, for the closing 0 written to both copies; 0 can't be
  // mistaken for a vertex because numbering starts at 1.
  const size_t bytes = (seen.size() + 1) * sizeof(int);
  *list = (int*)std::malloc(bytes);
  obj->srfVer = (int*)std::malloc(bytes);
  // Either allocation may have failed, so both are freed (free accepts null) and the cache pointer
  // is nulled. The count is still 0 here, which leaves list and count in agreement.
  if (!*list || !obj->srfVer) {
    std::free(*list);
    std::free(obj->srfVer);
    *list = nullptr;
    obj->srfVer = nullptr;
    return 0;
  }
  for (size_t i = 0; i < seen.size(); i++) (*list)[i] = obj->srfVer[i] = seen[i];
  (*list)[seen.size()] = obj->srfVer[seen.size()] = 0;
  *count = obj->nbrSrfVer = (int)seen.size();
  return 0;
}

namespace {

// The cached list, computed when empty; `line` printed with the count when it is computed
// and not empty.
int cachedSurfaceVertices(ZubMeshViewer* v, zub_object* obj, const char* line) {
  // An empty result isn't remembered: when no vertex is visible the count stays 0 and the walk
  // runs again at the next call. The walk fills the cache of the viewer's own mesh, so obj must be
  // the mesh that v holds.
  if (obj->nbrSrfVer <= 0) {
    int n = 0;
    int* list = nullptr;
    v->zub_GetListOfVerticesSurf(&n, &list);
    // Only the copy meant for the caller is freed here; the values used from now on are those the
    // walk left in obj->srfVer.
    std::free(list);
    if (n > 0 && line) std::printf(line, n);
  }
  return obj->nbrSrfVer > 0 && obj->srfVer ? obj->nbrSrfVer : 0;
}

}  // namespace

// Fills a caller-owned array that must hold nbrVer + 1 doubles, as entries 0 to nbrVer are
// written. The pointer itself is not replaced. It covers the surface elements of the whole mesh,
// visible or not, so a vertex that ends no surface edge keeps size 0.
int ZubMeshViewer::zub_GetSizeEltVerticesSurf(double** size) {
  if (!obj || !size || !*size) return 0;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0;
  const double* crd = (const double*)zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  double* s = *size;
  for (int v = 0; v <= nbrVer; v++) s[v] = 0;
  for (int d = 1; d <= 4; d++)
    for (int t : kSurfaceTypes[d - 1]) {
      int n = 0;
      zub_GetNumberOfEntities(obj, t, &n, &status);
      for (int e = 1; e <= n; e++) {
        int nbrEdg = 0, edges[12][5];
        if (zub_GetEntityEdges(obj, e, t, &nbrEdg, edges, &status) != 0) continue;
        for (int k = 0; k < nbrEdg; k++) {
          // Only the first two nodes of an edge are measured and given a size; further nodes of a
          // higher-degree edge get nothing from it.
          const int a = edges[k][0], b = edges[k][1];
          if (a < 1 || a > nbrVer || b < 1 || b > nbrVer) continue;
          const double* pa = crd + 3 * (size_t)a;
          const double* pb = crd + 3 * (size_t)b;
          const double L = std::sqrt((pb[0] - pa[0]) * (pb[0] - pa[0]) +
                                     (pb[1] - pa[1]) * (pb[1] - pa[1]) +
                                     (pb[2] - pa[2]) * (pb[2] - pa[2]));
          // Each edge overwrites what an earlier one stored, so the size is the length of the last
          // edge visited, not a mean or a minimum: a vertex on edges of length 1 and then 3 ends
          // with 3.
          s[a] = s[b] = L;
        }
      }
    }
  return 0;
}

// --- records -----------------------------------------------------------------------------------

void ZubMeshViewer::createVecArrowsRecord() {
  if (!glFunc) return;
  // The GL objects have to be released while the record still exists, because it holds their
  // names; deleting it first would lose them.
  if (vecArrowsH) releaseVecArrows(glFunc, vecArrowsH);
  delete vecArrowsH;
  vecArrowsH = new vecArrowsHandler;
}

void ZubMeshViewer::createMetrixRecords() {
  if (!glFunc) return;
  // Looping over the addresses of the members lets the new record be stored back in the viewer; a
  // loop over the pointers themselves would change only copies. Any earlier record is released
  // first, so this can be called again when a program is recompiled.
  for (mtxHandler** h : {&mtxH, &mtxH3d}) {
    if (*h) releaseMetrix(glFunc, *h);
    delete *h;
    *h = new mtxHandler;
    initMetrix(glFunc, *h);
  }
  if (matrixH) releaseMatrix(glFunc, matrixH);
  delete matrixH;
  matrixH = new matrixHandler;
  initMatrix(glFunc, matrixH);
}

void ZubMeshViewer::createNormalRecords() {
  if (!glFunc) return;
  // The records for all elements, for the picked element and for the normals given at vertices are
  // rebuilt alike, through their addresses so that the members take the new pointers.
  for (normalHandler** h : {&allNormalsH, &pickedNormalsH, &verNormalsH}) {
    if (*h) releaseNormal(glFunc, *h);
    delete *h;
    *h = new normalHandler;
    initNormal(glFunc, *h);
  }
}

void ZubMeshViewer::releaseOverlayRecords() {
  QOpenGLContext* ctx = getOpenGLContext();
  QOpenGLFunctions_4_0_Core* core = nullptr;
  // GL names can only be deleted with the context current. If it can't be made current, core stays
  // null: the GL releases are skipped and the records themselves are still deleted below.
  if (ctx && glFunc && ctx->makeCurrent(this)) core = glFunc;
  if (core) {
    if (vecArrowsH) releaseVecArrows(core, vecArrowsH);
    if (mtxH) releaseMetrix(core, mtxH);
    if (mtxH3d) releaseMetrix(core, mtxH3d);
    if (matrixH) releaseMatrix(core, matrixH);
    for (normalHandler* h : {allNormalsH, pickedNormalsH, verNormalsH})
      if (h) releaseNormal(core, h);
  }
  delete vecArrowsH;
  delete mtxH;
  delete mtxH3d;
  delete matrixH;
  delete allNormalsH;
  delete pickedNormalsH;
  delete verNormalsH;
  // Nulling the pointers makes a second call harmless, and the draws and updates that test their
  // record for null then return without touching it.
  vecArrowsH = nullptr;
  mtxH = mtxH3d = nullptr;
  matrixH = nullptr;
  allNormalsH = pickedNormalsH = verNormalsH = nullptr;
}

// --- vertex numbers and the picked vertex ---------------------------------------------------------

namespace {

// The vertices of the picked entity, in the order their numbers are drawn (each once).
std::vector<int> pickedVertices(zub_object* obj, int kind, int id) {
  std::vector<int> out;
  ZubInt_Status status = {};
  KmfPolyhedralStructure* pol = obj->polStr;
  int L[KmfMaxPolygonSize], F[KmfMaxPolygonSize];
  if (kind == kDrawVertex) {
    out.push_back(id);
  } else if (kind == kDrawPolygon) {
    // A polygon has no fixed node count, so it is read through the polyhedral structure, which
    // writes the nodes into L and returns how many there are.
    if (pol && pol->NmbBndHdr > 0) {
      const int n = KmfGetBoundaryPolygon(pol, id, L);
      out.assign(L, L + n);
    }
  } else if (kind == kDrawPolyhedron || kind == kDrawCustomPolygon) {
    if (pol) {
      const int m = KmfGetPolyhedron(pol, id, F);
      std::vector<int> seen;
      for (int f = 0; f < m; f++) {
        const int nv = KmfGetInnerPolygon(pol, F[f], L);
        for (int k = 0; k < nv; k++) {
          bool met = false;
          // Neighbouring faces of a polyhedron share vertices. The search through the vertices
          // already taken keeps the first occurrence: faces 1 2 3 and 3 2 4 give 1 2 3 4.
          for (int v : out) met = met || v == L[k];
          if (!met) out.push_back(L[k]);
        }
      }
    }
  } else if (kind >= kDrawCustomEdge && kind <= kDrawCustomEdge + 3) {
  } else {
    // Custom edges fell into the empty branch above and get no numbers. Other kinds read their
    // nodes straight from the index array, where element id starts at s * id: with 4 nodes,
    // element 2 occupies entries 8 to 11.
    const int t = ZubDraw2MshType(kind);
    int n = 0, s = 0;
    const int* idx = t > 0 ? (const int*)zub_GetIndicesArray(obj, t, &n, &s, &status) : nullptr;
    if (idx && id >= 1 && id <= n) out.assign(idx + (size_t)s * id, idx + (size_t)s * id + s);
  }
  return out;
}

}  // namespace

void ZubMeshViewer::displayVerticesNumber(GLSLProgram program) {
  if (!obj || !ren.ShowNumberOn || cadMode == 1 || !glFunc || !fontH) return;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0;
  const double* C = (const double*)zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  if (!C) return;
  program.use();
  program.setUniform("writecolor", QVector3D(1, 0, 0));
  program.setUniform("text", 2);
  QMatrix4x4 ortho;
  // Top is 0 and bottom is the window height, so one unit is one pixel of the widget's size and y
  // grows downwards, as window coordinates do.
  ortho.ortho(0.f, (float)width(), (float)height(), 0.f, -1.f, 1.f);
  program.setUniform("ortho", ortho);
  const QMatrix4x4 pmv = ren.ProjectionMatrix * ren.ModelViewMatrix;
  const float W = (float)width(), H = (float)height();
  if (numPnt) {
    program.setUniform("fronttext", false);
    program.setUniform("sampletext", true);
    if (useCutPlane) glFunc->glEnable(GL_CLIP_DISTANCE0);
    const int n = cachedSurfaceVertices(this, obj, "  %d number vertices to display \n");
    if (n > 0) {
      std::vector<float> x(n + 1), y(n + 1), z(n + 1);
      // Labels are fixed blocks of 512 characters lying one after the other, matching the
      // character arrays handed to the text renderer along with the x, y and z arrays of the same
      // order.
      std::vector<char[512]> labels((size_t)n + 1);
      for (int i = 0; i < n; i++) {
        const int v = obj->srfVer[i];
        double p[3];
        sceneCoords(C + 3 * (size_t)v, scaling, p);
        x[i] = (float)p[0];
        y[i] = (float)p[1];
        z[i] = (float)p[2];
        std::snprintf(labels[i], 512, "%d", v);
      }
      render3DSpaceSeveralText(pmv, W, H, glFunc, fontH, Regular, n, labels.data(), x.data(),
                               y.data(), z.data());
    }
    // The clip distance is switched off again only if clipping wasn't already active for the
    // scene; otherwise what is drawn afterwards would lose its cut.
    if (useCutPlane && !clipActive) glFunc->glDisable(GL_CLIP_DISTANCE0);
  }
  if (pickKind != -1) {
    // The picked numbers are drawn as front text, unlike the surface numbers above, and in a
    // separate pass, so they appear even when numPnt is off.
    program.setUniform("fronttext", true);
    program.setUniform("sampletext", true);
    if (pickedStack.isEmpty() || pickedStack.top()->getPickedIds().empty()) return;
    for (int v : pickedVertices(obj, pickKind, pickId)) {
      // The numbers come from the pick and the mesh connectivity, so each is checked before it
      // indexes the coordinates.
      if (v < 1 || v > nbrVer) continue;
      double p[3];
      sceneCoords(C + 3 * (size_t)v, scaling, p);
      char text[32];
      std::snprintf(text, sizeof text, "%d", v);
      render3DSpaceText(pmv, W, H, glFunc, fontH, text, Regular, (float)p[0], (float)p[1],
                        (float)p[2], 1, 1, 1);
    }
  }
}

// Draws one point through a vertex array and buffer that live only for this call. Nothing is
// cached, so the marker follows pickId and the scaling without any update step.
void ZubMeshViewer::displayVertexPicked(GLSLProgram program) {
  const double r = devicePixelRatio();
  if (!obj || !glFunc || pickKind != kDrawVertex || pickedStack.isEmpty() ||
      pickedStack.top()->getPickedIds().empty())
    return;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0;
  const double* C = (const double*)zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  if (!C || pickId < 1 || pickId > nbrVer) return;
  double p[3];
  sceneCoords(C + 3 * (size_t)pickId, scaling, p);
  const float point[3] = {(float)p[0], (float)p[1], (float)p[2]};
  program.use();
  float rgb[3];
  zubcolor_diffuseMaterial(1, rgb, 1.f, ZubRefColorOptions{0, nullptr});
  program.setUniform("Material.Kd", rgb[0], rgb[1], rgb[2]);
  // Point size is in framebuffer pixels, so it is multiplied by the device pixel ratio: a size of
  // 5 becomes 10 on a display with ratio 2.
  program.setUniform("PointSize", (float)(ren.PointSize * r));
  setUniformScaling(program, bbox);
  program.setUniform("CutPlane", cutPlaneUniform());
  program.setUniform("MVP", ren.ProjectionMatrix * ren.ModelViewMatrix);
  GLuint vao = 0, vbo = 0;
  glFunc->glGenVertexArrays(1, &vao);
  glFunc->glGenBuffers(1, &vbo);
  glFunc->glBindVertexArray(vao);
  glFunc->glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glFunc->glBufferData(GL_ARRAY_BUFFER, sizeof point, point, GL_STATIC_DRAW);
  glFunc->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glFunc->glEnableVertexAttribArray(0);
  glFunc->glBindVertexArray(0);
  glFunc->glBindVertexArray(vao);
  glFunc->glDrawArrays(GL_POINTS, 0, 1);
  glFunc->glBindVertexArray(0);
  glFunc->glBindBuffer(GL_ARRAY_BUFFER, 0);
  glFunc->glDeleteVertexArrays(1, &vao);
  glFunc->glDeleteBuffers(1, &vbo);
}

// --- metric glyphs and matrix crosses ----------------------------------------------------------

namespace {

// The vertex field shown when it is of `kind` on every vertex; null otherwise (an element
// field shown names no vertex field).
const double* vertexFieldOfKind(zub_object* obj, int location, int field, int kind) {
  // Location 1 is the only one accepted as a field at vertices. The callers ask for kind 2 for
  // arrows, 3 for metrics and 4 for full matrices.
  if (location != 1) return nullptr;
  ZubInt_Status status = {};
  int nbrVer = 0, n = 0, k = 0, ite = 0, deg = 0, nn = 0;
  double tim = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  const double* v =
      zub_GetSolutionsArray(obj, SolTyp::Vertex, field, &n, &k, &ite, &tim, &deg, &nn, &status);
  // Requiring one entry per vertex lets callers index the field by any valid vertex number without
  // a further check on its length.
  return v && n == nbrVer && k == kind ? v : nullptr;
}

// Eigen-decomposition of the metric at vertex v divided by len; false when it has no glyph
// (an eigenvalue zero, negative or not finite).
bool metricAt(int dim, const double* field, int v, float len, double* lambda, double* V) {
  // A symmetric matrix is stored by its distinct terms, 3 in 2D and 6 in 3D. Record 0 is not used,
  // so in 3D the metric of vertex 2 fills entries 12 to 17.
  const int w = dim == 2 ? 3 : 6;
  double m[6];
  // Dividing the whole matrix divides its eigenvalues and leaves the eigenvectors as they were:
  // with len 4 an eigenvalue 8 becomes 2.
  for (int c = 0; c < w; c++) m[c] = field[(size_t)w * v + c] / len;
  lambda[0] = lambda[1] = lambda[2] = 0;
  if (dim == 2)
    mtxEigen2(m, lambda, V);
  else
    mtxEigen3(m, lambda, V);
  return zubMetricDrawable(dim, lambda);
}

}  // namespace

void ZubMeshViewer::updateMetrix() {
  if (!obj || cadMode != 0 || cadSceneOn || !ren.MetOn || !glFunc || !mtxH) return;
  const double* field = vertexFieldOfKind(obj, solLocation, ithVerSol, 3);
  if (!field) return;
  sol = true;
  // The clip state is saved here and put back at the end. No return stands between the two, and
  // one added in between would leave the clip switched on.
  const bool clip = clipActive;
  if (useCutPlane) setClip(true);
  int dim = 3;
  ZubInt_Status status = {};
  zub_GetDimension(obj, &dim, &status);
  const int n = cachedSurfaceVertices(this, obj, "  %d metrix vertices to display \n");
  std::vector<double> P, lambda, V;
  int skipped = 0;
  for (int i = 0; i < n; i++) {
    const int v = obj->srfVer[i];
    double l[3], e[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A vertex without a glyph is added to none of the three arrays, so that entry i of the
    // positions, eigenvalues and eigenvectors always belongs to the same vertex.
    if (!metricAt(dim, field, v, metScale, l, e)) {
      skipped++;
      continue;
    }
    // Positions go in as raw mesh coordinates, since the scaling is passed beside them to the
    // build. The normal and vector arrows do the opposite and store scaled points.
    P.insert(P.end(), obj->verCrd + 3 * (size_t)v, obj->verCrd + 3 * (size_t)v + 3);
    lambda.insert(lambda.end(), l, l + 3);
    V.insert(V.end(), e, e + 9);
  }
  if (skipped > 0)
    std::printf("  %%%% Warning: %d metrics with a zero or negative eigenvalue are not drawn\n",
                skipped);
  // The number of glyphs kept, which falls below n when metrics were skipped; the build must be
  // given this one.
  const int m = (int)(P.size() / 3);
  double* s = scaling;
  if (ren.EllipsoidsMetrixOn)
    updateVaoMetrix(glFunc, mtxH, dim, m, (double(*)[3])P.data(), s, (double(*)[3])lambda.data(),
                    (double(*)[9])V.data());
  else
    updateVaoMetrixLines(glFunc, mtxH, dim, m, (double(*)[3])P.data(), s,
                         (double(*)[3])lambda.data(), (double(*)[9])V.data());
  setClip(clip);
}

void ZubMeshViewer::displayVerticesMetrix(GLSLProgram program) {
  if (!obj || cadMode != 0 || cadSceneOn || !glFunc || !mtxH || !mtxH3d) return;
  const double* field = vertexFieldOfKind(obj, solLocation, ithVerSol, 3);
  if (!field) return;
  sol = true;
  int dim = 3;
  ZubInt_Status status = {};
  zub_GetDimension(obj, &dim, &status);
  if (ren.MetOn) {
    program.use();
    setUniformVariables(program);
    setUniformScaling(program, bbox);
    glFunc->glBindVertexArray(mtxH->vao);
    // The record as last built: rings when it holds them, else crosses.
    if (!mtxH->first.empty())
      glFunc->glMultiDrawArrays(GL_LINE_LOOP, mtxH->first.data(), mtxH->count.data(),
                                (GLsizei)mtxH->first.size());
    else if (mtxH->nbrVertices > 0)
      glFunc->glDrawArrays(GL_LINES, 0, mtxH->nbrVertices);
    glFunc->glBindVertexArray(0);
  }
  // From here on only the metrics of the pick are drawn. They go to their own record, mtxH3d, so
  // the surface glyphs in mtxH stay as last built.
  if (pickKind == -1 || (!metPref && ren.SolOn == 0)) return;
  initMetrix(glFunc, mtxH3d);
  program.use();
  setUniformVariables(program);
  setUniformScaling(program, bbox);
  if (pickedStack.isEmpty() || pickedStack.top()->getPickedIds().empty()) return;
  int nbrVer = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  std::vector<int> points;
  if (pickKind == kDrawVertex) {
    points.push_back(pickId);
  } else {
    const int t = ZubDraw2MshType(pickKind);
    int ne = 0, s = 0;
    // A kind without a mesh type gives no index array here, so such a pick leaves the list empty
    // and draws nothing.
    const int* idx = t > 0 ? (const int*)zub_GetIndicesArray(obj, t, &ne, &s, &status) : nullptr;
    if (idx && pickId >= 1 && pickId <= ne)
      points.assign(idx + (size_t)s * pickId, idx + (size_t)s * pickId + s);
  }
  for (int v : points) {
    if (v < 1 || v > nbrVer) continue;
    double l[3], e[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A picked metric without a glyph is passed over silently; only updateMetrix counts and
    // reports them.
    if (!metricAt(dim, field, v, metScale, l, e)) continue;
    double P[3] = {obj->verCrd[3 * (size_t)v], obj->verCrd[3 * (size_t)v + 1],
                   obj->verCrd[3 * (size_t)v + 2]};
    renderMetrix(glFunc, mtxH3d, dim, P, scaling, l, e);
  }
}

// Unlike the metrics, these crosses have no separate update step: each one is computed and
// rendered during the draw, so a change of field or of metScale shows at once.
void ZubMeshViewer::displayVerticesMatrices(GLSLProgram program) {
  if (!obj || cadMode != 0 || cadSceneOn || !glFunc || !matrixH) return;
  program.use();
  setUniformVariables(program);
  setUniformScaling(program, bbox);
  const double* field = vertexFieldOfKind(obj, solLocation, ithVerSol, 4);
  if (!field) return;
  int dim = 3, nbrVer = 0;
  ZubInt_Status status = {};
  zub_GetDimension(obj, &dim, &status);
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  // These matrices need not be symmetric, so all terms are stored: 4 in 2D and 9 in 3D, against 3
  // and 6 for a metric.
  const int w = dim == 2 ? 4 : 9;
  auto cross = [&](int v) {
    if (v < 1 || v > nbrVer) return;
    double m[9];
    for (int c = 0; c < w; c++) m[c] = field[(size_t)w * v + c] / metScale;
    double P[3] = {obj->verCrd[3 * (size_t)v], obj->verCrd[3 * (size_t)v + 1],
                   obj->verCrd[3 * (size_t)v + 2]};
    renderMatrix(glFunc, matrixH, dim, P, scaling, m);
  };
  if (ren.MetOn) {
    const bool clip = clipActive;
    if (useCutPlane) setClip(true);
    const int n = cachedSurfaceVertices(this, obj, "  %d matrices vertices to display \n");
    for (int i = 0; i < n; i++) cross(obj->srfVer[i]);
    // The clip is restored before returning. The return also means that the crosses of the pick
    // are drawn only when the whole surface isn't shown.
    setClip(clip);
    return;
  }
  if (pickKind == -1 || pickedStack.isEmpty() || pickedStack.top()->getPickedIds().empty()) return;
  if (pickKind == kDrawVertex) {
    cross(pickId);
    return;
  }
  const int t = ZubDraw2MshType(pickKind);
  int ne = 0, s = 0;
  const int* idx = t > 0 ? (const int*)zub_GetIndicesArray(obj, t, &ne, &s, &status) : nullptr;
  if (!idx || pickId < 1 || pickId > ne) return;
  for (int c = 0; c < s; c++) cross(idx[(size_t)s * pickId + c]);
}

void ZubMeshViewer::displayAxis(GLSLProgram program) {
  if (!glFunc) return;
  GLuint vao = 0, vbo = 0;
  glFunc->glGenVertexArrays(1, &vao);
  glFunc->glGenBuffers(1, &vbo);
  program.use();
  QMatrix4x4 rotation = ren.ModelViewMatrix;
  // Clearing the last column and the last row leaves the turning part of the model view, so the
  // triad rotates with the scene but doesn't move when the scene is shifted.
  rotation(0, 3) = rotation(1, 3) = rotation(2, 3) = 0;
  rotation(3, 0) = rotation(3, 1) = rotation(3, 2) = 0;
  program.setUniform("Rotation", rotation);
  program.setUniform("length", axisLength);
  program.setUniform("u", 2 * axisU);
  program.setUniform("v", 2 * axisV);
  program.setUniform("toBlack", (bool)ren.BlackBackgroundOn);
  glFunc->glBindVertexArray(vao);
  glFunc->glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glFunc->glBufferData(GL_ARRAY_BUFFER, sizeof kZubAxisVertices, kZubAxisVertices, GL_STATIC_DRAW);
  glFunc->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glFunc->glEnableVertexAttribArray(0);
  // The count is fixed: 18 points of 3 floats are read, so kZubAxisVertices must hold at least 54
  // floats.
  glFunc->glDrawArrays(GL_LINE_LOOP, 0, 18);
  glFunc->glBindVertexArray(0);
  glFunc->glBindBuffer(GL_ARRAY_BUFFER, 0);
  glFunc->glDeleteVertexArrays(1, &vao);
  glFunc->glDeleteBuffers(1, &vbo);
}

// --- normal arrows -----------------------------------------------------------------------------

namespace {

// Fan sum of the cross products over the nodes of a face, from its first node.
void fanNormal(const double* crd, const int* nodes, int k, double* N) {
  // The sum isn't normalised: for a flat convex face its length is twice the area, and its
  // direction follows the node order. The unit square taken counterclockwise gives (0, 0, 1) from
  // each of its two triangles, so (0, 0, 2). Fewer than three nodes give zero.
  N[0] = N[1] = N[2] = 0;
  const double* x0 = crd + 3 * (size_t)nodes[0];
  for (int i = 0; i + 2 < k; i++) {
    const double* x1 = crd + 3 * (size_t)nodes[i + 1];
    const double* x2 = crd + 3 * (size_t)nodes[i + 2];
    const double a[3] = {x1[0] - x0[0], x1[1] - x0[1], x1[2] - x0[2]};
    const double b[3] = {x2[0] - x0[0], x2[1] - x0[1], x2[2] - x0[2]};
    N[0] += a[1] * b[2] - a[2] * b[1];
    N[1] += a[2] * b[0] - a[0] * b[2];
    N[2] += a[0] * b[1] - a[1] * b[0];
  }
}

double norm3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

void ZubMeshViewer::updateAllNormals() {
  if (!obj || !glFunc || !allNormalsH) return;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0;
  const double* crd = (const double*)zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  if (!crd) return;
  std::vector<double> P, N;
  const double s = scaling[3];
  const int mode = modeAllNormals;
  const double x = mode == 1 ? 0.5 : 0.25;
  for (int d = 1; d <= 4; d++)
    for (int t : kSurfaceTypes[d - 1]) {
      ZubDrawObject* group = surfaceObjects.value(-340 + 85 * d + t, nullptr);
      if (!group) continue;
      const int k = zub_MshTyp2Siz(t, &status);
      ZubDrawObject** subs = group->getObjectsList();
      for (int r = 0; subs && r < group->getNbrObjects(); r++) {
        ZubDrawObject* o = subs[r];
        if (!o || !o->getVisibility() || !o->getIdxEnt()) continue;
        for (int m = 0; m < o->getNbrEnt(); m++) {
          const int* nodes = o->getIdxEnt() + (size_t)k * (o->getOffset() + m);
          // This check must stay ahead of the centroid and normal, which read coordinates by these
          // node numbers.
          if (checkValidity(k, nbrVer, nodes) != 1) continue;
          double base[3] = {0, 0, 0}, n[3];
          // The arrow starts at the mean of all k nodes, including those that higher-degree
          // elements add to the corners.
          for (int i = 0; i < k; i++)
            for (int c = 0; c < 3; c++) base[c] += crd[3 * (size_t)nodes[i] + c] / k;
          double p[3];
          sceneCoords(base, scaling, p);
          fanNormal(crd, nodes, k, n);
          for (double& c : n) c *= s;
          // Mode 0 gives every arrow the length sizeAllNormals / 100, since the vector's own norm
          // cancels: a size of 5 gives 0.05. Mode 1 first makes a unit vector. An unknown mode
          // keeps the divisor 1, so the raw scaled normal is drawn.
          double div = 1;
          if (mode == 0)
            div = 100.0 / sizeAllNormals * norm3(n);
          else if (mode == 1)
            div = norm3(n);
          else
            std::printf("ModeAllNorArrow %d not known \n", mode);
          // A degenerate face has a normal close to zero; the threshold avoids dividing by it and
          // leaves the tiny vector as it is.
          if (div > 1e-8)
            for (double& c : n) c /= div;
          if (mode == 1) {
            // Mean length of the element's edges (its corner cycle), end vertices only.
            const int corners = zub_MshTyp2Siz(d == 1 ? t : (t == kSurfaceTypes[d - 1][0]
                                                                 ? EntTyp::Triangle
                                                                 : EntTyp::Quadrilateral),
                                               &status);
            double h = 0;
            for (int q = 0; q < corners; q++) {
              const double* a = crd + 3 * (size_t)nodes[q];
              const double* b = crd + 3 * (size_t)nodes[(q + 1) % corners];
              const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
              h += norm3(e);
            }
            h /= corners;
            // The unit vector takes the mean edge length in scene units: edges 3, 4 and 5 with a
            // scale of 0.1 give an arrow vector of length 0.4.
            for (double& c : n) c *= h * s;
          }
          P.insert(P.end(), p, p + 3);
          N.insert(N.end(), n, n + 3);
        }
      }
    }
  updateVaoNormals(glFunc, allNormalsH, (int)(P.size() / 3), (double(*)[3])P.data(),
                   (double(*)[3])N.data(), x);
}

void ZubMeshViewer::updateVerNormals() {
  if (!obj || !glFunc || !verNormalsH) return;
  ZubInt_Status status = {};
  int nbrNor = 0, one = 0, nbrVer = 0, nbrNod = 0;
  const double* normals = (const double*)zub_GetIndicesArray(obj, EntTyp::Normal, &nbrNor, &one, &status);
  // Returning here leaves the record as it was last built.
  if (!normals || nbrNor <= 0) return;
  const double* crd = (const double*)zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  int dim = 3;
  zub_GetDimension(obj, &dim, &status);
  // Vertex-normal pairs: as many as the file gave, each checked against both arrays.
  const int nbrPairs = obj->nbrNorAtVer;
  const int* pairs = obj->norAtVer;
  std::vector<double> size((size_t)nbrVer + 1, 0.0);
  const int mode = modeVerNormals;
  const double x = mode == 1 ? 0.5 : 0.25;
  if (mode == 1) {
    double* sp = size.data();
    // The array has the nbrVer + 1 entries this call writes. It fills them through the pointer and
    // doesn't replace it, so the vector keeps its ownership.
    zub_GetSizeEltVerticesSurf(&sp);
  }
  std::vector<double> P, N;
  int dropped = 0;
  for (int k = 1; k <= nbrNor; k++) {
    // Pair k goes with normal k, and its first number, at entry 2k, is the vertex: entry 6 for k =
    // 3. Normals beyond the last pair, or without any pairs, take vertex 0 and are counted as
    // dropped just below.
    const int v = k <= nbrPairs && pairs ? pairs[2 * (size_t)k] : 0;
    if (v < 1 || v > nbrVer) {
      dropped++;
      continue;
    }
    double p[3], n[3];
    sceneCoords(crd + 3 * (size_t)v, scaling, p);
    for (int c = 0; c < 3; c++) n[c] = normals[3 * (size_t)k + c];
    if (dim == 2) n[2] = 0;
    // Mode 0 only multiplies by sizeVerNormals / 1000, so normals of unequal length stay unequal:
    // a size of 50 gives a factor 0.05. Mode 1 makes them unit length, then applies the vertex's
    // element size, so a vertex on no surface edge gets an arrow of length zero.
    double div = 1;
    if (mode == 0)
      div = 1000.0 / sizeVerNormals;
    else if (mode == 1)
      div = norm3(n);
    else
      std::printf("ModeVerNorArrow %d not known \n", mode);
    if (div > 1e-8)
      for (double& c : n) c /= div;
    if (mode == 1)
      for (double& c : n) c *= size[v] * scaling[3];
    P.insert(P.end(), p, p + 3);
    N.insert(N.end(), n, n + 3);
  }
  if (dropped > 0)
    std::printf("  %%%% Warning: %d normals have no valid vertex and are not drawn\n", dropped);
  updateVaoNormals(glFunc, verNormalsH, (int)(P.size() / 3), (double(*)[3])P.data(),
                   (double(*)[3])N.data(), x);
}

void ZubMeshViewer::displayNormals(GLSLProgram program) {
  if (!glFunc) return;
  program.use();
  setUniformScaling(program, bbox);
  program.setUniform("MVP", ren.ProjectionMatrix * ren.ModelViewMatrix);
  program.setUniform("rgb", 0.f, 0.5f, 0.f);
  for (std::pair<bool, normalHandler*> set :
       {std::make_pair((bool)ren.DrawAllNormalsOn, allNormalsH),
        std::make_pair((bool)ren.DrawVerNormalsOn, verNormalsH)}) {
    normalHandler* h = set.second;
    // The counts come from the record itself, so an update that hasn't run or found nothing simply
    // draws no arrows.
    if (!set.first || !h || h->nbr <= 0) continue;
    glFunc->glBindVertexArray(h->vao);
    glFunc->glMultiDrawArrays(GL_LINE_LOOP, h->first.data(), h->count.data(), h->nbr);
    glFunc->glBindVertexArray(0);
  }
  if (!obj || pickedStack.isEmpty() || pickKind == kDrawVertex || pickKind == -1) return;
  ZubInt_Status status = {};
  const int type = ZubDraw2MshType(pickKind);
  int count = 0, k = 0, nbrVer = 0, nbrNod = 0;
  const int* idx = type > 0 ? (const int*)zub_GetIndicesArray(obj, type, &count, &k, &status) : nullptr;
  if (!idx || pickId < 1 || pickId > count) return;
  // Normals of the pick are limited to degree 1 elements, whose nodes are all corners.
  if (!ren.PickedNormalsOn || pickedStack.top()->getPickedIds().empty() ||
      zub_MshTyp2Deg(type) != 1 || !pickedNormalsH)
    return;
  const double* crd = (const double*)zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  int nbrFac = 0, perFace[6] = {0, 0, 0, 0, 0, 0}, faces[6][25];
  if (type == EntTyp::Triangle || type == EntTyp::Quadrilateral) {
    nbrFac = 1;
    perFace[0] = k;
    // A surface element counts as a single face made of its own nodes, so the loop below serves
    // surface and volume elements alike.
    for (int i = 0; i < k; i++) faces[0][i] = idx[(size_t)k * pickId + i];
  } else if (type >= EntTyp::Tetrahedron && type <= EntTyp::Hexahedron) {
    if (zub_GetEntityFaces(obj, pickId, type, &nbrFac, perFace, faces, &status) != 0) return;
  } else {
    std::printf("Case %d not done yet ", type);
    return;
  }
  std::vector<double> P, N;
  for (int f = 0; f < nbrFac; f++) {
    if (checkValidity(perFace[f], nbrVer, faces[f]) != 1) continue;
    double base[3] = {0, 0, 0}, n[3], p[3];
    for (int i = 0; i < perFace[f]; i++)
      for (int c = 0; c < 3; c++) base[c] += crd[3 * (size_t)faces[f][i] + c] / perFace[f];
    sceneCoords(base, scaling, p);
    fanNormal(crd, faces[f], perFace[f], n);
    const double l = norm3(n);
    // The vectors are left at unit length, with no size mode applied. They are rebuilt at every
    // draw, so a new pick needs no update call.
    if (l > 1e-8)
      for (double& c : n) c /= l;
    P.insert(P.end(), p, p + 3);
    N.insert(N.end(), n, n + 3);
  }
  renderNormals(glFunc, pickedNormalsH, (int)(P.size() / 3), (double(*)[3])P.data(),
                (double(*)[3])N.data(), 0.25);
}

// --- vector arrows -------------------------------------------------------------------------------

void ZubMeshViewer::updateVecArrows() {
  if (!obj || !showVecArrows || !glFunc || !vecArrowsH) return;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0;
  const double* crd = (const double*)zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  const double* field = vertexFieldOfKind(obj, solLocation, ithVerSol, 2);
  if (!crd || !field) {
    // The field shown is no vector field: no arrow, rather than those of the field before.
    vecArrowsH->nbrVertices = 0;
    return;
  }
  int dim = 3;
  zub_GetDimension(obj, &dim, &status);
  const int n = cachedSurfaceVertices(this, obj, "  %d arrow vertices to display \n");
  std::vector<double> size;
  if (modeVecArrow == 2) {
    size.assign((size_t)nbrVer + 1, 0.0);
    double* sp = size.data();
    zub_GetSizeEltVerticesSurf(&sp);
  }
  // A colour map number outside the tables falls back to map 0, so that neither table is read out
  // of range.
  const int c = getcm() >= 0 && getcm() < kZubColormapCount ? getcm() : 0;
  const float* table = colormapTables[c];
  const int N = colormapSizes[c];
  float pmin = 0, pmax = 0;
  if (getpal() && getpal()->getPal()) {
    // Entries 0 and 4 of the palette serve as the lowest and highest values for the colours and,
    // in mode 1, for the arrow length.
    pmin = getpal()->getPal()[0];
    pmax = getpal()->getPal()[4];
  }
  const int w = dim == 2 ? 2 : 3;
  std::vector<double> P((size_t)3 * n), W((size_t)3 * n), C((size_t)3 * n);
  for (int i = 0; i < n; i++) {
    const int v = obj->srfVer[i];
    sceneCoords(crd + 3 * (size_t)v, scaling, &P[3 * (size_t)i]);
    double* wv = &W[3 * (size_t)i];
    // In 2D only two components are read, so the third is zeroed to make the norm and the 3D arrow
    // valid.
    wv[2] = 0;
    for (int k = 0; k < w; k++) wv[k] = field[(size_t)w * v + k];
    // The magnitude is taken before any resizing below, so the colour shows the field's value and
    // not the length of the arrow.
    const double m = norm3(wv);
    double t = 0;
    // Values outside the palette are clamped to its ends: with limits 2 and 10, a magnitude of 4
    // gives 0.25 and one of 12 gives 1. When both limits are equal one of the first two cases
    // applies, so the division by zero is never reached.
    if (m <= pmin)
      t = 0;
    else if (m >= pmax)
      t = 1;
    else
      t = std::fabs((m - pmin) / (pmax - pmin));
    double div = 1;
    // Mode 0 gives all arrows the length sizeVecArrow / 10000. Mode 1 keeps them proportional to
    // the field: with pmax 10 and size 100 the divisor is 100, so a magnitude of 5 is drawn as
    // 0.05. Mode 2 makes unit vectors, which then take the vertex's element size.
    if (modeVecArrow == 0)
      div = 10000.0 / sizeVecArrow * m;
    else if (modeVecArrow == 1)
      div = (float)(pmax / (float)sizeVecArrow) * 1000.f;
    else if (modeVecArrow == 2)
      div = m;
    else
      std::printf("ModeVecArrow %d not known \n", modeVecArrow);
    if (div > 1e-8)
      for (int k = 0; k < 3; k++) wv[k] /= div;
    if (modeVecArrow == 2)
      for (int k = 0; k < 3; k++) wv[k] *= size[v] * scaling[3];
    zubColormapColor(table, N, (float)t, &C[3 * (size_t)i]);
  }
  updateVaoVecArrows(glFunc, vecArrowsH, n, (double(*)[3])P.data(), dim, (double(*)[3])W.data(),
                     (double(*)[3])C.data(), 1.0);
}

void ZubMeshViewer::displayVecArrows(GLSLProgram program) {
  if (!glFunc || !vecArrowsH) return;
  program.use();
  setUniformVariables(program);
  setUniformScaling(program, bbox);
  program.setUniform("colorArrow", colorVecArrows);
  // Uncoloured arrows are black on every background: unlike the axis triad, they do not follow
  // the black-background switch.
  program.setUniform("toBlack", false);
  // This is where a field that isn't a vector field ends: updateVecArrows set the count to 0, so
  // the buffers of the former field stay undrawn.
  if (vecArrowsH->nbrVertices <= 0) return;
  glFunc->glBindVertexArray(vecArrowsH->vao);
  glFunc->glDrawArrays(GL_LINES, 0, vecArrowsH->nbrVertices);
  glFunc->glBindVertexArray(0);
}
