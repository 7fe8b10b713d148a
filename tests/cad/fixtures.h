// The models and checks the CAD kernel's tests share: shapes made with OpenCASCADE's own
// builders, written as STEP, IGES (solids or separate faces) and BREP, and the independent
// checks of a tessellation (how its triangles share their sides once coincident points are
// merged, the volume they enclose).
#pragma once

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <unordered_map>
#include <sstream>
#include <string>
#include <vector>

#include "cad/cad.h"

namespace cadtest {

constexpr double kPi = 3.14159265358979323846;

struct TempDir {
  std::string path;
  TempDir() {
    char pattern[] = "/tmp/zubcadXXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const std::string& name) const { return path + "/" + name; }
};

inline TopoDS_Shape boxShape() { return BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 10, 40, 5).Shape(); }
inline TopoDS_Shape cylinderShape() { return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1.0, 2.0).Shape(); }
// A 4 x 4 x 1 plate with a hole of radius 1 through its middle.
inline TopoDS_Shape plateWithHole() {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-2, -2, 0), 4, 4, 1).Shape();
  TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 1.0, 3.0).Shape();
  return BRepAlgoAPI_Cut(plate, hole).Shape();
}

// A 2 x 2 x 1 box with a hole of radius 0.5 through it, from top to bottom.
inline TopoDS_Shape boxWithHole() {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 1).Shape();
  TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 1, -1), gp_Dir(0, 0, 1)), 0.5, 3.0).Shape();
  return BRepAlgoAPI_Cut(box, hole).Shape();
}
// A cube of side 2 with every edge rounded to radius 0.3: planes, quarter cylinders, and a
// blend at each corner where three rounds meet.
inline TopoDS_Shape roundedCube() {
  TopoDS_Shape cube = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 2).Shape();
  BRepFilletAPI_MakeFillet fillet(cube);
  for (TopExp_Explorer it(cube, TopAbs_EDGE); it.More(); it.Next()) fillet.Add(0.3, TopoDS::Edge(it.Current()));
  return fillet.Shape();
}
// A unit sphere: one face with a seam and a pole at each end.
inline TopoDS_Shape unitSphere() { return BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 1.0).Shape(); }

// `shape` moved by a rotation of `angle` about an axis through `origin`: by a placement (a
// location on the shape, as DRAW's trotate and an assembly's instances place it), its geometry
// untouched.
inline TopoDS_Shape placed(const TopoDS_Shape& shape, const gp_Pnt& origin, const gp_Dir& axis, double angle) {
  gp_Trsf rotation;
  rotation.SetRotation(gp_Ax1(origin, axis), angle);
  return BRepBuilderAPI_Transform(shape, rotation, false).Shape();
}
// A cylinder of radius 1 and height 4 with a cylinder of radius 0.5 bored across it, each placed
// by its own rotation: the faces of the two meet along the intersection curves.
inline TopoDS_Shape placedCrossedCylinders() {
  const TopoDS_Shape body = placed(BRepPrimAPI_MakeCylinder(1.0, 4.0).Shape(), gp_Pnt(0.1, 0.2, 0), gp_Dir(1, 0.1, 0.3), 0.37);
  const TopoDS_Shape bore = placed(
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -2), gp_Dir(0, 0, 1)), 0.5, 4.0).Shape(), gp_Pnt(0, 0, 2), gp_Dir(0.3, 1, 0.2), 1.1);
  return BRepAlgoAPI_Cut(body, bore).Shape();
}
// The box with a hole, with the box and the hole placed by two different rotations.
inline TopoDS_Shape placedBoxWithHole() {
  const TopoDS_Shape box = placed(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 1).Shape(), gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3), 0.7);
  const TopoDS_Shape hole = placed(
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 1, -1), gp_Dir(0, 0, 1)), 0.5, 3.0).Shape(), gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3), 0.7);
  return BRepAlgoAPI_Cut(box, hole).Shape();
}

