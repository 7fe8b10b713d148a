// Plot over a line: the points where the segment P1-P2 crosses the edges of degree-1 triangles
// and quadrilaterals (2-D) or the faces of degree-1 tetrahedra (3-D), with the vertex fields
// interpolated there, chained from the end nearest to P1 and written as "line.dat" (distance
// from P1, coordinates, values) and "edges.mesh"; and the line that counts the elements it
// leaves out, which the batch mode and the window both show.
//
// The point and piece tables grow with what the segment crosses (no table is sized by the
// vertex count), and a point left without a position by the chain ordering still gets a vertex
// of "edges.mesh", after the placed ones.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "meshlib/meshlib.h"
#include "viewer/viewer_tools.h"

ZubVertexFields zubVertexFields(zub_object* obj, int dim, int nbrVer, int count) {
  ZubVertexFields f;
  ZubInt_Status st = {};
  for (int i = 1; i <= count; i++) {
    int n = 0, kind = 0, ite = 0, deg = 0, nod = 0;
    double tim = 0;
    const double* v = zub_GetSolutionsArray(obj, 100, i, &n, &kind, &ite, &tim, &deg, &nod, &st);
    int w = 0;
    if (kind >= 1 && kind <= 4) {
      static const int w2[5] = {0, 1, 2, 3, 4}, w3[5] = {0, 1, 3, 6, 9};
      w = dim == 2 ? w2[kind] : w3[kind];
    } else {
      std::printf("Warning: the following solution type is unknown   %d \n", kind);
    }
    if (!v || n < nbrVer) w = 0;
    f.values.push_back(v);
    f.widths.push_back(w);
    f.columns += w;
  }
  return f;
}

namespace {

struct Vec {
  double x, y, z;
};
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(Vec a) { return std::sqrt(dot(a, a)); }

// One crossing candidate: where, on which mesh edge or face (vertices as listed), with which
// weights.
struct Candidate {
  Vec X;
  int v[3];
  double w[3];
  int nv;
};

struct Plot {
  int dim;
  Vec p1, p2;
  const double* crd;
  ZubVertexFields fields;
  std::vector<Vec> points;
  std::vector<double> values;  // columns per point
  std::vector<int> pieces;     // three ints per piece: points from 1, then 0
  std::map<std::array<int, 3>, int> keys;

  Vec vertex(int v) const { return {crd[3 * v], crd[3 * v + 1], crd[3 * v + 2]}; }

