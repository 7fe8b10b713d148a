// The tessellation where the mesher's output is hostile: seams given as two edges at every size
// from 1e-3 to 1e4 (what the IGES reader makes of a seam changes with the size), the fans the
// mesher makes at a pole, a face whose splitting would not end, and the check of each face's
// area. Expected values come from the exact surfaces (the normals of a sphere, a torus and a
// cone, by hand) and from OpenCASCADE's own integral of the area of the shape written
// (BRepGProp), never from the kernel.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Reader.hxx>

#include "tests/cad/fixtures.h"

using namespace cadtest;

namespace {

TopoDS_Shape scaled(const TopoDS_Shape& shape, double factor) {
  gp_Trsf scaling;
  scaling.SetScale(gp_Pnt(0, 0, 0), factor);
  return BRepBuilderAPI_Transform(shape, scaling, true).Shape();
}

double areaOf(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  BRepGProp::SurfaceProperties(shape, properties);
  return properties.Mass();
}

// The outward normal of a model's exact surface near a point of it, in the model's unscaled
// coordinates.
using Normal = std::function<gp_Vec(const gp_Pnt&)>;

// A sphere of radius 1.5 about (1, 2, 3).
const Normal kSphere = [](const gp_Pnt& p) { return gp_Vec(gp_Pnt(1, 2, 3), p); };
// A torus about the z axis, radii 2 and 0.5: away from the circle of radius 2 in the plane z = 0.
const Normal kTorus = [](const gp_Pnt& p) {
  const double rho = std::hypot(p.X(), p.Y());
  return gp_Vec(gp_Pnt(2 * p.X() / rho, 2 * p.Y() / rho, 0), p);
};
// A cone of base radius 1 in the plane z = 0 and apex (0, 0, 2): down on the base, else across
// the lateral surface rho = 1 - z / 2, whose gradient is (x / rho, y / rho, 1 / 2).
const Normal kCone = [](const gp_Pnt& p) {
  if (std::fabs(p.Z()) < 1e-9) return gp_Vec(0, 0, -1);
  const double rho = std::hypot(p.X(), p.Y());
  return gp_Vec(p.X() / rho, p.Y() / rho, 0.5);
};

struct Measure {
  int turned = 0;    // triangles whose normal points into the solid at their centroid
  int offShape = 0;  // points farther from the sphere than a billionth of its radius
  double area = 0, longest = 0;
};

// The triangles of a tessellation of a model scaled by `scale`, against its exact surface.
Measure measure(const Surface& s, const Normal& outward, double scale) {
  Measure m;
  for (size_t t = 0; t < s.tris.size(); t += 3) {
    const double* v[3] = {&s.xyz[3 * s.tris[t]], &s.xyz[3 * s.tris[t + 1]], &s.xyz[3 * s.tris[t + 2]]};
    const gp_Vec a(v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]);
    const gp_Vec b(v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]);
    const gp_Vec n = a.Crossed(b);
    m.area += 0.5 * n.Magnitude();
    for (int k = 0; k < 3; ++k) {
      const double* p = v[k];
      const double* q = v[(k + 1) % 3];
      m.longest = std::max(m.longest, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                                (p[2] - q[2]) * (p[2] - q[2])));
    }
    const gp_Pnt centroid((v[0][0] + v[1][0] + v[2][0]) / (3 * scale), (v[0][1] + v[1][1] + v[2][1]) / (3 * scale),
                          (v[0][2] + v[1][2] + v[2][2]) / (3 * scale));
    m.turned += n.Dot(outward(centroid)) < 0;
  }
  return m;
}

// The faces of a tessellation whose triangles the kernel says miss the face's area.
int missingFaces(egObject* body, egObject* tess) {
  int missing = 0;
  for (int f = 1; f <= countOf(body, ZUB_CAD_FACE); ++f) {
    double face = 0, triangles = 0;
    int misses = -1;
    EXPECT_EQ(zub_CadGetTessFaceArea(tess, f, &face, &triangles, &misses), ZUB_CAD_SUCCESS);
    missing += misses;
  }
  return missing;
}

// Every body of a model tessellated with one set of parameters, gathered into one surface.
struct Whole {
  Surface surface;
  int openEdges = 0, missingFaces = 0;
};

