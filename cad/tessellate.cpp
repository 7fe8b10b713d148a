// Tessellation of a body: OpenCASCADE's incremental mesher bounds the sag and the angle, then
// triangle sides and edge segments longer than the requested side are split, each new point
// evaluated on its surface or curve, so every point of the result lies on the geometry.
//
// A face's triangles meet its neighbours' along the edges they share, point for point, to the
// bit. The mesher makes one set of points per edge, but each face keeps them in its own frame,
// and faces with different placements (those of a boolean of placed solids) bring them back to
// the model's frame a last bit apart: every face therefore takes one position per mesher point
// on an edge, the first face's, and one per vertex. A side on an edge is split on the edge's own
// curve at the mean of its ends' curve parameters, never at the face's own (u, v) midpoint (on
// a curved edge the two faces' midpoints are different points: the seam would open). Each face
// does this alone, and gets the same points as its neighbour because the choice depends only on
// the edge and the two parameters; the edge's own points follow the same rule. The triangles
// the mesher leaves with two corners at a face's pole are dropped.
//
// A face may also meet itself along two distinct edges that run on one curve between the same
// vertices: an IGES file of separate faces gives a sphere's or a torus's seam so, one edge per
// side. Such twins are found by their curves agreeing within a billionth of the face's size or
// the edges' own tolerance, whichever is larger, and their ends' vertices are one where they lie
// within their tolerance (a reader may give the seam's ends two vertices); each side then takes
// the points the mesher gave the other (splitting its triangles there), at the same positions,
// and both are split on one curve, so that the two sides of the seam get the same points, to
// the bit, as two faces on one edge do, at every size of the model. Edges that agree less
// closely stay apart, and the tessellation counts them with the other edges that only one face
// has (zub_CadGetTessOpenEdges). Nothing is moved but by the tolerance: points are only added.
//
// An inner side is split at its (u, v) midpoint, but where one end is a pole (a point of a
// degenerate edge, where the surface closes on one point whatever the value of one of its
// parameters) at the middle of the meridian to the other end: the mesher joins a ring of points
// to one point of the pole line, and the (u, v) midpoint of such a side lies far around the
// pole from the side, turning the triangles made with it over. Every split keeps the new
// triangles turned as the one they replace, seen along the surface's normal, or takes another
// point or leaves the side whole; the passes are bounded by what the longest side asks.
//
// Each face's triangles are then held against the face's own area (judgeArea), and a face that
// misses it by more than the sag allows is meshed again inside with a finer sag, its points on
// its edges kept (remeshFace); what the kernel reads of a face's mesher points on its edges is
// its own record of them, taken as the face is tessellated, whatever the retry left in the
// shape.
//
// A tessellation is refused before it is made when its triangles would take more memory than
// the process can still get (kBytesPerTriangle each): after the mesher, and during the
// splitting as soon as the count would pass the budget, so that memory never runs out on the
// way.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Bnd_Box.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_LocateExtPC.hxx>
#include <Extrema_POnSurf.hxx>
#include <Extrema_POnCurv.hxx>
#include <ElSLib.hxx>
#include <Geom2d_Curve.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopExp.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cad/cad_internal.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Past this many triangles in one face the side criterion is given up for the face's inner
// sides rather than exhausting memory on a side far below the face's size.
constexpr size_t kMaxFaceTriangles = 8u << 20;
// Bisections of one segment of an edge, in faces as in the edge's own points.
constexpr int kMaxEdgeDepth = 24;
// Passes of splitting beyond the halvings the longest side asks (see tessellateFace).
constexpr int kExtraPasses = 6;
// Memory a triangle of a tessellation takes once shown: the tessellation itself (about 40
// bytes), the mesh made of it with its normals and (u, v) fields, and the draw buffers of the
// viewer; zubel4 -cad with -out peaks at about 460 bytes a triangle over a 3.4 million
// triangle tessellation.
constexpr size_t kBytesPerTriangle = 512;

// How many triangles the tessellation of a body may hold, and how many its faces done so far
// hold.
struct TriangleBudget {
  size_t limit = 0;
  size_t used = 0;
};

enum class Outcome { Done, Failed, OverBudget };

double distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