  // 2-D candidate on the edge A-B.
  bool edgeCandidate(int A, int B, Candidate& c) const {
    const Vec a = vertex(A), b = vertex(B);
    const double la = a.y - b.y, lb = b.x - a.x, lc = -la * a.x - lb * a.y;
    const double f1 = la * p1.x + lb * p1.y + lc, f2 = la * p2.x + lb * p2.y + lc;
    if ((f1 > 0) == (f2 > 0)) return false;
    const double t = std::fabs(f2 - f1) > 0 ? std::fabs(f1 / (f2 - f1)) : 0;
    const Vec X = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y), p1.z + t * (p2.z - p1.z)};
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double wA = std::hypot(X.x - b.x, X.y - b.y) / ab;
    const double wB = std::hypot(X.x - a.x, X.y - a.y) / ab;
    if (!(std::fabs(wA + wB - 1) < 1e-6)) return false;
    c = {X, {A, B, 0}, {wA, wB, 0}, 2};
    return true;
  }

  // 3-D candidate on the face A, B, C.
  bool faceCandidate(int A, int B, int C, Candidate& c) const {
    const Vec a = vertex(A), b = vertex(B), cc = vertex(C);
    const Vec n = cross(sub(b, a), sub(cc, a));
    const double d = -dot(n, a);
    const double f1 = dot(n, p1) + d, f2 = dot(n, p2) + d;
    if ((f1 > 0) == (f2 > 0)) return false;
    const float t = std::fabs(f2 - f1) > 0 ? (float)std::fabs(f1 / (f2 - f1)) : 0.f;
    const Vec X = {p1.x + (double)t * (p2.x - p1.x), p1.y + (double)t * (p2.y - p1.y),
                   p1.z + (double)t * (p2.z - p1.z)};
    const Vec NA = cross(sub(b, X), sub(cc, X)), NB = cross(sub(cc, X), sub(a, X)),
              NC = cross(sub(a, X), sub(b, X));
    if (!(dot(n, NA) >= 0 && dot(n, NB) >= 0 && dot(n, NC) >= 0)) return false;
    const double area2 = norm(n);
    c = {X, {A, B, C}, {norm(NA) / area2, norm(NB) / area2, norm(NC) / area2}, 3};
    return true;
  }

  bool close(const Vec& a, const Vec& b) const {
    if (dim == 2) return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) < 1e-14;
    return norm(sub(a, b)) < 1e-14;
  }

  // The element whose edges (2 vertices) or faces (3 vertices) are listed.
  void element(const std::vector<std::array<int, 3>>& sides) {
    std::vector<Candidate> inside, accepted;
    for (const auto& s : sides) {
      Candidate c;
      const bool ok = dim == 2 ? edgeCandidate(s[0], s[1], c) : faceCandidate(s[0], s[1], s[2], c);
      if (!ok) continue;
      inside.push_back(c);
      bool near = false;
      for (const Candidate& a : accepted) near = near || close(a.X, c.X);
      if (!near) accepted.push_back(c);
    }
    if (accepted.size() != 2) return;
    if (dim == 3)
      for (const Candidate& c : inside) {
        const double sum = c.w[0] + c.w[1] + c.w[2];
        if (std::fabs(sum - 1) > 1e-6) {
          const Vec a = vertex(c.v[0]), b = vertex(c.v[1]), cc = vertex(c.v[2]);
          const Vec n = cross(sub(b, a), sub(cc, a));
          const Vec NA = cross(sub(b, c.X), sub(cc, c.X)), NB = cross(sub(cc, c.X), sub(a, c.X)),
                    NC = cross(sub(a, c.X), sub(b, c.X));
          std::printf("WARNING: the sum of barycentric coordinates is not equal to 1 . . . \n");
          std::printf("The values are: %f %f %f, and area2 %f \n", c.w[0], c.w[1], c.w[2], norm(n));
          std::printf("areas %f %f %f \n", norm(NA), norm(NB), norm(NC));
          std::printf("a %f, b %f, c %f \n", dot(n, NA), dot(n, NB), dot(n, NC));
        }
      }
    for (const Candidate& c : accepted) {
      std::array<int, 3> key = {c.v[0], c.v[1], dim == 2 ? 0 : c.v[2]};
      if (dim == 2)
        sortTwo(&key[0], &key[1]);
      else
        sortThree(&key[0], &key[1], &key[2]);
      auto it = keys.find(key);
      int id;
      if (it != keys.end()) {
        id = it->second;
      } else {
        id = (int)points.size();
        keys.emplace(key, id);
        points.push_back(c.X);
        for (size_t f = 0; f < fields.values.size(); f++) {
          const int w = fields.widths[f];
          for (int k = 0; k < w; k++) {
            double v = 0;
            for (int j = 0; j < c.nv; j++) v += c.w[j] * fields.values[f][w * c.v[j] + k];
            values.push_back(v);
          }
        }
      }
      pieces.push_back(id + 1);
    }
    pieces.push_back(0);
  }
};

// "Error opening file!" for an output that could not be written, and the file with the
// system's reason in *failure when the caller asked for it.
void failedOutput(const ZubSafeOutput& out, const char* kind, const char* file,
                  ZubFileFailure* failure) {
  std::printf("Error opening file!\n");
  if (failure) *failure = {kind, file, std::strerror(out.failure())};
}

