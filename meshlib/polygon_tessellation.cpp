// Triangles for drawing polygons: the fan from the first vertex whenever it is valid, the fan
// from a neighbouring corner when exactly one fan triangle turns the wrong way, otherwise ear
// clipping in the polygon's plane. Also the numbering-quality report of a mesh's elements and
// a triangle mesh built from plain arrays.
//
// Every threshold is a part of the polygon's own size (the largest side of its vertices' box),
// lengths of it and areas of its square, with the figures a polygon of size 1 takes, and the
// tests run on the polygon's coordinates scaled by the power of two that brings its size into
// [1, 2): a mesh and its copy scaled by any factor from 1e-300 to 1e300 are tessellated and lit
// alike. (Absolute bounds took no normal for the faces of cells below about 1e-4, which were
// then lit darker; the lengths of cross products, squares of squares of the size, left double
// precision for polygons below about 1e-78 and above 1e77 unscaled, whose fans then overlapped.)
#include "meshlib/meshio_tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kMax = KmfMaxPolygonSize;  // 257

struct Vec {
  double x, y, z;
};
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(Vec a) { return std::sqrt(dot(a, a)); }
Vec scale(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }

Vec point(const double *crd, int v) { return {crd[3 * v], crd[3 * v + 1], crd[3 * v + 2]}; }

// The power of two that brings a polygon's size h into [1, 2) (1 for a size of 0 or none):
// scaling by it changes no digit of the coordinates, so every test gives at every size what it
// gives at 1.
double unitScale(double h) { return h > 0 && std::isfinite(h) ? std::ldexp(1.0, -std::ilogb(h)) : 1; }

// Vertices list[0..n) of crd times s into p[0..n).
void scaledPoints(const double *crd, const int *list, int n, double s, Vec *p) {
  for (int i = 0; i < n; i++) p[i] = scale(point(crd, list[i]), s);
}

int fetchPolygon(const KmfPolyhedralStructure *pol, int mode, int index, int *list) {
  return mode == 1 ? KmfGetBoundaryPolygon(pol, index, list) : KmfGetInnerPolygon(pol, index, list);
}

// Sum of the fan cross products of the points p[q[0..m)]: twice the polygon's area vector.
Vec fanSum(const Vec *p, const int *q, int m) {
  Vec s{0, 0, 0}, x0 = p[q[0]];
  for (int j = 0; j + 2 < m; j++) {
    Vec c = cross(sub(p[q[j + 1]], x0), sub(p[q[j + 2]], x0));
    s = {s.x + c.x, s.y + c.y, s.z + c.z};
  }
  return s;
}

// Largest side of the box of a list of vertices: the polygon's size. (Plain comparisons: the
// size is taken for every polygon, twice, and std::fmin's care for NaN costs a fifth of a
// tessellation.)
double polygonSize(const double *crd, const int *q, int m) {
  const double *p = crd + 3 * (size_t)q[0];
  double lo[3] = {p[0], p[1], p[2]}, hi[3] = {p[0], p[1], p[2]};
  for (int i = 1; i < m; i++) {
    p = crd + 3 * (size_t)q[i];
    for (int c = 0; c < 3; c++) {
      lo[c] = p[c] < lo[c] ? p[c] : lo[c];
      hi[c] = p[c] > hi[c] ? p[c] : hi[c];
    }
  }
  const double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
  return dx > dy ? (dx > dz ? dx : dz) : (dy > dz ? dy : dz);
}

// Whether twice the area of a polygon of size h, l, is large enough to give it a plane.
bool hasPlane(double l, double h) { return l > 1e-8 * h * h; }

// The polygon's unit normal, or the zero vector when the area vector is too short for its size
// (a polygon with no plane: every orientation test then passes and every inside test holds, so
// such a polygon keeps its plain fan).
Vec polygonNormal(const Vec *p, const int *q, int m, double h) {
  Vec s = fanSum(p, q, m);
  double l = norm(s);
  return hasPlane(l, h) ? scale(s, 1 / l) : Vec{0, 0, 0};
}

void fanFlags(int j, int count, int *f) {
  if (count == 1) {
    f[0] = f[1] = f[2] = 1;
  } else {
    f[0] = 1;
    f[1] = j == count - 1 ? 1 : 0;
    f[2] = j == 0 ? 1 : 0;
  }
}

struct FanTest {
  bool flat;     // some fan triangle has no area
  int reversed;  // fan triangles turning against the polygon
  int at;        // number of the last reversed one
  bool valid() const { return !flat && reversed == 0; }
};