double squareDistance(const double* a, const double* b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The normal of triangle (p, q, r) into n, times twice its area; false when the corners lie on
// one line to rounding (two at one point, as the mesher's at a pole, or three on a cone's
// meridian): such a triangle has no turning to keep, and its pieces have none either.
bool turningOf(const double* p, const double* q, const double* r, double* n) {
  const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, w[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
  n[0] = u[1] * w[2] - u[2] * w[1];
  n[1] = u[2] * w[0] - u[0] * w[2];
  n[2] = u[0] * w[1] - u[1] * w[0];
  const double longest = std::max({squareDistance(p, q), squareDistance(q, r), squareDistance(r, p)});
  return dot(n, n) > 1e-18 * longest * longest;
}

uint64_t sideKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// A map from side keys (sideKey, never all ones) to small values, by open addressing in flat
// arrays: a pass looks every side of every triangle up, and a node per entry
// (std::unordered_map) took as long as the rest of the splitting. A value's address holds until
// the next emplace.
template <class Value>
class SideMap {
 public:
  explicit SideMap(size_t expected = 0) {
    size_t capacity = 16;
    while (capacity < expected + expected / 2) capacity <<= 1;
    rebuild(capacity);
  }
  // The entry of `key`, made with `value` where there is none; and whether it was made.
  std::pair<Value*, bool> emplace(uint64_t key, const Value& value) {
    if (4 * (size_ + 1) > 3 * keys_.size()) grow();
    size_t i = slot(key);
    for (; keys_[i] != kEmpty; i = (i + 1) & mask_)
      if (keys_[i] == key) return {&values_[i], false};
    keys_[i] = key;
    values_[i] = value;
    ++size_;
    return {&values_[i], true};
  }
  Value* find(uint64_t key) {
    for (size_t i = slot(key); keys_[i] != kEmpty; i = (i + 1) & mask_)
      if (keys_[i] == key) return &values_[i];
    return nullptr;
  }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t(0);
  size_t slot(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
  void rebuild(size_t capacity) {
    keys_.assign(capacity, kEmpty);
    values_.assign(capacity, Value());
    mask_ = capacity - 1;
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
  }
  void grow() {
    std::vector<uint64_t> keys;
    std::vector<Value> values;
    keys.swap(keys_);
    values.swap(values_);
    rebuild(2 * keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == kEmpty) continue;
      size_t j = slot(keys[i]);
      while (keys_[j] != kEmpty) j = (j + 1) & mask_;
      keys_[j] = keys[i];
      values_[j] = values[i];
    }
  }
  std::vector<uint64_t> keys_;
  std::vector<Value> values_;
  size_t size_ = 0, mask_ = 0;
  int shift_ = 64;
};

// The curves of a body's edges, in the body's edge order (null for degenerate edges), shared by
// every face so that the faces on one edge evaluate the same curve.
using EdgeCurves = std::vector<std::unique_ptr<BRepAdaptor_Curve>>;

// A triangle side on an edge of its face: the edge's curve, the edge's curve in the face's
// (u, v) plane, and the curve parameters of the side's ends and the curve's points there, t0
// and p0 at its lower point number. On an edge that takes its twin's points the curve and its
// parameters are the twin's; `own` is then the edge's own curve (null when the twin's is the
// edge's) and o0, o1 the ends' parameters on it, where its pcurve gives a new point's (u, v).
struct BoundarySide {
  const BRepAdaptor_Curve* curve;
  const Geom2d_Curve* pcurve;
  double t0, t1;
  gp_Pnt p0, p1;
  int depth;
  bool twin = false;
  const BRepAdaptor_Curve* own = nullptr;
  double o0 = 0, o1 = 0;
  // The point that split the side, once split: an edge inside the face (not on its border) has
  // triangles on both sides, and the second finds the first one's point.
  int midpoint = -1;
  // The face's plane, where it is one: a new point's (u, v) is its own on the plane, and no
  // pcurve is looked for (OpenCASCADE projects the edge's curve anew at each asking, which took
  // a fortieth of a pyramid's 2,000 faces' whole tessellation); pcurve is then null.
  const gp_Pln* plane = nullptr;
};

// The parameter between s0 and s1 (in either order) of the point of `curve` nearest p, which
// lies on the curve or within a billionth of the face's size of it: the point of an edge that
// a twin's curve gives, sought from the middle; the middle when the search fails.
double parameterOn(const BRepAdaptor_Curve& curve, const gp_Pnt& p, double s0, double s1) {
  const double guess = 0.5 * (s0 + s1);
  Extrema_LocateExtPC nearest(p, curve, guess, std::min(s0, s1), std::max(s0, s1),
                              Precision::PConfusion());
  return nearest.IsDone() ? nearest.Point().Parameter() : guess;
}

// An edge that takes the points of its twin, the other edge of its face on the same curve
// between the same vertices: the twin's number (from 1) and the edge's points.
struct TwinEdge {
  int edge = 0;
  // The edge's points on the face once joined (point numbers from 0), in its own order, with
  // their parameters on the twin's curve and on its own.
  std::vector<int> points;
  std::vector<double> alongTwin, own;
};
// The twins of one face, by the number of the edge that takes the points.
using FaceTwins = std::unordered_map<int, TwinEdge>;

// The sides of a face's triangulation that lie on its edges, keyed by sideKey, read from the
// mesher's polygon of each edge on the face (a seam edge twice, once per side of the seam).
struct FaceBoundary {
  std::unordered_map<uint64_t, BoundarySide> sides;
  std::vector<Handle(Geom2d_Curve)> pcurves;
  // Per point of the face: whether it lies on an edge. Only a side between two such points can
  // be on an edge, which spares the look-up for nearly every side.
  std::vector<char> onEdge;
  // Per point: 0, or the coordinate of (u, v) that is free where the point lies on a degenerate
  // edge (kPoleU for u, kPoleV for v), a pole of a sphere or the apex of a cone, where every
  // value of it gives the one point.
  std::vector<char> pole;
  // The face's plane, where it is one (see BoundarySide::plane).
  std::optional<gp_Pln> plane;
};
constexpr char kPoleU = 1, kPoleV = 2;

// The curve in the (u, v) plane that runs through the polygon's own (u, v) points. A seam edge
// has two, one per side of the seam, and the mesher's polygon for one orientation of the edge
// may lie on the other side's pcurve (it does on a cylinder's seam): the polygon's ends decide.
// Null when neither fits; the face's sides on that edge are then split like inner ones.
Handle(Geom2d_Curve) pcurveOfPolygon(const TopoDS_Edge& edge, const TopoDS_Face& face,
                                     const Poly_PolygonOnTriangulation& polygon,
                                     const Poly_Triangulation& mesh, double tolerance) {
  const int n = polygon.NbNodes();
  auto fits = [&](const Handle(Geom2d_Curve)& pcurve) {
    if (pcurve.IsNull()) return false;
    for (int i : {1, n}) {
      if (pcurve->Value(polygon.Parameter(i)).Distance(mesh.UVNode(polygon.Node(i))) > tolerance)
        return false;
    }
    return true;
  };
  double first, last;
  Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
  if (fits(pcurve)) return pcurve;
  if (BRep_Tool::IsClosed(edge, face)) {
    pcurve = BRep_Tool::CurveOnSurface(TopoDS::Edge(edge.Reversed()), face, first, last);
    if (fits(pcurve)) return pcurve;
  }
  return Handle(Geom2d_Curve)();
}

// How far a pcurve may be from the mesher's (u, v) of its polygon: both evaluate the same
// curve, so they agree to rounding; a wrong side of a seam is off by a period.
double pcurveTolerance(const Poly_Triangulation& mesh) {
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  for (int i = 1; i <= mesh.NbNodes(); ++i) {
    const gp_Pnt2d q = mesh.UVNode(i);
    if (i == 1 || q.X() < umin) umin = q.X();
    if (i == 1 || q.X() > umax) umax = q.X();
    if (i == 1 || q.Y() < vmin) vmin = q.Y();
    if (i == 1 || q.Y() > vmax) vmax = q.Y();
  }
  return 1e-7 * (1 + std::hypot(umax - umin, vmax - vmin));
}

void readBoundary(const TopoDS_Face& face, const Handle(Poly_Triangulation)& mesh,
                  const TopLoc_Location& location, const TopTools_IndexedMapOfShape& edgeMap,
                  const EdgeCurves& curves, const FaceTwins& twins, size_t npoints,
                  FaceBoundary& boundary) {
  const double tolerance = pcurveTolerance(*mesh);
  boundary.onEdge.assign(npoints, 0);
  boundary.pole.assign(npoints, 0);
  const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  for (TopExp_Explorer it(forward, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    const int index = edgeMap.FindIndex(edge);
    if (index < 1) continue;
    if (BRep_Tool::Degenerated(edge)) {
      // The mesher's points along a pole keep the (u, v) of their place on the degenerate edge:
      // they differ in the coordinate the edge runs along.
      const Handle(Poly_PolygonOnTriangulation)& polygon =
          BRep_Tool::PolygonOnTriangulation(edge, mesh, location);
      if (polygon.IsNull() || polygon->NbNodes() < 2) continue;
      const gp_Pnt2d first = mesh->UVNode(polygon->Node(1));
      const gp_Pnt2d last = mesh->UVNode(polygon->Node(polygon->NbNodes()));
      const char free = std::fabs(last.X() - first.X()) >= std::fabs(last.Y() - first.Y()) ? kPoleU : kPoleV;
      for (int i = 1; i <= polygon->NbNodes(); ++i) boundary.pole[polygon->Node(i) - 1] = free;
      continue;
    }
    if (!curves[index - 1]) continue;
    const Handle(Poly_PolygonOnTriangulation)& polygon =
        BRep_Tool::PolygonOnTriangulation(edge, mesh, location);
    if (polygon.IsNull() || !polygon->HasParameters() || polygon->NbNodes() < 2) continue;
    Handle(Geom2d_Curve) pcurve;
    if (!boundary.plane) {
      pcurve = pcurveOfPolygon(edge, forward, *polygon, *mesh, tolerance);
      if (pcurve.IsNull()) continue;
      boundary.pcurves.push_back(pcurve);
    }
    // An edge that takes its twin's points is split on the twin's curve, at the twin's
    // parameters of the matching points, as the twin's own sides are.
    const BRepAdaptor_Curve* curve = curves[index - 1].get();
    const auto twin = twins.find(index);
    const bool twinned = twin != twins.end();
    const BRepAdaptor_Curve* own = nullptr;
    if (twinned && twin->second.edge != index) {
      own = curve;
      curve = curves[twin->second.edge - 1].get();
    }
    const int n = twinned ? static_cast<int>(twin->second.points.size()) : polygon->NbNodes();
    auto curveParameter = [&](int i) {
      return twinned ? twin->second.alongTwin[i - 1] : polygon->Parameter(i);
    };
    auto ownParameter = [&](int i) { return twinned ? twin->second.own[i - 1] : polygon->Parameter(i); };
    auto point = [&](int i) { return twinned ? twin->second.points[i - 1] : polygon->Node(i) - 1; };
    gp_Pnt previous = curve->Value(curveParameter(1));
    for (int i = 1; i < n; ++i) {
      const gp_Pnt next = curve->Value(curveParameter(i + 1));
      const int a = point(i), b = point(i + 1);
      if (a != b) {
        BoundarySide s{curve, pcurve.get(), curveParameter(i), curveParameter(i + 1),
                       previous,  next,         0,  twinned, own, ownParameter(i), ownParameter(i + 1)};
        if (a > b) {
          std::swap(s.t0, s.t1);
          std::swap(s.p0, s.p1);
          std::swap(s.o0, s.o1);
        }
        if (boundary.plane) s.plane = &*boundary.plane;
        boundary.sides.emplace(sideKey(a, b), s);
        boundary.onEdge[a] = boundary.onEdge[b] = 1;
      }
      previous = next;
    }
  }
}

// The unit normal of the surface at (u, v), and the point there; a null vector where the
// surface has none (at a pole).
gp_Vec surfaceNormal(const BRepAdaptor_Surface& surface, double u, double v, gp_Pnt& p) {
  gp_Vec du, dv;
  surface.D1(u, v, p, du, dv);
  gp_Vec n = du.Crossed(dv);
  const double length = n.Magnitude();
  return length > 0 ? n / length : gp_Vec(0, 0, 0);
}

// A triangle whose normal makes a cosine below this with the surface's stands across it.
constexpr double kAcross = 1e-6;

// Whether a side on an edge is split in a pass with the requested side length: as the edge's
// own points are (see tessellateEdge), so that every face on the edge gets the same points.
bool edgeSideSplits(const BoundarySide& s, double side) {
  return s.depth < kMaxEdgeDepth && s.p0.Distance(s.p1) > side;
}

// The point that splits a side on an edge: on the curve at the mean of its ends' parameters t,
// with the (u, v) of the edge's own parameter o there, as the mesher gives its points on the
// edge theirs: an edge's curve and pcurve may part by up to its tolerance, and a (u, v) found on
// the surface instead could fall beyond a neighbour's and turn a triangle over.
struct EdgeSplit {
  double t, o;
  gp_Pnt p;
  gp_Pnt2d uv;
};
EdgeSplit edgeSplitOf(const BoundarySide& s) {
  EdgeSplit at;
  at.t = 0.5 * (s.t0 + s.t1);
  at.p = s.curve->Value(at.t);
  at.o = s.own ? parameterOn(*s.own, at.p, s.o0, s.o1) : at.t;
  if (s.plane) {
    double u, v;
    ElSLib::Parameters(*s.plane, at.p, u, v);
    at.uv.SetCoord(u, v);
  } else {
    at.uv = s.pcurve->Value(at.o);
  }
  return at;
}

// Adds a point to the face (a point on an edge when `onEdge`); its number from 0.
inline int addFacePoint(ZubCadFaceTess& tess, FaceBoundary& boundary, const gp_Pnt& p, double u,
                        double v, bool onEdge) {
  const int index = static_cast<int>(tess.uv.size() / 2);
  boundary.onEdge.push_back(onEdge);
  boundary.pole.push_back(0);
  tess.uv.push_back(u);
  tess.uv.push_back(v);
  tess.xyz.push_back(p.X());
  tess.xyz.push_back(p.Y());
  tess.xyz.push_back(p.Z());
  return index;
}

// Splits the side (a, b) on an edge at its point (edgeSplitOf): the point is added to the face
// and the side's two halves to its sides on edges; the point's number.
int splitEdgeSide(ZubCadFaceTess& tess, FaceBoundary& boundary, BoundarySide& onEdge, int a, int b) {
  const BoundarySide s = onEdge;
  const EdgeSplit at = edgeSplitOf(s);
  const int index = addFacePoint(tess, boundary, at.p, at.uv.X(), at.uv.Y(), true);
  onEdge.midpoint = index;
  // The new point has the highest number, so t0 and t1 stay at the lower ends.
  BoundarySide low{s.curve, s.pcurve, s.t0, at.t, s.p0, at.p, s.depth + 1, s.twin, s.own, s.o0, at.o};
  BoundarySide high{s.curve, s.pcurve, s.t1, at.t, s.p1, at.p, s.depth + 1, s.twin, s.own, s.o1, at.o};
  low.plane = high.plane = s.plane;
  boundary.sides.emplace(sideKey(std::min(a, b), index), low);
  boundary.sides.emplace(sideKey(std::max(a, b), index), high);
  return index;
}

// The triangles that replace triangle v (corners in turning order) when its sides v[i] to
// v[i + 1] with m[i] != -1 are split at the points m[i]: 3 corners each into `out`, their
// count of corners returned (0 when no side is split). Corners are v's and m's values. Inlined:
// it runs for every triangle of every pass.
[[gnu::always_inline]] inline int cutTriangle(const int v[3], const int m[3], int* out) {
  const int count = (m[0] != -1) + (m[1] != -1) + (m[2] != -1);
  if (count == 0) return 0;
  if (count == 3) {
    const int made[12] = {v[0], m[0], m[2], m[0], v[1], m[1], m[2], m[1], v[2], m[0], m[1], m[2]};
    std::copy(made, made + 12, out);
    return 12;
  }
  if (count == 1) {
    const int i = m[0] != -1 ? 0 : (m[1] != -1 ? 1 : 2);
    const int a = v[i], b = v[(i + 1) % 3], c = v[(i + 2) % 3];
    const int made[6] = {a, m[i], c, m[i], b, c};
    std::copy(made, made + 6, out);
    return 6;
  }
  // Two sides split: i is the first of them in turning order, i + 1 the second.
  const int i = m[0] == -1 ? 1 : (m[1] == -1 ? 2 : 0);
  const int a = v[i], b = v[(i + 1) % 3], c = v[(i + 2) % 3];
  const int mab = m[i], mbc = m[(i + 1) % 3];
  const int made[9] = {mab, b, mbc, a, mab, mbc, a, mbc, c};
  std::copy(made, made + 9, out);
  return 9;
}

// A side on an edge is split on the edge's curve whatever its triangle is, so that the face
// on the edge's other side meets this one point for point. The mesher lays thin triangles
// along a curved edge, and the curve between a segment's ends may bulge past the triangle's
// other sides (a cylinder with a bore across it, side 0.01: 3,465 triangles turned over, their
// pieces split on and on): the point then lies outside its triangle, and a piece made with it
// turns over. Before the pass, the side such a point lies beyond is swapped for the other
// diagonal of the two triangles on it, where the two that replace them turn as the two did
// along the surface's normal at their corners; the triangle then on the edge reaches farther
// into the face, and is looked at again (at most kFlipsPerTriangle times for each that was
// turned). Points are neither moved nor added and no side on an edge changes: the faces still
// meet, and a seam stays closed. Sides on no edge of a triangle left turned over are split as
// usual, and its pieces then turn over as the pass makes them.
constexpr int kFlipsPerTriangle = 8;
constexpr double kSwapLean = 0.5;
void makeRoomForEdgePoints(ZubCadFaceTess& tess, const BRepAdaptor_Surface& surface,
                           FaceBoundary& boundary, double side) {
  const size_t ntri = tess.tris.size() / 3;
  auto at = [&](int point) { return &tess.xyz[3 * static_cast<size_t>(point)]; };
  // The surface's unit normal at the face's points, once asked for.
  std::unordered_map<int, gp_Vec> normals;
  auto normalAt = [&](int point) -> const gp_Vec& {
    auto found = normals.find(point);
    if (found != normals.end()) return found->second;
    gp_Pnt p;
    const size_t k = 2 * static_cast<size_t>(point);
    return normals.emplace(point, surfaceNormal(surface, tess.uv[k], tess.uv[k + 1], p)).first->second;
  };
  // The points that will split the triangle's sides on edges in the pass, and their normals.
  struct Candidate {
    const BoundarySide* side;
    double p[3];
    gp_Vec normal;
  };
  Candidate made[3];
  // The cosine of the angle between triangle (p, q, r) and `along`; 0 where it has no turning
  // (its corners on one line) or `along` is null.
  auto cosine = [&](const double* p, const double* q, const double* r, const gp_Vec& along) {
    double n[3];
    if (!turningOf(p, q, r, n) || along.SquareMagnitude() == 0) return 0.0;
    return (n[0] * along.X() + n[1] * along.Y() + n[2] * along.Z()) / (std::sqrt(dot(n, n)) * along.Magnitude());
  };
  // How the triangle turns along `along`: +1, -1, or 0 where it has no turning or stands across
  // the surface.
  auto turning = [&](const double* p, const double* q, const double* r, const gp_Vec& along) {
    const double c = cosine(p, q, r, along);
    return c > kAcross ? 1 : (c < -kAcross ? -1 : 0);
  };
  auto cornersAlong = [&](const int* v) { return normalAt(v[0]) + normalAt(v[1]) + normalAt(v[2]); };
  // The inner sides of triangle t (bits 1 << i for side v[i] to v[i + 1]) to swap so that the
  // points on its edge sides fall inside it; 0 when its pieces turn as it does.
  auto blocked = [&](size_t t) {
    const int* v = &tess.tris[3 * t];
    const int c[3] = {v[0] - 1, v[1] - 1, v[2] - 1};
    int m[3] = {-1, -1, -1};
    int inner = 0;
    double off = 0;
    for (int i = 0; i < 3; ++i) {
      const int a = c[i], b = c[(i + 1) % 3];
      if (boundary.onEdge[a] && boundary.onEdge[b]) {
        const auto s = boundary.sides.find(sideKey(a, b));
        if (s != boundary.sides.end()) {
          if (!edgeSideSplits(s->second, side)) continue;
          // The point's (u, v), which may take a search on a twin's curve, only once the
          // point is far from the side's middle.
          Candidate& x = made[i];
          x.side = &s->second;
          const gp_Pnt p = s->second.curve->Value(0.5 * (s->second.t0 + s->second.t1));
          x.p[0] = p.X();
          x.p[1] = p.Y();
          x.p[2] = p.Z();
          const double middle[3] = {0.5 * (at(a)[0] + at(b)[0]), 0.5 * (at(a)[1] + at(b)[1]),
                                    0.5 * (at(a)[2] + at(b)[2])};
          off = std::max(off, squareDistance(x.p, middle));
          m[i] = -2 - i;
          continue;
        }
      }
      inner |= 1 << i;
    }
    if (m[0] == -1 && m[1] == -1 && m[2] == -1) return 0;
    double parent[3];
    if (!turningOf(at(c[0]), at(c[1]), at(c[2]), parent)) return 0;
    // Points within a tenth of the triangle's least height of its sides' middles tilt no
    // piece by more than 6 degrees from it.
    const double longest = std::max({squareDistance(at(c[0]), at(c[1])), squareDistance(at(c[1]), at(c[2])),
                                     squareDistance(at(c[2]), at(c[0]))});
    if (off * longest < 0.01 * dot(parent, parent)) return 0;
    const int sense = turning(at(c[0]), at(c[1]), at(c[2]), cornersAlong(c));
    if (sense == 0 || inner == 0) return 0;
    for (int i = 0; i < 3; ++i) {
      if (m[i] == -1) continue;
      const gp_Pnt2d uv = edgeSplitOf(*made[i].side).uv;
      gp_Pnt onSurface;
      made[i].normal = surfaceNormal(surface, uv.X(), uv.Y(), onSurface);
    }
    int pieces[12];
    const int n = cutTriangle(c, m, pieces);
    auto position = [&](int corner) { return corner <= -2 ? made[-2 - corner].p : at(corner); };
    auto normal = [&](int corner) { return corner <= -2 ? made[-2 - corner].normal : normalAt(corner); };
    int swap = 0;
    bool failed = false;
    for (int k = 0; k < n; k += 3) {
      const int* q = &pieces[k];
      const gp_Vec along = normal(q[0]) + normal(q[1]) + normal(q[2]);
      if (turning(position(q[0]), position(q[1]), position(q[2]), along) != -sense) continue;
      failed = true;
      // The sides of t the piece keeps whole.
      for (int i = 0; i < 3; ++i) {
        if (!(inner & (1 << i))) continue;
        for (int j = 0; j < 3; ++j)
          if (q[j] == c[i] && q[(j + 1) % 3] == c[(i + 1) % 3]) swap |= 1 << i;
      }
    }
    return failed ? (swap ? swap : inner) : 0;
  };
  std::vector<size_t> work;
  for (size_t t = 0; t < ntri; ++t) {
    const int* v = &tess.tris[3 * t];
    const bool onEdge = (boundary.onEdge[v[0] - 1] && boundary.onEdge[v[1] - 1]) ||
                        (boundary.onEdge[v[1] - 1] && boundary.onEdge[v[2] - 1]) ||
                        (boundary.onEdge[v[2] - 1] && boundary.onEdge[v[0] - 1]);
    if (onEdge && blocked(t)) work.push_back(t);
  }
  if (work.empty()) return;
  // The triangles on each side, by the side's points (from 1), of the triangles with a corner
  // on an edge: the only ones looked across. A triangle worked on has a side on an edge, and
  // each of its other sides an end of that one, which the triangle across has too; a swap keeps
  // that corner in both triangles, and a fan has the edge's new point in all three.
  const size_t expected = [&] {
    size_t n = 0;
    for (size_t t = 0; t < ntri; ++t) {
      const int* v = &tess.tris[3 * t];
      n += boundary.onEdge[v[0] - 1] || boundary.onEdge[v[1] - 1] || boundary.onEdge[v[2] - 1];
    }
    return 3 * n;
  }();
  SideMap<std::array<int, 2>> across(expected);
  auto attach = [&](size_t t, bool on) {
    for (int i = 0; i < 3; ++i) {
      std::array<int, 2>& pair =
          *across.emplace(sideKey(tess.tris[3 * t + i], tess.tris[3 * t + (i + 1) % 3]), std::array<int, 2>{-1, -1}).first;
      const int me = static_cast<int>(t);
      if (on)
        (pair[0] < 0 ? pair[0] : pair[1]) = me;
      else
        (pair[0] == me ? pair[0] : pair[1]) = -1;
    }
  };
  for (size_t t = 0; t < ntri; ++t) {
    const int* v = &tess.tris[3 * t];
    if (boundary.onEdge[v[0] - 1] || boundary.onEdge[v[1] - 1] || boundary.onEdge[v[2] - 1]) attach(t, true);
  }
  // The triangle across side (x, y) of triangle t, which runs the side the other way (y, x, w):
  // its number and its third corner; false where the side has none.
  auto triangleAcross = [&](size_t t, int x, int y, int* other, int* w) {
    const std::array<int, 2>* found = across.find(sideKey(x, y));
    if (!found) return false;
    *other = (*found)[0] == static_cast<int>(t) ? (*found)[1] : (*found)[0];
    if (*other < 0) return false;
    const int* w3 = &tess.tris[3 * static_cast<size_t>(*other)];
    int j = 0;
    while (j < 3 && !(w3[j] == y && w3[(j + 1) % 3] == x)) ++j;
    if (j == 3) return false;
    *w = w3[(j + 2) % 3];
    return true;
  };
  // Swaps side i of triangle t with the triangle across it, when the two that replace them
  // turn as they do; true when swapped.
  auto swapSide = [&](size_t t, int i) {
    int* v = &tess.tris[3 * t];
    const int x = v[i], y = v[(i + 1) % 3], z = v[(i + 2) % 3];
    int other = -1, w = 0;
    if (!triangleAcross(t, x, y, &other, &w)) return false;
    int* w3 = &tess.tris[3 * static_cast<size_t>(other)];
    // The new diagonal must not be a side on an edge (two points of an edge a split parted).
    if (w == z || boundary.sides.count(sideKey(z - 1, w - 1))) return false;
    const int before[2][3] = {{x - 1, y - 1, z - 1}, {y - 1, x - 1, w - 1}};
    const int after[2][3] = {{x - 1, w - 1, z - 1}, {w - 1, y - 1, z - 1}};
    double lean[2];
    for (int k = 0; k < 2; ++k) {
      const int* c = before[k];
      lean[k] = cosine(at(c[0]), at(c[1]), at(c[2]), cornersAlong(c));
    }
    const int sense = lean[0] > kAcross ? 1 : (lean[0] < -kAcross ? -1 : 0);
    if (sense == 0 || !(lean[1] * sense > kAcross)) return false;
    // The two that replace them lean no more than the more leaning of the two did, or than 60
    // degrees: a swap must not stand a triangle across the surface (three points of a circle
    // of a surface of revolution lie in the circle's plane).
    const double least = std::min({lean[0] * sense, lean[1] * sense, kSwapLean});
    for (const auto& c : after)
      if (!(cosine(at(c[0]), at(c[1]), at(c[2]), cornersAlong(c)) * sense >= least)) return false;
    attach(t, false);
    attach(static_cast<size_t>(other), false);
    for (int k = 0; k < 3; ++k) {
      v[k] = after[0][k] + 1;
      w3[k] = after[1][k] + 1;
    }
    attach(t, true);
    attach(static_cast<size_t>(other), true);
    return true;
  };
  // Where no swap does, the point of t's one side on an edge is put in now, and t and the
  // triangle across its side i made into a fan from the point, when every triangle of the fan
  // turns as the two did and leans as little (the point lies beyond side i, but within the
  // two). The fan's sides on the edge, halves of t's, are looked at again as t's was.
  auto fanFrom = [&](size_t t, int i) {
    int* v = &tess.tris[3 * t];
    int e = -1;
    for (int k = 0; k < 3; ++k) {
      const int a = v[k] - 1, b = v[(k + 1) % 3] - 1;
      if (!boundary.onEdge[a] || !boundary.onEdge[b]) continue;
      const auto s = boundary.sides.find(sideKey(a, b));
      if (s == boundary.sides.end() || !edgeSideSplits(s->second, side)) continue;
      if (e >= 0) return false;
      e = k;
    }
    if (e < 0 || e == i) return false;
    int other = -1, w = 0;
    if (!triangleAcross(t, v[i], v[(i + 1) % 3], &other, &w)) return false;
    const int* w3 = &tess.tris[3 * static_cast<size_t>(other)];
    // The cavity's corners after the point, in turning order: from the edge side's far end
    // round to its near end, with w between the ends of side i.
    const int a = v[e], b = v[(e + 1) % 3], c = v[(e + 2) % 3];
    const int ring[4] = {b, i == (e + 1) % 3 ? w : c, i == (e + 1) % 3 ? c : w, a};
    BoundarySide& onEdge = boundary.sides.find(sideKey(a - 1, b - 1))->second;
    const EdgeSplit split = edgeSplitOf(onEdge);
    const double p[3] = {split.p.X(), split.p.Y(), split.p.Z()};
    gp_Pnt onSurface;
    const gp_Vec normal = surfaceNormal(surface, split.uv.X(), split.uv.Y(), onSurface);
    const int before[2][3] = {{v[0] - 1, v[1] - 1, v[2] - 1}, {w3[0] - 1, w3[1] - 1, w3[2] - 1}};
    double lean[2];
    for (int k = 0; k < 2; ++k) lean[k] = cosine(at(before[k][0]), at(before[k][1]), at(before[k][2]), cornersAlong(before[k]));
    const int sense = lean[0] > kAcross ? 1 : (lean[0] < -kAcross ? -1 : 0);
    if (sense == 0 || !(lean[1] * sense > kAcross)) return false;
    const double least = std::min({lean[0] * sense, lean[1] * sense, kSwapLean});
    for (int k = 0; k < 3; ++k) {
      const int q = ring[k] - 1, r = ring[k + 1] - 1;
      if (!(cosine(p, at(q), at(r), normal + normalAt(q) + normalAt(r)) * sense >= least)) return false;
    }
    // An edge inside the face has its point made once, by the first of its two triangles.
    const int m = (onEdge.midpoint >= 0 ? onEdge.midpoint : splitEdgeSide(tess, boundary, onEdge, a - 1, b - 1)) + 1;
    attach(t, false);
    attach(static_cast<size_t>(other), false);
    const int fan[3][3] = {{m, ring[0], ring[1]}, {m, ring[1], ring[2]}, {m, ring[2], ring[3]}};
    std::copy(fan[0], fan[0] + 3, &tess.tris[3 * t]);
    std::copy(fan[1], fan[1] + 3, &tess.tris[3 * static_cast<size_t>(other)]);
    tess.tris.insert(tess.tris.end(), fan[2], fan[2] + 3);
    const size_t last = tess.tris.size() / 3 - 1;
    attach(t, true);
    attach(static_cast<size_t>(other), true);
    attach(last, true);
    work.push_back(t);
    work.push_back(static_cast<size_t>(other));
    work.push_back(last);
    return true;
  };
  // A diagonal a swap made is not swapped back.
  std::unordered_set<uint64_t> swapped;
  size_t flipsLeft = kFlipsPerTriangle * work.size();
  while (!work.empty() && flipsLeft > 0) {
    const size_t t = work.back();
    work.pop_back();
    const int sides = blocked(t);
    bool changed = false;
    for (int i = 0; i < 3 && flipsLeft > 0; ++i) {
      if (!(sides & (1 << i))) continue;
      const int x = tess.tris[3 * t + i], y = tess.tris[3 * t + (i + 1) % 3];
      const std::array<int, 2>* found = across.find(sideKey(x, y));
      const int other = !found ? -1 : (*found)[0] == static_cast<int>(t) ? (*found)[1] : (*found)[0];
      if (swapped.count(sideKey(x, y)) || !swapSide(t, i)) continue;
      swapped.insert(sideKey(tess.tris[3 * t + 1], tess.tris[3 * t + 2]));
      --flipsLeft;
      work.push_back(t);
      if (other >= 0) work.push_back(static_cast<size_t>(other));
      changed = true;
      break;
    }
    if (!changed && sides) {
      for (int i = 0; i < 3 && flipsLeft > 0; ++i) {
        if ((sides & (1 << i)) && fanFrom(t, i)) {
          --flipsLeft;
          break;
        }
      }
    }
  }
}

// How much shorter than the side each of its two halves must be for a split to count: a
// split that leaves a half nearly as long as the side makes no progress, and repeated it would
// not end (on a face whose (u, v) the reader left a period off, a side's (u, v) midpoint lies
// across the face). 0.9 takes a surface whose parametrisation runs nine times as fast at one end
// of a side as at the other.
constexpr double kShrink = 0.9;
// One pass: every triangle side longer than `side` is split, shared sides once, and each
// triangle is replaced by 2, 3 or 4 that keep its turning. A side on an edge is split on the
// edge's curve (and judged by the curve's points, so the faces on the edge agree); an inner side
// only while `inner`, at its (u, v) midpoint, where a pole's point takes the other end's value
// of the free coordinate (the pole is one point whatever that value: the midpoint then lies on
// the side's meridian, in the middle, whichever of the pole's points the side starts from).
// Each new triangle must turn as the one it replaces, both seen along the face's normal at the
// new points (the surface folds nowhere, its triangles must not either); where an inner side's
// point would turn one over, or leave a half of the side nearly as long as the side, the surface
// point nearest the middle of the side's chord is taken instead, and failing that the side is
// left whole for this pass. The points on edges, which every face on the edge takes, are made
// room for first (makeRoomForEdgePoints). Returns false when no side was split; stops and sets
// *overBudget as soon as the face's triangles, with those of the faces before it, would pass the
// budget.
bool splitLongSides(ZubCadFaceTess& tess, const BRepAdaptor_Surface& surface,
                    FaceBoundary& boundary, double side, bool inner, const TriangleBudget& budget,
                    bool* overBudget) {
  const bool flat = surface.GetType() == GeomAbs_Plane;
  makeRoomForEdgePoints(tess, surface, boundary, side);
  const size_t ntri = tess.tris.size() / 3;
  // The points of the face before the pass: those after them are the pass's points on edges.
  const int before = static_cast<int>(tess.uv.size() / 2);
  // Midpoint of the side on an edge, or -1 when it is short enough.
  auto splitOnEdge = [&](BoundarySide& onEdge, int a, int b) -> int {
    if (onEdge.midpoint >= 0) return onEdge.midpoint;
    if (!edgeSideSplits(onEdge, side)) return -1;
    return splitEdgeSide(tess, boundary, onEdge, a, b);
  };
  // The split of an inner side: its point, the surface's normal there, and how far the choice
  // went (kMidpoint, then kNearest, then kWhole: the side is not split); its triangles.
  enum : char { kMidpoint, kNearest, kWhole };
  struct Split {
    double p[3];
    double u, v;
    // How far the point is from the middle of the side's chord, squared.
    double off;
    // The surface's unit normal there, once asked for (see addNormal).
    float normal[3];
    bool normalMade;
    char choice;
    int a, b, index;
    int tris[2];
  };
  std::vector<Split> splits;
  splits.reserve(ntri * 3 / 2);
  SideMap<int> splitOf;
  // Sets the split's point for its choice, moving on to the next choice while the point leaves
  // a half of the side nearly as long as the side.
  auto place = [&](Split& x) {
    const int a = x.a, b = x.b;
    const double* pa = &tess.xyz[3 * static_cast<size_t>(a)];
    const double* pb = &tess.xyz[3 * static_cast<size_t>(b)];
    const double limit = kShrink * kShrink * squareDistance(pa, pb);
    while (x.choice != kWhole) {
      double u = 0.5 * (tess.uv[2 * a] + tess.uv[2 * b]);
      double v = 0.5 * (tess.uv[2 * a + 1] + tess.uv[2 * b + 1]);
      const char poleA = boundary.pole[a], poleB = boundary.pole[b];
      if (poleA != poleB) {
        const int other = poleA ? b : a;
        const char free = poleA ? poleA : poleB;
        if (free == kPoleU)
          u = tess.uv[2 * other];
        else
          v = tess.uv[2 * other + 1];
      }
      if (x.choice == kNearest) {
        const gp_Pnt middle(0.5 * (pa[0] + pb[0]), 0.5 * (pa[1] + pb[1]), 0.5 * (pa[2] + pb[2]));
        Extrema_GenLocateExtPS nearest(surface);
        nearest.Perform(middle, u, v);
        if (!nearest.IsDone()) {
          x.choice = kWhole;
          break;
        }
        double pu, pv;
        nearest.Point().Parameter(pu, pv);
        // The search may give the point on the seam's other side, a period away.
        if (surface.IsUPeriodic()) pu += surface.UPeriod() * std::round((u - pu) / surface.UPeriod());
        if (surface.IsVPeriodic()) pv += surface.VPeriod() * std::round((v - pv) / surface.VPeriod());
        u = pu;
        v = pv;
      }
      x.u = u;
      x.v = v;
      const gp_Pnt p = surface.Value(u, v);
      x.p[0] = p.X();
      x.p[1] = p.Y();
      x.p[2] = p.Z();
      const double middle[3] = {0.5 * (pa[0] + pb[0]), 0.5 * (pa[1] + pb[1]), 0.5 * (pa[2] + pb[2])};
      x.off = squareDistance(x.p, middle);
      x.normalMade = false;
      if (squareDistance(x.p, pa) <= limit && squareDistance(x.p, pb) <= limit) break;
      ++x.choice;
    }
  };
  // Per triangle and side (from v[i] to v[i + 1]): -1, not split; a point on an edge; or
  // -2 - the number of the inner side's split.
  std::vector<std::array<int, 3>> sideOf(ntri);
  bool split = false;
  for (size_t t = 0; t < ntri; ++t) {
    const int v[3] = {tess.tris[3 * t] - 1, tess.tris[3 * t + 1] - 1, tess.tris[3 * t + 2] - 1};
    for (int i = 0; i < 3; ++i) {
      const int a = v[i], b = v[(i + 1) % 3];
      int& code = sideOf[t][i];
      code = -1;
      if (boundary.onEdge[a] && boundary.onEdge[b]) {
        auto onEdge = boundary.sides.find(sideKey(a, b));
        if (onEdge != boundary.sides.end()) {
          code = splitOnEdge(onEdge->second, a, b);
          continue;
        }
      }
      if (!inner || distance(&tess.xyz[3 * a], &tess.xyz[3 * b]) <= side) continue;
      const auto found = splitOf.emplace(sideKey(a, b), static_cast<int>(splits.size()));
      const int number = *found.first;
      if (found.second) {
        splits.push_back(Split{{0, 0, 0}, 0, 0, 0, {0, 0, 0}, false, kMidpoint, a, b, -1, {static_cast<int>(t), -1}});
        place(splits.back());
      } else {
        splits[number].tris[1] = static_cast<int>(t);
      }
      code = -2 - number;
    }
  }
  // The corners of the triangles that replace triangle t into `out`, 3 per triangle: points
  // of the face, or -2 - the number of an inner side's split; their count, 0 when no side of t
  // is split.
  auto pieces = [&](size_t t, int* out) {
    const int v[3] = {tess.tris[3 * t] - 1, tess.tris[3 * t + 1] - 1, tess.tris[3 * t + 2] - 1};
    int m[3];
    for (int i = 0; i < 3; ++i) {
      const int code = sideOf[t][i];
      m[i] = code <= -2 && splits[-2 - code].choice == kWhole ? -1 : code;
    }
    return cutTriangle(v, m, out);
  };
  auto position = [&](int corner) -> const double* {
    return corner <= -2 ? splits[-2 - corner].p : &tess.xyz[3 * static_cast<size_t>(corner)];
  };
  // Adds the surface's unit normal at a new corner to `along`, evaluated once it is asked for.
  // The surface's unit normal at the pass's points on edges, by their number less `before`.
  std::vector<std::array<float, 3>> edgeNormals;
  std::vector<char> edgeNormalMade;
  auto addNormal = [&](int corner, double* along) {
    if (corner >= before) {
      const size_t k = static_cast<size_t>(corner - before);
      if (k >= edgeNormalMade.size()) {
        edgeNormalMade.resize(k + 1, 0);
        edgeNormals.resize(k + 1);
      }
      if (!edgeNormalMade[k]) {
        gp_Pnt p;
        const gp_Vec n = surfaceNormal(surface, tess.uv[2 * static_cast<size_t>(corner)],
                                       tess.uv[2 * static_cast<size_t>(corner) + 1], p);
        edgeNormals[k] = {static_cast<float>(n.X()), static_cast<float>(n.Y()), static_cast<float>(n.Z())};
        edgeNormalMade[k] = 1;
      }
      for (int c = 0; c < 3; ++c) along[c] += edgeNormals[k][c];
      return;
    }
    if (corner > -2) return;
    Split& x = splits[-2 - corner];
    if (!x.normalMade) {
      gp_Pnt p;
      const gp_Vec n = surfaceNormal(surface, x.u, x.v, p);
      x.normal[0] = static_cast<float>(n.X());
      x.normal[1] = static_cast<float>(n.Y());
      x.normal[2] = static_cast<float>(n.Z());
      x.normalMade = true;
    }
    for (int k = 0; k < 3; ++k) along[k] += x.normal[k];
  };
  // Whether every triangle that replaces t (`made`, n corners) turns as t does along the
  // face's normal at its new corners, on edges too (or, where the surface has none, along t's
  // own normal).
  // A triangle that stands across the surface has no turning to keep either: the mesher's with
  // a corner at a pole and the two others on one meridian lies in the meridian's plane, as its
  // pieces do.
  auto keepsTurning = [&](size_t t, const int* made, int n) {
    const double* corner[3] = {position(tess.tris[3 * t] - 1), position(tess.tris[3 * t + 1] - 1),
                               position(tess.tris[3 * t + 2] - 1)};
    double parent[3];
    if (!turningOf(corner[0], corner[1], corner[2], parent)) return true;
    // Points within a tenth of the triangle's least height of its sides' middles tilt no
    // piece by more than 6 degrees from it: the pieces turn as it does.
    double off = 0;
    for (int i = 0; i < 3; ++i) {
      const int code = sideOf[t][i];
      if (code <= -2) {
        off = std::max(off, splits[-2 - code].off);
      } else if (code >= 0) {
        const double* a = corner[i];
        const double* b = corner[(i + 1) % 3];
        const double middle[3] = {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 0.5 * (a[2] + b[2])};
        off = std::max(off, squareDistance(position(code), middle));
      }
    }
    const double longest = std::max({squareDistance(corner[0], corner[1]), squareDistance(corner[1], corner[2]),
                                     squareDistance(corner[2], corner[0])});
    if (off * longest < 0.01 * dot(parent, parent)) return true;
    for (int k = 0; k < n; k += 3) {
      double piece[3];
      if (!turningOf(position(made[k]), position(made[k + 1]), position(made[k + 2]), piece)) continue;
      double along[3] = {0, 0, 0};
      for (int c = 0; c < 3; ++c) addNormal(made[k + c], along);
      if (dot(along, along) == 0) std::copy(parent, parent + 3, along);
      const double turning = dot(parent, along);
      if (turning * turning <= kAcross * kAcross * dot(parent, parent) * dot(along, along)) return true;
      if (!(dot(piece, along) * (turning < 0 ? -1 : 1) > 0)) return false;
    }
    return true;
  };
  int corners[12];
  // Emits the pieces of every triangle into `out`, their corners as points from 1 or as -2 -
  // the number of a split, and with `check` lists the triangles with a side split at an inner
  // side's point whose pieces turn over. A side on an edge is split whatever its triangles do,
  // so that the face on its other side meets this one (its point was made room for before the
  // pass); the triangle's inner sides give their points up where the pieces made with them
  // and the edge's point turn over. On a plane the (u, v) midpoints are the sides' midpoints,
  // and no piece of a triangle split on inner sides only turns over.
  auto innerSplit = [&](size_t t) {
    const std::array<int, 3>& code = sideOf[t];
    if (flat && code[0] < 0 && code[1] < 0 && code[2] < 0) return false;
    for (int i = 0; i < 3; ++i)
      if (code[i] <= -2 && splits[-2 - code[i]].choice != kWhole) return true;
    return false;
  };
  std::vector<int> out;
  out.reserve(tess.tris.size() * 2);
  std::vector<size_t> turned;
  // Made so far, and at least one for each triangle still to come: looked at every 1024
  // triangles on the way, so that a pass past the budget stops early, and once at the end.
  auto pastBudget = [&](size_t t) { return budget.used + out.size() / 3 + (ntri - t) > budget.limit; };
  auto emit = [&](bool check) {
    out.clear();
    for (size_t t = 0; t < ntri; ++t) {
      if ((t & 1023) == 0 && pastBudget(t)) return false;
      const std::array<int, 3>& code = sideOf[t];
      const int n = code[0] == -1 && code[1] == -1 && code[2] == -1 ? 0 : pieces(t, corners);
      if (n == 0) {
        for (int k = 0; k < 3; ++k) out.push_back(tess.tris[3 * t + k]);
        continue;
      }
      split = true;
      if (check && innerSplit(t) && !keepsTurning(t, corners, n)) turned.push_back(t);
      for (int k = 0; k < n; ++k) out.push_back(corners[k] <= -2 ? corners[k] : corners[k] + 1);
    }
    return !pastBudget(ntri);
  };
  if (!emit(true)) {
    *overBudget = true;
    return false;
  }
  if (!turned.empty()) {
    // Triangles whose pieces turn over give their inner sides' points up, one choice at a
    // time, and the triangles on the other side of those sides are looked at again.
    while (!turned.empty()) {
      const size_t t = turned.back();
      turned.pop_back();
      const int n = pieces(t, corners);
      if (keepsTurning(t, corners, n)) continue;
      for (int i = 0; i < 3; ++i) {
        const int code = sideOf[t][i];
        if (code > -2 || splits[-2 - code].choice == kWhole) continue;
        Split& x = splits[-2 - code];
        ++x.choice;
        place(x);
        for (int other : x.tris)
          if (other >= 0) turned.push_back(static_cast<size_t>(other));
      }
    }
    split = false;
    if (!emit(false)) {
      *overBudget = true;
      return false;
    }
  }
  // The splits' points, numbered as the pieces first use them.
  for (int& corner : out) {
    if (corner > -2) continue;
    Split& x = splits[-2 - corner];
    if (x.index < 0) x.index = addFacePoint(tess, boundary, gp_Pnt(x.p[0], x.p[1], x.p[2]), x.u, x.v, false);
    corner = x.index + 1;
  }
  tess.tris.swap(out);
  return split;
}

// A triangle whose three corners lie on one line, none two at one point, has no area: the
// mesher makes one where two of its points on a cone's meridian meet the apex, in (u, v) a
// thin triangle but in space a piece of the meridian. Split, its sides would get points on that
// one line, each side's inside the other's, and the points would come to lie on one another.
// On a sphere the same three points lie on the meridian's circle: the triangle stands across
// the surface, in the meridian's plane, covering nothing, its normal turned either way by
// rounding. Such a triangle is removed, and the neighbour across its longest side split at its
// middle corner instead, which lies on that side or, seen along the surface's normal, over it.
// Left where that side is on an edge (the neighbour is in another face) or has no single
// neighbour.
void dropLineTriangles(ZubCadFaceTess& tess, const BRepAdaptor_Surface& surface, const FaceBoundary& boundary) {
  auto at = [&](int point) {
    const size_t k = 3 * static_cast<size_t>(point);
    return gp_Pnt(tess.xyz[k], tess.xyz[k + 1], tess.xyz[k + 2]);
  };
  auto onLine = [&](size_t t) {
    const gp_Pnt p = at(tess.tris[3 * t] - 1), q = at(tess.tris[3 * t + 1] - 1), r = at(tess.tris[3 * t + 2] - 1);
    const double pq = p.SquareDistance(q), qr = q.SquareDistance(r), rp = r.SquareDistance(p);
    if (pq == 0 || qr == 0 || rp == 0) return false;
    const gp_Vec n = gp_Vec(p, q).Crossed(gp_Vec(p, r));
    if (n.Magnitude() <= 1e-9 * std::max({pq, qr, rp})) return true;
    // One corner at a pole, and the surface's normal at the two others in the triangle's plane.
    int atPole = -1;
    for (int i = 0; i < 3; ++i)
      if (boundary.pole[static_cast<size_t>(tess.tris[3 * t + i] - 1)]) atPole = atPole < 0 ? i : 3;
    if (atPole < 0 || atPole == 3) return false;
    for (int i = 0; i < 3; ++i) {
      if (i == atPole) continue;
      const size_t k = static_cast<size_t>(tess.tris[3 * t + i] - 1);
      gp_Pnt onSurface;
      const gp_Vec normal = surfaceNormal(surface, tess.uv[2 * k], tess.uv[2 * k + 1], onSurface);
      if (!(std::fabs(normal.Dot(n)) <= 1e-6 * n.Magnitude())) return false;
    }
    return true;
  };
  std::vector<size_t> lines;
  for (size_t t = 0; t < tess.tris.size() / 3; ++t)
    if (onLine(t)) lines.push_back(t);
  if (lines.empty()) return;
  // The triangles on each side, by the side's points.
  std::unordered_map<uint64_t, std::vector<size_t>> trianglesOf;
  auto attach = [&](size_t t, bool on) {
    for (int i = 0; i < 3; ++i) {
      std::vector<size_t>& list = trianglesOf[sideKey(tess.tris[3 * t + i], tess.tris[3 * t + (i + 1) % 3])];
      if (on)
        list.push_back(t);
      else
        list.erase(std::remove(list.begin(), list.end(), t), list.end());
    }
  };
  for (size_t t = 0; t < tess.tris.size() / 3; ++t) attach(t, true);
  for (size_t t : lines) {
    // A neighbour split before may have been one.
    if (!onLine(t)) continue;
    int v[3];
    for (int i = 0; i < 3; ++i) v[i] = tess.tris[3 * t + i];
    // The longest side (v[i], v[i + 1]) and the corner between its ends.
    int i = 0;
    double longest = -1;
    for (int k = 0; k < 3; ++k) {
      const double d = at(v[k] - 1).SquareDistance(at(v[(k + 1) % 3] - 1));
      if (d > longest) longest = d, i = k;
    }
    const int a = v[i], b = v[(i + 1) % 3], m = v[(i + 2) % 3];
    if (boundary.sides.count(sideKey(a - 1, b - 1))) continue;
    const std::vector<size_t>& across = trianglesOf[sideKey(a, b)];
    if (across.size() != 2) continue;
    const size_t n = across[0] == t ? across[1] : across[0];
    int w[3];
    for (int k = 0; k < 3; ++k) w[k] = tess.tris[3 * n + k];
    int j = 0;
    while (j < 3 && !((w[j] == b && w[(j + 1) % 3] == a) || (w[j] == a && w[(j + 1) % 3] == b))) ++j;
    if (j == 3) continue;
    attach(t, false);
    attach(n, false);
    // The neighbour's two halves, in its own turning, the second in the line's place.
    const int x = w[j], y = w[(j + 1) % 3], z = w[(j + 2) % 3];
    const int first[3] = {x, m, z}, second[3] = {m, y, z};
    std::copy(first, first + 3, &tess.tris[3 * n]);
    std::copy(second, second + 3, &tess.tris[3 * t]);
    attach(n, true);
    attach(t, true);
  }
}

// A triangle with two corners at one point has no area and a side of length 0: the mesher makes
// them where a face closes on a point (a sphere's pole, a corner blend), along the degenerate
// edge there, whose points all share the one position. Merging coincident points would leave
// them with a repeated corner; the surface is closed without them.
void dropCollapsedTriangles(ZubCadFaceTess& tess) {
  auto same = [&](int a, int b) {
    const double* p = &tess.xyz[3 * (a - 1)];
    const double* q = &tess.xyz[3 * (b - 1)];
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
  };
  size_t kept = 0;
  for (size_t t = 0; t + 2 < tess.tris.size(); t += 3) {
    const int a = tess.tris[t], b = tess.tris[t + 1], c = tess.tris[t + 2];
    if (same(a, b) || same(b, c) || same(c, a)) continue;
    tess.tris[kept++] = a;
    tess.tris[kept++] = b;
    tess.tris[kept++] = c;
  }
  tess.tris.resize(kept);
}

// The positions of a body's mesher points on its edges, set by the first face met: one per
// vertex (every edge and face there), and one per edge and curve parameter inside the edges.
struct SharedEdgePoints {
  struct Key {
    int edge;
    double t;
    bool operator==(const Key& o) const { return edge == o.edge && t == o.t; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t bits;
      std::memcpy(&bits, &k.t, sizeof bits);
      return static_cast<size_t>(bits * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k.edge));
    }
  };
  TopTools_IndexedMapOfShape vertices;
  // Per vertex (from 0), the one whose position it takes: itself, or a vertex it is one with
  // (see oneVertices). atVertex and vertexSet are read at that one's number.
  std::vector<int> one;
  std::vector<std::array<double, 3>> atVertex;
  std::vector<char> vertexSet;
  std::unordered_map<Key, std::array<double, 3>, KeyHash> alongEdge;
};

// Which vertices are one: the ends of the edges that a face has alone (a seam given as two
// edges, a face's own border) that lie within the larger of their tolerances, or a billionth
// of the body's size, of each other. An IGES reader gives the corners of a torus's seam one
// vertex at a size of 5, two 4.5e-7 apart at 5000 and four at 50000, each within its 1e-5 of
// the others: the twins on the seam then run between different vertices, and their ends would
// keep two positions. Each takes the position of the first of its group.
void oneVertices(const std::vector<egObject*>& faces, const TopTools_IndexedMapOfShape& edgeMap,
                 const EdgeCurves& curves, const std::vector<int>& uses, double size,
                 SharedEdgePoints& shared) {
  const int n = shared.vertices.Extent();
  shared.one.resize(n);
  for (int v = 0; v < n; ++v) shared.one[v] = v;
  auto root = [&](int v) {
    while (shared.one[v] != v) v = shared.one[v] = shared.one[shared.one[v]];
    return v;
  };
  struct End {
    gp_Pnt p;
    double tolerance;
    int vertex;
  };
  for (const egObject* face : faces) {
    std::vector<End> ends;
    for (TopExp_Explorer it(face->data->shape, TopAbs_EDGE); it.More(); it.Next()) {
      const int index = edgeMap.FindIndex(it.Current());
      if (index < 1 || uses[index - 1] != 1 || !curves[index - 1]) continue;
      TopoDS_Vertex v[2];
      TopExp::Vertices(TopoDS::Edge(it.Current()), v[0], v[1]);
      for (const TopoDS_Vertex& vertex : v) {
        const int k = shared.vertices.FindIndex(vertex) - 1;
        if (k >= 0) ends.push_back({BRep_Tool::Pnt(vertex), BRep_Tool::Tolerance(vertex), k});
      }
    }
    // By x, so that each end is held against those within the largest tolerance along x only.
    std::sort(ends.begin(), ends.end(), [](const End& x, const End& y) { return x.p.X() < y.p.X(); });
    double widest = 1e-9 * size;
    for (const End& e : ends) widest = std::max(widest, e.tolerance);
    for (size_t i = 0; i < ends.size(); ++i) {
      for (size_t j = i + 1; j < ends.size() && ends[j].p.X() - ends[i].p.X() <= widest; ++j) {
        const double within = std::max(1e-9 * size, std::max(ends[i].tolerance, ends[j].tolerance));
        if (ends[i].p.Distance(ends[j].p) > within) continue;
        const int a = root(ends[i].vertex), b = root(ends[j].vertex);
        shared.one[std::max(a, b)] = std::min(a, b);
      }
    }
  }
  for (int v = 0; v < n; ++v) shared.one[v] = root(v);
}

// Gives the face's points on its edges the shared positions, or makes the face's own the shared
// ones where it is the first face there.
void shareEdgePoints(const TopoDS_Face& face, const Handle(Poly_Triangulation)& mesh,
                     const TopLoc_Location& location, const TopTools_IndexedMapOfShape& edgeMap,
                     SharedEdgePoints& shared, ZubCadFaceTess& tess) {
  auto share = [](std::array<double, 3>& slot, bool set, double* p) {
    if (set)
      std::copy(slot.begin(), slot.end(), p);
    else
      std::copy(p, p + 3, slot.begin());
  };
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    const int index = edgeMap.FindIndex(edge);
    if (index < 1) continue;
    const Handle(Poly_PolygonOnTriangulation)& polygon =
        BRep_Tool::PolygonOnTriangulation(edge, mesh, location);
    if (polygon.IsNull() || !polygon->HasParameters()) continue;
    double first, last;
    BRep_Tool::Range(edge, first, last);
    TopoDS_Vertex atFirst, atLast;
    TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), atFirst, atLast);
    // Every point of a degenerate edge is its one vertex.
    const bool degenerated = BRep_Tool::Degenerated(edge);
    const int n = polygon->NbNodes();
    for (int i = 1; i <= n; ++i) {
      double* p = &tess.xyz[3 * static_cast<size_t>(polygon->Node(i) - 1)];
      const double t = polygon->Parameter(i);
      if (degenerated || i == 1 || i == n) {
        const TopoDS_Vertex& vertex = std::fabs(t - first) <= std::fabs(t - last) ? atFirst : atLast;
        const int found = shared.vertices.FindIndex(vertex) - 1;
        if (found < 0) continue;
        const int v = shared.one[found];
        share(shared.atVertex[v], shared.vertexSet[v], p);
        shared.vertexSet[v] = 1;
        continue;
      }
      auto found = shared.alongEdge.try_emplace(SharedEdgePoints::Key{index, t});
      share(found.first->second, !found.second, p);
    }
  }
}

