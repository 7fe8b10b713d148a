// Tessellation of a body: OpenCASCADE's incremental mesher bounds the sag and the angle, then
// triangle sides and edge segments longer than the requested side are split, each new point
// evaluated on its surface or curve, so every point of the result lies on the geometry.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopExp.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "cad/cad_internal.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Past this many triangles in one face the side criterion is given up for that face rather than
// exhausting memory on a side far below the face's size.
constexpr size_t kMaxFaceTriangles = 8u << 20;

double distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// One pass: every triangle side longer than `side` is split at its parameter midpoint, shared
// sides once, and each triangle is replaced by 2, 3 or 4 that keep its turning. Returns false
// when no side was longer.
bool splitLongSides(ZubCadFaceTess& tess, const BRepAdaptor_Surface& surface, double side) {
  std::unordered_map<uint64_t, int> midpoints;
  auto key = [](int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  };
  // Midpoint of side (a, b), 0-based points; -1 when the side is short enough.
  auto midpoint = [&](int a, int b) -> int {
    if (distance(&tess.xyz[3 * a], &tess.xyz[3 * b]) <= side) return -1;
    const uint64_t k = key(a, b);
    auto found = midpoints.find(k);
    if (found != midpoints.end()) return found->second;
    const double u = 0.5 * (tess.uv[2 * a] + tess.uv[2 * b]);
    const double v = 0.5 * (tess.uv[2 * a + 1] + tess.uv[2 * b + 1]);
    const gp_Pnt p = surface.Value(u, v);
    const int index = static_cast<int>(tess.uv.size() / 2);
    tess.uv.push_back(u);
    tess.uv.push_back(v);
    tess.xyz.push_back(p.X());
    tess.xyz.push_back(p.Y());
    tess.xyz.push_back(p.Z());
    midpoints.emplace(k, index);
    return index;
  };
  const size_t ntri = tess.tris.size() / 3;
  std::vector<int> out;
  out.reserve(tess.tris.size() * 2);
  bool split = false;
  auto emit = [&](int a, int b, int c) {
    out.push_back(a + 1);
    out.push_back(b + 1);
    out.push_back(c + 1);
  };
  for (size_t t = 0; t < ntri; ++t) {
    const int v[3] = {tess.tris[3 * t] - 1, tess.tris[3 * t + 1] - 1, tess.tris[3 * t + 2] - 1};
    // m[i]: midpoint of the side from v[i] to v[i + 1].
    int m[3];
    for (int i = 0; i < 3; ++i) m[i] = midpoint(v[i], v[(i + 1) % 3]);
    const int count = (m[0] >= 0) + (m[1] >= 0) + (m[2] >= 0);
    if (count == 0) {
      emit(v[0], v[1], v[2]);
      continue;
    }
    split = true;
    if (count == 3) {
      emit(v[0], m[0], m[2]);
      emit(m[0], v[1], m[1]);
      emit(m[2], m[1], v[2]);
      emit(m[0], m[1], m[2]);
      continue;
    }
    if (count == 1) {
      const int i = m[0] >= 0 ? 0 : (m[1] >= 0 ? 1 : 2);
      const int a = v[i], b = v[(i + 1) % 3], c = v[(i + 2) % 3];
      emit(a, m[i], c);
      emit(m[i], b, c);
      continue;
    }
    // Two sides split: i is the first of them in turning order, i + 1 the second.
    const int i = m[0] < 0 ? 1 : (m[1] < 0 ? 2 : 0);
    const int a = v[i], b = v[(i + 1) % 3], c = v[(i + 2) % 3];
    const int mab = m[i], mbc = m[(i + 1) % 3];
    emit(mab, b, mbc);
    emit(a, mab, mbc);
    emit(a, mbc, c);
  }
  tess.tris.swap(out);
  return split;
}

bool tessellateFace(const TopoDS_Face& face, double side, ZubCadFaceTess& tess) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
  if (mesh.IsNull() || !mesh->HasUVNodes()) return false;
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
  if (side > 0) {
    BRepAdaptor_Surface surface(face, false);
    while (tess.tris.size() / 3 < kMaxFaceTriangles && splitLongSides(tess, surface, side)) {
    }
  }
  return true;
}

void tessellateEdge(const TopoDS_Edge& edge, double side, double sag, double angle,
                    ZubCadEdgeTess& tess) {
  if (BRep_Tool::Degenerated(edge)) {
    double first, last;
    BRep_Tool::Range(edge, first, last);
    const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
    for (double t : {first, last}) {
      tess.xyz.insert(tess.xyz.end(), {p.X(), p.Y(), p.Z()});
      tess.t.push_back(t);
    }
    return;
  }
  BRepAdaptor_Curve curve(edge);
  GCPnts_TangentialDeflection points(curve, angle, sag, 2);
  auto push = [&](double t) {
    const gp_Pnt p = curve.Value(t);
    tess.xyz.insert(tess.xyz.end(), {p.X(), p.Y(), p.Z()});
    tess.t.push_back(t);
  };
  // Bisects (t0, t1] until every piece is no longer than the side.
  auto refine = [&](auto& self, double t0, double t1, int depth) -> void {
    const gp_Pnt p0 = curve.Value(t0), p1 = curve.Value(t1);
    if (side <= 0 || depth >= 24 || p0.Distance(p1) <= side) {
      push(t1);
      return;
    }
    const double tm = 0.5 * (t0 + t1);
    self(self, t0, tm, depth + 1);
    self(self, tm, t1, depth + 1);
  };
  const int n = points.NbPoints();
  push(points.Parameter(1));
  for (int i = 2; i <= n; ++i) refine(refine, points.Parameter(i - 1), points.Parameter(i), 0);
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
    data->faceTess.resize(body->data->faces.size());
    for (size_t i = 0; i < body->data->faces.size(); ++i) {
      if (!tessellateFace(TopoDS::Face(body->data->faces[i]->data->shape), side, data->faceTess[i])) {
        zub_CadDeleteObject(result);
        return ZUB_CAD_GEOMERR;
      }
    }
    data->edgeTess.resize(body->data->edges.size());
    for (size_t i = 0; i < body->data->edges.size(); ++i)
      tessellateEdge(TopoDS::Edge(body->data->edges[i]->data->shape), side, sag, angle, data->edgeTess[i]);
  } catch (const Standard_Failure&) {
    if (result) zub_CadDeleteObject(result);
    return ZUB_CAD_GEOMERR;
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