// Writes the fan from q[0] (positions in p) with its flags and tests its triangles against N
// (h: the polygon's size).
FanTest writeFan(const Vec *p, const int *q, int m, Vec N, double h, int (*tri)[3], int (*flags)[3]) {
  FanTest t{false, 0, -1};
  Vec x0 = p[q[0]];
  for (int j = 0; j + 2 < m; j++) {
    tri[j][0] = q[0];
    tri[j][1] = q[j + 1];
    tri[j][2] = q[j + 2];
    fanFlags(j, m - 2, flags[j]);
    Vec c = cross(sub(p[q[j + 1]], x0), sub(p[q[j + 2]], x0));
    double l = norm(c);
    if (l <= 1e-14 * h * h) {
      t.flat = true;
    } else if (dot(N, c) / l < -1e-8) {
      t.reversed++;
      t.at = j;
    }
  }
  return t;
}

void rotate(const int *q, int m, int start, int *out) {
  for (int i = 0; i < m; i++) out[i] = q[(start + i) % m];
}

// The triangles of the polygon of the n points p (scaled: its size h in [1, 2), or 0) as
// positions in p, with their flags; their count.
int tessellate(const Vec *p, int n, double h, int (*tri)[3], int (*flags)[3]) {
  const double close = 1e-14 * h;
  int q[kMax];
  int m = 0;
  for (int i = 0; i < n; i++) {
    bool repeated = false;
    for (int k = 0; k < m && !repeated; k++) {
      const Vec d = sub(p[i], p[q[k]]);
      repeated = dot(d, d) < close * close;
    }
    if (!repeated) q[m++] = i;
  }
  if (m < 3) return 0;

  Vec N = polygonNormal(p, q, m, h);
  FanTest fan = writeFan(p, q, m, N, h, tri, flags);
  if (fan.valid()) return m - 2;
  if (fan.reversed == 1) {
    // Fan triangle j is (Q0, Q[j+1], Q[j+2]): try the fans from its two other corners.
    int r[kMax];
    for (int shift : {fan.at + 1, fan.at + 2}) {
      rotate(q, m, shift, r);
      if (writeFan(p, r, m, polygonNormal(p, r, m, h), h, tri, flags).valid()) return m - 2;
    }
  }

  // Ear clipping on the original list, in the plane through the origin normal to N.
  Vec proj[kMax];
  for (int i = 0; i < m; i++) {
    Vec x = p[q[i]];
    proj[i] = sub(x, scale(N, dot(N, x)));
  }
  int R[kMax];  // positions in q
  int left = m;
  for (int i = 0; i < m; i++) R[i] = i;
  int count = 0;
  auto earFlags = [m](int a, int b) {
    int d = abs(a - b);
    return (d == 1 || d == m - 1) ? 1 : 0;
  };
  auto emit = [&](int a, int b, int c) {
    tri[count][0] = q[a];
    tri[count][1] = q[b];
    tri[count][2] = q[c];
    flags[count][0] = earFlags(b, c);
    flags[count][1] = earFlags(c, a);
    flags[count][2] = earFlags(a, b);
    count++;
  };
  const double flatArea = 1e-14 * h * h, insideArea = 1e-8 * h * h;
  while (left > 3) {
    int ear = -1;
    for (int b = 0; b + 2 < left && ear < 0; b++) {
      int i0 = R[b], i1 = R[b + 1], i2 = R[b + 2];
      Vec x0 = p[q[i0]];
      Vec c = cross(sub(p[q[i1]], x0), sub(p[q[i2]], x0));
      double l = norm(c);
      Vec ch = l > flatArea ? scale(c, 1 / l) : c;
      if (!(dot(N, ch) > -1e-8) || !(l > flatArea)) continue;
      bool inside = false;
      for (int d = 0; d < left && !inside; d++) {
        int id = R[d];
        if (id == i0 || id == i1 || id == i2) continue;
        Vec pd = proj[id];
        inside = dot(N, cross(sub(proj[i0], pd), sub(proj[i1], pd))) > -insideArea &&
                 dot(N, cross(sub(proj[i1], pd), sub(proj[i2], pd))) > -insideArea &&
                 dot(N, cross(sub(proj[i2], pd), sub(proj[i0], pd))) > -insideArea;
      }
      if (!inside) ear = b;
    }
    if (ear < 0) {
      // No ear: the plain fan from the first kept vertex, untested.
      writeFan(p, q, m, N, h, tri, flags);
      return m - 2;
    }
    emit(R[ear], R[ear + 1], R[ear + 2]);
    memmove(&R[ear + 1], &R[ear + 2], sizeof(int) * (left - ear - 2));
    left--;
  }
  emit(R[0], R[1], R[2]);
  if (count == 1) flags[0][0] = flags[0][1] = flags[0][2] = 1;
  return m - 2;
}

