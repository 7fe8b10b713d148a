// Conformal capping mesh: the section of the cut degree-1 elements of one type by a plane (or,
// through the same engine, by a cylinder) as a new mesh object. Every cut source edge gives one
// point, entered in a table of cut edges the first time it is met and shared by every element
// and tetrahedron that contains the edge, so neighbouring triangles share their vertices.
// Vertex fields are interpolated along the edges with the position's parameter. Points of a
// section polygon that fall at one place to the bit are one point; points apart stay apart,
// however near, so that every tetrahedron at a face makes the same choice.
//
// A source vertex on the level is one point of its own, shared by all its cut edges and by
// every element around it: the points of those edges would otherwise coincide without being the
// same vertex, and the cap would crack along symmetry planes, where meshes put their vertices and
// users put their cuts. A vertex where the level only touches the mesh gives no face, and its
// point is left out. Whether a vertex off the level by a rounding lies on it is judged once per
// vertex against the cells at it (VertexSides): within a small part of their thickness across
// the level and of the vertex's reach in them along the level's normal, never more than a part
// of the mesh's extent. A boundary layer a hundred-billionth of the mesh thick is then never
// merged with the next layer, and a mesher's rounding of a symmetry plane still is the plane,
// also where it crosses such a layer.
//
// One plane is one cap whatever the sign of its equation, and planes that put a layer of
// vertices within the on-level tolerance give that layer: every choice is made against the plane
// turned so that the first non-zero coefficient of its normal is positive ("above" below is that
// side), and the elements come from a selection that takes those near the level
// (zub_GetVolumeMeshCappingEntitiesByTyp). Only the triangles' turn follows the equation as
// given. A face of the mesh on the level is given once: by a tetrahedron above it, or by one
// below when it has none above (a face of the mesh's boundary, or a face whose corners lie on a
// cylinder with both its elements inside); an edge of the boundary surface on the level
// likewise, by a boundary face above it or else by one below. Where the level runs between
// elements of two kinds, which the caller caps kind by kind, the sides of the vertices and of
// the faces are decided over the elements of every kind first (ZubConformalShare), and a
// boundary edge one kind's piece has traced is not traced by the next.
//
// The plane is scaled by a power of two before anything is computed, and the tolerances are
// parts of lengths of the mesh: a mesh and its plane give the same cap at every scale, and a
// plane written 1e200 0 0 1e187 the cap of 1 0 0 1e-13.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "meshlib/cut_select.h"
#include "meshlib/meshlib.h"

namespace {

// Edges of one element (its own edges plus the face and inner diagonals of its split): the
// most distinct tetrahedron edges one element of the kind can carry, hence the most points.
int maxEdgesPerElement(int typ) {
  switch (typ) {
    case 8: return 6;
    case 9: return 9;    // 8 edges + the base diagonal
    case 10: return 12;  // 9 edges + 3 face diagonals
    case 11: return 19;  // 12 edges + 6 face diagonals + 1 inner diagonal
  }
  return 0;
}

// Components per node of a vertex field by kind and dimension; 0 for an unknown kind.
int componentCount(int kind, int dim) {
  bool two = dim == 2;
  switch (kind) {
    case 1: return 1;
    case 2: return two ? 2 : 3;
    case 3: return two ? 3 : 6;
    case 4: return two ? 4 : 9;
  }
  return 0;
}

// The sides a face (or boundary edge) on the level is held from, and the mark of a face given.
enum { kFaceAbove = 1, kFaceBelow = 2, kFaceGiven = 4 };

// A vertex within the bound of zub_CutOnLevelTolerance is on the level when its value is within
// this part of the listed cells at it, each measured by the least of its thickness across the
// level (the range of the level's values over its vertices) and the vertex's reach along the
// level's normal to the opposite faces of its tetrahedra (times the normal's length). Meshers
// leave a symmetry plane off by the rounding of their geometry, some 1e-12 of the domain, which
// this takes in cells down to a ten-thousandth of the domain across it, however thin they are
// along it (the first cells at a wall the plane crosses); a layer of cells merges with the level
// only when the layer is a hundred-millionth of its own thickness off it. Both measures: a flat
// cell (a pyramid whose apex stands half a layer above a boundary layer 500 wide) is thin across
// a level along the layer at a vertex whose edges are all long, and the cells of a layer 1e-8
// thick are 500 thick across a tilted level, but reach 1e-8 along its normal. A vertex's height
// over an opposite face would be the layer's thickness for a level across the layer too.
const double kOnLevelPartOfCell = 1e-8;

// Sorts three ints ascending (an edge (a, b, 0) is keyed (0, a, b)).
void sortThree(int *k) {
  if (k[1] < k[0]) std::swap(k[0], k[1]);
  if (k[2] < k[1]) std::swap(k[1], k[2]);
  if (k[1] < k[0]) std::swap(k[0], k[1]);
}

struct Field {
  int index;  // position in the source's vertex-field list, from 1
  int comps;
  int offset;  // first scratch component
  const double *values;
  int kind, ite, deg, nbrNod;
  double tim;
};

// The level every choice is made against: the plane scaled (zub_ScalePlane) and turned so that
// its normal's first non-zero coefficient is positive, or the cylinder; and the bound of the
// on-level tolerance. The builders of a section's pieces and of their share make it alike, so
// their sides agree to the last bit.
struct Level {
  zub_object *src = nullptr;
  ZubConformalLevel shape{};
  double scale = 1;  // a value per unit of distance: the normal's length, 1 for the cylinder
  double bound = 0;  // |value| beyond this: off the level whatever the cells
  double unit = 0;   // the bound as a distance (zub_CutOnLevelTolerance(src, 1))
  double unitNormal[3] = {0, 0, 0};  // the plane's normal over its length

  // The unit normal of the cylinder at vertex v into n: the direction from the axis to the
  // vertex; false on the axis (no direction there). (The plane's is unitNormal.)
  bool radialNormal(int v, double *n) const {
    double x[3];
    zub_CapVertex(src, v, x);
    const double *A = shape.A, *C = shape.C;
    const double u[3] = {x[0] - C[0], x[1] - C[1], x[2] - C[2]};
    const double p = (A[0] * u[0] + A[1] * u[1]) + A[2] * u[2];
    const double w[3] = {u[0] - p * A[0], u[1] - p * A[1], u[2] - p * A[2]};
    const double m = std::max({fabs(w[0]), fabs(w[1]), fabs(w[2])});
    if (!(m > 0) || !std::isfinite(m)) return false;
    const double l = sqrt((w[0] / m) * (w[0] / m) + (w[1] / m) * (w[1] / m) + (w[2] / m) * (w[2] / m));
    for (int c = 0; c < 3; c++) n[c] = w[c] / m / l;
    return true;
  }