Whole tessellateAll(egObject* model, const double params[3]) {
  Whole w;
  for (egObject* body : bodiesOf(model)) {
    egObject* tess = tessellate(body, params[0], params[1], params[2]);
    if (!tess) continue;
    int open = -1;
    EXPECT_EQ(zub_CadGetTessOpenEdges(tess, &open), ZUB_CAD_SUCCESS);
    w.openEdges += open;
    w.missingFaces += missingFaces(body, tess);
    const Surface s = gather(body, tess);
    const int base = static_cast<int>(w.surface.xyz.size() / 3);
    w.surface.xyz.insert(w.surface.xyz.end(), s.xyz.begin(), s.xyz.end());
    for (int v : s.tris) w.surface.tris.push_back(base + v);
    EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
  }
  return w;
}

}  // namespace

// A torus and a sphere written as IGES faces (.igs), at sizes from 1e-3 to 1e4: the seam's
// two edges are twins at every size, though the reader gives them the same tolerance (1e-5)
// whatever the size, one vertex at a size of 5, two 4.5e-7 apart at 5000 and four at 50000,
// and at small sizes a curve and pcurve that part by a few thousandths of the torus. The
// surface closes under a merge of the points equal to the bit, turns outward everywhere, and
// keeps the area of the exact shape within the facets' lean 2 sag / r; no face is said to miss
// its area. The parameters are the -cad defaults (side 0.025 L, sag 0.001 L, angle 15, L the
// model's largest extent) and a longer side with the angle 30 and a larger sag, 0.01 L on the
// sphere: OpenCASCADE's mesher gives the sphere of these faces no inner point with a sag above
// about 15 at the size 1e4 (it kept 0.1 % of its area at a sag of 300, and was said to miss
// it), and the face is meshed again inside with a finer sag, its seam still closed. The sizes
// 0.1, 10 and 100 closed before as the size 1 does.
TEST(CadTessellation, TwinSeamsCloseAtEverySize) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    Normal outward;
    double extent, radius, sag[2];
  } models[] = {
      {"torus", [] { return BRepPrimAPI_MakeTorus(2.0, 0.5).Shape(); }, kTorus, 5, 0.5, {0.001, 0.005}},
      {"sphere", [] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(); }, kSphere, 3, 1.5, {0.001, 0.01}},
  };
  TempDir dir;
  for (const auto& m : models) {
    for (const double s : {1e-3, 1e-2, 1.0, 1e3, 1e4}) {
      const TopoDS_Shape shape = scaled(m.make(), s);
      const std::string name = dir.file(std::string(m.name) + ".igs");
      writeShape(shape, name);
      const double exact = areaOf(shape);
      Kernel kernel;
      egObject* model = kernel.load(name);
      ASSERT_NE(model, nullptr);
      const double size = m.extent * s;
      const double sizes[2][3] = {{0.025 * size, m.sag[0] * size, 15}, {0.04 * size, m.sag[1] * size, 30}};
      for (const auto& params : sizes) {
        SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(s) + " side " + std::to_string(params[0]));
        const Whole w = tessellateAll(model, params);
        EXPECT_EQ(w.openEdges, 0);
        const Closure c = closureOf(w.surface, 0);
        EXPECT_EQ(c.usedOnce, 0);
        EXPECT_EQ(c.usedMore, 0);
        EXPECT_EQ(c.collapsed, 0);
        const Measure got = measure(w.surface, m.outward, s);
        EXPECT_EQ(got.turned, 0);
        EXPECT_NEAR(got.area, exact, 2 * params[1] / (m.radius * s) * exact);
        EXPECT_EQ(w.missingFaces, 0);
      }
    }
  }
}

