// The tessellation where the mesher's output is hostile: seams given as two edges at every size
// from 1e-3 to 1e4 (what the IGES reader makes of a seam changes with the size), the fans the
// mesher makes at a pole, a face whose splitting would not end, and the check of each face's
// area. Expected values come from the exact surfaces (the normals of a sphere, a torus and a
// cone, by hand) and from OpenCASCADE's own integral of the area of the shape written
// (BRepGProp), never from the kernel.
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <GProp_GProps.hxx>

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
// model's largest extent) and a longer side with the angle 30 and a larger sag; the sphere's
// sag is no more than 9, as OpenCASCADE's mesher gives a sphere of these faces no inner point
// with a sag above about 15 at the size 1e4 (see FacesTheMesherGaveUpOnMissTheirArea). The
// sizes 0.1, 10 and 100 closed before as the size 1 does.
TEST(CadTessellation, TwinSeamsCloseAtEverySize) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    Normal outward;
    double extent, radius, sag[2], largestSag;
  } models[] = {
      {"torus", [] { return BRepPrimAPI_MakeTorus(2.0, 0.5).Shape(); }, kTorus, 5, 0.5, {0.001, 0.005}, 1e300},
      {"sphere", [] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(); }, kSphere, 3, 1.5, {0.001, 0.001}, 9},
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
      const double sizes[2][3] = {{0.025 * size, std::min(m.sag[0] * size, m.largestSag), 15},
                                  {0.04 * size, std::min(m.sag[1] * size, m.largestSag), 30}};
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

// Faces the mesher gives up on: a box with a hole as IGES faces at the size 1e4, whose hole's
// wall the reader gives a (u, v) a period off along one of its circles (the mesher covers half
// of it with triangles across the hole, and the side 500 split their sides without end), and
// the sphere of separate faces at that size with a sag of 30, which the mesher closes on its
// seam with no point inside. The splitting ends, and those faces, and only those, are said to
// miss their area; the other faces of the box, and the same box at the size 1, do not.
TEST(CadTessellation, FacesTheMesherGaveUpOnMissTheirArea) {
  const struct {
    const char* name;
    TopoDS_Shape shape;
    double params[3];
    int missing;
  } cases[] = {
      {"hole_1e4.igs", scaled(boxWithHole(), 1e4), {500, 50, 30}, 1},
      {"hole_1.igs", boxWithHole(), {0.05, 0.005, 30}, 0},
      {"sphere_1e4.igs", scaled(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(), 1e4), {750, 30, 15}, 1},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeShape(c.shape, dir.file(c.name));
    Kernel kernel;
    egObject* model = kernel.load(dir.file(c.name));
    ASSERT_NE(model, nullptr);
    const Whole w = tessellateAll(model, c.params);
    EXPECT_EQ(w.missingFaces, c.missing);
  }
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
  // A plane face of the box: its two triangles are the whole of it.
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