  double value(int v) const {
    if (shape.radial)
      return zub_ComputeRadialDistance(src, v, const_cast<double *>(shape.A), const_cast<double *>(shape.C)) -
             shape.R;
    double x[3];
    zub_CapVertex(src, v, x);
    const double *p = shape.plane;
    return ((p[0] * x[0] + p[1] * x[1]) + p[2] * x[2]) + p[3];
  }
};

// unit: zub_CutOnLevelTolerance(src, 1) when the caller has it (a share holds it), else < 0.
Level prepareLevel(zub_object *src, const ZubConformalLevel *given, double unit) {
  Level l;
  l.src = src;
  l.shape = *given;
  if (!given->radial) {
    zub_ScalePlane(given->plane, l.shape.plane);
    if (zub_CutPlaneTurnsOver(l.shape.plane))
      for (double &c : l.shape.plane) c = -c;
  }
  // In the level's units: a plane's value is its distance times the length of its normal, the
  // radial value a distance.
  l.unit = unit >= 0 ? unit : zub_CutOnLevelTolerance(src, 1);
  const double *p = l.shape.plane;
  l.scale = given->radial ? 1 : sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  l.bound = l.unit * l.scale;
  for (int c = 0; c < 3 && !given->radial && l.scale > 0; c++) l.unitNormal[c] = p[c] / l.scale;
  return l;
}

// One list of elements of one kind.
struct KindList {
  int typ, n;
  const int *lst;
};

// The own edges of the degree-1 volume kinds, local vertex pairs, in the order that numbers the
// points of an element's edges.
struct KindEdges {
  int n;
  int e[12][2];
};
const KindEdges *kindEdges(int typ) {
  static const KindEdges kTet = {6, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}};
  static const KindEdges kPyr = {8, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}};
  static const KindEdges kPri = {9, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}}};
  static const KindEdges kHex = {12, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4},
                                      {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
  switch (typ) {
    case 8: return &kTet;
    case 9: return &kPyr;
    case 10: return &kPri;
    case 11: return &kHex;
  }
  return nullptr;
}

// Walks the valid elements of the lists: f(vertex numbers of the element, their count, kind).
template <class F>
void forEachListed(zub_object *src, const KindList *lists, int nbrLists, F f) {
  ZubInt_Status local{};
  int nbrVer = 0;
  zub_GetNumberOfVertices(src, &nbrVer, &local);
  for (int k = 0; k < nbrLists; k++) {
    int nbrEnt = 0, npe = 0;
    const int *idx = (const int *)zub_GetIndicesArray(src, lists[k].typ, &nbrEnt, &npe, &local);
    const int nbrVerElt = kindEdges(lists[k].typ) ? zub_MshTyp2SizElt(lists[k].typ, &local) : 0;
    for (int i = 0; i < lists[k].n && nbrVerElt && idx && lists[k].lst; i++) {
      const int e = lists[k].lst[i];
      if (e < 1 || e > nbrEnt || checkValidity(nbrVerElt, nbrVer, idx + (size_t)npe * e) != 1) continue;
      f(idx + (size_t)npe * e, nbrVerElt, lists[k].typ);
    }
  }
}

// The sides of the vertices of a section's elements to its level, judged once for all of them:
// code[v] (v = 1..nbrVer) is kAbove, kBelow or kOn, kUnknown for a vertex of no listed element.
// A vertex whose value lies within the bound but not at 0 (a near vertex) is on the level when
// the value is within kOnLevelPartOfCell of the least measure of the listed elements at it: an
// element's range of the level's values over its vertices, and the vertex's reach along the
// level's normal to the plane of the opposite face in each tetrahedron of the element's split at
// it, times the level's scale; the cells at the vertex say how near it must be. The capping
// selections list every element with a near vertex and a vertex across the level from it, and
// those with a vertex that may lie above and two near ones, so the lists of every kind hold
// every cell the level crosses at a near vertex and every cell with a face near the level. The
// code array is a plain allocation, owned by whoever made it.
struct VertexSides {
  enum : signed char { kUnknown = 0, kAbove, kBelow, kOn, kNearAbove, kNearBelow };
  const Level *lv = nullptr;
  int nbrVer = 0;
  signed char *code = nullptr;

  static signed char classify(double f, double bound) {
    if (f > bound) return kAbove;
    if (f > 0) return kNearAbove;
    if (f == 0) return kOn;
    if (f >= -bound) return kNearBelow;
    return kBelow;  // a value that is not a number too
  }
  static bool near(signed char c) { return c == kNearAbove || c == kNearBelow; }

  // Side of vertex v: 1 above the level, 0 on it, -1 below. A vertex of no listed element (a
  // corner of a boundary face) is on the level only at a value of exactly 0; a vertex number
  // outside the mesh (a boundary face's, read as written) is below and never read.
  int side(int v) const {
    if (v < 1 || v > nbrVer) return -1;
    const signed char c = code ? code[v] : (signed char)kUnknown;
    if (c == kUnknown) {
      const double f = lv->value(v);
      return f > 0 ? 1 : (f == 0 ? 0 : -1);
    }
    return c == kAbove ? 1 : (c == kOn ? 0 : -1);
  }

