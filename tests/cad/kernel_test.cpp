// The CAD kernel on models made here with OpenCASCADE's own builders and writers: a box, a
// cylinder, a box with a hole, a cube with rounded edges and a sphere, written as STEP, IGES and
// BREP. Expected values come from the shapes' dimensions: face counts, boxes, areas and volumes
// worked out by hand, and the exact surfaces the tessellations' points must lie on.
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

namespace {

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

TopoDS_Shape boxShape() { return BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 10, 40, 5).Shape(); }
TopoDS_Shape cylinderShape() { return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1.0, 2.0).Shape(); }
// A 4 x 4 x 1 plate with a hole of radius 1 through its middle.
TopoDS_Shape plateWithHole() {
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-2, -2, 0), 4, 4, 1).Shape();
  TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 1.0, 3.0).Shape();
  return BRepAlgoAPI_Cut(plate, hole).Shape();
}

// A 2 x 2 x 1 box with a hole of radius 0.5 through it, from top to bottom.
TopoDS_Shape boxWithHole() {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 1).Shape();
  TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 1, -1), gp_Dir(0, 0, 1)), 0.5, 3.0).Shape();
  return BRepAlgoAPI_Cut(box, hole).Shape();
}
// A cube of side 2 with every edge rounded to radius 0.3: planes, quarter cylinders, and a
// blend at each corner where three rounds meet.
TopoDS_Shape roundedCube() {
  TopoDS_Shape cube = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 2).Shape();
  BRepFilletAPI_MakeFillet fillet(cube);
  for (TopExp_Explorer it(cube, TopAbs_EDGE); it.More(); it.Next()) fillet.Add(0.3, TopoDS::Edge(it.Current()));
  return fillet.Shape();
}
// A unit sphere: one face with a seam and a pole at each end.
TopoDS_Shape unitSphere() { return BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 1.0).Shape(); }

// `shape` moved by a rotation of `angle` about an axis through `origin`: by a placement (a
// location on the shape, as DRAW's trotate and an assembly's instances place it), its geometry
// untouched.
TopoDS_Shape placed(const TopoDS_Shape& shape, const gp_Pnt& origin, const gp_Dir& axis, double angle) {
  gp_Trsf rotation;
  rotation.SetRotation(gp_Ax1(origin, axis), angle);
  return BRepBuilderAPI_Transform(shape, rotation, false).Shape();
}
// A cylinder of radius 1 and height 4 with a cylinder of radius 0.5 bored across it, each placed
// by its own rotation: the faces of the two meet along the intersection curves.
TopoDS_Shape placedCrossedCylinders() {
  const TopoDS_Shape body = placed(BRepPrimAPI_MakeCylinder(1.0, 4.0).Shape(), gp_Pnt(0.1, 0.2, 0), gp_Dir(1, 0.1, 0.3), 0.37);
  const TopoDS_Shape bore = placed(
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -2), gp_Dir(0, 0, 1)), 0.5, 4.0).Shape(), gp_Pnt(0, 0, 2), gp_Dir(0.3, 1, 0.2), 1.1);
  return BRepAlgoAPI_Cut(body, bore).Shape();
}
// The box with a hole, with the box and the hole placed by two different rotations.
TopoDS_Shape placedBoxWithHole() {
  const TopoDS_Shape box = placed(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 1).Shape(), gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3), 0.7);
  const TopoDS_Shape hole = placed(
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 1, -1), gp_Dir(0, 0, 1)), 0.5, 3.0).Shape(), gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3), 0.7);
  return BRepAlgoAPI_Cut(box, hole).Shape();
}