// Finds the twins among the edges that only this face has, once each: two edges between the
// same vertices whose curves run together within a billionth of the face's size (every polygon
// point of either on the other's curve, and the first's points halfway between them too). The
// mesher places the points of each by its own parametrisation, so the two polygons of a seam
// need not meet point for point, nor have as many points: each side takes the other's points
// at their positions, splitting its triangle there (a fan from the triangle's third corner),
// with its (u, v) found on the surface on that side, and a point of each within the tolerance
// of one of the other is one point, at the position of the edge with more points (the earlier
// in the body's order when they have as many). Both are then split on that edge's curve. The
// pair is left apart when the points do not follow in the same order along both, a triangle
// would be split on two sides, or one would turn over in (u, v).
FaceTwins joinTwinEdges(const TopoDS_Face& face, const Handle(Poly_Triangulation)& mesh,
                        const TopLoc_Location& location, const TopTools_IndexedMapOfShape& edgeMap,
                        const EdgeCurves& curves, const std::vector<int>& uses,
                        const SharedEdgePoints& shared, ZubCadFaceTess& tess) {
  FaceTwins twins;
  struct Candidate {
    int index;
    Handle(Poly_PolygonOnTriangulation) polygon;
    Handle(Geom2d_Curve) pcurve;
    std::pair<int, int> vertices;
  };
  std::vector<Candidate> candidates;
  const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  const double uvTolerance = pcurveTolerance(*mesh);
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    const int index = edgeMap.FindIndex(edge);
    if (index < 1 || uses[index - 1] != 1 || !curves[index - 1]) continue;
    const Handle(Poly_PolygonOnTriangulation)& polygon =
        BRep_Tool::PolygonOnTriangulation(edge, mesh, location);
    if (polygon.IsNull() || !polygon->HasParameters() || polygon->NbNodes() < 2) continue;
    const Handle(Geom2d_Curve) pcurve = pcurveOfPolygon(edge, forward, *polygon, *mesh, uvTolerance);
    if (pcurve.IsNull()) continue;
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(edge, v0, v1);
    const int i0 = shared.vertices.FindIndex(v0), i1 = shared.vertices.FindIndex(v1);
    if (i0 < 1 || i1 < 1) continue;
    candidates.push_back({index, polygon, pcurve, std::minmax(shared.one[i0 - 1], shared.one[i1 - 1])});
  }
  if (candidates.size() < 2) return twins;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i < tess.xyz.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = i == 0 ? tess.xyz[k] : std::min(lo[k], tess.xyz[i + k]);
      hi[k] = i == 0 ? tess.xyz[k] : std::max(hi[k], tess.xyz[i + k]);
    }
  }
  // Two points of the edges within a billionth of the face's size are one.
  const double tolerance = 1e-9 * distance(lo, hi);
  const BRepAdaptor_Surface surface(face, false);
  // Two edges are twins when their curves run together within that, or within the model's
  // own tolerance of the edges, which a reader sets where it could not join the geometry
  // closer (an IGES reader gives 1e-5 whatever the model's size: at a thousandth of a unit
  // that is a five-hundredth of a torus, whose seam's curves part by 1e-13).
  auto pairing = [&](const Candidate& a, const Candidate& b) {
    return std::max(tolerance, std::max(BRep_Tool::Tolerance(TopoDS::Edge(edgeMap(a.index))),
                                        BRep_Tool::Tolerance(TopoDS::Edge(edgeMap(b.index)))));
  };
  auto node = [](const Candidate& c, int i) { return c.polygon->Node(i) - 1; };
  auto at = [&](int point) {
    const size_t k = 3 * static_cast<size_t>(point);
    return gp_Pnt(tess.xyz[k], tess.xyz[k + 1], tess.xyz[k + 2]);
  };
  // Turning of each triangle in (u, v), as the mesher made it.
  auto uvArea = [&](size_t t) {
    const double* a = &tess.uv[2 * static_cast<size_t>(tess.tris[3 * t] - 1)];
    const double* b = &tess.uv[2 * static_cast<size_t>(tess.tris[3 * t + 1] - 1)];
    const double* c = &tess.uv[2 * static_cast<size_t>(tess.tris[3 * t + 2] - 1)];
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  };
  // The parameter on `curve` of p, sought from the place of p's own parameter in its polygon's
  // range mapped onto the range (s0, s1); NaN when p is not on the curve.
  auto onCurve = [&](const BRepAdaptor_Curve& curve, const gp_Pnt& p, double fraction, double s0, double s1,
                     double within) {
    const double guess = s0 + fraction * (s1 - s0);
    Extrema_LocateExtPC nearest(p, curve, guess, std::min(s0, s1), std::max(s0, s1), Precision::PConfusion());
    const double found = nearest.IsDone() ? nearest.Point().Parameter() : guess;
    return p.Distance(curve.Value(found)) <= within ? found : std::nan("");
  };
  // The join of a and b, b running along a one way or the other: each takes the other's points
  // on its side (a point of each within the tolerance of each other is one, b's taking a's
  // position), splitting its triangles there. Sets both edges' points in a's order.
  auto join = [&](const Candidate& a, const Candidate& b, bool reversed, TwinEdge& twinA, TwinEdge& twinB) {
    const int na = a.polygon->NbNodes(), nb = b.polygon->NbNodes();
    const BRepAdaptor_Curve& curveA = *curves[a.index - 1];
    const BRepAdaptor_Curve& curveB = *curves[b.index - 1];
    // b's points in a's order.
    auto bAt = [&](int k) { return reversed ? nb + 1 - k : k; };
    const double within = pairing(a, b);
    if (!(at(node(a, 1)).Distance(at(node(b, bAt(1)))) <= within) ||
        !(at(node(a, na)).Distance(at(node(b, bAt(nb)))) <= within))
      return false;
    const double a0 = a.polygon->Parameter(1), a1 = a.polygon->Parameter(na);
    const double b0 = b.polygon->Parameter(bAt(1)), b1 = b.polygon->Parameter(bAt(nb));
    // One point of the join: its parameters on both curves, and its point on each side (-1
    // where it is still to be added).
    struct Entry {
      double t, s;
      int onA, onB;
    };
    std::vector<Entry> entries;
    entries.push_back({a0, b0, node(a, 1), node(b, bAt(1))});
    for (int i = 2; i < na; ++i) {
      const double t = a.polygon->Parameter(i);
      const double s = onCurve(curveB, at(node(a, i)), (t - a0) / (a1 - a0), b0, b1, within);
      if (std::isnan(s)) return false;
      entries.push_back({t, s, node(a, i), -1});
    }
    for (int i = 1; i < na; ++i) {
      const double half = 0.5 * (a.polygon->Parameter(i) + a.polygon->Parameter(i + 1));
      if (std::isnan(onCurve(curveB, curveA.Value(half), (half - a0) / (a1 - a0), b0, b1, within))) return false;
    }
    for (int k = 2; k < nb; ++k) {
      const double s = b.polygon->Parameter(bAt(k));
      const double t = onCurve(curveA, at(node(b, bAt(k))), (s - b0) / (b1 - b0), a0, a1, within);
      if (std::isnan(t)) return false;
      entries.push_back({t, s, -1, node(b, bAt(k))});
    }
    entries.push_back({a1, b1, node(a, na), node(b, bAt(nb))});
    // In a's order, which b's must follow too; a point of each that coincide is one.
    const bool up = a1 > a0, upB = b1 > b0;
    std::stable_sort(entries.begin() + 1, entries.end() - 1,
                     [&](const Entry& x, const Entry& y) { return up ? x.t < y.t : x.t > y.t; });
    std::vector<Entry> joined{entries.front()};
    for (size_t e = 1; e < entries.size(); ++e) {
      Entry& previous = joined.back();
      const Entry& next = entries[e];
      const bool one = (previous.onA < 0 || previous.onB < 0) && (previous.onA < 0) != (next.onA < 0) &&
                       e + 1 < entries.size() &&
                       at(previous.onA >= 0 ? previous.onA : previous.onB)
                               .Distance(at(next.onA >= 0 ? next.onA : next.onB)) <= tolerance;
      if (one) {
        if (previous.onA < 0) previous.onA = next.onA, previous.t = next.t;
        else previous.onB = next.onB, previous.s = next.s;
        continue;
      }
      if (!(upB ? next.s > previous.s : next.s < previous.s)) return false;
      joined.push_back(next);
    }
    const std::vector<double> xyz = tess.xyz, uv = tess.uv;
    const std::vector<int> tris = tess.tris;
    std::vector<double> area(tess.tris.size() / 3);
    for (size_t t = 0; t < area.size(); ++t) area[t] = uvArea(t);
    auto restore = [&] {
      tess.xyz = xyz;
      tess.uv = uv;
      tess.tris = tris;
      return false;
    };
    // A point of an edge lies within the edge's tolerance of the surface at its pcurve's
    // (u, v), the other edge's points within the two tolerances.
    const double onSurface = 2 * within;
    // The triangle on each side of the two edges, by the side's points.
    std::unordered_map<uint64_t, size_t> owner;
    {
      std::vector<char> onEdges(tess.uv.size() / 2, 0);
      for (int i = 1; i <= na; ++i) onEdges[node(a, i)] |= 1;
      for (int k = 1; k <= nb; ++k) onEdges[node(b, k)] |= 2;
      for (size_t t = 0; t < tess.tris.size() / 3; ++t) {
        for (int e = 0; e < 3; ++e) {
          const int p = tess.tris[3 * t + e] - 1, q = tess.tris[3 * t + (e + 1) % 3] - 1;
          if (onEdges[p] & onEdges[q]) owner[sideKey(p, q)] = 3 * t + e;
        }
      }
    }
    // Gives each side the points it lacks, with their (u, v) on its side of the seam, then
    // splits its triangles at them.
    std::vector<double> expected(area);
    // A triangle is split once: one with two sides to split gives the join up.
    std::vector<char> split(area.size(), 0);
    for (const bool sideA : {true, false}) {
      auto slot = [&](Entry& x) -> int& { return sideA ? x.onA : x.onB; };
      const Geom2d_Curve& pcurve = *(sideA ? a.pcurve : b.pcurve);
      for (size_t e = 1; e + 1 < joined.size(); ++e) {
        Entry& x = joined[e];
        int& own = slot(x);
        if (own >= 0) {
          // One point of each: b's takes a's position, a last bit away.
          if (sideA) continue;
          std::copy(&tess.xyz[3 * static_cast<size_t>(x.onA)], &tess.xyz[3 * static_cast<size_t>(x.onA) + 3],
                    &tess.xyz[3 * static_cast<size_t>(own)]);
          continue;
        }
        // The other side's point, at the (u, v) of its parameter on this side's curve, as the
        // mesher gives its own points on the edge theirs: a curve and its pcurve may part by
        // up to the edge's tolerance (an IGES reader leaves them so at small sizes), and a
        // (u, v) found on the surface instead could fall beyond a neighbour's on the edge.
        const gp_Pnt p = at(sideA ? x.onB : x.onA);
        own = static_cast<int>(tess.uv.size() / 2);
        tess.xyz.insert(tess.xyz.end(), {p.X(), p.Y(), p.Z()});
        const gp_Pnt2d q = pcurve.Value(sideA ? x.t : x.s);
        if (!(surface.Value(q.X(), q.Y()).Distance(p) <= onSurface)) return restore();
        tess.uv.insert(tess.uv.end(), {q.X(), q.Y()});
      }
      // Each side of the edge's own points, split at the points added between them.
      const int original = static_cast<int>(xyz.size() / 3);
      for (size_t i = 0; i + 1 < joined.size();) {
        size_t j = i + 1;
        while (slot(joined[j]) >= original) ++j;
        if (j > i + 1) {
          const auto found = owner.find(sideKey(slot(joined[i]), slot(joined[j])));
          if (found == owner.end()) return restore();
          const size_t t = found->second / 3;
          if (split[t]) return restore();
          split[t] = 1;
          const int e = static_cast<int>(found->second % 3);
          const int from = tess.tris[3 * t + e] - 1, apex = tess.tris[3 * t + (e + 2) % 3] - 1;
          // A fan from the apex, each new triangle with the corners in the old one's places.
          std::vector<int> run;
          for (size_t r = i; r <= j; ++r) run.push_back(slot(joined[r]));
          if (from != run.front()) std::reverse(run.begin(), run.end());
          for (size_t r = 0; r + 1 < run.size(); ++r) {
            int corners[3];
            corners[e] = run[r] + 1;
            corners[(e + 1) % 3] = run[r + 1] + 1;
            corners[(e + 2) % 3] = apex + 1;
            if (r == 0) {
              std::copy(corners, corners + 3, &tess.tris[3 * t]);
            } else {
              tess.tris.insert(tess.tris.end(), corners, corners + 3);
              expected.push_back(area[t]);
            }
          }
        }
        i = j;
      }
    }
    for (size_t t = 0; t < expected.size(); ++t) {
      if (expected[t] != 0 && !(uvArea(t) * expected[t] > 0)) return restore();
    }
    twinA.edge = a.index;
    twinB.edge = a.index;
    for (const Entry& x : joined) {
      twinA.points.push_back(x.onA);
      twinB.points.push_back(x.onB);
      twinA.alongTwin.push_back(x.t);
      twinB.alongTwin.push_back(x.t);
      twinA.own.push_back(x.t);
      twinB.own.push_back(x.s);
    }
    return true;
  };
  std::vector<char> paired(candidates.size(), 0);
  for (size_t i = 0; i < candidates.size(); ++i) {
    for (size_t j = i + 1; j < candidates.size() && !paired[i]; ++j) {
      if (paired[j] || candidates[i].vertices != candidates[j].vertices) continue;
      const int ni = candidates[i].polygon->NbNodes(), nj = candidates[j].polygon->NbNodes();
      const bool first = ni != nj ? ni > nj : candidates[i].index < candidates[j].index;
      const Candidate& a = first ? candidates[i] : candidates[j];
      const Candidate& b = first ? candidates[j] : candidates[i];
      for (const bool reversed : {false, true}) {
        TwinEdge twinA, twinB;
        if (!join(a, b, reversed, twinA, twinB)) continue;
        paired[i] = paired[j] = 1;
        twins[a.index] = std::move(twinA);
        twins[b.index] = std::move(twinB);
        break;
      }
    }
  }
  return twins;
}