// A sphere of radius 1.5 about (1, 2, 3) (BREP, STEP and IGES solids) and a cone: the mesher
// joins a ring of points to one point of the pole line (the apex's), and a side from it split
// at its (u, v) midpoint went far round the pole and turned the triangles made with it over
// (44 with side 0.05, 24 with 0.1, 62 with 0.02). Split on the meridian, none turns; the
// surface stays closed, on the sphere and within the side.
TEST(CadTessellation, SidesFromAPoleKeepTheirTrianglesTurnedOutward) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    Normal outward;
  } models[] = {
      {"sphere", [] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(); }, kSphere},
      {"cone", [] { return BRepPrimAPI_MakeCone(1.0, 0.0, 2.0).Shape(); }, kCone},
  };
  TempDir dir;
  for (const auto& m : models) {
    for (const char* suffix : {"brep", "step", "iges"}) {
      const std::string name = dir.file(std::string(m.name) + "." + suffix);
      writeShape(m.make(), name);
      Kernel kernel;
      egObject* body = bodiesOf(kernel.load(name))[0];
      // The finest side on the sphere's one form, for time.
      for (const double side : {0.1, 0.05, 0.02}) {
        if (side == 0.02 && (std::string(suffix) != "brep" || std::string(m.name) != "sphere")) continue;
        SCOPED_TRACE(name + " side " + std::to_string(side));
        egObject* tess = tessellate(body, side, 0.005, 30);
        ASSERT_NE(tess, nullptr);
        const Surface s = gather(body, tess);
        const Closure c = closureOf(s, 0);
        EXPECT_EQ(c.usedOnce, 0);
        EXPECT_EQ(c.usedMore, 0);
        EXPECT_EQ(c.collapsed, 0);
        const Measure got = measure(s, m.outward, 1);
        EXPECT_EQ(got.turned, 0);
        EXPECT_LE(got.longest, side * (1 + 1e-9));
        if (std::string(m.name) == "sphere") {
          int off = 0;
          for (size_t i = 0; i < s.xyz.size(); i += 3)
            off += std::fabs(std::sqrt(std::pow(s.xyz[i] - 1, 2) + std::pow(s.xyz[i + 1] - 2, 2) +
                                       std::pow(s.xyz[i + 2] - 3, 2)) - 1.5) > 1.5e-9;
          EXPECT_EQ(off, 0);
        }
        EXPECT_EQ(missingFaces(body, tess), 0);
        EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
      }
    }
  }
}

namespace {

// A cylinder of radius 1 and height 2 with a bore of radius 0.5 along its axis.
TopoDS_Shape boredCylinder() {
  const TopoDS_Shape body = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1, 2).Shape();
  const TopoDS_Shape bore = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 0.5, 4).Shape();
  return BRepAlgoAPI_Cut(body, bore).Shape();
}

// The cylinder and the bore of placedCrossedCylinders, fused.
TopoDS_Shape placedFusedCylinders() {
  const TopoDS_Shape body = placed(BRepPrimAPI_MakeCylinder(1.0, 4.0).Shape(), gp_Pnt(0.1, 0.2, 0), gp_Dir(1, 0.1, 0.3), 0.37);
  const TopoDS_Shape bore = placed(
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -2), gp_Dir(0, 0, 1)), 0.5, 4.0).Shape(), gp_Pnt(0, 0, 2), gp_Dir(0.3, 1, 0.2), 1.1);
  return BRepAlgoAPI_Fuse(body, bore).Shape();
}

// The faces of a shape made here: each one's area (OpenCASCADE's integral over the face as
// made, before any file) and tight box, by which the kernel's faces of the file are told apart.
struct ShapeFace {
  double area;
  double box[6];
};

std::vector<ShapeFace> facesOf(const TopoDS_Shape& shape) {
  std::vector<ShapeFace> faces;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    ShapeFace f;
    f.area = areaOf(it.Current());
    Bnd_Box box;
    BRepBndLib::AddOptimal(it.Current(), box, false, false);
    box.Get(f.box[0], f.box[1], f.box[2], f.box[3], f.box[4], f.box[5]);
    faces.push_back(f);
  }
  return faces;
}

// The area of a face's triangles.
double trianglesArea(egObject* tess, int face) {
  int npts = 0, ntri = 0;
  const double *xyz = nullptr, *uv = nullptr;
  const int* tris = nullptr;
  EXPECT_EQ(zub_CadGetTessFace(tess, face, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_SUCCESS);
  Surface s;
  s.xyz.assign(xyz, xyz + 3 * npts);
  for (int k = 0; k < 3 * ntri; ++k) s.tris.push_back(tris[k] - 1);
  return measure(s, [](const gp_Pnt&) { return gp_Vec(0, 0, 0); }, 1).area;
}

}  // namespace