int plotOverLine(zub_object* obj, const double* P1, const double* P2, const char* name, int dim,
                 ZubFileFailure* failure) {
  std::printf("  Point P1 %f %f %f \n", P1[0], P1[1], P1[2]);
  std::printf("  Point P2 %f %f %f \n", P2[0], P2[1], P2[2]);
  if (name) std::printf("  Output is not already implemented, a default name will be used \n");
  ZubInt_Status st = {};
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, &st);
  if (nbrVer < 1) return 0;
  if (!obj->verCrd) {
    std::printf("  ## ERROR: the vertex coordinates are not held in double precision\n");
    return 1;
  }
  if (dim == 3) std::printf("  For now, only tetrahedra of degree 1 are considered \n");
  Plot plot;
  plot.dim = dim;
  plot.p1 = {P1[0], P1[1], P1[2]};
  plot.p2 = {P2[0], P2[1], P2[2]};
  plot.crd = obj->verCrd;
  const int F = zub_GetVerSolutionFieldMax(obj);
  std::printf("  Number of solution fields = %d \n \n", F);
  plot.fields = zubVertexFields(obj, dim, nbrVer, F);
  const int C = plot.fields.columns;

  const int kinds2[2] = {5, 7}, kinds3[1] = {8};
  const int* kinds = dim == 2 ? kinds2 : kinds3;
  const int nbrKinds = dim == 2 ? 2 : 1;
  for (int k = 0; k < nbrKinds; k++) {
    int count = 0;
    zub_GetNumberOfEntities(obj, kinds[k], &count, &st);
    for (int i = 1; i <= count; i++) {
      std::vector<std::array<int, 3>> sides;
      int n = 0, r;
      if (dim == 2) {
        int edges[12][5];
        r = zub_GetEntityEdges(obj, i, kinds[k], &n, edges, &st);
        for (int e = 0; r == 0 && e < n && e < 12; e++) sides.push_back({edges[e][0], edges[e][1], 0});
      } else {
        int nod[6] = {}, faces[6][25];
        r = zub_GetEntityFaces(obj, i, kinds[k], &n, nod, faces, &st);
        for (int f = 0; r == 0 && f < n && f < 6; f++)
          sides.push_back({faces[f][0], faces[f][1], faces[f][2]});
      }
      bool valid = r == 0;
      for (const auto& s : sides)
        for (int j = 0; j < (dim == 2 ? 2 : 3); j++) valid = valid && s[j] >= 1 && s[j] <= nbrVer;
      if (!valid) {
        std::printf("  .... problem id entity with iEnt %d [0-%d] nbrFac %d \n", i, count - 1, n);
        continue;
      }
      plot.element(sides);
    }
  }

  const int n = (int)plot.points.size(), m = (int)plot.pieces.size() / 3;
  std::printf("  Number of intersected vertices %d \n", n);
  std::vector<double> xyz;
  for (const Vec& p : plot.points) xyz.insert(xyz.end(), {p.x, p.y, p.z});
  int *ball = nullptr, *order = nullptr, *rank = nullptr, *ends = nullptr, nbrEnd = 0;
  zub_RenumberListVerticesEdgesFromPoint(P1, n, xyz.data(), m, plot.pieces.data(), &ball, &order,
                                         &rank, &nbrEnd, &ends);
  std::vector<int> at((size_t)n, -1), holds((size_t)n, -1);  // position of a point, point at
  std::vector<char> endAt((size_t)n, 0);
  for (int i = 0; order && i < n; i++)
    if (order[i] >= 0 && order[i] < n) holds[i] = order[i], at[order[i]] = i;
  for (int k = 0; ends && k < nbrEnd; k++)
    if (ends[2 * k] >= 0 && ends[2 * k] < n && at[ends[2 * k]] >= 0) endAt[at[ends[2 * k]]] = 1;
  int result = 0;
  if (C >= 1) {
    ZubSafeOutput out("line.dat");
    if (!out.file()) {
      failedOutput(out, "Data", "line.dat", failure);
      result = 1;
    } else {
      out.print("# Length-P1 X Y Z Sol\n");
      for (int i = 0; i < n; i++) {
        const int p = holds[i];
        if (p < 0) continue;
        if (i >= 1 && endAt[i - 1] && (i == n - 1 || endAt[i])) {
          out.print("NaN NaN NaN NaN ");
          for (int c = 0; c < C; c++) out.print("NaN ");
          out.print("  \n");
        }
        const Vec& X = plot.points[p];
        const double d = std::sqrt((P1[0] - X.x) * (P1[0] - X.x) + (P1[1] - X.y) * (P1[1] - X.y) +
                                   (P1[2] - X.z) * (P1[2] - X.z));
        out.print("%.17g ", d);
        out.print("%.17g %.17g %.17g ", X.x, X.y, X.z);
        for (int c = 0; c < C; c++) out.print("%.17g ", plot.values[(size_t)C * p + c]);
        out.print("  \n");
      }
      if (!out.commit()) {
        failedOutput(out, "Data", "line.dat", failure);
        result = 1;
      }
    }
  }
  if (n >= 1 && result == 0) {
    // Points the ordering left without a position take the free positions, in point order.
    for (int p = 0, i = 0; p < n; p++) {
      if (at[p] >= 0) continue;
      while (holds[i] >= 0) i++;
      holds[i] = p, at[p] = i;
    }
    std::printf("  Writing mesh of edges: edges.mesh\n");
    ZubSafeOutput out("edges.mesh");
    if (!out.file()) {
      failedOutput(out, "Mesh", "edges.mesh", failure);
      result = 1;
    } else {
      out.print("MeshVersionFormatted 3\n  \nDimension\n%d\n\n", dim);
      out.print("Vertices \n%d \n", n);
      for (int i = 0; i < n; i++) {
        const Vec& X = plot.points[holds[i]];
        if (dim == 2)
          out.print("%f %f %d \n", X.x, X.y, 1);
        else
          out.print("%f %f %f %d \n", X.x, X.y, X.z, 1);
      }
      out.print("\nCorners \n%d \n", ends ? nbrEnd : 0);
      for (int k = 0; ends && k < nbrEnd; k++)
        if (ends[2 * k] >= 0 && ends[2 * k] < n) out.print("%d \n", at[ends[2 * k]] + 1);
      out.print("\nEdges \n%d \n", m);
      for (int e = 0; e < m; e++)
        out.print("%d %d %d\n", at[plot.pieces[3 * e] - 1] + 1, at[plot.pieces[3 * e + 1] - 1] + 1, 1);
      out.print("\nEnd \n\n");
      if (!out.commit()) {
        failedOutput(out, "Mesh", "edges.mesh", failure);
        result = 1;
      }
    }
  }
  std::free(ball);
  std::free(order);
  std::free(rank);
  std::free(ends);
  return result;
}

}  // namespace