// The mesher's points on one edge of a face, as the face runs along it (a seam twice): the
// edge's number (from 1), their curve parameters and their numbers among the face's points
// (from 0), which splitting keeps (it only appends).
struct FacePolygon {
  int edge;
  std::vector<double> t;
  std::vector<int> points;
};
using FacePolygons = std::vector<FacePolygon>;

FacePolygons readFacePolygons(const TopoDS_Face& face, const Handle(Poly_Triangulation)& mesh,
                              const TopLoc_Location& location, const TopTools_IndexedMapOfShape& edgeMap) {
  FacePolygons polygons;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    const int index = edgeMap.FindIndex(edge);
    if (index < 1) continue;
    const Handle(Poly_PolygonOnTriangulation)& polygon = BRep_Tool::PolygonOnTriangulation(edge, mesh, location);
    if (polygon.IsNull() || !polygon->HasParameters() || polygon->NbNodes() < 2) continue;
    FacePolygon& out = polygons.emplace_back();
    out.edge = index;
    for (int i = 1; i <= polygon->NbNodes(); ++i) {
      out.t.push_back(polygon->Parameter(i));
      out.points.push_back(polygon->Node(i) - 1);
    }
  }
  return polygons;
}

// Tessellates one face from the mesher's triangulation of it: the shared positions on its
// edges, its twins joined, long sides split. Its twins and its polygons on its edges go to
// `twins` and `polygons`, its triangles are added to the budget's use.
Outcome tessellateFace(const TopoDS_Face& face, double side, const TopTools_IndexedMapOfShape& edgeMap,
                       const EdgeCurves& curves, const std::vector<int>& uses,
                       SharedEdgePoints& shared, TriangleBudget& budget, FaceTwins& twins,
                       FacePolygons& polygons, ZubCadFaceTess& tess) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
  if (mesh.IsNull() || !mesh->HasUVNodes()) return Outcome::Failed;
  if (budget.used + static_cast<size_t>(mesh->NbTriangles()) > budget.limit) return Outcome::OverBudget;
  polygons = readFacePolygons(face, mesh, location, edgeMap);
  const gp_Trsf placement = location.Transformation();
  const int npts = mesh->NbNodes();
  tess.xyz.resize(3 * static_cast<size_t>(npts));
  tess.uv.resize(2 * static_cast<size_t>(npts));
  for (int i = 1; i <= npts; ++i) {
    const gp_Pnt p = mesh->Node(i).Transformed(placement);
    tess.xyz[3 * (i - 1)] = p.X();
    tess.xyz[3 * (i - 1) + 1] = p.Y();
    tess.xyz[3 * (i - 1) + 2] = p.Z();
    const gp_Pnt2d q = mesh->UVNode(i);
    tess.uv[2 * (i - 1)] = q.X();
    tess.uv[2 * (i - 1) + 1] = q.Y();
  }
  shareEdgePoints(face, mesh, location, edgeMap, shared, tess);
  // The mesher turns triangles with the surface; a reversed face turns them back.
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  const int ntri = mesh->NbTriangles();
  tess.tris.resize(3 * static_cast<size_t>(ntri));
  for (int t = 1; t <= ntri; ++t) {
    int a, b, c;
    mesh->Triangle(t).Get(a, b, c);
    if (reversed) std::swap(b, c);
    tess.tris[3 * (t - 1)] = a;
    tess.tris[3 * (t - 1) + 1] = b;
    tess.tris[3 * (t - 1) + 2] = c;
  }
  twins = joinTwinEdges(face, mesh, location, edgeMap, curves, uses, shared, tess);
  BRepAdaptor_Surface surface(face, false);
  FaceBoundary boundary;
  if (surface.GetType() == GeomAbs_Plane) boundary.plane = surface.Plane();
  readBoundary(face, mesh, location, edgeMap, curves, twins, tess.uv.size() / 2, boundary);
  dropLineTriangles(tess, surface, boundary);
  if (side > 0) {
    bool overBudget = false;
    // Passes as many as the longest side asks halvings, and a few more for the sides a split
    // makes inside a triangle (from a new point to the far corner, or between new points),
    // which shrink with the triangle's other sides: a face whose triangles would be split on
    // without end (the reader left its (u, v) a period off, and sides keep their length) ends.
    double longest = 0;
    for (size_t t = 0; t < tess.tris.size(); t += 3) {
      for (int k = 0; k < 3; ++k)
        longest = std::max(longest, distance(&tess.xyz[3 * static_cast<size_t>(tess.tris[t + k] - 1)],
                                             &tess.xyz[3 * static_cast<size_t>(tess.tris[t + (k + 1) % 3] - 1)]));
    }
    const int passes = longest > side ? static_cast<int>(std::ceil(std::log2(longest / side))) + kExtraPasses : 0;
    // Sides on edges are split on after that, and past the cap, each as deep as the edge's own
    // points are, so that the faces on an edge still meet.
    for (int pass = 0;; ++pass) {
      const bool inner = pass < passes && tess.tris.size() / 3 < kMaxFaceTriangles;
      if (!splitLongSides(tess, surface, boundary, side, inner, budget, &overBudget)) break;
    }
    if (overBudget) return Outcome::OverBudget;
  }
  bool closesOnAPoint = false;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More() && !closesOnAPoint; it.Next())
    closesOnAPoint = BRep_Tool::Degenerated(TopoDS::Edge(it.Current()));
  if (closesOnAPoint) dropCollapsedTriangles(tess);
  budget.used += tess.tris.size() / 3;
  return Outcome::Done;
}