void writeShape(const TopoDS_Shape& shape, const std::string& name) {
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

std::string slurp(const std::string& name) {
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

std::vector<egObject*> bodiesOf(egObject* model) {
  int n = 0;
  egObject** bodies = nullptr;
  EXPECT_EQ(zub_CadGetTopology(model, &n, &bodies), ZUB_CAD_SUCCESS);
  return std::vector<egObject*>(bodies, bodies + n);
}

int countOf(egObject* body, int oclass) {
  int n = -1;
  egObject** list = nullptr;
  EXPECT_EQ(zub_CadGetBodyTopos(body, oclass, &n, &list), ZUB_CAD_SUCCESS);
  zub_CadFree(list);
  return n;
}

// Volume enclosed by the tessellation of a closed body: the sum over triangles of the signed
// volumes of the tetrahedra they make with the origin (divergence theorem). Right only when
// every face is there and every triangle turns outward.
double enclosedVolume(egObject* body, egObject* tess) {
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

Surface gather(egObject* body, egObject* tess) {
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
Closure closureOf(const Surface& s, double tol,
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

egObject* tessellate(egObject* body, double side, double sag, double angle) {
  const double params[3] = {side, sag, angle};
  egObject* tess = nullptr;
  EXPECT_EQ(zub_CadMakeTessBody(body, params, &tess), ZUB_CAD_SUCCESS);
  return tess;
}

}  // namespace

TEST(CadKernel, LoadsStepIgesAndBrepWithTheirFacesAndBoxes) {
  struct Case {
    const char* name;
    std::function<TopoDS_Shape()> make;
    int faces, edges;
    double box[6];
  };
  const Case cases[] = {
      {"box", boxShape, 6, 12, {1, 2, 3, 11, 42, 8}},
      // Lateral face and two caps; the edges are the two circles and the seam.
      {"cylinder", cylinderShape, 3, 3, {-1, -1, 0, 1, 1, 2}},
      // Six plate faces and the hole's wall.
      {"plate", plateWithHole, 7, 15, {-2, -2, 0, 2, 2, 1}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    for (const char* suffix : {"step", "iges", "brep"}) {
      const std::string name = dir.file(std::string(c.name) + "." + suffix);
      writeShape(c.make(), name);
      Kernel kernel;
      egObject* model = kernel.load(name);
      ASSERT_NE(model, nullptr) << name;
      const std::vector<egObject*> bodies = bodiesOf(model);
      ASSERT_EQ(bodies.size(), 1u) << name;
      EXPECT_EQ(countOf(bodies[0], ZUB_CAD_FACE), c.faces) << name;
      EXPECT_EQ(countOf(bodies[0], ZUB_CAD_EDGE), c.edges) << name;
      double box[6];
      ASSERT_EQ(zub_CadGetBoundingBox(model, box), ZUB_CAD_SUCCESS);
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << name << " " << i;
    }
  }
}

TEST(CadKernel, RefusesWhatItCannotRead) {
  TempDir dir;
  Kernel kernel;
  const std::string native = dir.file("part.egads");
  std::ofstream(native) << "binary model";
  const std::string garbage = dir.file("broken.step");
  std::ofstream(garbage) << "ISO-10303-21;\nthis is not a model\n";
  const std::string fifo = dir.file("pipe.step");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string name;
    int status;
  } cases[] = {
      {native, ZUB_CAD_UNSUPPORTED},
      {dir.file("model.obj"), ZUB_CAD_NOTFOUND},
      {dir.file("missing.step"), ZUB_CAD_NOTFOUND},
      {dir.path, ZUB_CAD_NOTFOUND},
      // A FIFO is never opened: reading it would block.
      {fifo, ZUB_CAD_NOTFOUND},
      {garbage, ZUB_CAD_READERR},
  };
  for (const auto& c : cases) {
    egObject* model = nullptr;
    EXPECT_EQ(zub_CadLoadModel(kernel.context, 1, c.name.c_str(), &model), c.status) << c.name;
    EXPECT_EQ(model, nullptr);
  }
}

TEST(CadKernel, ReadingPrintsNothing) {
  TempDir dir;
  for (const char* name : {"box.step", "box.iges"}) {
    writeShape(boxShape(), dir.file(name));
    Kernel kernel;
    testing::internal::CaptureStdout();
    egObject* model = kernel.load(dir.file(name));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(model, nullptr);
    EXPECT_EQ(out, "") << name;
  }
}

TEST(CadKernel, TessellationLiesOnTheCylinderWithinSagAndSide) {
  TempDir dir;
  writeShape(cylinderShape(), dir.file("c.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("c.brep")))[0];
  const double side = 0.2, sag = 0.005;
  egObject* tess = tessellate(body, side, sag, 15);
  ASSERT_NE(tess, nullptr);
  int nface = 0;
  egObject** faces = nullptr;
  ASSERT_EQ(zub_CadGetBodyTopos(body, ZUB_CAD_FACE, &nface, &faces), ZUB_CAD_SUCCESS);
  for (int f = 1; f <= nface; ++f) {
    int npts, ntri;
    const double *xyz, *uv;
    const int* tris;
    ASSERT_EQ(zub_CadGetTessFace(tess, f, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_SUCCESS);
    ASSERT_GT(ntri, 0);
    double range[4];
    int periodic;
    ASSERT_EQ(zub_CadGetRange(faces[f - 1], range, &periodic), ZUB_CAD_SUCCESS);
    for (int i = 0; i < npts; ++i) {
      const double* p = &xyz[3 * i];
      const double r = std::hypot(p[0], p[1]);
      // Each point lies on the cylinder: on the wall or on a cap.
      const bool onWall = std::fabs(r - 1) < 1e-7;
      const bool onCap = (std::fabs(p[2]) < 1e-7 || std::fabs(p[2] - 2) < 1e-7) && r < 1 + 1e-7;
      EXPECT_TRUE(onWall || onCap) << p[0] << " " << p[1] << " " << p[2];
      // Its surface parameters evaluate to it.
      double eval[18];
      ASSERT_EQ(zub_CadEvaluate(faces[f - 1], &uv[2 * i], eval), ZUB_CAD_SUCCESS);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(eval[k], p[k], 1e-9);
      EXPECT_GE(uv[2 * i], range[0] - 1e-9);
      EXPECT_LE(uv[2 * i], range[1] + 1e-9);
    }
    for (int t = 0; t < ntri; ++t) {
      const double* v[3];
      for (int k = 0; k < 3; ++k) {
        ASSERT_GE(tris[3 * t + k], 1);
        ASSERT_LE(tris[3 * t + k], npts);
        v[k] = &xyz[3 * (tris[3 * t + k] - 1)];
      }
      for (int k = 0; k < 3; ++k) {
        const double* a = v[k];
        const double* b = v[(k + 1) % 3];
        EXPECT_LE(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])),
                  side * (1 + 1e-9));
      }
      // The centroid of a wall triangle sits inside the wall by no more than the sag.
      const double cx = (v[0][0] + v[1][0] + v[2][0]) / 3, cy = (v[0][1] + v[1][1] + v[2][1]) / 3;
      if (std::fabs(std::hypot(v[0][0], v[0][1]) - 1) < 1e-7 && std::fabs(std::hypot(v[1][0], v[1][1]) - 1) < 1e-7 &&
          std::fabs(std::hypot(v[2][0], v[2][1]) - 1) < 1e-7) {
        EXPECT_LE(1 - std::hypot(cx, cy), sag);
      }
    }
  }
  zub_CadFree(faces);
  // Every face there and turned outward: the triangles enclose the cylinder's volume, less
  // what the chords cut off the round wall (at most 2 pi r sag h).
  const double volume = enclosedVolume(body, tess);
  EXPECT_LE(volume, 2 * kPi + 1e-9);
  EXPECT_GE(volume, 2 * kPi - 2 * kPi * sag * 2);
  // Edge segments are no longer than the side, and lie on the circles or the seam.
  const int nedge = countOf(body, ZUB_CAD_EDGE);
  for (int e = 1; e <= nedge; ++e) {
    int npts;
    const double *xyz, *t;
    ASSERT_EQ(zub_CadGetTessEdge(tess, e, &npts, &xyz, &t), ZUB_CAD_SUCCESS);
    ASSERT_GE(npts, 2);
    for (int i = 0; i < npts; ++i) EXPECT_NEAR(std::hypot(xyz[3 * i], xyz[3 * i + 1]), 1.0, 1e-9);
    for (int i = 1; i < npts; ++i) {
      const double* a = &xyz[3 * (i - 1)];
      const double* b = &xyz[3 * i];
      EXPECT_LE(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])),
                side * (1 + 1e-9));
    }
  }
  int npts;
  const double *xyz, *uv;
  const int* tris;
  int ntri;
  EXPECT_EQ(zub_CadGetTessFace(tess, 0, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_INDEX);
  EXPECT_EQ(zub_CadGetTessFace(tess, nface + 1, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_INDEX);
  EXPECT_EQ(zub_CadGetTessEdge(tess, nedge + 1, &npts, &xyz, &uv), ZUB_CAD_INDEX);
}

TEST(CadKernel, TessellationsEncloseTheirSolids) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double volume, sagLoss;
  } cases[] = {
      {"box", boxShape, 10 * 40 * 5, 0},
      // The hole's chords add a little volume: up to the hole's wall area times the sag.
      {"plate", plateWithHole, 16 - kPi, 2 * kPi * 1 * 0.01},
  };
  TempDir dir;
  for (const auto& c : cases) {
    writeShape(c.make(), dir.file("m.brep"));
    Kernel kernel;
    egObject* body = bodiesOf(kernel.load(dir.file("m.brep")))[0];
    // Side 0: any length; angle 0: no angle criterion.
    for (const double side : {0.0, 1.0}) {
      egObject* tess = tessellate(body, side, 0.01, side > 0 ? 15 : 0);
      ASSERT_NE(tess, nullptr);
      const double volume = enclosedVolume(body, tess);
      EXPECT_GE(volume, c.volume - 1e-7) << c.name;
      EXPECT_LE(volume, c.volume + c.sagLoss + 1e-7) << c.name;
      EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
    }
  }
}

TEST(CadKernel, EvaluationGivesDerivativesAndFaceSense) {
  TempDir dir;
  writeShape(boxShape(), dir.file("b.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("b.brep")))[0];
  int nface;
  egObject** faces;
  ASSERT_EQ(zub_CadGetBodyTopos(body, ZUB_CAD_FACE, &nface, &faces), ZUB_CAD_SUCCESS);
  double box[6];
  ASSERT_EQ(zub_CadGetBoundingBox(body, box), ZUB_CAD_SUCCESS);
  const double centre[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  for (int f = 0; f < nface; ++f) {
    EXPECT_TRUE(faces[f]->mtype == 1 || faces[f]->mtype == -1);
    double range[4];
    int periodic;
    ASSERT_EQ(zub_CadGetRange(faces[f], range, &periodic), ZUB_CAD_SUCCESS);
    EXPECT_EQ(periodic, 0);
    const double uv[2] = {(range[0] + range[1]) / 2, (range[2] + range[3]) / 2};
    double r[18];
    ASSERT_EQ(zub_CadEvaluate(faces[f], uv, r), ZUB_CAD_SUCCESS);
    // Plane faces: second derivatives vanish; the sense-corrected normal points away from the
    // box's centre.
    for (int k = 9; k < 18; ++k) EXPECT_NEAR(r[k], 0, 1e-12);
    const double n[3] = {r[4] * r[8] - r[5] * r[7], r[5] * r[6] - r[3] * r[8], r[3] * r[7] - r[4] * r[6]};
    const double out = faces[f]->mtype * (n[0] * (r[0] - centre[0]) + n[1] * (r[1] - centre[1]) + n[2] * (r[2] - centre[2]));
    EXPECT_GT(out, 0) << "face " << f + 1;
  }
  zub_CadFree(faces);
}

TEST(CadKernel, ScalingCopiesMapTheModel) {
  TempDir dir;
  writeShape(boxShape(), dir.file("b.step"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("b.step"));
  const struct {
    double m[12];
    double box[6];
  } cases[] = {
      {{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}, {2, 4, 6, 22, 84, 16}},
      {{1, 0, 0, 5, 0, 1, 0, -2, 0, 0, 1, 1}, {6, 0, 4, 16, 40, 9}},
      // Not a similarity: stretched along x only.
      {{3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {3, 2, 3, 33, 42, 8}},
  };
  for (const auto& c : cases) {
    egObject *transform = nullptr, *mapped = nullptr, *copy = nullptr;
    ASSERT_EQ(zub_CadMakeTransform(kernel.context, c.m, &transform), ZUB_CAD_SUCCESS);
    ASSERT_EQ(zub_CadCopyObject(model, transform, &mapped), ZUB_CAD_SUCCESS);
    ASSERT_EQ(zub_CadCopyObject(mapped, nullptr, &copy), ZUB_CAD_SUCCESS);
    EXPECT_EQ(zub_CadDeleteObject(transform), ZUB_CAD_SUCCESS);
    EXPECT_EQ(zub_CadDeleteObject(mapped), ZUB_CAD_SUCCESS);
    double box[6];
    ASSERT_EQ(zub_CadGetBoundingBox(copy, box), ZUB_CAD_SUCCESS);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << i;
    egObject* body = bodiesOf(copy)[0];
    egObject* tess = tessellate(body, 0, 0.01, 15);
    const double volume = (c.box[3] - c.box[0]) * (c.box[4] - c.box[1]) * (c.box[5] - c.box[2]);
    EXPECT_NEAR(enclosedVolume(body, tess), volume, 1e-6 * volume);
  }
  const double singular[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  egObject* transform = nullptr;
  EXPECT_EQ(zub_CadMakeTransform(kernel.context, singular, &transform), ZUB_CAD_GEOMERR);
  EXPECT_EQ(transform, nullptr);
}

TEST(CadKernel, BoxIntersectionKeepsThePartInside) {
  TempDir dir;
  writeShape(boxShape(), dir.file("b.brep"));  // (1, 2, 3) to (11, 42, 8)
  Kernel kernel;
  egObject* model = kernel.load(dir.file("b.brep"));
  const struct {
    double cut[6];
    int status;
    double box[6];
  } cases[] = {
      {{6, 0, 0, 100, 100, 100}, ZUB_CAD_SUCCESS, {6, 2, 3, 11, 42, 8}},
      {{0, 0, 0, 100, 100, 100}, ZUB_CAD_SUCCESS, {1, 2, 3, 11, 42, 8}},
      {{50, 50, 50, 1, 1, 1}, ZUB_CAD_GEOMERR, {}},
  };
  for (const auto& c : cases) {
    egObject *solid = nullptr, *result = nullptr;
    ASSERT_EQ(zub_CadMakeSolidBody(kernel.context, ZUB_CAD_BOX, c.cut, &solid), ZUB_CAD_SUCCESS);
    EXPECT_EQ(zub_CadSolidBoolean(model, solid, ZUB_CAD_INTERSECTION, &result), c.status);
    if (c.status != ZUB_CAD_SUCCESS) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    double box[6];
    ASSERT_EQ(zub_CadGetBoundingBox(result, box), ZUB_CAD_SUCCESS);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << i;
  }
  const double flat[6] = {0, 0, 0, 1, 0, 1};
  egObject* solid = nullptr;
  EXPECT_EQ(zub_CadMakeSolidBody(kernel.context, ZUB_CAD_BOX, flat, &solid), ZUB_CAD_RANGERR);
  const double unit[6] = {0, 0, 0, 1, 1, 1};
  EXPECT_EQ(zub_CadMakeSolidBody(kernel.context, 2, unit, &solid), ZUB_CAD_UNSUPPORTED);
  ASSERT_EQ(zub_CadMakeSolidBody(kernel.context, ZUB_CAD_BOX, unit, &solid), ZUB_CAD_SUCCESS);
  egObject* result = nullptr;
  EXPECT_EQ(zub_CadSolidBoolean(model, solid, 1, &result), ZUB_CAD_UNSUPPORTED);
}

TEST(CadKernel, SavesThroughATemporaryAndReadsBack) {
  TempDir dir;
  writeShape(plateWithHole(), dir.file("p.brep"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("p.brep"));
  for (const char* name : {"out.step", "out.STP", "out.iges", "out.brep"}) {
    ASSERT_EQ(zub_CadSaveModel(model, dir.file(name).c_str()), ZUB_CAD_SUCCESS) << name;
    egObject* back = kernel.load(dir.file(name));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(countOf(bodiesOf(back)[0], ZUB_CAD_FACE), 7) << name;
  }
  // A failed write leaves what was there.
  const std::string keep = dir.file("keep.step");
  std::ofstream(keep) << "old content";
  EXPECT_EQ(zub_CadSaveModel(model, (dir.file("keep.step") + "/x.step").c_str()), ZUB_CAD_WRITERR);
  EXPECT_EQ(zub_CadSaveModel(model, dir.file("no/such/folder.step").c_str()), ZUB_CAD_WRITERR);
  EXPECT_EQ(zub_CadSaveModel(model, dir.file("model.egads").c_str()), ZUB_CAD_UNSUPPORTED);
  EXPECT_EQ(slurp(keep), "old content");
  // No temporary is left behind.
  std::string listing;
  FILE* ls = popen(("ls -A '" + dir.path + "'").c_str(), "r");
  char line[256];
  while (fgets(line, sizeof line, ls)) listing += line;
  pclose(ls);
  EXPECT_EQ(listing.find(".zubcad"), std::string::npos) << listing;
}

TEST(CadKernel, BodiesOfACompoundAreNumberedInOrder) {
  TempDir dir;
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, boxShape());
  builder.Add(compound, cylinderShape());
  writeShape(compound, dir.file("two.brep"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("two.brep"));
  const std::vector<egObject*> bodies = bodiesOf(model);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(countOf(bodies[0], ZUB_CAD_FACE), 6);
  EXPECT_EQ(countOf(bodies[1], ZUB_CAD_FACE), 3);
  // A model's body lives as long as its model.
  EXPECT_EQ(zub_CadDeleteObject(bodies[0]), ZUB_CAD_BADOBJ);
  EXPECT_EQ(zub_CadDeleteObject(model), ZUB_CAD_SUCCESS);
  EXPECT_EQ(zub_CadDeleteObject(nullptr), ZUB_CAD_NULLOBJ);
}

// Neighbouring faces must meet point for point on their shared edges, straight or curved, and at
// a seam or a pole of one face, whatever splitting the side length asks for: none (0, and 10,
// longer than any side), only on straight edges, or on every edge. Exact surfaces, areas and
// volumes by hand: the hole's wall has radius 0.5; the rounded cube is the set of points at
// 0.3 from the cube [0.3, 1.7]^3 (b = 1.4: six b x b squares, twelve quarter cylinders of
// length b, eight eighth spheres); the sphere has radius 1.
TEST(CadKernel, TessellatedSolidsCloseAlongCurvedEdges) {
  constexpr double r = 0.3, b = 1.4;
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    // Distance to the exact surface near it, negative inside.
    std::function<double(const double*)> distance;
    double area, volume, curvedArea, smallestRadius;
  } models[] = {
      {"hole", boxWithHole,
       [](const double* p) {
         const double box = std::max({std::fabs(p[0] - 1) - 1, std::fabs(p[1] - 1) - 1, std::fabs(p[2] - 0.5) - 0.5});
         return std::max(box, 0.5 - std::hypot(p[0] - 1, p[1] - 1));
       },
       16 + kPi / 2, 4 - kPi / 4, kPi, 0.5},
      {"rounded", roundedCube,
       [](const double* p) {
         double d2 = 0;
         for (int k = 0; k < 3; ++k) {
           const double d = std::max({0.3 - p[k], p[k] - 1.7, 0.0});
           d2 += d * d;
         }
         return std::sqrt(d2) - 0.3;
       },
       6 * b * b + 6 * kPi * r * b + 4 * kPi * r * r,
       b * b * b + 6 * b * b * r + 3 * kPi * r * r * b + 4 * kPi * r * r * r / 3, 6 * kPi * r * b + 4 * kPi * r * r, r},
      {"sphere", unitSphere, [](const double* p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 1; },
       4 * kPi, 4 * kPi / 3, 4 * kPi, 1.0},
  };
  // With a sag of 0.01 and no angle criterion the mesher cuts the round edges into chords of
  // 0.094 (rounds), 0.136 (hole) and 0.196 (the sphere's seam): sides of 0.3 split only the
  // straight edges, 0.12 the hole and the seam too, 0.08 every edge. Last, the defaults of a
  // model of size 2 (chords of 7.5 degrees, split on the hole and the seam), on one form.
  const struct {
    double side, sag, angle;
    bool bothForms;
  } sizes[] = {{0, 0.01, 0, true},    {10, 0.01, 0, true},   {0.3, 0.01, 0, true},
               {0.12, 0.01, 0, true}, {0.08, 0.01, 0, true}, {0.05, 0.002, 15, false}};
  TempDir dir;
  for (const auto& m : models) {
    for (const char* suffix : {"step", "brep"}) {
      const std::string name = dir.file(std::string(m.name) + "." + suffix);
      writeShape(m.make(), name);
      Kernel kernel;
      egObject* model = kernel.load(name);
      ASSERT_NE(model, nullptr) << name;
      egObject* body = bodiesOf(model)[0];
      for (const auto& p : sizes) {
        if (!p.bothForms && std::string(suffix) != "step") continue;
        const double side = p.side, sag = p.sag;
        SCOPED_TRACE(name + " side " + std::to_string(side) + " sag " + std::to_string(sag));
        egObject* tess = tessellate(body, side, sag, p.angle);
        ASSERT_NE(tess, nullptr);
        const Surface s = gather(body, tess);
        // Closed with a tolerance far below the sag, and every merged pair equal to the bit, as
        // a merge of coincident vertices with distance 0 needs; the edges run along the
        // triangles' sides.
        const Closure c = closureOf(s, 1e-9);
        EXPECT_EQ(c.usedOnce, 0);
        EXPECT_EQ(c.usedMore, 0);
        EXPECT_EQ(c.collapsed, 0);
        EXPECT_EQ(c.inexact, 0);
        EXPECT_EQ(c.segmentsOff, 0);
        // Points on the exact surface; facets within the sag of it (the mesher keeps its own
        // deflection only roughly, hence twice).
        int offSurface = 0, offSag = 0;
        for (size_t i = 0; i < s.xyz.size(); i += 3) offSurface += std::fabs(m.distance(&s.xyz[i])) > 1e-6;
        double area = 0, volume = 0, longest = 0;
        for (size_t t = 0; t < s.tris.size(); t += 3) {
          const double* v[3] = {&s.xyz[3 * s.tris[t]], &s.xyz[3 * s.tris[t + 1]], &s.xyz[3 * s.tris[t + 2]]};
          double e[3][3], centroid[3];
          for (int k = 0; k < 3; ++k) {
            centroid[k] = (v[0][k] + v[1][k] + v[2][k]) / 3;
            for (int j = 0; j < 3; ++j) e[j][k] = v[(j + 1) % 3][k] - v[j][k];
          }
          for (int j = 0; j < 3; ++j) longest = std::max(longest, std::sqrt(e[j][0] * e[j][0] + e[j][1] * e[j][1] + e[j][2] * e[j][2]));
          const double n[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                               e[0][0] * e[1][1] - e[0][1] * e[1][0]};
          area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
          volume += (n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2]) / 6;
          offSag += std::fabs(m.distance(centroid)) > 2 * sag;
        }
        EXPECT_EQ(offSurface, 0);
        EXPECT_EQ(offSag, 0);
        if (side > 0 && side < 10) {
          EXPECT_LE(longest, side * (1 + 1e-9));
        }
        // Chords within the sag of the curved faces: the volume moves by at most the sag over
        // their area, the area by the relative lean of a facet, 2 sag / radius.
        EXPECT_NEAR(volume, m.volume, sag * m.curvedArea);
        EXPECT_NEAR(area, m.area, 2 * sag / m.smallestRadius * m.curvedArea);
        EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
      }
    }
  }
}

// An edge inside a face, with the face's triangles on both sides of it: a 2 x 2 square with a
// circle of radius 0.5 drawn in it. Both sides' triangles get the same points on the circle,
// and the only sides of one triangle are on the square's border.
TEST(CadKernel, EdgesInsideAFaceAreSplitOnceForBothSides) {
  const TopoDS_Face plate = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), -1, 1, -1, 1).Face();
  const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 0.5)).Edge();
  TopoDS_Face face = TopoDS::Face(plate.EmptyCopied());
  BRep_Builder builder;
  for (TopExp_Explorer it(plate, TopAbs_WIRE); it.More(); it.Next()) builder.Add(face, it.Current());
  builder.Add(face, BRepBuilderAPI_MakeWire(circle).Wire().Oriented(TopAbs_INTERNAL));
  TempDir dir;
  writeShape(face, dir.file("drawn.brep"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("drawn.brep"));
  ASSERT_NE(model, nullptr);
  egObject* body = bodiesOf(model)[0];
  ASSERT_EQ(countOf(body, ZUB_CAD_FACE), 1);
  auto onSquare = [](const double* p) { return std::fabs(std::fabs(p[0]) - 1) < 1e-12 || std::fabs(std::fabs(p[1]) - 1) < 1e-12; };
  // The mesher's chords on the circle are 0.1 long: the side of 0.3 splits only the square's
  // border, 0.05 the circle too.
  for (const double side : {0.0, 0.3, 0.05}) {
    SCOPED_TRACE("side " + std::to_string(side));
    egObject* tess = tessellate(body, side, 0.01, 0);
    ASSERT_NE(tess, nullptr);
    const Surface s = gather(body, tess);
    const Closure c = closureOf(s, 1e-9, onSquare);
    EXPECT_EQ(c.usedOnce, 0);
    EXPECT_EQ(c.usedMore, 0);
    EXPECT_EQ(c.collapsed, 0);
    EXPECT_EQ(c.segmentsOff, 0);
    int offCircle = 0;
    for (size_t i = 3 * s.facePoints; i < s.xyz.size(); i += 3) {
      if (!onSquare(&s.xyz[i])) offCircle += std::fabs(std::hypot(s.xyz[i], s.xyz[i + 1]) - 0.5) > 1e-12;
    }
    EXPECT_EQ(offCircle, 0);
    EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
  }
}

// Solids placed by locations, and booleans of them (as DRAW's trotate and bcut make them): each
// face keeps the mesher's points in its own frame, and differently placed faces share edges. The
// surfaces close under a merge of the points equal to the bit, at every splitting, on both
// forms; a rounded cube and a sphere, placed, keep their blends' corners and poles closed too.
// The crossed cylinders also at a thousandth and at 10^5 times their size, the sizes scaled.
TEST(CadKernel, PlacedSolidsCloseUnderAnExactMerge) {
  auto scaled = [](const TopoDS_Shape& shape, double factor) {
    gp_Trsf scaling;
    scaling.SetScale(gp_Pnt(0, 0, 0), factor);
    return BRepBuilderAPI_Transform(shape, scaling, true).Shape();
  };
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double scale;
  } models[] = {
      {"crossed", placedCrossedCylinders, 1},
      {"small", [&] { return placed(scaled(placedCrossedCylinders(), 1e-3), gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0), 0.3); }, 1e-3},
      {"large", [&] { return placed(scaled(placedCrossedCylinders(), 1e5), gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0), 0.3); }, 1e5},
      {"hole", placedBoxWithHole, 1},
      {"rounded", [] { return placed(roundedCube(), gp_Pnt(1, 1, 1), gp_Dir(2, -1, 1), 0.9); }, 1},
      {"sphere", [] { return placed(unitSphere(), gp_Pnt(0.3, 0, 0), gp_Dir(0.2, 1, 0.4), 2.1); }, 1},
  };
  const struct {
    double side, sag, angle;
  } sizes[] = {{0, 0.01, 0}, {0.3, 0.01, 0}, {0.1, 0.004, 15}};
  TempDir dir;
  for (const auto& m : models) {
    for (const char* suffix : {"brep", "step"}) {
      const std::string name = dir.file(std::string(m.name) + "." + suffix);
      writeShape(m.make(), name);
      Kernel kernel;
      egObject* body = bodiesOf(kernel.load(name))[0];
      for (const auto& p : sizes) {
        // The scaled copies on one form and without the finest sides, for time.
        if (m.scale != 1 && (std::string(suffix) != "brep" || p.side == 0.1)) continue;
        SCOPED_TRACE(name + " side " + std::to_string(p.side));
        egObject* tess = tessellate(body, p.side * m.scale, p.sag * m.scale, p.angle);
        ASSERT_NE(tess, nullptr);
        const Closure c = closureOf(gather(body, tess), 0);
        EXPECT_EQ(c.usedOnce, 0);
        EXPECT_EQ(c.usedMore, 0);
        EXPECT_EQ(c.collapsed, 0);
        EXPECT_EQ(c.segmentsOff, 0);
        EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
      }
    }
  }
}

