// Plot over a line: the points where the segment P1-P2 crosses the edges of degree-1 triangles
// and quadrilaterals (2-D) or the faces of degree-1 tetrahedra (3-D), with the vertex fields
// interpolated there, chained from the end nearest to P1 and written as "line.dat" (distance
// from P1, coordinates, values) and "edges.mesh"; and the line that counts the elements it
// leaves out, which the batch mode and the window both show.
//
// The points are ordered along the segment, each once, however many elements share it (a
// segment running along mesh edges, or through a vertex or an edge of several elements): one
// chain from the end nearest to P1 for each stretch of the segment inside the mesh, a NaN row
// only where the segment leaves the mesh. Crossings are computed in double precision in both
// dimensions. The point and piece tables grow with what the segment crosses (no table is sized
// by the vertex count).
//
// In 3-D each tetrahedron is met as a whole: the segment is clipped against its four faces,
// within the library's on-level tolerance, so that what a point is (a face's crossing, a point
// on an edge or at a vertex, an end of the segment on the boundary) follows from the faces that
// hold it and not from the side of a face's plane an end happens to lie on. A segment from wall
// to wall keeps its two ends, one along mesh edges or in a face (also with the vertex layers
// rounded by a mesher) meets the tetrahedra around it, and a tetrahedron the segment only
// touches, or ends in, still gives its boundary point. A crossing of one face away from its
// edges is computed as before, from that face's plane, so such rows keep their digits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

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
// weights. In 3-D a point on an edge or at a vertex, or one in a face the segment runs in,
// carries the barycentric weights of all four vertices of the tetrahedron and no face (keyed
// false): it is merged with the others at its place along the segment.
struct Candidate {
  Vec X;
  double t;  // X = P1 + t (P2 - P1)
  int v[4];
  double w[4];
  int nv;
  bool keyed = true;
};