// The mesher's points on an edge, from the first face whose triangulation has them: curve
// parameters and the face's positions of them, the ones every face on the edge shares. On an
// edge that takes its twin's points, `twin` is the twin's number and c holds the twin's
// parameters of the matching points, on whose curve the segments are split; elsewhere c is t.
struct EdgePolygon {
  std::vector<double> t, c, xyz;
  int twin = 0;
};

std::vector<EdgePolygon> readEdgePolygons(const std::vector<ZubCadFaceTess>& faceTess,
                                          const std::vector<FaceTwins>& twins,
                                          const std::vector<FacePolygons>& facePolygons, int nedge) {
  std::vector<EdgePolygon> polygons(static_cast<size_t>(nedge));
  for (size_t f = 0; f < faceTess.size(); ++f) {
    for (const FacePolygon& polygon : facePolygons[f]) {
      const int index = polygon.edge;
      if (!polygons[index - 1].t.empty()) continue;
      EdgePolygon& out = polygons[index - 1];
      const auto twin = twins[f].find(index);
      // The mesher's points come first in the face's list (and a twin's joined points after
      // them); splitting only appends.
      if (twin != twins[f].end()) {
        out.twin = twin->second.edge;
        out.t = twin->second.own;
        out.c = twin->second.alongTwin;
        for (int point : twin->second.points) {
          const double* p = &faceTess[f].xyz[3 * static_cast<size_t>(point)];
          out.xyz.insert(out.xyz.end(), p, p + 3);
        }
        continue;
      }
      for (size_t i = 0; i < polygon.t.size(); ++i) {
        const double* p = &faceTess[f].xyz[3 * static_cast<size_t>(polygon.points[i])];
        out.t.push_back(polygon.t[i]);
        out.c.push_back(polygon.t[i]);
        out.xyz.insert(out.xyz.end(), p, p + 3);
      }
    }
  }
  return polygons;
}