// Faces that share no edge with another face: none in a solid, every one in an IGES file of
// separate faces (OpenCASCADE's default IGES form, .igs here), whose tessellation then stays
// open along every edge; a sphere's one face meets only itself, at its seam.
TEST(CadKernel, CountsTheFacesThatShareNoEdge) {
  TempDir dir;
  BRep_Builder builder;
  TopoDS_Compound boxAndSquare;
  builder.MakeCompound(boxAndSquare);
  builder.Add(boxAndSquare, boxShape());
  builder.Add(boxAndSquare, BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), -1, 1, -1, 1).Face());
  const struct {
    const char* name;
    TopoDS_Shape shape;
    int loose, faces;
  } cases[] = {
      {"hole.igs", boxWithHole(), 7, 7},        {"hole.iges", boxWithHole(), 0, 7},
      {"hole.step", boxWithHole(), 0, 7},       {"sphere.brep", unitSphere(), 1, 1},
      {"two.brep", boxAndSquare, 1, 7},         {"cylinder.igs", cylinderShape(), 3, 3},
  };
  for (const auto& c : cases) {
    writeShape(c.shape, dir.file(c.name));
    Kernel kernel;
    egObject* model = kernel.load(dir.file(c.name));
    ASSERT_NE(model, nullptr) << c.name;
    int loose = -1, faces = -1;
    ASSERT_EQ(zub_CadGetLooseFaces(model, &loose, &faces), ZUB_CAD_SUCCESS) << c.name;
    EXPECT_EQ(loose, c.loose) << c.name;
    EXPECT_EQ(faces, c.faces) << c.name;
  }
  Kernel kernel;
  egObject* model = kernel.load(dir.file("hole.igs"));
  // One body per face, each closed on nothing: its border sides are used once.
  int open = 0;
  for (egObject* body : bodiesOf(model)) {
    egObject* tess = tessellate(body, 0.3, 0.01, 15);
    ASSERT_NE(tess, nullptr);
    open += closureOf(gather(body, tess), 0).usedOnce;
  }
  EXPECT_GT(open, 0);
  int loose = 0, faces = 0;
  EXPECT_EQ(zub_CadGetLooseFaces(bodiesOf(model)[0], &loose, &faces), ZUB_CAD_BADOBJ);
  EXPECT_EQ(zub_CadGetLooseFaces(nullptr, &loose, &faces), ZUB_CAD_NULLOBJ);
}