inline void writeShape(const TopoDS_Shape& shape, const std::string& name) {
  const std::string suffix = name.substr(name.find_last_of('.') + 1);
  if (suffix == "step") {
    STEPControl_Writer writer;
    writer.Transfer(shape, STEPControl_AsIs);
    ASSERT_EQ(writer.Write(name.c_str()), IFSelect_RetDone);
  } else if (suffix == "iges" || suffix == "igs") {
    // .iges as solids (BRep mode); .igs as separate faces, OpenCASCADE's default form.
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", suffix == "iges" ? 1 : 0);
    writer.AddShape(shape);
    writer.ComputeModel();
    ASSERT_TRUE(writer.Write(name.c_str()));
  } else {
    ASSERT_TRUE(BRepTools::Write(shape, name.c_str()));
  }
}

inline std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Kernel {
  egObject* context = nullptr;
  Kernel() { EXPECT_EQ(zub_CadOpen(&context), ZUB_CAD_SUCCESS); }
  ~Kernel() { EXPECT_EQ(zub_CadClose(context), ZUB_CAD_SUCCESS); }
  egObject* load(const std::string& name) {
    egObject* model = nullptr;
    EXPECT_EQ(zub_CadLoadModel(context, 1, name.c_str(), &model), ZUB_CAD_SUCCESS) << name;
    return model;
  }
};

inline std::vector<egObject*> bodiesOf(egObject* model) {
  int n = 0;
  egObject** bodies = nullptr;
  EXPECT_EQ(zub_CadGetTopology(model, &n, &bodies), ZUB_CAD_SUCCESS);
  return std::vector<egObject*>(bodies, bodies + n);
}

inline int countOf(egObject* body, int oclass) {
  int n = -1;
  egObject** list = nullptr;
  EXPECT_EQ(zub_CadGetBodyTopos(body, oclass, &n, &list), ZUB_CAD_SUCCESS);
  zub_CadFree(list);
  return n;
}