// The points of an edge: those its faces have on it, when it has faces, so that the segments
// are sides of the triangles; otherwise the curve's own discretisation by sag and angle. Each
// segment longer than the side is bisected in its parameter as the faces split their sides on
// the edge, giving the same points: on `along`, the twin's curve for an edge that takes its
// twin's points, else the edge's own.
void tessellateEdge(const TopoDS_Edge& edge, const BRepAdaptor_Curve* curve,
                    const BRepAdaptor_Curve* along, const EdgePolygon& polygon, double side,
                    double sag, double angle, ZubCadEdgeTess& tess) {
  if (!curve) {
    double first, last;
    BRep_Tool::Range(edge, first, last);
    const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
    for (double t : {first, last}) {
      tess.xyz.insert(tess.xyz.end(), {p.X(), p.Y(), p.Z()});
      tess.t.push_back(t);
    }
    return;
  }
  auto push = [&](double t, const gp_Pnt& p) {
    tess.xyz.insert(tess.xyz.end(), {p.X(), p.Y(), p.Z()});
    tess.t.push_back(t);
  };
  // Pushes the points strictly inside (t0, t1), in order, until every piece is no longer than
  // the side; c0 and c1 are the parameters of the ends on `along`.
  auto refine = [&](auto& self, double t0, double t1, double c0, double c1, const gp_Pnt& p0,
                    const gp_Pnt& p1, int depth) -> void {
    if (side <= 0 || depth >= kMaxEdgeDepth || p0.Distance(p1) <= side) return;
    const double c = 0.5 * (c0 + c1);
    const gp_Pnt p = along->Value(c);
    const double t = along == curve ? 0.5 * (t0 + t1) : parameterOn(*curve, p, t0, t1);
    self(self, t0, t, c0, c, p0, p, depth + 1);
    push(t, p);
    self(self, t, t1, c, c1, p, p1, depth + 1);
  };
  std::vector<double> t = polygon.t, c = polygon.c, xyz = polygon.xyz;
  if (t.size() < 2) {
    GCPnts_TangentialDeflection points(*curve, angle, sag, 2);
    t.clear();
    for (int i = 1; i <= points.NbPoints(); ++i) {
      const double ti = points.Parameter(i);
      const gp_Pnt p = curve->Value(ti);
      t.push_back(ti);
      xyz.insert(xyz.end(), {p.X(), p.Y(), p.Z()});
    }
    c = t;
    along = curve;
  }
  // Listed from the curve's first parameter to its last.
  if (t.front() > t.back()) {
    std::reverse(t.begin(), t.end());
    std::reverse(c.begin(), c.end());
    for (size_t i = 0, j = t.size() - 1; i < j; ++i, --j)
      std::swap_ranges(&xyz[3 * i], &xyz[3 * i + 3], &xyz[3 * j]);
  }
  push(t[0], gp_Pnt(xyz[0], xyz[1], xyz[2]));
  gp_Pnt previous = along->Value(c[0]);
  for (size_t i = 1; i < t.size(); ++i) {
    const gp_Pnt next = along->Value(c[i]);
    refine(refine, t[i - 1], t[i], c[i - 1], c[i], previous, next, 0);
    push(t[i], gp_Pnt(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]));
    previous = next;
  }
}