struct Plot {
  int dim;
  Vec p1, p2;
  const double* crd;
  ZubVertexFields fields;
  // Two crossings closer than `tol` along the segment are one point: |t1 - t2| len <= tol,
  // len the segment's length in the coordinates that decide the crossings (x, y in 2-D).
  double len = 0, tol = 0;
  // Two crossings of one 2-D element closer than this in x and y are one: 1e-7 of the mesh's
  // extent, a thousand times the tolerance (the edges' weights are judged relative to their
  // lengths, so the two scale together whatever the units).
  double near2D = 0;
  std::vector<Vec> points;
  std::vector<double> pointT;  // t of each point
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
    c = {X, t, {A, B, 0}, {wA, wB, 0}, 2};
    return true;
  }

  // The crossing of the segment with the plane of the face A, B, C (vertices as listed), and
  // its weights by the areas of the face's three sub-triangles: the point of a segment that
  // crosses the face. *inside: the point lies in the closed face by the signs of the three
  // sub-triangles (a point on an edge that rounding puts a hair outside does not); *apart: the
  // ends of the segment lie on either side of the plane, an end on it counting with the
  // negative side (the test the tool once decided by alone, which a face's orientation sways).
  Candidate faceCrossing(int A, int B, int C, bool* inside, bool* apart = nullptr) const {
    const Vec a = vertex(A), b = vertex(B), cc = vertex(C);
    const Vec n = cross(sub(b, a), sub(cc, a));
    const double d = -dot(n, a);
    const double f1 = dot(n, p1) + d, f2 = dot(n, p2) + d;
    if (apart) *apart = (f1 > 0) != (f2 > 0);
    const double t = std::fabs(f2 - f1) > 0 ? std::fabs(f1 / (f2 - f1)) : 0;
    const Vec X = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y), p1.z + t * (p2.z - p1.z)};
    const Vec NA = cross(sub(b, X), sub(cc, X)), NB = cross(sub(cc, X), sub(a, X)),
              NC = cross(sub(a, X), sub(b, X));
    *inside = dot(n, NA) >= 0 && dot(n, NB) >= 0 && dot(n, NC) >= 0;
    const double area2 = norm(n);
    return {X, t, {A, B, C, 0}, {norm(NA) / area2, norm(NB) / area2, norm(NC) / area2, 0}, 3};
  }

  // The four lines printed for a face's crossing whose weights do not sum to 1.
  void checkWeights(const Candidate& c) const {
    if (!c.keyed || std::fabs(c.w[0] + c.w[1] + c.w[2] - 1) <= 1e-6) return;
    const Vec a = vertex(c.v[0]), b = vertex(c.v[1]), cc = vertex(c.v[2]);
    const Vec n = cross(sub(b, a), sub(cc, a));
    const Vec NA = cross(sub(b, c.X), sub(cc, c.X)), NB = cross(sub(cc, c.X), sub(a, c.X)),
              NC = cross(sub(a, c.X), sub(b, c.X));
    std::printf("WARNING: the sum of barycentric coordinates is not equal to 1 . . . \n");
    std::printf("The values are: %f %f %f, and area2 %f \n", c.w[0], c.w[1], c.w[2], norm(n));
    std::printf("areas %f %f %f \n", norm(NA), norm(NB), norm(NC));
    std::printf("a %f, b %f, c %f \n", dot(n, NA), dot(n, NB), dot(n, NC));
  }

  bool sameT(double t1, double t2) const { return std::fabs(t1 - t2) * len <= tol; }

  // Two candidates of one 2-D element that are one crossing: within near2D in x and y, or at
  // the same place along the segment.
  bool close(const Candidate& a, const Candidate& b) const {
    if (sameT(a.t, b.t)) return true;
    const Vec &x = a.X, &y = b.X;
    return (x.x - y.x) * (x.x - y.x) + (x.y - y.y) * (x.y - y.y) < near2D * near2D;
  }

  // The point of candidate c, from 0: the one made on the same mesh edge or face when there is
  // one, else a new one.
  int point(const Candidate& c) {
    std::array<int, 3> key = {c.v[0], c.v[1], dim == 2 ? 0 : c.v[2]};
    if (c.keyed) {
      if (dim == 2)
        sortTwo(&key[0], &key[1]);
      else
        sortThree(&key[0], &key[1], &key[2]);
      auto it = keys.find(key);
      if (it != keys.end()) return it->second;
    }
    const int id = (int)points.size();
    if (c.keyed) keys.emplace(key, id);
    points.push_back(c.X);
    pointT.push_back(c.t);
    for (size_t f = 0; f < fields.values.size(); f++) {
      const int w = fields.widths[f];
      for (int k = 0; k < w; k++) {
        double v = 0;
        for (int j = 0; j < c.nv; j++) v += c.w[j] * fields.values[f][w * c.v[j] + k];
        values.push_back(v);
      }
    }
    return id;
  }

  // The 2-D element whose edges are listed.
  void element(const std::vector<std::array<int, 3>>& sides) {
    std::vector<Candidate> accepted;
    for (const auto& s : sides) {
      Candidate c;
      if (!edgeCandidate(s[0], s[1], c)) continue;
      bool near = false;
      for (const Candidate& a : accepted) near = near || close(a, c);
      if (!near) accepted.push_back(c);
    }
    if (accepted.size() != 2) return;
    for (const Candidate& c : accepted) pieces.push_back(point(c) + 1);
    pieces.push_back(0);
  }

  // What the tetrahedra give, made into points after the scan in this order, so that a point
  // several of them give keeps the number, and so the place and the digits, of the first list:
  // the pieces of tetrahedra whose two crossings the former face-by-face test finds (where
  // that test was right, the points and pieces it made, in its order), the other pieces, then
  // the points of tetrahedra the segment only touches, or enters or leaves through an end
  // inside them.
  std::vector<std::array<Candidate, 2>> formerPieces, newPieces;
  std::vector<Candidate> touches;

  // The two crossings the former test gives the tetrahedron: the faces in list order whose
  // plane has the segment's ends on either side and whose closed triangle holds the crossing,
  // one of two crossings at one place kept; false unless there are exactly two.
  bool formerPair(const std::vector<std::array<int, 3>>& faces, std::array<Candidate, 2>& pair) const {
    int n = 0;
    for (const auto& f : faces) {
      bool inside = false, apart = false;
      const Candidate c = faceCrossing(f[0], f[1], f[2], &inside, &apart);
      if (!apart || !inside) continue;
      bool near = false;
      for (int k = 0; k < n; k++) near = near || sameT(pair[k].t, c.t) || norm(sub(pair[k].X, c.X)) < 1e-14;
      if (near) continue;
      if (n == 2) return false;
      pair[n++] = c;
    }
    return n == 2;
  }

  // The points and pieces of the scan, in the order above.
  void makePoints() {
    for (const auto* list : {&formerPieces, &newPieces})
      for (const auto& piece : *list) {
        for (const Candidate& c : piece) {
          checkWeights(c);
          pieces.push_back(point(c) + 1);
        }
        pieces.push_back(0);
      }
    for (const Candidate& c : touches) {
      checkWeights(c);
      point(c);
    }
  }

  // The tetrahedron whose four faces are listed. The segment meets the closed tetrahedron in
  // one stretch [lo, hi] of its parameter, found by clipping it against the four faces, each
  // moved out by the tolerance so that a segment running along a face, an edge or a vertex
  // (within the rounding of a mesher's layers) meets every tetrahedron around it. Which faces
  // hold an end decides whether it is sampled, not on which side of a face's plane an end
  // lies: an end on the tetrahedron's boundary is (an end of the segment inside it is not).
  // Two sampled ends apart make a piece of the segment inside the mesh.
  void tetrahedron(const std::vector<std::array<int, 3>>& faces) {
    int corner[4], nc = 0;
    for (const auto& f : faces)
      for (int j = 0; j < 3; j++) {
        bool known = false;
        for (int k = 0; k < nc; k++) known = known || corner[k] == f[j];
        if (!known && nc < 4) corner[nc++] = f[j];
      }
    if (nc != 4 || faces.size() != 4) return;
    // Per face: the distances (positive inside) of P1 and P2, the height of the opposite vertex.
    double g1[4], g2[4], h[4];
    int opposite[4];
    for (int f = 0; f < 4; f++) {
      opposite[f] = 0;
      for (int k = 0; k < 4; k++)
        if (corner[k] != faces[f][0] && corner[k] != faces[f][1] && corner[k] != faces[f][2]) opposite[f] = corner[k];
      const Vec a = vertex(faces[f][0]);
      const Vec n = cross(sub(vertex(faces[f][1]), a), sub(vertex(faces[f][2]), a));
      const double length = norm(n);
      const double ho = dot(n, sub(vertex(opposite[f]), a)) / length;
      // A flat tetrahedron holds no part of the segment that its neighbours do not.
      if (!(std::fabs(ho) > tol)) return;
      const double sign = ho > 0 ? 1 : -1;
      g1[f] = sign * dot(n, sub(p1, a)) / length;
      g2[f] = sign * dot(n, sub(p2, a)) / length;
      h[f] = std::fabs(ho);
    }
    double lo = 0, hi = 1;
    for (int f = 0; f < 4; f++) {
      const bool in1 = g1[f] >= -tol, in2 = g2[f] >= -tol;
      if (!in1 && !in2) return;  // also a NaN distance
      if (in1 == in2) continue;
      const double t = std::min(1.0, std::max(0.0, g1[f] / (g1[f] - g2[f])));
      if (in2)
        lo = std::max(lo, t);
      else
        hi = std::min(hi, t);
    }
    if ((lo - hi) * len > tol) return;
    if (lo > hi) lo = hi = 0.5 * (lo + hi);
    // The faces holding a point of parameter t, as bits.
    auto facesAt = [&](double t) {
      int on = 0;
      for (int f = 0; f < 4; f++)
        if (g1[f] + t * (g2[f] - g1[f]) <= tol) on |= 1 << f;
      return on;
    };
    // A point where the segment crosses the plane of a face holding it (a plane the segment
    // does not run along) is that face's crossing (of the first such face, in list order, that
    // holds it by the signs, else of the first one): its digits are those of the face's plane,
    // the same from both tetrahedra that share a face crossed away from its edges. Any other
    // point (in a face the segment runs in) is placed along the segment and weighted by the
    // tetrahedron's barycentric coordinates.
    auto candidate = [&](double t, int on) {
      Candidate first;
      bool found = false;
      for (int f = 0; f < 4; f++) {
        if (!(on & 1 << f) || !(std::fabs(g2[f] - g1[f]) > tol) || !sameT(g1[f] / (g1[f] - g2[f]), t)) continue;
        bool inside = false;
        const Candidate c = faceCrossing(faces[f][0], faces[f][1], faces[f][2], &inside);
        if (inside) return c;
        if (!found) first = c, found = true;
      }
      if (found) return first;
      Candidate c;
      c.X = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y), p1.z + t * (p2.z - p1.z)};
      c.t = t;
      c.nv = 4;
      c.keyed = false;
      for (int f = 0; f < 4; f++) {
        c.v[f] = opposite[f];
        c.w[f] = (g1[f] + t * (g2[f] - g1[f])) / h[f];
      }
      return c;
    };
    int onLo = facesAt(lo), onHi = facesAt(hi);
    if (!sameT(lo, hi) && onLo && onHi) {
      std::array<Candidate, 2> former;
      if (formerPair(faces, former) &&
          ((sameT(former[0].t, lo) && sameT(former[1].t, hi)) || (sameT(former[0].t, hi) && sameT(former[1].t, lo)))) {
        formerPieces.push_back(former);
        return;
      }
      // The two points in the order of their first faces, as the faces are listed.
      const bool loFirst = (onLo & -onLo) <= (onHi & -onHi);
      const double first = loFirst ? lo : hi, second = loFirst ? hi : lo;
      newPieces.push_back({candidate(first, loFirst ? onLo : onHi), candidate(second, loFirst ? onHi : onLo)});
      return;
    }
    if (sameT(lo, hi)) onLo = onHi = onLo | onHi;
    if (onLo) touches.push_back(candidate(lo, onLo));
    if (onHi && !sameT(lo, hi)) touches.push_back(candidate(hi, onHi));
  }
};