  // Judges the vertices of the listed elements; false when there is no memory for the codes.
  bool judge(const Level *level, const KindList *lists, int nbrLists) {
    lv = level;
    ZubInt_Status local{};
    zub_GetNumberOfVertices(level->src, &nbrVer, &local);
    code = (signed char *)calloc((size_t)nbrVer + 1, 1);
    if (!code) return false;
    // One walk: the element's vertices are classified by their values first, then the element
    // measured at its near ones. thin[v]: the least measure of a listed element at near vertex
    // v, in the level's values (0: none yet), made at the first near vertex. Without memory for
    // it the near vertices keep the side of their sign: a section still conforming.
    std::vector<int> nearList;
    double *thin = nullptr;
    bool noMemory = false;
    // Lengths in units of the bound's power of two, whose squares neither overflow nor vanish
    // for a mesh at 1e+-300 (a power of two changes no digit).
    const double perUnit = lv->unit > 0 ? ldexp(1.0, -ilogb(lv->unit)) : 1;
    auto keep = [&](int v, double m) {
      double &t = thin[v];
      if (near(code[v]) && m > 0 && (t == 0 || m < t)) t = m;
    };
    forEachListed(level->src, lists, nbrLists, [&](const int *ver, int n, int typ) {
      bool any = false;
      for (int k = 0; k < n; k++) {
        signed char &c = code[ver[k]];
        if (c == kUnknown) {
          c = classify(lv->value(ver[k]), lv->bound);
          if (near(c)) nearList.push_back(ver[k]);
        }
        any = any || near(c);
      }
      if (!any || noMemory) return;
      if (!thin) {
        thin = (double *)calloc((size_t)nbrVer + 1, sizeof(double));
        noMemory = !thin;
        if (noMemory) return;
      }
      // The cell's thickness across the level: the range of its values (values that are not
      // numbers left out; coincident vertices give none).
      double lo = HUGE_VAL, hi = -HUGE_VAL;
      for (int k = 0; k < n; k++) {
        const double f = lv->value(ver[k]);
        lo = f < lo ? f : lo;
        hi = f > hi ? f : hi;
      }
      for (int k = 0; k < n; k++) keep(ver[k], hi - lo);
      // The reach of a near vertex along the level's normal in each tetrahedron of the split at
      // it: the way from the vertex along the normal to the plane of its opposite face, as a
      // value (times the level's scale). Never less than the vertex's height over that face, and
      // as much more as the face leans to the normal: the thickness of a tilted layer across the
      // level, the cells' width across a level that runs along a thin layer (a symmetry plane
      // through the first cells at a wall), where the height would be the layer's. On the
      // cylinder's axis, where there is no normal, the height.
      const bool radial = lv->shape.radial != 0;
      double nrm[8][3];
      bool hasNormal[8];
      for (int k = 0; k < n && radial; k++) hasNormal[k] = near(code[ver[k]]) && lv->radialNormal(ver[k], nrm[k]);
      int tets[6][4];
      const int nbrTet = zub_SplitElementIntoTetrahedra(typ, ver, tets);
      for (int t = 0; t < nbrTet; t++) {
        double x[4][3];
        for (int k = 0; k < 4; k++) {
          zub_CapVertex(lv->src, tets[t][k], x[k]);
          for (double &c : x[k]) c *= perUnit;
        }
        for (int k = 0; k < 4; k++) {
          if (!near(code[tets[t][k]])) continue;
          const double *o = x[(k + 1) % 4], *p = x[(k + 2) % 4], *q = x[(k + 3) % 4], *v = x[k];
          const double e1[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
          const double e2[3] = {q[0] - o[0], q[1] - o[1], q[2] - o[2]};
          const double m[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                               e1[0] * e2[1] - e1[1] * e2[0]};
          const double sixVolume = fabs(m[0] * (v[0] - o[0]) + m[1] * (v[1] - o[1]) + m[2] * (v[2] - o[2]));
          const double *d = radial ? nullptr : lv->unitNormal;
          for (int j = 0; j < n && radial && !d; j++)
            if (ver[j] == tets[t][k] && hasNormal[j]) d = nrm[j];
          const double across = d ? fabs(m[0] * d[0] + m[1] * d[1] + m[2] * d[2])
                                  : sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
          // A face parallel to the normal does not bound the reach.
          if (!(across > 0)) continue;
          keep(tets[t][k], sixVolume / across / perUnit * lv->scale);
        }
      }
    });
    for (int v : nearList) {
      const double reach = thin ? kOnLevelPartOfCell * thin[v] : 0;
      const double f = lv->value(v);
      code[v] = fabs(f) <= std::min(lv->bound, reach) ? kOn : (f > 0 ? kAbove : kBelow);
    }
    free(thin);
    return true;
  }
};

// Joins `add` to the sides recorded in *table for the key (a, b, c sorted; c = 0 for an edge
// (a, b)) and returns them; 0 when nothing is recorded, or when there is no memory for the
// record (the face is then given from both sides, never lost). The table is made on the first
// record.
int markLevel(uti_HybridHashTable **table, const int *abc, int add) {
  int key[4] = {abc[0], abc[1], abc[2], 0};
  sortThree(key);
  if (!*table) {
    if (!add) return 0;
    *table = uti_NewHybridHashTable(1024, 1024);
    if (!*table) return 0;
  }
  uti_HybridHashNode *node = uti_HybridHashTabFind(*table, 0, 3, key);
  if (!node && add) node = uti_AddHybridHashTab(*table, 0, 4, 3, key);
  if (!node) return 0;
  node->key[3] |= add;
  return node->key[3];
}

// Records in *faces the faces on the level of the tetrahedra of the listed elements, with the
// side each lies on (kFaceAbove when the tetrahedron's fourth vertex is above).
void recordLevelFaces(const VertexSides &sides, zub_object *src, const KindList *lists, int nbrLists,
                      uti_HybridHashTable **faces) {
  forEachListed(src, lists, nbrLists, [&](const int *ver, int, int typ) {
    int tets[6][4];
    const int nbrTet = zub_SplitElementIntoTetrahedra(typ, ver, tets);
    for (int t = 0; t < nbrTet; t++) {
      int on[4], nOn = 0, above = 0;
      for (int k = 0; k < 4; k++) {
        const int side = sides.side(tets[t][k]);
        if (side == 0) on[nOn++] = tets[t][k];
        above += side > 0;
      }
      if (nOn == 3) markLevel(faces, on, above ? kFaceAbove : kFaceBelow);
    }
  });
}

}  // namespace

// Made zeroed by calloc (the tables start absent and are made on their first record).
struct ZubConformalShare {
  uti_HybridHashTable *faces;   // faces on the level: the sides that hold them, and once given
  uti_HybridHashTable *traced;  // boundary edges traced, by the keys of their points
  signed char *sides;           // VertexSides codes of the vertices of every kind's elements
  int nbrVer;
  int nbrKinds;                 // kinds with listed elements
  double unit;                  // zub_CutOnLevelTolerance(source, 1)
};

namespace {

struct Builder {
  zub_object *src;
  Level lv;
  zub_object *out;
  uti_HybridHashTable *table = nullptr;
  // same[p]: a point at p's place to the bit that a section polygon met with it (0: none), made
  // at the first such pair. Points of two cut edges that round to one place (edges at a vertex a
  // rounding off the level, nearly parallel edges of a flat cell) are one point: every polygon
  // that holds both takes the first, and the triangles are renumbered at the end, so that each
  // tetrahedron around them makes the same choice. Kept apart they would give triangles of no
  // area; joined by a distance in one tetrahedron and not in its neighbour, they would crack the
  // section along the face between them.
  int *same = nullptr;
  Field *fields = nullptr;