// Volume enclosed by the tessellation of a closed body: the sum over triangles of the signed
// volumes of the tetrahedra they make with the origin (divergence theorem). Right only when
// every face is there and every triangle turns outward.
inline double enclosedVolume(egObject* body, egObject* tess) {
  const int nface = countOf(body, ZUB_CAD_FACE);
  double volume = 0;
  for (int f = 1; f <= nface; ++f) {
    int npts = 0, ntri = 0;
    const double *xyz = nullptr, *uv = nullptr;
    const int* tris = nullptr;
    EXPECT_EQ(zub_CadGetTessFace(tess, f, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_SUCCESS);
    for (int t = 0; t < ntri; ++t) {
      const double* a = &xyz[3 * (tris[3 * t] - 1)];
      const double* b = &xyz[3 * (tris[3 * t + 1] - 1)];
      const double* c = &xyz[3 * (tris[3 * t + 2] - 1)];
      volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    }
  }
  return volume;
}

// The triangles of every face of a tessellation and the segments of every edge, over one list
// of points (the edges' points after the faces').
struct Surface {
  std::vector<double> xyz;
  std::vector<int> tris, segments;  // 0-based
  size_t facePoints = 0;
};

inline Surface gather(egObject* body, egObject* tess) {
  Surface all;
  const int nface = countOf(body, ZUB_CAD_FACE);
  for (int f = 1; f <= nface; ++f) {
    int npts = 0, ntri = 0;
    const double *xyz = nullptr, *uv = nullptr;
    const int* tris = nullptr;
    EXPECT_EQ(zub_CadGetTessFace(tess, f, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_SUCCESS);
    const int base = static_cast<int>(all.xyz.size() / 3);
    all.xyz.insert(all.xyz.end(), xyz, xyz + 3 * npts);
    for (int k = 0; k < 3 * ntri; ++k) all.tris.push_back(base + tris[k] - 1);
  }
  all.facePoints = all.xyz.size() / 3;
  const int nedge = countOf(body, ZUB_CAD_EDGE);
  for (int e = 1; e <= nedge; ++e) {
    int npts = 0;
    const double *xyz = nullptr, *t = nullptr;
    EXPECT_EQ(zub_CadGetTessEdge(tess, e, &npts, &xyz, &t), ZUB_CAD_SUCCESS);
    const int base = static_cast<int>(all.xyz.size() / 3);
    all.xyz.insert(all.xyz.end(), xyz, xyz + 3 * npts);
    for (int k = 1; k < npts; ++k) all.segments.insert(all.segments.end(), {base + k - 1, base + k});
  }
  return all;
}

struct Closure {
  // Sides of one merged triangle only, of more than two; triangles with a repeated merged
  // corner; merged pairs of points that are not equal to the bit (a merge of coincident
  // vertices with distance 0 keeps them apart); edge segments that are no triangle's side.
  int usedOnce = 0, usedMore = 0, collapsed = 0, inexact = 0, segmentsOff = 0;
};

// How the triangles share their sides once the points within `tol` of each other in every
// coordinate are merged (with tol 0, the points equal to the bit, as -mergevertices -dist 0
// merges): in a closed surface every side belongs to two; in an open one, the sides with both
// ends on its `border` to one. Points are binned in cubes of side tol; two points within tol
// lie in the same or neighbouring cubes.
inline Closure closureOf(const Surface& s, double tol,
                  const std::function<bool(const double*)>& border = nullptr) {
  Closure c;
  const int n = static_cast<int>(s.xyz.size() / 3);
  std::vector<int> rep(n);
  std::iota(rep.begin(), rep.end(), 0);
  auto root = [&](int a) {
    while (rep[a] != a) a = rep[a] = rep[rep[a]];
    return a;
  };
  auto cellKey = [](long long i, long long j, long long k) {
    return static_cast<uint64_t>(i) * 73856093u ^ static_cast<uint64_t>(j) * 19349663u ^ static_cast<uint64_t>(k) * 83492791u;
  };
  std::unordered_multimap<uint64_t, int> cells;
  std::map<std::array<double, 3>, int> exact;
  if (tol == 0) {
    for (int a = 0; a < n; ++a) {
      const auto placed = exact.emplace(std::array<double, 3>{s.xyz[3 * a], s.xyz[3 * a + 1], s.xyz[3 * a + 2]}, a);
      rep[a] = placed.first->second;
    }
  }
  cells.reserve(n);
  for (int a = 0; a < n && tol > 0; ++a) {
    const double* p = &s.xyz[3 * a];
    long long cell[3];
    for (int k = 0; k < 3; ++k) cell[k] = std::llround(std::floor(p[k] / tol));
    for (int d = 0; d < 27; ++d) {
      auto range = cells.equal_range(cellKey(cell[0] + d % 3 - 1, cell[1] + d / 3 % 3 - 1, cell[2] + d / 9 - 1));
      for (auto it = range.first; it != range.second; ++it) {
        const double* q = &s.xyz[3 * it->second];
        if (std::fabs(p[0] - q[0]) > tol || std::fabs(p[1] - q[1]) > tol || std::fabs(p[2] - q[2]) > tol) continue;
        if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++c.inexact;
        rep[root(a)] = root(it->second);
      }
    }
    cells.emplace(cellKey(cell[0], cell[1], cell[2]), a);
  }
  auto sideKey = [](int a, int b) {
    const auto side = std::minmax(a, b);
    return static_cast<uint64_t>(side.first) << 32 | static_cast<uint32_t>(side.second);
  };
  std::unordered_map<uint64_t, int> uses;
  for (size_t t = 0; t < s.tris.size(); t += 3) {
    const int v[3] = {root(s.tris[t]), root(s.tris[t + 1]), root(s.tris[t + 2])};
    if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
      ++c.collapsed;
      continue;
    }
    for (int k = 0; k < 3; ++k) ++uses[sideKey(v[k], v[(k + 1) % 3])];
  }
  for (const auto& side : uses) {
    const int a = static_cast<int>(side.first >> 32), b = static_cast<int>(side.first & 0xffffffffu);
    if (side.second == 1 && !(border && border(&s.xyz[3 * a]) && border(&s.xyz[3 * b]))) ++c.usedOnce;
    if (side.second > 2) ++c.usedMore;
  }
  // A degenerate edge's segments have one point at both ends.
  for (size_t k = 0; k < s.segments.size(); k += 2) {
    const int a = root(s.segments[k]), b = root(s.segments[k + 1]);
    if (a != b && uses.count(sideKey(a, b)) == 0) ++c.segmentsOff;
  }
  return c;
}

inline egObject* tessellate(egObject* body, double side, double sag, double angle) {
  const double params[3] = {side, sag, angle};
  egObject* tess = nullptr;
  EXPECT_EQ(zub_CadMakeTessBody(body, params, &tess), ZUB_CAD_SUCCESS);
  return tess;
}

}  // namespace cadtest