// The larger in magnitude of the surface's principal curvatures at (u, v), from its first and
// second fundamental forms (so at any size of the model); false where it has no normal.
bool largestCurvature(const BRepAdaptor_Surface& surface, double u, double v, double* k) {
  gp_Pnt p;
  gp_Vec du, dv, duu, dvv, duv;
  surface.D2(u, v, p, du, dv, duu, dvv, duv);
  const double e = du.Dot(du), f = du.Dot(dv), g = dv.Dot(dv);
  const double det = e * g - f * f;
  if (!(det > 1e-24 * e * g)) return false;
  const gp_Vec n = du.Crossed(dv) / std::sqrt(det);
  const double l = duu.Dot(n), m = duv.Dot(n), nn = dvv.Dot(n);
  const double mean = (e * nn + g * l - 2 * f * m) / (2 * det), gauss = (l * nn - m * m) / det;
  *k = std::fabs(mean) + std::sqrt(std::max(0.0, mean * mean - gauss));
  return std::isfinite(*k);
}

// Triangles of a face at whose centroids the curvature is sampled, at most.
constexpr size_t kCurvatureSamples = 256;

// The larger principal curvature of a face's surface (in magnitude), averaged over the face:
// on a plane, a cylinder and a sphere the surface's one number, on a torus its largest; elsewhere
// the mean over up to kCurvatureSamples of the triangles, each at the (u, v) of its centroid and
// weighted by its area, which only places the samples in the face (a cone's, growing without
// bound towards its apex, has a finite mean).
double averageCurvature(const BRepAdaptor_Surface& surface, const ZubCadFaceTess& tess) {
  switch (surface.GetType()) {
    case GeomAbs_Plane: return 0;
    case GeomAbs_Cylinder: return 1 / surface.Cylinder().Radius();
    case GeomAbs_Sphere: return 1 / surface.Sphere().Radius();
    case GeomAbs_Torus: {
      const double major = surface.Torus().MajorRadius(), minor = surface.Torus().MinorRadius();
      if (major > minor) return std::max(1 / minor, 1 / (major - minor));
      break;
    }
    default: break;
  }
  const size_t ntri = tess.tris.size() / 3;
  const size_t stride = std::max<size_t>(1, ntri / kCurvatureSamples);
  double weighted = 0, weights = 0;
  for (size_t t = 0; t < ntri; t += stride) {
    const int* c = &tess.tris[3 * t];
    double n[3];
    turningOf(&tess.xyz[3 * static_cast<size_t>(c[0] - 1)], &tess.xyz[3 * static_cast<size_t>(c[1] - 1)],
              &tess.xyz[3 * static_cast<size_t>(c[2] - 1)], n);
    const double area = 0.5 * std::sqrt(dot(n, n));
    double u = 0, v = 0, k = 0;
    for (int i = 0; i < 3; ++i) {
      u += tess.uv[2 * static_cast<size_t>(c[i] - 1)] / 3;
      v += tess.uv[2 * static_cast<size_t>(c[i] - 1) + 1] / 3;
    }
    if (area > 0 && largestCurvature(surface, u, v, &k)) {
      weighted += area * k;
      weights += area;
    }
  }
  return weights > 0 ? weighted / weights : 0;
}