// IGES faces of a cylinder with a bore, of the cylinder with a bore across it cut and fused, of
// a box with a hole and of a sphere, at sizes 1e-3 to 1e4, with a sag of 0.0005 of the size (the
// sphere 0.002) and no side (as `-cad bore.igs 30 0 1` at 1e3): each face's triangles against
// the area of the face it stands for, made here before the file was written. At 1e3 and 1e4 the
// mesher covers only 58 % of the bore's outer wall (the reader leaves its (u, v) a period off,
// and a finer sag does not help) and was said nowhere, as the triangles leaning across it were
// let through three times their area. A face whose triangles miss its area by more than 2 % is
// said; one within 0.25 % is not, and the area the kernel gives it is the face's (the reader's
// geometry of it within 1e-4; where the mesher gave up, the reader's face may itself be off:
// the fused cylinders' bore wall at 1e4 measures 1.43e9 against the 1.08e9 written). The hole's
// wall at 1e4 with the side 500 too, whose splitting once did not end.
TEST(CadTessellation, AFaceWhoseTrianglesMissItsAreaIsSaid) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double sag;  // of the size
  } models[] = {
      {"bore", boredCylinder, 0.0005},
      {"cut", placedCrossedCylinders, 0.0005},
      {"fused", placedFusedCylinders, 0.0005},
      {"hole", boxWithHole, 0.0005},
      {"sphere", [] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(); }, 0.002},
  };
  TempDir dir;
  int said = 0;
  for (const auto& m : models) {
    for (const double s : {1e-3, 1.0, 1e3, 1e4}) {
      const TopoDS_Shape shape = scaled(m.make(), s);
      const std::vector<ShapeFace> faces = facesOf(shape);
      const std::string name = dir.file(std::string(m.name) + ".igs");
      writeShape(shape, name);
      Kernel kernel;
      egObject* model = kernel.load(name);
      ASSERT_NE(model, nullptr);
      double box[6];
      ASSERT_EQ(zub_CadGetBoundingBox(model, box), ZUB_CAD_SUCCESS);
      const double size = std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
      std::vector<std::array<double, 3>> runs = {{0, m.sag * size, 30}};
      if (std::string(m.name) == "hole" && s == 1e4) runs.push_back({500, 50, 30});
      for (const auto& params : runs) {
        std::vector<char> matched(faces.size(), 0);
        for (egObject* body : bodiesOf(model)) {
          egObject* tess = tessellate(body, params[0], params[1], params[2]);
          ASSERT_NE(tess, nullptr);
          int n = 0;
          egObject** list = nullptr;
          ASSERT_EQ(zub_CadGetBodyTopos(body, ZUB_CAD_FACE, &n, &list), ZUB_CAD_SUCCESS);
          for (int f = 1; f <= n; ++f) {
            double at[6];
            ASSERT_EQ(zub_CadGetBoundingBox(list[f - 1], at), ZUB_CAD_SUCCESS);
            size_t nearest = 0;
            double best = 1e300;
            for (size_t k = 0; k < faces.size(); ++k) {
              double off = 0;
              for (int i = 0; i < 6; ++i) off = std::max(off, std::fabs(at[i] - faces[k].box[i]));
              if (off < best) best = off, nearest = k;
            }
            SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(s) + " side " + std::to_string(params[0]) +
                         " face " + std::to_string(f));
            EXPECT_EQ(matched[nearest]++, 0);
            const double exact = faces[nearest].area;
            double faceArea = 0, tessArea = 0;
            int misses = -1;
            ASSERT_EQ(zub_CadGetTessFaceArea(tess, f, &faceArea, &tessArea, &misses), ZUB_CAD_SUCCESS);
            const double off = std::fabs(trianglesArea(tess, f) - exact) / exact;
            if (off > 0.02) {
              EXPECT_EQ(misses, 1) << "triangles off by " << 100 * off << " %";
            }
            if (off < 0.0025) {
              EXPECT_EQ(misses, 0) << "triangles off by " << 100 * off << " %";
              EXPECT_NEAR(faceArea, exact, 1e-4 * exact);
            }
            said += misses;
          }
          zub_CadFree(list);
          EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
        }
      }
    }
  }
  // The bore's outer wall at 1e3 and 1e4 at least.
  EXPECT_GE(said, 2);
  // The calls' own refusals.
  Kernel kernel;
  double face = 0, triangles = 0;
  int misses = 0;
  EXPECT_EQ(zub_CadGetTessFaceArea(nullptr, 1, &face, &triangles, &misses), ZUB_CAD_NULLOBJ);
  EXPECT_EQ(zub_CadGetTessFaceArea(kernel.context, 1, &face, &triangles, &misses), ZUB_CAD_BADOBJ);
  writeShape(boxShape(), dir.file("box.brep"));
  egObject* body = bodiesOf(kernel.load(dir.file("box.brep")))[0];
  egObject* tess = tessellate(body, 0, 0.1, 15);
  ASSERT_NE(tess, nullptr);
  EXPECT_EQ(zub_CadGetTessFaceArea(tess, 7, &face, &triangles, &misses), ZUB_CAD_INDEX);
  // A plane face of the box, 10 x 40: its two triangles are the whole of it.
  ASSERT_EQ(zub_CadGetTessFaceArea(tess, 1, &face, &triangles, &misses), ZUB_CAD_SUCCESS);
  EXPECT_EQ(misses, 0);
  EXPECT_NEAR(face, triangles, 1e-9 * face);
}