// A seam given as two edges, one per side, as an IGES file of separate faces (.igs) gives a
// sphere's and a torus's: the two sides take the same points, so the surface closes under a
// merge of the points equal to the bit, as the same models in BREP (one seam edge used twice)
// do. Areas against the closed forms (4 pi r^2, 4 pi^2 R r), within the facets' lean
// 2 sag / r.
TEST(CadKernel, SeamsGivenAsTwoEdgesClose) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double area, radius;
    int openEdges;
  } models[] = {
      {"sphere", unitSphere, 4 * kPi, 1.0, 0},
      {"torus", [] { return BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0.5, -1, 2), gp::DZ()), 2.0, 0.5).Shape(); },
       4 * kPi * kPi * 2.0 * 0.5, 0.5, 0},
  };
  const struct {
    double side, sag;
  } sizes[] = {{0, 0.01}, {0.3, 0.002}, {0.125, 0.005}};
  TempDir dir;
  for (const auto& m : models) {
    for (const char* suffix : {"igs", "brep"}) {
      const std::string name = dir.file(std::string(m.name) + "." + suffix);
      writeShape(m.make(), name);
      Kernel kernel;
      egObject* model = kernel.load(name);
      ASSERT_NE(model, nullptr) << name;
      for (const auto& p : sizes) {
        SCOPED_TRACE(name + " side " + std::to_string(p.side) + " sag " + std::to_string(p.sag));
        int open = 0;
        double area = 0;
        Surface all;
        for (egObject* body : bodiesOf(model)) {
          egObject* tess = tessellate(body, p.side, p.sag, 15);
          ASSERT_NE(tess, nullptr);
          int edges = -1;
          ASSERT_EQ(zub_CadGetTessOpenEdges(tess, &edges), ZUB_CAD_SUCCESS);
          open += edges;
          const Surface s = gather(body, tess);
          const int base = static_cast<int>(all.xyz.size() / 3);
          all.xyz.insert(all.xyz.end(), s.xyz.begin(), s.xyz.end());
          for (int v : s.tris) all.tris.push_back(base + v);
          for (size_t t = 0; t < s.tris.size(); t += 3) {
            const double* a = &s.xyz[3 * s.tris[t]];
            const double* b = &s.xyz[3 * s.tris[t + 1]];
            const double* c = &s.xyz[3 * s.tris[t + 2]];
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            area += 0.5 * std::sqrt(std::pow(u[1] * w[2] - u[2] * w[1], 2) + std::pow(u[2] * w[0] - u[0] * w[2], 2) +
                                      std::pow(u[0] * w[1] - u[1] * w[0], 2));
          }
          EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
        }
        EXPECT_EQ(open, m.openEdges);
        const Closure c = closureOf(all, 0);
        EXPECT_EQ(c.usedOnce, 0);
        EXPECT_EQ(c.usedMore, 0);
        EXPECT_EQ(c.collapsed, 0);
        EXPECT_NEAR(area, m.area, 2 * p.sag / m.radius * m.area);
      }
    }
  }
  // A face open along its border, and a cylinder of separate faces: its wall's seam closes,
  // its circles, where the wall meets the caps it shares no edge with, stay open, 2 + 1 + 1.
  const struct {
    const char* name;
    TopoDS_Shape shape;
    int open;
  } opened[] = {{"square.igs", BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), -1, 1, -1, 1).Face(), 4},
                {"cylinder.igs", cylinderShape(), 4},
                {"cylinder.brep", cylinderShape(), 0}};
  for (const auto& c : opened) {
    writeShape(c.shape, dir.file(c.name));
    Kernel kernel;
    egObject* model = kernel.load(dir.file(c.name));
    ASSERT_NE(model, nullptr) << c.name;
    int edges = 0;
    for (egObject* body : bodiesOf(model)) {
      egObject* tess = tessellate(body, 0.1, 0.01, 15);
      ASSERT_NE(tess, nullptr);
      int n = -1;
      ASSERT_EQ(zub_CadGetTessOpenEdges(tess, &n), ZUB_CAD_SUCCESS);
      edges += n;
    }
    EXPECT_EQ(edges, c.open) << c.name;
  }
  Kernel kernel;
  int open = 0;
  EXPECT_EQ(zub_CadGetTessOpenEdges(nullptr, &open), ZUB_CAD_NULLOBJ);
  EXPECT_EQ(zub_CadGetTessOpenEdges(kernel.context, &open), ZUB_CAD_BADOBJ);
}