// The area of a plane face, from its edges by Green's theorem: half the sum over the edges, as
// the face runs along them, of the integral of (p - o) x p' . n along the curve (o a point of
// the plane, n its normal), by 8-point Gauss-Legendre rule on pieces of each curve: one piece of
// a line (the integrand is constant there), quarter turns of a circle or an ellipse, the knot
// spans of a spline (a polynomial one's integrand is of a degree the rule takes exactly), 16
// pieces of any other curve. As exact as OpenCASCADE's integral over the face, at a fraction of
// its cost (a pyramid's 2,000 triangles took 0.1 s there, as long as the mesher).
double planeArea(const TopoDS_Face& face, const gp_Pln& plane, const std::vector<int>& faceEdges,
                 const EdgeCurves& curves) {
  static const double nodes[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                                  0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
  static const double weights[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                                    0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
  const gp_XYZ origin = plane.Location().XYZ(), normal = plane.Axis().Direction().XYZ();
  double twice = 0;
  int k = 0;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More() && k < static_cast<int>(faceEdges.size()); it.Next(), ++k) {
    const int index = faceEdges[static_cast<size_t>(k)];
    if (index < 0 || !curves[static_cast<size_t>(index)]) continue;
    const BRepAdaptor_Curve& curve = *curves[static_cast<size_t>(index)];
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    const GeomAbs_CurveType type = curve.GetType();
    // (p - o) x p' . n at t, times the weight.
    auto term = [&](double t, double weight) {
      gp_Pnt p;
      gp_Vec d;
      curve.D1(t, p, d);
      return weight * (p.XYZ() - origin).Crossed(d.XYZ()).Dot(normal);
    };
    auto piece = [&](double a, double b) {
      double sum = 0;
      for (int j = 0; j < 8; ++j) sum += term(0.5 * (a + b) + 0.5 * (b - a) * nodes[j], weights[j]);
      return 0.5 * (b - a) * sum;
    };
    double along = 0;
    if (type == GeomAbs_Line) {
      along = (last - first) * term(0.5 * (first + last), 1);
    } else if (type == GeomAbs_BSplineCurve || type == GeomAbs_BezierCurve) {
      const int pieces = curve.NbIntervals(GeomAbs_CN);
      TColStd_Array1OfReal breaks(1, pieces + 1);
      curve.Intervals(breaks, GeomAbs_CN);
      for (int i = 1; i <= pieces; ++i) along += piece(breaks(i), breaks(i + 1));
    } else {
      const int pieces = type == GeomAbs_Circle || type == GeomAbs_Ellipse
                             ? std::max(1, static_cast<int>(std::ceil((last - first) / (0.5 * kPi))))
                             : 16;
      for (int i = 0; i < pieces; ++i)
        along += piece(first + (last - first) * i / pieces, first + (last - first) * (i + 1) / pieces);
    }
    twice += it.Current().Orientation() == TopAbs_REVERSED ? -along : along;
  }
  return 0.5 * std::fabs(twice);
}

// Judges a face's triangles against the face's own area (OpenCASCADE's integral of it, or on a
// plane the integral along its edges, made once per face), into the face's record. A triangle whose corners lie on a sphere of curvature
// k and whose middle lies within s of it lacks s k / 4 of the patch it stands for; OpenCASCADE's
// facets, whose distance from the surface passes the sag between the points where the mesher
// measures it, lack up to 0.8 s k of a sphere: twice s times the face's averaged curvature
// times its area is let through, and nothing that comes from the triangles' own shape (a
// triangle standing across the face lets nothing more through than one lying on it). Where the
// sag is coarse the angle a asked bounds the facets' lean instead, s k by 1 - cos a (a sag of a
// hundredth of the size on a bore of an eighth let 16 % through, which an angle of 15 degrees
// bounds at 7 %). Along the
// border the face and its triangles part by the strips between the edges' curves and their
// chords: a segment parts from its curve by at most about its length times the curve's distance
// from the segment's middle, twice that is let through, either way (a hole's polygon leaves
// more of a plane than its circle does).
void judgeArea(ZubCadFaceTess& face, const std::vector<ZubCadEdgeTess>& edges, const EdgeCurves& curves,
               double sag, double angle) {
  const TopoDS_Face& shape = TopoDS::Face(face.face);
  face.areaJudged = false;
  try {
    const BRepAdaptor_Surface surface(shape, false);
    if (face.faceArea < 0 && surface.GetType() == GeomAbs_Plane) {
      face.faceArea = planeArea(shape, surface.Plane(), face.edges, curves);
    } else if (face.faceArea < 0) {
      GProp_GProps properties;
      BRepGProp::SurfaceProperties(shape, properties);
      face.faceArea = properties.Mass();
    }
    double area = 0;
    for (size_t t = 0; t + 2 < face.tris.size(); t += 3) {
      const double* p = &face.xyz[3 * static_cast<size_t>(face.tris[t] - 1)];
      const double* q = &face.xyz[3 * static_cast<size_t>(face.tris[t + 1] - 1)];
      const double* r = &face.xyz[3 * static_cast<size_t>(face.tris[t + 2] - 1)];
      const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, w[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
      const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      area += 0.5 * std::sqrt(dot(n, n));
    }
    double strips = 0;
    for (const int index : face.edges) {
      // An edge outside the body's list, or degenerate (no curve), has no strip.
      if (index < 0 || !curves[static_cast<size_t>(index)]) continue;
      const ZubCadEdgeTess& polygon = edges[static_cast<size_t>(index)];
      const BRepAdaptor_Curve& curve = *curves[static_cast<size_t>(index)];
      for (size_t i = 1; i < polygon.t.size(); ++i) {
        const double* a = &polygon.xyz[3 * (i - 1)];
        const double* b = &polygon.xyz[3 * i];
        const gp_Pnt middle = curve.Value(0.5 * (polygon.t[i - 1] + polygon.t[i]));
        const double m[3] = {0.5 * (a[0] + b[0]) - middle.X(), 0.5 * (a[1] + b[1]) - middle.Y(),
                             0.5 * (a[2] + b[2]) - middle.Z()};
        strips += 2 * distance(a, b) * std::sqrt(dot(m, m));
      }
    }
    const double exact = face.faceArea;
    // Past half a turn the lean asked lets through all that a half turn does.
    const double lean = 1 - std::cos(std::min(angle, kPi));
    const double curved = 2 * std::min(sag * averageCurvature(surface, face), lean) * exact;
    // Rounding of the integral and of the sums.
    strips += 1e-9 * exact;
    face.tessArea = area;
    face.missesArea = area < exact - curved - strips || area > exact + strips;
    face.areaJudged = true;
  } catch (const Standard_Failure&) {
    face.missesArea = false;
  }
}

// Tries at meshing again, inside, a face whose triangles miss its area: its sag divided by
// these, one after the other, until the triangles no longer miss it.
constexpr double kFinerSags[] = {10, 100};

// Meshes a face whose triangles miss its area again, with a finer sag inside it (kFinerSags)
// and the sag asked on its edges, whose points the mesher then keeps: a sphere of IGES faces
// 30,000 units across with a sag of 300, on which OpenCASCADE's mesher closes the seam with no
// inner point, is whole with a sag of 3 inside. The new triangles replace the old where they no
// longer miss the face's area and lie on the same mesher's points of every edge the face shares
// or runs along twice (so that the faces still meet); else the old stay, whatever the retry
// left in the shape's own triangulation. True when replaced.
bool remeshFace(const TopoDS_Face& face, const IMeshTools_Parameters& asked, double side, double sag, double angle,
                const TopTools_IndexedMapOfShape& edgeMap, const EdgeCurves& curves, const std::vector<int>& uses,
                SharedEdgePoints& shared, TriangleBudget& budget, const std::vector<ZubCadEdgeTess>& edgeTess,
                FaceTwins& twins, FacePolygons& polygons, ZubCadFaceTess& tess) {
  const size_t own = tess.tris.size() / 3;
  for (const double finer : kFinerSags) {
    BRepTools::Clean(face);
    IMeshTools_Parameters parameters = asked;
    parameters.DeflectionInterior = asked.Deflection / finer;
    BRepMesh_IncrementalMesh mesher(face, parameters);
    ZubCadFaceTess trial;
    trial.face = tess.face;
    trial.edges = tess.edges;
    trial.faceArea = tess.faceArea;
    FaceTwins trialTwins;
    FacePolygons trialPolygons;
    const size_t used = budget.used;
    budget.used -= own;
    if (tessellateFace(face, side, edgeMap, curves, uses, shared, budget, trialTwins, trialPolygons, trial) !=
        Outcome::Done) {
      budget.used = used;
      return false;
    }
    bool same = trialPolygons.size() == polygons.size();
    for (size_t k = 0; same && k < polygons.size(); ++k)
      same = trialPolygons[k].edge == polygons[k].edge &&
             (uses[polygons[k].edge - 1] < 2 || trialPolygons[k].t == polygons[k].t);
    if (same) judgeArea(trial, edgeTess, curves, sag, angle);
    if (same && trial.areaJudged && !trial.missesArea) {
      tess = std::move(trial);
      twins = std::move(trialTwins);
      polygons = std::move(trialPolygons);
      return true;
    }
    budget.used = used;
    if (!same) return false;
  }
  return false;
}

}  // namespace

int zub_CadMakeTessBody(egObject* body, const double params[3], egObject** tess) {
  if (!body || !params || !tess) return ZUB_CAD_NULLOBJ;
  if (body->oclass != ZUB_CAD_BODY) return ZUB_CAD_BADOBJ;
  const double side = params[0], sag = params[1], angleDegrees = params[2];
  if (!(sag > 0) || !(side >= 0) || !(angleDegrees >= 0)) return ZUB_CAD_RANGERR;
  // With no angle criterion the mesher still needs one: a right angle never refines on its own.
  const double angle = angleDegrees > 0 ? angleDegrees * kPi / 180.0 : 0.5 * kPi;
  zubCadMakeTopos(body);
  // The other tessellations alive in the context are shown with this one.
  TriangleBudget budget;
  budget.limit = zubCadMemoryLeft() / kBytesPerTriangle;
  for (const egObject* other : body->context->data->objects) {
    if (other->oclass != ZUB_CAD_TESSELLATION) continue;
    for (const ZubCadFaceTess& face : other->data->faceTess) {
      const size_t n = face.tris.size() / 3;
      budget.limit = budget.limit > n ? budget.limit - n : 0;
    }
  }
  egObject* result = nullptr;
  try {
    const TopoDS_Shape& shape = body->data->shape;
    BRepTools::Clean(shape);
    IMeshTools_Parameters parameters;
    parameters.Deflection = sag;
    parameters.DeflectionInterior = sag;
    parameters.Angle = angle;
    parameters.AngleInterior = angle;
    parameters.Relative = false;
    parameters.InParallel = false;
    BRepMesh_IncrementalMesh mesher(shape, parameters);
    result = zubCadNewObject(body->context, ZUB_CAD_TESSELLATION);
    ZubCadData* data = result->data;
    TopTools_IndexedMapOfShape edgeMap;
    EdgeCurves curves;
    for (const egObject* edge : body->data->edges) {
      edgeMap.Add(edge->data->shape);
      const TopoDS_Edge& e = TopoDS::Edge(edge->data->shape);
      curves.push_back(BRep_Tool::Degenerated(e) ? nullptr
                                                 : std::make_unique<BRepAdaptor_Curve>(e));
    }
    SharedEdgePoints shared;
    TopExp::MapShapes(shape, TopAbs_VERTEX, shared.vertices);
    shared.atVertex.resize(shared.vertices.Extent());
    shared.vertexSet.assign(shared.vertices.Extent(), 0);
    // How often the body's faces have each edge: twice for a seam or an edge between two faces;
    // and each face's edges as it runs along them.
    std::vector<int> uses(edgeMap.Extent(), 0);
    data->faceTess.resize(body->data->faces.size());
    for (size_t i = 0; i < body->data->faces.size(); ++i) {
      ZubCadFaceTess& face = data->faceTess[i];
      face.face = body->data->faces[i]->data->shape;
      for (TopExp_Explorer it(face.face, TopAbs_EDGE); it.More(); it.Next()) {
        const int index = edgeMap.FindIndex(it.Current());
        face.edges.push_back(index - 1);
        if (index > 0) ++uses[index - 1];
      }
    }
    Bnd_Box bounds;
    BRepBndLib::Add(shape, bounds);
    const double size = bounds.IsVoid() ? 0.0 : std::sqrt(bounds.SquareExtent());
    oneVertices(body->data->faces, edgeMap, curves, uses, size, shared);
    data->sag = sag;
    const size_t nface = body->data->faces.size();
    std::vector<FaceTwins> twins(nface);
    std::vector<FacePolygons> polygons(nface);
    for (size_t i = 0; i < nface; ++i) {
      const Outcome made =
          tessellateFace(TopoDS::Face(body->data->faces[i]->data->shape), side, edgeMap, curves,
                         uses, shared, budget, twins[i], polygons[i], data->faceTess[i]);
      if (made != Outcome::Done) {
        zub_CadDeleteObject(result);
        return made == Outcome::OverBudget ? ZUB_CAD_MEMERR : ZUB_CAD_GEOMERR;
      }
    }
    // Open along the edges that one face has once, unless they are twins.
    std::vector<char> paired(edgeMap.Extent(), 0);
    for (const FaceTwins& face : twins) {
      for (const auto& twin : face) paired[twin.first - 1] = paired[twin.second.edge - 1] = 1;
    }
    data->openEdges = 0;
    for (int i = 0; i < edgeMap.Extent(); ++i) data->openEdges += uses[i] == 1 && curves[i] && !paired[i];
    auto makeEdges = [&] {
      const std::vector<EdgePolygon> onEdges = readEdgePolygons(data->faceTess, twins, polygons, edgeMap.Extent());
      data->edgeTess.assign(body->data->edges.size(), ZubCadEdgeTess());
      for (size_t i = 0; i < body->data->edges.size(); ++i) {
        const BRepAdaptor_Curve* along = curves[onEdges[i].twin ? onEdges[i].twin - 1 : i].get();
        tessellateEdge(TopoDS::Edge(body->data->edges[i]->data->shape), curves[i].get(), along,
                       onEdges[i], side, sag, angle, data->edgeTess[i]);
      }
    };
    makeEdges();
    // Each face's triangles against its own area; a face that misses it is meshed again inside
    // with a finer sag, and the edges are made again from the faces' points where one was.
    std::vector<char> remade(nface, 0);
    bool anyRemade = false;
    for (size_t i = 0; i < nface; ++i) {
      judgeArea(data->faceTess[i], data->edgeTess, curves, sag, angle);
      if (!data->faceTess[i].missesArea) continue;
      remade[i] = remeshFace(TopoDS::Face(body->data->faces[i]->data->shape), parameters, side, sag, angle, edgeMap,
                             curves, uses, shared, budget, data->edgeTess, twins[i], polygons[i], data->faceTess[i]);
      anyRemade |= remade[i] != 0;
    }
    if (anyRemade) {
      makeEdges();
      for (size_t i = 0; i < nface; ++i)
        if (remade[i]) judgeArea(data->faceTess[i], data->edgeTess, curves, sag, angle);
    }
  } catch (const Standard_OutOfMemory&) {
    if (result) zub_CadDeleteObject(result);
    return ZUB_CAD_MEMERR;
  } catch (const Standard_Failure&) {
    if (result) zub_CadDeleteObject(result);
    return ZUB_CAD_GEOMERR;
  } catch (const std::bad_alloc&) {
    if (result) zub_CadDeleteObject(result);
    return ZUB_CAD_MEMERR;
  }
  *tess = result;
  return ZUB_CAD_SUCCESS;
}

int zub_CadGetTessFace(egObject* tess, int index, int* npts, const double** xyz, const double** uv,
                       int* ntri, const int** tris) {
  if (!tess || !npts || !xyz || !uv || !ntri || !tris) return ZUB_CAD_NULLOBJ;
  if (tess->oclass != ZUB_CAD_TESSELLATION) return ZUB_CAD_BADOBJ;
  const auto& faces = tess->data->faceTess;
  if (index < 1 || index > static_cast<int>(faces.size())) return ZUB_CAD_INDEX;
  const ZubCadFaceTess& face = faces[index - 1];
  *npts = static_cast<int>(face.uv.size() / 2);
  *xyz = face.xyz.data();
  *uv = face.uv.data();
  *ntri = static_cast<int>(face.tris.size() / 3);
  *tris = face.tris.data();
  return ZUB_CAD_SUCCESS;
}

int zub_CadGetTessFaceArea(egObject* tess, int index, double* faceArea, double* tessArea, int* misses) {
  if (!tess || !faceArea || !tessArea || !misses) return ZUB_CAD_NULLOBJ;
  if (tess->oclass != ZUB_CAD_TESSELLATION) return ZUB_CAD_BADOBJ;
  const auto& faces = tess->data->faceTess;
  if (index < 1 || index > static_cast<int>(faces.size())) return ZUB_CAD_INDEX;
  const ZubCadFaceTess& face = faces[index - 1];
  if (!face.areaJudged) return ZUB_CAD_GEOMERR;
  *faceArea = face.faceArea;
  *tessArea = face.tessArea;
  *misses = face.missesArea ? 1 : 0;
  return ZUB_CAD_SUCCESS;
}

int zub_CadGetTessOpenEdges(egObject* tess, int* open) {
  if (!tess || !open) return ZUB_CAD_NULLOBJ;
  if (tess->oclass != ZUB_CAD_TESSELLATION) return ZUB_CAD_BADOBJ;
  *open = tess->data->openEdges;
  return ZUB_CAD_SUCCESS;
}

int zub_CadGetTessEdge(egObject* tess, int index, int* npts, const double** xyz, const double** t) {
  if (!tess || !npts || !xyz || !t) return ZUB_CAD_NULLOBJ;
  if (tess->oclass != ZUB_CAD_TESSELLATION) return ZUB_CAD_BADOBJ;
  const auto& edges = tess->data->edgeTess;
  if (index < 1 || index > static_cast<int>(edges.size())) return ZUB_CAD_INDEX;
  const ZubCadEdgeTess& edge = edges[index - 1];
  *npts = static_cast<int>(edge.t.size());
  *xyz = edge.xyz.data();
  *t = edge.t.data();
  return ZUB_CAD_SUCCESS;
}