  int nbrFields = 0;
  int width = 0;  // scratch components per point
  double *scratch = nullptr;
  int nbrPnt = 0;
  int capPnt = 0;
  int *renumber = nullptr;  // after dropUnused, when it left points out: point -> new number, 0 when out
  // Faces of the split tetrahedra on the level, by their sorted vertices: which sides hold them
  // (kFaceAbove, kFaceBelow) and whether one was given (kFaceGiven); the share's when the
  // section is one of several pieces, else this call's own. Edges of the boundary surface on the
  // level likewise, keyed (a, b, 0), always this call's own: the boundary surface is the same
  // for every piece.
  uti_HybridHashTable *ownFaces = nullptr;
  uti_HybridHashTable **faceTable = &ownFaces;
  uti_HybridHashTable *edgeTable = nullptr;
  ZubConformalShare *share = nullptr;
  // The vertices' sides: the share's, or judged by this call over its own list.
  VertexSides sides;
  signed char *ownSides = nullptr;

  double value(int v) const { return lv.value(v); }
  int side(int v) const { return sides.side(v); }

  // Values of the fields at point p: the source's at vertex u, plus t times the way to v.
  void carry(int p, int u, int v, double t) {
    for (int j = 0; j < nbrFields; j++) {
      const Field &f = fields[j];
      for (int c = 0; c < f.comps; c++) {
        double wu = f.values[(size_t)f.comps * u + c], wv = f.values[(size_t)f.comps * v + c];
        scratch[(size_t)width * p + f.offset + c] = v ? wu + t * (wv - wu) : wu;
      }
    }
  }

  // A new point entered under key (3 ints, the third set here); 0 when the capacity is spent,
  // which cannot happen: capPnt bounds the points one element can bring.
  int newPoint(int *key) {
    if (nbrPnt >= capPnt) return 0;
    int p = ++nbrPnt;
    key[2] = p;
    uti_AddHybridHashTab(table, 0, 3, 2, key);
    out->verRef[p] = 0;
    return p;
  }

  // The point of vertex z on the level (key (z, z), which no edge has), made when new.
  int vertexPoint(int z, bool make) {
    int key[3] = {z, z, 0};
    uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 2, key);
    if (node) return node->key[2];
    if (!make) return 0;
    int p = newPoint(key);
    if (!p) return 0;
    zub_CapVertex(src, z, out->verCrd + 3 * (size_t)p);
    carry(p, z, 0, 0);
    return p;
  }

  // Enters the point of edge (u, v) when the edge is cut and new; an end on the level gives
  // its vertex's point instead.
  void addEdge(int u, int v) {
    sortTwo(&u, &v);
    const int su = side(u), sv = side(v);
    if ((su > 0) == (sv > 0)) return;
    if (su == 0 || sv == 0) {
      vertexPoint(su == 0 ? u : v, true);
      return;
    }
    int key[3] = {u, v, 0};
    if (uti_HybridHashTabFind(table, 0, 2, key)) return;
    int p = newPoint(key);
    if (!p) return;
    const double fu = value(u), fv = value(v);
    double t = fabs(fv - fu) > 0 ? fabs(fu / (fv - fu)) : 0;
    double xu[3], xv[3];
    zub_CapVertex(src, u, xu);
    zub_CapVertex(src, v, xv);
    for (int c = 0; c < 3; c++) out->verCrd[3 * (size_t)p + c] = xu[c] + t * (xv[c] - xu[c]);
    carry(p, u, v, t);
  }

