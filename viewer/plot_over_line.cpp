// Plot over a line: the points where the segment P1-P2 meets the boundaries of degree-1
// triangles and quadrilaterals (2-D) or of degree-1 tetrahedra (3-D), with the vertex fields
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
// Each element is met as a whole, in both dimensions: the segment is clipped against its sides
// (the edges of a triangle or quadrilateral in the x-y plane, the faces of a tetrahedron),
// within the library's on-level tolerance, so that what a point is (an edge's or a face's
// crossing, a point on an edge or at a vertex, an end of the segment on an element's boundary)
// follows from the sides that hold it and not from the side of a line or plane an end happens
// to lie on. A segment through a vertex, along edges or in a face (also with the vertex layers
// rounded by a mesher) meets the elements around it, an end of the segment on an inner edge or
// face is a point, and an element the segment only touches, or ends in, still gives its
// boundary point; an end inside an element is none. A crossing of one edge or face away from
// its ends is computed as before, from that edge's line or that face's plane, so such rows keep
// their digits.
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
  // A key of its own, {0, 0, vertex} or {0, A, B} (A < B) for a point at a vertex or on an
  // edge of a tetrahedron; {0, 0, 0}: the key is the sorted v[0], v[1] (2-D edge) or v[0..2]
  // (3-D face).
  std::array<int, 3> key = {0, 0, 0};
};

struct Plot {
  int dim;
  // Every coordinate is taken times `scale`, a power of two that brings the largest of the mesh
  // and the segment near 1: the products of two and three coordinates the crossings are made
  // of then neither overflow nor underflow in a mesh of any units (1e-300 to 1e300), and
  // since the scaling is exact they are the same to the bit, once scaled back, as those of
  // the coordinates as given wherever these did neither.
  double scale = 1;
  Vec p1, p2;  // scaled
  const double* crd;
  ZubVertexFields fields;
  // Two crossings closer than `tol` along the segment are one point: |t1 - t2| len <= tol,
  // len the segment's length in the coordinates that decide the crossings (x, y in 2-D).
  double len = 0, tol = 0;
  std::vector<Vec> points;     // scaled
  std::vector<double> pointT;  // t of each point
  std::vector<double> values;  // columns per point
  std::vector<int> pieces;     // three ints per piece: points from 1, then 0
  std::map<std::array<int, 3>, int> keys;