// zub_TessellatePolygon, and into *normal (when given) the polygon's unit normal over all its
// vertices, or its area vector in units of its size's power of two when it has no plane (the
// zero vector for fewer than three vertices).
int tessellatePolygon(KmfPolyhedralStructure *pol, double *crd, int mode, int index, int (*tri)[3], int (*flags)[3],
                      Vec *normal) {
  if (normal) *normal = {0, 0, 0};
  if (mode != 1 && mode != 2) {
    printf("  Warning in zub_TessellatePolygon: unknown mode %d \n", mode);
    return 0;
  }
  int list[kMax];
  int n = fetchPolygon(pol, mode, index, list);
  if (n < 3) return 0;
  const double h = polygonSize(crd, list, n), s = unitScale(h);
  Vec p[kMax];
  scaledPoints(crd, list, n, s, p);
  if (normal) {
    int order[kMax];
    for (int i = 0; i < n; i++) order[i] = i;
    const Vec a = fanSum(p, order, n);
    const double l = norm(a);
    *normal = hasPlane(l, h * s) ? scale(a, 1 / l) : a;
  }
  const int count = tessellate(p, n, h * s, tri, flags);
  for (int i = 0; i < count; i++)
    for (int c = 0; c < 3; c++) tri[i][c] = list[tri[i][c]];
  return count;
}

}  // namespace

int zub_TessellatePolygon(KmfPolyhedralStructure *pol, double *crd, int mode, int index,
                          int (*tri)[3], int (*flags)[3]) {
  return tessellatePolygon(pol, crd, mode, index, tri, flags, nullptr);
}

int zub_CreateTessellationPolygons(KmfPolyhedralStructure *pol, int mode, double *crd, int *nTri,
                                   int **triVer, double **triCrd, int **triFlags,
                                   int **triParent, double **polNormals, int nList, int *list,
                                   int *parents) {
  if (!pol) return 0;
  *nTri = 0;
  int count;
  if (mode == 1) {
    count = pol->NmbBndHdr;
  } else if (mode == 2) {
    count = pol->NmbInnHdr;
  } else {
    printf("  Error in zub_CreateTessellationPolygons: unknown mode %d \n", mode);
    return 0;
  }
  bool listed = list && nList != 0;
  if (listed) count = nList;
  auto polygonOf = [&](int j) { return listed ? list[j - 1] : j; };

  int tri[kMax][3], flags[kMax][3];
  for (int j = 1; j <= count; j++) *nTri += zub_TessellatePolygon(pol, crd, mode, polygonOf(j), tri, flags);
  printf("\n  Triangles for Tessellation:  %12d \n", *nTri);
  int T = *nTri;
  *triVer = (int *)calloc((size_t)(T + 1) * 3, sizeof(int));
  *triCrd = (double *)calloc((size_t)(3 * T + 3) * 3, sizeof(double));
  *triFlags = (int *)calloc((size_t)(T + 1) * 3, sizeof(int));
  *triParent = (int *)calloc((size_t)(T + 1) * 3, sizeof(int));
  *polNormals = (double *)calloc((size_t)(count + 1) * 3, sizeof(double));
  if (!*triVer || !*triCrd || !*triFlags || !*triParent || !*polNormals) {
    free(*triVer), free(*triCrd), free(*triFlags), free(*triParent), free(*polNormals);
    *triVer = *triFlags = *triParent = nullptr;
    *triCrd = *polNormals = nullptr;
    *nTri = 0;
    return 0;
  }
  int t = 0;
  for (int j = 1; j <= count; j++) {
    int g = polygonOf(j);
    Vec s;
    int k = tessellatePolygon(pol, crd, mode, g, tri, flags, &s);
    int parent[3];
    if (mode == 1) {
      parent[0] = parent[1] = g;
      parent[2] = (g >= 1 && g <= pol->NmbBndHdr) ? pol->BndHdrTab[g][1] : 0;
    } else {
      int q = parents ? parents[j - 1] : 0;
      // A polyhedron number outside the structure would index past its headers.
      if (q > pol->NmbVolHdr || q < 1) {
        printf("Problem in zub_CreateTessellationPolygons: iPolyhedron %d > pol->NmbVolHdr %d\n", q,
               pol->NmbVolHdr);
        exit(1);
      }
      parent[0] = j;
      parent[1] = q;
      parent[2] = pol->VolHdrTab[q][1];
    }
    for (int i = 0; i < k && t < T; i++, t++) {
      for (int c = 0; c < 3; c++) {
        (*triVer)[3 * t + c] = tri[i][c];
        (*triFlags)[3 * t + c] = flags[i][c];
        (*triParent)[3 * t + c] = parent[c];
        for (int d = 0; d < 3; d++) (*triCrd)[9 * t + 3 * c + d] = crd[3 * tri[i][c] + d];
      }
    }
    (*polNormals)[3 * j] = s.x;
    (*polNormals)[3 * j + 1] = s.y;
    (*polNormals)[3 * j + 2] = s.z;
  }
  if (t != T)
    printf("  Warning: In tessellation, number of triangles are different %d and %d \n", t, T);
  return 0;
}