  // Point of the cut edge from n (below or on the level; nOnLevel when on it) to p (above).
  int point(int n, int p, bool nOnLevel) {
    if (nOnLevel) return vertexPoint(n, true);
    int u = n, v = p;
    sortTwo(&u, &v);
    int key[2] = {u, v};
    uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 2, key);
    if (!node) {
      printf("WARNING: Edge %3d %3d should be in the hash table\n", u, v);
      return 0;
    }
    return node->key[2];
  }

  // Point of a boundary face's side (u, v), its ends on sides su and sv, when the section has one
  // there, else 0; -1 for a point left out by dropUnused. An end on the level is the side's
  // point when the other end lies on side `from` of it (1 above, -1 below): the face's sides
  // then trace its edge on the level when the face lies on that side. key receives the point's
  // key in the cut-edge table: its edge's sorted ends, or the vertex twice.
  int sidePoint(int u, int v, int su, int sv, int from, int *key) {
    if (su == 0 && sv == from) {
      key[0] = key[1] = u;
    } else if (sv == 0 && su == from) {
      key[0] = key[1] = v;
    } else {
      sortTwo(&u, &v);
      key[0] = u, key[1] = v;
    }
    uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 2, key);
    const int p = node ? first(node->key[2]) : 0;
    return p && renumber ? (renumber[p] ? renumber[p] : -1) : p;
  }

  // True when the boundary edge between the points of keys a and b (sidePoint) is not yet
  // traced by a piece of the share, which then holds it; always true without a share, or when
  // there is no memory for the record (the edge is then traced, never lost).
  bool firstTrace(const int *a, const int *b) {
    if (!share) return true;
    const bool aFirst = a[0] < b[0] || (a[0] == b[0] && a[1] < b[1]);
    const int key[4] = {aFirst ? a[0] : b[0], aFirst ? a[1] : b[1], aFirst ? b[0] : a[0], aFirst ? b[1] : a[1]};
    if (!share->traced) share->traced = uti_NewHybridHashTable(1024, 1024);
    if (!share->traced) return true;
    if (uti_HybridHashTabFind(share->traced, 0, 4, key)) return false;
    uti_AddHybridHashTab(share->traced, 0, 4, 4, key);
    return true;
  }

  // Leaves out the points that no triangle uses and numbers the others in their order. Such a
  // point is a vertex on the level (or, but for rounding, one of its edges' points): its edges
  // enter it, but where the level only touches the mesh, every tetrahedron around the vertex
  // meets the level there alone and gives no face. Nothing moves when every point is used, nor when there is no memory for
  // the numbering.
  void dropUnused() {
    int *num = (int *)calloc((size_t)nbrPnt + 1, sizeof(int));
    if (!num) return;
    for (int r = 1; r <= out->nbrTri; r++)
      for (int c = 0; c < 3; c++) num[out->triIdx[3 * (size_t)r + c]] = 1;
    int n = 0;
    for (int p = 1; p <= nbrPnt; p++) n += num[p];
    if (n == nbrPnt) {
      free(num);
      return;
    }
    n = 0;
    for (int p = 1; p <= nbrPnt; p++) {
      if (!num[p]) continue;
      num[p] = ++n;
      memmove(out->verCrd + 3 * (size_t)n, out->verCrd + 3 * (size_t)p, 3 * sizeof(double));
      out->verRef[n] = out->verRef[p];
      if (width > 0) memmove(scratch + (size_t)width * n, scratch + (size_t)width * p, width * sizeof(double));
    }
    for (int r = 1; r <= out->nbrTri; r++)
      for (int c = 0; c < 3; c++) out->triIdx[3 * (size_t)r + c] = num[out->triIdx[3 * (size_t)r + c]];
    nbrPnt = n;
    renumber = num;
  }

  const double *crd(int p) const { return out->verCrd + 3 * (size_t)p; }

  // The point p stands for: the first point at its place that a polygon met with it.
  int first(int p) const {
    while (same && same[p]) p = same[p];
    return p;
  }
  // Makes the corners of a section polygon that lie at one place one point, the first of them
  // (q: n point numbers, each replaced by the point it stands for). Without memory for the
  // record such corners stay apart: a section still conforming.
  void oneAtOnePlace(int *q, int n) {
    for (int i = 0; i < n; i++) q[i] = first(q[i]);
    for (int i = 0; i < n; i++)
      for (int j = i + 1; j < n; j++) {
        if (q[i] == q[j]) continue;
        const double *a = crd(q[i]), *b = crd(q[j]);
        if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) continue;
        if (!same) same = (int *)calloc((size_t)capPnt + 1, sizeof(int));
        if (!same) return;
        const int keep = std::min(q[i], q[j]), drop = std::max(q[i], q[j]);
        same[drop] = keep;
        for (int k = 0; k < n; k++) q[k] = q[k] == drop ? keep : q[k];
      }
  }
  // Renumbers the triangles by the points their corners stand for and leaves out those that
  // then have two corners alike (their parent rows with them): triangles made before two of
  // their corners were found to be one.
  void joinTriangles(int *tPar) {
    if (!same) return;
    int n = 0;
    for (int r = 1; r <= out->nbrTri; r++) {
      int q[3];
      for (int c = 0; c < 3; c++) q[c] = first(out->triIdx[3 * (size_t)r + c]);
      if (q[0] == q[1] || q[1] == q[2] || q[2] == q[0]) continue;
      n++;
      for (int c = 0; c < 3; c++) {
        out->triIdx[3 * (size_t)n + c] = q[c];
        tPar[3 * (size_t)n + c] = tPar[3 * (size_t)r + c];
      }
      out->triRef[n] = out->triRef[r];
    }
    out->nbrTri = n;
  }

  // The sides recorded for the face (a, b, c) on the level (c = 0: the boundary edge (a, b)),
  // `add` joined to them first (markLevel).
  int levelFace(const int *abc, int add) { return markLevel(abc[2] ? faceTable : &edgeTable, abc, add); }
  // The record of the face (a, b, c) on the level (its sides and mark in key[3]), null when none.
  uti_HybridHashNode *faceRecord(const int *abc) {
    int key[3] = {abc[0], abc[1], abc[2]};
    sortThree(key);
    return *faceTable ? uti_HybridHashTabFind(*faceTable, 0, 3, key) : nullptr;
  }

  // The side whose on-level ends the sides of a boundary face take as its points (sidePoint):
  // -1 for a face below the level with an edge on it that no boundary face above holds, 1
  // otherwise; the sides of the n edges' ends in sides. With `record`, the face's edges on the
  // level are first recorded with its side.
  int boundaryFaceSide(const int (*edges)[5], int n, int (*sides)[2], bool record) {
    bool above = false, below = false;
    for (int k = 0; k < n; k++) {
      for (int j = 0; j < 2; j++) sides[k][j] = side(edges[k][j]);
      above = above || sides[k][0] > 0 || sides[k][1] > 0;
      below = below || sides[k][0] < 0 || sides[k][1] < 0;
    }
    const int mark = above == below ? 0 : above ? kFaceAbove : kFaceBelow;
    int from = 1;
    for (int k = 0; k < n; k++) {
      if (sides[k][0] != 0 || sides[k][1] != 0) continue;
      const int key[3] = {edges[k][0], edges[k][1], 0};
      const int held = levelFace(key, record ? mark : 0);
      if (mark == kFaceBelow && !(held & kFaceAbove)) from = -1;
    }
    return from;
  }
};

}  // namespace

namespace {

// The largest extent of vertices 1..n of a coordinate array: the vertex box of
// zub_ComputeMeshBoundingBoxVertices (coordinates that are not numbers left out), in a loop
// without branches. Every selection and builder of a section takes it, from every vertex of
// meshes of millions, where the box's loop cost a sixth of the capping selection.
template <class T>
double extentOf(const T *crd, int n) {
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int v = 1; v <= n; v++) {
    const T *p = crd + 3 * (size_t)v;
    for (int c = 0; c < 3; c++) {
      const double x = p[c];
      lo[c] = x < lo[c] ? x : lo[c];
      hi[c] = x > hi[c] ? x : hi[c];
    }
  }
  double e = 0;
  for (int c = 0; c < 3; c++) e = hi[c] - lo[c] > e ? hi[c] - lo[c] : e;
  return e;
}

}  // namespace

double zub_CutOnLevelTolerance(zub_object *obj, double scale) {
  if (!obj || obj->nbrVer < 1) return 0;
  const double extent = obj->verCrd ? extentOf(obj->verCrd, obj->nbrVer)
                                    : obj->verCrdFlt ? extentOf(obj->verCrdFlt, obj->nbrVer) : 0;
  const double tol = 1e-10 * extent * scale;  // why this figure: meshlib.h
  return std::isfinite(tol) ? tol : 0;
}

void zub_ScalePlane(const double *in, double *out) {
  const double m = std::max({fabs(in[0]), fabs(in[1]), fabs(in[2])});
  const int e = m > 0 && std::isfinite(m) ? ilogb(m) : 0;
  for (int c = 0; c < 4; c++) out[c] = ldexp(in[c], -e);
}

int zub_NewConformalShare(zub_object *src, const ZubConformalLevel *level, int nbrKinds, const int *typs,
                          const int *nbrCutEnt, const int *const *lstCutEnt, ZubConformalShare **share,
                          ZubInt_Status *status) {
  return zub_NewConformalShareWithUnit(src, level, -1, nbrKinds, typs, nbrCutEnt, lstCutEnt, share, status);
}