  Vec vertex(int v) const { return {crd[3 * v] * scale, crd[3 * v + 1] * scale, crd[3 * v + 2] * scale}; }
  Vec at(double t) const { return {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y), p1.z + t * (p2.z - p1.z)}; }

  // 2-D candidate on the edge A-B as the tool first computed it: the crossing of the segment
  // with the edge's line when its ends lie on either side (an end on the line counting with
  // the negative side), kept when its weights by the distances to A and B sum to 1 within
  // 1e-6.
  bool edgeCandidate(int A, int B, Candidate& c) const {
    const Vec a = vertex(A), b = vertex(B);
    const double la = a.y - b.y, lb = b.x - a.x, lc = -la * a.x - lb * a.y;
    const double f1 = la * p1.x + lb * p1.y + lc, f2 = la * p2.x + lb * p2.y + lc;
    if ((f1 > 0) == (f2 > 0)) return false;
    const double t = std::fabs(f2 - f1) > 0 ? std::fabs(f1 / (f2 - f1)) : 0;
    const Vec X = at(t);
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double wA = std::hypot(X.x - b.x, X.y - b.y) / ab;
    const double wB = std::hypot(X.x - a.x, X.y - a.y) / ab;
    if (!(std::fabs(wA + wB - 1) < 1e-6)) return false;
    c = {X, t, {A, B, 0}, {wA, wB, 0}, 2};
    return true;
  }

  // Distance in the x-y plane of p from the line of a-b, positive to its left (the coordinates
  // are scaled, so no square overflows).
  static double leftOf(Vec a, Vec b, Vec p) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::sqrt(dx * dx + dy * dy);
    return dx / l * (p.y - a.y) - dy / l * (p.x - a.x);
  }

  // The segment's frame: its unit direction and, across it, one unit vector (2-D, in the x-y
  // plane) or two (3-D); none for a segment of no length.
  Vec along{0, 0, 0}, across[2] = {{0, 0, 0}, {0, 0, 0}};
  void makeFrame() {
    if (!(len > 0)) return;
    const Vec d = sub(p2, p1);
    if (dim == 2) {
      along = {d.x / len, d.y / len, 0};
      across[0] = {-along.y, along.x, 0};
      return;
    }
    along = {d.x / len, d.y / len, d.z / len};
    // Across it: from the axis least along it, then the third direction.
    const double ax = std::fabs(along.x), ay = std::fabs(along.y), az = std::fabs(along.z);
    const Vec e = ax <= ay && ax <= az ? Vec{1, 0, 0} : ay <= az ? Vec{0, 1, 0} : Vec{0, 0, 1};
    const Vec c = cross(along, e);
    const double l = norm(c);
    across[0] = {c.x / l, c.y / l, c.z / l};
    across[1] = cross(along, across[0]);
  }

  // The element of nc corners lies beyond the tolerance of the segment: all its corners more
  // than the tolerance before P1 or past P2 along it, or to one side of a line (2-D) or plane
  // (3-D) that holds it. Such an element holds no point within the tolerance of the segment, so
  // it is not met at all: most elements of a mesh cost these few products.
  bool misses(const int* corner, int nc) const {
    if (!(len > 0)) return false;
    const int axes = dim == 2 ? 1 : 2;
    bool before = true, past = true, below[2] = {true, true}, above[2] = {true, true};
    for (int k = 0; k < nc; k++) {
      Vec d = sub(vertex(corner[k]), p1);
      if (dim == 2) d.z = 0;
      const double u = dot(d, along);
      before = before && u < -tol;
      past = past && u > len + tol;
      for (int a = 0; a < axes; a++) {
        const double v = dot(d, across[a]);
        below[a] = below[a] && v < -tol;
        above[a] = above[a] && v > tol;
      }
    }
    return before || past || below[0] || above[0] || (axes == 2 && (below[1] || above[1]));
  }

  // The crossing of the segment with the line of the 2-D edge A-B, which the segment does not
  // run along, computed as the first tool did (edgeCandidate) so that such rows keep their
  // digits. *inside: it lies on the closed edge within the tolerance; it is then weighted as
  // before by its distances to A and B, else by its place along the edge, clamped to it.
  Candidate edgeCrossing(int A, int B, bool* inside) const {
    const Vec a = vertex(A), b = vertex(B);
    const double la = a.y - b.y, lb = b.x - a.x, lc = -la * a.x - lb * a.y;
    const double f1 = la * p1.x + lb * p1.y + lc, f2 = la * p2.x + lb * p2.y + lc;
    const double t = std::fabs(f2 - f1) > 0 ? std::fabs(f1 / (f2 - f1)) : 0;
    Candidate c = {at(t), t, {A, B, 0}, {0, 0, 0}, 2};
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double along = (b.x - a.x) / ab * (c.X.x - a.x) + (b.y - a.y) / ab * (c.X.y - a.y);
    *inside = along >= -tol && along <= ab + tol;
    if (*inside) {
      c.w[0] = std::hypot(c.X.x - b.x, c.X.y - b.y) / ab;
      c.w[1] = std::hypot(c.X.x - a.x, c.X.y - a.y) / ab;
    } else {
      c.w[1] = std::min(1.0, std::max(0.0, along / ab));
      c.w[0] = 1 - c.w[1];
    }
    return c;
  }

  // c keyed by a vertex or an edge of its own.
  static Candidate keyedBy(Candidate c, const std::array<int, 3>& key) {
    c.keyed = true;
    c.key = key;
    return c;
  }

  // The point of parameter t on the 2-D edge A-B (the segment runs along it there, or meets
  // it at a corner), weighted by its place along the edge; merged with the others at its
  // place along the segment (not keyed).
  Candidate onEdge(int A, int B, double t) const {
    const Vec a = vertex(A), b = vertex(B);
    Candidate c = {at(t), t, {A, B, 0}, {0, 0, 0}, 2, false};
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    const double along = (b.x - a.x) / ab * (c.X.x - a.x) + (b.y - a.y) / ab * (c.X.y - a.y);
    c.w[1] = std::min(1.0, std::max(0.0, along / ab));
    c.w[0] = 1 - c.w[1];
    return c;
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
    const Vec X = at(t);
    const Vec NA = cross(sub(b, X), sub(cc, X)), NB = cross(sub(cc, X), sub(a, X)),
              NC = cross(sub(a, X), sub(b, X));
    *inside = dot(n, NA) >= 0 && dot(n, NB) >= 0 && dot(n, NC) >= 0;
    const double area2 = norm(n);
    return {X, t, {A, B, C, 0}, {norm(NA) / area2, norm(NB) / area2, norm(NC) / area2, 0}, 3};
  }

  // The four lines printed for a face's crossing whose weights do not sum to 1.
  void checkWeights(const Candidate& c) const {
    if (!c.keyed || c.nv != 3 || std::fabs(c.w[0] + c.w[1] + c.w[2] - 1) <= 1e-6) return;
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

  // The key of a keyed candidate: its own, else its sorted edge (2-D) or face (3-D).
  std::array<int, 3> keyOf(const Candidate& c) const {
    std::array<int, 3> key = c.key;
    if (key[2] == 0) {
      key = {c.v[0], c.v[1], dim == 2 ? 0 : c.v[2]};
      if (dim == 2)
        sortTwo(&key[0], &key[1]);
      else
        sortThree(&key[0], &key[1], &key[2]);
    }
    return key;
  }
  // The point of candidate c, from 0: the one made under the same key (mesh edge, face, or a
  // vertex or edge of its own) when there is one, else a new one.
  int point(const Candidate& c) {
    const std::array<int, 3> key = c.keyed ? keyOf(c) : std::array<int, 3>{0, 0, 0};
    if (c.keyed) {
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

  // What the elements give, made into points after the scan in this order, so that a point
  // several of them give keeps the number, and so the place and the digits, of the first list:
  // the pieces of elements whose two crossings the former test finds (where that test was
  // right, the points and pieces it made, in its order), the other pieces, then the points of
  // elements the segment only touches, or enters or leaves through an end inside them.
  std::vector<std::array<Candidate, 2>> formerPieces, newPieces;
  std::vector<Candidate> touches;
  // The keys of the keyed touches kept: a later touch of the same key would give the point the
  // first one gives (made from the pieces or that touch), so it is not kept (all the elements
  // around a vertex the segment passes through touch it).
  std::set<std::array<int, 3>> touchKeys;
  void touch(const Candidate& c) {
    if (!c.keyed || touchKeys.insert(keyOf(c)).second) touches.push_back(c);
  }

  // The two crossings the former test gives the element whose sides (edges in 2-D, faces in
  // 3-D) are listed: in list order, an edge's crossing that edgeCandidate keeps, or a face's
  // whose plane has the segment's ends on either side and whose closed triangle holds it, one
  // of two crossings at one place kept; false unless there are exactly two.
  bool formerPair(const std::vector<std::array<int, 3>>& sides, std::array<Candidate, 2>& pair) const {
    int n = 0;
    for (const auto& s : sides) {
      Candidate c;
      if (dim == 2) {
        if (!edgeCandidate(s[0], s[1], c)) continue;
      } else {
        bool inside = false, apart = false;
        c = faceCrossing(s[0], s[1], s[2], &inside, &apart);
        if (!apart || !inside) continue;
      }
      bool near = false;
      for (int k = 0; k < n; k++) near = near || sameT(pair[k].t, c.t) || (dim == 3 && norm(sub(pair[k].X, c.X)) < 1e-14);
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
          if (dim == 3) checkWeights(c);
          pieces.push_back(point(c) + 1);
        }
        pieces.push_back(0);
      }
    for (const Candidate& c : touches) {
      if (dim == 3) checkWeights(c);
      point(c);
    }
  }

  // The stretch [*lo, *hi] of the segment's parameter on the inner side of n lines (2-D) or
  // planes (3-D), each moved out by the tolerance; g1 and g2 are the distances of P1 and P2
  // from them, positive inside. False when the segment misses it (also for a distance that
  // is not a number).
  bool clip(const double* g1, const double* g2, int n, double* lo, double* hi) const {
    *lo = 0, *hi = 1;
    for (int f = 0; f < n; f++) {
      const bool in1 = g1[f] >= -tol, in2 = g2[f] >= -tol;
      if (!in1 && !in2) return false;
      if (in1 == in2) continue;
      const double t = std::min(1.0, std::max(0.0, g1[f] / (g1[f] - g2[f])));
      if (in2)
        *lo = std::max(*lo, t);
      else
        *hi = std::min(*hi, t);
    }
    if ((*lo - *hi) * len > tol) return false;
    if (*lo > *hi) *lo = *hi = 0.5 * (*lo + *hi);
    return true;
  }

  // What an element gives of the stretch [lo, hi] of the segment inside it, its boundary being
  // n sides (edges in 2-D, faces in 3-D) at distances g1, g2 of P1 and P2 (positive inside).
  // Which sides hold an end decides whether it is sampled, not on which side of a side's line
  // or plane an end lies: an end on the element's boundary is (an end of the segment inside
  // it is not). Two sampled ends apart make a piece of the segment inside the mesh: the two
  // crossings of the former test when they are its ends, else the points made(t, on) makes
  // (on: the sides holding the point, as bits); each point then as rekey(point, on) keys it,
  // so that a point at a vertex (or on an edge in 3-D) is one for all elements around it.
  // A convex element is inside all its sides' lines, so within its stretch a point is on a side
  // when within the tolerance of its line; in a quadrilateral with a reflex corner (`reflex`)
  // a point inside may lie beyond the line of a side at that corner, and is on the side when
  // within the tolerance of the side itself.
  template <class Make, class Rekey>
  void stretch(double lo, double hi, const std::vector<std::array<int, 3>>& sides, const double* g1,
               const double* g2, Make made, Rekey rekey, bool reflex = false) {
    auto candidate = [&](double t, int on) { return rekey(made(t, on), on); };
    const int n = (int)sides.size();
    auto sidesAt = [&](double t) {
      int on = 0;
      for (int f = 0; f < n; f++) {
        const double g = g1[f] + t * (g2[f] - g1[f]);
        if (!reflex) {
          if (g <= tol) on |= 1 << f;
          continue;
        }
        if (!(std::fabs(g) <= tol)) continue;
        const Vec a = vertex(sides[f][0]), b = vertex(sides[f][1]), x = at(t);
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::sqrt(dx * dx + dy * dy);
        const double along = dx / l * (x.x - a.x) + dy / l * (x.y - a.y);
        if (along >= -tol && along <= l + tol) on |= 1 << f;
      }
      return on;
    };
    int onLo = sidesAt(lo), onHi = sidesAt(hi);
    if (!sameT(lo, hi) && onLo && onHi) {
      std::array<Candidate, 2> former;
      if (formerPair(sides, former) &&
          ((sameT(former[0].t, lo) && sameT(former[1].t, hi)) || (sameT(former[0].t, hi) && sameT(former[1].t, lo)))) {
        const bool loFirst = sameT(former[0].t, lo) && sameT(former[1].t, hi);
        formerPieces.push_back({rekey(former[0], loFirst ? onLo : onHi), rekey(former[1], loFirst ? onHi : onLo)});
        return;
      }
      // The two points in the order of their first sides, as the sides are listed.
      const bool loFirst = (onLo & -onLo) <= (onHi & -onHi);
      const double first = loFirst ? lo : hi, second = loFirst ? hi : lo;
      newPieces.push_back({candidate(first, loFirst ? onLo : onHi), candidate(second, loFirst ? onHi : onLo)});
      return;
    }
    if (sameT(lo, hi)) onLo = onHi = onLo | onHi;
    if (onLo) touch(candidate(lo, onLo));
    if (onHi && !sameT(lo, hi)) touch(candidate(hi, onHi));
  }

  // The 2-D element of nc corners `corner` (in order around it) whose edges are listed. The
  // segment meets the closed element in the x-y plane as a tetrahedron is met in 3-D: it is
  // clipped against the element's sides, each moved out by the tolerance, so that a segment
  // through a corner, along an edge, across one edge only, or with an end on an edge gives its
  // points once. A quadrilateral with a reflex corner is met as the two triangles on either
  // side of the diagonal from that corner, whose stretches are joined; a flat element, or one
  // whose sides cross, gives nothing (its neighbours hold what it would).
  void element(const int* corner, int nc, const std::vector<std::array<int, 3>>& sides) {
    const int n = (int)sides.size();
    if (n != nc || n < 3 || n > 4) return;
    Vec c[4];
    for (int k = 0; k < nc; k++) c[k] = vertex(corner[k]);
    // The orientation, from twice the signed area. The coordinates are scaled, so it neither
    // overflows nor, but for an element some 1e-140 of the mesh's size, underflows; such an
    // element's differences are scaled by a power of two (exactly) first.
    auto twiceArea = [&](int e) {
      double area = 0;
      for (int k = 1; k + 1 < nc; k++)
        area += std::scalbn(c[k].x - c[0].x, e) * std::scalbn(c[k + 1].y - c[0].y, e) -
                std::scalbn(c[k + 1].x - c[0].x, e) * std::scalbn(c[k].y - c[0].y, e);
      return area;
    };
    double area = 0;
    for (int k = 1; k + 1 < nc; k++)
      area += (c[k].x - c[0].x) * (c[k + 1].y - c[0].y) - (c[k + 1].x - c[0].x) * (c[k].y - c[0].y);
    if (!(std::fabs(area) > 1e-280)) {
      double span = 0;
      for (int k = 1; k < nc; k++) span = std::max({span, std::fabs(c[k].x - c[0].x), std::fabs(c[k].y - c[0].y)});
      if (!(span > 0) || !std::isfinite(span)) return;
      area = twiceArea(-std::ilogb(span));
    }
    const double turn = area > 0 ? 1 : -1;
    // Per side: the distances (positive inside) of P1 and P2; the cycle edge it is (k: from
    // corner k to k + 1). Every other corner lies inside all sides of a convex element.
    double g1[4], g2[4];
    int sideOf[4] = {-1, -1, -1, -1};
    bool convex = true;
    for (int f = 0; f < n; f++) {
      int k = 0;
      while (k < nc && corner[k] != sides[f][0]) k++;
      if (k == nc) return;
      bool forward = corner[(k + 1) % nc] == sides[f][1];
      if (!forward) {
        if (corner[(k + nc - 1) % nc] != sides[f][1]) return;
        k = (k + nc - 1) % nc;
      }
      sideOf[k] = f;
      // The side's unit direction, turned so that its left is the element's inside.
      const Vec a = vertex(sides[f][0]), b = vertex(sides[f][1]);
      const double sign = forward ? turn : -turn, dx = b.x - a.x, dy = b.y - a.y;
      const double l = sign / std::sqrt(dx * dx + dy * dy), ux = dx * l, uy = dy * l;
      auto inward = [&](Vec p) { return ux * (p.y - a.y) - uy * (p.x - a.x); };
      g1[f] = inward(p1);
      g2[f] = inward(p2);
      double height = 0;
      for (int j = 0; j < nc; j++) {
        if (corner[j] == sides[f][0] || corner[j] == sides[f][1]) continue;
        const double h = inward(c[j]);
        height = std::max(height, h);
        convex = convex && h >= -tol;
      }
      if (!(height > tol)) return;  // also a NaN height
    }
    for (int k = 0; k < nc; k++)
      if (sideOf[k] < 0) return;
    auto made = [&](double t, int on) {
      // A point where the segment crosses the line of a side holding it is that edge's
      // crossing (of the first such side, in list order, that holds it, else of the first
      // one): its digits are those of the edge, the same from both elements that share it.
      Candidate first;
      bool found = false;
      for (int f = 0; f < n; f++) {
        if (!(on & 1 << f) || !(std::fabs(g2[f] - g1[f]) > tol) || !sameT(g1[f] / (g1[f] - g2[f]), t)) continue;
        bool inside = false;
        const Candidate x = edgeCrossing(sides[f][0], sides[f][1], &inside);
        if (inside) return x;
        if (!found) first = x, found = true;
      }
      if (found) return first;
      int f = 0;
      while (!(on & 1 << f)) f++;
      return onEdge(sides[f][0], sides[f][1], t);
    };
    // A point that two sides meeting at a corner hold is keyed by that vertex, so every
    // element around it gives one point (the first one made stands for it).
    auto rekey = [&](const Candidate& c, int on) {
      for (int f = 0; f < n && (on & (on - 1)); f++)
        for (int e = f + 1; e < n; e++) {
          if (!(on & 1 << f) || !(on & 1 << e)) continue;
          for (int a : {sides[f][0], sides[f][1]})
            if (a == sides[e][0] || a == sides[e][1]) return keyedBy(c, {0, 0, a});
        }
      return c;
    };
    double lo = 0, hi = 1;
    if (convex) {
      if (clip(g1, g2, n, &lo, &hi)) stretch(lo, hi, sides, g1, g2, made, rekey);
      return;
    }
    // A reflex corner r (the turn at it against the element's): the triangles (r, r+1, r+2)
    // and (r+2, r+3, r) on either side of the diagonal r - r+2, inside on opposite sides of it.
    int r = -1, reflex = 0;
    for (int k = 0; k < nc; k++)
      if (turn * leftOf(c[(k + nc - 1) % nc], c[k], c[(k + 1) % nc]) < 0) r = k, reflex++;
    if (reflex != 1) return;
    const int q = (r + 2) % 4;
    const double d1 = turn * leftOf(c[r], c[q], p1), d2 = turn * leftOf(c[r], c[q], p2);
    const int first[3] = {sideOf[r], sideOf[(r + 1) % 4], -1}, second[3] = {sideOf[q], sideOf[(q + 1) % 4], -1};
    double lo2 = 0, hi2 = 1;
    bool met[2];
    {
      const double a1[3] = {g1[first[0]], g1[first[1]], -d1}, a2[3] = {g2[first[0]], g2[first[1]], -d2};
      met[0] = clip(a1, a2, 3, &lo, &hi);
      const double b1[3] = {g1[second[0]], g1[second[1]], d1}, b2[3] = {g2[second[0]], g2[second[1]], d2};
      met[1] = clip(b1, b2, 3, &lo2, &hi2);
    }
    if (met[0] && met[1] && (lo2 - hi) * len <= tol && (lo - hi2) * len <= tol) {
      stretch(std::min(lo, lo2), std::max(hi, hi2), sides, g1, g2, made, rekey, true);
      return;
    }
    if (met[0]) stretch(lo, hi, sides, g1, g2, made, rekey, true);
    if (met[1]) stretch(lo2, hi2, sides, g1, g2, made, rekey, true);
  }

  // The tetrahedron whose four faces are listed. The segment meets the closed tetrahedron in
  // one stretch [lo, hi] of its parameter, found by clipping it against the four faces, each
  // moved out by the tolerance so that a segment running along a face, an edge or a vertex
  // (within the rounding of a mesher's layers) meets every tetrahedron around it.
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
    if (!clip(g1, g2, 4, &lo, &hi)) return;
    // A point where the segment crosses the plane of a face holding it (a plane the segment
    // does not run along) is that face's crossing (of the first such face, in list order, that
    // holds it by the signs, else of the first one): its digits are those of the face's plane,
    // the same from both tetrahedra that share a face crossed away from its edges. Any other
    // point (in a face the segment runs in) is placed along the segment and weighted by the
    // tetrahedron's barycentric coordinates.
    auto made = [&](double t, int on) {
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
      c.X = at(t);
      c.t = t;
      c.nv = 4;
      c.keyed = false;
      for (int f = 0; f < 4; f++) {
        c.v[f] = opposite[f];
        c.w[f] = (g1[f] + t * (g2[f] - g1[f])) / h[f];
      }
      return c;
    };
    // A point that three faces hold is keyed by their vertex (the one opposite the fourth
    // face), one that two faces hold by their edge: every tetrahedron around the vertex or the
    // edge gives one point (the first one made stands for it).
    auto rekey = [&](const Candidate& c, int on) {
      int held = 0, free = 0, off[2] = {0, 0};
      for (int f = 0; f < 4; f++)
        if (on & 1 << f) {
          if (held < 2) off[held] = opposite[f];
          held++;
        } else {
          free = f;
        }
      if (held == 3) return keyedBy(c, {0, 0, opposite[free]});
      if (held != 2) return c;
      int edge[2], m = 0;
      for (int k = 0; k < 4; k++)
        if (corner[k] != off[0] && corner[k] != off[1]) edge[m++] = corner[k];
      return keyedBy(c, {0, std::min(edge[0], edge[1]), std::max(edge[0], edge[1])});
    };
    stretch(lo, hi, faces, g1, g2, made, rekey);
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

// The stretch of the segment P1-P2 that the plot crosses: the segment clipped to the mesh's box
// grown by its own size on every side (x and y in 2-D), so that an end far from the mesh (1e15
// or 1e300 away) is replaced by a point near it, and every crossing is then computed from
// points near the elements: from a far end, the rounding of its coordinates alone is larger
// than the elements. An end within the grown box is kept as given, to the bit, so a segment
// near the mesh is crossed exactly as before. Each end of the stretch is computed from the end
// of the segment nearer to it, along the line, with differences of halves (no overflow for
// ends up to the largest double). `error` bounds how far rounding puts either end of the
// stretch off the line (along the line no rounding matters: a component in which the segment
// does not move is exact); `empty` when the line misses the grown box.
struct Stretch {
  double q1[3], q2[3];
  double before = 0;  // |Q1 - P1|
  double error = 0;
  bool empty = false;
};

Stretch clipToMesh(const double* P1, const double* P2, const double* box, int dim) {
  Stretch st;
  for (int c = 0; c < 3; c++) st.q1[c] = P1[c], st.q2[c] = P2[c];
  const int axes = dim == 2 ? 2 : 3;
  double grow = 0;
  for (int c = 0; c < axes; c++) grow = std::max(grow, box[2 * c + 1] - box[2 * c]);
  if (!std::isfinite(grow)) return st;
  if (!(grow > 0)) grow = std::max(1.0, std::fabs(box[0]));
  // The parameter t along P1 -> P2 where the line enters and leaves the grown box, and the
  // same measured from P2 (s = 1 - t, computed from P2 itself: 1 - t loses the digits of a t
  // near 1). Two places are compared by t near P1 and by s near P2.
  auto later = [](double t1, double s1, double t2, double s2) {
    return t1 > 0.5 && t2 > 0.5 ? s1 < s2 : t1 > t2;
  };
  double half[3], tIn = 0, sIn = 1, tOut = 1, sOut = 0;
  int axisIn = -1, axisOut = -1;  // the axis of the face the line enters and leaves by
  double faceIn = 0, faceOut = 0;
  for (int c = 0; c < 3; c++) half[c] = P2[c] * 0.5 - P1[c] * 0.5;
  for (int c = 0; c < axes; c++) {
    const double lo = box[2 * c] - grow, hi = box[2 * c + 1] + grow;
    if (half[c] == 0) {
      if (!(P1[c] >= lo && P1[c] <= hi)) st.empty = true;
      continue;
    }
    const double in = half[c] > 0 ? lo : hi, out = half[c] > 0 ? hi : lo;
    const double ta = (in * 0.5 - P1[c] * 0.5) / half[c], sa = (P2[c] * 0.5 - in * 0.5) / half[c];
    const double tb = (out * 0.5 - P1[c] * 0.5) / half[c], sb = (P2[c] * 0.5 - out * 0.5) / half[c];
    if (later(ta, sa, tIn, sIn)) tIn = ta, sIn = sa, axisIn = c, faceIn = in;
    if (later(tOut, sOut, tb, sb)) tOut = tb, sOut = sb, axisOut = c, faceOut = out;
  }
  if (st.empty || later(tIn, sIn, tOut, sOut) || !(tIn == tIn && tOut == tOut)) {
    st.empty = true;
    return st;
  }
  double length = 0, crossing = 0;  // |P2 - P1| / 2, and the same in the axes that decide crossings
  for (int c = 0; c < 3; c++) length = std::hypot(length, half[c]);
  for (int c = 0; c < axes; c++) crossing = std::hypot(crossing, half[c]);
  // A component's rounding moves the point across the line by the part of it across the line,
  // and along the line by the rest (in 2-D in the x-y plane: z decides no crossing).
  auto offLine = [&](const double* err, double* along) {
    double e = 0;
    *along = 0;
    for (int c = 0; c < axes; c++) {
      const double u = half[c] / crossing;
      e += err[c] * std::sqrt(std::max(0.0, 1 - u * u));
      *along += err[c] * std::fabs(u);
    }
    return e;
  };
  const double eps = 8 * 2.220446049250313e-16;
  // The point of parameter t, from P1 (t) or from P2 (s), whichever is nearer; on the face the
  // line crosses there, the coordinate of that face is the face's own.
  double along = 0;
  auto place = [&](double t, double s, int axis, double face, double* q) {
    const bool fromP1 = t <= s;
    const double* base = fromP1 ? P1 : P2;
    const double k = fromP1 ? 2 * t : -2 * s;
    double err[3];
    for (int c = 0; c < 3; c++) {
      const bool exact = half[c] == 0 || c == axis;
      q[c] = half[c] == 0 ? base[c] : c == axis ? face : base[c] + k * half[c];
      err[c] = exact ? 0 : eps * (std::fabs(base[c]) + std::fabs(k * half[c]));
    }
    double a = 0;
    st.error = std::max(st.error, offLine(err, &a));
    along = std::max(along, a);
  };
  if (tIn > 0) {
    place(tIn, sIn, axisIn, faceIn, st.q1);
    st.before = 2 * tIn * length;
  }
  if (sOut > 0) place(tOut, sOut, axisOut, faceOut, st.q2);
  // Moved along the line by more than a quarter of the margin, an end of the stretch could
  // come into the mesh or past it: such a stretch cannot be placed either.
  if (along > 0.25 * grow) st.error = std::max(st.error, along);
  return st;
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
  plot.crd = obj->verCrd;
  double before = 0;  // |Q1 - P1|: the distances of line.dat are from P1
  {
    double box[6] = {0, 0, 0, 0, 0, 0}, largest = 0;
    zub_ComputeMeshBoundingBoxVertices(obj, box, &st);
    const Stretch stretch = clipToMesh(P1, P2, box, dim);
    const double* q1 = stretch.q1;
    const double* q2 = stretch.q2;
    const double tol = zub_CutOnLevelTolerance(obj, 1);
    if (!stretch.empty && !(stretch.error <= tol)) {
      std::printf("  ## ERROR: %s\n", zubPlotRefusalText(obj, P1, P2).c_str());
      return 1;
    }
    before = stretch.before;
    for (double x : {box[0], box[1], box[2], box[3], box[4], box[5], q1[0], q1[1], q1[2], q2[0], q2[1], q2[2]})
      if (std::isfinite(x)) largest = std::max(largest, std::fabs(x));
    if (largest > 0) plot.scale = std::scalbn(1.0, -std::ilogb(largest));
    plot.p1 = {q1[0] * plot.scale, q1[1] * plot.scale, q1[2] * plot.scale};
    plot.p2 = {q2[0] * plot.scale, q2[1] * plot.scale, q2[2] * plot.scale};
    const Vec d = sub(plot.p2, plot.p1);
    plot.len = dim == 2 ? std::hypot(d.x, d.y) : norm(d);
    plot.tol = tol * plot.scale;
    plot.makeFrame();
  }
  const double unscale = 1 / plot.scale;
  const int F = zub_GetVerSolutionFieldMax(obj);
  std::printf("  Number of solution fields = %d \n \n", F);
  // The fields are laid out by the dimension the file gives (a vector of a planar mesh written
  // in 3-D has three components), whatever the dimension the mesh is crossed in.
  const int fileDim = obj->dim == 2 || obj->dim == 3 ? obj->dim : dim;
  plot.fields = zubVertexFields(obj, fileDim, nbrVer, F);
  const int C = plot.fields.columns;

  const int kinds2[2] = {5, 7}, kinds3[1] = {8};
  const int* kinds = dim == 2 ? kinds2 : kinds3;
  const int nbrKinds = dim == 2 ? 2 : 1;
  std::vector<std::array<int, 3>> sides;
  for (int k = 0; k < nbrKinds; k++) {
    int count = 0, npe = 0;
    zub_GetNumberOfEntities(obj, kinds[k], &count, &st);
    // The corners of each element, in order around it in 2-D, as the mesh lists them, and the
    // sides (edges, or faces by their first three nodes) as the library lists them, by corner.
    const int* corners = count > 0 ? (const int*)zub_GetIndicesArray(obj, kinds[k], &count, &npe, &st) : nullptr;
    std::vector<std::array<int, 3>> local;
    for (int e = 0;; e++) {
      int m = 0;
      const int* l = dim == 2 ? zubEdgeTables(k == 0 ? ZUB_LAT_TRI : ZUB_LAT_QUA, 1, e, &m)
                              : zubFaceTables(ZUB_LAT_TET, 1, e, &m);
      if (!l || m < (dim == 2 ? 2 : 3)) break;
      local.push_back({l[0], l[1], dim == 2 ? 0 : l[2]});
    }
    for (int i = 1; i <= count; i++) {
      // An element beyond the tolerance of the segment is passed by; one with a vertex number
      // out of range goes on to the library's listing of its sides, which names it.
      const int* c = corners ? corners + (size_t)npe * i : nullptr;
      bool known = c != nullptr;
      for (int j = 0; known && j < npe; j++) known = c[j] >= 1 && c[j] <= nbrVer;
      if (known && plot.misses(c, npe)) continue;
      sides.clear();
      if (known) {
        for (const auto& l : local) sides.push_back({c[l[0]], c[l[1]], dim == 2 ? 0 : c[l[2]]});
        if (dim == 3)
          plot.tetrahedron(sides);
        else
          plot.element(c, npe, sides);
        continue;
      }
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
      if (dim == 3)
        plot.tetrahedron(sides);
      else if (c)
        plot.element(c, npe, sides);
    }
  }
  plot.makePoints();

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
        const Vec& q = plot.p1;
        const double d = std::sqrt((q.x - X.x) * (q.x - X.x) + (q.y - X.y) * (q.y - X.y) + (q.z - X.z) * (q.z - X.z));
        out.print("%.17g ", before + d * unscale);
        out.print("%.17g %.17g %.17g ", X.x * unscale, X.y * unscale, X.z * unscale);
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
    ZubSafeOutput out("edges.mesh", ZUB_OUTPUT_MESH);
    if (!out.file()) {
      failedOutput(out, "Mesh", "edges.mesh", failure);
      result = 1;
    } else {
      out.print("MeshVersionFormatted 2\n  \nDimension\n%d\n\n", fileDim);
      out.print("Vertices \n%d \n", n);
      for (int i = 0; i < n; i++) {
        const Vec& X = plot.points[chains.holds[i]];
        out.number(X.x * unscale);
        out.number(X.y * unscale);
        if (fileDim == 3) out.number(X.z * unscale);
        out.print("%d \n", 1);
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
  // A planar mesh written in 3-D is crossed in the plane, as a 2-D one.
  const int dim = zub_WorkingDimension(obj);
  if (dim == 2) return zubPlotOverLine2D(obj, p1, p2, name, failure, unwritten);
  if (dim == 3) return zubPlotOverLine3D(obj, p1, p2, name, failure, unwritten);
  return 2;
}

std::string zubPlotRefusalText(zub_object* obj, const double* p1, const double* p2) {
  const int dim = zub_WorkingDimension(obj);
  ZubInt_Status st{};
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, &st);
  if ((dim != 2 && dim != 3) || nbrVer < 1 || !obj->verCrd || !p1 || !p2) return "";
  double box[6] = {0, 0, 0, 0, 0, 0};
  zub_ComputeMeshBoundingBoxVertices(obj, box, &st);
  const Stretch stretch = clipToMesh(p1, p2, box, dim);
  const double tol = zub_CutOnLevelTolerance(obj, 1);
  if (stretch.empty || stretch.error <= tol) return "";
  return "the segment P1-P2 passes the mesh too far from both its ends to place its crossings in the "
         "elements: rounding puts its points near the mesh up to " +
         zubNumberText(stretch.error) + " off the line, more than the tolerance " + zubNumberText(tol) +
         " of the mesh; give an end nearer the mesh";
}

std::string zubPlotLeftOutText(zub_object* obj) {
  const int dim = zub_WorkingDimension(obj);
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