namespace {

// The cylinder with a bore across it (placedCrossedCylinders), scaled by `scale`: the outward
// normal of the exact surface that a triangle lies on (the outer wall, its two ends, the bore's
// wall or the bore's end, the bottom of the blind hole, each taken in its own frame before its
// placement), the one nearest to its
// farthest corner and its centroid: a thin triangle along the curve where two meet is judged by
// its own surface, and one of an end with its corners on the rim by the end.
struct CutCylinders {
  gp_Trsf body, bore, intoBody, intoBore;
  double scale;
  explicit CutCylinders(double s) : scale(s) {
    body.SetRotation(gp_Ax1(gp_Pnt(0.1, 0.2, 0), gp_Dir(1, 0.1, 0.3)), 0.37);
    bore.SetRotation(gp_Ax1(gp_Pnt(0, 0, 2), gp_Dir(0.3, 1, 0.2)), 1.1);
    intoBody = body.Inverted();
    intoBore = bore.Inverted();
  }
  gp_Vec outward(const double* const corner[3]) const {
    // The corners and the centroid in the body's frame and the bore's.
    gp_XYZ local[2][4];
    for (int f = 0; f < 2; ++f) {
      local[f][3] = gp_XYZ(0, 0, 0);
      for (int k = 0; k < 3; ++k) {
        local[f][k] = gp_XYZ(corner[k][0] / scale, corner[k][1] / scale, corner[k][2] / scale);
        (f == 0 ? intoBody : intoBore).Transforms(local[f][k]);
        local[f][3] += local[f][k] / 3;
      }
    }
    double best = 1e300;
    gp_Vec normal;
    for (int surface = 0; surface < 5; ++surface) {
      const gp_XYZ* q = local[surface >= 3 ? 1 : 0];
      auto off = [&](const gp_XYZ& p) {
        const double rho = std::sqrt(p.X() * p.X() + p.Y() * p.Y());
        return surface == 0 ? std::fabs(rho - 1) : surface == 1 ? std::fabs(p.Z())
             : surface == 2 ? std::fabs(p.Z() - 4) : surface == 3 ? std::fabs(rho - 0.5) : std::fabs(p.Z() - 2);
      };
      const double score = std::max({off(q[0]), off(q[1]), off(q[2])}) + off(q[3]);
      if (score >= best) continue;
      best = score;
      const gp_XYZ& c = q[3];
      const double rho = std::sqrt(c.X() * c.X() + c.Y() * c.Y());
      const gp_Vec n = surface == 0 ? gp_Vec(c.X() / rho, c.Y() / rho, 0) : surface == 1 ? gp_Vec(0, 0, -1)
                     : surface == 2 ? gp_Vec(0, 0, 1) : surface == 3 ? gp_Vec(-c.X() / rho, -c.Y() / rho, 0)
                     : gp_Vec(0, 0, -1);
      normal = n.Transformed(surface >= 3 ? bore : body);
    }
    return normal;
  }
  int turned(const Surface& s) const {
    int count = 0;
    for (size_t t = 0; t < s.tris.size(); t += 3) {
      const double* v[3] = {&s.xyz[3 * s.tris[t]], &s.xyz[3 * s.tris[t + 1]], &s.xyz[3 * s.tris[t + 2]]};
      const gp_Vec a(v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]);
      const gp_Vec b(v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]);
      count += a.Crossed(b).Dot(outward(v)) < 0;
    }
    return count;
  }
};

}  // namespace