int zub_NewConformalShareWithUnit(zub_object *src, const ZubConformalLevel *level, double unit, int nbrKinds,
                                  const int *typs, const int *nbrCutEnt, const int *const *lstCutEnt,
                                  ZubConformalShare **share, ZubInt_Status *status) {
  if (share) *share = nullptr;
  if (!src || !level || !share || nbrKinds < 0 || (nbrKinds > 0 && (!typs || !nbrCutEnt || !lstCutEnt))) {
    setStatusMessage(status, "NULL (share)        parameter on input\n");
    return 2;
  }
  ZubConformalShare *made = (ZubConformalShare *)calloc(1, sizeof(ZubConformalShare));
  if (!made) {
    setStatusMessage(status, "Not enough memory for the share of a capping mesh\n");
    return 2;
  }
  const Level l = prepareLevel(src, level, unit);
  std::vector<KindList> lists;
  for (int k = 0; k < nbrKinds; k++)
    if (lstCutEnt[k] && nbrCutEnt[k] > 0) lists.push_back({typs[k], nbrCutEnt[k], lstCutEnt[k]});
  // The vertices judged against the cells of every kind at them, then the faces on the level.
  VertexSides sides;
  if (!sides.judge(&l, lists.data(), (int)lists.size())) {
    free(made);
    setStatusMessage(status, "Not enough memory for the share of a capping mesh\n");
    return 2;
  }
  made->sides = sides.code;
  made->nbrVer = sides.nbrVer;
  made->nbrKinds = (int)lists.size();
  made->unit = l.unit;
  recordLevelFaces(sides, src, lists.data(), (int)lists.size(), &made->faces);
  *share = made;
  return 0;
}

void zub_FreeConformalShare(ZubConformalShare *share) {
  if (!share) return;
  uti_FreeHybridHashTable(share->faces);
  uti_FreeHybridHashTable(share->traced);
  free(share->sides);
  free(share);
}