int zubPlotOverLine2D(zub_object* obj, const double* p1, const double* p2, const char* name,
                      ZubFileFailure* failure) {
  return obj && p1 && p2 ? plotOverLine(obj, p1, p2, name, 2, failure) : 2;
}

int zubPlotOverLine3D(zub_object* obj, const double* p1, const double* p2, const char* name,
                      ZubFileFailure* failure) {
  return obj && p1 && p2 ? plotOverLine(obj, p1, p2, name, 3, failure) : 2;
}

int zubPlotOverLine(zub_object* obj, const double* p1, const double* p2, const char* name,
                    ZubFileFailure* failure) {
  int dim = 0;
  ZubInt_Status st = {};
  if (!obj || zub_GetDimension(obj, &dim, &st) != 0) return 2;
  if (dim == 2) return zubPlotOverLine2D(obj, p1, p2, name, failure);
  if (dim == 3) return zubPlotOverLine3D(obj, p1, p2, name, failure);
  return 2;
}

std::string zubPlotLeftOutText(zub_object* obj) {
  ZubInt_Status st{};
  int dim = 0;
  zub_GetDimension(obj, &dim, &st);
  int left = 0;
  if (dim == 2) {
    left = zub_CountElementsOfKinds(obj, ZUB_FAMILY_SURFACES, 2, 4);
  } else if (dim == 3) {
    left = zub_CountElementsOfKinds(obj, ZUB_FAMILY_VOLUMES & ~ZUB_FAMILY_TETRAHEDRA, 1, 1) +
           zub_CountElementsOfKinds(obj, ZUB_FAMILY_VOLUMES, 2, 4);
    if (left == 0 && zub_CountElementsOfKinds(obj, ZUB_FAMILY_TETRAHEDRA, 1, 1) == 0)
      left = zub_CountElementsOfKinds(obj, ZUB_FAMILY_SURFACES, 1, 4);
  }
  if (left <= 0) return "";
  return std::to_string(left) + " elements left out: in " + std::to_string(dim) +
         "-D the plot over a line crosses " +
         (dim == 2 ? "degree-1 triangles and quadrilaterals" : "degree-1 tetrahedra") + " only";
}