// The crossings in the order of the segment. Every crossing lies on the segment, so its t
// places it: crossings at the same t (a vertex or an edge reached through different edges or
// faces of the elements around it) are one point, the first one made standing for the others,
// and the points sorted by t form the chains. Two neighbours are joined when some element's
// piece spans the gap between them; a gap no piece spans is where the segment leaves the mesh.
struct Chains {
  std::vector<int> holds;                 // position -> point
  std::vector<int> at;                    // point -> position (of the point standing for it)
  std::vector<char> inside;               // the gap after each position lies in the mesh
  std::vector<std::array<int, 2>> edges;  // the distinct pieces, in the order found; points
  std::vector<int> ends;                  // points beginning or ending a chain, ascending

  explicit Chains(const Plot& plot) {
    const int n0 = (int)plot.points.size();
    std::vector<int> byT((size_t)n0), stand((size_t)n0);
    for (int p = 0; p < n0; p++) byT[p] = p;
    std::stable_sort(byT.begin(), byT.end(),
                     [&](int a, int b) { return plot.pointT[a] < plot.pointT[b]; });
    // Runs of the sorted points within the tolerance of their neighbour are one point, the
    // lowest-numbered of the run.
    at.assign((size_t)n0, -1);
    for (int k = 0; k < n0;) {
      int last = k + 1;
      while (last < n0 && plot.sameT(plot.pointT[byT[last - 1]], plot.pointT[byT[last]])) last++;
      const int first = *std::min_element(byT.begin() + k, byT.begin() + last);
      for (int j = k; j < last; j++) stand[byT[j]] = first, at[byT[j]] = (int)holds.size();
      holds.push_back(first);
      k = last;
    }
    const int n = (int)holds.size();
    std::set<std::pair<int, int>> seen;
    std::vector<int> spans((size_t)n + 1, 0);  // pieces opening minus closing at each position
    for (size_t e = 0; 3 * e < plot.pieces.size(); e++) {
      const int a = stand[plot.pieces[3 * e] - 1], b = stand[plot.pieces[3 * e + 1] - 1];
      if (a == b || !seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
      edges.push_back({a, b});
      spans[std::min(at[a], at[b])]++;
      spans[std::max(at[a], at[b])]--;
    }
    inside.assign((size_t)n, 0);
    for (int i = 0, open = 0; i < n; i++) inside[i] = (open += spans[i]) > 0;
    for (int p = 0; p < n0; p++) {
      if (stand[p] != p) continue;
      const int i = at[p];
      if (i == 0 || !inside[i - 1] || !inside[i]) ends.push_back(p);
    }
  }
};

// The failure lines of an output that could not be written (zubOutputFailureLines), and the
// file with the system's reason in *failure when the caller asked for it.
void failedOutput(const ZubSafeOutput& out, const char* kind, const char* file,
                  ZubFileFailure* failure) {
  zubOutputFailureLines(out);
  if (failure) *failure = {kind, file, std::strerror(out.failure())};
}

int plotOverLine(zub_object* obj, const double* P1, const double* P2, const char* name, int dim,
                 ZubFileFailure* failure, std::vector<ZubUnwrittenOutput>* unwritten) {
  auto notWritten = [&](const char* file, const char* why, bool noField = false) {
    if (unwritten) unwritten->push_back({file, why, noField});
  };
  std::printf("  Point P1 %f %f %f \n", P1[0], P1[1], P1[2]);
  std::printf("  Point P2 %f %f %f \n", P2[0], P2[1], P2[2]);
  if (name) std::printf("  Output is not already implemented, a default name will be used \n");
  ZubInt_Status st = {};
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, &st);
  if (nbrVer < 1) {
    notWritten("line.dat", "the mesh has no vertex");
    notWritten("edges.mesh", "the mesh has no vertex");
    return 0;
  }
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
  {
    const Vec d = sub(plot.p2, plot.p1);
    plot.len = dim == 2 ? std::hypot(d.x, d.y) : norm(d);
    plot.tol = zub_CutOnLevelTolerance(obj, 1);
    plot.near2D = 1e3 * plot.tol;
  }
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
      if (dim == 2)
        plot.element(sides);
      else
        plot.tetrahedron(sides);
    }
  }
  if (dim == 3) plot.makePoints();

  const Chains chains(plot);
  const int n = (int)chains.holds.size(), m = (int)chains.edges.size();
  std::printf("  Number of intersected vertices %d \n", n);
  if (n >= 1 && m >= 1)
    std::printf("  %d vertices belong to less than 2 edges\n", (int)chains.ends.size());
  int result = 0;
  if (C < 1) notWritten("line.dat", "no field at the vertices", true);
  if (n < 1) notWritten("edges.mesh", "no point found");
  if (C >= 1) {
    ZubSafeOutput out("line.dat");
    if (!out.file()) {
      failedOutput(out, "Data", "line.dat", failure);
      result = 1;
    } else {
      out.print("# Length-P1 X Y Z Sol\n");
      for (int i = 0; i < n; i++) {
        const int p = chains.holds[i];
        if (i >= 1 && !chains.inside[i - 1]) {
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
    std::printf("  Writing mesh of edges: edges.mesh\n");
    ZubSafeOutput out("edges.mesh");
    if (!out.file()) {
      failedOutput(out, "Mesh", "edges.mesh", failure);
      result = 1;
    } else {
      out.print("MeshVersionFormatted 2\n  \nDimension\n%d\n\n", dim);
      out.print("Vertices \n%d \n", n);
      for (int i = 0; i < n; i++) {
        const Vec& X = plot.points[chains.holds[i]];
        if (dim == 2)
          out.print("%f %f %d \n", X.x, X.y, 1);
        else
          out.print("%f %f %f %d \n", X.x, X.y, X.z, 1);
      }
      out.print("\nCorners \n%d \n", (int)chains.ends.size());
      for (int p : chains.ends) out.print("%d \n", chains.at[p] + 1);
      out.print("\nEdges \n%d \n", m);
      for (const auto& e : chains.edges)
        out.print("%d %d %d\n", chains.at[e[0]] + 1, chains.at[e[1]] + 1, 1);
      out.print("\nEnd \n\n");
      if (!out.commit()) {
        failedOutput(out, "Mesh", "edges.mesh", failure);
        result = 1;
      }
    }
  }
  return result;
}

}  // namespace

int zubPlotOverLine2D(zub_object* obj, const double* p1, const double* p2, const char* name,
                      ZubFileFailure* failure, std::vector<ZubUnwrittenOutput>* unwritten) {
  return obj && p1 && p2 ? plotOverLine(obj, p1, p2, name, 2, failure, unwritten) : 2;
}

int zubPlotOverLine3D(zub_object* obj, const double* p1, const double* p2, const char* name,
                      ZubFileFailure* failure, std::vector<ZubUnwrittenOutput>* unwritten) {
  return obj && p1 && p2 ? plotOverLine(obj, p1, p2, name, 3, failure, unwritten) : 2;
}

int zubPlotOverLine(zub_object* obj, const double* p1, const double* p2, const char* name,
                    ZubFileFailure* failure, std::vector<ZubUnwrittenOutput>* unwritten) {
  int dim = 0;
  ZubInt_Status st = {};
  if (!obj || zub_GetDimension(obj, &dim, &st) != 0) return 2;
  if (dim == 2) return zubPlotOverLine2D(obj, p1, p2, name, failure, unwritten);
  if (dim == 3) return zubPlotOverLine3D(obj, p1, p2, name, failure, unwritten);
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