int zub_EvaluateRenumbering(zub_object *obj, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  struct Kind {
    int dim;
    int zub_object::*nbr;
    int *zub_object::*idx;
    int nodes;
    const char *line;
  };
  static const Kind kinds[] = {
      {2, &zub_object::nbrTri, &zub_object::triIdx, 3, "  Quality of numbering of Triangles      : %f \n"},
      {2, &zub_object::nbrQua, &zub_object::quaIdx, 4, "  Quality of numbering of Quadrilaterals : %f \n"},
      {3, &zub_object::nbrTet, &zub_object::tetIdx, 4, "  Quality of numbering of Tetrahedra     : %f \n"},
      {3, &zub_object::nbrPyr, &zub_object::pyrIdx, 5, "  Quality of numbering of Pyramids       : %f \n"},
      {3, &zub_object::nbrPri, &zub_object::priIdx, 6, "  Quality of numbering of Prisms         : %f \n"},
      {3, &zub_object::nbrHex, &zub_object::hexIdx, 8, "  Quality of numbering of Hexahedra      : %f \n"},
  };
  for (const Kind &k : kinds) {
    int n = obj->*k.nbr;
    const int *idx = obj->*k.idx;
    if (k.dim != obj->dim || n <= 0 || !idx) continue;
    float q = KmfEvaluateNumbering(n, k.nodes, &idx[k.nodes], &idx[(int64_t)n * k.nodes]);
    printf(k.line, q);
    if (q < 50) printf("    A renumbering (ex. Hilbert) could be useful! \n");
  }
  return 0;
}

int zub_CreateTessMeshFromArrays(zub_object *obj, int ref, double *crd, float *normals, int nbVer,
                                 int *tri, int nbTri, ZubInt_Status *status) {
  obj->nbrVer = nbVer;
  obj->norCrdFlt = normals;
  obj->verCrdFlt = (float *)malloc(sizeof(float) * 3 * ((size_t)nbVer + 1));
  obj->verRef = obj->verCrdFlt ? (int *)malloc(sizeof(int) * ((size_t)nbVer + 1)) : nullptr;
  if (!obj->verCrdFlt || !obj->verRef) {
    setStatusMessage(status, "Allocation failed for Vertex-arrays, size %lg Mb\n",
                     (nbVer + 1.0) * 12 / 1048576.0);
    return 2;
  }
  for (int i = 1; i <= nbVer; i++) {
    for (int c = 0; c < 3; c++) obj->verCrdFlt[3 * i + c] = (float)crd[3 * (i - 1) + c];
    obj->verRef[i] = ref;
  }
  obj->nbrTri = nbTri;
  obj->triIdx = (int *)malloc(sizeof(int) * 3 * ((size_t)nbTri + 1));
  obj->triRef = obj->triIdx ? (int *)malloc(sizeof(int) * ((size_t)nbTri + 1)) : nullptr;
  if (!obj->triIdx || !obj->triRef) {
    setStatusMessage(status, "Allocation failed for Tria-arrays, size %lg Mb\n",
                     (nbTri + 1.0) * 12 / 1048576.0);
    return 2;
  }
  for (int i = 1; i <= nbTri; i++) {
    for (int c = 0; c < 3; c++) obj->triIdx[3 * i + c] = tri[3 * (i - 1) + c];
    obj->triRef[i] = ref;
  }
  return 0;
}