int zub_GetSurfMeshConformalByLevel(zub_object *src, const ZubConformalLevel *level, ZubConformalShare *share,
                                    int typ, int nbrCutEnt, const int *lstCutEnt, zub_object *out, int **triPar,
                                    int **quaPar, ZubInt_Status *status) {
  if (zub_CheckCutListInput(src, nbrCutEnt, lstCutEnt, status)) return 2;
  if (!out || !level || !triPar || !quaPar || nbrCutEnt < 0) {
    setStatusMessage(status, "NULL (output)       parameter on input\n");
    return 2;
  }
  int *refs = zub_GetReferenceArray(src, typ, status);
  freeMeshObject(out);
  out->dim = 3;

  // Every choice is made against the plane turned so that its normal's first non-zero
  // coefficient is positive: the plane and its negative give one cap.
  Builder b;
  b.src = src;
  b.lv = prepareLevel(src, level, share ? share->unit : -1);
  b.out = out;
  b.share = share;
  if (share) b.faceTable = &share->faces;
  // The sides of the vertices: the share's, judged over every kind's elements, or this list's.
  const KindList own = {typ, nbrCutEnt, lstCutEnt};
  bool judged = true;
  if (share) {
    b.sides.lv = &b.lv;
    b.sides.code = share->sides;
    b.sides.nbrVer = share->nbrVer;
  } else {
    judged = b.sides.judge(&b.lv, &own, 1);
    b.ownSides = b.sides.code;
  }
  // Points: at most every distinct edge of the split of every cut element, so the arrays never
  // overflow (a lone hexahedron can have 13 cut edges, more than its 12 own edges).
  size_t capPnt = (size_t)nbrCutEnt * maxEdgesPerElement(typ);
  size_t capTri = 12 * (size_t)nbrCutEnt;
  if (capPnt > 0x3fffffff || capTri > 0x3fffffff) {
    setStatusMessage(status, "Too many cut elements for one capping mesh: %d\n", nbrCutEnt);
    return 2;
  }
  b.capPnt = (int)capPnt;
  int dim = 3;
  zub_GetDimension(src, &dim, status);
  int nbrVerSrc = 0;
  zub_GetNumberOfVertices(src, &nbrVerSrc, status);

  out->verCrd = (double *)calloc((capPnt + 1) * 3, sizeof(double));
  out->verRef = (int *)calloc(capPnt + 1, sizeof(int));
  out->triIdx = (int *)calloc((capTri + 1) * 3, sizeof(int));
  out->triRef = (int *)calloc(capTri + 1, sizeof(int));
  out->quaIdx = (int *)calloc(4, sizeof(int));
  out->quaRef = (int *)calloc(1, sizeof(int));
  int *tPar = (int *)calloc((capTri + 1) * 3, sizeof(int));
  int *qPar = (int *)calloc(3, sizeof(int));
  out->maxVer = (int)capPnt;
  out->maxTri = (int)capTri;
  out->nbrVer = out->nbrTri = out->nbrQua = 0;
  // Buckets for twice the point capacity; the first entry pool covers the usual number of cut
  // edges (neighbours share most of them) and the table grows past it on its own. A pool as
  // large as the buckets cost a third of the call in page faults; entries and their order are
  // the same either way.
  b.table = uti_NewHybridHashTable((int)(2 * capPnt + 2), (int)(capPnt / 4 + 1000));

  int m = zub_GetVerSolutionFieldMax(src);
  b.fields = (Field *)calloc(m > 0 ? m : 1, sizeof(Field));
  for (int j = 1; j <= m && b.fields; j++) {
    Field f{};
    int nbrEnt = 0;
    f.index = j;
    f.values = zub_GetSolutionsArray(src, 100, j, &nbrEnt, &f.kind, &f.ite, &f.tim, &f.deg, &f.nbrNod, status);
    if (!f.values) continue;
    f.comps = componentCount(f.kind, dim);
    if (f.comps == 0) {
      printf("Warning: the following solution type is unknown   %d \n", f.kind);
      continue;
    }
    // Interpolation reads one row per source vertex: a field without them is left out.
    if (nbrEnt < nbrVerSrc || f.nbrNod > 1) {
      printf("Warning: vertex field %d holds %d values for %d vertices: not carried over \n", j, nbrEnt,
             nbrVerSrc);
      continue;
    }
    f.offset = b.width;
    b.width += f.comps;
    b.fields[b.nbrFields++] = f;
  }
  if (b.width > 0) b.scratch = (double *)calloc((capPnt + 1) * b.width, sizeof(double));

  if (!out->verCrd || !out->verRef || !out->triIdx || !out->triRef || !out->quaIdx || !out->quaRef || !tPar ||
      !qPar || !b.table || !b.fields || (b.width > 0 && !b.scratch) || !judged) {
    freeMeshObject(out);
    out->dim = 3;
    free(tPar);
    free(qPar);
    uti_FreeHybridHashTable(b.table);
    free(b.fields);
    free(b.scratch);
    free(b.ownSides);
    setStatusMessage(status, "Not enough memory for a capping mesh of %d cut elements\n", nbrCutEnt);
    return 2;
  }
  *triPar = tPar;
  *quaPar = qPar;

  // The triangles face the positive side of the equation as given (scaled alike).
  double given[4] = {0, 0, 0, 0};
  if (!level->radial) zub_ScalePlane(level->plane, given);
  const double *normal = level->radial ? level->A : given;
  int nbrEnt = 0, npe = 0;
  const int *idx = (const int *)zub_GetIndicesArray(src, typ, &nbrEnt, &npe, status);
  int nbrVerElt = maxEdgesPerElement(typ) ? zub_MshTyp2SizElt(typ, status) : 0;
  static const int kTetEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};

  // The faces on the level, and the sides that hold them, before any is given (the share holds
  // those of every kind).
  if (!share) recordLevelFaces(b.sides, src, &own, 1, &b.ownFaces);

  for (int i = 0; i < nbrCutEnt; i++) {
    int e = lstCutEnt[i];
    if (nbrVerElt == 0) {
      printf(" zub_capping undefined for type %d \n", typ);
      continue;
    }
    // An element number or a vertex number outside the mesh adds nothing (a hand-made list
    // could hold one; the selections never do).
    if (!idx || e < 1 || e > nbrEnt || checkValidity(nbrVerElt, nbrVerSrc, idx + (size_t)npe * e) != 1) {
      printf("  .... problem id entity %d iEnt %d [0-%d] nbrFac %d \n", e, i, nbrCutEnt - 1, 0);
      continue;
    }
    const int *ver = idx + (size_t)npe * e;
    // Its own edges in the order of zub_GetEntityEdges, which numbers the points.
    const KindEdges *ownEdges = kindEdges(typ);
    for (int k = 0; k < ownEdges->n; k++) b.addEdge(ver[ownEdges->e[k][0]], ver[ownEdges->e[k][1]]);
    int tets[6][4];
    int nbrTet = zub_SplitElementIntoTetrahedra(typ, ver, tets);
    if (typ != 8)
      for (int t = 0; t < nbrTet; t++)
        for (int k = 0; k < 6; k++) b.addEdge(tets[t][kTetEdges[k][0]], tets[t][kTetEdges[k][1]]);

    for (int t = 0; t < nbrTet; t++) {
      int P[4], N[4], nP = 0, nN = 0, nOn = 0, on[4];
      bool nOnLevel[4];
      for (int k = 0; k < 4; k++) {
        const int side = b.side(tets[t][k]);
        if (side > 0) {
          P[nP++] = tets[t][k];
        } else {
          nOnLevel[nN] = side == 0;
          N[nN++] = tets[t][k];
        }
        if (side == 0) on[nOn++] = tets[t][k];
      }
      int q[4], k = 0;
      uti_HybridHashNode *record = nullptr;  // of a face on the level, given here
      if (nOn == 3) {
        // A face on the level: given by a tetrahedron above it, or by one below when no listed
        // tetrahedron lies above it; once, whichever sides its tetrahedra hold (a face whose
        // corners lie on a cylinder can have both inside it).
        record = b.faceRecord(on);
        const int held = record ? record->key[3] : 0;
        if ((held & kFaceGiven) || (nP == 0 && (held & kFaceAbove))) continue;
        for (int s = 0; s < 3; s++) q[s] = b.vertexPoint(on[s], true);
        if (!q[0] || !q[1] || !q[2]) continue;
        k = 3;
      } else if (nP == 2) {
        q[0] = b.point(N[0], P[0], nOnLevel[0]);
        q[1] = b.point(N[0], P[1], nOnLevel[0]);
        q[2] = b.point(N[1], P[1], nOnLevel[1]);
        q[3] = b.point(N[1], P[0], nOnLevel[1]);
        if (!q[0] || !q[1] || !q[2] || !q[3]) continue;
        k = 4;
        // A side between two points that are one is no side (a quadrilateral section then a
        // triangle). Only the points' numbers decide, the corners at one place made one first,
        // which every tetrahedron at the side does alike: points near each other but apart stay
        // apart, in a thin triangle.
        b.oneAtOnePlace(q, 4);
        bool shortSide[4];
        for (int s = 0; s < 4; s++) shortSide[s] = q[(s + 1) % 4] == q[s];
        if (shortSide[0]) {
          k--;
          q[0] = q[1]; q[1] = q[2]; q[2] = q[3];
        }
        if (shortSide[1]) {
          k--;
          q[1] = q[2]; q[2] = q[3];
        }
        if (shortSide[2]) k--;
        if (shortSide[3]) k--;
      } else if (nP == 1 || nN == 1) {
        // The edges from the three vertices of one side to the lone one.
        for (int s = 0; s < 3; s++)
          q[s] = nP == 1 ? b.point(N[s], P[0], nOnLevel[s]) : b.point(N[0], P[s], nOnLevel[0]);
        if (!q[0] || !q[1] || !q[2]) continue;
        b.oneAtOnePlace(q, 3);
        k = 3;
      }
      if (k < 3) continue;
      // Points that are one vertex on the level: the section only touches this tetrahedron.
      if (q[0] == q[1] || q[1] == q[2] || q[2] == q[0] || (k == 4 && (q[3] == q[0] || q[3] == q[1] || q[3] == q[2])))
        continue;
      const double *x0 = b.crd(q[0]), *x1 = b.crd(q[1]), *x2 = b.crd(q[2]);
      double u[3] = {x1[0] - x0[0], x1[1] - x0[1], x1[2] - x0[2]};
      double v[3] = {x2[0] - x0[0], x2[1] - x0[1], x2[2] - x0[2]};
      double s = (u[1] * v[2] - u[2] * v[1]) * normal[0] + (u[2] * v[0] - u[0] * v[2]) * normal[1] +
                 (u[0] * v[1] - u[1] * v[0]) * normal[2];
      if (s < 0) {
        int o = k == 3 ? 2 : 3;
        int tmp = q[1];
        q[1] = q[o];
        q[o] = tmp;
      }
      if (record) record->key[3] |= kFaceGiven;
      static const int kTriOfQua[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (int h = 0; h < (k == 4 ? 2 : 1); h++) {
        int r = ++out->nbrTri;
        for (int c = 0; c < 3; c++) out->triIdx[3 * (size_t)r + c] = q[kTriOfQua[h][c]];
        out->triRef[r] = refs ? refs[e] : 0;
        tPar[3 * (size_t)r] = typ;
        tPar[3 * (size_t)r + 1] = e;
        tPar[3 * (size_t)r + 2] = refs ? refs[e] : 0;
      }
    }
  }
  b.joinTriangles(tPar);
  b.dropUnused();
  out->nbrVer = b.nbrPnt;

  // Vertex fields, in the source's order.
  zub_solution *tail = nullptr;
  for (int j = 0; j < b.nbrFields; j++) {
    const Field &f = b.fields[j];
    zub_solution *rec = zub_addsol(tail);
    if (!rec) break;
    if (!tail) out->verSol = rec;
    tail = rec;
    rec->own = 1;
    rec->dim = dim;
    rec->nbrEnt = b.nbrPnt;
    rec->kind = f.kind;
    rec->name[0] = '\0';
    rec->ite = f.ite;
    rec->deg = f.deg;
    rec->nbrNod = f.nbrNod > 0 ? f.nbrNod : 1;
    rec->tim = f.tim;
    rec->sol = (double *)calloc(((size_t)b.nbrPnt + 1) * f.comps, sizeof(double));
    if (!rec->sol) continue;
    for (int p = 1; p <= b.nbrPnt; p++)
      for (int c = 0; c < f.comps; c++)
        rec->sol[(size_t)f.comps * p + c] = b.scratch[(size_t)b.width * p + f.offset + c];
  }

  // Edges where the plane crosses the source's boundary surface.
  if (!level->radial) {
    static const int kSrfTyp[2] = {5, 7};
    int nbrBnd = 0;
    for (int s = 0; s < 2; s++) {
      int nbrFace = 0;
      zub_GetNumberOfEntities(src, kSrfTyp[s], &nbrFace, status);
      for (int f = 1; f <= nbrFace; f++) {
        int nbrEdg = 0, edges[12][5], sides[12][2];
        if (zub_GetEntityEdges(src, f, kSrfTyp[s], &nbrEdg, edges, status) == 0)
          b.boundaryFaceSide(edges, nbrEdg, sides, true);
      }
    }
    for (int pass = 0; pass < 2; pass++) {
      for (int s = 0; s < 2; s++) {
        int nbrFace = 0;
        zub_GetNumberOfEntities(src, kSrfTyp[s], &nbrFace, status);
        int *srfRef = zub_GetReferenceArray(src, kSrfTyp[s], status);
        for (int f = 1; f <= nbrFace; f++) {
          int nbrEdg = 0, edges[12][5], ends[12][2], found[12], keys[12][2], n = 0, sides = 0;
          if (zub_GetEntityEdges(src, f, kSrfTyp[s], &nbrEdg, edges, status) != 0) continue;
          // A face below the level traces its edge on the level only when no face above does.
          const int from = b.boundaryFaceSide(edges, nbrEdg, ends, false);
          for (int k = 0; k < nbrEdg; k++) {
            int key[2];
            const int pt = b.sidePoint(edges[k][0], edges[k][1], ends[k][0], ends[k][1], from, key);
            if (!pt) continue;
            sides++;
            if (pt < 0) continue;  // a point the section only touches
            // Two sides through one vertex on the level bring its point twice: counted once.
            bool seen = false;
            for (int j = 0; j < n; j++) seen = seen || found[j] == pt;
            if (seen) continue;
            keys[n][0] = key[0], keys[n][1] = key[1];
            found[n++] = pt;
          }
          // A face that touches the level at one point only traces nothing, nor does one whose
          // other sides bring only a point the section leaves out.
          if (n == 1 && sides > 1) continue;
          if (pass == 0) {
            if (n == 2) nbrBnd++;
            continue;
          }
          if (n == 2) {
            // An edge an earlier piece of the section traced (a boundary face between two kinds).
            if (!b.firstTrace(keys[0], keys[1])) continue;
            int r = ++out->nbrEdg;
            out->edgIdx[2 * (size_t)r] = found[0];
            out->edgIdx[2 * (size_t)r + 1] = found[1];
            out->edgRef[r] = srfRef ? srfRef[f] : 0;
          } else if (n > 2) {
            printf(" Warning: found more than 2 edges cut by plane: %d \n", n);
          } else if (n == 1 && !(share && share->nbrKinds > 1)) {
            // In a section of several kinds a boundary face can bring one point to this piece:
            // its other side belongs to an element of another kind, whose piece traces it.
            printf(" Warning: found only one edge cut by plane \n");
          }
        }
      }
      if (pass == 0) {
        out->edgIdx = (int *)calloc(((size_t)nbrBnd + 1) * 2, sizeof(int));
        out->edgRef = (int *)calloc((size_t)nbrBnd + 1, sizeof(int));
        out->nbrEdg = 0;
        out->maxEdg = nbrBnd;
        if (!out->edgIdx || !out->edgRef) {
          free(out->edgIdx);
          free(out->edgRef);
          out->edgIdx = out->edgRef = nullptr;
          out->maxEdg = 0;
          printf(" Warning: no memory for %d capping boundary edges \n", nbrBnd);
          break;
        }
      }
    }
  }

  uti_FreeHybridHashTable(b.table);
  uti_FreeHybridHashTable(b.ownFaces);
  uti_FreeHybridHashTable(b.edgeTable);
  free(b.scratch);
  free(b.fields);
  free(b.renumber);
  free(b.same);
  free(b.ownSides);
  return 0;
}

int zub_GetSurfMeshCappingConformalByTyp(zub_object *src, const double *plane, int typ, int nbrCutEnt,
                                         const int *lstCutEnt, zub_object *out, int **triPar, int **quaPar,
                                         ZubInt_Status *status) {
  ZubConformalLevel level{};
  if (src && status && nbrCutEnt != 0 && lstCutEnt && !plane) {
    setStatusMessage(status, "NULL (plane)        parameter on input\n");
    return 2;
  }
  for (int c = 0; c < 4 && plane; c++) level.plane[c] = plane[c];
  return zub_GetSurfMeshConformalByLevel(src, &level, nullptr, typ, nbrCutEnt, lstCutEnt, out, triPar, quaPar,
                                         status);
}