// Sets ZUB_CAD_MEMORY for the life of the object.
struct MemoryLimit {
  explicit MemoryLimit(const std::string& bytes) { setenv("ZUB_CAD_MEMORY", bytes.c_str(), 1); }
  ~MemoryLimit() { unsetenv("ZUB_CAD_MEMORY"); }
};

size_t triangleCount(egObject* body, egObject* tess) { return gather(body, tess).tris.size() / 3; }

// A value of ZUB_CAD_MEMORY that is no whole number of bytes is named on one line, once while
// it stays the same, and bounds nothing; a whole one says nothing.
TEST(CadKernel, NamesAMemoryLimitItDoesNotTake) {
  TempDir dir;
  writeShape(plateWithHole(), dir.file("p.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("p.brep")))[0];
  const double params[3] = {0.2, 0.05, 15};
  auto twice = [&](const std::string& bytes) {
    MemoryLimit limit(bytes);
    testing::internal::CaptureStdout();
    for (int k = 0; k < 2; k++) {
      egObject* made = nullptr;
      EXPECT_EQ(zub_CadMakeTessBody(body, params, &made), ZUB_CAD_SUCCESS) << bytes;
      if (made) zub_CadDeleteObject(made);
    }
    return testing::internal::GetCapturedStdout();
  };
  EXPECT_EQ(twice("2.5GB"), "  ZUB_CAD_MEMORY=2.5GB is not taken: it is no whole number of bytes (such as 2000000000 "
                            "or 2e9)\n");
  EXPECT_EQ(twice("2e9"), "");
  EXPECT_EQ(twice("1e-3"), "  ZUB_CAD_MEMORY=1e-3 is not taken: it is no whole number of bytes (such as 2000000000 "
                           "or 2e9)\n");
  // Numbers are written in decimal, with no blank.
  for (const char* word : {"0x10", "0x1p20", " 2e9", "2e9 "})
    EXPECT_EQ(twice(word), std::string("  ZUB_CAD_MEMORY=") + word +
                               " is not taken: it is no whole number of bytes (such as 2000000000 or 2e9)\n");
}

// The rule: a tessellation of N triangles needs N x 512 bytes of the memory left, less what the
// other tessellations alive in the context hold; past that it is refused with ZUB_CAD_MEMERR and
// nothing is made. The limit is lowered here through ZUB_CAD_MEMORY, which never raises it.
TEST(CadKernel, RefusesATessellationPastTheMemoryLeft) {
  TempDir dir;
  writeShape(plateWithHole(), dir.file("p.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("p.brep")))[0];
  const double params[3] = {0.05, 0.01, 15};
  egObject* tess = tessellate(body, params[0], params[1], params[2]);
  ASSERT_NE(tess, nullptr);
  const size_t n = triangleCount(body, tess);
  ASSERT_GT(n, 10000u);
  EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
  const struct {
    std::string bytes;
    int status;
  } cases[] = {
      {std::to_string(512 * n), ZUB_CAD_SUCCESS},
      {std::to_string(512 * n - 1), ZUB_CAD_MEMERR},
      // Below the mesher's own triangles, before any splitting.
      {std::to_string(512 * 100), ZUB_CAD_MEMERR},
      {"0", ZUB_CAD_MEMERR},
      // A whole number written as a decimal number is a number of bytes too.
      {std::to_string(512 * n) + ".0", ZUB_CAD_SUCCESS},
      {std::to_string(512 * n - 1) + ".0e0", ZUB_CAD_MEMERR},
      {"1e3", ZUB_CAD_MEMERR},
      {"5.12e4", ZUB_CAD_MEMERR},
      // Not a whole number of bytes: no limit of its own.
      {"lots", ZUB_CAD_SUCCESS},
      {"-1", ZUB_CAD_SUCCESS},
      {"1.5", ZUB_CAD_SUCCESS},
      {"1e400", ZUB_CAD_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ZUB_CAD_MEMORY=" + c.bytes);
    MemoryLimit limit(c.bytes);
    egObject* made = nullptr;
    EXPECT_EQ(zub_CadMakeTessBody(body, params, &made), c.status);
    if (c.status != ZUB_CAD_SUCCESS) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(triangleCount(body, made), n);
    EXPECT_EQ(zub_CadDeleteObject(made), ZUB_CAD_SUCCESS);
  }
  // A tessellation alive in the context takes its share.
  egObject* first = tessellate(body, params[0], params[1], params[2]);
  ASSERT_NE(first, nullptr);
  for (const size_t share : {2 * n - 1, 2 * n}) {
    MemoryLimit limit(std::to_string(512 * share));
    egObject* second = nullptr;
    EXPECT_EQ(zub_CadMakeTessBody(body, params, &second), share == 2 * n ? ZUB_CAD_SUCCESS : ZUB_CAD_MEMERR) << share;
    if (second) {
      EXPECT_EQ(zub_CadDeleteObject(second), ZUB_CAD_SUCCESS);
    }
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZUB_SKIP_RLIMIT 1
#endif

// Under an address-space limit (ulimit -v) 256 MiB above what the process holds, a side of
// 0.002 on the plate (some 50 million triangles, 25 GB once shown) is refused before the
// memory runs out, in a child process; a side of 0.2 still tessellates there.
TEST(CadKernel, RefusesATessellationUnderAnAddressSpaceLimit) {
#ifdef ZUB_SKIP_RLIMIT
  GTEST_SKIP() << "sanitizers reserve address space of their own";
#else
  TempDir dir;
  writeShape(plateWithHole(), dir.file("p.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("p.brep")))[0];
  countOf(body, ZUB_CAD_FACE);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(60);
    size_t pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%zu", &pages) != 1) _exit(10);
    std::fclose(statm);
    const rlim_t held = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const struct rlimit limit = {held + (256u << 20), held + (256u << 20)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(11);
    const double fine[3] = {0.002, 0.01, 15}, coarse[3] = {0.2, 0.01, 15};
    egObject* tess = nullptr;
    if (zub_CadMakeTessBody(body, fine, &tess) != ZUB_CAD_MEMERR || tess) _exit(12);
    if (zub_CadMakeTessBody(body, coarse, &tess) != ZUB_CAD_SUCCESS) _exit(13);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the tessellation crashed or hung, signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST(CadKernel, RevisionNamesTheGeometryLibrary) {
  int major = -1, minor = -1;
  const char* library = nullptr;
  zub_CadRevision(&major, &minor, &library);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 0);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(std::string(library).rfind("OpenCASCADE 7.", 0), 0u);
}