// A cylinder with a bore across it: the mesher lays thin triangles along the curves where the
// bore meets the wall, and the curve between two of its points may bulge past the triangle's
// far side, so that the point splitting the side on the curve (which the face across the curve
// takes too) lies outside the triangle: its pieces turned over, and were split on with the rest
// (127 turned over in BREP and in STEP at a thousandth, 14 in IGES faces at 1e4, where a swap
// of the far side would stand a triangle across the wall and the point takes a fan of the two
// triangles). Against the exact surfaces none turns over; the solid forms stay closed under an
// exact merge (the IGES faces stay open along their edges, never sewn, with no side of three
// triangles); every side is within the side asked; the area is the shape's within the facets'
// lean.
TEST(CadTessellation, SplitsOnCurvedEdgesKeepTheirTrianglesTurnedOutward) {
  const struct {
    const char* name;
    double scale, params[3];
    bool closed;
  } cases[] = {
      {"cut.brep", 1, {0.05, 0.01, 30}, true},
      {"cut.step", 1e-3, {5e-5, 1e-5, 30}, true},
      {"cut.igs", 1e4, {500, 50, 30}, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TopoDS_Shape shape = scaled(placedCrossedCylinders(), c.scale);
    writeShape(shape, dir.file(c.name));
    Kernel kernel;
    egObject* model = kernel.load(dir.file(c.name));
    ASSERT_NE(model, nullptr);
    const Whole w = tessellateAll(model, c.params);
    const Closure closure = closureOf(w.surface, 0);
    if (c.closed) {
      EXPECT_EQ(closure.usedOnce, 0);
    }
    EXPECT_EQ(closure.usedMore, 0);
    EXPECT_EQ(closure.collapsed, 0);
    EXPECT_EQ(CutCylinders(c.scale).turned(w.surface), 0);
    const Measure got = measure(w.surface, [](const gp_Pnt&) { return gp_Vec(0, 0, 0); }, c.scale);
    EXPECT_LE(got.longest, c.params[0] * (1 + 1e-9));
    EXPECT_NEAR(got.area, areaOf(shape), 2 * c.params[1] / (0.5 * c.scale) * areaOf(shape));
    EXPECT_EQ(w.missingFaces, 0);
  }
}

// The IGES face of a sphere at the size 1e4, sewn by OpenCASCADE into a solid on one seam edge
// (BREP): the mesher closes it with no inner point at a sag of 300. Meshed again inside with a
// finer sag, it keeps its area, and its points on the seam are the mesher's of the edge: the
// surface closes under an exact merge of its points, as a face meshed again must still meet its
// neighbours.
TEST(CadTessellation, AFaceMeshedAgainStillMeetsItsNeighbours) {
  TempDir dir;
  const TopoDS_Shape sphere = scaled(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(), 1e4);
  writeShape(sphere, dir.file("faces.igs"));
  IGESControl_Reader reader;
  ASSERT_EQ(reader.ReadFile(dir.file("faces.igs").c_str()), IFSelect_RetDone);
  ASSERT_GT(reader.TransferRoots(), 0);
  BRepBuilderAPI_Sewing sewing(0.03);
  sewing.Add(reader.OneShape());
  sewing.Perform();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  int faces = 0;
  for (TopExp_Explorer it(sewing.SewedShape(), TopAbs_FACE); it.More(); it.Next(), ++faces) builder.Add(shell, it.Current());
  ASSERT_EQ(faces, 1);
  shell.Closed(true);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  writeShape(solid, dir.file("solid.brep"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("solid.brep"));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(bodiesOf(model).size(), 1u);
  const double params[3] = {0, 300, 30};
  const Whole w = tessellateAll(model, params);
  EXPECT_EQ(w.openEdges, 0);
  EXPECT_EQ(w.missingFaces, 0);
  const Closure closure = closureOf(w.surface, 0);
  EXPECT_EQ(closure.usedOnce, 0);
  EXPECT_EQ(closure.usedMore, 0);
  EXPECT_EQ(measure(w.surface, kSphere, 1e4).turned, 0);
  EXPECT_NEAR(measure(w.surface, kSphere, 1e4).area, areaOf(sphere), 2 * 300 / 1.5e4 * areaOf(sphere));
}
